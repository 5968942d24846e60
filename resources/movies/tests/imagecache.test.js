// The decoded pictures kept by their pixels, and the size a photo is decoded at.
import test from "node:test";
import assert from "node:assert/strict";
import { PixelCache, decodeSize, serves } from "../editor/js/imagecache.js";

test("the cache keeps its pixels under the bound, pushing out the least recently used first", () => {
  const cache = new PixelCache(100);
  assert.deepEqual(cache.put("a", "A", 40), []);
  assert.deepEqual(cache.put("b", "B", 40), []);
  assert.equal(cache.get("a"), "A", "a used again: b is now the oldest");
  assert.deepEqual(cache.put("c", "C", 40), ["b"]);
  assert.equal(cache.get("b"), undefined);
  assert.equal(cache.pixels, 80);
  assert.deepEqual(cache.put("d", "D", 90), ["a", "c"], "as many go as it takes");
  assert.equal(cache.pixels, 90);
  assert.equal(cache.get("d"), "D");
});

test("a picture kept again replaces its old pixels; one larger than the bound stays alone", () => {
  const cache = new PixelCache(100);
  cache.put("a", "small", 30);
  cache.put("b", "B", 30);
  assert.deepEqual(cache.put("a", "sharper", 60), [], "a's 30 pixels are given back before its 60 count");
  assert.equal(cache.pixels, 90);
  assert.equal(cache.get("a"), "sharper");
  assert.deepEqual(cache.put("huge", "H", 500), ["b", "a"]);
  assert.equal(cache.get("huge"), "H", "shown at least while it is the only one");
  assert.equal(cache.pixels, 500);
  assert.equal(cache.remove("huge"), true);
  assert.equal(cache.remove("huge"), false);
  assert.equal(cache.pixels, 0);
});

test("a photo is decoded at the width it is shown with headroom, in its own proportions, never larger than it is", () => {
  const photo = { width: 1600, height: 1200 };
  const cases = [
    { shown: 200, headroom: 1.25, want: { width: 250, height: 188 } },  // rounded up: never short of a pixel
    { shown: 1000, headroom: 2, want: { width: 1600, height: 1200 } },  // more than it has: as it is
    { shown: 0, headroom: 1.25, want: { width: 1600, height: 1200 } },  // width unknown: as it is
    { shown: NaN, headroom: 1.25, want: { width: 1600, height: 1200 } },
    { shown: 0.1, headroom: 1, want: { width: 1, height: 1 } }          // at least a pixel
  ];
  for (const c of cases) assert.deepEqual(decodeSize(photo, c.shown, c.headroom), c.want, `shown ${c.shown}`);
});

test("a decoded picture serves a showing as wide as itself or narrower; a whole one serves every showing", () => {
  assert.equal(serves(250, 1600, 250), true);
  assert.equal(serves(250, 1600, 249.2), true, "the part of a pixel decoded is rounded up too");
  assert.equal(serves(250, 1600, 400), false, "zoomed in: decoded again, sharper");
  assert.equal(serves(1600, 1600, 5000), true, "there is no more to decode");
});
