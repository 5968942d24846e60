// The photo-print page's saves: a save is over only when the host says how it ended, and the host
// hears of every change the customer makes.
import test from "node:test";
import assert from "node:assert/strict";
import SaveState from "../Vexa_Printing_Client/js/savestate.js";

function tracked() {
  const reports = [];
  const saves = new SaveState(() => reports.push(saves.changes));
  return { saves, reports };
}

// Whether a promise has settled after everything already queued has run.
async function settled(promise) {
  let done = false;
  promise.then(() => { done = true; });
  await new Promise((resolve) => setImmediate(resolve));
  return done;
}

test("a cart save is confirmed only by the host's answer, one save at a time", async () => {
  const { saves } = tracked();
  saves.change();
  const outcome = saves.begin("1");
  assert.ok(saves.saving());
  assert.equal(saves.begin("0"), null, "a second save waits for the first");
  assert.equal(await settled(outcome), false, "nothing is confirmed before the host answers");
  assert.ok(saves.unsaved());

  assert.equal(saves.hostAnswered("1"), true);
  assert.deepEqual(await outcome, { toCard: "1", ok: true, text: "已提交购物车" });
  assert.ok(!saves.saving());
  assert.ok(!saves.unsaved());
  assert.equal(saves.hostAnswered("1"), false, "an answer nobody waits for changes nothing");
  assert.deepEqual(saves.last, { toCard: "1", ok: true, text: "已提交购物车" });
});

test("how a save ended, as the page says it", async () => {
  // [asked, how it ended] → [saved, text]
  const cases = [
    ["1", (s) => s.hostAnswered("1"), [true, "已提交购物车"]],
    ["1", (s) => s.hostAnswered("0"), [false, "未能加入购物车"]],
    ["0", (s) => s.hostAnswered(" 1 "), [true, "作品已保存"]],
    ["0", (s) => s.hostAnswered("0"), [false, "作品未保存"]],
    ["0", (s) => s.hostAnswered(""), [false, "作品未保存"]],
    ["1", (s) => s.fail("host gone"), [false, "未能加入购物车：host gone"]],
    ["x", (s) => s.hostAnswered("1"), [true, "作品已保存"]]
  ];
  for (const [toCard, end, [ok, text]] of cases) {
    const { saves } = tracked();
    saves.change();
    const outcome = saves.begin(toCard);
    end(saves);
    const result = await outcome;
    assert.deepEqual([result.ok, result.text], [ok, text], toCard + " " + end);
    assert.equal(saves.unsaved(), !ok, "a failed save leaves the change unsaved");
  }
});

test("the host hears of each change once, and a change while a save runs stays unsaved", async () => {
  const { saves, reports } = tracked();
  assert.ok(!saves.unsaved(), "an order just opened is saved");
  saves.change();
  saves.change();
  assert.deepEqual(reports, [1, 2]);

  let outcome = saves.begin("0");
  saves.change();
  saves.hostAnswered("1");
  await outcome;
  assert.ok(saves.unsaved(), "the save held two changes, not the third");
  outcome = saves.begin("1");
  saves.hostAnswered("0");
  await outcome;
  assert.ok(saves.unsaved());
  outcome = saves.begin("0");
  saves.hostAnswered("1");
  await outcome;
  assert.ok(!saves.unsaved());
  assert.deepEqual(reports, [1, 2, 3], "saves themselves report nothing");
});
