// Whether the placed photos print sharply: a photo's own pixels are its reduced copy's times
// the reduction the import made (its "Scale"), and the frame needs what the layout asks.
import * as Layout from "./layout.js";

// The photo's own size from its copy's size and the import's reduction (copy / photo; 0 or
// nothing known: the copy is the photo).
function originalSize(copyWidth, copyHeight, reduction) {
  var factor = reduction > 0 && reduction < 1 ? 1 / reduction : 1;
  return { width: copyWidth * factor, height: copyHeight * factor };
}

// A product that names its print size in its arguments ("ps=420x594", millimetres, as posters
// do) is judged at that size, this many pixels an inch (three quarters of them still print well).
const PRINT_DPI = 200;

function printSizeOf(prodArgs) {
  const m = /(?:^|,)\s*ps\s*=\s*(\d+(?:\.\d+)?)\s*[x×]\s*(\d+(?:\.\d+)?)/i.exec(String(prodArgs || ""));
  return m && Number(m[1]) > 0 && Number(m[2]) > 0 ? { width: Number(m[1]), height: Number(m[2]) } : null;
}

// The page units one printed pixel covers: from the product's print size where it names one,
// else the template's scale.
function unitsPerPixel(book, prodArgs) {
  const size = printSizeOf(prodArgs);
  if (!size || !(book.EditWidth > 0)) return book.Scale;
  return book.EditWidth / (size.width / 25.4 * PRINT_DPI);
}

// The ids of the placed photos that print too coarsely; `sizeOf(name)` gives a photo's own
// size ({ width, height }) or null while unknown (such photos are not judged); `scale`: the
// units a printed pixel covers (the book's Scale unless the product names its print size).
function lowResolutionIds(book, sizeOf, scale) {
  const judged = scale > 0 ? scale : book.Scale;
  var ids = [];
  book.Pages.forEach(function (page) {
    page.Photos.forEach(function (frame) {
      if (!frame.PhotoSrc) return;
      var size = sizeOf(Layout.photoFileName(frame.PhotoSrc), Layout.quarterTurns(frame.PhotoSrc));
      if (size && Layout.resolutionTooLow(frame, judged, size.width, size.height)) ids.push(frame._id);
    });
  });
  return ids;
}

// The sentence before a save or the cart; "" when every photo is fine.
function summary(count) { return count > 0 ? count + " 张照片像素不足" : ""; }

// The photos of a work from its lists beside it ("imported.txt": a copy's path a line;
// "Scale.txt": the reduction of the same line): [{ Path, Scale }], each name once.
function workPhotos(importedText, scaleText) {
  var lines = function (t) { return String(t || "").split(/\r?\n/); };
  var scales = lines(scaleText);
  var seen = {}, photos = [];
  lines(importedText).forEach(function (line, i) {
    var name = line.trim().replace(/\\/g, "/").split("/").pop();
    if (!name || seen[name]) return;
    seen[name] = true;
    var scale = Number(String(scales[i] || "").trim());
    photos.push({ Path: name, Scale: isFinite(scale) ? scale : 0 });
  });
  return photos;
}

export { originalSize, lowResolutionIds, summary, workPhotos, printSizeOf, unitsPerPixel };
