// The elements of a work's pages by id: each photo frame, text and decoration gets an id for
// this session (never saved), so that what a gesture or a host's answer changes is looked up
// again when it lands, not held from before (an undo may have put another object there).
import * as BookXml from "./bookxml.js";

var LISTS = { photo: "Photos", text: "Texts", stamp: "Stamps" };
var next = 0;

// Gives every element of the work an id it lacks.
function tag(book) {
  book.Pages.forEach(function (page) {
    Object.keys(LISTS).forEach(function (kind) {
      page[LISTS[kind]].forEach(function (e) { if (!e._id) e._id = kind + "-" + (++next); });
    });
  });
  return book;
}

// The elements of a page in drawing order (lower layer first, then photos, decorations,
// texts): [{ id, kind, index, model }].
function ofPage(page) {
  var all = [];
  ["photo", "stamp", "text"].forEach(function (kind) {
    page[LISTS[kind]].forEach(function (model, index) { all.push({ id: model._id, kind: kind, index: index, model: model }); });
  });
  var order = { photo: 0, stamp: 1, text: 2 };
  return all.map(function (e, i) { return { e: e, i: i }; }).sort(function (a, b) {
    return ((a.e.model.LayerIndex || 0) - (b.e.model.LayerIndex || 0)) || (order[a.e.kind] - order[b.e.kind]) || (a.i - b.i);
  }).map(function (x) { return x.e; });
}

// { page, pageIndex, kind, index, model } of an id; null when the work has no such element.
function find(book, id) {
  if (!id) return null;
  for (var p = 0; p < book.Pages.length; p++) {
    var page = book.Pages[p];
    for (var kind in LISTS) {
      var list = page[LISTS[kind]];
      for (var i = 0; i < list.length; i++)
        if (list[i]._id === id) return { page: page, pageIndex: p, kind: kind, index: i, model: list[i] };
    }
  }
  return null;
}

// Removes the elements with these ids; how many went.
function remove(book, ids) {
  var removed = 0;
  ids.forEach(function (id) {
    var found = find(book, id);
    if (!found) return;
    found.page[LISTS[found.kind]].splice(found.index, 1);
    removed++;
  });
  return removed;
}

// A new empty text box in the middle of a page of this size, above everything on it.
function newText(pageWidth, pageHeight, layer, font) {
  var text = BookXml.create("PText");
  text.Width = Math.round(pageWidth / 4);
  text.Height = Math.round(pageHeight / 10);
  text.X = Math.round((pageWidth - text.Width) / 2);
  text.Y = Math.round((pageHeight - text.Height) / 2);
  text.FontFamily = font || "";
  text.FontSize = "24";
  text.FontAlign = "center";
  text.Alpha = 1;
  text.LayerIndex = layer;
  return text;
}

// Trades the photos of two frames; each frame then shows its new photo anew, filling it.
function swapPhotos(a, b) {
  var src = a.PhotoSrc;
  a.PhotoSrc = b.PhotoSrc;
  b.PhotoSrc = src;
  [a, b].forEach(function (f) { f.ContentWidth = f.ContentHeight = 0; f.cutW = f.cutH = f.cutX = f.cutY = 0; });
}

export { LISTS, tag, ofPage, find, remove, newText, swapPhotos };
