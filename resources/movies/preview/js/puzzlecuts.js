// The cuts of a jigsaw puzzle over its picture: a grid of rows × columns near the piece count
// with pieces as square as the picture allows, and between neighbours a classic tab (a neck
// and a round head) that bulges one way or the other. The same grid always gets the same
// cuts, so a customer sees the same outlines at every preview.

// The grid whose count is nearest the piece count, squarest pieces among equals.
export function gridFor(pieces, width, height) {
  const n = Math.max(1, Math.round(pieces));
  const aspect = width > 0 && height > 0 ? width / height : 1;
  let best = null;
  for (let rows = 1; rows <= n; rows++) {
    const cols = Math.max(1, Math.round(n / rows));
    const miss = Math.abs(rows * cols - n);
    const skew = Math.abs(Math.log(aspect * rows / cols));  // log of a piece's width over its height
    if (!best || miss < best.miss || (miss === best.miss && skew < best.skew - 1e-12)) best = { rows, cols, miss, skew };
  }
  return { rows: best.rows, cols: best.cols };
}

// A small deterministic generator (mulberry32), seeded by the grid.
function generator(seed) {
  let a = seed >>> 0;
  return function () {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Every inner edge's tab: which way it bulges (+1 towards the higher row or column, -1 back)
// and how far its centre sits from the middle of the edge (a share of the edge's length).
export function tabs(rows, cols) {
  const next = generator(rows * 7919 + cols * 104729);
  const tab = () => ({ side: next() < 0.5 ? -1 : 1, shift: (next() - 0.5) * 0.12 });
  const horizontal = [];  // between row r and r + 1, one per column
  for (let r = 0; r < rows - 1; r++) { const line = []; for (let c = 0; c < cols; c++) line.push(tab()); horizontal.push(line); }
  const vertical = [];    // between column c and c + 1, one per row
  for (let c = 0; c < cols - 1; c++) { const line = []; for (let r = 0; r < rows; r++) line.push(tab()); vertical.push(line); }
  return { horizontal, vertical };
}

// The head reaches this share of the edge's length beyond it.
export const TAB_DEPTH = 0.22;

// The curves of one edge from a to b with its tab bulging to `side` of the direction a → b
// (+1: up for an edge going right, right for one going down); cubic pieces [c1, c2, end].
export function edgeCurves(a, b, tab) {
  const dx = b.x - a.x, dy = b.y - a.y;
  // Along the edge by t (shifted with the tab) and across it by d, both shares of its length;
  // (dy, -dx) is up for an edge going right and right for one going down.
  const at = (t, d) => ({ x: a.x + dx * (t + tab.shift) + dy * d * tab.side, y: a.y + dy * (t + tab.shift) - dx * d * tab.side });
  const end = (t) => ({ x: a.x + dx * t, y: a.y + dy * t });
  return [
    [end(0.3), at(0.08 + 0.34, 0.01), at(0.4, 0.1)],
    [at(0.32, 0.2), at(0.45, TAB_DEPTH + 0.02), at(0.5, TAB_DEPTH)],
    [at(0.55, TAB_DEPTH + 0.02), at(0.68, 0.2), at(0.6, 0.1)],
    [at(0.58, 0.01), end(0.7), end(1)]
  ];
}

// The cut lines over a picture of width × height: each a start point and its curves; the
// horizontal cuts (one a row boundary, left to right) and the vertical ones (top to bottom).
// The border is the picture's edge and is not among them.
export function cutLines(pieces, width, height) {
  const grid = gridFor(pieces, width, height);
  const { rows, cols } = grid;
  const t = tabs(rows, cols), pw = width / cols, ph = height / rows;
  const lines = [];
  for (let r = 0; r < rows - 1; r++) {
    const y = (r + 1) * ph, curves = [];
    // Side +1 of an edge going right bulges up, so a tab towards the higher row takes -1.
    for (let c = 0; c < cols; c++) curves.push(...edgeCurves({ x: c * pw, y }, { x: (c + 1) * pw, y }, { side: -t.horizontal[r][c].side, shift: t.horizontal[r][c].shift }));
    lines.push({ from: { x: 0, y }, curves });
  }
  for (let c = 0; c < cols - 1; c++) {
    const x = (c + 1) * pw, curves = [];
    // Side +1 of an edge going down bulges right, towards column c + 1.
    for (let r = 0; r < rows; r++) curves.push(...edgeCurves({ x, y: r * ph }, { x, y: (r + 1) * ph }, t.vertical[c][r]));
    lines.push({ from: { x, y: 0 }, curves });
  }
  return { grid, pieceWidth: pw, pieceHeight: ph, lines };
}
