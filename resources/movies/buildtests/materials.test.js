// Materials handed back by the host become decorations, backgrounds, frames and masks.
import test from "node:test";
import assert from "node:assert/strict";
import * as BookXml from "../editor/js/bookxml.js";
import * as Materials from "../editor/js/materials.js";

test("the host's choice is read as a type and its keys; a type that is no whole number is none", () => {
  assert.deepEqual(Materials.parseChoice("2", "2013052014sun.png;2013052014leaf.png"),
                   { type: 2, keys: ["2013052014sun.png", "2013052014leaf.png"] });
  assert.deepEqual(Materials.parseChoice(" 1 ", ';"2013052014bg.jpg";;'), { type: 1, keys: ["2013052014bg.jpg"] });
  assert.deepEqual(Materials.parseChoice("3", ""), { type: 3, keys: [] });
  for (const bad of ["", "x", "2.5", "2a"]) assert.equal(Materials.parseChoice(bad, "k"), null, bad);
});

function page() {
  const p = BookXml.create("BookPage");
  const frame = (x) => Object.assign(BookXml.create("Photo"), { X: x, Width: 100, Height: 80, LayerIndex: 3 });
  p.Photos = [frame(0), frame(200)];
  p.Texts = [Object.assign(BookXml.create("PText"), { LayerIndex: 7 })];
  return p;
}
const context = (sizes) => ({ sizeOf: (k) => sizes[k] || null, pageWidth: 1200, pageHeight: 600, centre: { x: 900, y: 300 } });

test("decorations land on the page above everything, no larger than a third of it, side by side", () => {
  const p = page();
  const result = Materials.apply(p, { type: Materials.TYPE.STAMP, keys: ["big.png", "small.png", "unknown.png"] }, [],
                                 context({ "big.png": { width: 1200, height: 600 }, "small.png": { width: 60, height: 40 } }));
  assert.equal(p.Stamps.length, 3);
  assert.deepEqual(result.added, p.Stamps);
  const [big, small, unknown] = p.Stamps;
  assert.deepEqual([big.StampSource, big.Width, big.Height], ["big.png", 400, 200], "fitted, aspect kept");
  assert.deepEqual([small.Width, small.Height], [60, 40], "a small one keeps its size");
  assert.deepEqual([unknown.Width, unknown.Height], [150, 150], "a picture not known yet gets a square");
  assert.deepEqual(p.Stamps.map((s) => s.LayerIndex), [8, 9, 10]);
  assert.equal(big.X, 700, "centred on the given point");
  assert.ok(small.X > 900 - 30 && small.Y > 300 - 20, "the second one a step aside");
  for (const s of p.Stamps) assert.ok(s.X >= 0 && s.Y >= 0 && s.X + s.Width <= 1200 && s.Y + s.Height <= 600, "on the page");
  assert.ok(BookXml.writeBook(Object.assign(BookXml.create("Book"), { Pages: [p] })).includes("<StampSource>big.png</StampSource>"));
});

test("a background dresses the page; frames and masks dress the chosen frames, or every frame of the page", () => {
  const p = page();
  assert.equal(Materials.apply(p, { type: 1, keys: ["bg1.jpg", "bg2.jpg"] }, [], context({})).background, "bg2.jpg");
  assert.equal(p.BackgroundImage, "bg2.jpg");

  assert.equal(Materials.apply(p, { type: 3, keys: ["border.png"] }, [p.Photos[1]], context({})).dressed, 1);
  assert.deepEqual(p.Photos.map((f) => f.BorderSrc), ["", "border.png"]);
  assert.equal(Materials.apply(p, { type: 4, keys: ["oval.png"] }, [], context({})).dressed, 2);
  assert.deepEqual(p.Photos.map((f) => f.MaskSrc), ["oval.png", "oval.png"]);

  const before = JSON.stringify(p);
  Materials.apply(p, { type: 9, keys: ["x"] }, [], context({}));
  Materials.apply(p, { type: 2, keys: [] }, [], context({}));
  Materials.apply(p, null, [], context({}));
  assert.equal(JSON.stringify(p), before, "an unknown type, no keys or no choice change nothing");
});

test("the materials a work uses are named once each, for the dialog to mark", () => {
  const b = BookXml.create("Book");
  const p1 = page(), p2 = page();
  p1.BackgroundImage = "bg.jpg";
  p2.BackgroundImage = "bg.jpg";
  p1.Photos[0].BorderSrc = "border.png";
  p2.Photos[1].MaskSrc = "oval.png";
  p2.Stamps = [Object.assign(BookXml.create("Stamp"), { StampSource: "sun.png" })];
  b.Pages = [p1, p2];
  assert.deepEqual(Materials.keysOf(b), ["bg.jpg", "border.png", "sun.png", "oval.png"]);
  assert.deepEqual(Materials.keysOf(Object.assign(BookXml.create("Book"), { Pages: [page()] })), []);
});
