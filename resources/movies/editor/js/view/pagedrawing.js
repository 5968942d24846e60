// A page drawn as Konva nodes in page units, once every picture on it has loaded: for the
// canvas (with its marks and, through `interactive`, its gestures) and for pictures of pages
// (the cover, previews, the strip's thumbnails).
import Konva from "konva";
import * as Elements from "../elements.js";
import * as Layout from "../layout.js";
import * as Quality from "../quality.js";
import * as SafeArea from "../safearea.js";
import * as ProductShape from "../../../shared/productshape.js";
import { Pictures } from "./pictures.js";

// The page units one printed pixel covers, as the drawing's options tell (the book's Scale
// unless the product names its print size).
function printScale(opts) { return opts.printScale ? opts.printScale(opts.book) : opts.book.Scale; }

export function colour(value, fallback) {
  if (!(value > 0)) return fallback;
  return "#" + ("000000" + (value & 0xffffff).toString(16)).slice(-6);
}

function placeElement(node, model) {
  node.setAttrs({ x: model.X, y: model.Y, rotation: model.Rotation || 0, opacity: model.Alpha > 0 ? model.Alpha : 1,
                  elementId: model._id });
  return node;
}

// Where the picture lies in its frame for the crop of the work.
export function placePicture(node, photo) {
  const scaleX = photo.Width / photo.cutW, scaleY = photo.Height / photo.cutH;
  node.setAttrs({ x: -photo.cutX * scaleX, y: -photo.cutY * scaleY, width: photo.ContentWidth * scaleX,
                  height: photo.ContentHeight * scaleY, scaleX: 1 });
  if (photo.HorizontalTurn) { node.scaleX(-1); node.x(node.x() + node.width()); }
}

// A masked photo is drawn once into a cache, at no more than twice the page's pixels.
export function cachePixelRatio(viewFactor) { return Math.min(2, 1 / Math.max(0.1, viewFactor)); }

// opts: { pictures, book, factor (pixels a page unit the pictures are decoded for), viewFactor
// (for marks' sizes), forExport, photoReduction(name), interactive(node, model, kind),
// editText(id), showSafeArea }. Resolves to { group, nodes: id → node, low: [ids] }.
export function drawPage(page, opts) {
  const book = opts.book, pictures = opts.pictures;
  const root = new Konva.Group();
  const low = [];
  const nodes = {};
  // The page's shadow lies outside it; everything on the page is cut at its edges.
  if (!opts.forExport) {
    root.add(new Konva.Rect({ width: book.EditWidth, height: book.EditHeight, fill: "#fff", shadowColor: "#000",
                              shadowOpacity: 0.18, shadowBlur: 16, shadowOffsetY: 4, listening: false }));
  }
  const sheet = new Konva.Group({ name: "sheet", clip: { x: 0, y: 0, width: book.EditWidth, height: book.EditHeight } });
  root.add(sheet);
  sheet.add(new Konva.Rect({ width: book.EditWidth, height: book.EditHeight, fill: colour(page.BackgroundColor, "#ffffff"),
                             isBackground: true }));
  const waits = [];
  if (page.BackgroundImage) {
    waits.push(pictures.loadImage(pictures.templateUrl(page.BackgroundImage)).then(function (image) {
      if (image) sheet.add(new Konva.Image({ image: image, width: book.EditWidth, height: book.EditHeight, isBackground: true }));
    }));
  }
  const drawn = Elements.ofPage(page).map(function (element) {
    if (element.kind === "photo") return drawPhoto(element.model, opts, low);
    if (element.kind === "stamp") return drawStamp(element.model, opts);
    return drawText(element.model, opts);
  });
  return Promise.all(waits).then(function () { return Promise.all(drawn); }).then(function (elementNodes) {
    elementNodes.forEach(function (node) {
      if (!node) return;
      sheet.add(node);
      nodes[node.getAttr("elementId")] = node;
    });
    if (!opts.forExport) addMarks(root, book, opts);
    return { group: root, nodes: nodes, low: low };
  });
}

// The fold of a spread, and the safe area (shown while something is selected): what lies
// outside it may be trimmed off.
function addMarks(root, book, opts) {
  const unit = 1 / opts.viewFactor;
  if (Layout.isSpreadBook(book)) {
    root.add(new Konva.Line({ points: [book.EditWidth / 2, 0, book.EditWidth / 2, book.EditHeight], stroke: "rgba(0,0,0,.15)",
                              strokeWidth: unit, dash: [6 * unit, 6 * unit], listening: false }));
  }
  addHandleZones(root, book, unit);
  const safe = new Konva.Group({ name: "safeArea", listening: false, visible: !!opts.showSafeArea });
  SafeArea.rectangles(book).forEach(function (r) {
    safe.add(new Konva.Rect({ x: r.x, y: r.y, width: r.width, height: r.height, stroke: "rgba(0,120,212,.75)",
                              strokeWidth: unit, dash: [5 * unit, 4 * unit] }));
  });
  root.add(safe);
}

// A mug's handle zones, where nothing prints, and the seam where the wrap's ends meet; always
// shown, as they are where the customer should not put a face.
function addHandleZones(root, book, unit) {
  const zones = ProductShape.handleZones(book);
  if (!zones.length) return;
  const group = new Konva.Group({ name: "handleZone", listening: false });
  zones.forEach(function (z, i) {
    group.add(new Konva.Rect({ x: z.x, y: z.y, width: z.width, height: z.height, fill: "rgba(70,70,70,.38)" }));
    const seam = i === 0 ? z.x + unit : z.x + z.width - unit;
    group.add(new Konva.Line({ points: [seam, 0, seam, z.height], stroke: "#ff5a36", strokeWidth: 2 * unit, dash: [8 * unit, 5 * unit] }));
    group.add(new Konva.Text({ x: z.x, y: z.height / 2 - 40 * unit, width: z.width, align: "center", text: "把\n手\n区\n不\n印\n刷",
                               fontSize: Math.min(14 * unit, z.width * 0.6), lineHeight: 1.15, fill: "#fff" }));
  });
  group.add(new Konva.Text({ x: 4 * unit, y: 4 * unit, text: "接缝", fontSize: 11 * unit, fill: "#ff5a36" }));
  root.add(group);
}

function drawPhoto(photo, opts, low) {
  const pictures = opts.pictures, unit = 1 / opts.viewFactor;
  const group = placeElement(new Konva.Group({ clip: { x: 0, y: 0, width: photo.Width, height: photo.Height } }), photo);
  const content = new Konva.Group({ name: "content" });
  group.add(content);
  const waits = [];
  let lowMark = false;
  if (photo.PhotoSrc) {
    const url = pictures.photoUrl(photo.PhotoSrc), shownWidth = Pictures.pictureWidth(photo, opts.factor);
    const loading = opts.ownedPhotos ? pictures.photoForPicture(url, shownWidth, opts.ownedPhotos) : pictures.loadPhoto(url, shownWidth);
    waits.push(loading.then(function (picture) {
      if (!picture) return;
      // A frame whose crop is not yet known shows its photo filling it.
      const shown = Layout.withCrop(photo, picture, opts.photoFocus ? opts.photoFocus(photo.PhotoSrc) : null);
      const node = new Konva.Image({ image: picture.image, name: "picture" });
      placePicture(node, shown);
      content.add(node);
      const size = Quality.originalSize(picture.width, picture.height, opts.photoReduction(photo.PhotoSrc));
      lowMark = !opts.forExport && Layout.resolutionTooLow(shown, printScale(opts), size.width, size.height);
    }));
  } else if (!opts.forExport) {
    content.add(new Konva.Rect({ width: photo.Width, height: photo.Height, fill: "rgba(224,123,57,.08)", stroke: "#e0a47a",
                                 strokeWidth: 1.5 * unit, dash: [6 * unit, 4 * unit] }));
    // A product printed at a size it names tells the least photo a frame needs.
    const least = opts.printSizeNamed && opts.printSizeNamed() ? Layout.leastPixels(photo.Width, photo.Height, printScale(opts)) : null;
    const hint = least ? "拖入照片\n至少 " + Math.ceil(least.width) + " × " + Math.ceil(least.height) + " 像素" : "拖入照片";
    content.add(new Konva.Text({ width: photo.Width, height: photo.Height, align: "center", verticalAlign: "middle", lineHeight: 1.3,
                                 text: hint, fontSize: Math.max(12, Math.min(photo.Width, photo.Height) / (least ? 12 : 8)), fill: "#c4622a" }));
  }
  if (photo.MaskSrc) {
    waits.push(pictures.loadImage(pictures.templateUrl(photo.MaskSrc)).then(function (mask) {
      if (mask) content.add(new Konva.Image({ image: mask, width: photo.Width, height: photo.Height, globalCompositeOperation: "destination-in" }));
    }));
  }
  let border = null;
  if (photo.BorderSrc) {
    waits.push(pictures.loadImage(pictures.templateUrl(photo.BorderSrc)).then(function (image) {
      if (image) border = new Konva.Image({ image: image, width: photo.Width, height: photo.Height, listening: false });
    }));
  }
  return Promise.all(waits).then(function () {
    if (photo.MaskSrc && content.children.length) content.cache({ pixelRatio: cachePixelRatio(opts.factor) });
    if (border) group.add(border);
    if (lowMark) {
      low.push(photo._id);
      group.add(lowResolutionMark(unit));
    }
    return opts.forExport ? group : opts.interactive(group, photo, "photo");
  });
}

// The mark on a photo that prints too coarsely: a badge in its top left corner.
function lowResolutionMark(unit) {
  const size = 18 * unit;
  const mark = new Konva.Group({ name: "lowResolution", x: 4 * unit, y: 4 * unit, listening: false });
  mark.add(new Konva.Rect({ width: size * 5.2, height: size, cornerRadius: size / 4, fill: "rgba(181,71,8,.88)" }));
  mark.add(new Konva.Text({ width: size * 5.2, height: size, text: "! 像素不足", fontSize: size * 0.7, fill: "#fff",
                            align: "center", verticalAlign: "middle" }));
  return mark;
}

function drawStamp(stamp, opts) {
  const pictures = opts.pictures;
  const group = placeElement(new Konva.Group(), stamp);
  return pictures.loadImage(pictures.templateUrl(stamp.StampSource)).then(function (image) {
    if (image) group.add(new Konva.Image({ image: image, width: stamp.Width, height: stamp.Height }));
    else group.add(new Konva.Rect({ width: stamp.Width, height: stamp.Height, stroke: opts.forExport ? undefined : "#ccc", dash: [4, 4] }));
    return opts.forExport ? group : opts.interactive(group, stamp, "stamp");
  });
}

function drawText(text, opts) {
  const group = placeElement(new Konva.Group(), text);
  return opts.pictures.textPicture(text).then(function (image) {
    group.add(new Konva.Rect({ width: text.Width, height: text.Height, fill: opts.forExport ? undefined : "rgba(0,0,0,0)" }));
    if (image) {
      const align = String(text.FontAlign || "").toLowerCase();
      const x = align === "left" ? 0 : align === "right" ? text.Width - image.width : (text.Width - image.width) / 2;
      group.add(new Konva.Image({ image: image, x: x, y: Math.max(0, (text.Height - image.height) / 2), listening: false }));
    } else if (!opts.forExport) {
      group.add(new Konva.Text({ width: text.Width, height: text.Height, text: "双击输入文字", align: "center",
                                 verticalAlign: "middle", fontSize: Math.max(10, Math.min(24, text.Height / 3)), fill: "#aaa" }));
    }
    if (opts.forExport) return group;
    group.on("dblclick dbltap", function () { opts.editText(text._id); });
    return opts.interactive(group, text, "text");
  });
}

// The picture of a page as a data URL, `width` pixels wide (an offscreen stage of its own).
export function pagePicture(page, width, opts) {
  const book = opts.book;
  const holder = document.createElement("div");
  holder.style.cssText = "position:absolute;left:-10000px;top:0";
  document.body.appendChild(holder);
  const factor = width / Math.max(1, book.EditWidth);
  const off = new Konva.Stage({ container: holder, width: Math.max(1, Math.round(book.EditWidth * factor)),
                                height: Math.max(1, Math.round(book.EditHeight * factor)) });
  const layer = new Konva.Layer({ listening: false });
  off.add(layer);
  // The photos decoded for this picture alone are let go as soon as it is made.
  const owned = [];
  const drawing = Object.assign({}, opts, { forExport: true, factor: factor, viewFactor: factor, ownedPhotos: owned });
  return drawPage(page, drawing).then(function (drawn) {
    drawn.group.scale({ x: factor, y: factor });
    layer.add(drawn.group);
    layer.draw();
    const data = off.toDataURL({ mimeType: opts.mimeType || "image/png", pixelRatio: 1, quality: 0.8 });
    off.destroy();
    holder.remove();
    owned.forEach(function (entry) { if (entry.image.close) entry.image.close(); });
    return data;
  });
}
