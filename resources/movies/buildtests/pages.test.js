// The pages of a work: limits from the product, and pages added, copied, removed and moved.
import test from "node:test";
import assert from "node:assert/strict";
import * as BookXml from "../editor/js/bookxml.js";
import * as Pages from "../editor/js/pages.js";

function book(type, titles) {
  const b = BookXml.create("Book");
  b.BookType = type;
  b.Pages = titles.map((title) => {
    const p = BookXml.create("BookPage");
    p.PageTitle = title;
    const photo = BookXml.create("Photo");
    Object.assign(photo, { _id: "photo-" + title, PhotoSrc: title + ".jpg", ContentWidth: 10, cutW: 5 });
    const text = BookXml.create("PText");
    Object.assign(text, { _id: "text-" + title, Text: "标题" + title });
    const stamp = BookXml.create("Stamp");
    stamp.StampSource = "2013052014sun.png";
    p.Photos = [photo];
    p.Texts = [text];
    p.Stamps = [stamp];
    return p;
  });
  return b;
}
const titles = (b) => b.Pages.map((p) => p.PageTitle);

test("limits come from the product's page numbers; a photo book counts two pages a spread after the cover", () => {
  const spreads = book(17, ["封面", "第1页", "第2页", "第3页"]);
  const calendar = book(18, ["一月", "二月"]);
  const cases = [
    // work, template count, product arguments → minimum, maximum, first removable
    [spreads, 4, "t=1001,gp=98,p=101,mip=10,dip=10,map=30", 6, 16, 1],
    [spreads, 4, "t=1001,mip=11", 7, 14, 1],       // an odd page count needs one more spread; no maximum: twice
    [spreads, 4, "t=1001,gp=98", 4, 8, 1],         // no product numbers: the template's count, and twice that
    [spreads, 4, "mip=2,map=1", 2, 2, 1],          // a maximum below the minimum is the minimum
    [calendar, 2, "t=1002,mip=13,map=26", 13, 26, 0],
    [calendar, 0, "", 2, 4, 0]
  ];
  for (const [work, count, args, minimum, maximum, first] of cases) {
    assert.deepEqual(Pages.limits(work, count, args), { minimum, maximum, firstRemovable: first }, args);
  }
  assert.equal(Pages.productNumber("t=1,amip=3,mip=4", "mip"), 4, "the name is whole");
});

test("the customer is told why a page cannot be added or removed", () => {
  const b = book(17, ["封面", "第1页", "第2页"]);
  const lim = Pages.limits(b, 3, "mip=4,map=4");  // 3 spreads at least and at most
  assert.equal(Pages.addRefusal(b, lim), "作品最多3个跨页，不能再添加");
  assert.equal(Pages.removeRefusal(b, lim, 2), "作品至少3个跨页，不能再删除");
  assert.equal(Pages.removeRefusal(b, lim, 0), "封面不能删除");
  const open = Pages.limits(b, 1, "mip=0,map=20");
  assert.equal(Pages.addRefusal(b, open), "");
  assert.equal(Pages.removeRefusal(b, open, 1), "");
});

test("a new page is laid out like the one before it, emptied, with a title no other page has", () => {
  const b = book(17, ["封面", "第1页", "第2页"]);
  assert.equal(Pages.addAfter(b, 1), 2);
  const added = b.Pages[2];
  assert.deepEqual(titles(b), ["封面", "第1页", "第3页", "第2页"]);
  assert.equal(added.Photos.length, 1, "the frames stay");
  assert.equal(added.Photos[0].PhotoSrc, "");
  assert.equal(added.Texts[0].Text, "", "the texts are emptied");
  assert.equal(added.Stamps.length, 0);
  assert.equal(added.Photos[0]._id, undefined, "new elements get ids of their own");
  assert.equal(b.Pages[1].Texts[0].Text, "标题第1页", "the page it came from is untouched");
  assert.deepEqual(b.Pages.map((p) => p.PageNo), [0, 1, 2, 3]);
  assert.equal(b.PageCount, 4);
  Pages.addAfter(b, 3);
  assert.equal(b.Pages[4].PageTitle, "第4页");

  // Added after the cover, the page is an inner page like the first one, not a second cover.
  const cover = book(17, ["封面", "第1页"]);
  cover.Pages[0].BackgroundImage = "cover.jpg";
  cover.Pages[1].BackgroundImage = "inner.jpg";
  assert.equal(Pages.addAfter(cover, 0), 1);
  assert.equal(cover.Pages[1].BackgroundImage, "inner.jpg");
  const calendar = book(18, ["一月", "二月"]);
  calendar.Pages[0].BackgroundImage = "jan.jpg";
  Pages.addAfter(calendar, 0);
  assert.equal(calendar.Pages[1].BackgroundImage, "jan.jpg", "a calendar has no cover: its first page is a page");
});

test("a copied page keeps everything on it; a removed page leaves the one after it on show", () => {
  const b = book(17, ["封面", "第1页", "第2页"]);
  assert.equal(Pages.duplicate(b, 1), 2);
  assert.equal(b.Pages[2].Photos[0].PhotoSrc, "第1页.jpg");
  assert.equal(b.Pages[2].Texts[0].Text, "标题第1页");
  b.Pages[2].Texts[0].Text = "改";
  assert.equal(b.Pages[1].Texts[0].Text, "标题第1页", "a copy, not the same objects");
  assert.equal(Pages.remove(b, 1), 1);
  assert.equal(Pages.remove(b, b.Pages.length - 1), b.Pages.length - 1, "the last page removed: the new last one");
  assert.equal(b.PageCount, b.Pages.length);
});

test("a page moves to where it is dropped; the cover stays first", () => {
  const b = book(17, ["封面", "A", "B", "C"]);
  const lim = Pages.limits(b, 4, "");
  assert.equal(Pages.move(b, 3, 1, lim), 1);
  assert.deepEqual(titles(b), ["封面", "C", "A", "B"]);
  assert.equal(Pages.move(b, 1, 3, lim), 3);
  assert.deepEqual(titles(b), ["封面", "A", "B", "C"]);
  for (const [from, to] of [[0, 2], [2, 0], [1, 1], [1, 9], [-1, 2]]) assert.equal(Pages.move(b, from, to, lim), -1, `${from}→${to}`);
  assert.deepEqual(titles(b), ["封面", "A", "B", "C"]);
  assert.deepEqual(b.Pages.map((p) => p.PageNo), [0, 1, 2, 3]);
  const flat = book(18, ["一月", "二月"]);
  assert.equal(Pages.move(flat, 1, 0, Pages.limits(flat, 2, "")), 0, "a calendar's first page may move");
});
