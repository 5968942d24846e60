// Whether the placed photos print sharply: a photo's own pixels are its reduced copy's times
// the reduction the import made (its "Scale"), and the frame needs what the layout asks.
import * as Layout from "./layout.js";

// The photo's own size from its copy's size and the import's reduction (copy / photo; 0 or
// nothing known: the copy is the photo).
function originalSize(copyWidth, copyHeight, reduction) {
  var factor = reduction > 0 && reduction < 1 ? 1 / reduction : 1;
  return { width: copyWidth * factor, height: copyHeight * factor };
}

// The ids of the placed photos that print too coarsely; `sizeOf(name)` gives a photo's own
// size ({ width, height }) or null while unknown (such photos are not judged).
function lowResolutionIds(book, sizeOf) {
  var ids = [];
  book.Pages.forEach(function (page) {
    page.Photos.forEach(function (frame) {
      if (!frame.PhotoSrc) return;
      var size = sizeOf(Layout.photoFileName(frame.PhotoSrc), Layout.quarterTurns(frame.PhotoSrc));
      if (size && Layout.resolutionTooLow(frame, book.Scale, size.width, size.height)) ids.push(frame._id);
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

export { originalSize, lowResolutionIds, summary, workPhotos };
