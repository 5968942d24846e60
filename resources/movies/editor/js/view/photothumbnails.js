// The photo panel's thumbnails. A tile that showed the photo's reduced copy itself would keep
// the whole copy decoded (megabytes a tile, a hundred MB for a panel of photos scrolled
// through); each photo is instead decoded once at the size its tile shows and kept as a small
// JPEG. Only a couple are made at a time, so scrolling never holds many whole copies at once.
import * as ImageCache from "../imagecache.js";
import { pictureElement } from "./pictures.js";

const AT_ONCE = 2;
const JPEG_QUALITY = 0.85;

// The size a picture is decoded at to cover a square of `side` pixels.
export function coverSize(natural, side) {
  const shortSide = Math.min(natural.width, natural.height);
  return ImageCache.decodeSize(natural, side * natural.width / Math.max(1, shortSide), 1);
}

function smallCopy(image, side) {
  const natural = { width: image.naturalWidth, height: image.naturalHeight };
  const size = coverSize(natural, side);
  if (!window.createImageBitmap || !(size.width < natural.width)) return Promise.resolve(null);
  return createImageBitmap(image, { resizeWidth: size.width, resizeHeight: size.height, resizeQuality: "medium" })
    .then(function (bitmap) {
      const canvas = document.createElement("canvas");
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
      canvas.getContext("2d").drawImage(bitmap, 0, 0);
      bitmap.close();
      return new Promise(function (resolve) { canvas.toBlob(resolve, "image/jpeg", JPEG_QUALITY); });
    })
    .then(function (blob) { return blob ? URL.createObjectURL(blob) : null; }, function () { return null; });
}

export class PhotoThumbnails {
  // `photoUrl(name)`: the local address of a photo's reduced copy.
  constructor(photoUrl) {
    this.photoUrl = photoUrl;
    this.made = new Map();   // name → promise of the thumbnail's address ("" when unreadable)
    this.waiting = [];
    this.running = 0;
  }

  // A promise of the address a tile `side` device pixels square shows for photo `name`: the
  // small copy, or the reduced copy itself where no small one can be made (a copy already as
  // small), or "" for a photo that cannot be read.
  get(name, side) {
    if (!this.made.has(name)) {
      this.made.set(name, new Promise((resolve) => {
        this.waiting.push(() => this.make(name, side).then(resolve));
        this.next();
      }));
    }
    return this.made.get(name);
  }

  make(name, side) {
    const url = this.photoUrl(name);
    return pictureElement(url).then(function (image) {
      if (!image) return "";
      return smallCopy(image, side).then(function (small) {
        image.removeAttribute("src");
        return small || url;
      });
    });
  }

  next() {
    while (this.running < AT_ONCE && this.waiting.length) {
      ++this.running;
      this.waiting.shift()().then(() => { --this.running; this.next(); });
    }
  }

  // Lets go of the thumbnails of photos no longer in `names`.
  keepOnly(names) {
    const kept = new Set(names);
    this.made.forEach((made, name) => {
      if (kept.has(name)) return;
      this.made.delete(name);
      made.then(function (address) { if (address.startsWith("blob:")) URL.revokeObjectURL(address); });
    });
  }
}
