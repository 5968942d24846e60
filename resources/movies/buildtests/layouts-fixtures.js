// Products and geometry checks shared by the layout tests.
import assert from "node:assert/strict";
import * as BookXml from "../editor/js/bookxml.js";
import * as SafeArea from "../editor/js/safearea.js";

export const EPS = 1e-6;

function work(type, width, height, scale) {
  const book = BookXml.create("Book");
  Object.assign(book, { BookType: type, EditWidth: width, EditHeight: height, Scale: scale });
  book.Pages = [BookXml.create("BookPage"), BookXml.create("BookPage")];
  return book;
}

// A photo book (edited as spreads twice as wide as a page), and single pages of each shape;
// the square one has no scale, so its safe margin counts a unit a pixel.
export const PRODUCTS = {
  spread: work(117, 2000, 1000, 0.4),
  portrait: work(9, 800, 1200, 0.3),
  landscape: work(16, 1500, 1000, 0.5),
  square: work(12, 900, 900, 0)
};

export const near = (a, b, what) => assert.ok(Math.abs(a - b) < 1e-6 * Math.max(1, Math.abs(b)), `${what}: ${a} ≠ ${b}`);

// The safe rectangle a slot lies in, or null.
export function safeRectOf(book, slot) {
  return SafeArea.rectangles(book).find((r) => slot.x >= r.x - EPS && slot.y >= r.y - EPS &&
    slot.x + slot.width <= r.x + r.width + EPS && slot.y + slot.height <= r.y + r.height + EPS) || null;
}

export function overlap(a, b) {
  const w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
  return w > EPS && h > EPS;
}

// The slots of a layout grouped by the safe rectangle (page of a spread) they lie in.
export function byPage(book, slots) {
  const groups = new Map();
  for (const s of slots) {
    const r = safeRectOf(book, s);
    assert.ok(r, `slot ${JSON.stringify(s)} outside the safe area`);
    const key = `${r.x},${r.y}`;
    if (!groups.has(key)) groups.set(key, { rect: r, slots: [] });
    groups.get(key).slots.push(s);
  }
  return [...groups.values()];
}

export function bounds(slots) {
  const x = Math.min(...slots.map((s) => s.x)), y = Math.min(...slots.map((s) => s.y));
  return { x, y, width: Math.max(...slots.map((s) => s.x + s.width)) - x, height: Math.max(...slots.map((s) => s.y + s.height)) - y };
}
