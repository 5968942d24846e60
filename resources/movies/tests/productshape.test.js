// What a product's shape asks of its design: a mug's handle zone, a puzzle's piece count, from
// the template's attribute or the kind's usual value.
import test from "node:test";
import assert from "node:assert/strict";
import * as Shape from "../shared/productshape.js";

test("the template's values count when sensible; otherwise the kind's usual ones, and none for other kinds", () => {
  const cases = [
    { type: 12, attr: "", handle: 0.12, pieces: 0 },
    { type: 12, attr: "handle=0.2", handle: 0.2, pieces: 0 },
    { type: 12, attr: " Handle = 0.08 ; pieces=300", handle: 0.08, pieces: 0 },
    { type: 12, attr: "handle=0", handle: 0, pieces: 0 },
    { type: 12, attr: "handle=0.9", handle: 0.12, pieces: 0 },
    { type: 12, attr: "handle=abc;=1;junk", handle: 0.12, pieces: 0 },
    { type: 16, attr: "pieces=500", handle: 0, pieces: 500 },
    { type: 16, attr: "pieces=1", handle: 0, pieces: 300 },
    { type: 16, attr: "pieces=", handle: 0, pieces: 300 },
    { type: 17, attr: "handle=0.2;pieces=500", handle: 0, pieces: 0 }
  ];
  for (const c of cases) {
    const book = { BookType: c.type, ExStrAttr1: c.attr, EditWidth: 800, EditHeight: 340 };
    assert.equal(Shape.handleShare(book), c.handle, `handle of ${c.type} "${c.attr}"`);
    assert.equal(Shape.pieceCount(book), c.pieces, `pieces of ${c.type} "${c.attr}"`);
  }
});

test("a mug's handle zone lies at both ends of the wrap, where the seam is; the print between", () => {
  const mug = { BookType: 12, ExStrAttr1: "handle=0.1", EditWidth: 800, EditHeight: 340 };
  assert.deepEqual(Shape.handleZones(mug), [{ x: 0, y: 0, width: 40, height: 340 }, { x: 760, y: 0, width: 40, height: 340 }]);
  assert.deepEqual(Shape.printableSpan(mug), [40, 760]);
  assert.deepEqual(Shape.handleZones({ BookType: 9, EditWidth: 800, EditHeight: 340 }), []);
  assert.deepEqual(Shape.handleZones({ BookType: 12, ExStrAttr1: "handle=0", EditWidth: 800, EditHeight: 340 }), []);
});

test("the preview description carries the handle or the piece count for the products that have one", () => {
  assert.equal(Shape.previewAttributes({ BookType: 12, ExStrAttr1: "" }), ' handle="0.12"');
  assert.equal(Shape.previewAttributes({ BookType: 16, ExStrAttr1: "pieces=500" }), ' pieces="500"');
  assert.equal(Shape.previewAttributes({ BookType: 12, ExStrAttr1: "handle=0" }), ' handle="0"', "no zone is said, not left to the default");
  assert.equal(Shape.previewAttributes({ BookType: 17, ExStrAttr1: "" }), "");
});
