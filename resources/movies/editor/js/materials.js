// Materials the customer picked in the materials dialog, as the host hands them back after the
// download ("getMoreMaterialBack": the type as text, the keys joined by ";"): backgrounds dress
// the page, decorations land on it, frames and masks dress photo frames.
import * as BookXml from "./bookxml.js";

var TYPE = { BACKGROUND: 1, STAMP: 2, FRAME: 3, MASK: 4 };
var FONTS = "MoreFonts";

// { type, keys } of the host's call; null when the type is not a whole number.
function parseChoice(typeText, keysText) {
  var text = String(typeText || "").trim();
  if (!/^-?\d+$/.test(text)) return null;
  var keys = String(keysText || "").split(/[;,\s]+/).map(function (k) { return k.replace(/^"+|"+$/g, ""); })
    .filter(function (k) { return k !== ""; });
  return { type: Number(text), keys: keys };
}

// The highest layer of a page.
function topLayer(page) {
  var top = 0;
  ["Photos", "Texts", "Stamps"].forEach(function (list) {
    page[list].forEach(function (e) { top = Math.max(top, Number(e.LayerIndex) || 0); });
  });
  return top;
}

// A decoration of a picture `size` ({ width, height } in page units, or null) placed on the
// page: no larger than a third of the page, centred on `centre` ({ x, y }) and shifted by
// `order` steps so that several land side by side.
function stamp(key, size, pageWidth, pageHeight, centre, order) {
  var w = size && size.width > 0 ? size.width : pageHeight / 4, h = size && size.height > 0 ? size.height : pageHeight / 4;
  var fit = Math.min(1, pageWidth / 3 / w, pageHeight / 3 / h);
  w *= fit;
  h *= fit;
  var model = BookXml.create("Stamp");
  var step = Math.min(pageWidth, pageHeight) / 20 * (order || 0);
  model.StampSource = key;
  model.Width = w;
  model.Height = h;
  model.X = Math.max(0, Math.min(pageWidth - w, centre.x - w / 2 + step));
  model.Y = Math.max(0, Math.min(pageHeight - h, centre.y - h / 2 + step));
  model.Alpha = 1;
  return model;
}

// Applies a choice to `page`; `frames` are the photo frames a frame or mask dresses (the
// selected ones, or all the page's); `sizeOf(key)` the picture size of a decoration.
// What happened: { added: [stamp], dressed: n, background: key } (a type it does not know
// leaves the page as it is).
function apply(page, choice, frames, context) {
  var result = { added: [], dressed: 0, background: "" };
  if (!choice || !choice.keys.length) return result;
  if (choice.type === TYPE.BACKGROUND) {
    page.BackgroundImage = result.background = choice.keys[choice.keys.length - 1];
  } else if (choice.type === TYPE.STAMP) {
    var layer = topLayer(page);
    choice.keys.forEach(function (key, i) {
      var model = stamp(key, context.sizeOf(key), context.pageWidth, context.pageHeight, context.centre, i);
      model.LayerIndex = ++layer;
      page.Stamps.push(model);
      result.added.push(model);
    });
  } else if (choice.type === TYPE.FRAME || choice.type === TYPE.MASK) {
    var field = choice.type === TYPE.FRAME ? "BorderSrc" : "MaskSrc";
    (frames.length ? frames : page.Photos).forEach(function (frame) { frame[field] = choice.keys[0]; result.dressed++; });
  }
  return result;
}

// The materials a work uses: backgrounds, decorations, frames and masks, each key once.
function keysOf(book) {
  var keys = [];
  var add = function (key) { if (key && keys.indexOf(key) < 0) keys.push(key); };
  book.Pages.forEach(function (page) {
    add(page.BackgroundImage);
    page.Stamps.forEach(function (s) { add(s.StampSource); });
    page.Photos.forEach(function (f) { add(f.BorderSrc); add(f.MaskSrc); });
  });
  return keys;
}

export { keysOf, TYPE, FONTS, parseChoice, apply, stamp, topLayer };
