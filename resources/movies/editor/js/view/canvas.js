// The page on show, drawn from the store: the stage, the selection's handles, the snapping
// guides and the drop highlight. It reads the work and starts actions; it never changes the
// work itself (gestures.js turns the pointer into actions).
import Konva from "konva";
import * as Elements from "../elements.js";
import * as Geometry from "../geometry.js";
import * as Layout from "../layout.js";
import { drawPage, placePicture, cachePixelRatio } from "./pagedrawing.js";

const VIEW_MARGIN = 36;  // pixels around the page on the stage

export class Canvas {
  // `drawing`: the options drawPage needs besides the page (pictures, photoReduction, …);
  // `interactive(node, model, kind)` and `editText(id)` come from the gestures.
  constructor(store, container, drawing) {
    this.store = store;
    this.drawing = drawing;
    this.nodes = {};          // element id → its node on the canvas
    this.drawnPage = null;    // the page object the nodes show
    this.pageGroup = null;
    this.viewFactor = 1;
    this.pageOrigin = { x: 0, y: 0 };
    this.renderToken = 0;
    this.renderWanted = false;
    this.lowResolution = [];  // ids of the placed photos of the page on show that print too coarsely
    this.renderCount = 0;
    this.build(container);
  }

  build(container) {
    const box = container.parentElement;
    this.stage = new Konva.Stage({ container: container, width: box.clientWidth, height: box.clientHeight });
    this.layer = new Konva.Layer();
    this.guideLayer = new Konva.Layer({ listening: false });
    this.stage.add(this.layer);
    this.stage.add(this.guideLayer);
    this.transformer = new Konva.Transformer({
      rotationSnaps: [0, 90, 180, 270], rotationSnapTolerance: 4, anchorSize: 10, anchorStroke: "#e07b39",
      anchorFill: "#fff", borderStroke: "#e07b39", borderDash: [6, 3], rotateAnchorOffset: 28, flipEnabled: false,
      ignoreStroke: true
    });
    this.layer.add(this.transformer);
    window.addEventListener("resize", () => {
      this.stage.size({ width: box.clientWidth, height: box.clientHeight });
      this.render();
    });
  }

  get book() { return this.store.state.book; }
  currentPage() { return this.book.Pages[this.store.state.page]; }

  // What the store changed, drawn: a pan or zoom moves pictures in place; anything else on the
  // page draws it again; a selection moves the handles.
  update(change, gestureUnderway) {
    if (change.book || change.page) {
      const page = this.currentPage();
      if (page === this.drawnPage || this.movePictures(page)) this.showSelection();
      else if (gestureUnderway) this.renderWanted = true;
      else return this.render();
    } else if (change.selection) {
      this.showSelection();
    }
    return Promise.resolve();
  }

  // A gesture keeps the nodes it works on: the page is drawn when it ends.
  gestureEnded() {
    if (!this.renderWanted) return Promise.resolve();
    this.renderWanted = false;
    return this.render();
  }

  // Draws the page on show; resolves when every picture of it is on the canvas.
  render() {
    const token = ++this.renderToken;
    const book = this.book, page = this.currentPage();
    this.viewFactor = Layout.fitFactor(book, this.stage.width(), this.stage.height(), VIEW_MARGIN);
    this.pageOrigin = { x: (this.stage.width() - book.EditWidth * this.viewFactor) / 2,
                        y: (this.stage.height() - book.EditHeight * this.viewFactor) / 2 };
    const opts = Object.assign({}, this.drawing, { book: book, factor: this.viewFactor, viewFactor: this.viewFactor,
                                                   showSafeArea: this.store.state.selection.length > 0 });
    return drawPage(page, opts).then((drawn) => {
      if (token !== this.renderToken) { drawn.group.destroy(); return; }
      if (this.pageGroup) this.pageGroup.destroy();
      this.pageGroup = drawn.group;
      this.nodes = drawn.nodes;
      this.drawnPage = page;
      this.lowResolution = drawn.low;
      drawn.group.position(this.pageOrigin);
      drawn.group.scale({ x: this.viewFactor, y: this.viewFactor });
      this.layer.add(drawn.group);
      this.showSelection();
      // Drawn now, hit regions too: until then a press would find no element where the old
      // page's were, land on the stage and clear the selection.
      this.layer.draw();
      this.renderCount++;
      window.renderedPage = this.store.state.page;
      window.renderCount = this.renderCount;
    });
  }

  // When the page differs from the drawn one only in its photos' crops, the pictures move to
  // their new crops; false when it differs otherwise.
  movePictures(page) {
    const drawn = this.drawnPage;
    if (!drawn || !this.pageGroup || !samePlaces(drawn, page)) return false;
    page.Photos.forEach((frame, i) => {
      if (frame === drawn.Photos[i]) return;
      const node = this.nodes[frame._id];
      const picture = node && node.findOne(".picture");
      const size = this.drawing.pictures.knownPhotoSize(frame.PhotoSrc);
      const shown = Layout.withCrop(frame, size, this.drawing.photoFocus ? this.drawing.photoFocus(frame.PhotoSrc) : null);
      if (!picture || !shown) return;
      placePicture(picture, shown);
      const content = node.findOne(".content");
      if (content && content.isCached()) content.cache({ pixelRatio: cachePixelRatio(this.viewFactor) });
    });
    this.drawnPage = page;
    this.layer.batchDraw();
    return true;
  }

  selectedFound() {
    return this.store.state.selection.map((id) => Elements.find(this.book, id)).filter(Boolean);
  }

  // The handles on the selection: photos and decorations keep their aspect, a text box takes
  // any shape; photo frames drag as a whole only once selected.
  showSelection() {
    const selection = this.store.state.selection;
    const found = this.selectedFound().filter((f) => !f.model.isLocked && this.nodes[f.model._id]);
    const onlyTexts = found.length > 0 && found.every((f) => f.kind === "text");
    this.transformer.setAttrs({
      keepRatio: !onlyTexts,
      enabledAnchors: onlyTexts ? ["top-left", "top-center", "top-right", "middle-right", "middle-left", "bottom-left",
                                   "bottom-center", "bottom-right"] : ["top-left", "top-right", "bottom-left", "bottom-right"]
    });
    this.transformer.nodes(found.map((f) => this.nodes[f.model._id]));
    this.transformer.moveToTop();
    const safe = this.pageGroup && this.pageGroup.findOne(".safeArea");
    if (safe) safe.visible(selection.length > 0);
    // Not within the press that selected: a node made draggable then would start a drag of it.
    Promise.resolve().then(() => this.updateDraggable());
    this.layer.batchDraw();
  }

  updateDraggable() {
    const selection = this.store.state.selection;
    Object.keys(this.nodes).forEach((id) => {
      const found = Elements.find(this.book, id);
      if (found && found.kind === "photo") this.nodes[id].draggable(!found.model.isLocked && selection.indexOf(id) >= 0);
    });
  }

  // The dragged element's box onto the guides near it; the guides it touches are drawn.
  snapDragged(node, snapPixels) {
    if (this.transformer.nodes().length > 1) return;
    const found = Elements.find(this.book, node.getAttr("elementId"));
    if (!found) return;
    const book = this.book;
    const others = Elements.ofPage(this.currentPage()).filter((e) => e.id !== found.model._id).map((e) => e.model);
    const lines = Geometry.guides(book.EditWidth, book.EditHeight, Layout.isSpreadBook(book), others);
    const box = Geometry.boundingBox({ X: node.x(), Y: node.y(), Width: found.model.Width, Height: found.model.Height, Rotation: node.rotation() });
    const snapped = Geometry.snap(box, lines, snapPixels / this.viewFactor);
    node.position({ x: node.x() + snapped.dx, y: node.y() + snapped.dy });
    this.drawGuides(snapped);
  }

  drawGuides(snapped) {
    this.guideLayer.find(".guide").forEach((g) => g.destroy());
    const book = this.book, f = this.viewFactor, o = this.pageOrigin;
    const toView = (x, y) => [o.x + x * f, o.y + y * f];
    snapped.vertical.forEach((x) => {
      this.guideLayer.add(new Konva.Line({ name: "guide", points: toView(x, -20 / f).concat(toView(x, book.EditHeight + 20 / f)),
                                           stroke: "#ff2d8a", strokeWidth: 1 }));
    });
    snapped.horizontal.forEach((y) => {
      this.guideLayer.add(new Konva.Line({ name: "guide", points: toView(-20 / f, y).concat(toView(book.EditWidth + 20 / f, y)),
                                           stroke: "#ff2d8a", strokeWidth: 1 }));
    });
    this.guideLayer.batchDraw();
  }

  clearGuides() {
    this.guideLayer.find(".guide").forEach((g) => g.destroy());
    this.guideLayer.batchDraw();
  }

  // The frame under a point of the stage; -1 for none.
  frameAt(point) {
    return Layout.elementAt(this.currentPage().Photos, Layout.pagePoint(point, this.pageOrigin, this.viewFactor));
  }

  // The frame of the page on show under a point of the window; -1 off the page.
  frameAtWindow(clientX, clientY) {
    const box = this.stage.container().getBoundingClientRect();
    if (clientX < box.left || clientX >= box.right || clientY < box.top || clientY >= box.bottom) return -1;
    return this.frameAt({ x: clientX - box.left, y: clientY - box.top });
  }

  highlightFrame(index) {
    const frame = index >= 0 ? this.currentPage().Photos[index] : null;
    if (!frame) {
      if (this.dropHighlight && this.dropHighlight.visible()) { this.dropHighlight.visible(false); this.guideLayer.batchDraw(); }
      return;
    }
    if (!this.dropHighlight) {
      this.dropHighlight = new Konva.Rect({ fill: "rgba(224,123,57,.25)", stroke: "#e07b39", listening: false });
      this.guideLayer.add(this.dropHighlight);
    }
    const f = this.viewFactor, o = this.pageOrigin;
    this.dropHighlight.setAttrs({ visible: true, x: o.x + frame.X * f, y: o.y + frame.Y * f, width: frame.Width * f,
                                  height: frame.Height * f, rotation: frame.Rotation || 0, strokeWidth: 3 });
    this.guideLayer.batchDraw();
  }

  // A point of the stage in the window.
  windowPoint(x, y) {
    const box = this.stage.container().getBoundingClientRect();
    return { x: box.left + x, y: box.top + y };
  }

  // The upright box an element of the page on show covers in the window.
  elementBox(model) {
    const box = Geometry.boundingBox(model);
    const at = this.windowPoint(this.pageOrigin.x + box.x * this.viewFactor, this.pageOrigin.y + box.y * this.viewFactor);
    return { x: at.x, y: at.y, w: box.w * this.viewFactor, h: box.h * this.viewFactor, rotation: model.Rotation || 0 };
  }

  // The middle of a handle of the selection ("top-left", "rotater", …) in the window.
  handle(name) {
    const anchor = this.transformer.nodes().length ? this.transformer.findOne("." + name) : null;
    if (!anchor || !anchor.visible()) return null;
    const r = anchor.getClientRect();
    return this.windowPoint(r.x + r.width / 2, r.y + r.height / 2);
  }

  safeAreaShown() {
    const safe = this.pageGroup && this.pageGroup.findOne(".safeArea");
    return !!(safe && safe.visible());
  }

  guideCount() { return this.guideLayer.find(".guide").length; }
}

// Two versions of a page with the same elements in the same places, sizes and dress: only
// photo crops (or nothing) differ.
function samePlaces(a, b) {
  if (a.BackgroundImage !== b.BackgroundImage || a.BackgroundColor !== b.BackgroundColor) return false;
  if (a.Texts !== b.Texts && JSON.stringify(a.Texts) !== JSON.stringify(b.Texts)) return false;
  if (a.Stamps !== b.Stamps && JSON.stringify(a.Stamps) !== JSON.stringify(b.Stamps)) return false;
  if (a.Photos.length !== b.Photos.length) return false;
  const CROP = { cutX: 1, cutY: 1, cutW: 1, cutH: 1, ContentWidth: 1, ContentHeight: 1 };
  return a.Photos.every(function (p, i) {
    const q = b.Photos[i];
    if (p === q) return true;
    return Object.keys(q).every(function (k) { return CROP[k] || p[k] === q[k]; });
  });
}
