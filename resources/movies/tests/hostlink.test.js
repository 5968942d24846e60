// The page's line to the host: requests and replies, and host calls only to the named handlers.
import test from "node:test";
import assert from "node:assert/strict";
import * as HostLink from "../shared/hostlink.js";

test("a call sends the request and resolves to the reply's payload, also when the host answers at once", async () => {
  const sent = [];
  const call = HostLink.caller((request) => { sent.push(request); return "<string>a &lt; b</string>"; });
  assert.equal(await call("KeepJournal", ["<Book/>"]), "a &lt; b");
  assert.equal(sent[0], '<invoke name="KeepJournal" returntype="xml"><arguments><string>&lt;Book/&gt;</string></arguments></invoke>');
  const empty = HostLink.caller(() => Promise.resolve(""));
  assert.equal(await empty("WorkChanged"), "");
  const failing = HostLink.caller(() => { throw new Error("no host"); });
  await assert.rejects(failing("X"), /no host/);
});

test("the host's calls reach the handlers of the table by name, and nothing else", () => {
  const heard = [];
  const table = { getMoreMaterialBack: (args) => { heard.push(args); return "done"; } };
  const dispatch = HostLink.dispatcher(table);
  const hostCall = (name, args) => `<invoke name="${name}" returntype="xml"><arguments>${args.map((a) => `<string>${a}</string>`).join("")}</arguments></invoke>`;
  assert.equal(dispatch(hostCall("getMoreMaterialBack", ["2", "a.png;b.png"])), "done");
  assert.deepEqual(heard, [["2", "a.png;b.png"]]);
  globalThis.stealMe = () => heard.push("stolen");
  for (const name of ["stealMe", "toString", "constructor", "__proto__", "GetMoreMaterialBack"]) {
    assert.equal(dispatch(hostCall(name, [])), undefined, name);
  }
  assert.equal(dispatch("not xml at all"), undefined);
  assert.equal(heard.length, 1);
  table.importBack = (args) => args[0];
  assert.equal(dispatch(hostCall("importBack", ["<ImagesList/>"])), "<ImagesList/>", "a name added later is heard");
  delete globalThis.stealMe;
});
