// Where a page's layouts may put photos: the safe rectangle(s) of the page (one a page, so a
// photo-book spread has one each side of the fold), less an outer margin as wide as the
// gutter, so the space round the block matches the space between its photos.
import * as Layout from "../layout.js";
import * as SafeArea from "../safearea.js";

// A gutter of this share of the printed page's shorter side reads as one even gap at every
// size from a cup wrap to a large book.
var GUTTER_SHARE = 0.02;

// Product kinds whose pages carry a month grid (table calendars, year calendars).
var CALENDAR_TYPES = [18, 4, 5];

// One printed page: a spread is two of them side by side.
function pageSize(book) {
  var width = Number(book.EditWidth) || 0, height = Number(book.EditHeight) || 0;
  return { width: Layout.isSpreadBook(book) ? width / 2 : width, height: height };
}

// Width over height of one printed page (a spread's half); 1 when the book has no size.
function pageAspectOf(book) {
  var size = pageSize(book);
  return size.width > 0 && size.height > 0 ? size.width / size.height : 1;
}

function gutterOf(book) {
  var size = pageSize(book);
  return Math.max(0, Math.min(size.width, size.height)) * GUTTER_SHARE;
}

function isCalendar(book) { return CALENDAR_TYPES.indexOf(Layout.normalizeTypeId(Number(book.BookType))) >= 0; }

// The rectangles layouts fill, in page units, left page first. A given area (the caller's
// own, e.g. a calendar's photo part) is used alone, kept inside the page's safe rectangles
// when it lies within one of them.
function contentAreas(book, area) {
  var gutter = gutterOf(book);
  var rects = area ? [clipToSafe(book, area)] : SafeArea.rectangles(book);
  return rects.map(function (r) { return inset(r, area ? 0 : gutter); })
    .filter(function (r) { return r.width > 0 && r.height > 0; });
}

function clipToSafe(book, area) {
  var safe = SafeArea.rectangles(book);
  var best = null, bestOverlap = 0;
  safe.forEach(function (s) {
    var r = intersect(s, area);
    if (r.width > 0 && r.height > 0 && r.width * r.height > bestOverlap) { best = r; bestOverlap = r.width * r.height; }
  });
  return best || { x: area.x, y: area.y, width: 0, height: 0 };
}

function intersect(a, b) {
  var x = Math.max(a.x, b.x), y = Math.max(a.y, b.y);
  return { x: x, y: y, width: Math.min(a.x + a.width, b.x + b.width) - x, height: Math.min(a.y + a.height, b.y + b.height) - y };
}

function inset(r, by) { return { x: r.x + by, y: r.y + by, width: r.width - 2 * by, height: r.height - 2 * by }; }

export { pageSize, pageAspectOf, gutterOf, isCalendar, contentAreas };
