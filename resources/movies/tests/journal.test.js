// The journal of unsaved changes: one entry a burst of changes, holding the work as it is then.
import test from "node:test";
import assert from "node:assert/strict";
import { Journal } from "../editor/js/journal.js";

// Timers that run when the test says time has passed.
function clock() {
  let now = 0, next = 1;
  const waiting = new Map();
  return {
    set(fn, ms) { waiting.set(next, { at: now + ms, fn }); return next++; },
    clear(handle) { waiting.delete(handle); },
    pass(ms) {
      now += ms;
      for (const [h, t] of [...waiting].sort((a, b) => a[1].at - b[1].at)) if (t.at <= now) { waiting.delete(h); t.fn(); }
    }
  };
}

test("a burst of changes becomes one entry of the work as it is when the burst ends", () => {
  const c = clock(), written = [];
  let work = "v0";
  const j = new Journal((t) => written.push(t), () => work, 300, c);
  c.pass(1000);
  assert.deepEqual(written, [], "no entry without a change");
  work = "v1"; j.changed();
  c.pass(200);
  work = "v2"; j.changed();
  c.pass(299);
  assert.deepEqual(written, [], "each change starts the wait again");
  c.pass(1);
  assert.deepEqual(written, ["v2"]);
  c.pass(1000);
  assert.deepEqual(written, ["v2"], "once");
  work = "v3"; j.changed();
  c.pass(300);
  assert.deepEqual(written, ["v2", "v3"]);
});

test("a waiting entry is written at once when flushed, and dropped when a save took the work", () => {
  const c = clock(), written = [];
  const j = new Journal((t) => written.push(t), () => "now", 300, c);
  assert.equal(j.flush(), false);
  j.changed();
  assert.equal(j.flush(), true);
  c.pass(1000);
  assert.deepEqual(written, ["now"], "not a second time when the wait ends");
  j.changed();
  j.drop();
  c.pass(1000);
  assert.deepEqual(written, ["now"]);
});
