// What the import learnt of the photos, as the panels and the automatic fill read it.
import test from "node:test";
import assert from "node:assert/strict";
import * as PhotoFacts from "../editor/js/photofacts.js";
import { mergePhotos } from "../editor/js/photolist.js";

const HEADER = "\uFEFFalbumist-photoinfo 1\r\n";

test("photoinfo.txt is read line by line; what cannot be read is passed over", () => {
  const text = HEADER + [
    "a.jpg\t2024-07-03T09:15:00\texif-original\t4032\t3024\t312.5\t0\t8f3a00ff00ff00ff\t1\t0.1,0.2,0.05,0.07;0.6,0.2,0.05,0.07\t0.3,0.2,0.4,0.5\tg1",
    "b.jpg\t2024-07-02T18:00:00\tfile\t3000\t4000\t\t\t\t\t\t",    // imported without analysis
    "c.jpg\tnot a time\texif-datetime\t800\t600\t12\t1\t00\t0\t\tbad box\t",
    "broken line",
    "\t2024-07-02T18:00:00\tfile\t1\t1",                             // no name
    ""
  ].join("\r\n");
  const facts = PhotoFacts.parsePhotoInfo(text);
  assert.deepEqual([...facts.keys()], ["a.jpg", "b.jpg", "c.jpg"]);
  const a = facts.get("a.jpg");
  assert.equal(a.Taken, Date.UTC(2024, 6, 3, 9, 15, 0));
  assert.deepEqual([a.Width, a.Height, a.Sharpness, a.Blurred, a.Group], [4032, 3024, 312.5, false, "g1"]);
  assert.deepEqual(a.Focus, { faces: [{ x: 0.1, y: 0.2, width: 0.05, height: 0.07 }, { x: 0.6, y: 0.2, width: 0.05, height: 0.07 }],
                              salient: { x: 0.3, y: 0.2, width: 0.4, height: 0.5 } });
  const b = facts.get("b.jpg");
  assert.deepEqual([b.Sharpness, b.Blurred, b.Group, b.Focus], [null, false, null, null]);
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

test("look-alikes are marked, and of each group only the sharpest stays", () => {
  const photos = [{ Path: "a", Group: "1", Sharpness: 10 }, { Path: "b", Group: "1", Sharpness: 50 }, { Path: "c", Group: "1", Sharpness: 50 },
                  { Path: "d", Group: "2", Sharpness: 5 }, { Path: "e", Group: null }, { Path: "f" }];
  assert.deepEqual([...PhotoFacts.similarNames(photos)].sort(), ["a", "b", "c"], "a group of one is no look-alike");
  const split = PhotoFacts.sharpestOfLookAlikes(photos);
  assert.deepEqual(split.kept.map((p) => p.Path), ["b", "d", "e", "f"], "the first of equally sharp ones stays");
  assert.deepEqual(split.similar.map((p) => p.Path), ["a", "c"]);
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
