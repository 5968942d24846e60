// What the import learnt of each photo, as the panels and the automatic fill use it. A photo
// entry of the list ({ Path, Scale }) may carry:
//   Taken      capture time, milliseconds since 1970 (null: unknown)
//   Sharpness  the higher the sharper (null: unknown)
//   Blurred    judged blurred at import
//   Hash       the difference hash of the photo, 16 hex digits (null: not analysed)
//   Focus      { faces: [box…], salient: box } (framing.js), boxes in fractions of the copy
import * as Layout from "./layout.js";

function taken(photo) { return Number.isFinite(photo.Taken) ? photo.Taken : Infinity; }

// The photos by capture time, those without one last; photos taken at the same moment, and
// those without, keep the order they came in.
export function inCaptureOrder(photos) {
  return photos.map(function (photo, i) { return { photo: photo, i: i }; })
    .sort(function (a, b) { return (taken(a.photo) - taken(b.photo)) || (a.i - b.i); })
    .map(function (entry) { return entry.photo; });
}

// Photos whose hashes differ in at most this many bits are the same photo (re-encoded, a little
// brighter, slightly cropped): the import's own rule (imaging/perceptualhash.h).
const NEAR_DUPLICATE_BITS = 10;

function bitCount(n) {
  let count = 0;
  for (let v = n >>> 0; v; v &= v - 1) count++;
  return count;
}

function hashDistance(a, b) {
  return bitCount(parseInt(a.slice(0, 8), 16) ^ parseInt(b.slice(0, 8), 16)) +
    bitCount(parseInt(a.slice(8), 16) ^ parseInt(b.slice(8), 16));
}

// The look-alike group of each analysed photo: Map of name → group (photos within the distance
// of each other, directly or through a chain of such photos, share one).
export function lookAlikeGroups(photos) {
  const hashed = photos.filter(function (p) { return /^[0-9a-f]{16}$/i.test(String(p.Hash || "")); });
  const parent = hashed.map(function (p, i) { return i; });
  const root = function (i) { while (parent[i] !== i) i = parent[i] = parent[parent[i]]; return i; };
  for (let i = 0; i < hashed.length; i++) {
    for (let j = i + 1; j < hashed.length; j++) {
      if (hashDistance(hashed[i].Hash, hashed[j].Hash) > NEAR_DUPLICATE_BITS) continue;
      const a = root(i), b = root(j);
      if (a !== b) parent[Math.max(a, b)] = Math.min(a, b);
    }
  }
  const groups = new Map();
  hashed.forEach(function (p, i) { groups.set(p.Path, root(i)); });
  return groups;
}

// The names of the photos that look like another photo of the list.
export function similarNames(photos) {
  const groups = lookAlikeGroups(photos);
  const sizes = new Map();
  groups.forEach(function (group) { sizes.set(group, (sizes.get(group) || 0) + 1); });
  const names = new Set();
  groups.forEach(function (group, name) { if (sizes.get(group) > 1) names.add(name); });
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

// Of each group of look-alikes the sharpest (the first among equals) stays; the others are
// { kept, similar } apart. The order of `photos` is kept.
export function sharpestOfLookAlikes(photos) {
  const groups = lookAlikeGroups(photos);
  const best = new Map();
  photos.forEach(function (photo) {
    if (!groups.has(photo.Path)) return;
    const group = groups.get(photo.Path), known = best.get(group);
    if (!known || (Number(photo.Sharpness) || 0) > (Number(known.Sharpness) || 0)) best.set(group, photo);
  });
  const kept = [], similar = [];
  photos.forEach(function (photo) {
    (groups.has(photo.Path) && best.get(groups.get(photo.Path)) !== photo ? similar : kept).push(photo);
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

// The facts from the texts the import keeps them as (in photoinfo.txt and in its answer to the
// page): { capture, sharpness, blurred, hash, faces, salient }. A photo without a hash was not
// analysed: of it only the capture time is known.
function factsFromTexts(t) {
  const analysed = /^[0-9a-f]{16}$/i.test(String(t.hash || ""));
  const sharpness = Number(t.sharpness);
  return {
    Taken: timeOf(t.capture),
    Sharpness: analysed && t.sharpness !== "" && Number.isFinite(sharpness) ? sharpness : null,
    Blurred: analysed && t.blurred === "1",
    Hash: analysed ? String(t.hash).toLowerCase() : null,
    Focus: analysed ? { faces: String(t.faces || "").split(";").map(boxOf).filter(Boolean), salient: boxOf(t.salient) } : null
  };
}

// The import's "photoinfo.txt" (a line a photo, tab-separated: copy name, capture time, its
// source, width, height, sharpness, blurred, hash, faces searched, faces, salient box) → Map of
// copy name → facts. Lines that cannot be read are passed over.
export function parsePhotoInfo(text) {
  const facts = new Map();
  String(text || "").replace(/^\uFEFF/, "").split(/\r?\n/).slice(1).forEach(function (line) {
    const f = line.split("\t");
    if (f.length < 5 || !f[0]) return;
    facts.set(f[0], factsFromTexts({ capture: f[1], sharpness: f[5], blurred: f[6], hash: f[7], faces: f[9], salient: f[10] }));
  });
  return facts;
}

// The photos of an import's answer (protocol.js: parseImagesList) with their facts.
export function arrivedPhotos(images) {
  return images.map(function (image) {
    return Object.assign({ Path: image.Path, Scale: image.Scale }, factsFromTexts({
      capture: image.CaptureTime, sharpness: image.Sharpness, blurred: image.Blurred, hash: image.Hash,
      faces: image.Faces, salient: image.Salient
    }));
  });
}

// The photos with what the import learnt of each.
export function withFacts(photos, facts) {
  return photos.map(function (photo) {
    const known = facts.get(photo.Path);
    return known ? Object.assign({}, photo, known) : photo;
  });
}
