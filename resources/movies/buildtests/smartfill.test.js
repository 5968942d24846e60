// 智能成书: the whole work filled from the photos at once.
import test from "node:test";
import assert from "node:assert/strict";
import * as BookXml from "../editor/js/bookxml.js";
import { smartFill, summary, choosePhotos, dateCaption } from "../editor/js/smartfill.js";
import { cropLoss } from "../editor/js/layouts/fit.js";

function frame(x, y, width, height) { return Object.assign(BookXml.create("Photo"), { X: x, Y: y, Width: width, Height: height }); }
function text(value) { return Object.assign(BookXml.create("PText"), { X: 100, Y: 900, Width: 600, Height: 60, Text: value }); }
function page(title, frames, texts) {
  return Object.assign(BookXml.create("BookPage"), { PageTitle: title, Photos: frames, Texts: texts || [], Stamps: [] });
}

// A photo book: the cover spread with one frame, two inner spreads (one with a text slot the
// customer left empty and one they typed in), and the back cover.
function book() {
  const b = Object.assign(BookXml.create("Book"), { BookType: 117, EditWidth: 2000, EditHeight: 1000, Scale: 0.4 });
  b.Pages = [page("封面", [frame(1100, 100, 800, 800)]),
             page("第1页", [frame(100, 100, 800, 600), frame(1100, 100, 800, 600)], [text(""), text("我们的夏天")]),
             page("第2页", [frame(100, 100, 800, 600)]),
             page("封底", [frame(100, 100, 800, 800)])];
  b.PageCount = b.Pages.length;
  return b;
}

const DAY = 86400e3, START = Date.UTC(2024, 6, 3, 9, 0, 0);
const LANDSCAPE = { width: 1200, height: 900 }, PORTRAIT = { width: 900, height: 1200 };

// A difference hash of its own for photo `i`, far from every other photo's (a few bits flipped
// by `change` make a look-alike).
function mix(x) {
  x = Math.imul(x ^ (x >>> 16), 0x85ebca6b);
  x = Math.imul(x ^ (x >>> 13), 0xc2b2ae35);
  return (x ^ (x >>> 16)) >>> 0;
}
function hash(i, change) {
  const high = mix(2 * i + 1), low = (mix(2 * i + 2) ^ (change || 0)) >>> 0;
  return high.toString(16).padStart(8, "0") + low.toString(16).padStart(8, "0");
}

// `count` photos imported in an order other than their capture order; a few look-alike groups
// (the middle one the sharpest) and a few blurred ones.
function photos(count, blurredEvery) {
  const list = [];
  for (let i = 0; i < count; i++) {
    const grouped = i < 9;  // 0-2, 3-5, 6-8 look alike
    list.push({ Path: "p" + String(i).padStart(3, "0") + ".jpg", Scale: 0.5, Taken: START + i * DAY / 4,
                Sharpness: grouped ? (i % 3 === 1 ? 90 : 40) : 80, Blurred: blurredEvery > 0 && i >= 9 && i % blurredEvery === 0,
                Hash: grouped ? hash(10000 + Math.floor(i / 3), [0, 0x7, 0x70][i % 3]) : hash(i), Size: i % 5 === 4 ? PORTRAIT : LANDSCAPE });
  }
  return list.reverse();  // imported newest first
}

function options(list, maximum) {
  const sizes = new Map(list.map((p) => [p.Path, p.Size]));
  return { limits: { minimum: 4, maximum: maximum }, templatePages: [], sizeOf: (name) => sizes.get(name) || null };
}

const placedIn = (b) => b.Pages.flatMap((p) => p.Photos.map((f) => f.PhotoSrc).filter(Boolean));

// The photos of each page, each page's sorted: a page may place its photos so that upright
// ones take upright frames.
const byPage = (b) => b.Pages.map((p) => p.Photos.map((f) => f.PhotoSrc).filter(Boolean).sort());

test("every photo but look-alikes and blurred ones goes in once, in capture order, pages added as needed", () => {
  const list = photos(40, 7);
  const before = book();
  const result = smartFill(before, list, options(list, 12));
  const placed = placedIn(result.book);
  const expected = list.slice().sort((a, b) => a.Taken - b.Taken)
    .filter((p) => !p.Blurred && !(Number(p.Path.slice(1, 4)) < 9 && p.Sharpness < 90)).map((p) => p.Path);
  assert.deepEqual(byPage(result.book).flat(), expected, "pages follow each other in capture order");
  assert.equal(new Set(placed).size, placed.length, "each photo once");
  assert.equal(result.similar, 6);
  assert.equal(result.blurred, list.filter((p) => p.Blurred).length);
  assert.equal(result.placed, placed.length);
  assert.equal(result.left, 0);
  // 1 on the cover, the rest about four a spread, the back cover last.
  assert.equal(result.book.Pages.length, 1 + Math.ceil((expected.length - 1) / 4));
  assert.equal(result.book.Pages.at(-1).PageTitle, "封底");
  result.book.Pages.forEach((p, i) => assert.equal(p.PageNo, i));
  assert.equal(summary(result, before),
               `已放入 ${placed.length} 张照片，跳过 6 张相似、${result.blurred} 张模糊，共 ${result.book.Pages.length} 个跨页`);
  assert.equal(before.Pages.length, 4, "the work given is left as it was");
});

test("each page's layout suits its photos, and a photo's crop keeps its face", () => {
  const list = photos(20, 0);
  const face = { x: 0.02, y: 0.3, width: 0.1, height: 0.15 };
  list.forEach((p) => { p.Focus = { faces: [face] }; });
  const result = smartFill(book(), list, options(list, 12));
  for (const p of result.book.Pages.slice(1)) {
    for (const f of p.Photos.filter((f) => f.PhotoSrc)) {
      const size = list.find((q) => q.Path === f.PhotoSrc).Size;
      assert.ok(cropLoss(f.Width / f.Height, size.width / size.height) < 0.35, `${f.PhotoSrc} in a ${f.Width}×${f.Height} frame`);
      const shownFrom = f.cutX / f.ContentWidth, shownTo = (f.cutX + f.cutW) / f.ContentWidth;
      assert.ok(shownFrom <= face.x + 1e-9 && shownTo >= face.x + face.width - 1e-9, `${f.PhotoSrc}: the face is cut`);
    }
  }
});

test("the empty text slot gets the date the page's photos were taken; typed text and decorations stay", () => {
  assert.equal(dateCaption([{ Taken: START }, { Taken: START + DAY / 8 }]), "2024年7月3日");
  assert.equal(dateCaption([{ Taken: START + 2 * DAY }, { Taken: START }]), "2024年7月3日–5日");
  assert.equal(dateCaption([{ Taken: START }, { Taken: Date.UTC(2024, 7, 1) }]), "2024年7月3日–8月1日");
  assert.equal(dateCaption([{ Taken: null }, {}]), "");
  const list = photos(12, 0);
  const result = smartFill(book(), list, options(list, 12));
  const texts = result.book.Pages[1].Texts.map((t) => t.Text);
  assert.match(texts[0], /^2024年7月\d+日/);
  assert.equal(texts[1], "我们的夏天");
});

test("blurred photos come back when the photos would run short; never more pages than the product allows", () => {
  const few = photos(12, 0).map((p, i) => Object.assign(p, { Hash: hash(20000 + i), Blurred: i < 10 }));
  const chosen = choosePhotos(few, 4);
  assert.equal(chosen.chosen.length, 4);
  assert.equal(chosen.blurred.length, 8);
  assert.deepEqual(chosen.chosen.map((p) => p.Taken), chosen.chosen.map((p) => p.Taken).sort((a, b) => a - b));

  const many = photos(120, 0);
  const result = smartFill(book(), many, options(many, 8));
  assert.equal(result.book.Pages.length, 8);
  assert.equal(result.placed, 1 + 7 * 6);
  assert.equal(result.left, 120 - 6 - result.placed);
  assert.match(summary(result, book()), /另有 \d+ 张照片未放入$/);
  assert.equal(smartFill(book(), [], options([], 8)), null);
});
