// The pictures the designer draws: template pictures, the customer's photos (decoded at the
// size they are shown and kept within a pixel budget) and the host's text pictures.
import * as ImageCache from "../imagecache.js";
import * as Layout from "../layout.js";
import * as Protocol from "../../../shared/protocol.js";
import * as XmlText from "../../../shared/xmltext.js";

// Photos are decoded at the size they are shown (a quarter more, for zooming in), and the
// decoded ones kept up to this many pixels: some 80 MB, a hundred photos at display size,
// far more than the spreads readied around the one on show.
const PHOTO_CACHE_PIXELS = 20e6;
const PHOTO_HEADROOM = 1.25;

export const localUrl = Protocol.localFileUrl;

// A picture as the browser loads any (its size read, its pixels decoded only when drawn); null
// when it cannot be read.
export function pictureElement(url) {
  return new Promise(function (resolve) {
    const image = new Image();
    image.onload = function () { resolve(image); };
    image.onerror = function () { resolve(null); };
    image.src = url;
  });
}

function photoEntry(image, width, height) {
  return { image: image, width: width, height: height, decodedWidth: image.width, decodedHeight: image.height };
}

// The text description the host draws a text picture from ("GetTextImg").
export function textDescription(text) {
  const x = function (name, value) { return "<" + name + ">" + XmlText.escape(value) + "</" + name + ">"; };
  return "<PText>" + x("Text", text.Text) + x("FontFamily", text.FontFamily) + x("FontSize", parseInt(text.FontSize, 10) || 12) +
    x("FontBold", text.FontBold ? "true" : "false") + x("FontAlign", text.FontAlign || "center") +
    x("FontColor", text.FontColor || 0) + x("DirectionVertical", text.DirectionVertical ? "true" : "false") + "</PText>";
}

export class Pictures {
  // `work()` gives { config, book } as they are now; `call` speaks with the host.
  constructor(work, call) {
    this.work = work;
    this.call = call;
    this.images = {};       // url → promise of an HTMLImageElement (null on failure)
    this.photos = new ImageCache.PixelCache(PHOTO_CACHE_PIXELS);
    this.photoLoads = {};   // url → the decode under way
    this.photoSizes = {};   // url → the photo's own { width, height }, kept when its picture goes
    this.textImages = {};   // text description → promise of an image
    this.textVersion = 0;
  }

  workFile(name) { return Protocol.workFilePath(this.work().config, name); }

  // Imported photos are reduced into a folder named by the scale the designer asked for; a
  // turned copy lies in a folder named by its turn beside the photo.
  importScale() { return Layout.importScale(this.work().book); }
  reducedPhoto(name) { return this.workFile(this.importScale() + "/" + name); }

  photoUrl(photoSrc) {
    const name = Layout.photoFileName(photoSrc);
    const turns = Layout.quarterTurns(photoSrc);
    return localUrl(turns ? this.workFile(this.importScale() + "/RFLIP" + turns + "/" + name) : this.reducedPhoto(name));
  }

  templateUrl(key) {
    const work = this.work();
    return localUrl(Layout.templateResourcePath(work.config.LocalTemplateDirRoot, work.book.Scale, key));
  }

  loadImage(url) {
    if (!this.images[url]) {
      this.images[url] = new Promise((resolve) => {
        const image = new Image();
        image.onload = function () { resolve(image); };
        // A picture that is not there may arrive later (a material's download): asked again then.
        image.onerror = () => { delete this.images[url]; resolve(null); };
        image.src = url;
      });
    }
    return this.images[url];
  }

  // A photo's copy as { image, width, height } (its own size; the image may be decoded
  // smaller), or null when it cannot be read. `shownWidth(size)` tells how many device pixels
  // wide the whole picture is shown, for a photo of that size.
  loadPhoto(url, shownWidth) {
    const cached = this.photos.get(url);
    if (cached && ImageCache.serves(cached.decodedWidth, cached.width, shownWidth(cached))) return Promise.resolve(cached);
    const loading = this.photoLoads[url];
    if (loading) {
      return loading.then((entry) => {
        return !entry || ImageCache.serves(entry.decodedWidth, entry.width, shownWidth(entry)) ? entry : this.loadPhoto(url, shownWidth);
      });
    }
    const load = this.decodePhoto(url, shownWidth).then((entry) => {
      delete this.photoLoads[url];
      if (entry) {
        this.photoSizes[url] = { width: entry.width, height: entry.height };
        this.photos.put(url, entry, entry.decodedWidth * entry.decodedHeight);
      }
      return entry;
    });
    this.photoLoads[url] = load;
    return load;
  }

  // A photo for a one-off picture (a thumbnail): the decoded copy on hand when it serves, else
  // one decoded for the picture alone and left out of the cache, so small copies never push out
  // the ones the canvas draws with. Decoded copies go into `owned`, for the caller to close.
  photoForPicture(url, shownWidth, owned) {
    const cached = this.photos.get(url);
    if (cached && ImageCache.serves(cached.decodedWidth, cached.width, shownWidth(cached))) return Promise.resolve(cached);
    return this.decodePhoto(url, shownWidth).then(function (entry) {
      if (entry) owned.push(entry);
      return entry;
    });
  }

  // The copy loaded as the browser loads any picture (which reads its size without decoding
  // it), then decoded once at the size it is shown; a copy shown at its own size stays as it is.
  decodePhoto(url, shownWidth) {
    return pictureElement(url).then(function (image) {
      if (!image) return null;
      const size = { width: image.naturalWidth, height: image.naturalHeight };
      const decoded = ImageCache.decodeSize(size, shownWidth(size), PHOTO_HEADROOM);
      if (!(decoded.width < size.width) || !window.createImageBitmap) return photoEntry(image, size.width, size.height);
      const options = { resizeWidth: decoded.width, resizeHeight: decoded.height, resizeQuality: "medium" };
      return createImageBitmap(image, options).then(function (bitmap) {
        // The whole picture is no longer wanted: the browser may let its decoded pixels go.
        image.onload = image.onerror = null;
        image.removeAttribute("src");
        return photoEntry(bitmap, size.width, size.height);
      }, function () { return photoEntry(image, size.width, size.height); });
    });
  }

  // A photo copy's own size without decoding it; null when the copy cannot be read.
  photoSize(photoSrc) {
    const url = this.photoUrl(photoSrc);
    if (this.photoSizes[url]) return Promise.resolve(this.photoSizes[url]);
    return pictureElement(url).then((image) => {
      return image ? (this.photoSizes[url] = { width: image.naturalWidth, height: image.naturalHeight }) : null;
    });
  }

  knownPhotoSize(photoSrc) { return this.photoSizes[this.photoUrl(photoSrc)] || null; }

  // How wide a frame's whole picture shows in device pixels at `factor` (view pixels a page unit).
  static pictureWidth(photo, factor) {
    return function (size) {
      const content = photo.ContentWidth > 0 && photo.cutW > 0 ? photo.ContentWidth * photo.Width / photo.cutW
        : Layout.coverFrame(photo, size.width, size.height).ContentWidth;
      return content * factor * (window.devicePixelRatio || 1);
    };
  }

  // The host draws each text with the customer's fonts; the picture is cached by description.
  textPicture(text) {
    const description = textDescription(text);
    if (!text.Text) return Promise.resolve(null);
    const known = this.textImages[description];
    if (known) return known;
    const config = this.work().config;
    const version = ++this.textVersion;
    const textId = (config.WorkID || "w").slice(0, 8) + "_" + version;
    const picture = this.call("GetTextImg", [config.WorkID || "0", textId, description]).then((path) => {
      return path ? this.loadImage(localUrl(path) + "?v=" + version) : null;
    });
    this.textImages[description] = picture;
    return picture;
  }

  // A text file of the work folder; "" when it cannot be read.
  readWorkText(name) {
    const url = localUrl(this.workFile(name));
    return new Promise(function (resolve) {
      const request = new XMLHttpRequest();
      try {
        request.open("GET", url);
        request.onload = function () { resolve(request.status === 0 || request.status === 200 ? request.responseText : ""); };
        request.onerror = function () { resolve(""); };
        request.send();
      } catch (e) { resolve(""); }
    });
  }
}
