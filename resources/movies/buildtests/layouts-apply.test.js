// A layout put on a page: photos move into the slots in order, the rest of the page stays.
import test from "node:test";
import assert from "node:assert/strict";
import * as BookXml from "../editor/js/bookxml.js";
import * as Layouts from "../editor/js/layouts/index.js";
import { PRODUCTS, EPS, near } from "./layouts-fixtures.js";

function frame(props) { return Object.assign(BookXml.create("Photo"), { Width: 300, Height: 200 }, props); }

// An empty masked frame first (its look is every new frame's), then three photos, one turned
// and brightened, and a second empty frame.
function samplePage() {
  const page = BookXml.create("BookPage");
  page.PageTitle = "第1页";
  page.Photos = [
    frame({ _id: "photo-1", MaskSrc: "2013052014round.png", Alpha: 0.8, LayerIndex: 2, Rotation: 7 }),
    frame({ _id: "photo-2", PhotoSrc: "a.jpgRFLIP1", Brightness: 12, HorizontalTurn: true, cutW: 9 }),
    frame({ _id: "photo-3", PhotoSrc: "b.jpg" }),
    frame({ _id: "photo-4", PhotoSrc: "c.jpgRFLIP2" }),
    frame({ _id: "photo-5" })
  ];
  page.Texts = [Object.assign(BookXml.create("PText"), { _id: "text-1", Text: "海边", X: 40, Y: 900, LayerIndex: 4 })];
  page.Stamps = [Object.assign(BookXml.create("Stamp"), { StampSource: "2013052014sun.png" })];
  return page;
}

// As shown: a.jpg turned a quarter is portrait, b.jpg landscape, c.jpg (turned upside down) square.
const photoSizes = { "a.jpgRFLIP1": { width: 3000, height: 4000 }, "b.jpg": { width: 4000, height: 3000 }, "c.jpgRFLIP2": { width: 1000, height: 1000 } };

function coversSlot(photo, slot, size, what) {
  assert.deepEqual([photo.X, photo.Y, photo.Width, photo.Height], [slot.x, slot.y, slot.width, slot.height], what);
  near(photo.cutW, slot.width, `${what} cutW`);
  near(photo.cutH, slot.height, `${what} cutH`);
  near(photo.ContentWidth / photo.ContentHeight, size.width / size.height, `${what}: the picture keeps its shape`);
  assert.ok(photo.cutX >= -EPS && photo.cutX + photo.cutW <= photo.ContentWidth + EPS, `${what}: crop inside across`);
  assert.ok(photo.cutY >= -EPS && photo.cutY + photo.cutH <= photo.ContentHeight + EPS, `${what}: crop inside up and down`);
  assert.ok(Math.abs(photo.cutX) < EPS || Math.abs(photo.cutY) < EPS, `${what}: covers the slot edge to edge`);
}

test("fewer slots than photos: photos keep their order, the rest come back unused, the page given stays as it was", () => {
  const page = samplePage();
  const before = structuredClone(page);
  const layout = Layouts.layoutsFor({ ...PRODUCTS.square, Pages: [page] }, 0, {}).find((l) => l.id === "g:2:side-by-side");
  const { page: laid, unused } = Layouts.applyLayout(page, layout, { book: PRODUCTS.square, photoSizes });
  assert.deepEqual(page, before, "the page given is not changed");
  assert.deepEqual(laid.Photos.map((p) => p.PhotoSrc), ["a.jpgRFLIP1", "b.jpg"]);
  assert.deepEqual(unused, ["c.jpg"], "the file name, without the turn");
  layout.slots.forEach((slot, i) => coversSlot(laid.Photos[i], slot, photoSizes[laid.Photos[i].PhotoSrc], `photo ${i}`));
  const a = laid.Photos[0];
  assert.deepEqual([a._id, a.Brightness, a.HorizontalTurn], ["photo-2", 12, true], "the photo's own settings go with it");
  for (const p of laid.Photos) {
    assert.deepEqual([p.MaskSrc, p.Alpha, p.LayerIndex, p.Rotation], ["2013052014round.png", 0.8, 2, 0], "the first frame's look, upright");
  }
  assert.deepEqual(laid.Texts, page.Texts);
  assert.deepEqual(laid.Stamps, page.Stamps);
  assert.equal(laid.PageTitle, "第1页");
});

test("more slots than photos: empty frames follow the photos, new frames are empty; a template brings its own look", () => {
  const page = samplePage();
  const five = Layouts.layoutsFor({ ...PRODUCTS.landscape, Pages: [page] }, 0, {}).find((l) => l.id === "g:5:two-three");
  const { page: laid, unused } = Layouts.applyLayout(page, five, { book: PRODUCTS.landscape, photoSizes: {} });
  assert.deepEqual(unused, []);
  assert.deepEqual(laid.Photos.map((p) => [p._id, p.PhotoSrc]),
                   [["photo-2", "a.jpgRFLIP1"], ["photo-3", "b.jpg"], ["photo-4", "c.jpgRFLIP2"], ["photo-1", ""], ["photo-5", ""]]);
  assert.ok(laid.Photos.every((p) => p.ContentWidth === 0 && p.cutW === 0), "sizes unknown: fitted when drawn");
  const six = Layouts.layoutsFor({ ...PRODUCTS.landscape, Pages: [page] }, 0, {}).find((l) => l.id === "g:6:grid-three-columns");
  const grown = Layouts.applyLayout(page, six, { book: PRODUCTS.landscape, photoSizes }).page;
  assert.equal(grown.Photos.length, 6);
  assert.deepEqual([grown.Photos[5]._id, grown.Photos[5].PhotoSrc, grown.Photos[5].MaskSrc], [undefined, "", "2013052014round.png"],
                   "a new frame: no id of another's, no photo, the page's look");

  const template = { id: "t:3", kind: "template", slots: [{ x: 50, y: 60, width: 500, height: 400, rotation: -4, maskSrc: "", borderSrc: "2013052014edge.png" }] };
  const framed = Layouts.applyLayout(page, template, { book: PRODUCTS.landscape, photoSizes }).page.Photos[0];
  assert.deepEqual([framed.Rotation, framed.MaskSrc, framed.BorderSrc], [-4, "", "2013052014edge.png"]);
});

test("the collage puts each photo in a slot of its own shape: nothing is cut", () => {
  const page = samplePage();
  const aspects = ["a.jpgRFLIP1", "b.jpg", "c.jpgRFLIP2"].map((n) => photoSizes[n].width / photoSizes[n].height);
  for (const book of Object.values(PRODUCTS)) {
    const collage = Layouts.layoutsFor({ ...book, Pages: [page, page] }, 1, { photoAspects: aspects }).find((l) => l.kind === "collage");
    const laid = Layouts.applyLayout(page, collage, { book, photoSizes }).page;
    laid.Photos.slice(0, 3).forEach((p, i) => {
      coversSlot(p, collage.slots[i], photoSizes[p.PhotoSrc], `photo ${i}`);
      near(p.cutX, 0, "nothing cut across");
      near(p.cutY, 0, "nothing cut up and down");
    });
  }
});

test("the new frames lie under the page's texts, so a layout never hides a title", () => {
  const page = samplePage();
  page.Texts[0].LayerIndex = 1;
  const layout = Layouts.layoutsFor({ ...PRODUCTS.square, Pages: [page] }, 0, {}).find((l) => l.id === "g:2:side-by-side");
  const laid = Layouts.applyLayout(page, layout, { book: PRODUCTS.square, photoSizes }).page;
  assert.deepEqual(laid.Photos.map((f) => f.LayerIndex), [1, 1], "below the frames' own layer 2, down to the text's");
  assert.equal(laid.Texts[0].LayerIndex, 1, "the text stays where it was");
});
