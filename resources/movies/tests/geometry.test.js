// Moving, sizing and turning by handles, and snapping to guides.
import test from "node:test";
import assert from "node:assert/strict";
import * as Geometry from "../editor/js/geometry.js";

const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-6, `${what}: ${actual} ≠ ${expected}`);

test("a handle's scale goes into the size, the turn is kept within a circle, and a photo keeps what it showed", () => {
  const photo = { X: 10, Y: 20, Width: 200, Height: 100, Rotation: 0, ContentWidth: 400, ContentHeight: 200,
                  cutX: 100, cutY: 50, cutW: 200, cutH: 100 };
  const patch = Geometry.transformed(photo, { x: 5, y: 6, rotation: -90, scaleX: 1.5, scaleY: 1.5 }, true);
  assert.deepEqual([patch.X, patch.Y, patch.Rotation, patch.Width, patch.Height], [5, 6, 270, 300, 150]);
  // The same part of the picture: the crop's share of the content is unchanged.
  near(patch.cutX / patch.ContentWidth, 100 / 400, "left of the crop");
  near(patch.cutW / patch.ContentWidth, 200 / 400, "width of the crop");
  near(patch.cutW, patch.Width, "the crop fills the frame");

  const text = { X: 0, Y: 0, Width: 100, Height: 40, Rotation: 30 };
  const squeezed = Geometry.transformed(text, { x: 0, y: 0, rotation: 390, scaleX: 0.01, scaleY: -2 }, false);
  assert.equal(squeezed.Width, Geometry.MIN_SIZE, "never thinner than the least size");
  assert.equal(squeezed.Height, 80, "a mirrored scale is a size");
  assert.equal(squeezed.Rotation, 30);
  assert.equal(squeezed.cutX, undefined, "a text has no crop");
});

test("the box of a turned element covers its corners", () => {
  const cases = [
    [{ X: 10, Y: 10, Width: 100, Height: 50, Rotation: 0 }, { x: 10, y: 10, w: 100, h: 50 }],
    [{ X: 10, Y: 10, Width: 100, Height: 50, Rotation: 90 }, { x: -40, y: 10, w: 50, h: 100 }],
    [{ X: 0, Y: 0, Width: 100, Height: 100, Rotation: 45 }, { x: -Math.SQRT1_2 * 100, y: 0, w: Math.SQRT2 * 100, h: Math.SQRT2 * 100 }]
  ];
  for (const [model, box] of cases) {
    const got = Geometry.boundingBox(model);
    for (const k of ["x", "y", "w", "h"]) near(got[k], box[k], `${k} at ${model.Rotation}°`);
  }
});

test("arrows nudge by one, with Shift by ten; other keys do not", () => {
  assert.deepEqual(Geometry.nudge("ArrowLeft", false), { dx: -1, dy: 0 });
  assert.deepEqual(Geometry.nudge("ArrowDown", true), { dx: 0, dy: 10 });
  assert.equal(Geometry.nudge("a", false), null);
});

test("a box snaps to the nearest guide of each direction within reach, and names the line", () => {
  const lines = Geometry.guides(1000, 500, true, [{ X: 600, Y: 100, Width: 100, Height: 100, Rotation: 0 }]);
  for (const x of [0, 250, 500, 750, 1000, 600, 650, 700]) assert.ok(lines.vertical.includes(x), `vertical ${x}`);
  for (const y of [0, 250, 500, 100, 150, 200]) assert.ok(lines.horizontal.includes(y), `horizontal ${y}`);

  const cases = [
    // box, threshold → dx, dy, lines touched
    [{ x: 3, y: 40, w: 50, h: 30 }, 5, -3, 0, [0], []],                // left edge to the page edge
    [{ x: 473, y: 40, w: 50, h: 30 }, 5, 2, 0, [500], []],             // centre to the spine, nearer than the right edge
    [{ x: 300, y: 197, w: 50, h: 50 }, 5, 0, 3, [], [200]],            // top to another element's bottom
    [{ x: 300, y: 40, w: 50, h: 30 }, 5, 0, 0, [], []],                // nothing in reach
    [{ x: 736, y: 246, w: 10, h: 10 }, 10, 4, -1, [750], [250]]        // both ways at once, the nearer edge of each
  ];
  for (const [box, threshold, dx, dy, v, h] of cases) {
    const s = Geometry.snap(box, lines, threshold);
    assert.deepEqual([s.dx, s.dy, s.vertical, s.horizontal], [dx, dy, v, h], JSON.stringify(box));
  }
});
