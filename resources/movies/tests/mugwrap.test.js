// The mug seen round: which part of the wrap faces the viewer, where the handle stands, and
// how a drag turns it.
import test from "node:test";
import assert from "node:assert/strict";
import * as Wrap from "../preview/js/mugwrap.js";

const near = (a, b, what, eps = 1e-9) => assert.ok(Math.abs(a - b) < eps, `${what}: ${a} ≠ ${b}`);

test("the middle of the wrap faces the viewer at first, the handle at the seam at half a turn", () => {
  const cases = [
    { turn: 0, front: 0.5, handleX: 0, near: false },
    { turn: Math.PI, front: 0, handleX: 0, near: true },
    { turn: Math.PI / 2, front: 0.75, handleX: 1, near: false },       // the seam is a quarter to the right
    { turn: -Math.PI / 2, front: 0.25, handleX: -1, near: false },
    { turn: 5 * Math.PI, front: 0, handleX: 0, near: true }
  ];
  for (const c of cases) {
    near(Wrap.frontU(c.turn), c.front, `front at ${c.turn}`);
    const handle = Wrap.handlePlace(c.turn);
    near(handle.x, c.handleX, `handle at ${c.turn}`, 1e-9);
    if (c.handleX === 0) assert.equal(handle.near, c.near, `handle side at ${c.turn}`);
  }
  assert.ok(Wrap.inHandleZone(Wrap.frontU(Math.PI), 0.12), "turned to the handle, the viewer faces its zone");
});

test("the viewer sees half the wrap, left to right, and nothing beside the mug", () => {
  const radius = 100, turn = 0.7;
  const columns = Wrap.cylinderColumns(200, radius, turn);
  const unwrap = (u) => ((u - Wrap.frontU(turn) + 1.5) % 1) - 0.5;
  const seen = columns.map((c) => unwrap(c.u));
  for (let i = 1; i < seen.length; i++) assert.ok(seen[i] > seen[i - 1], "positions grow to the right");
  assert.ok(seen[0] > -0.25 && seen[0] < -0.2 && seen.at(-1) < 0.25 && seen.at(-1) > 0.2, "a quarter of the wrap each side");
  assert.equal(Wrap.surfaceU(radius + 1, radius, turn), null);
  assert.equal(Wrap.surfaceU(0, 0, turn), null);
  assert.ok(Wrap.shade(0, radius) > Wrap.shade(radius * 0.9, radius), "the sides are darker");
});

test("a drag rolls the mug under the pointer", () => {
  const radius = 120, start = 1.3;
  for (const dx of [2, -3, 0.5]) {
    const turned = Wrap.turnForDrag(start, dx, radius);
    // What lay at the axis moved with the pointer (exact as the drag gets small).
    near(Wrap.surfaceU(dx, radius, turned), Wrap.surfaceU(0, radius, start), `drag ${dx}`, 1e-5);
  }
  near(Wrap.turnForDrag(0, -Math.PI * radius, radius), Math.PI, "half the round brings the handle");
});

test("the handle's zone is a share of the wrap centred on the seam", () => {
  const cases = [[0, true], [0.059, true], [0.941, true], [1.02, true], [0.061, false], [0.5, false], [0.939, false]];
  for (const [u, inside] of cases) assert.equal(Wrap.inHandleZone(u, 0.12), inside, `u ${u}`);
  assert.equal(Wrap.inHandleZone(0, 0), false, "no handle, no zone");
});
