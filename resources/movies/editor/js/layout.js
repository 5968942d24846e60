// The designer's geometry: how pages are shown, where local pictures lie, how a photo fills
// its frame, pan and zoom inside it, the print-resolution check and the automatic fill.
import * as Framing from "./framing.js";

var PHOTO_BOOK = 17;

function normalizeTypeId(type) {
  if (type >= 100 && type <= 199) return 17;
  if (type >= 200 && type <= 299) return 18;
  if (type >= 300 && type <= 399) return 10;
  return type;
}

// A photo book's pages are edited as spreads (the cover spread first), so the page area is
// split in the middle; other products show one page at a time.
function isSpreadBook(book) { return normalizeTypeId(book.BookType) === PHOTO_BOOK; }

// The page captions of the thumbnails: "封面" for the first spread of a book, then "第n页".
function pageCaption(book, index) {
  if (book.Pages[index] && book.Pages[index].PageTitle) return book.Pages[index].PageTitle;
  if (isSpreadBook(book)) return index === 0 ? "封面" : "第" + index + "页";
  return "第" + (index + 1) + "页";
}

// The factor that fits the edit area into a view box, with a margin on each side.
function fitFactor(book, viewWidth, viewHeight, margin) {
  margin = margin || 0;
  var w = Math.max(1, viewWidth - 2 * margin), h = Math.max(1, viewHeight - 2 * margin);
  if (!(book.EditWidth > 0) || !(book.EditHeight > 0)) return 1;
  return Math.min(w / book.EditWidth, h / book.EditHeight);
}

// The scale folder of template pictures: a number with four decimals ("%0.4f"); a text such
// as the materials' fixed "100,100" stands as it is.
function scaleText(scale) { return typeof scale === "string" ? scale : (Number(scale) || 0).toFixed(4); }

// The local file of a template picture: root/scale/key split 4-2-2-2-rest.
function templateResourcePath(templateRoot, scale, key) {
  var rootPath = String(templateRoot).replace(/\\/g, "/").replace(/\/+$/, "");
  return [rootPath, scaleText(scale), key.slice(0, 4), key.slice(4, 6), key.slice(6, 8), key.slice(8, 10), key.slice(10)].join("/");
}

// The scale the designer asks the host to import photos at, which names the folder of their
// reduced copies: the host's picture quality (3) times the book's scale, to four places, as
// the host's import of a work archive makes them, so that photos of an imported work are found.
var PICTURE_QUALITY = 3;
function importScale(book) {
  var scale = Number(book && book.Scale);
  return String(scale > 0 ? Math.round(PICTURE_QUALITY * scale * 10000) / 10000 : 1);
}

// A photo's file in the work folder ("PhotoSrc" minus its rotation marker).
function photoFileName(photoSrc) { return String(photoSrc || "").replace(/RFLIP[123]/g, ""); }

// The quarter turns a "PhotoSrc" carries (0..3).
function quarterTurns(photoSrc) {
  var match = /RFLIP([123])/.exec(String(photoSrc || ""));
  return match ? Number(match[1]) : 0;
}

// A photo placed to cover its frame: the content size in frame units and the crop rectangle
// (cut*) of the frame's view into the content, holding the photo's focus (see framing.js).
function coverFrame(frame, photoWidth, photoHeight, focus, turns) {
  return Framing.focusedCover(frame, photoWidth, photoHeight, focus, turns);
}

// The frame's crop: its own, else the one that fills it with its photo (null while unknown).
function withCrop(frame, size, focus) {
  if (frame.ContentWidth > 0 && frame.cutW > 0) return frame;
  return size ? Object.assign({}, frame, coverFrame(frame, size.width, size.height, focus, quarterTurns(frame.PhotoSrc))) : null;
}

// Moves the crop by (dx, dy) in frame units, never showing past the content's edges.
function pan(photo, dx, dy) {
  var maxX = Math.max(0, photo.ContentWidth - photo.cutW), maxY = Math.max(0, photo.ContentHeight - photo.cutH);
  return { cutX: clamp(photo.cutX + dx, 0, maxX), cutY: clamp(photo.cutY + dy, 0, maxY) };
}

// Zooms the content by `factor` about the frame's centre; never smaller than the frame.
function zoom(photo, factor) {
  var minFactor = Math.max(photo.cutW / photo.ContentWidth, photo.cutH / photo.ContentHeight);
  var f = Math.max(factor, minFactor);
  var centreX = photo.cutX + photo.cutW / 2, centreY = photo.cutY + photo.cutH / 2;
  var contentWidth = photo.ContentWidth * f, contentHeight = photo.ContentHeight * f;
  var result = { ContentWidth: contentWidth, ContentHeight: contentHeight, cutX: centreX * f - photo.cutW / 2,
                 cutY: centreY * f - photo.cutH / 2, cutW: photo.cutW, cutH: photo.cutH };
  var moved = pan(result, 0, 0);
  result.cutX = moved.cutX;
  result.cutY = moved.cutY;
  return result;
}

// A point of the view in page units, given where the page lies in the view and its factor.
function pagePoint(viewPoint, origin, factor) {
  return { x: (viewPoint.x - origin.x) / factor, y: (viewPoint.y - origin.y) / factor };
}

// The index of the element under a page point, the one drawn on top when several overlap
// (higher layer, then later in the list); -1 for none. Elements turn about their top left
// corner, as they are drawn.
function elementAt(elements, point) {
  var best = -1;
  (elements || []).forEach(function (element, index) {
    var angle = -(Number(element.Rotation) || 0) * Math.PI / 180;
    var dx = point.x - element.X, dy = point.y - element.Y;
    var x = dx * Math.cos(angle) - dy * Math.sin(angle), y = dx * Math.sin(angle) + dy * Math.cos(angle);
    if (x < 0 || y < 0 || x > element.Width || y > element.Height) return;
    if (best < 0 || (element.LayerIndex || 0) >= (elements[best].LayerIndex || 0)) best = index;
  });
  return best;
}

function clamp(value, low, high) { return Math.min(high, Math.max(low, value)); }

// True when the photo has fewer pixels than the print needs for the part of it the frame
// shows: the frame prints at Width / Scale pixels (the book's Scale: units per pixel), and
// three quarters of that is the least that still prints well.
function resolutionTooLow(photo, bookScale, photoPixelWidth, photoPixelHeight) {
  if (!(bookScale > 0) || !(photo.ContentWidth > 0) || !(photo.ContentHeight > 0)) return false;
  var shownWidth = photoPixelWidth * photo.cutW / photo.ContentWidth;
  var shownHeight = photoPixelHeight * photo.cutH / photo.ContentHeight;
  var least = leastPixels(photo.cutW, photo.cutH, bookScale);
  return shownWidth < least.width || shownHeight < least.height;
}

// The fewest pixels of a photo a frame `width` x `height` (page units) prints well from.
function leastPixels(width, height, bookScale) {
  return { width: 0.75 * width / bookScale, height: 0.75 * height / bookScale };
}

// Puts photos not yet used into empty frames, page by page: [{ page, frame, photo }].
function autoFill(book, photos) {
  var used = {};
  book.Pages.forEach(function (page) {
    page.Photos.forEach(function (frame) { if (frame.PhotoSrc) used[photoFileName(frame.PhotoSrc)] = true; });
  });
  var free = photos.filter(function (photo) { return !used[photo]; });
  var placed = [];
  book.Pages.forEach(function (page, pageIndex) {
    page.Photos.forEach(function (frame, frameIndex) {
      if (!frame.PhotoSrc && free.length) placed.push({ page: pageIndex, frame: frameIndex, photo: free.shift() });
    });
  });
  return placed;
}

export { withCrop, normalizeTypeId, isSpreadBook, pageCaption, fitFactor, scaleText, importScale, templateResourcePath, photoFileName, quarterTurns, coverFrame, pan, zoom, resolutionTooLow, leastPixels, autoFill, pagePoint, elementAt };
