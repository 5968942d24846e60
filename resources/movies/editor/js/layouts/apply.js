// A layout put onto a page: the page's photos move into the layout's slots in their order,
// each covering its new frame afresh; what else is on the page stays as it was.
import * as Layout from "../layout.js";
import * as BookXml from "../bookxml.js";

// What belongs to the photo shown rather than to the frame: it moves with the photo.
var PHOTO_OWN = ["PhotoSrc", "photoStyleIndex", "HorizontalTurn", "VerticalTurn", "Brightness", "Contrast",
                 "Saturation", "Hue", "R", "G", "B"];

function clone(value) { return JSON.parse(JSON.stringify(value)); }

// { page, unused } for `layout` put on `page` (which is left as it is). Frames holding a photo
// take the first slots in their order, the empty frames the next ones; a slot left over gets a
// new empty frame, a frame left over goes (its photo's file name listed in `unused`). Every
// frame looks like the page's first frame (mask, border, opacity, layer…) unless the slot
// brings its own turn, mask or border. Of the options `photoSizes` maps a frame's PhotoSrc to
// the size of the picture it shows ({ width, height }, a turned copy's own); a photo of unknown
// size gets no crop, and is fitted when it is drawn, as a newly placed one is. `photoFocus(src)`
// tells what of the photo to keep in view (framing.js), null when nothing is known.
function applyLayout(page, layout, options) {
  var photoSizes = (options && options.photoSizes) || {};
  var photoFocus = (options && options.photoFocus) || function () { return null; };
  var result = clone(page);
  var frames = result.Photos || [];
  var ordered = frames.filter(function (f) { return f.PhotoSrc; }).concat(frames.filter(function (f) { return !f.PhotoSrc; }));
  var look = lookOf(frames[0]);
  // New frames never cover the page's texts: they lie no higher than the lowest text.
  (result.Texts || []).forEach(function (text) {
    var layer = Number(text.LayerIndex) || 0;
    if ((Number(look.LayerIndex) || 0) > layer) look.LayerIndex = layer;
  });
  result.Photos = layout.slots.map(function (slot, i) { return frameFor(slot, ordered[i], look, photoSizes, photoFocus); });
  var unused = ordered.slice(layout.slots.length).filter(function (f) { return f.PhotoSrc; })
    .map(function (f) { return Layout.photoFileName(f.PhotoSrc); });
  return { page: result, unused: unused };
}

// The frame properties every new frame starts from: the first frame's, without its photo.
function lookOf(first) {
  var look = Object.assign(BookXml.create("Photo"), first ? clone(first) : {});
  var blank = BookXml.create("Photo");
  PHOTO_OWN.forEach(function (name) { look[name] = blank[name]; });
  delete look._id;
  return look;
}

function frameFor(slot, old, look, photoSizes, photoFocus) {
  var frame = clone(look);
  if (old) {
    PHOTO_OWN.forEach(function (name) { frame[name] = old[name]; });
    // The frame keeps its session id, so what was selected stays selected.
    if (old._id) frame._id = old._id;
  }
  frame.X = slot.x;
  frame.Y = slot.y;
  frame.Width = slot.width;
  frame.Height = slot.height;
  frame.Rotation = slot.rotation || 0;
  if (slot.maskSrc !== undefined) frame.MaskSrc = slot.maskSrc;
  if (slot.borderSrc !== undefined) frame.BorderSrc = slot.borderSrc;
  var size = frame.PhotoSrc ? photoSizes[frame.PhotoSrc] : null;
  if (size && size.width > 0 && size.height > 0) {
    Object.assign(frame, Layout.coverFrame(frame, size.width, size.height, photoFocus(frame.PhotoSrc), Layout.quarterTurns(frame.PhotoSrc)));
  } else {
    frame.ContentWidth = frame.ContentHeight = 0;
    frame.cutX = frame.cutY = frame.cutW = frame.cutH = 0;
  }
  return frame;
}

export { applyLayout };
