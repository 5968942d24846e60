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

// "x,y,w,h" → a box, or null.
function boxOf(text) {
  const v = String(text || "").split(",").map(Number);
  return v.length === 4 && v.every(Number.isFinite) && v[2] > 0 && v[3] > 0 ? { x: v[0], y: v[1], width: v[2], height: v[3] } : null;
}

// "YYYY-MM-DDTHH:MM:SS" (the camera's own clock, no zone) → milliseconds, read as UTC so that
// the day shown is the day the camera wrote; null for anything else.
function timeOf(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})$/.exec(String(text || "").trim());
  return m ? Date.UTC(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6]) : null;
}

// The import's "photoinfo.txt" (a line a photo, tab-separated: copy name, capture time, its
// source, width, height, sharpness, blurred, hash, faces searched, faces, salient box, look-alike
// group) → Map of copy name → facts. Lines that cannot be read are passed over.
export function parsePhotoInfo(text) {
  const facts = new Map();
  String(text || "").replace(/^\uFEFF/, "").split(/\r?\n/).slice(1).forEach(function (line) {
    const f = line.split("\t");
    if (f.length < 5 || !f[0]) return;
    const analysed = f.length >= 11 && f[5] !== "";
    facts.set(f[0], {
      Taken: timeOf(f[1]),
      Width: Number(f[3]) > 0 ? Number(f[3]) : 0,
      Height: Number(f[4]) > 0 ? Number(f[4]) : 0,
      Sharpness: analysed && Number.isFinite(Number(f[5])) ? Number(f[5]) : null,
      Blurred: analysed && f[6] === "1",
      Group: f[11] ? f[11] : null,
      Focus: analysed ? { faces: String(f[9] || "").split(";").map(boxOf).filter(Boolean), salient: boxOf(f[10]) } : null
    });
  });
  return facts;
}

// The photos with what the import learnt of each.
export function withFacts(photos, facts) {
  return photos.map(function (photo) {
    const known = facts.get(photo.Path);
    return known ? Object.assign({}, photo, known) : photo;
  });
}
