// Which placed photos print too coarsely, and the photos of a work opened again.
import test from "node:test";
import assert from "node:assert/strict";
import * as BookXml from "../editor/js/bookxml.js";
import * as Layout from "../editor/js/layout.js";
import * as Quality from "../editor/js/quality.js";

test("a photo's own size is its copy's undone by the import's reduction; no reduction known: the copy", () => {
  assert.deepEqual(Quality.originalSize(600, 400, 0.25), { width: 2400, height: 1600 });
  for (const none of [0, 1, 1.5, -1, undefined]) assert.deepEqual(Quality.originalSize(600, 400, none), { width: 600, height: 400 });
});

test("only placed photos with too few pixels for their frame are marked; unknown sizes are not judged", () => {
  const book = BookXml.create("Book");
  book.Scale = 0.5;  // units a pixel: a frame 300 units wide prints 600 pixels
  const frame = (id, src) => Object.assign(BookXml.create("Photo"), { _id: id, PhotoSrc: src, Width: 300, Height: 200 },
                                           src ? Layout.coverFrame({ Width: 300, Height: 200 }, 3, 2) : {});
  const p = BookXml.create("BookPage");
  p.Photos = [frame("sharp", "big.jpg"), frame("coarse", "smallRFLIP1"), frame("empty", ""), frame("unknown", "gone.jpg")];
  book.Pages = [p];
  const sizes = { "big.jpg": { width: 900, height: 600 }, small: { width: 420, height: 280 } };
  const asked = [];
  const ids = Quality.lowResolutionIds(book, (name, turns) => { asked.push(name + "/" + turns); return sizes[name] || null; });
  assert.deepEqual(ids, ["coarse"]);
  assert.deepEqual(asked, ["big.jpg/0", "small/1", "gone.jpg/0"], "the file's name and its turn");
  assert.equal(Quality.summary(3), "3 张照片像素不足");
  assert.equal(Quality.summary(0), "");
});

test("the photos of a work come from its lists: each name once, with the reduction of its line", () => {
  const imported = "C:\\works\\w1\\0.9\\a.jpg\r\n/home/u/w1/0.9/b.png\n/home/u/w1/0.9/a.jpg\n\n/home/u/w1/0.9/c.jpg\n";
  const scales = "0.25\r\n0.5\n0.1\n\nnot a number\n";
  assert.deepEqual(Quality.workPhotos(imported, scales), [
    { Path: "a.jpg", Scale: 0.25 }, { Path: "b.png", Scale: 0.5 }, { Path: "c.jpg", Scale: 0 }
  ]);
  assert.deepEqual(Quality.workPhotos("", ""), []);
  assert.deepEqual(Quality.workPhotos("/w/x.jpg", ""), [{ Path: "x.jpg", Scale: 0 }], "a missing scale list");
});
