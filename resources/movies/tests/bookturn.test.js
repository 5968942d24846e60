// The photo book that turns its pages: which picture half lies on each leaf, and where a leaf
// lies while its corner is dragged.
import test from "node:test";
import assert from "node:assert/strict";
import * as Turn from "../preview/js/bookturn.js";

const W = 300, H = 400;
const close = (a, b, what) => assert.ok(Math.abs(a.x - b.x) < 1e-6 && Math.abs(a.y - b.y) < 1e-6, `${what}: (${a.x}, ${a.y}) ≠ (${b.x}, ${b.y})`);
const apply = (m, u, v) => ({ x: m[0] * u + m[2] * v + m[4], y: m[1] * u + m[3] * v + m[5] });
const area = (polygon) => Math.abs(polygon.reduce((s, p, i) => {
  const q = polygon[(i + 1) % polygon.length];
  return s + p.x * q.y - q.x * p.y;
}, 0)) / 2;

test("the book opens cover first and every opening shows one whole spread; the back cover closes it", () => {
  for (const pictures of [1, 2, 5]) {
    const leaves = Turn.leaves(pictures);
    assert.equal(leaves.length, pictures, `${pictures} pictures`);
    assert.deepEqual(Turn.openingFaces(leaves, 0), { left: null, right: { picture: 0, half: "right" } }, "closed: the front cover");
    assert.deepEqual(Turn.openingFaces(leaves, leaves.length), { left: { picture: 0, half: "left" }, right: null }, "closed: the back cover");
    for (let k = 1; k < leaves.length; k++) {
      assert.deepEqual(Turn.openingFaces(leaves, k), { left: { picture: k, half: "left" }, right: { picture: k, half: "right" } });
    }
    // Each half of each picture is printed on exactly one face.
    const faces = leaves.flatMap((l) => [l.front, l.back]).map((f) => f.picture + f.half).sort();
    const expected = [];
    for (let p = 0; p < pictures; p++) expected.push(p + "left", p + "right");
    assert.deepEqual(faces, expected.sort());
  }
});

test("a turn shows the face under the moving one and the leaf's other face; none past the covers", () => {
  const leaves = Turn.leaves(4);
  for (let opening = 0; opening <= leaves.length; opening++) {
    for (const direction of [1, -1]) {
      const faces = Turn.turnFaces(leaves, opening, direction);
      const target = opening + direction;
      if (target < 0 || target > leaves.length) { assert.equal(faces, null); continue; }
      const now = Turn.openingFaces(leaves, opening), next = Turn.openingFaces(leaves, target);
      const [stays, moves] = direction > 0 ? ["left", "right"] : ["right", "left"];
      assert.deepEqual(faces, { staying: now[stays], top: now[moves], back: next[stays], under: next[moves] }, `${opening} ${direction}`);
    }
  }
});

test("the dragged corner carries the leaf: it lands under the pointer, the fold stays put, the face is not mirrored", () => {
  const cases = [
    { direction: 1, bottom: true, point: { x: 120, y: 330 } },
    { direction: 1, bottom: false, point: { x: 50, y: 60 } },
    { direction: -1, bottom: true, point: { x: -90, y: 300 } },
    { direction: -1, bottom: false, point: { x: -200, y: 40 } }
  ];
  for (const c of cases) {
    const corner = Turn.cornerOf(c.direction, W, H, c.bottom);
    const g = Turn.turnGeometry(c.direction, corner, c.point, W, H);
    const m = g.backTransform;
    // The other face's point behind the corner: its outer edge seen from the back is at the spine side's far end.
    const u = c.direction > 0 ? 0 : W;
    close(apply(m, u, corner.y), c.point, "the corner");
    assert.ok(Math.abs(m[0] * m[3] - m[1] * m[2] - 1) < 1e-9, "a turn and shift, no mirror");
    // Points on the fold line are where the paper bends: they do not move.
    const along = { x: -g.fold.normal.y, y: g.fold.normal.x };
    const onFold = { x: g.fold.point.x + along.x * 17, y: g.fold.point.y + along.y * 17 };
    close(Turn.reflect(g.fold, onFold), onFold, "on the fold");
    // What lifted and what lies flat make the page; what shows turned is the lifted part's size.
    const flat = Turn.liftedPart(Turn.pageRect(c.direction, W, H), { point: g.fold.point, normal: { x: -g.fold.normal.x, y: -g.fold.normal.y } });
    assert.ok(Math.abs(area(g.lifted) + area(flat) - W * H) < 1e-6);
    assert.ok(Math.abs(area(g.shown) - area(g.lifted)) < 1e-6);
  }
  assert.equal(Turn.turnGeometry(1, { x: W, y: H }, { x: W, y: H }, W, H), null, "nothing moved yet");
});

test("a leaf turned all the way lies flat on the other side, its other face upright there", () => {
  const g = Turn.turnGeometry(1, { x: W, y: H }, { x: -W, y: H }, W, H);
  assert.deepEqual(g.backTransform.map((v) => Math.round(v * 1e9) / 1e9), [1, 0, 0, 1, -W, 0]);
  assert.ok(Math.abs(area(g.lifted) - W * H) < 1e-6, "the whole page lifted");
  const back = Turn.turnGeometry(-1, { x: -W, y: 0 }, { x: W, y: 0 }, W, H);
  assert.deepEqual(back.backTransform.map((v) => Math.round(v * 1e9) / 1e9), [1, 0, 0, 1, 0, 0]);
});

test("the corner cannot pull the leaf off the spine; a drag within reach is left as it is", () => {
  const corner = Turn.cornerOf(1, W, H, true);
  for (const point of [{ x: 900, y: 900 }, { x: -900, y: H }, { x: 0, y: -800 }, { x: -250, y: -200 }]) {
    const p = Turn.clampDrag(corner, point, W, H);
    assert.ok(Math.hypot(p.x, p.y - H) <= W + 1e-9, `near spine point from ${JSON.stringify(point)}`);
    assert.ok(Math.hypot(p.x, p.y) <= Math.hypot(W, H) + 1e-9, `far spine point from ${JSON.stringify(point)}`);
  }
  assert.deepEqual(Turn.clampDrag(corner, { x: 100, y: 350 }, W, H), { x: 100, y: 350 });
});

test("a released drag turns the page once the corner passed the spine; the way of a turn ends where it aims", () => {
  assert.equal(Turn.completesTurn(1, { x: -1, y: 0 }), true);
  assert.equal(Turn.completesTurn(1, { x: 5, y: 0 }), false);
  assert.equal(Turn.completesTurn(-1, { x: 5, y: 0 }), true);
  const from = { x: W, y: H }, to = { x: -W, y: H };
  close(Turn.autoTurnPoint(from, to, 0, 50), from, "start");
  close(Turn.autoTurnPoint(from, to, 1, 50), to, "end");
  assert.ok(Turn.autoTurnPoint(from, to, 0.5, 50).y < H, "lifted on the way");
});
