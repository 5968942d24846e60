// The puzzle's cuts: a grid near the piece count with squarish pieces, and a tab on every
// inner edge, the same at every preview.
import test from "node:test";
import assert from "node:assert/strict";
import * as Cuts from "../preview/js/puzzlecuts.js";

test("the grid is the count's nearest, with pieces as square as the picture allows", () => {
  const cases = [
    { pieces: 300, w: 760, h: 520, rows: 15, cols: 20 },
    { pieces: 500, w: 1000, h: 800, rows: 20, cols: 25 },
    { pieces: 500, w: 800, h: 1000, rows: 25, cols: 20 },
    { pieces: 12, w: 400, h: 300, rows: 3, cols: 4 },
    { pieces: 1, w: 400, h: 300, rows: 1, cols: 1 },
    { pieces: 7, w: 700, h: 100, rows: 1, cols: 7 }
  ];
  for (const c of cases) assert.deepEqual(Cuts.gridFor(c.pieces, c.w, c.h), { rows: c.rows, cols: c.cols }, `${c.pieces} on ${c.w}×${c.h}`);
});

test("the same grid gets the same cuts; another grid others", () => {
  assert.deepEqual(Cuts.cutLines(300, 760, 520), Cuts.cutLines(300, 760, 520));
  assert.deepEqual(Cuts.tabs(15, 20), Cuts.tabs(15, 20));
  assert.notDeepEqual(Cuts.tabs(15, 20).horizontal[0], Cuts.tabs(20, 25).horizontal[0]);
});

test("every inner edge is cut once, edge to edge, its tab bulging into the neighbour the tabs name", () => {
  const w = 600, h = 400, cut = Cuts.cutLines(24, w, h);
  const { rows, cols } = cut.grid;
  const t = Cuts.tabs(rows, cols);
  assert.equal(cut.lines.length, rows - 1 + cols - 1);
  const sides = new Set();
  cut.lines.forEach((line, i) => {
    const horizontal = i < rows - 1;
    const count = horizontal ? cols : rows;
    assert.equal(line.curves.length, 4 * count, "four curves an edge");
    const last = line.curves.at(-1)[2];
    assert.deepEqual(horizontal ? [line.from.x, last.x, last.y] : [line.from.y, last.y, last.x],
                     horizontal ? [0, w, line.from.y] : [0, h, line.from.x], "from border to border");
    for (let e = 0; e < count; e++) {
      const edgeEnd = line.curves[4 * e + 3][2];
      const expectedEnd = horizontal ? { x: (e + 1) * cut.pieceWidth, y: line.from.y } : { x: line.from.x, y: (e + 1) * cut.pieceHeight };
      assert.ok(Math.abs(edgeEnd.x - expectedEnd.x) < 1e-9 && Math.abs(edgeEnd.y - expectedEnd.y) < 1e-9, "each edge ends at the grid's corner");
      // The head's tip: across the edge by the tab's depth, on the neighbour the tab names.
      const tip = line.curves[4 * e + 1][2];
      const tab = horizontal ? t.horizontal[i][e] : t.vertical[i - (rows - 1)][e];
      const across = horizontal ? tip.y - line.from.y : tip.x - line.from.x;
      const size = horizontal ? cut.pieceWidth : cut.pieceHeight;
      assert.ok(Math.abs(Math.abs(across) - Cuts.TAB_DEPTH * size) < 1e-9, "as deep as a tab");
      assert.equal(Math.sign(across), tab.side, "towards the higher row or column for +1");
      sides.add(tab.side);
    }
  });
  assert.equal(sides.size, 2, "tabs go both ways");
});
