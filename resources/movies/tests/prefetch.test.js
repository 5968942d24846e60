// Which spreads are readied around the one on show, in which order, and how many at once.
import test from "node:test";
import assert from "node:assert/strict";
import { nearOrder, Prefetcher } from "../editor/js/prefetch.js";

test("the spreads near the one on show come first, the next before the previous, within the reach", () => {
  const cases = [
    { current: 0, count: 5, radius: undefined, want: [1, 2, 3, 4] },
    { current: 4, count: 5, radius: undefined, want: [3, 2, 1, 0] },
    { current: 2, count: 6, radius: undefined, want: [3, 1, 4, 0, 5] },
    { current: 50, count: 100, radius: 2, want: [51, 49, 52, 48] },
    { current: 0, count: 1, radius: 8, want: [] },
    { current: 3, count: 5, radius: 0, want: [] }
  ];
  for (const c of cases) assert.deepEqual(nearOrder(c.current, c.count, c.radius), c.want, JSON.stringify(c));
});

// A spread readied when the test says so, so that the order and the number under way show.
function gatedReadying() {
  const started = [], gates = {};
  const ready = (index) => { started.push(index); return new Promise((resolve, reject) => { gates[index] = { resolve, reject }; }); };
  return { started, gates, ready };
}
const settle = () => new Promise((resolve) => setImmediate(resolve));

test("at most the given number are readied at once, nearest first, each spread once", async () => {
  const r = gatedReadying();
  const prefetcher = new Prefetcher(r.ready, 2);
  prefetcher.focus(5, 10, 2);
  await settle();
  assert.deepEqual(r.started, [6, 4]);
  r.gates[4].resolve();
  await settle();
  assert.deepEqual(r.started, [6, 4, 7], "one done, the next in line starts");
  r.gates[6].reject(new Error("a picture missing"));  // a failure does not stop the rest
  await settle();
  assert.deepEqual(r.started, [6, 4, 7, 3]);
  prefetcher.focus(5, 10, 2);
  r.gates[7].resolve();
  r.gates[3].resolve();
  await prefetcher.idle();
  assert.deepEqual(r.started, [6, 4, 7, 3], "nothing readied twice");
});

test("a turn lines up the spreads near the new one; a change of the pages lets every spread be readied again", async () => {
  const r = gatedReadying();
  const prefetcher = new Prefetcher(r.ready, 1);
  prefetcher.focus(0, 20, 3);
  await settle();
  assert.deepEqual(r.started, [1]);
  prefetcher.focus(10, 20, 1);  // turned far while 1 is under way: 2 and 3 are no longer wanted
  r.gates[1].resolve();
  await settle();
  assert.deepEqual(r.started, [1, 11]);
  r.gates[11].resolve();
  await settle();
  assert.deepEqual(r.started, [1, 11, 9]);
  r.gates[9].resolve();
  await prefetcher.idle();
  prefetcher.reset();
  prefetcher.focus(10, 20, 1);
  await settle();
  assert.deepEqual(r.started, [1, 11, 9, 11]);
  r.gates[11].resolve();
  await settle();
  r.gates[9].resolve();
  await prefetcher.idle();
});
