// The designer's geometry.
import test from "node:test";
import assert from "node:assert/strict";
import * as Layout from "../editor/js/layout.js";

test("photo books are spreads with the cover first; other products are single pages", () => {
  const book = { BookType: 117, Pages: [{}, {}, { PageTitle: "尾页" }] };
  assert.equal(Layout.isSpreadBook(book), true);
  assert.deepEqual([0, 1, 2].map((i) => Layout.pageCaption(book, i)), ["封面", "第1页", "尾页"]);
  const calendar = { BookType: 18, Pages: [{}, {}] };
  assert.equal(Layout.isSpreadBook(calendar), false);
  assert.deepEqual([0, 1].map((i) => Layout.pageCaption(calendar, i)), ["第1页", "第2页"]);
});

test("photos are imported at the picture quality times the book's scale, the folder a work archive's import fills", () => {
  const cases = [[0.4, "1.2"], [0.3333, "0.9999"], [0.12345, "0.3704"], [1, "3"], [0, "1"], [undefined, "1"]];
  for (const [scale, folder] of cases) assert.equal(Layout.importScale({ Scale: scale }), folder, String(scale));
});

test("template pictures lie under the scale folder with the key split 4-2-2-2-rest", () => {
  assert.equal(Layout.templateResourcePath("C:\\p\\Template\\", 0.4, "2013052014book_cover.jpg"),
               "C:/p/Template/0.4000/2013/05/20/14/book_cover.jpg");
  assert.equal(Layout.templateResourcePath("/p/Template/", "100,100", "2013052014stamp_sun.png"),
               "/p/Template/100,100/2013/05/20/14/stamp_sun.png");
});

test("a photo covers its frame centred, pans within its edges and never zooms below the frame", () => {
  const frame = { Width: 300, Height: 200 };
  const placed = Layout.coverFrame(frame, 4000, 2000);  // wider than the frame
  assert.deepEqual(placed, { ContentWidth: 400, ContentHeight: 200, cutX: 50, cutY: 0, cutW: 300, cutH: 200 });
  assert.deepEqual(Layout.pan(placed, 500, -10), { cutX: 100, cutY: 0 });
  assert.deepEqual(Layout.pan(placed, -500, 10), { cutX: 0, cutY: 0 });
  const zoomed = Layout.zoom(placed, 2);
  assert.equal(zoomed.ContentWidth, 800);
  assert.equal(zoomed.cutX, 250);  // the centre stays where it was
  const tooSmall = Layout.zoom(placed, 0.1);
  assert.equal(tooSmall.ContentHeight, 200);
  assert.equal(tooSmall.cutY, 0);
});

test("the resolution warning compares the pixels shown with what the print needs", () => {
  // Scale 0.4: a 300-unit frame prints at 750 pixels; a quarter less still passes.
  const frame = { Width: 300, Height: 200 };
  const cases = [[4000, 3000, false], [750, 500, false], [563, 375, false], [500, 334, true], [4000, 100, true]];
  for (const [w, h, low] of cases) {
    const photo = Layout.coverFrame(frame, w, h);
    assert.equal(Layout.resolutionTooLow(photo, 0.4, w, h), low, `${w}x${h}`);
  }
  assert.equal(Layout.resolutionTooLow(Layout.coverFrame(frame, 10, 10), 0, 10, 10), false, "no scale, no warning");
});

test("automatic fill puts unused photos into empty frames in page order", () => {
  const book = { Pages: [{ Photos: [{ PhotoSrc: "a.jpgRFLIP1" }, { PhotoSrc: "" }] }, { Photos: [{ PhotoSrc: "" }, { PhotoSrc: "" }] }] };
  assert.deepEqual(Layout.autoFill(book, ["a.jpg", "b.jpg", "c.jpg"]),
                   [{ page: 0, frame: 1, photo: "b.jpg" }, { page: 1, frame: 0, photo: "c.jpg" }]);
  assert.equal(Layout.photoFileName("a.jpgRFLIP2"), "a.jpg");
  assert.equal(Layout.quarterTurns("a.jpgRFLIP3"), 3);
  assert.equal(Layout.photoFileName("a.jpgrflip2"), "a.jpgrflip2");
});

test("the element under a point: the one on top, turned frames included, none off them", () => {
  const frames = [
    { X: 0, Y: 0, Width: 100, Height: 100, LayerIndex: 2 },
    { X: 50, Y: 50, Width: 100, Height: 100, LayerIndex: 1 },   // below the first where they overlap
    { X: 300, Y: 0, Width: 100, Height: 50, Rotation: 90 },      // turned about (300, 0): covers x 250..300, y 0..100
    { X: 500, Y: 0, Width: 40, Height: 40, LayerIndex: 1 },
    { X: 520, Y: 0, Width: 40, Height: 40, LayerIndex: 1 }      // same layer, later in the list: on top
  ];
  const cases = [
    [{ x: 75, y: 75 }, 0], [{ x: 120, y: 120 }, 1], [{ x: 0, y: 0 }, 0], [{ x: 100, y: 100 }, 0],
    [{ x: 275, y: 50 }, 2], [{ x: 350, y: 25 }, -1], [{ x: 530, y: 20 }, 4], [{ x: 510, y: 20 }, 3],
    [{ x: -1, y: 50 }, -1], [{ x: 200, y: 200 }, -1]
  ];
  for (const [point, index] of cases) assert.equal(Layout.elementAt(frames, point), index, JSON.stringify(point));
  assert.equal(Layout.elementAt([], { x: 0, y: 0 }), -1);
  assert.deepEqual(Layout.pagePoint({ x: 130, y: 70 }, { x: 30, y: 20 }, 0.5), { x: 200, y: 100 });
});
