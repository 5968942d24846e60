// The maths of a photo book whose pages turn: which half of which preview picture sits on
// each side of each leaf, and where a leaf lies while a corner is dragged.
//
// The pictures are the designer's spreads: picture 0 the cover as printed (back cover on the
// left half, front cover on the right), then the inner spreads. Leaf k carries the right half
// of spread k on its front (the front cover for k = 0) and the left half of spread k + 1 on
// its back (the back cover for the last leaf), so every opening shows one whole spread.
//
// Book coordinates: the spine is the line x = 0, y runs down from the top edge, a page is
// `width` wide and `height` high; the right page covers [0, width], the left [-width, 0].

// A face of a leaf: { picture, half: "left" | "right" }, or null for none.
function leaves(pictureCount) {
  const inner = Math.max(0, pictureCount - 1);
  const result = [];
  for (let k = 0; k <= inner; k++) {
    result.push({
      front: { picture: k, half: "right" },
      back: k === inner ? { picture: 0, half: "left" } : { picture: k + 1, half: "left" }
    });
  }
  return result;
}

// Openings run from 0 (closed, the front cover on the right) to leaves.length (closed, the
// back cover on the left); opening k shows the back of leaf k - 1 and the front of leaf k.
function openingFaces(leafList, opening) {
  return {
    left: opening > 0 ? leafList[opening - 1].back : null,
    right: opening < leafList.length ? leafList[opening].front : null
  };
}

// What a turn from an opening shows: the page that stays, the leaf's face on top before it
// moves and its other face, and the face it uncovers. Null when there is no leaf to turn.
function turnFaces(leafList, opening, direction) {
  const target = opening + direction;
  if (target < 0 || target > leafList.length) return null;
  const now = openingFaces(leafList, opening), next = openingFaces(leafList, target);
  return direction > 0
    ? { staying: now.left, top: now.right, back: next.left, under: next.right }
    : { staying: now.right, top: now.left, back: next.right, under: next.left };
}

// The corner a turn starts from: the outer corner of the moving page at the grabbed edge.
function cornerOf(direction, width, height, bottom) {
  return { x: direction > 0 ? width : -width, y: bottom ? height : 0 };
}

// The leaf cannot leave the spine: the dragged corner stays within a page's width of the
// spine point on its own edge and within the page's diagonal of the other spine point.
function clampDrag(corner, point, width, height) {
  let p = { x: point.x, y: point.y };
  const near = { x: 0, y: corner.y }, far = { x: 0, y: height - corner.y };
  p = insideCircle(p, far, Math.hypot(width, height));
  p = insideCircle(p, near, width);
  return p;
}

function insideCircle(p, centre, radius) {
  const dx = p.x - centre.x, dy = p.y - centre.y, d = Math.hypot(dx, dy);
  if (d <= radius) return p;
  return { x: centre.x + dx / d * radius, y: centre.y + dy / d * radius };
}

// The fold: the line halfway between the corner and where it is dragged, as a point on it
// and the unit normal pointing from the fold towards the corner. Null while nothing moved.
function foldLine(corner, point) {
  const dx = corner.x - point.x, dy = corner.y - point.y, d = Math.hypot(dx, dy);
  if (d < 1e-9) return null;
  return { point: { x: (corner.x + point.x) / 2, y: (corner.y + point.y) / 2 }, normal: { x: dx / d, y: dy / d } };
}

function reflect(fold, p) {
  const s = 2 * ((p.x - fold.point.x) * fold.normal.x + (p.y - fold.point.y) * fold.normal.y);
  return { x: p.x - s * fold.normal.x, y: p.y - s * fold.normal.y };
}

// The part of a convex polygon on the side of the fold the normal points to (the corner's
// side): the piece of the page that has lifted.
function liftedPart(polygon, fold) {
  const side = (p) => (p.x - fold.point.x) * fold.normal.x + (p.y - fold.point.y) * fold.normal.y;
  const out = [];
  for (let i = 0; i < polygon.length; i++) {
    const a = polygon[i], b = polygon[(i + 1) % polygon.length], sa = side(a), sb = side(b);
    if (sa >= 0) out.push(a);
    if ((sa >= 0) !== (sb >= 0)) {
      const t = sa / (sa - sb);
      out.push({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t });
    }
  }
  return out;
}

// The rectangle a page covers while it lies flat on one side of the spine.
function pageRect(side, width, height) {
  const x0 = side > 0 ? 0 : -width;
  return [{ x: x0, y: 0 }, { x: x0 + width, y: 0 }, { x: x0 + width, y: height }, { x: x0, y: height }];
}

// A turn of the page on the `direction` side dragged from its corner to `point`:
// - lifted: the part of the moving page that has left its place (uncovering the page under);
// - shown: where that part lies now, turned over (its other face shows there);
// - backTransform: the canvas matrix [a, b, c, d, e, f] that draws the other face's picture
//   (in page units from its own top left) where it lies: the leaf turned over the fold.
// Null while the corner has not moved.
function turnGeometry(direction, corner, point, width, height) {
  const fold = foldLine(corner, point);
  if (!fold) return null;
  const lifted = liftedPart(pageRect(direction, width, height), fold);
  const shown = lifted.map((p) => reflect(fold, p));
  // The other face lies flat, upright, on the far side of the spine once turned; a point of it
  // belongs to the leaf point mirrored at the spine, which the fold then reflects.
  const faceLeft = direction > 0 ? -width : 0;
  const at = (u, v) => reflect(fold, { x: -(faceLeft + u), y: v });
  const o = at(0, 0), ux = at(1, 0), vy = at(0, 1);
  return { fold, lifted, shown, backTransform: [ux.x - o.x, ux.y - o.y, vy.x - o.x, vy.y - o.y, o.x, o.y] };
}

// The way a turn goes on its own (keys, a click on the edge, a released drag that passed the
// spine): the corner travels from where it is to the other side along a shallow arc, eased.
function autoTurnPoint(from, to, t, lift) {
  const e = t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2;
  return { x: from.x + (to.x - from.x) * e, y: from.y + (to.y - from.y) * e - lift * Math.sin(Math.PI * e) };
}

// A released drag completes the turn once the corner has passed the spine.
function completesTurn(direction, point) { return direction > 0 ? point.x < 0 : point.x > 0; }

export { leaves, openingFaces, turnFaces, cornerOf, clampDrag, foldLine, reflect, liftedPart, pageRect, turnGeometry,
         autoTurnPoint, completesTurn };
