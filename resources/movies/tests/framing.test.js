// Where a photo sits in the frame it lands in: faces whole when they fit, else the telling region.
import test from "node:test";
import assert from "node:assert/strict";
import { focusedCover } from "../editor/js/framing.js";
import * as Layout from "../editor/js/layout.js";

// The part of the photo (fractions) a crop shows.
function shown(crop) {
  return { x: crop.cutX / crop.ContentWidth, y: crop.cutY / crop.ContentHeight,
           width: crop.cutW / crop.ContentWidth, height: crop.cutH / crop.ContentHeight };
}

function holds(window, box) {
  const e = 1e-9;
  return box.x >= window.x - e && box.y >= window.y - e && box.x + box.width <= window.x + window.width + e &&
    box.y + box.height <= window.y + window.height + e;
}

const narrow = { Width: 100, Height: 300 }, wide = { Width: 400, Height: 100 }, square = { Width: 200, Height: 200 };
const face = (x, y, size) => ({ x, y, width: size, height: size * 1.5 });

test("faces off-centre stay whole in narrow, wide and square frames, the frame filled", () => {
  const cases = [
    // photo size, frame, faces
    [[4000, 3000], narrow, [face(0.05, 0.2, 0.1)]],            // a face near the left edge
    [[4000, 3000], narrow, [face(0.82, 0.5, 0.12)]],           // near the right edge, low
    [[4000, 3000], narrow, [face(0.6, 0.3, 0.05), face(0.66, 0.35, 0.05)]],  // two close together
    [[3000, 4000], wide, [face(0.4, 0.02, 0.1)]],              // an upright photo: a face at the top
    [[3000, 4000], wide, [face(0.3, 0.8, 0.08)]],              // and at the bottom
    [[3000, 3000], square, [face(0.0, 0.0, 0.2)]],             // square into square: all of it shows
  ];
  for (const [[w, h], frame, faces] of cases) {
    const crop = focusedCover(frame, w, h, { faces: faces, salient: null });
    const window = shown(crop);
    for (const f of faces) assert.ok(holds(window, f), JSON.stringify({ w, h, frame, f, window }));
    assert.ok(crop.ContentWidth >= frame.Width - 1e-9 && crop.ContentHeight >= frame.Height - 1e-9, "the frame is filled");
    assert.ok(crop.cutX >= 0 && crop.cutY >= 0 && crop.cutX + crop.cutW <= crop.ContentWidth + 1e-9 &&
              crop.cutY + crop.cutH <= crop.ContentHeight + 1e-9, "nothing beyond the photo shows");
  }
});

test("faces the frame cannot hold together give way to the telling region, and nothing known means the centre", () => {
  const salient = { x: 0.45, y: 0.4, width: 0.1, height: 0.2 };
  const apart = { faces: [face(0.05, 0.3, 0.1), face(0.85, 0.3, 0.1)], salient };
  const crop = focusedCover(narrow, 4000, 3000, apart);
  const window = shown(crop);
  assert.ok(holds(window, salient), JSON.stringify(window));
  assert.ok(Math.abs(window.x + window.width / 2 - 0.5) < 1e-9, "centred on the region");

  assert.deepEqual(focusedCover(narrow, 4000, 3000, null), Layout.coverFrame(narrow, 4000, 3000));
  assert.deepEqual(focusedCover(narrow, 4000, 3000, { faces: [], salient: null }), focusedCover(narrow, 4000, 3000, null));
  const centred = shown(focusedCover(narrow, 4000, 3000, null));
  assert.ok(Math.abs(centred.x + centred.width / 2 - 0.5) < 1e-9);
  // Unusable boxes count as nothing known.
  assert.deepEqual(focusedCover(narrow, 4000, 3000, { faces: [{ x: NaN, y: 0, width: 0.1, height: 0.1 }, { x: 0.1, y: 0.1, width: 0, height: 0.1 }] }),
                   focusedCover(narrow, 4000, 3000, null));
});

test("a turned photo's faces turn with it", () => {
  // A face at the top left of the photo as analysed; a quarter turn clockwise puts it at the top right.
  const focus = { faces: [face(0.02, 0.05, 0.12)] };
  const crop = focusedCover(narrow, 3000, 4000, focus, 1);
  const window = shown(crop);
  assert.ok(window.x + window.width > 0.9, JSON.stringify(window));
  assert.ok(holds(window, { x: 1 - 0.05 - 0.18, y: 0.02, width: 0.18, height: 0.12 }));
});

test("a frame's own crop wins over the automatic one; without it the focus decides", () => {
  const own = { Width: 100, Height: 300, PhotoSrc: "a.jpg", ContentWidth: 400, ContentHeight: 300, cutX: 300, cutY: 0, cutW: 100, cutH: 300 };
  const focus = { faces: [face(0.05, 0.2, 0.1)] };
  assert.equal(Layout.withCrop(own, { width: 4000, height: 3000 }, focus), own);
  const derived = Layout.withCrop(Object.assign({}, own, { ContentWidth: 0, cutW: 0 }), { width: 4000, height: 3000 }, focus);
  assert.ok(holds(shown(derived), focus.faces[0]));
});
