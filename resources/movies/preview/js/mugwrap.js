// The maths of a mug seen round: the design is a wrap whose two ends meet at the seam, behind
// the handle. A turn of 0 shows the middle of the wrap to the viewer, a turn of π the handle.
// Wrap positions u run from 0 to 1 across the design, left to right; the seam is u = 0 ≡ 1.

const TAU = Math.PI * 2;

// A turn brought into [0, 2π).
export function normalTurn(turn) { return ((turn % TAU) + TAU) % TAU; }

// The wrap position facing the viewer.
export function frontU(turn) { return wrapU(0.5 + normalTurn(turn) / TAU); }

function wrapU(u) { return ((u % 1) + 1) % 1; }

// The wrap position seen at a horizontal screen offset from the mug's axis (x in [-radius,
// radius]); null beside the mug. Right of the axis shows positions further right on the wrap.
export function surfaceU(x, radius, turn) {
  if (!(radius > 0) || Math.abs(x) > radius) return null;
  return wrapU(frontU(turn) + Math.asin(x / radius) / TAU);
}

// Light on the surface at that offset: full facing the viewer, dimmer towards the sides.
export function shade(x, radius) {
  const c = Math.sqrt(Math.max(0, 1 - (x / radius) * (x / radius)));
  return 0.55 + 0.45 * c;
}

// Where the handle stands: its angle from the viewer's direction (in (-π, π]), its screen
// offset as a share of the radius, and whether it is on the near side of the mug.
export function handlePlace(turn) {
  let angle = (0 - frontU(turn)) * TAU;
  angle = ((angle + Math.PI) % TAU + TAU) % TAU - Math.PI;
  if (angle === -Math.PI) angle = Math.PI;
  return { angle, x: Math.sin(angle), near: Math.cos(angle) > 0 };
}

// A drag rolls the mug under the pointer: the surface follows the pointer's arc.
export function turnForDrag(startTurn, dx, radius) { return normalTurn(startTurn - dx / radius); }

// Whether a wrap position lies in the handle's zone (a share of the wrap centred on the seam).
export function inHandleZone(u, share) {
  const v = wrapU(u);
  return v < share / 2 || v > 1 - share / 2;
}

// The columns of a flat picture of the cylinder: for each screen column (from -radius to
// radius, `columns` of them) the wrap position and its shade; what a 2D canvas draws when the
// machine has no WebGL.
export function cylinderColumns(columns, radius, turn) {
  const out = [];
  for (let i = 0; i < columns; i++) {
    const x = -radius + (i + 0.5) * (2 * radius / columns);
    out.push({ x, u: surfaceU(x, radius, turn), light: shade(x, radius) });
  }
  return out;
}
