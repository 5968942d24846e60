// What the import learnt of each photo, as the panels and the automatic fill use it. A photo
// entry of the list ({ Path, Scale }) may carry:
//   Taken      capture time, milliseconds since 1970 (null: unknown)
//   Sharpness  the higher the sharper (null: unknown)
//   Blurred    judged blurred at import
//   Group      photos sharing a group look alike (null: like no other)
//   Focus      { faces: [box…], salient: box } (framing.js)
//   Width, Height  the upright copy's size in pixels
import * as Layout from "./layout.js";

function taken(photo) { return Number.isFinite(photo.Taken) ? photo.Taken : Infinity; }

// The photos by capture time, those without one last; photos taken at the same moment, and
// those without, keep the order they came in.
export function inCaptureOrder(photos) {
  return photos.map(function (photo, i) { return { photo: photo, i: i }; })
    .sort(function (a, b) { return (taken(a.photo) - taken(b.photo)) || (a.i - b.i); })
    .map(function (entry) { return entry.photo; });
}

// The names of the photos that look like another photo of the list.
export function similarNames(photos) {
  const members = new Map();
  photos.forEach(function (photo) {
    if (photo.Group === null || photo.Group === undefined || photo.Group === "") return;
    members.set(photo.Group, (members.get(photo.Group) || []).concat(photo.Path));
  });
  const names = new Set();
  members.forEach(function (group) { if (group.length > 1) group.forEach(function (name) { names.add(name); }); });
  return names;
}

// The facts of the photo a frame shows (`src` may name a turned copy); null when none.
export function factsOf(photos, src) {
  const name = Layout.photoFileName(src);
  for (const photo of photos || []) if (photo.Path === name) return photo;
  return null;
}

export function focusOf(photos, src) {
  const photo = factsOf(photos, src);
  return (photo && photo.Focus) || null;
}

// Of each group of look-alikes the sharpest (the first taken among equals) stays; the others
// are { kept, similar } apart. The order of `photos` is kept.
export function sharpestOfLookAlikes(photos) {
  const best = new Map();
  photos.forEach(function (photo) {
    if (photo.Group === null || photo.Group === undefined || photo.Group === "") return;
    const known = best.get(photo.Group);
    if (!known || (Number(photo.Sharpness) || 0) > (Number(known.Sharpness) || 0)) best.set(photo.Group, photo);
  });
  const kept = [], similar = [];
  photos.forEach(function (photo) {
    const grouped = !(photo.Group === null || photo.Group === undefined || photo.Group === "");
    (grouped && best.get(photo.Group) !== photo ? similar : kept).push(photo);
  });
  return { kept: kept, similar: similar };
}
