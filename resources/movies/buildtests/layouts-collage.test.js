// The "no crop" collage: photos whole, in justified rows, as large as the page allows.
import test from "node:test";
import assert from "node:assert/strict";
import * as Layouts from "../editor/js/layouts/index.js";
import { PRODUCTS, EPS, near, overlap, byPage, bounds } from "./layouts-fixtures.js";

const collageOf = (book, aspects) => Layouts.layoutsFor(book, 1, { photoAspects: aspects }).find((l) => l.kind === "collage");

// The rows of a page's slots: runs of slots at one top edge, in order.
function rowsOf(slots) {
  const rows = [];
  for (const s of slots) {
    const last = rows[rows.length - 1];
    if (last && Math.abs(last[0].y - s.y) < EPS) last.push(s); else rows.push([s]);
  }
  return rows;
}

test("the collage shows every photo whole in rows of one height, justified, centred and as large as the page allows", () => {
  const sets = {
    mixed: [1.5, 0.67, 1, 1.78, 0.75, 1.33, 1.5],
    landscapes: [1.5, 1.5, 1.5],
    portraits: [0.67, 0.75, 0.67, 0.8],
    one: [0.67],
    panoramas: [3, 4, 1, 0.5, 2.5, 1.2, 1.5, 0.7, 1, 1.33, 1.5, 0.8]
  };
  for (const [product, book] of Object.entries(PRODUCTS)) {
    const gutter = Layouts.gutterOf(book);
    for (const [name, aspects] of Object.entries(sets)) {
      const what = `${product} ${name}`;
      const collage = collageOf(book, aspects);
      assert.equal(collage.slots.length, aspects.length, what);
      collage.slots.forEach((s, i) => {
        near(s.width / s.height, aspects[i], `${what}: photo ${i} keeps its shape`);
        collage.slots.slice(i + 1).forEach((t) => assert.ok(!overlap(s, t), `${what}: overlap`));
      });
      const pages = byPage(book, collage.slots);
      if (product === "spread") {
        assert.equal(pages.length, aspects.length === 1 ? 1 : 2, `${what}: photos on both pages`);
        if (aspects.length === 1) assert.ok(collage.slots[0].x > book.EditWidth / 2, "one photo: the right page");
      }
      for (const { rect, slots } of pages) {
        const inner = { x: rect.x + gutter, y: rect.y + gutter, width: rect.width - 2 * gutter, height: rect.height - 2 * gutter };
        const rows = rowsOf(slots);
        const box = bounds(slots);
        for (const row of rows) {
          row.forEach((s) => near(s.height, row[0].height, `${what}: one height a row`));
          row.slice(1).forEach((s, i) => near(s.x - row[i].x - row[i].width, gutter, `${what}: gutter in a row`));
          near(row[0].x, box.x, `${what}: rows start together`);
          near(row[row.length - 1].x + row[row.length - 1].width, box.x + box.width, `${what}: rows end together`);
        }
        rows.slice(1).forEach((row, i) => near(row[0].y - rows[i][0].y - rows[i][0].height, gutter, `${what}: gutter between rows`));
        near(box.x - inner.x, inner.x + inner.width - box.x - box.width, `${what}: centred across`);
        near(box.y - inner.y, inner.y + inner.height - box.y - box.height, `${what}: centred up and down`);
        assert.ok(box.x >= inner.x - EPS && box.y >= inner.y - EPS, `${what}: inside the margins`);
        assert.ok(Math.abs(box.width - inner.width) < 1e-6 || Math.abs(box.height - inner.height) < 1e-6,
                  `${what}: the block fills the width or the height`);
      }
    }
  }
});

test("row breaks follow the photos' shapes and the page's", () => {
  const rowCount = (book, aspects) => rowsOf(collageOf(book, aspects).slots).length;
  // three landscapes fill a portrait page one above the other, a wide page side by side
  assert.equal(rowCount(PRODUCTS.portrait, [1.5, 1.5, 1.5]), 3);
  assert.equal(rowCount({ ...PRODUCTS.landscape, EditWidth: 3000 }, [1.5, 1.5, 1.5]), 1);
  // four portraits on a landscape page: one row; two above two on a portrait page
  assert.equal(rowCount(PRODUCTS.landscape, [0.67, 0.67, 0.67, 0.67]), 1);
  assert.deepEqual(rowsOf(collageOf(PRODUCTS.portrait, [0.67, 0.67, 0.67, 0.67]).slots).map((r) => r.length), [2, 2]);
  // a spread shares six photos three a page rather than crowding one page
  const spread = collageOf(PRODUCTS.spread, [1.5, 1.5, 1.5, 1.5, 1.5, 1.5]).slots;
  assert.equal(spread.filter((s) => s.x < PRODUCTS.spread.EditWidth / 2).length, 3);
  assert.equal(Layouts.layoutsFor(PRODUCTS.spread, 1, { photoAspects: [] }).some((l) => l.kind === "collage"), false,
               "no photos, no collage");
});
