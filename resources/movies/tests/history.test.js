import test from "node:test";
import assert from "node:assert/strict";
import { History } from "../editor/js/history.js";

// A work that changes the way the designer changes it: record the state before, then change.
function workWith(limit, onStep) {
  const history = new History(limit, onStep);
  const work = { now: "s0" };
  work.change = (next) => { history.record(work.now); work.now = next; };
  work.undo = () => { const back = history.undo(work.now); if (back !== null) work.now = back; return back !== null; };
  work.redo = () => { const again = history.redo(work.now); if (again !== null) work.now = again; return again !== null; };
  work.history = history;
  return work;
}

test("undo and redo walk back and forth over the changes; a change after an undo drops what could be redone", () => {
  const work = workWith(10);
  assert.equal(work.undo(), false, "nothing to undo at the start");
  work.change("s1");
  work.change("s2");
  assert.equal(work.undo(), true);
  assert.equal(work.now, "s1");
  assert.equal(work.undo(), true);
  assert.equal(work.now, "s0");
  assert.equal(work.undo(), false);
  assert.equal(work.now, "s0");
  assert.equal(work.redo(), true);
  assert.equal(work.redo(), true);
  assert.equal(work.now, "s2");
  assert.equal(work.redo(), false);
  work.undo();
  work.change("other");
  assert.equal(work.history.canRedo(), false);
  assert.equal(work.redo(), false);
  assert.equal(work.now, "other");
  work.undo();
  assert.equal(work.now, "s1");
});

test("only the newest changes can be undone once the limit is reached", () => {
  const work = workWith(3);
  for (const s of ["a", "b", "c", "d", "e"]) work.change(s);
  const reached = [];
  while (work.undo()) reached.push(work.now);
  assert.deepEqual(reached, ["d", "c", "b"]);
});

test("every step the work takes is heard once, after it is taken; an empty undo or redo is none", () => {
  const heard = [];
  const work = workWith(10, () => heard.push(work.history.canUndo() + "/" + work.history.canRedo()));
  work.change("s1");
  work.undo();
  work.redo();
  work.redo();
  work.undo();
  work.undo();
  assert.deepEqual(heard, ["true/false", "false/true", "true/false", "false/true"]);
  assert.doesNotThrow(() => new History(10).record("s"), "a history without a listener");
});
