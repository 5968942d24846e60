// The photo book on a canvas: an opening of two pages, whose leaves turn with a dragged corner,
// a click on a page's outer edge, the arrow keys or the buttons below.
import * as Turn from "./bookturn.js";
import { loadPictures, fitCanvas } from "./canvasparts.js";

const TURN_MS = 650;
const EDGE_SHARE = 0.3;      // the outer part of a page that takes a grab or a click
const CLICK_PIXELS = 4;      // a press that moves less than this is a click

export function showBook(canvas, urls, bar) {
  const leafList = Turn.leaves(urls.length);
  const images = loadPictures(urls, () => draw());
  const ctx = canvas.getContext("2d");
  const state = { opening: 0, openings: leafList.length, turn: null, frames: 0 };
  let box = null;   // { spineX, top, width, height } in canvas pixels
  let animation = null;

  function measure() {
    const first = images[0];
    const aspect = first && first.naturalWidth ? first.naturalWidth / 2 / first.naturalHeight : 1;
    const size = fitCanvas(canvas);
    const height = Math.min(size.height * 0.9, size.width * 0.92 / 2 / aspect);
    const width = height * aspect;
    box = { spineX: size.width / 2, top: (size.height - height) / 2, width, height };
  }

  function drawFace(face, x, y) {
    const image = face ? images[face.picture] : null;
    if (!image || !image.naturalWidth) {
      if (face) { ctx.fillStyle = "#f4f1ec"; ctx.fillRect(x, y, box.width, box.height); }
      return;
    }
    const half = image.naturalWidth / 2;
    ctx.drawImage(image, face.half === "right" ? half : 0, 0, half, image.naturalHeight, x, y, box.width, box.height);
  }

  function clipTo(polygon) {
    ctx.beginPath();
    polygon.forEach((p, i) => (i ? ctx.lineTo(p.x, p.y) : ctx.moveTo(p.x, p.y)));
    ctx.closePath();
    ctx.clip();
  }

  function spineShadow(faces) {
    if (!faces.left && !faces.right) return;
    const g = ctx.createLinearGradient(-box.width * 0.06, 0, box.width * 0.06, 0);
    g.addColorStop(0, "rgba(0,0,0,0)");
    g.addColorStop(0.5, "rgba(0,0,0,.22)");
    g.addColorStop(1, "rgba(0,0,0,0)");
    ctx.fillStyle = g;
    ctx.fillRect(faces.left ? -box.width * 0.06 : 0, 0, (faces.left && faces.right ? 0.12 : 0.06) * box.width, box.height);
  }

  function draw() {
    if (!box) measure();
    state.frames++;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    const base = [1, 0, 0, 1, box.spineX, box.top];
    ctx.setTransform(...base);
    const turn = state.turn;
    const faces = Turn.openingFaces(leafList, state.opening);
    ctx.shadowColor = "rgba(0,0,0,.45)";
    ctx.shadowBlur = 24;
    ctx.shadowOffsetY = 8;
    if (faces.left || (turn && turn.direction < 0)) { ctx.fillStyle = "#fff"; ctx.fillRect(-box.width, 0, box.width, box.height); }
    if (faces.right || (turn && turn.direction > 0)) { ctx.fillStyle = "#fff"; ctx.fillRect(0, 0, box.width, box.height); }
    ctx.shadowColor = "transparent";
    if (!turn) {
      drawFace(faces.left, -box.width, 0);
      drawFace(faces.right, 0, 0);
      spineShadow(faces);
      return;
    }
    const side = turn.direction > 0 ? 0 : -box.width;
    drawFace(turn.faces.staying, -side - box.width, 0);
    const geometry = Turn.turnGeometry(turn.direction, turn.corner, turn.point, box.width, box.height);
    if (!geometry) { drawFace(turn.faces.top, side, 0); return; }
    const rect = Turn.pageRect(turn.direction, box.width, box.height);
    const flat = Turn.liftedPart(rect, { point: geometry.fold.point, normal: { x: -geometry.fold.normal.x, y: -geometry.fold.normal.y } });
    ctx.save(); clipTo(flat); drawFace(turn.faces.top, side, 0); ctx.restore();
    ctx.save(); clipTo(geometry.lifted); drawFace(turn.faces.under, side, 0); foldShadow(geometry, 0.35, 1); ctx.restore();
    spineShadow({ left: true, right: true });
    if (geometry.shown.length < 3) return;
    ctx.save();
    clipTo(geometry.shown);
    ctx.shadowColor = "transparent";
    ctx.transform(...geometry.backTransform);
    ctx.fillStyle = "#fff";
    ctx.fillRect(0, 0, box.width, box.height);
    drawFace(turn.faces.back, 0, 0);
    ctx.setTransform(...base);
    foldShadow(geometry, 0.25, -1);
    ctx.restore();
  }

  // A soft shade along the fold, darker where the paper bends, fading towards `side` (+1: the
  // corner's side, where the uncovered page lies; -1: over the turned leaf).
  function foldShadow(geometry, strength, side) {
    const f = geometry.fold, reach = box.width * 0.12 * side;
    const g = ctx.createLinearGradient(f.point.x, f.point.y, f.point.x + f.normal.x * reach, f.point.y + f.normal.y * reach);
    g.addColorStop(0, "rgba(0,0,0," + strength + ")");
    g.addColorStop(1, "rgba(0,0,0,0)");
    ctx.fillStyle = g;
    ctx.fillRect(-box.width, 0, box.width * 2, box.height);
  }

  function bookPoint(event) {
    const r = canvas.getBoundingClientRect();
    const k = canvas.width / r.width;
    return { x: (event.clientX - r.left) * k - box.spineX, y: (event.clientY - r.top) * k - box.top };
  }

  function startTurn(direction, bottom) {
    const faces = Turn.turnFaces(leafList, state.opening, direction);
    if (!faces) return null;
    const corner = Turn.cornerOf(direction, box.width, box.height, bottom);
    state.turn = { direction, corner, point: { x: corner.x, y: corner.y }, faces };
    return state.turn;
  }

  function animateTo(target, lift, done) {
    const turn = state.turn, from = { x: turn.point.x, y: turn.point.y }, started = performance.now();
    animation = { done };
    function step(now) {
      const t = Math.min(1, (now - started) / TURN_MS);
      turn.point = Turn.autoTurnPoint(from, target, t, lift);
      draw();
      if (t < 1) { animation.frame = requestAnimationFrame(step); return; }
      animation = null;
      done();
    }
    animation.frame = requestAnimationFrame(step);
  }

  function settle(completed) {
    const direction = state.turn.direction;
    state.turn = null;
    if (completed) state.opening += direction;
    draw();
    bar.update(state.opening, state.openings);
  }

  function finishTurn() {
    const turn = state.turn;
    const completes = Turn.completesTurn(turn.direction, turn.point);
    const target = completes ? { x: -turn.corner.x, y: turn.corner.y } : turn.corner;
    animateTo(target, 0, () => settle(completes));
  }

  function turnPage(direction) {
    if (animation || state.turn) return;
    if (!startTurn(direction, true)) return;
    animateTo({ x: -state.turn.corner.x, y: state.turn.corner.y }, box.height * 0.18, () => settle(true));
  }

  let press = null;
  canvas.addEventListener("pointerdown", (event) => {
    if (animation || state.turn || !box) return;
    const p = bookPoint(event);
    const direction = p.x > 0 ? 1 : -1;
    const outer = Math.abs(p.x) > box.width * (1 - EDGE_SHARE) && Math.abs(p.x) <= box.width * 1.05 && p.y >= -10 && p.y <= box.height + 10;
    if (!outer || !startTurn(direction, p.y > box.height / 2)) return;
    canvas.setPointerCapture(event.pointerId);
    press = { start: p, moved: false };
  });
  canvas.addEventListener("pointermove", (event) => {
    if (!press || animation) return;
    const p = bookPoint(event), turn = state.turn;
    if (Math.hypot(p.x - press.start.x, p.y - press.start.y) >= CLICK_PIXELS) press.moved = true;
    if (!press.moved) return;
    turn.point = Turn.clampDrag(turn.corner, { x: turn.corner.x + p.x - press.start.x, y: turn.corner.y + p.y - press.start.y },
                                box.width, box.height);
    requestDraw();
  });
  const release = () => {
    if (!press) return;
    const moved = press.moved;
    press = null;
    if (moved) { finishTurn(); return; }
    // A click on the outer edge turns the page all the way.
    animateTo({ x: -state.turn.corner.x, y: state.turn.corner.y }, box.height * 0.18, () => settle(true));
  };
  canvas.addEventListener("pointerup", release);
  canvas.addEventListener("pointercancel", release);

  let drawPending = false;
  function requestDraw() {
    if (drawPending) return;
    drawPending = true;
    requestAnimationFrame(() => { drawPending = false; draw(); });
  }

  window.addEventListener("resize", () => { box = null; requestDraw(); });
  document.addEventListener("keydown", (event) => {
    if (event.key === "ArrowRight" || event.key === "PageDown") turnPage(1);
    if (event.key === "ArrowLeft" || event.key === "PageUp") turnPage(-1);
  });
  bar.onPrevious(() => turnPage(-1));
  bar.onNext(() => turnPage(1));
  bar.update(state.opening, state.openings);
  draw();

  // The right page's place in CSS pixels of the viewport.
  function pageBox() {
    if (!box) return null;
    const r = canvas.getBoundingClientRect(), k = r.width / canvas.width;
    return { left: r.left + box.spineX * k, top: r.top + box.top * k, width: box.width * k, height: box.height * k };
  }

  return {
    state: () => ({ kind: "book", opening: state.opening, openings: state.openings, turning: !!state.turn,
                    point: state.turn ? { ...state.turn.point } : null, frames: state.frames,
                    ready: images.every((i) => i.complete), pageBox: pageBox() })
  };
}
