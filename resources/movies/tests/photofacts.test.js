// What the import learnt of the photos, as the panels and the automatic fill read it.
import test from "node:test";
import assert from "node:assert/strict";
import * as PhotoFacts from "../editor/js/photofacts.js";
import { mergePhotos } from "../editor/js/photolist.js";

const HEADER = "\uFEFFalbumist-photoinfo 1\r\n";

test("photoinfo.txt is read line by line; what cannot be read is passed over", () => {
  const text = HEADER + [
    "a.jpg\t2024-07-03T09:15:00\texif-original\t4032\t3024\t312.5\t0\t8f3a00ff00ff00ff\t1\t0.1,0.2,0.05,0.07;0.6,0.2,0.05,0.07\t0.3,0.2,0.4,0.5",
    "b.jpg\t2024-07-02T18:00:00\tfile\t3000\t4000\t\t\t\t\t\t",    // imported without analysis
    "c.jpg\tnot a time\texif-datetime\t800\t600\t12\t1\t00000000000000ff\t0\t\tbad box",
    "broken line",
    "\t2024-07-02T18:00:00\tfile\t1\t1",                             // no name
    ""
  ].join("\r\n");
  const facts = PhotoFacts.parsePhotoInfo(text);
  assert.deepEqual([...facts.keys()], ["a.jpg", "b.jpg", "c.jpg"]);
  const a = facts.get("a.jpg");
  assert.equal(a.Taken, Date.UTC(2024, 6, 3, 9, 15, 0));
  assert.deepEqual([a.Sharpness, a.Blurred, a.Hash], [312.5, false, "8f3a00ff00ff00ff"]);
  assert.deepEqual(a.Focus, { faces: [{ x: 0.1, y: 0.2, width: 0.05, height: 0.07 }, { x: 0.6, y: 0.2, width: 0.05, height: 0.07 }],
                              salient: { x: 0.3, y: 0.2, width: 0.4, height: 0.5 } });
  const b = facts.get("b.jpg");
  assert.deepEqual([b.Sharpness, b.Blurred, b.Hash, b.Focus], [null, false, null, null]);
  const c = facts.get("c.jpg");
  assert.deepEqual([c.Taken, c.Blurred, c.Focus], [null, true, { faces: [], salient: null }]);
  assert.equal(PhotoFacts.parsePhotoInfo("").size, 0);
  assert.equal(PhotoFacts.parsePhotoInfo(undefined).size, 0);
});

test("photos sort by capture time, unknown times last, ties in the order they came", () => {
  const photos = [{ Path: "n1" }, { Path: "late", Taken: 30 }, { Path: "early", Taken: 10 }, { Path: "n2", Taken: NaN },
                  { Path: "same1", Taken: 20 }, { Path: "same2", Taken: 20 }];
  assert.deepEqual(PhotoFacts.inCaptureOrder(photos).map((p) => p.Path), ["early", "same1", "same2", "late", "n1", "n2"]);
});

test("look-alikes are found by their hashes, chains included, and of each group only the sharpest stays", () => {
  // a, b and c differ in a few bits (c from a through b); d is another photo; e and f were not analysed.
  const photos = [{ Path: "a", Hash: "ffff0000ffff0000", Sharpness: 10 }, { Path: "b", Hash: "ffff00ffffff0000", Sharpness: 50 },
                  { Path: "c", Hash: "ffff00ffffff00ff", Sharpness: 50 }, { Path: "d", Hash: "00ff00ff0f0f0f0f", Sharpness: 5 },
                  { Path: "e", Hash: null }, { Path: "f" }];
  const groups = PhotoFacts.lookAlikeGroups(photos);
  assert.equal(groups.get("a"), groups.get("c"), "a chain of look-alikes is one group");
  assert.notEqual(groups.get("a"), groups.get("d"));
  assert.equal(groups.has("e"), false);
  assert.deepEqual([...PhotoFacts.similarNames(photos)].sort(), ["a", "b", "c"], "a group of one is no look-alike");
  const split = PhotoFacts.sharpestOfLookAlikes(photos);
  assert.deepEqual(split.kept.map((p) => p.Path), ["b", "d", "e", "f"], "the first of equally sharp ones stays");
  assert.deepEqual(split.similar.map((p) => p.Path), ["a", "c"]);
});

test("the import's answer brings the same facts as photoinfo.txt", () => {
  const [arrived, plain] = PhotoFacts.arrivedPhotos([
    { Path: "a.jpg", Scale: 0.5, CaptureTime: "2024-07-03T09:15:00", Sharpness: "20.5", Blurred: "1", Hash: "8F3A00FF00FF00FF",
      Group: "3", Faces: "0.1,0.2,0.05,0.07", Salient: "0.3,0.2,0.4,0.5" },
    { Path: "b.jpg", Scale: 0.5, CaptureTime: "", Sharpness: "0", Blurred: "0", Hash: "", Group: "0", Faces: "", Salient: "" }]);
  assert.deepEqual(arrived, { Path: "a.jpg", Scale: 0.5, Taken: Date.UTC(2024, 6, 3, 9, 15, 0), Sharpness: 20.5, Blurred: true,
                              Hash: "8f3a00ff00ff00ff", Focus: { faces: [{ x: 0.1, y: 0.2, width: 0.05, height: 0.07 }],
                                                                  salient: { x: 0.3, y: 0.2, width: 0.4, height: 0.5 } } });
  assert.deepEqual(plain, { Path: "b.jpg", Scale: 0.5, Taken: null, Sharpness: null, Blurred: false, Hash: null, Focus: null });
});

test("facts learnt after an import join the photos already listed and come with new ones", () => {
  const listed = [{ Path: "a.jpg", Scale: 0.5 }, { Path: "b.jpg", Scale: 0 }];
  const merged = mergePhotos(listed, [{ Path: "b.jpg", Scale: 0.25, Taken: 5, Blurred: true }, { Path: "c.jpg", Scale: 0.5, Taken: 1 }]);
  assert.deepEqual(merged, [{ Path: "a.jpg", Scale: 0.5 }, { Path: "b.jpg", Scale: 0.25, Taken: 5, Blurred: true },
                            { Path: "c.jpg", Scale: 0.5, Taken: 1 }]);
  assert.deepEqual(listed[1], { Path: "b.jpg", Scale: 0 }, "the list given is left as it was");
  assert.equal(PhotoFacts.focusOf(merged, "b.jpgRFLIP1"), null);
  assert.equal(PhotoFacts.factsOf(merged, "b.jpgRFLIP1").Blurred, true, "a turned copy is the same photo");
});
