// The work designer: shows the work's pages and lets the customer place, move, size, turn and
// remove everything on them; speaks with the host only through the call protocol. This file
// only wires the parts together: the store holds the work, actions change it, the views draw it.
import * as Pages from "./pages.js";
import * as PhotoFacts from "./photofacts.js";
import * as Quality from "./quality.js";
import * as Prefetch from "./prefetch.js";
import { Store } from "./store.js";
import { createActions } from "./actions/index.js";
import { WorkSession } from "./worksession.js";
import { Pictures } from "./view/pictures.js";
import { pagePicture } from "./view/pagedrawing.js";
import { Canvas } from "./view/canvas.js";
import { Gestures } from "./view/gestures.js";
import { PageStrip } from "./view/pagestrip.js";
import { PhotoPanel } from "./view/photopanel.js";
import { Properties } from "./view/properties.js";
import { Toolbar } from "./view/toolbar.js";
import { LayoutPanel } from "./view/layoutpanel.js";
import { CalendarBar } from "./view/calendarbar.js";
import { installTestHooks } from "./view/testhooks.js";
import * as Notices from "./view/notices.js";
import * as HostLink from "../../shared/hostlink.js";

// The spreads readied around the one on show, and how many at once.
const PREFETCH_RADIUS = 8, PREFETCH_PARALLEL = 2;

const store = new Store();
const session = new WorkSession(store, function (request) { return window.albumistHost.flashCall(request); });
const pictures = new Pictures(function () { return { config: session.config, book: store.state.book }; }, session.call);
const drawing = {
  pictures: pictures,
  photoReduction: function (src) { return session.photoReduction(src); },
  photoFocus: function (src) { return PhotoFacts.focusOf(store.state.photos, src); },
  printScale: function (book) { return Quality.unitsPerPixel(book, session.config.ProdArgs); },
  printSizeNamed: function () { return !!Quality.printSizeOf(session.config.ProdArgs); },
  interactive: function (node, model, kind) { return gestures.interactive(node, model, kind); },
  editText: function (id) { gestures.editTextInPlace(id); }
};
const drawPicture = function (page, width, mimeType) {
  return pagePicture(page, width, Object.assign({}, drawing, { book: store.state.book, mimeType: mimeType }));
};
session.pictures = pictures;
session.pagePicture = drawPicture;

const actions = createActions(store, {
  store: store,
  limits: function (book) { return Pages.limits(book, session.templatePageCount, session.config.ProdArgs); },
  fonts: function () { return session.fonts; },
  photoSize: function (src) { return pictures.photoSize(src); },
  knownPhotoSize: function (src) { return pictures.knownPhotoSize(src); },
  turnPhotoCopy: function (name, turns) { return session.call("RotateOneUserPhoto", [pictures.reducedPhoto(name), "RFLIP" + turns]); },
  materialSize: function (key) {
    return pictures.loadImage(pictures.templateUrl(key)).then(function (image) {
      return image ? { width: image.width, height: image.height } : null;
    });
  },
  templatePages: function () { return session.templatePages; },
  calendarMonths: function (year, month, count) { return session.calendarMonths(year, month, count); },
  notify: Notices.notify,
  status: Notices.setStatus
}, session);
session.actions = actions;

let canvas = null, gestures = null, strip = null, panel = null, properties = null, toolbar = null, layouts = null, calendarBar = null;
let drawingPage = null;  // the canvas's drawing under way, if any
const actionTimes = [];  // { action, ms }: from an action's start to the page drawn after it
const prefetcher = new Prefetch.Prefetcher(readySpread, PREFETCH_PARALLEL);

// Everything a spread draws with, fetched, decoded and drawn by the host, so that showing it
// takes only the drawing; what fails is asked again when the spread is shown.
function readySpread(index) {
  const book = store.state.book, page = book && book.Pages[index];
  if (!page) return Promise.resolve();
  const waits = [];
  const factor = canvas ? canvas.viewFactor : 1;
  if (page.BackgroundImage) waits.push(pictures.loadImage(pictures.templateUrl(page.BackgroundImage)));
  page.Photos.forEach(function (photo) {
    if (photo.PhotoSrc) waits.push(pictures.loadPhoto(pictures.photoUrl(photo.PhotoSrc), Pictures.pictureWidth(photo, factor)));
    if (photo.MaskSrc) waits.push(pictures.loadImage(pictures.templateUrl(photo.MaskSrc)));
    if (photo.BorderSrc) waits.push(pictures.loadImage(pictures.templateUrl(photo.BorderSrc)));
  });
  page.Stamps.forEach(function (stamp) { waits.push(pictures.loadImage(pictures.templateUrl(stamp.StampSource))); });
  page.Texts.forEach(function (text) { waits.push(pictures.textPicture(text)); });
  return Promise.all(waits);
}

function updateCaption() {
  const state = store.state;
  document.getElementById("pageCaption").textContent = Pages.caption(state.book, state.page);
}

// Every view hears of every change and draws what concerns it.
function changed(change) {
  if (!canvas) return;
  // A gesture changes the work at every move of the pointer: only the canvas follows it; the
  // rest catches up when the gesture ends and its step is recorded.
  if (store.inGesture) {
    canvas.update(change, true);
    return;
  }
  // The step a gesture ends with: the work changed, though the canvas has drawn it already.
  const settled = change.step && !change.book ? Object.assign({}, change, { book: true }) : change;
  if (settled.book) prefetcher.reset();
  const drawn = canvas.update(change, false);
  if (change.book || change.page) {
    drawingPage = drawn;
    const started = actions.startedAt[change.action];
    drawn.then(function () {
      if (drawingPage === drawn) drawingPage = null;
      if (started !== undefined) actionTimes.push({ action: change.action, ms: performance.now() - started });
      prefetcher.focus(store.state.page, store.state.book.Pages.length, PREFETCH_RADIUS);
    });
    updateCaption();
  } else if (settled.book) {
    prefetcher.focus(store.state.page, store.state.book.Pages.length, PREFETCH_RADIUS);
  }
  strip.update(settled);
  panel.update(settled);
  layouts.update(settled);
  properties.update();
  toolbar.update();
  calendarBar.update();
}

function start() {
  Notices.setBusy("正在打开作品……");
  session.open(function (name) { return pictures.readWorkText(name); }).then(function () {
    canvas = new Canvas(store, document.getElementById("stage"), drawing);
    gestures = new Gestures(store, actions, canvas);
    strip = new PageStrip(store, actions, document.getElementById("pageStrip"), function (page, width) {
      return drawPicture(page, width, "image/jpeg");
    }, function () { return drawingPage !== null || store.inGesture; });
    panel = new PhotoPanel(store, actions, canvas, function (name) { return pictures.photoUrl(name); },
                           function () { return session.saving > 0; });
    properties = new Properties(store, actions, gestures, function () { return canvas.lowResolution; });
    properties.buildFontChoices(session.fonts);
    toolbar = new Toolbar(actions, function () { return Notices.isBusy() || !canvas; });
    calendarBar = new CalendarBar(store, actions);
    layouts = new LayoutPanel(store, actions, document.getElementById("layoutPanel"),
                              function () { return session.templatePages; },
                              function (src) { return pictures.knownPhotoSize(src); });
    store.subscribe(changed);
    const opening = { action: "open", book: true, page: true, selection: true, photos: false, step: false };
    canvas.update(opening, false).then(function () {
      strip.update(opening);
      updateCaption();
      toolbar.update();
      calendarBar.update();
      Notices.setBusy(null);
      window.editorReady = true;
      // What the first spread does not need follows once it is on show: the photo panel's
      // thumbnails, the spreads around it, the template's layouts.
      setTimeout(function () {
        changed({ action: "open", book: false, page: false, selection: false, photos: true, step: false });
        prefetcher.focus(store.state.page, store.state.book.Pages.length, PREFETCH_RADIUS);
        session.loadTemplatePages(store.state.book).then(function () { layouts.refresh(); });
      }, 0);
    });
  }).catch(function (error) {
    Notices.setBusy(null);
    Notices.setStatus("作品无法打开：" + error.message);
    window.editorError = String(error.message);
  });
}

// The materials menu opens and closes with its button; each entry asks for its type.
function bindMaterialMenu() {
  const menu = document.getElementById("materialMenu");
  document.getElementById("moreMaterial").addEventListener("click", function () { menu.hidden = !menu.hidden; });
  menu.querySelectorAll("button").forEach(function (button) {
    button.addEventListener("click", function () {
      menu.hidden = true;
      actions.execute("askMaterials", { type: Number(button.dataset.type) });
    });
  });
}

window.albumistMovie = { callFunction: HostLink.dispatcher(session.hostCalls()) };
installTestHooks({
  store: store, session: session, actions: actions,
  canvas: function () { return canvas; }, drawing: function () { return drawingPage; }, actionTimes: actionTimes, strip: function () { return strip; }, layouts: function () { return layouts; }
});
bindMaterialMenu();
window.albumistHost.ready.then(start);
