const test = require("node:test");
const assert = require("node:assert/strict");
const { History } = require("../editor/js/history.js");

test("undo and redo walk the recorded states; a new change drops the redo side", () => {
  const h = new History(3);
  assert.equal(h.undo("s0"), null);
  h.record("s0");
  h.record("s1");
  assert.equal(h.undo("s2"), "s1");
  assert.equal(h.undo("s1"), "s0");
  assert.equal(h.undo("s0"), null);
  assert.equal(h.redo("s0"), "s1");
  h.record("s1");  // a change after an undo
  assert.equal(h.canRedo(), false);
  for (const s of ["a", "b", "c", "d"]) h.record(s);
  assert.deepEqual(h.undoStack, ["b", "c", "d"], "only the newest states are kept");
});

test("every step the work takes is heard once: a change, an undo, a redo; an empty undo or redo is none", () => {
  const heard = [];
  const h = new History(10, () => heard.push([h.undoStack.length, h.redoStack.length]));
  h.record("s0");
  h.record("s1");
  assert.equal(h.undo("s2"), "s1");
  assert.equal(h.redo("s1"), "s2");
  assert.equal(h.redo("s2"), null);
  assert.equal(h.undo("s2"), "s1");
  assert.equal(h.undo("s1"), "s0");
  assert.equal(h.undo("s0"), null);
  // The stacks as each step was heard: the listener runs once the step is taken.
  assert.deepEqual(heard, [[1, 0], [2, 0], [1, 1], [2, 0], [1, 1], [0, 2]]);
  assert.doesNotThrow(() => new History(10).record("s"), "a history without a listener");
});
