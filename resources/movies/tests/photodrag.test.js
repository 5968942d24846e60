// A photo dragged from the photo panel with the pointer.
import test from "node:test";
import assert from "node:assert/strict";
import { PhotoDrag } from "../editor/js/photodrag.js";

// Each gesture: pointer events in order, then what the release drops (null for nothing).
// ["press", photo, pointer, x, y, button], ["move", pointer, x, y], ["cancel"], ["release", pointer, x, y]
const gestures = [
  ["a drag past the threshold drops the photo",
   [["press", "a.jpg", 1, 10, 10, 0], ["move", 1, 12, 11], ["move", 1, 200, 150], ["release", 1, 200, 150]], "a.jpg"],
  ["a click (press and release in place) drops nothing",
   [["press", "a.jpg", 1, 10, 10, 0], ["move", 1, 12, 11], ["release", 1, 12, 11]], null],
  ["a release far away without a move before it still drops",
   [["press", "a.jpg", 1, 10, 10, 0], ["release", 1, 300, 10]], "a.jpg"],
  ["a move back near the start after the drag began keeps dragging",
   [["press", "a.jpg", 1, 10, 10, 0], ["move", 1, 60, 10], ["move", 1, 10, 10], ["release", 1, 10, 10]], "a.jpg"],
  ["the right button starts no drag",
   [["press", "a.jpg", 1, 10, 10, 2], ["move", 1, 200, 150], ["release", 1, 200, 150]], null],
  ["a cancelled drag drops nothing at its release",
   [["press", "a.jpg", 1, 10, 10, 0], ["move", 1, 200, 150], ["cancel"], ["release", 1, 200, 150]], null],
  ["another pointer neither moves nor ends the drag",
   [["press", "a.jpg", 1, 10, 10, 0], ["move", 2, 200, 150], ["release", 2, 200, 150], ["release", 1, 11, 10]], null],
  ["a second press during a drag does not take it over",
   [["press", "a.jpg", 1, 10, 10, 0], ["press", "b.jpg", 2, 10, 10, 0], ["move", 1, 200, 150], ["release", 1, 200, 150]], "a.jpg"],
  ["a press of the same pointer after a lost release starts afresh, without the old drop",
   [["press", "a.jpg", 1, 10, 10, 0], ["move", 1, 200, 150], ["press", "b.jpg", 1, 50, 50, 0], ["release", 1, 51, 50]], null],
  ["a press without a photo is no gesture",
   [["press", "", 1, 10, 10, 0], ["move", 1, 200, 150], ["release", 1, 200, 150]], null]
];

test("a press on a thumbnail drops the photo where a drag releases it, and only then", () => {
  for (const [name, events, expected] of gestures) {
    const drag = new PhotoDrag(4);
    let dropped;
    for (const [kind, ...args] of events) {
      if (kind === "press") drag.press(...args);
      else if (kind === "move") drag.move(...args);
      else if (kind === "cancel") drag.cancel();
      else dropped = drag.release(...args);
    }
    assert.equal(dropped, expected, name);
  }
});

test("the ghost shows from the first move past the threshold; after a drop the next press starts afresh", () => {
  const drag = new PhotoDrag(4);
  assert.equal(drag.press("a.jpg", 1, 0, 0, 0), true);
  assert.deepEqual([[1, 2, 2], [1, 3, 0], [1, 4, 1], [1, 0, 0]].map((m) => drag.move(...m)), [false, false, true, true]);
  assert.equal(drag.release(1, 0, 0), "a.jpg");
  assert.equal(drag.move(1, 50, 50), false, "no gesture after its release");
  assert.equal(drag.press("b.jpg", 7, 0, 0, 0), true);
  assert.equal(drag.cancel(), false, "cancelling a press that never moved ends no drag");
  assert.equal(drag.press("c.jpg", 8, 0, 0, 0), true);
  assert.equal(drag.release(8, 0, 9), "c.jpg");
});
