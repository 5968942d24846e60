// Elements by id: found again after the work was replaced by an undo, removed, traded.
import test from "node:test";
import assert from "node:assert/strict";
import * as BookXml from "../editor/js/bookxml.js";
import * as Elements from "../editor/js/elements.js";

function work() {
  const b = BookXml.create("Book");
  b.Pages = [0, 1].map(() => {
    const p = BookXml.create("BookPage");
    p.Photos = [Object.assign(BookXml.create("Photo"), { LayerIndex: 2, PhotoSrc: "a.jpg" }), Object.assign(BookXml.create("Photo"), { LayerIndex: 0 })];
    p.Texts = [Object.assign(BookXml.create("PText"), { LayerIndex: 1, Text: "t" })];
    p.Stamps = [Object.assign(BookXml.create("Stamp"), { LayerIndex: 1 })];
    return p;
  });
  return Elements.tag(b);
}

test("every element gets an id of its own that a snapshot keeps and the saved work leaves out", () => {
  const b = work();
  const ids = b.Pages.flatMap((p) => [...p.Photos, ...p.Texts, ...p.Stamps].map((e) => e._id));
  assert.equal(new Set(ids).size, 8);
  const restored = JSON.parse(JSON.stringify(b));
  const found = Elements.find(restored, b.Pages[1].Texts[0]._id);
  assert.deepEqual([found.pageIndex, found.kind, found.index], [1, "text", 0]);
  assert.notEqual(found.model, b.Pages[1].Texts[0], "the object of the restored work, not the old one");
  assert.ok(!BookXml.writeBook(b).includes("_id"));
  assert.equal(Elements.find(b, "photo-none"), null);
  assert.equal(Elements.find(b, undefined), null);
  const before = b.Pages[0].Photos[0]._id;
  Elements.tag(b);
  assert.equal(b.Pages[0].Photos[0]._id, before, "tagging again keeps ids");
});

test("a page's elements are drawn by layer, photos before decorations before texts on one layer", () => {
  const order = Elements.ofPage(work().Pages[0]).map((e) => e.kind + e.index);
  assert.deepEqual(order, ["photo1", "stamp0", "text0", "photo0"]);
});

test("removing by id takes exactly those elements, wherever they are", () => {
  const b = work();
  const gone = [b.Pages[0].Stamps[0]._id, b.Pages[1].Photos[1]._id, "text-none"];
  assert.equal(Elements.remove(b, gone), 2);
  assert.equal(b.Pages[0].Stamps.length, 0);
  assert.equal(b.Pages[1].Photos.length, 1);
  assert.equal(b.Pages[1].Photos[0].PhotoSrc, "a.jpg");
});

test("two frames trade photos and each fills its frame anew; a new text stands in the middle, on top", () => {
  const b = work();
  const [full, empty] = b.Pages[0].Photos;
  Object.assign(full, { ContentWidth: 50, cutW: 20, cutX: 5 });
  Elements.swapPhotos(full, empty);
  assert.deepEqual([full.PhotoSrc, empty.PhotoSrc], ["", "a.jpg"]);
  assert.deepEqual([full.ContentWidth, full.cutW, full.cutX, empty.ContentWidth], [0, 0, 0, 0]);
  const text = Elements.newText(1200, 600, 9, "宋体");
  assert.deepEqual([text.X, text.Y, text.Width, text.Height, text.LayerIndex, text.FontFamily, text.Text],
                   [450, 270, 300, 60, 9, "宋体", ""]);
});
