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
