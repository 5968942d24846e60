// The work designer: shows the work's pages and lets the customer place, move, size, turn and
// remove everything on them; speaks with the host only through the call protocol. The logic
// lives in the modules; this file wires them to the canvas, the panels and the host.
import Konva from "konva";
import * as BookXml from "./bookxml.js";
import * as Elements from "./elements.js";
import * as Geometry from "./geometry.js";
import * as EditHistory from "./history.js";
import * as ImageCache from "./imagecache.js";
import * as WorkJournal from "./journal.js";
import * as Layout from "./layout.js";
import * as Materials from "./materials.js";
import * as Pages from "./pages.js";
import * as PhotoDragging from "./photodrag.js";
import * as Prefetch from "./prefetch.js";
import * as Quality from "./quality.js";
import * as SafeArea from "./safearea.js";
import * as HostLink from "../../shared/hostlink.js";
import * as Protocol from "../../shared/protocol.js";
import * as XmlText from "../../shared/xmltext.js";

var SNAP_PX = 5;        // how near (in screen pixels) an edge snaps to a guide
var JOURNAL_MS = 300;   // a burst of changes is one journal entry
// Photos are decoded at the size they are shown (a quarter more, for zooming in), and the
// decoded ones kept up to this many pixels: some 130 MB, a hundred spreads at display size.
var PHOTO_CACHE_PIXELS = 32e6;
var PHOTO_HEADROOM = 1.25;
// The spreads readied around the one on show, and how many at once.
var PREFETCH_RADIUS = 8, PREFETCH_PARALLEL = 2;

var state = {
  config: null,
  book: null,
  templatePageCount: 0,
  fonts: [],
  photos: [],          // the work's photos: { Path, Scale } (Scale: the import's reduction)
  page: 0,
  selected: [],        // ids of the selected elements of the page on show
  textImages: {},      // text description → promise of an image
  version: 0,
  saving: 0,           // works on their way to the host (the host may ask while a button's save runs)
  changeReports: 0,    // "WorkChanged" calls sent
  journalWrites: 0,    // "KeepJournal" calls sent
  lowResolution: []    // ids of the placed photos of the page on show that print too coarsely
};
var history = new EditHistory.History(100, reportChange);
var call = HostLink.caller(function (request) { return albumistHost.flashCall(request); });
var journal = new WorkJournal.Journal(function (text) {
  state.journalWrites++;
  call("KeepJournal", [text]).catch(function () {});
}, bookText, JOURNAL_MS);
var images = {};       // url → promise of an HTMLImageElement (null on failure)
var photos = new ImageCache.PixelCache(PHOTO_CACHE_PIXELS);  // url → { image, width, height } decoded
var photoLoads = {};   // url → the decode under way
var photoSizes = {};   // url → the photo's own { width, height }, kept when its picture goes
var prefetcher = new Prefetch.Prefetcher(readySpread, PREFETCH_PARALLEL);
var stage, layer, guideLayer, transformer, pageGroup = null, viewFactor = 1, pageOrigin = { x: 0, y: 0 };
var nodes = {};        // element id → its node on the canvas
var renderToken = 0, gestures = 0, renderWanted = false;

// ---- the host's files ----

var localUrl = Protocol.localFileUrl;
function workFile(name) { return Protocol.workFilePath(state.config, name); }

// Imported photos are reduced into a folder named by the scale the designer asked for; a
// turned copy lies in a folder named by its turn beside the photo.
function importScale() { return Layout.importScale(state.book); }
function reducedPhoto(name) { return workFile(importScale() + "/" + name); }

function photoUrl(photoSrc) {
  var name = Layout.photoFileName(photoSrc);
  var turns = Layout.quarterTurns(photoSrc);
  return localUrl(turns ? workFile(importScale() + "/RFLIP" + turns + "/" + name) : reducedPhoto(name));
}

function templateUrl(key) {
  return localUrl(Layout.templateResourcePath(state.config.LocalTemplateDirRoot, state.book.Scale, key));
}

function loadImage(url) {
  if (!images[url]) {
    images[url] = new Promise(function (resolve) {
      var image = new Image();
      image.onload = function () { resolve(image); };
      // A picture that is not there may arrive later (a material's download): asked again then.
      image.onerror = function () { delete images[url]; resolve(null); };
      image.src = url;
    });
  }
  return images[url];
}

// A photo's copy as { image, width, height } (its own size; the image may be decoded
// smaller), or null when it cannot be read. `shownWidth(size)` tells how many device pixels
// wide the whole picture is shown, for a photo of that size.
function loadPhoto(url, shownWidth) {
  var cached = photos.get(url);
  if (cached && ImageCache.serves(cached.decodedWidth, cached.width, shownWidth(cached))) return Promise.resolve(cached);
  var loading = photoLoads[url];
  if (loading) {
    return loading.then(function (entry) {
      return !entry || ImageCache.serves(entry.decodedWidth, entry.width, shownWidth(entry)) ? entry : loadPhoto(url, shownWidth);
    });
  }
  var load = decodePhoto(url, shownWidth).then(function (entry) {
    delete photoLoads[url];
    if (entry) {
      photoSizes[url] = { width: entry.width, height: entry.height };
      photos.put(url, entry, entry.decodedWidth * entry.decodedHeight);
    }
    return entry;
  });
  photoLoads[url] = load;
  return load;
}

// The copy loaded as the browser loads any picture (which reads its size without decoding
// it), then decoded once at the size it is shown; a copy shown at its own size stays as it is.
function decodePhoto(url, shownWidth) {
  return pictureElement(url).then(function (image) {
    if (!image) return null;
    var size = { width: image.naturalWidth, height: image.naturalHeight };
    var decoded = ImageCache.decodeSize(size, shownWidth(size), PHOTO_HEADROOM);
    if (!(decoded.width < size.width) || !window.createImageBitmap) return photoEntry(image, size.width, size.height);
    var options = { resizeWidth: decoded.width, resizeHeight: decoded.height, resizeQuality: "medium" };
    return createImageBitmap(image, options).then(function (bitmap) {
      // The whole picture is no longer wanted: the browser may let its decoded pixels go.
      image.onload = image.onerror = null;
      image.removeAttribute("src");
      return photoEntry(bitmap, size.width, size.height);
    }, function () { return photoEntry(image, size.width, size.height); });
  });
}

function photoEntry(image, width, height) {
  return { image: image, width: width, height: height, decodedWidth: image.width, decodedHeight: image.height };
}

function pictureElement(url) {
  return new Promise(function (resolve) {
    var image = new Image();
    image.onload = function () { resolve(image); };
    image.onerror = function () { resolve(null); };
    image.src = url;
  });
}

// A photo's own size without decoding it; null when the copy cannot be read.
function photoNaturalSize(url) {
  if (photoSizes[url]) return Promise.resolve(photoSizes[url]);
  return pictureElement(url).then(function (image) {
    return image ? (photoSizes[url] = { width: image.naturalWidth, height: image.naturalHeight }) : null;
  });
}

// How wide a frame's whole picture shows in device pixels at `factor` (view pixels a page unit).
function pictureWidth(photo, factor) {
  return function (size) {
    var content = photo.ContentWidth > 0 && photo.cutW > 0 ? photo.ContentWidth * photo.Width / photo.cutW
      : Layout.coverFrame(photo, size.width, size.height).ContentWidth;
    return content * factor * (window.devicePixelRatio || 1);
  };
}

// A text file of the work folder; "" when it cannot be read.
function readWorkText(name) {
  return new Promise(function (resolve) {
    var request = new XMLHttpRequest();
    try {
      request.open("GET", localUrl(workFile(name)));
      request.onload = function () { resolve(request.status === 0 || request.status === 200 ? request.responseText : ""); };
      request.onerror = function () { resolve(""); };
      request.send();
    } catch (e) { resolve(""); }
  });
}

// ---- start ----

function start() {
  setBusy("正在打开作品……");
  call("LoadEditorConfig").then(function (payload) {
    state.config = Protocol.parseConfig(payload);
    return call("GetTemplate");
  }).then(function (payload) {
    var book = BookXml.parseBook(payload);
    // The host marks every text with a leading "a" on its way here.
    book.Pages.forEach(function (page) {
      page.Texts.forEach(function (text) { if (text.Text.charAt(0) === "a") text.Text = text.Text.slice(1); });
    });
    state.book = Elements.tag(book);
    state.templatePageCount = book.Pages.length;
    return collectWorkPhotos();
  }).then(function () {
    return call("GetFontsList");
  }).then(function (payload) {
    try { state.fonts = payload ? Protocol.parseFonts(payload) : []; } catch (e) { state.fonts = []; }
    buildFontChoices();
    buildStage();
    return showPage(0);
  }).then(function () {
    // The panel's thumbnails after the first spread: they would only keep its photos waiting.
    renderPhotoPanel();
    setBusy(null);
    window.editorReady = true;
  }).catch(function (error) {
    setBusy(null);
    setStatus("作品无法打开：" + error.message);
    window.editorError = String(error.message);
  });
}

// A work opened again lists every photo of its lists beside it, and those it places.
function collectWorkPhotos() {
  return Promise.all([readWorkText("imported.txt"), readWorkText("Scale.txt")]).then(function (texts) {
    addPhotos(Quality.workPhotos(texts[0], texts[1]));
    var placed = [];
    state.book.Pages.forEach(function (page) {
      page.Photos.forEach(function (frame) {
        if (frame.PhotoSrc) placed.push({ Path: Layout.photoFileName(frame.PhotoSrc), Scale: 0 });
      });
    });
    addPhotos(placed);
  });
}

function addPhotos(list) {
  list.forEach(function (image) {
    var known = state.photos.filter(function (p) { return p.Path === image.Path; })[0];
    if (!known) state.photos.push({ Path: image.Path, Scale: image.Scale || 0 });
    else if (!(known.Scale > 0) && image.Scale > 0) known.Scale = image.Scale;
  });
}

// ---- the canvas ----

function buildStage() {
  var box = document.getElementById("stageBox");
  stage = new Konva.Stage({ container: "stage", width: box.clientWidth, height: box.clientHeight });
  layer = new Konva.Layer();
  guideLayer = new Konva.Layer({ listening: false });
  stage.add(layer);
  stage.add(guideLayer);
  transformer = new Konva.Transformer({
    rotationSnaps: [0, 90, 180, 270], rotationSnapTolerance: 4, anchorSize: 10, anchorStroke: "#e07b39",
    anchorFill: "#fff", borderStroke: "#e07b39", borderDash: [6, 3], rotateAnchorOffset: 28, flipEnabled: false,
    ignoreStroke: true
  });
  layer.add(transformer);
  bindTransforms();
  stage.on("mousedown touchstart", function (event) {
    if (event.target === stage || event.target.getAttr("isBackground")) select([]);
  });
  stage.on("wheel", onWheel);
  bindPanning();
  window.addEventListener("resize", function () {
    stage.size({ width: box.clientWidth, height: box.clientHeight });
    render();
  });
}

function currentPage() { return state.book.Pages[state.page]; }

function showPage(index) {
  state.page = Math.max(0, Math.min(index, state.book.Pages.length - 1));
  state.selected = [];
  updateCaption();
  updateProperties();
  markCurrentThumb();
  return render().then(function () { prefetcher.focus(state.page, state.book.Pages.length, PREFETCH_RADIUS); });
}

// Everything a spread draws with, fetched, decoded and drawn by the host, so that showing it
// takes only the drawing; what fails is asked again when the spread is shown.
function readySpread(index) {
  var book = state.book, page = book.Pages[index];
  if (!page) return Promise.resolve();
  var waits = [];
  if (page.BackgroundImage) waits.push(loadImage(templateUrl(page.BackgroundImage)));
  page.Photos.forEach(function (photo) {
    if (photo.PhotoSrc) waits.push(loadPhoto(photoUrl(photo.PhotoSrc), pictureWidth(photo, viewFactor)));
    if (photo.MaskSrc) waits.push(loadImage(templateUrl(photo.MaskSrc)));
    if (photo.BorderSrc) waits.push(loadImage(templateUrl(photo.BorderSrc)));
  });
  page.Stamps.forEach(function (stamp) { waits.push(loadImage(templateUrl(stamp.StampSource))); });
  page.Texts.forEach(function (text) { waits.push(textPicture(text)); });
  return Promise.all(waits);
}

function updateCaption() {
  document.getElementById("pageCaption").textContent = Layout.pageCaption(state.book, state.page) +
    "（共" + state.book.Pages.length + (Layout.isSpreadBook(state.book) ? "个跨页）" : "页）");
}

// Draws the page on show; resolves when every picture of it is on the canvas. A gesture under
// way keeps its nodes: the drawing follows when it ends.
function render() {
  if (gestures > 0) { renderWanted = true; return Promise.resolve(); }
  var token = ++renderToken;
  var book = state.book, page = currentPage();
  viewFactor = Layout.fitFactor(book, stage.width(), stage.height(), 36);
  pageOrigin = { x: (stage.width() - book.EditWidth * viewFactor) / 2, y: (stage.height() - book.EditHeight * viewFactor) / 2 };
  var built = {};
  return drawPage(page, book, false, built, viewFactor).then(function (group) {
    if (token !== renderToken) return;
    if (gestures > 0) { renderWanted = true; group.destroy(); return; }
    if (pageGroup) pageGroup.destroy();
    pageGroup = group;
    nodes = built;
    group.position(pageOrigin);
    group.scale({ x: viewFactor, y: viewFactor });
    layer.add(group);
    transformer.moveToTop();
    attachTransformer();
    // Drawn now, hit regions too: until then a press would find no element where the old
    // page's were, land on the stage and clear the selection.
    layer.draw();
    window.renderedPage = state.page;
    window.renderCount = (window.renderCount || 0) + 1;
  });
}

// The page as a group in page units, built once all its pictures have loaded; `built` gets
// each element's node by id; `factor`: the pixels a page unit is drawn with.
function drawPage(page, book, forExport, built, factor) {
  var group = new Konva.Group();
  var waits = [];
  var low = [];
  group.add(new Konva.Rect({ width: book.EditWidth, height: book.EditHeight, fill: colour(page.BackgroundColor, "#ffffff"),
                             shadowColor: "#000", shadowOpacity: forExport ? 0 : 0.18, shadowBlur: 16, shadowOffsetY: 4,
                             isBackground: true }));
  if (page.BackgroundImage) {
    waits.push(loadImage(templateUrl(page.BackgroundImage)).then(function (image) {
      if (image) group.add(new Konva.Image({ image: image, width: book.EditWidth, height: book.EditHeight, isBackground: true }));
    }));
  }
  var drawn = Elements.ofPage(page).map(function (element) {
    if (element.kind === "photo") return drawPhoto(element.model, forExport, low, factor);
    if (element.kind === "stamp") return drawStamp(element.model, forExport);
    return drawText(element.model, forExport);
  });
  return Promise.all(waits).then(function () { return Promise.all(drawn); }).then(function (elementNodes) {
    elementNodes.forEach(function (node) {
      if (!node) return;
      group.add(node);
      if (built) built[node.getAttr("elementId")] = node;
    });
    if (!forExport) {
      if (Layout.isSpreadBook(book)) {
        // The fold of a spread, over everything.
        group.add(new Konva.Line({ points: [book.EditWidth / 2, 0, book.EditWidth / 2, book.EditHeight], stroke: "rgba(0,0,0,.15)",
                                   strokeWidth: 1 / viewFactor, dash: [6 / viewFactor, 6 / viewFactor], listening: false }));
      }
      // The safe area, shown while something is selected: what lies outside it may be trimmed off.
      var safe = new Konva.Group({ name: "safeArea", listening: false, visible: state.selected.length > 0 });
      SafeArea.rectangles(book).forEach(function (r) {
        safe.add(new Konva.Rect({ x: r.x, y: r.y, width: r.width, height: r.height, stroke: "rgba(0,120,212,.75)",
                                  strokeWidth: 1 / viewFactor, dash: [5 / viewFactor, 4 / viewFactor] }));
      });
      group.add(safe);
      state.lowResolution = low;
    }
    return group;
  });
}

function colour(value, fallback) {
  if (!(value > 0)) return fallback;
  return "#" + ("000000" + (value & 0xffffff).toString(16)).slice(-6);
}

function placeElement(node, model) {
  node.setAttrs({ x: model.X, y: model.Y, rotation: model.Rotation || 0, opacity: model.Alpha > 0 ? model.Alpha : 1,
                  elementId: model._id });
  return node;
}

// The pointer's gestures on an element: a press selects it (Shift adds or takes it away); texts
// and decorations move by dragging, photo frames once they are selected (a drag on a photo
// not selected moves the photo inside its frame, or onto another frame to trade places).
function interactive(node, model, kind) {
  node.name("element");
  // The handles frame the element's own box, not what it clips (a photo) or what overflows it.
  node.getClientRect = function (config) {
    var box = { x: 0, y: 0, width: model.Width, height: model.Height };
    return config && config.skipTransform ? box : this._transformedRect(box, config && config.relativeTo);
  };
  node.on("mousedown touchstart", function (event) {
    event.cancelBubble = true;
    var id = model._id, shift = event.evt && event.evt.shiftKey;
    var wasSelected = state.selected.indexOf(id) >= 0;
    if (kind === "photo" && !shift) startPan(node, id);
    if (shift) select(wasSelected ? state.selected.filter(function (s) { return s !== id; }) : state.selected.concat([id]));
    else if (!wasSelected) select([id]);
  });
  node.draggable(!model.isLocked && kind !== "photo");
  node.on("dragstart", function () { gestureStarted(); });
  // Alt held moves freely, past the guides.
  node.on("dragmove", function (event) { if (!(event.evt && event.evt.altKey)) snapDragged(node); else clearGuides(); });
  // The selection moves together, each of its nodes ending its drag: the last one records.
  node.on("dragend", function () {
    var before = gestureEnded();
    if (before === null) return;
    clearGuides();
    var moved = transformer.nodes().indexOf(node) >= 0 ? transformer.nodes() : [node];
    commit(function () {
      moved.forEach(function (n) {
        var found = Elements.find(state.book, n.getAttr("elementId"));
        if (found) { found.model.X = n.x(); found.model.Y = n.y(); }
      });
    }, before);
  });
  return node;
}

// A photo frame is dragged as a whole once it is selected.
function updateDraggable() {
  Object.keys(nodes).forEach(function (id) {
    var found = Elements.find(state.book, id);
    if (found && found.kind === "photo") nodes[id].draggable(!found.model.isLocked && state.selected.indexOf(id) >= 0);
  });
}

function drawPhoto(photo, forExport, low, factor) {
  var group = placeElement(new Konva.Group({ clip: { x: 0, y: 0, width: photo.Width, height: photo.Height } }), photo);
  var content = new Konva.Group({ name: "content" });
  group.add(content);
  var waits = [];
  var lowMark = false;
  if (photo.PhotoSrc) {
    waits.push(loadPhoto(photoUrl(photo.PhotoSrc), pictureWidth(photo, factor)).then(function (picture) {
      if (!picture) return;
      if (!(photo.ContentWidth > 0) || !(photo.cutW > 0)) Object.assign(photo, Layout.coverFrame(photo, picture.width, picture.height));
      var node = new Konva.Image({ image: picture.image, name: "picture" });
      placePicture(node, photo);
      content.add(node);
      var size = photoSize(photo.PhotoSrc, picture);
      lowMark = !forExport && Layout.resolutionTooLow(photo, state.book.Scale, size.width, size.height);
    }));
  } else if (!forExport) {
    content.add(new Konva.Rect({ width: photo.Width, height: photo.Height, fill: "rgba(224,123,57,.08)", stroke: "#e0a47a",
                                 strokeWidth: 1.5 / viewFactor, dash: [6 / viewFactor, 4 / viewFactor] }));
    content.add(new Konva.Text({ width: photo.Width, height: photo.Height, align: "center", verticalAlign: "middle",
                                 text: "拖入照片", fontSize: Math.max(12, Math.min(photo.Width, photo.Height) / 8), fill: "#c4622a" }));
  }
  if (photo.MaskSrc) {
    waits.push(loadImage(templateUrl(photo.MaskSrc)).then(function (mask) {
      if (!mask) return;
      content.add(new Konva.Image({ image: mask, width: photo.Width, height: photo.Height, globalCompositeOperation: "destination-in" }));
    }));
  }
  var border = null;
  if (photo.BorderSrc) {
    waits.push(loadImage(templateUrl(photo.BorderSrc)).then(function (image) {
      if (image) border = new Konva.Image({ image: image, width: photo.Width, height: photo.Height, listening: false });
    }));
  }
  return Promise.all(waits).then(function () {
    if (photo.MaskSrc && content.children.length) content.cache({ pixelRatio: Math.min(2, 1 / Math.max(0.1, viewFactor)) });
    if (border) group.add(border);
    if (lowMark) {
      low.push(photo._id);
      group.add(lowResolutionMark(photo));
    }
    return forExport ? group : interactive(group, photo, "photo");
  });
}

// The mark on a photo that prints too coarsely: a badge in its top left corner.
function lowResolutionMark(photo) {
  var size = 18 / viewFactor;
  var mark = new Konva.Group({ name: "lowResolution", x: 4 / viewFactor, y: 4 / viewFactor, listening: false });
  mark.add(new Konva.Rect({ width: size * 5.2, height: size, cornerRadius: size / 4, fill: "rgba(181,71,8,.88)" }));
  mark.add(new Konva.Text({ width: size * 5.2, height: size, text: "! 像素不足", fontSize: size * 0.7, fill: "#fff",
                            align: "center", verticalAlign: "middle" }));
  return mark;
}

// The photo's own size from its copy and the import's reduction.
function photoSize(photoSrc, image) {
  var info = state.photos.filter(function (p) { return p.Path === Layout.photoFileName(photoSrc); })[0];
  return Quality.originalSize(image.width, image.height, info ? info.Scale : 0);
}

// The picture of a frame drawn again where its crop now puts it (a masked one is cached).
function redrawPicture(id) {
  var found = Elements.find(state.book, id), node = nodes[id];
  var picture = node && node.findOne(".picture");
  if (!found || !picture) return;
  placePicture(picture, found.model);
  var content = node.findOne(".content");
  if (content && content.isCached()) content.cache({ pixelRatio: Math.min(2, 1 / Math.max(0.1, viewFactor)) });
  layer.batchDraw();
}

// Where the picture lies in its frame for the crop of the work.
function placePicture(node, photo) {
  var scaleX = photo.Width / photo.cutW, scaleY = photo.Height / photo.cutH;
  node.setAttrs({ x: -photo.cutX * scaleX, y: -photo.cutY * scaleY, width: photo.ContentWidth * scaleX,
                  height: photo.ContentHeight * scaleY, scaleX: 1 });
  if (photo.HorizontalTurn) { node.scaleX(-1); node.x(node.x() + node.width()); }
}

function drawStamp(stamp, forExport) {
  var group = placeElement(new Konva.Group(), stamp);
  return loadImage(templateUrl(stamp.StampSource)).then(function (image) {
    if (image) group.add(new Konva.Image({ image: image, width: stamp.Width, height: stamp.Height }));
    else group.add(new Konva.Rect({ width: stamp.Width, height: stamp.Height, stroke: forExport ? undefined : "#ccc", dash: [4, 4] }));
    return forExport ? group : interactive(group, stamp, "stamp");
  });
}

function textDescription(text) {
  var x = function (name, value) { return "<" + name + ">" + XmlText.escape(value) + "</" + name + ">"; };
  return "<PText>" + x("Text", text.Text) + x("FontFamily", text.FontFamily) + x("FontSize", parseInt(text.FontSize, 10) || 12) +
    x("FontBold", text.FontBold ? "true" : "false") + x("FontAlign", text.FontAlign || "center") +
    x("FontColor", text.FontColor || 0) + x("DirectionVertical", text.DirectionVertical ? "true" : "false") + "</PText>";
}

// The host draws each text with the customer's fonts; the picture is cached by description.
function textPicture(text) {
  var description = textDescription(text);
  if (!text.Text) return Promise.resolve(null);
  var known = state.textImages[description];
  if (known) return known;
  var textId = (state.config.WorkID || "w").slice(0, 8) + "_" + state.page + "_" + (++state.version);
  var picture = call("GetTextImg", [state.config.WorkID || "0", textId, description]).then(function (path) {
    return path ? loadImage(localUrl(path) + "?v=" + state.version) : null;
  });
  state.textImages[description] = picture;
  return picture;
}

function drawText(text, forExport) {
  var group = placeElement(new Konva.Group(), text);
  return textPicture(text).then(function (image) {
    group.add(new Konva.Rect({ width: text.Width, height: text.Height, fill: forExport ? undefined : "rgba(0,0,0,0)" }));
    if (image) {
      var align = String(text.FontAlign || "").toLowerCase();
      var x = align === "left" ? 0 : align === "right" ? text.Width - image.width : (text.Width - image.width) / 2;
      group.add(new Konva.Image({ image: image, x: x, y: Math.max(0, (text.Height - image.height) / 2), listening: false }));
    } else if (!forExport) {
      group.add(new Konva.Text({ width: text.Width, height: text.Height, text: "双击输入文字", align: "center",
                                 verticalAlign: "middle", fontSize: Math.max(10, Math.min(24, text.Height / 3)), fill: "#aaa" }));
    }
    if (forExport) return group;
    var id = text._id;
    group.on("dblclick dbltap", function () { editTextInPlace(id); });
    return interactive(group, text, "text");
  });
}

// ---- selection, handles and guides ----

function select(ids) {
  state.selected = ids.filter(function (id) { return nodes[id]; });
  attachTransformer();
  // Not within the press that selected: a node made draggable then would start a drag of it.
  Promise.resolve().then(updateDraggable);
  updateProperties();
}

function selectedFound() {
  return state.selected.map(function (id) { return Elements.find(state.book, id); }).filter(Boolean);
}

function attachTransformer() {
  if (!transformer) return;
  state.selected = state.selected.filter(function (id) { return nodes[id]; });
  var found = selectedFound().filter(function (f) { return !f.model.isLocked; });
  var onlyTexts = found.length > 0 && found.every(function (f) { return f.kind === "text"; });
  // Photos and decorations keep their aspect; a text box takes any shape.
  transformer.setAttrs({
    keepRatio: !onlyTexts,
    enabledAnchors: onlyTexts ? ["top-left", "top-center", "top-right", "middle-right", "middle-left", "bottom-left",
                                 "bottom-center", "bottom-right"] : ["top-left", "top-right", "bottom-left", "bottom-right"]
  });
  transformer.nodes(found.map(function (f) { return nodes[f.model._id]; }));
  transformer.moveToTop();
  var safe = pageGroup && pageGroup.findOne(".safeArea");
  if (safe) safe.visible(state.selected.length > 0);
  layer.batchDraw();
}

function bindTransforms() {
  transformer.on("transformstart", function () { gestureStarted(); });
  transformer.on("transformend", function () {
    var before = gestureEnded();
    if (before === null) return;
    var changedNodes = transformer.nodes();
    commit(function () {
      changedNodes.forEach(function (n) {
        var found = Elements.find(state.book, n.getAttr("elementId"));
        if (!found) return;
        Object.assign(found.model, Geometry.transformed(found.model, { x: n.x(), y: n.y(), rotation: n.rotation(),
                                                                       scaleX: n.scaleX(), scaleY: n.scaleY() }, found.kind === "photo"));
      });
    }, before);
  });
}

// The dragged element's box onto the guides near it; the guides it touches are drawn.
function snapDragged(node) {
  if (transformer.nodes().length > 1) return;
  var found = Elements.find(state.book, node.getAttr("elementId"));
  if (!found) return;
  var page = currentPage(), book = state.book;
  var others = Elements.ofPage(page).filter(function (e) { return e.id !== found.model._id; }).map(function (e) { return e.model; });
  var lines = Geometry.guides(book.EditWidth, book.EditHeight, Layout.isSpreadBook(book), others);
  var box = Geometry.boundingBox({ X: node.x(), Y: node.y(), Width: found.model.Width, Height: found.model.Height, Rotation: node.rotation() });
  var snapped = Geometry.snap(box, lines, SNAP_PX / viewFactor);
  node.position({ x: node.x() + snapped.dx, y: node.y() + snapped.dy });
  drawGuides(snapped);
}

function drawGuides(snapped) {
  guideLayer.destroyChildren();
  var book = state.book;
  var toView = function (x, y) { return [pageOrigin.x + x * viewFactor, pageOrigin.y + y * viewFactor]; };
  snapped.vertical.forEach(function (x) {
    guideLayer.add(new Konva.Line({ name: "guide", points: toView(x, -20 / viewFactor).concat(toView(x, book.EditHeight + 20 / viewFactor)),
                                    stroke: "#ff2d8a", strokeWidth: 1 }));
  });
  snapped.horizontal.forEach(function (y) {
    guideLayer.add(new Konva.Line({ name: "guide", points: toView(-20 / viewFactor, y).concat(toView(book.EditWidth + 20 / viewFactor, y)),
                                    stroke: "#ff2d8a", strokeWidth: 1 }));
  });
  guideLayer.batchDraw();
}

function clearGuides() { guideLayer.destroyChildren(); guideLayer.batchDraw(); }

// A gesture (drag, handle, pan) keeps the nodes it works on: no drawing until it ends.
var gestureBefore = null;
function gestureStarted() {
  if (gestures === 0) gestureBefore = snapshot();
  gestures++;
}

// The state before the gesture once its last part ended; null while parts go on.
function gestureEnded() {
  if (gestures === 0) return null;
  gestures--;
  if (gestures > 0) return null;
  renderWanted = false;
  var before = gestureBefore;
  gestureBefore = null;
  return before;
}

// Records the state before a change (`before`, or now), makes it and draws the outcome.
function commit(change, before) {
  history.record(before || snapshot());
  change();
  Elements.tag(state.book);
  return changed();
}

// ---- panning and zooming a photo in its frame ----

var panning = null;  // { id, last, start, moved, before, over }

// A press on a photo whose frame is not being dragged (not selected) begins a pan.
function startPan(frameNode, id) {
  var found = Elements.find(state.book, id);
  if (!found || !found.model.PhotoSrc || !(found.model.ContentWidth > 0) || frameNode.draggable()) return;
  panning = { id: id, last: stage.getPointerPosition(), moved: false, before: snapshot(), over: -1,
              cut: { cutX: found.model.cutX, cutY: found.model.cutY } };
}

function bindPanning() {
  stage.on("mousemove touchmove", function () {
    if (!panning) return;
    var found = Elements.find(state.book, panning.id);
    var node = nodes[panning.id];
    if (!found || !node) { panning = null; return; }
    var photo = found.model;
    var now = stage.getPointerPosition();
    if (!panning.moved) { panning.moved = true; gestureStarted(); }
    // Out over another frame: the photo would trade places with that frame's.
    var over = frameAt(now);
    var target = over >= 0 && currentPage().Photos[over] !== photo ? over : -1;
    panning.over = target;
    highlightFrame(target);
    var angle = -(photo.Rotation || 0) * Math.PI / 180;
    var dx = (now.x - panning.last.x) / viewFactor, dy = (now.y - panning.last.y) / viewFactor;
    var lx = dx * Math.cos(angle) - dy * Math.sin(angle), ly = dx * Math.sin(angle) + dy * Math.cos(angle);
    var moved = Layout.pan(photo, -lx * photo.cutW / photo.Width, -ly * photo.cutH / photo.Height);
    photo.cutX = moved.cutX;
    photo.cutY = moved.cutY;
    redrawPicture(panning.id);
    panning.last = now;
  });
  stage.on("mouseup touchend mouseleave", function () {
    var was = panning;
    panning = null;
    if (!was || !was.moved) return;
    gestureEnded();
    highlightFrame(-1);
    var found = Elements.find(state.book, was.id);
    if (!found) return;
    if (was.over >= 0) {
      var other = currentPage().Photos[was.over];
      Object.assign(found.model, was.cut);
      history.record(was.before);
      Elements.swapPhotos(found.model, other);
      changed();
      return;
    }
    history.record(was.before);
    changed(true);
  });
}

// The wheel zooms the selected photo (or the one under the pointer) in its frame.
var wheelBefore = null, wheelTimer = null;
function onWheel(event) {
  var frameNode = event.target.findAncestor(".element");
  var id = frameNode ? frameNode.getAttr("elementId") : null;
  var found = Elements.find(state.book, id);
  if (!found || found.kind !== "photo" || !found.model.PhotoSrc || !(found.model.ContentWidth > 0)) return;
  event.evt.preventDefault();
  var factor = event.evt.deltaY < 0 ? 1.08 : 1 / 1.08;
  zoomPhoto(id, factor);
}

// One zoom (a turn of the wheel, a move of the slider) is one undo step, recorded at its start.
function zoomPhoto(id, factor) {
  var found = Elements.find(state.book, id);
  if (!found) return;
  if (wheelBefore === null) wheelBefore = snapshot();
  Object.assign(found.model, Layout.zoom(found.model, factor));
  redrawPicture(id);
  clearTimeout(wheelTimer);
  wheelTimer = setTimeout(endZoom, 400);
}

function endZoom() {
  clearTimeout(wheelTimer);
  if (wheelBefore === null) return;
  history.record(wheelBefore);
  wheelBefore = null;
  changed();
}

// The frame under a point of the stage; -1 for none.
function frameAt(point) {
  return Layout.elementAt(currentPage().Photos, Layout.pagePoint(point, pageOrigin, viewFactor));
}

// ---- page strip ----

function renderPageStrip() {
  var strip = document.getElementById("pageStrip");
  strip.innerHTML = "";
  var book = state.book;
  var height = 64, width = Math.round(height * book.EditWidth / Math.max(1, book.EditHeight));
  book.Pages.forEach(function (page, index) {
    var item = document.createElement("div");
    item.className = "thumb" + (index === state.page ? " current" : "");
    item.dataset.index = index;
    var box = document.createElement("div");
    box.className = "box";
    box.style.width = width + "px";
    box.style.height = height + "px";
    if (page.BackgroundImage) {
      box.style.backgroundImage = "url('" + templateUrl(page.BackgroundImage) + "')";
      box.style.backgroundSize = "100% 100%";
    }
    var caption = document.createElement("span");
    caption.textContent = Layout.pageCaption(book, index);
    item.appendChild(box);
    item.appendChild(caption);
    strip.appendChild(item);
  });
}

// A turn moves the strip's mark; the strip is built again only when the pages change.
function markCurrentThumb() {
  var items = document.querySelectorAll("#pageStrip .thumb");
  if (items.length !== state.book.Pages.length) { renderPageStrip(); return; }
  Array.prototype.forEach.call(document.querySelectorAll("#pageStrip .thumb.current"), function (item) {
    item.classList.remove("current");
  });
  items[state.page].classList.add("current");
}

// A press on a thumbnail turns to that page; a drag puts the page where it is released. The
// gesture is the photo panel's: a press becomes a drag once the pointer has gone a few pixels.
var stripDrag = new PhotoDragging.PhotoDrag(6);
function bindPageStrip() {
  var strip = document.getElementById("pageStrip");
  var pressed = -1;
  strip.addEventListener("pointerdown", function (event) {
    var item = event.target.closest(".thumb");
    if (!item || !stripDrag.press(item.dataset.index, event.pointerId, event.clientX, event.clientY, event.button)) return;
    event.preventDefault();
    pressed = Number(item.dataset.index);
  });
  document.addEventListener("pointermove", function (event) {
    if (pressed < 0) return;
    if (event.buttons === 0) { stripDrag.cancel(); endStripDrag(); pressed = -1; return; }
    if (stripDrag.move(event.pointerId, event.clientX, event.clientY)) markStripTarget(pressed, thumbAt(event));
  });
  document.addEventListener("pointerup", function (event) {
    if (pressed < 0) return;
    var from = pressed;
    pressed = -1;
    var dragged = stripDrag.release(event.pointerId, event.clientX, event.clientY);
    endStripDrag();
    if (dragged === null) {
      var item = event.target.closest && event.target.closest(".thumb");
      if (item && Number(item.dataset.index) === from) showPage(from);
      return;
    }
    var to = thumbAt(event);
    if (to >= 0 && to !== from) movePage(from, to);
  });
}

function thumbAt(event) {
  var items = document.querySelectorAll("#pageStrip .thumb");
  for (var i = 0; i < items.length; i++) {
    var r = items[i].getBoundingClientRect();
    if (event.clientX >= r.left && event.clientX < r.right && event.clientY >= r.top - 20 && event.clientY < r.bottom + 20) return i;
  }
  return -1;
}

function markStripTarget(from, index) {
  Array.prototype.forEach.call(document.querySelectorAll("#pageStrip .thumb"), function (item, i) {
    item.classList.toggle("dropTarget", i === index && index !== from);
    item.classList.toggle("dragged", i === from);
  });
}

function endStripDrag() {
  Array.prototype.forEach.call(document.querySelectorAll("#pageStrip .thumb"), function (item) {
    item.classList.remove("dropTarget", "dragged");
  });
}

// ---- the pages ----

function limits() { return Pages.limits(state.book, state.templatePageCount, state.config.ProdArgs); }

function addPage(copy) {
  var refusal = Pages.addRefusal(state.book, limits());
  if (refusal) { notify(refusal); return Promise.resolve(false); }
  var at = state.page;
  var index = -1;
  return commit(function () { index = copy ? Pages.duplicate(state.book, at) : Pages.addAfter(state.book, at); })
    .then(function () { return showPage(index); }).then(function () { return true; });
}

function removePage() {
  var refusal = Pages.removeRefusal(state.book, limits(), state.page);
  if (refusal) { notify(refusal); return Promise.resolve(false); }
  var index = -1;
  return commit(function () { index = Pages.remove(state.book, state.page); })
    .then(function () { return showPage(index); }).then(function () { return true; });
}

function movePage(from, to) {
  var lim = limits();
  if (from < lim.firstRemovable || to < lim.firstRemovable) { notify("封面固定在第一位"); return Promise.resolve(false); }
  var index = -1;
  return commit(function () { index = Pages.move(state.book, from, to, lim); })
    .then(function () { return showPage(index); });
}

// ---- photos ----

// The photo panel: its items are made again only when the photos change; a change of the
// work only moves the "已用" marks (a large work lists hundreds of photos).
function renderPhotoPanel() {
  var list = document.getElementById("photoList");
  if (!state.photos.length) {
    list.innerHTML = '<div class="hint">导入照片后，把照片拖到页面的相框里。</div>';
    return;
  }
  var used = {};
  (state.book ? state.book.Pages : []).forEach(function (page) {
    page.Photos.forEach(function (f) { used[Layout.photoFileName(f.PhotoSrc)] = true; });
  });
  var items = list.querySelectorAll(".photo");
  var same = items.length === state.photos.length && state.photos.every(function (photo, i) { return items[i].dataset.photo === photo.Path; });
  if (same) {
    state.photos.forEach(function (photo, i) { items[i].classList.toggle("used", !!used[photo.Path]); });
    return;
  }
  list.innerHTML = "";
  state.photos.forEach(function (photo) {
    var item = document.createElement("div");
    item.className = "photo" + (used[photo.Path] ? " used" : "");
    item.title = photo.Path;
    item.dataset.photo = photo.Path;
    var image = document.createElement("img");
    // Only the thumbnails scrolled near are fetched and decoded.
    image.loading = "lazy";
    image.decoding = "async";
    image.src = localUrl(reducedPhoto(photo.Path));
    image.draggable = false;
    item.appendChild(image);
    list.appendChild(item);
  });
}

// Each change is recorded and made in one turn, after anything it waits for: nothing else
// (a save among them) sees the work between the two. The frame is looked up again then.
function placePhoto(pageIndex, frameIndex, name) {
  var frameNow = function () { return state.book.Pages[pageIndex] && state.book.Pages[pageIndex].Photos[frameIndex]; };
  var first = frameNow();
  if (!first) return Promise.resolve(false);
  var id = first._id;
  return photoNaturalSize(localUrl(reducedPhoto(name))).then(function (size) {
    var found = Elements.find(state.book, id);
    if (!found) return false;
    return commit(function () {
      var frame = found.model;
      frame.PhotoSrc = name;
      if (size) Object.assign(frame, Layout.coverFrame(frame, size.width, size.height));
      else frame.ContentWidth = frame.cutW = 0;
    }).then(function () { return true; });
  });
}

// The host turns the copy; its answer lands on the frame as it is then, if it is still there.
function turnSelectedPhoto() {
  var found = selectedFound().filter(function (f) { return f.kind === "photo" && f.model.PhotoSrc; })[0];
  if (!found) return;
  var id = found.model._id, src = found.model.PhotoSrc;
  var name = Layout.photoFileName(src);
  var turns = (Layout.quarterTurns(src) + 1) % 4;
  var done = turns ? call("RotateOneUserPhoto", [reducedPhoto(name), "RFLIP" + turns]) : Promise.resolve();
  done.then(function () {
    var now = Elements.find(state.book, id);
    if (!now || now.model.PhotoSrc !== src) return;
    commit(function () {
      now.model.PhotoSrc = turns ? name + "RFLIP" + turns : name;
      now.model.ContentWidth = 0;
    });
  });
}

function flipSelectedPhotos() {
  var frames = selectedFound().filter(function (f) { return f.kind === "photo" && f.model.PhotoSrc; });
  if (!frames.length) return;
  commit(function () {
    frames.forEach(function (f) {
      var photo = f.model;
      photo.HorizontalTurn = !photo.HorizontalTurn;
      photo.cutX = Math.max(0, photo.ContentWidth - photo.cutW - photo.cutX);
    });
  });
}

function clearSelectedPhotos() {
  var frames = selectedFound().filter(function (f) { return f.kind === "photo" && f.model.PhotoSrc; });
  if (!frames.length) return;
  commit(function () {
    frames.forEach(function (f) { f.model.PhotoSrc = ""; f.model.ContentWidth = f.model.ContentHeight = 0; f.model.cutW = f.model.cutH = 0; });
  });
}

function deleteSelected() {
  var ids = state.selected.slice();
  if (!ids.length) return;
  commit(function () { Elements.remove(state.book, ids); });
  select([]);
}

function nudgeSelected(step) {
  var found = selectedFound().filter(function (f) { return !f.model.isLocked; });
  if (!found.length) return false;
  commit(function () { found.forEach(function (f) { f.model.X += step.dx; f.model.Y += step.dy; }); });
  return true;
}

function addText() {
  var page = currentPage(), book = state.book;
  var font = state.fonts.length ? state.fonts[0].FontName : "";
  var text = Elements.newText(book.EditWidth, book.EditHeight, Materials.topLayer(page) + 1, font);
  commit(function () { currentPage().Texts.push(text); }).then(function () { select([text._id]); });
}

// ---- dragging a photo from the panel onto a frame ----

var photoDrag = new PhotoDragging.PhotoDrag(4);
var dropHighlight = null;

function bindPhotoDrag() {
  var ghost = document.getElementById("dragGhost");
  document.getElementById("photoList").addEventListener("pointerdown", function (event) {
    var item = event.target.closest(".photo");
    if (!item || !state.book || state.saving) return;
    if (!photoDrag.press(item.dataset.photo, event.pointerId, event.clientX, event.clientY, event.button)) return;
    event.preventDefault();  // no text selection, no focus change
    endPhotoDrag();  // the ghost of a drag whose release never came
    ghost.querySelector("img").src = item.querySelector("img").src;
  });
  document.addEventListener("pointermove", function (event) {
    // No button held: the release went elsewhere (outside the window); the drag is over.
    if (event.buttons === 0) { photoDrag.cancel(); endPhotoDrag(); return; }
    if (!photoDrag.move(event.pointerId, event.clientX, event.clientY)) return;
    ghost.hidden = false;
    ghost.style.left = event.clientX + "px";
    ghost.style.top = event.clientY + "px";
    var frame = dropFrame(event);
    ghost.classList.toggle("over", frame >= 0);
    highlightFrame(frame);
  });
  document.addEventListener("pointerup", function (event) {
    var name = photoDrag.release(event.pointerId, event.clientX, event.clientY);
    var frame = name ? dropFrame(event) : -1;
    endPhotoDrag();
    if (frame >= 0) placePhoto(state.page, frame, name);
  });
  document.addEventListener("pointercancel", function () { photoDrag.cancel(); endPhotoDrag(); });
  document.addEventListener("keydown", function (event) {
    if (event.key === "Escape" && photoDrag.cancel()) endPhotoDrag();
  });
  // The thumbnails are no source of the browser's own drag.
  document.getElementById("photoList").addEventListener("dragstart", function (event) { event.preventDefault(); });
}

function endPhotoDrag() {
  var ghost = document.getElementById("dragGhost");
  ghost.hidden = true;
  ghost.classList.remove("over");
  highlightFrame(-1);
}

// The frame of the page on show under the pointer's place in the window; -1 off the page.
function dropFrame(event) {
  if (!stage) return -1;
  var box = stage.container().getBoundingClientRect();
  if (event.clientX < box.left || event.clientX >= box.right || event.clientY < box.top || event.clientY >= box.bottom) return -1;
  return frameAt({ x: event.clientX - box.left, y: event.clientY - box.top });
}

function highlightFrame(index) {
  var frame = index >= 0 ? currentPage().Photos[index] : null;
  if (!frame) {
    if (dropHighlight && dropHighlight.visible()) { dropHighlight.visible(false); guideLayer.batchDraw(); }
    return;
  }
  if (!dropHighlight || dropHighlight.getLayer() !== guideLayer) {
    dropHighlight = new Konva.Rect({ fill: "rgba(224,123,57,.25)", stroke: "#e07b39", listening: false });
    guideLayer.add(dropHighlight);
  }
  dropHighlight.setAttrs({ visible: true, x: pageOrigin.x + frame.X * viewFactor, y: pageOrigin.y + frame.Y * viewFactor,
                           width: frame.Width * viewFactor, height: frame.Height * viewFactor,
                           rotation: frame.Rotation || 0, strokeWidth: 3 });
  guideLayer.batchDraw();
}

// The host's answer to "ImportPhotos".
function importBack(listXml) {
  var added = Protocol.parseImagesList(listXml);
  addPhotos(added);
  renderPhotoPanel();
  setStatus("已导入" + added.length + "张照片");
}

function autoFill() {
  var placed = Layout.autoFill(state.book, state.photos.map(function (p) { return p.Path; }));
  if (!placed.length) { setStatus("没有可填充的空白相框"); return Promise.resolve(0); }
  var ids = placed.map(function (p) { return state.book.Pages[p.page].Photos[p.frame]._id; });
  return Promise.all(placed.map(function (p) { return photoNaturalSize(localUrl(reducedPhoto(p.photo))); })).then(function (loaded) {
    return commit(function () {
      placed.forEach(function (p, i) {
        var found = Elements.find(state.book, ids[i]);
        if (!found || found.model.PhotoSrc) return;
        found.model.PhotoSrc = p.photo;
        if (loaded[i]) Object.assign(found.model, Layout.coverFrame(found.model, loaded[i].width, loaded[i].height));
      });
    }).then(function () { return placed.length; });
  });
}

// ---- materials ----

// The dialog opens on the type asked for and marks the materials the work already uses (the
// host refuses an empty text, so a work without any names none by a word of its own).
function askMaterials(type) {
  document.getElementById("materialMenu").hidden = true;
  var held = Materials.keysOf(state.book).join(";");
  call("getMoreMaterial", [type, state.book.SizeId || 0, type === 0 ? Materials.FONTS : held || "MoreMaterial"]);
}

// The host's "getMoreMaterialBack": the downloaded pictures land on the page on show then.
function materialsBack(args) {
  var choice = Materials.parseChoice(args[0], args[1]);
  if (!choice || !choice.keys.length) return Promise.resolve();
  var sizes = {};
  return Promise.all(choice.keys.map(function (key) {
    return loadImage(templateUrl(key)).then(function (image) { if (image) sizes[key] = { width: image.width, height: image.height }; });
  })).then(function () {
    var result = null;
    var book = state.book;
    return commit(function () {
      var frames = selectedFound().filter(function (f) { return f.kind === "photo"; }).map(function (f) { return f.model; });
      result = Materials.apply(currentPage(), choice, frames, {
        sizeOf: function (key) { return sizes[key] || null; }, pageWidth: book.EditWidth, pageHeight: book.EditHeight,
        centre: { x: book.EditWidth * (Layout.isSpreadBook(book) ? 0.75 : 0.5), y: book.EditHeight / 2 }
      });
    }).then(function () {
      if (result.added.length) select(result.added.map(function (s) { return s._id; }));
      renderPageStrip();
      setStatus(result.added.length ? "已添加" + result.added.length + "个装饰" : result.background ? "已更换背景" :
                result.dressed ? "已为" + result.dressed + "个相框换装" : "素材已下载");
    });
  });
}

// ---- properties ----

function updateProperties() {
  var found = selectedFound();
  var one = found.length === 1 ? found[0] : null;
  document.getElementById("noSelection").hidden = found.length > 0;
  document.getElementById("elementProperties").hidden = found.length === 0;
  document.getElementById("photoProperties").hidden = !(one && one.kind === "photo");
  document.getElementById("textProperties").hidden = !(one && one.kind === "text");
  if (!one) return;
  var model = one.model;
  if (one.kind === "photo") {
    var zoom = model.ContentWidth > 0 ? Math.round(100 * Math.max(model.ContentWidth / model.cutW, model.ContentHeight / model.cutH) /
      Math.max(1, Math.min(model.ContentWidth / model.cutW, model.ContentHeight / model.cutH))) : 100;
    document.getElementById("photoZoom").value = String(Math.max(100, zoom));
    document.getElementById("lowResolution").hidden = state.lowResolution.indexOf(model._id) < 0;
  } else if (one.kind === "text") {
    document.getElementById("textValue").value = model.Text;
    document.getElementById("fontFamily").value = model.FontFamily;
    document.getElementById("fontSize").value = parseInt(model.FontSize, 10) || 12;
    document.getElementById("fontBold").checked = !!model.FontBold;
    document.getElementById("vertical").checked = !!model.DirectionVertical;
    document.getElementById("fontColor").value = colour(model.FontColor, "#000000");
    Array.prototype.forEach.call(document.querySelectorAll(".row.align button"), function (b) {
      b.classList.toggle("active", String(model.FontAlign || "center").toLowerCase() === b.dataset.align);
    });
  }
}

function buildFontChoices() {
  var select = document.getElementById("fontFamily");
  select.innerHTML = "";
  var names = state.fonts.map(function (f) { return f.FontName; });
  state.book.Pages.forEach(function (page) {
    page.Texts.forEach(function (t) { if (t.FontFamily && names.indexOf(t.FontFamily) < 0) names.push(t.FontFamily); });
  });
  names.forEach(function (name) {
    var option = document.createElement("option");
    option.value = option.textContent = name;
    select.appendChild(option);
  });
}

function editText(id, values) {
  var found = Elements.find(state.book, id);
  if (!found) return Promise.resolve(false);
  return commit(function () {
    var now = Elements.find(state.book, id);
    if (now) Object.keys(values).forEach(function (key) { now.model[key] = values[key]; });
  }).then(function () { return true; });
}

function editTextInPlace(id) {
  var found = Elements.find(state.book, id);
  if (!found) return;
  var text = found.model;
  select([id]);
  var editor = document.getElementById("textEditor");
  editor.value = text.Text;
  editor.style.left = (pageOrigin.x + text.X * viewFactor) + "px";
  editor.style.top = (pageOrigin.y + text.Y * viewFactor) + "px";
  editor.style.width = Math.max(80, text.Width * viewFactor) + "px";
  editor.style.height = Math.max(28, text.Height * viewFactor) + "px";
  editor.style.transform = "rotate(" + (text.Rotation || 0) + "deg)";
  editor.style.display = "block";
  editor.focus();
  var before = text.Text;
  var finish = function () {
    editor.removeEventListener("blur", finish);
    editor.style.display = "none";
    if (editor.value !== before) editText(id, { Text: editor.value });
  };
  editor.addEventListener("blur", finish);
  editor.onkeydown = function (event) {
    if (event.key === "Escape") { editor.value = before; editor.blur(); }
    if (event.key === "Enter" && !event.shiftKey) { event.preventDefault(); editor.blur(); }
  };
}

function selectedTextId() {
  var one = selectedFound();
  return one.length === 1 && one[0].kind === "text" ? one[0].model._id : null;
}

function bindProperties() {
  var textField = function (id, key, read) {
    document.getElementById(id).addEventListener("change", function (event) {
      var textId = selectedTextId();
      if (!textId) return;
      var values = {};
      values[key] = read(event.target);
      editText(textId, values);
    });
  };
  textField("textValue", "Text", function (e) { return e.value; });
  textField("fontFamily", "FontFamily", function (e) { return e.value; });
  textField("fontSize", "FontSize", function (e) { return String(Math.max(6, parseInt(e.value, 10) || 12)); });
  textField("fontBold", "FontBold", function (e) { return e.checked; });
  textField("vertical", "DirectionVertical", function (e) { return e.checked; });
  textField("fontColor", "FontColor", function (e) { return parseInt(e.value.slice(1), 16); });
  Array.prototype.forEach.call(document.querySelectorAll(".row.align button"), function (button) {
    button.onclick = function () {
      var textId = selectedTextId();
      if (textId) editText(textId, { FontAlign: button.dataset.align });
    };
  });
  // The slider sets the zoom against the smallest that still fills the frame.
  document.getElementById("photoZoom").addEventListener("input", function (event) {
    var photo = selectedFound().filter(function (f) { return f.kind === "photo"; })[0];
    if (!photo || !photo.model.PhotoSrc || !(photo.model.ContentWidth > 0)) return;
    var model = photo.model;
    var base = Math.max(model.cutW / model.ContentWidth, model.cutH / model.ContentHeight);
    zoomPhoto(model._id, Number(event.target.value) / 100 * base);
  });
  document.getElementById("photoZoom").addEventListener("change", endZoom);
  document.getElementById("turnPhoto").onclick = turnSelectedPhoto;
  document.getElementById("flipPhoto").onclick = flipSelectedPhotos;
  document.getElementById("clearPhoto").onclick = clearSelectedPhotos;
  document.getElementById("deleteElement").onclick = deleteSelected;
}

// ---- undo ----

function snapshot() { return JSON.stringify(state.book); }

function restore(text) {
  if (!text) return Promise.resolve();
  var keep = state.selected;
  state.book = JSON.parse(text);
  var page = Math.max(0, Math.min(state.page, state.book.Pages.length - 1));
  var same = page === state.page;
  state.page = page;
  prefetcher.reset();
  updateCaption();
  renderPageStrip();
  renderPhotoPanel();
  return render().then(function () { select(same ? keep : []); updateButtons(); });
}

function undo() { return restore(history.undo(snapshot())); }
function redo() { return restore(history.redo(snapshot())); }

function updateButtons() {
  document.getElementById("undo").disabled = !history.canUndo();
  document.getElementById("redo").disabled = !history.canRedo();
}

function changed(skipRender) {
  prefetcher.reset();
  renderPhotoPanel();
  renderPageStrip();
  updateCaption();
  updateProperties();
  updateButtons();
  return skipRender ? Promise.resolve() : render().then(function () { select(state.selected); });
}

// ---- saving, preview, album ----

// The work as the host takes it ("SaveGood", and the journal).
function bookText() {
  state.book.PageCount = state.book.Pages.length;
  return BookXml.writeBook(state.book);
}

// The picture of a page as PNG Base64 (no data-URL prefix), at most `width` pixels wide.
function pagePicture(index, width) {
  var book = state.book;
  var holder = document.createElement("div");
  holder.style.cssText = "position:absolute;left:-10000px;top:0";
  document.body.appendChild(holder);
  var factor = width / Math.max(1, book.EditWidth);
  var off = new Konva.Stage({ container: holder, width: Math.round(book.EditWidth * factor), height: Math.round(book.EditHeight * factor) });
  var offLayer = new Konva.Layer();
  off.add(offLayer);
  return drawPage(book.Pages[index], book, true, null, factor).then(function (group) {
    group.scale({ x: factor, y: factor });
    offLayer.add(group);
    offLayer.draw();
    var data = off.toDataURL({ mimeType: "image/png", pixelRatio: 1 });
    off.destroy();
    holder.remove();
    return data.replace(/^data:image\/png;base64,/, "");
  });
}

// Hands the work to the host ("SaveGood"), asked for by the host ("SaveCallBack") or by the
// customer's save and cart buttons alike; the host takes it from there and tells the outcome.
function save(toCard) {
  setSaving(+1);
  setBusy("正在整理作品……");
  journal.drop();
  return pagePicture(0, 400).then(function (cover) {
    setBusy(null);
    return call("SaveGood", [toCard, bookText(), cover || "iVBORw0KGgo="]);
  }).catch(function (error) { setBusy(null); setStatus("保存失败：" + error.message); })
    .then(function () { setSaving(-1); });
}

// The customer's own save and cart buttons: photos that print too coarsely are told first,
// and the customer may go on.
function saveFromButton(toCard) {
  if (!state.book || state.saving) return Promise.resolve();
  return countLowResolution().then(function (count) {
    if (!count) return save(toCard);
    return askQuality(Quality.summary(count)).then(function (goOn) { return goOn ? save(toCard) : null; });
  });
}

// A save the host asks for ("SaveCallBack": its save, cart and export, or leaving with a save)
// tells of coarse photos as the buttons do; going back to edit answers "SaveCancelled", so that
// the host stops waiting for the work (and a close that asked for it stays open).
function saveAskedByHost(toCard) {
  if (!state.book) return save(toCard);
  return countLowResolution().then(function (count) {
    if (!count) return save(toCard);
    return askQuality(Quality.summary(count)).then(function (goOn) {
      return goOn ? save(toCard) : call("SaveCancelled").catch(function () {});
    });
  });
}

function countLowResolution() {
  var frames = [];
  state.book.Pages.forEach(function (page) { page.Photos.forEach(function (f) { if (f.PhotoSrc) frames.push(f); }); });
  return Promise.all(frames.map(function (f) { return photoNaturalSize(photoUrl(f.PhotoSrc)); })).then(function (loaded) {
    var sizes = {};
    frames.forEach(function (f, i) { if (loaded[i]) sizes[f.PhotoSrc] = photoSize(f.PhotoSrc, loaded[i]); });
    return Quality.lowResolutionIds(state.book, function (name, turns) {
      return sizes[turns ? name + "RFLIP" + turns : name] || null;
    }).length;
  });
}

function askQuality(text) {
  var dialog = document.getElementById("qualityDialog");
  document.getElementById("qualityText").textContent = text + "，印刷可能不清晰。仍要继续吗？";
  dialog.hidden = false;
  return new Promise(function (resolve) {
    document.getElementById("qualityGoOn").onclick = function () { dialog.hidden = true; resolve(true); };
    document.getElementById("qualityBack").onclick = function () { dialog.hidden = true; resolve(false); };
  });
}

// The buttons are out of use while a save is on its way.
function setSaving(step) {
  state.saving += step;
  document.getElementById("saveWork").disabled = state.saving > 0;
  document.getElementById("addToCart").disabled = state.saving > 0;
}

// The host learns of every change of the work, so that it asks to save what changed since
// the last save, and keeps the journal of it. Loading, page turns and selections are no change.
function reportChange() {
  state.changeReports++;
  call("WorkChanged").catch(function () {});
  journal.changed();
}

function allPagePictures(width) {
  var pictures = [];
  return state.book.Pages.reduce(function (chain, page, index) {
    return chain.then(function () { return pagePicture(index, width); }).then(function (p) { pictures.push(p); });
  }, Promise.resolve()).then(function () { return pictures; });
}

function preview() {
  setBusy("正在生成预览……");
  return allPagePictures(1000).then(function (pictures) {
    setBusy(null);
    var previewXml = '<book typeId="' + Math.trunc(state.book.BookType) + '" pagenumber="' + pictures.length + '"/>';
    return call("PreViewWork", [previewXml, pictures.join(":")]);
  });
}

function saveAllPreviews() {
  setBusy("正在生成电子相册……");
  return allPagePictures(1600).then(function (pictures) {
    setBusy(null);
    return call("SaveAllPreviewImg", [pictures.join(";")]);
  });
}

// ---- the host's calls: these names and no others ----

var IMPORT_CALLBACK = "importBack";
var hostCalls = {
  SaveCallBack: function (args) { return saveAskedByHost(args[0] === "1" ? "1" : "0"); },
  PreviewCallBack: function () { return preview(); },
  SaveAllPreviewImgCallBack: function () { return saveAllPreviews(); },
  getMoreMaterialBack: materialsBack
};
hostCalls[IMPORT_CALLBACK] = function (args) { return importBack(args[0] || ""); };
window.albumistMovie = { callFunction: HostLink.dispatcher(hostCalls) };

// ---- the rest of the page ----

function setStatus(text) { document.getElementById("status").textContent = text || ""; }

// A message the customer should not miss (a limit reached): shown over the page a while.
var noticeTimer = null;
function notify(text) {
  setStatus(text);
  var notice = document.getElementById("notice");
  notice.textContent = text;
  notice.hidden = false;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(function () { notice.hidden = true; }, 3500);
}

function setBusy(text) {
  document.getElementById("busy").hidden = !text;
  if (text) document.getElementById("busyText").textContent = text;
}

function bindToolbar() {
  document.getElementById("importPhotos").onclick = function () {
    call("ImportPhotos", [state.config.WorkID || "0", importScale(), IMPORT_CALLBACK]);
  };
  document.getElementById("autoFill").onclick = autoFill;
  document.getElementById("undo").onclick = undo;
  document.getElementById("redo").onclick = redo;
  document.getElementById("addPage").onclick = function () { addPage(false); };
  document.getElementById("copyPage").onclick = function () { addPage(true); };
  document.getElementById("removePage").onclick = removePage;
  document.getElementById("addText").onclick = addText;
  var menu = document.getElementById("materialMenu");
  document.getElementById("moreMaterial").onclick = function () { menu.hidden = !menu.hidden; };
  Array.prototype.forEach.call(menu.querySelectorAll("button"), function (button) {
    button.onclick = function () { askMaterials(Number(button.dataset.type)); };
  });
  document.getElementById("saveWork").onclick = function () { saveFromButton("0"); };
  document.getElementById("addToCart").onclick = function () { saveFromButton("1"); };
  document.addEventListener("keydown", onKey);
  updateButtons();
}

function onKey(event) {
  if (event.target.tagName === "TEXTAREA" || event.target.tagName === "INPUT" || event.target.tagName === "SELECT") return;
  if (!document.getElementById("busy").hidden || !state.book || !stage) return;
  var key = event.key, ctrl = event.ctrlKey || event.metaKey;
  if (ctrl && key.toLowerCase() === "z" && !event.shiftKey) { event.preventDefault(); undo(); return; }
  if (ctrl && (key.toLowerCase() === "y" || (key.toLowerCase() === "z" && event.shiftKey))) { event.preventDefault(); redo(); return; }
  if (key === "Delete" || key === "Backspace") { event.preventDefault(); deleteSelected(); return; }
  if (key === "Escape") { select([]); return; }
  var step = Geometry.nudge(key, event.shiftKey);
  if (step && state.selected.length) { event.preventDefault(); nudgeSelected(step); return; }
  if (key === "PageDown" || key === "ArrowRight") showPage(state.page + 1);
  if (key === "PageUp" || key === "ArrowLeft") showPage(state.page - 1);
}

// Hooks for the client's own tests and tools. The readers tell what the page holds and where
// things are drawn; tests act only with mouse and keys. showPage serves the benchmark, which
// times page turns without a hand.
function windowPoint(x, y) {
  var box = stage.container().getBoundingClientRect();
  return { x: box.left + x, y: box.top + y };
}

window.editorTest = {
  state: function () { return { page: state.page, pages: state.book ? state.book.Pages.length : 0, photos: state.photos.length }; },
  // What the customer is doing: the selection, the marks, guides and messages on show.
  editing: function () {
    return { selected: selectedFound().map(function (f) { return { kind: f.kind, index: f.index }; }),
             lowResolution: state.lowResolution.length, journalWrites: state.journalWrites,
             safeArea: !!(pageGroup && pageGroup.findOne(".safeArea") && pageGroup.findOne(".safeArea").visible()),
             guides: guideLayer ? guideLayer.find(".guide").length : 0, viewFactor: viewFactor,
             canUndo: history.canUndo(), notice: document.getElementById("notice").hidden ? "" : document.getElementById("notice").textContent };
  },
  changeReports: function () { return state.changeReports; },
  // The upright box an element of the page on show covers in the window ("photo", "text" or
  // "stamp", its index): its middle is the element's, turned or not.
  elementBox: function (kind, index) {
    var list = currentPage()[Elements.LISTS[kind]];
    var model = list && list[index];
    if (!model || !stage) return null;
    var box = Geometry.boundingBox(model);
    var at = windowPoint(pageOrigin.x + box.x * viewFactor, pageOrigin.y + box.y * viewFactor);
    return { x: at.x, y: at.y, w: box.w * viewFactor, h: box.h * viewFactor, rotation: model.Rotation || 0 };
  },
  // The middle of a handle of the selection ("top-left", "bottom-right", "rotater", …) in the window.
  handle: function (name) {
    var anchor = transformer && transformer.nodes().length ? transformer.findOne("." + name) : null;
    if (!anchor || !anchor.visible()) return null;
    var r = anchor.getClientRect();
    return windowPoint(r.x + r.width / 2, r.y + r.height / 2);
  },
  // The middle of a page's thumbnail in the strip, in the window.
  thumb: function (index) {
    var item = document.querySelectorAll("#pageStrip .thumb")[index];
    if (!item) return null;
    var r = item.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  },
  book: function () { return BookXml.writeBook(state.book); },
  photoNames: function () { return state.photos.map(function (p) { return p.Path; }); },
  showPage: function (index) { return showPage(index); }
};

bindToolbar();
bindProperties();
bindPhotoDrag();
bindPageStrip();
albumistHost.ready.then(start);
