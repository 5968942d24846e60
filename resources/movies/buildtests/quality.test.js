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

test("a poster is judged at the print size its product names; the rest at the template's scale", () => {
  const poster = { EditWidth: 480, EditHeight: 720, Scale: 0.3, Pages: [{ Photos: [] }] };
  assert.deepEqual(Quality.printSizeOf("t=1004,gp=49,p=302,mip=1,dip=1,map=1,ps=420x594"), { width: 420, height: 594 });
  for (const args of ["t=1003,p=301", "", undefined, "ps=0x420", "ps=abc", "gps=297x420"]) assert.equal(Quality.printSizeOf(args), null, String(args));
  assert.equal(Quality.unitsPerPixel(poster, "t=1003"), 0.3);
  // A2 is 420 mm wide: 420 / 25.4 * 200 = 3307 printed pixels over 480 units.
  const a2 = Quality.unitsPerPixel(poster, "t=1004,ps=420x594"), a3 = Quality.unitsPerPixel(poster, "t=1003,ps=297x420");
  assert.ok(Math.abs(480 / a2 - 3307.1) < 0.1, String(480 / a2));
  // A frame filling the poster's width with a 2000-pixel photo: fine at the template's scale
  // (at least 1200 of 1600 printed pixels) and at A3 (1754 of 2339), too coarse at A2 (2481 of 3307).
  const frame = { _id: "f", PhotoSrc: "p.jpg", Width: 480, Height: 320, ContentWidth: 480, ContentHeight: 320, cutW: 480, cutH: 320, cutX: 0, cutY: 0 };
  poster.Pages[0].Photos = [frame];
  const size = () => ({ width: 2000, height: 1334 });
  assert.deepEqual(Quality.lowResolutionIds(poster, size), []);
  assert.deepEqual(Quality.lowResolutionIds(poster, size, a3), []);
  assert.deepEqual(Quality.lowResolutionIds(poster, size, a2), ["f"]);
  // The least photo the A2 frame takes, as its hint says: three quarters of the printed pixels.
  const least = Layout.leastPixels(frame.Width, frame.Height, a2);
  assert.deepEqual([Math.ceil(least.width), Math.ceil(least.height)], [2481, 1654]);
});
