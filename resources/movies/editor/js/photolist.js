// The customer's photos as the panels list them: { Path, Scale } (Scale: the reduction the
// import made) and what the import learnt of them (photofacts.js), each file name once, in the
// order they came.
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

// The list with the new photos after it, each name once; a reduction and what the import
// learnt of a photo (photofacts.js), when they come later, are kept.
export function mergePhotos(photos, added) {
  const list = photos.map(function (p) { return Object.assign({}, p); });
  const byName = new Map(list.map(function (p) { return [p.Path, p]; }));
  added.forEach(function (image) {
    const { Path, Scale, ...facts } = image;
    const known = byName.get(Path);
    if (!known) {
      const entry = Object.assign({}, facts, { Path: Path, Scale: Scale || 0 });
      list.push(entry);
      byName.set(Path, entry);
      return;
    }
    if (!(known.Scale > 0) && Scale > 0) known.Scale = Scale;
    Object.assign(known, facts);
  });
  return list;
}

