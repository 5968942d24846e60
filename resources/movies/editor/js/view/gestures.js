// The pointer on the canvas, turned into actions: a press selects (Shift adds or takes away);
// texts and decorations move by dragging, photo frames once selected; a drag on a photo not
// selected moves the photo inside its frame, or onto another frame to trade places; handles
// size and turn; the wheel zooms a photo; a double click edits a text where it stands. Each
// gesture is one step of the history.
import * as Elements from "../elements.js";

const SNAP_PX = 5;        // how near (in screen pixels) an edge snaps to a guide
const WHEEL_STEP = 1.08;  // zoom of one notch of the wheel
const ZOOM_SETTLE_MS = 400;

export class Gestures {
  constructor(store, actions, canvas) {
    this.store = store;
    this.actions = actions;
    this.canvas = canvas;
    this.panning = null;   // { id, last, moved, over }
    this.zoomTimer = null;
    this.zooming = false;
    this.bindStage();
    this.bindTransformer();
  }

  run(name, args) { return this.actions.execute(name, args); }

  begin() { this.store.beginGesture(); }

  // The gesture's last part ended: its step is recorded and the page drawn as it now is.
  end() {
    this.store.endGesture();
    if (!this.store.inGesture) this.canvas.gestureEnded();
  }

  selected() { return this.store.state.selection; }

  // The gestures of an element's node (called as the page is drawn).
  interactive(node, model, kind) {
    node.name("element");
    // The handles frame the element's own box, not what it clips (a photo) or what overflows it.
    node.getClientRect = function (config) {
      const box = { x: 0, y: 0, width: model.Width, height: model.Height };
      return config && config.skipTransform ? box : this._transformedRect(box, config && config.relativeTo);
    };
    node.on("mousedown touchstart", (event) => {
      event.cancelBubble = true;
      const id = model._id, shift = event.evt && event.evt.shiftKey;
      const selection = this.selected();
      const wasSelected = selection.indexOf(id) >= 0;
      if (kind === "photo" && !shift) this.startPan(node, id);
      if (shift) this.run("select", { ids: wasSelected ? selection.filter((s) => s !== id) : selection.concat([id]) });
      else if (!wasSelected) this.run("select", { ids: [id] });
    });
    node.draggable(!model.isLocked && kind !== "photo");
    node.on("dragstart", () => this.begin());
    // Alt held moves freely, past the guides.
    node.on("dragmove", (event) => {
      if (!(event.evt && event.evt.altKey)) this.canvas.snapDragged(node, SNAP_PX);
      else this.canvas.clearGuides();
    });
    // The selection moves together, each of its nodes ending its drag.
    node.on("dragend", () => {
      this.canvas.clearGuides();
      this.run("moveElements", { moves: [{ id: node.getAttr("elementId"), x: node.x(), y: node.y() }] });
      this.end();
    });
    return node;
  }

  bindStage() {
    const stage = this.canvas.stage;
    stage.on("mousedown touchstart", (event) => {
      if (event.target === stage || event.target.getAttr("isBackground")) this.run("select", { ids: [] });
    });
    stage.on("wheel", (event) => this.onWheel(event));
    stage.on("mousemove touchmove", () => this.onPanMove());
    stage.on("mouseup touchend mouseleave", () => this.endPan());
  }

  bindTransformer() {
    const transformer = this.canvas.transformer;
    transformer.on("transformstart", () => this.begin());
    transformer.on("transformend", () => {
      const changes = transformer.nodes().map((n) => ({ id: n.getAttr("elementId"), x: n.x(), y: n.y(), rotation: n.rotation(),
                                                        scaleX: n.scaleX(), scaleY: n.scaleY() }));
      this.run("transformElements", { changes: changes });
      this.end();
    });
  }

  // A press on a photo whose frame is not being dragged (not selected) begins a pan.
  startPan(frameNode, id) {
    const found = Elements.find(this.store.state.book, id);
    if (!found || !found.model.PhotoSrc || frameNode.draggable()) return;
    this.panning = { id: id, last: this.canvas.stage.getPointerPosition(), moved: false, over: -1 };
  }

  onPanMove() {
    const pan = this.panning;
    if (!pan) return;
    const found = Elements.find(this.store.state.book, pan.id);
    if (!found) { this.panning = null; return; }
    const photo = found.model, canvas = this.canvas;
    const now = canvas.stage.getPointerPosition();
    if (!pan.moved) { pan.moved = true; this.begin(); }
    // Out over another frame: the photo would trade places with that frame's.
    const over = canvas.frameAt(now);
    pan.over = over >= 0 && canvas.currentPage().Photos[over]._id !== photo._id ? over : -1;
    canvas.highlightFrame(pan.over);
    const angle = -(photo.Rotation || 0) * Math.PI / 180;
    const dx = (now.x - pan.last.x) / canvas.viewFactor, dy = (now.y - pan.last.y) / canvas.viewFactor;
    const lx = dx * Math.cos(angle) - dy * Math.sin(angle), ly = dx * Math.sin(angle) + dy * Math.cos(angle);
    pan.last = now;
    if (!(photo.cutW > 0)) return this.run("panPhoto", { id: pan.id, dx: 0, dy: 0 });
    this.run("panPhoto", { id: pan.id, dx: -lx * photo.cutW / photo.Width, dy: -ly * photo.cutH / photo.Height });
  }

  endPan() {
    const pan = this.panning;
    this.panning = null;
    if (!pan || !pan.moved) return;
    this.canvas.highlightFrame(-1);
    if (pan.over >= 0) {
      const other = this.canvas.currentPage().Photos[pan.over];
      // The trade fills both frames anew: the pan before it leaves nothing behind.
      if (other) this.run("swapPhotos", { a: pan.id, b: other._id });
    }
    this.end();
  }

  // The wheel zooms the photo under the pointer in its frame; a burst of turns is one step.
  onWheel(event) {
    const frameNode = event.target.findAncestor(".element");
    const id = frameNode ? frameNode.getAttr("elementId") : null;
    const found = Elements.find(this.store.state.book, id);
    if (!found || found.kind !== "photo" || !found.model.PhotoSrc) return;
    event.evt.preventDefault();
    this.zoom({ id: id, factor: event.evt.deltaY < 0 ? WHEEL_STEP : 1 / WHEEL_STEP });
    clearTimeout(this.zoomTimer);
    this.zoomTimer = setTimeout(() => this.endZoom(), ZOOM_SETTLE_MS);
  }

  // One zoom (a turn of the wheel, a move of the slider) is one step of the history.
  zoom(args) {
    if (!this.zooming) { this.zooming = true; this.begin(); }
    this.run("zoomPhoto", args);
  }

  endZoom() {
    clearTimeout(this.zoomTimer);
    if (!this.zooming) return;
    this.zooming = false;
    this.end();
  }

  // A text edited where it stands, in a box over the canvas; Enter or leaving it keeps the
  // text, Escape drops the change.
  editTextInPlace(id) {
    const found = Elements.find(this.store.state.book, id);
    if (!found) return;
    const text = found.model, canvas = this.canvas;
    this.run("select", { ids: [id] });
    const editor = document.getElementById("textEditor");
    const f = canvas.viewFactor, o = canvas.pageOrigin;
    editor.value = text.Text;
    editor.style.left = (o.x + text.X * f) + "px";
    editor.style.top = (o.y + text.Y * f) + "px";
    editor.style.width = Math.max(80, text.Width * f) + "px";
    editor.style.height = Math.max(28, text.Height * f) + "px";
    editor.style.transform = "rotate(" + (text.Rotation || 0) + "deg)";
    editor.style.display = "block";
    editor.focus();
    const before = text.Text;
    const finish = () => {
      editor.removeEventListener("blur", finish);
      editor.style.display = "none";
      if (editor.value !== before) this.run("editText", { id: id, values: { Text: editor.value } });
    };
    editor.addEventListener("blur", finish);
    editor.onkeydown = function (event) {
      if (event.key === "Escape") { editor.value = before; editor.blur(); }
      if (event.key === "Enter" && !event.shiftKey) { event.preventDefault(); editor.blur(); }
    };
  }
}
