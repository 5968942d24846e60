// The dashed safe area drawn inside the page edges of a selected page.
import test from "node:test";
import assert from "node:assert/strict";
import * as SafeArea from "../editor/js/safearea.js";

const near = (actual, expected) => {
  for (const key of Object.keys(expected)) assert.ok(Math.abs(actual[key] - expected[key]) < 1e-6, `${key}: ${actual[key]} ≠ ${expected[key]}`);
};

test("the margin is 3 mm at 300 dpi in the book's units; a book without a scale counts a unit a pixel", () => {
  const pixels = 3 / 25.4 * 300;  // 35.43 printed pixels
  assert.ok(Math.abs(SafeArea.margin({ Scale: 0.4 }) - 0.4 * pixels) < 1e-9);
  for (const scale of [0, -1, undefined, "x"]) assert.ok(Math.abs(SafeArea.margin({ Scale: scale }) - pixels) < 1e-9);
});

test("a photo book spread has a safe area for each page, inside the fold too; other products one for the page", () => {
  const m = SafeArea.margin({ Scale: 0.4 });
  const spread = SafeArea.rectangles({ BookType: 17, Scale: 0.4, EditWidth: 960, EditHeight: 480 });
  assert.equal(spread.length, 2);
  near(spread[0], { x: m, y: m, width: 480 - 2 * m, height: 480 - 2 * m });
  near(spread[1], { x: 480 + m, y: m, width: 480 - 2 * m, height: 480 - 2 * m });
  const calendar = SafeArea.rectangles({ BookType: 10, Scale: 0.4, EditWidth: 600, EditHeight: 400 });
  assert.equal(calendar.length, 1);
  near(calendar[0], { x: m, y: m, width: 600 - 2 * m, height: 400 - 2 * m });
  assert.deepEqual(SafeArea.rectangles({ BookType: 10, Scale: 1, EditWidth: 60, EditHeight: 400 }), [], "no room inside the margins");
});

test("a mug's safe area lies between its handle's zones, the template's or the usual one", () => {
  const m = SafeArea.margin({ Scale: 0.4 });
  for (const [attr, share] of [["", 0.12], ["handle=0.2", 0.2]]) {
    const [r] = SafeArea.rectangles({ BookType: 12, Scale: 0.4, EditWidth: 800, EditHeight: 340, ExStrAttr1: attr });
    near(r, { x: 400 * share + m, y: m, width: 800 * (1 - share) - 2 * m, height: 340 - 2 * m });
  }
});
