// The layouts a page is offered: generated arrangements, their order, the template's own.
import test from "node:test";
import assert from "node:assert/strict";
import * as Layouts from "../editor/js/layouts/index.js";
import { PRODUCTS, EPS, near, overlap, byPage, bounds } from "./layouts-fixtures.js";

const generated = (list) => list.filter((l) => l.kind === "generated");

test("generated layouts for 1 to 6 photos sit in the safe area, apart, one gutter between neighbours, evenly framed", () => {
  for (const [product, book] of Object.entries(PRODUCTS)) {
    const gutter = Layouts.gutterOf(book);
    const pageSide = Math.min(book.EditWidth / (product === "spread" ? 2 : 1), book.EditHeight);
    near(gutter, 0.02 * pageSide, `${product} gutter`);
    for (let count = 1; count <= 6; count++) {
      const offered = generated(Layouts.layoutsFor(book, 1, { photoAspects: Array(count).fill(1.5) }));
      const ofCount = offered.filter((l) => l.slots.length === count);
      assert.ok(ofCount.length >= 3, `${product}: ${ofCount.length} layouts for ${count}`);
      assert.equal(offered[0].slots.length, count, `${product}: layouts for ${count} photos come first`);
      for (const layout of ofCount) checkGeometry(book, product, layout, gutter);
    }
    assert.equal(new Set(generated(Layouts.layoutsFor(book, 1, {})).map((l) => l.id)).size,
                 generated(Layouts.layoutsFor(book, 1, {})).length, `${product}: ids are unique`);
  }
});

function checkGeometry(book, product, layout, gutter) {
  const what = `${product} ${layout.id}`;
  const fold = book.EditWidth / 2;
  layout.slots.forEach((a, i) => {
    assert.ok(a.width > 0 && a.height > 0, what);
    if (product === "spread") assert.ok(a.x + a.width <= fold + EPS || a.x >= fold - EPS, `${what}: across the fold`);
    layout.slots.slice(i + 1).forEach((b) => assert.ok(!overlap(a, b), `${what}: slots overlap`));
  });
  for (const { rect, slots } of byPage(book, layout.slots)) {
    for (const a of slots) {
      // The nearest slot to the right (sharing some height) and below (sharing some width).
      const right = slots.filter((b) => b !== a && b.x >= a.x + a.width - EPS && spans(a.y, a.height, b.y, b.height));
      const below = slots.filter((b) => b !== a && b.y >= a.y + a.height - EPS && spans(a.x, a.width, b.x, b.width));
      if (right.length) near(Math.min(...right.map((b) => b.x - a.x - a.width)), gutter, `${what}: gap to the right`);
      if (below.length) near(Math.min(...below.map((b) => b.y - a.y - a.height)), gutter, `${what}: gap below`);
    }
    const box = bounds(slots);
    const margins = { left: box.x - rect.x, right: rect.x + rect.width - box.x - box.width,
                      top: box.y - rect.y, bottom: rect.y + rect.height - box.y - box.height };
    near(margins.left, margins.right, `${what}: left and right margins`);
    near(margins.top, margins.bottom, `${what}: top and bottom margins`);
    near(Math.min(margins.left, margins.top), gutter, `${what}: the block reaches the margin`);
  }
}

function spans(a, aLength, b, bLength) { return Math.min(a + aLength, b + bLength) - Math.max(a, b) > EPS; }

test("the photos' shapes order the layouts: landscape photos get landscape slots first, portrait ones portrait slots", () => {
  const square = PRODUCTS.square, spread = PRODUCTS.spread, portrait = PRODUCTS.portrait;
  const cases = [
    // product, photos' aspects, this layout before that one
    [square, [1.5, 1.5], "g:2:stacked", "g:2:side-by-side"],
    [square, [0.67, 0.67], "g:2:side-by-side", "g:2:stacked"],
    [portrait, [1.5], "g:1:centre-landscape", "g:1:full"],
    [square, [1.5, 1.5, 1.5], "g:3:large-top", "g:3:large-left"],
    [square, [0.67, 0.67, 0.67], "g:3:large-left", "g:3:large-top"],
    [spread, [1.5, 1.5], "g:2:centre-landscape|centre-landscape", "g:2:full|full"],
    // three photos: layouts for three first, then for four (an empty frame) before two (a photo left over)
    [square, [1, 1, 1], "g:4:grid", "g:2:side-by-side"]
  ];
  for (const [book, aspects, better, worse] of cases) {
    const ids = generated(Layouts.layoutsFor(book, 1, { photoAspects: aspects })).map((l) => l.id);
    assert.ok(ids.includes(better) && ids.includes(worse), `${better} and ${worse} offered`);
    assert.ok(ids.indexOf(better) < ids.indexOf(worse), `${aspects}: ${better} before ${worse}`);
  }
  const first = generated(Layouts.layoutsFor(square, 1, { photoAspects: [1.5] }))[0];
  assert.ok(first.slots[0].width > first.slots[0].height, "one landscape photo: a landscape slot first");
  const spreadOne = generated(Layouts.layoutsFor(spread, 1, { photoAspects: [0.67] }))[0];
  assert.ok(spreadOne.slots[0].x >= spread.EditWidth / 2, "one photo on a spread: the right page first");
});

test("the template's inner pages each give a layout once, with their frames' turns, masks and borders", () => {
  const frame = (X, Y, Width, Height, extra) => ({ X, Y, Width, Height, Rotation: 0, MaskSrc: "", BorderSrc: "", ...extra });
  const a = frame(100, 100, 600, 400), b = frame(1100, 100, 600, 800);
  const template = {
    BookType: 17,
    Pages: [
      { Photos: [frame(0, 0, 10, 10)] },                            // the cover: no inner page
      { Photos: [a, b] },
      { Photos: [b, a] },                                           // the same frames in another order
      { Photos: [a, { ...b, MaskSrc: "2013052014heart.png" }] },    // masked: another layout
      { Photos: [] },                                               // texts only: nothing to offer
      { Photos: [{ ...a, Rotation: -5, BorderSrc: "2013052014edge.png" }] },
      { Photos: [{ ...a, X: 100.001 }, b] }                         // a rounding apart from the first
    ]
  };
  const pages = Layouts.innerPages(template);
  assert.equal(pages.length, 6);
  assert.equal(Layouts.innerPages({ BookType: 9, Pages: template.Pages }).length, 7, "a single-page product has no cover spread");
  const offered = Layouts.layoutsFor(PRODUCTS.spread, 1, { templatePages: pages }).filter((l) => l.kind === "template");
  assert.deepEqual(offered.map((l) => l.id).sort(), ["t:0", "t:2", "t:4"]);
  const masked = offered.find((l) => l.id === "t:2");
  assert.deepEqual(masked.slots.map((s) => s.maskSrc), ["", "2013052014heart.png"]);
  const turned = offered.find((l) => l.id === "t:4");
  assert.deepEqual([turned.slots[0].rotation, turned.slots[0].borderSrc], [-5, "2013052014edge.png"]);
  assert.equal(offered[0].id, "t:4", "one photo on the page: the one-frame layout first");
  assert.equal(Layouts.layoutsFor(PRODUCTS.spread, 0, { templatePages: pages }).filter((l) => l.kind === "template").length, 0,
               "the cover spread takes no inner page's layout");
});

test("a calendar keeps its month grid: only its template's layouts, unless the photo part is given", () => {
  const calendar = { ...PRODUCTS.landscape, BookType: 205, Pages: [{ Photos: [], Texts: [], Stamps: [] }] };
  const templatePages = [{ Photos: [{ X: 60, Y: 60, Width: 1380, Height: 500 }] }];
  const kinds = Layouts.layoutsFor(calendar, 0, { templatePages, photoAspects: [1.5] }).map((l) => l.kind);
  assert.deepEqual([...new Set(kinds)], ["template"]);
  const area = { x: 60, y: 60, width: 1380, height: 500 };
  const inArea = Layouts.layoutsFor(calendar, 0, { templatePages, photoAspects: [1.5, 1], area });
  assert.ok(inArea.some((l) => l.kind === "generated") && inArea.some((l) => l.kind === "collage"));
  for (const layout of inArea) {
    for (const s of layout.slots) {
      assert.ok(s.x >= area.x - EPS && s.y >= area.y - EPS && s.x + s.width <= area.x + area.width + EPS &&
                s.y + s.height <= area.y + area.height + EPS, `${layout.id} leaves the photo part`);
    }
  }
});

test("a thumbnail draws the page, the fold of a spread and each slot, turned as its frame", () => {
  const layout = { id: "t:0", kind: "template", slots: [{ x: 100, y: 100, width: 600, height: 400, rotation: -5 }, { x: 1100, y: 100, width: 600, height: 800 }] };
  const spread = Layouts.layoutThumbnail(layout, PRODUCTS.spread, { width: 160 });
  assert.match(spread, /^<svg [^>]*width="160" height="80" viewBox="0 0 2000 1000">/);
  assert.equal((spread.match(/<rect /g) || []).length, 3, "the page and two slots");
  assert.equal((spread.match(/<line /g) || []).length, 1, "the fold");
  assert.match(spread, /<rect x="100" y="100" width="600" height="400" [^>]*transform="rotate\(-5 100 100\)"/);
  assert.ok(spread.endsWith("</svg>"));
  const page = Layouts.layoutThumbnail({ slots: [] }, PRODUCTS.portrait, { width: 90 });
  assert.match(page, /width="90" height="135"/);
  assert.equal((page.match(/<line /g) || []).length, 0, "a single page has no fold");
});
