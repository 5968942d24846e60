// The pages of a work: how many it may have (the product's "mip=" and "map=" page numbers), and
// new, copied, removed and moved pages. A photo book is edited as spreads: the cover spread,
// then spreads of two pages each.
import * as Layout from "./layout.js";
import { renumber } from "./bookedit.js";

// A whole number of the product arguments ("t=1001,gp=98,mip=10"); null when absent.
function productNumber(prodArgs, name) {
  var match = new RegExp("(?:^|,)\\s*" + name + "\\s*=\\s*(\\d+)").exec(String(prodArgs || ""));
  return match ? Number(match[1]) : null;
}

// The spreads (or pages) that hold this many printed pages.
function unitsFor(book, printedPages) {
  return Layout.isSpreadBook(book) ? 1 + Math.ceil(printedPages / 2) : printedPages;
}

// { minimum, maximum, firstRemovable } in the units the designer shows. Without a product
// minimum the template's count is the least; without a maximum, twice the minimum.
function limits(book, templatePageCount, prodArgs) {
  var mip = productNumber(prodArgs, "mip"), map = productNumber(prodArgs, "map");
  var minimum = Math.max(1, mip !== null ? unitsFor(book, mip) : (templatePageCount || book.Pages.length));
  var maximum = map !== null ? Math.max(minimum, unitsFor(book, map)) : 2 * minimum;
  return { minimum: minimum, maximum: maximum, firstRemovable: Layout.isSpreadBook(book) ? 1 : 0 };
}

// Why a page cannot be added (or "" when it can).
function addRefusal(book, lim) {
  return book.Pages.length >= lim.maximum ? "作品最多" + lim.maximum + unitName(book) + "，不能再添加" : "";
}

// Why page `index` cannot be removed (or "" when it can).
function removeRefusal(book, lim, index) {
  if (index < lim.firstRemovable) return "封面不能删除";
  if (book.Pages.length <= lim.minimum) return "作品至少" + lim.minimum + unitName(book) + "，不能再删除";
  return "";
}

// The caption over the canvas: the page's own, and how many the work has ("共10个跨页").
function caption(book, index) {
  return Layout.pageCaption(book, index) + "（共" + book.Pages.length + (Layout.isSpreadBook(book) ? "个跨页）" : "页）");
}

function unitName(book) { return Layout.isSpreadBook(book) ? "个跨页" : "页"; }

function clone(value) { return JSON.parse(JSON.stringify(value)); }

// A copy of a page, its photos and texts kept (or, for a new page, its frames and texts empty,
// its decorations left off, and a title of its own).
function copyOf(page, empty, title) {
  var copy = clone(page);
  strip(copy);
  if (empty) {
    copy.Photos.forEach(function (p) { p.PhotoSrc = ""; p.ContentWidth = p.ContentHeight = 0; p.cutW = p.cutH = 0; });
    copy.Texts.forEach(function (t) { t.Text = ""; });
    copy.Stamps = [];
  }
  copy.PageTitle = title;
  return copy;
}

// Elements' ids are the session's own: a copy gets new ones.
function strip(page) {
  ["Photos", "Texts", "Stamps"].forEach(function (list) { page[list].forEach(function (e) { delete e._id; }); });
}

// The title of a page added after the others: the first "第n页" no page has.
function freshTitle(book) {
  var taken = {};
  book.Pages.forEach(function (p, i) { taken[p.PageTitle || Layout.pageCaption(book, i)] = true; });
  for (var n = book.Pages.length; ; n++) {
    var title = "第" + n + "页";
    if (!taken[title]) return title;
  }
}

// Adds a page after `index` laid out like it; its index. After a book's cover the new page
// is an inner page, so it takes the first inner page's layout where there is one.
function addAfter(book, index) {
  var model = index === 0 && Layout.isSpreadBook(book) && book.Pages.length > 1 ? book.Pages[1] : book.Pages[index];
  book.Pages.splice(index + 1, 0, copyOf(model, true, freshTitle(book)));
  renumber(book);
  return index + 1;
}

function duplicate(book, index) {
  var source = book.Pages[index];
  book.Pages.splice(index + 1, 0, copyOf(source, false, freshTitle(book)));
  renumber(book);
  return index + 1;
}

function remove(book, index) {
  book.Pages.splice(index, 1);
  renumber(book);
  return Math.min(index, book.Pages.length - 1);
}

// Moves page `from` to stand at `to`; the cover spread of a book stays first. The page's new
// index, or -1 when the move is not allowed.
function move(book, from, to, lim) {
  var n = book.Pages.length;
  if (from < 0 || from >= n || to < 0 || to >= n || from === to) return -1;
  if (from < lim.firstRemovable || to < lim.firstRemovable) return -1;
  var page = book.Pages.splice(from, 1)[0];
  book.Pages.splice(to, 0, page);
  renumber(book);
  return to;
}


export { caption, productNumber, limits, addRefusal, removeRefusal, addAfter, duplicate, remove, move, renumber };
