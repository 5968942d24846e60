// The decoded pictures the page keeps: bounded by their pixels, the least recently used go
// first, so a large book stays within its memory however far the customer turns.
// `capacity`: the pixels kept at most (a picture larger than that alone is still kept, the
// only one, so that it can be shown).
function PixelCache(capacity) {
  this.capacity = capacity;
  this.pixels = 0;
  this.entries = new Map();  // key → { value, pixels }, the most recently used last
}

PixelCache.prototype.get = function (key) {
  var entry = this.entries.get(key);
  if (!entry) return undefined;
  this.entries.delete(key);
  this.entries.set(key, entry);
  return entry.value;
};

// Keeps `value` under `key` (replacing what was there); the keys it pushed out.
PixelCache.prototype.put = function (key, value, pixels) {
  this.remove(key);
  pixels = Math.max(0, Number(pixels) || 0);
  this.entries.set(key, { value: value, pixels: pixels });
  this.pixels += pixels;
  var evicted = [];
  var iterator = this.entries.keys();
  while (this.pixels > this.capacity && this.entries.size > 1) {
    var oldest = iterator.next().value;
    evicted.push(oldest);
    this.remove(oldest);
  }
  return evicted;
};

PixelCache.prototype.remove = function (key) {
  var entry = this.entries.get(key);
  if (!entry) return false;
  this.pixels -= entry.pixels;
  this.entries.delete(key);
  return true;
};

// The size to decode a picture of `natural` size at so that `shownWidth` device pixels of its
// full width stay sharp, with `headroom` for zooming in; never larger than the picture.
function decodeSize(natural, shownWidth, headroom) {
  var factor = Math.min(1, (Number(shownWidth) || 0) * (headroom || 1) / natural.width);
  if (!(factor > 0)) factor = 1;
  return { width: Math.max(1, Math.ceil(natural.width * factor)), height: Math.max(1, Math.ceil(natural.height * factor)) };
}

// Whether a picture decoded `decodedWidth` wide serves a showing `shownWidth` device pixels wide.
function serves(decodedWidth, naturalWidth, shownWidth) {
  return decodedWidth >= naturalWidth || decodedWidth >= Math.ceil(shownWidth);
}

export { PixelCache, decodeSize, serves };
