// The customer's photos as the panels list them: { Path, Scale } (Scale: the reduction the
// import made), each file name once, in the order they came.
import * as Layout from "./layout.js";
import * as Quality from "./quality.js";

// The work's photos: those of its lists beside it, and those it places.
export function workPhotos(book, importedText, scaleText) {
  const placed = [];
  book.Pages.forEach(function (page) {
    page.Photos.forEach(function (frame) {
      if (frame.PhotoSrc) placed.push({ Path: Layout.photoFileName(frame.PhotoSrc), Scale: 0 });
    });
  });
  return mergePhotos(mergePhotos([], Quality.workPhotos(importedText, scaleText)), placed);
}

// The list with the new photos after it, each name once; a reduction learnt later is kept.
export function mergePhotos(photos, added) {
  const list = photos.map(function (p) { return Object.assign({}, p); });
  added.forEach(function (image) {
    const known = list.filter(function (p) { return p.Path === image.Path; })[0];
    if (!known) list.push({ Path: image.Path, Scale: image.Scale || 0 });
    else if (!(known.Scale > 0) && image.Scale > 0) known.Scale = image.Scale;
  });
  return list;
}

