// The puzzle: its picture with the pieces' cuts laid over it.
import * as Cuts from "./puzzlecuts.js";
import { loadPictures, fitCanvas } from "./canvasparts.js";

export function showPuzzle(canvas, url, pieces, caption) {
  const state = { ready: false, grid: null, frames: 0 };
  const [image] = loadPictures([url], () => { state.ready = true; draw(); });
  const ctx = canvas.getContext("2d");

  function draw() {
    const size = fitCanvas(canvas);
    ctx.clearRect(0, 0, size.width, size.height);
    if (!image.naturalWidth) return;
    state.frames++;
    const scale = Math.min(size.width * 0.94 / image.naturalWidth, size.height * 0.94 / image.naturalHeight);
    const w = image.naturalWidth * scale, h = image.naturalHeight * scale;
    const x = (size.width - w) / 2, y = (size.height - h) / 2;
    ctx.save();
    ctx.shadowColor = "rgba(0,0,0,.5)";
    ctx.shadowBlur = 20;
    ctx.shadowOffsetY = 6;
    ctx.drawImage(image, x, y, w, h);
    ctx.restore();
    const cuts = Cuts.cutLines(pieces, w, h);
    state.grid = cuts.grid;
    const path = new Path2D();
    for (const line of cuts.lines) {
      path.moveTo(x + line.from.x, y + line.from.y);
      for (const [c1, c2, end] of line.curves) path.bezierCurveTo(x + c1.x, y + c1.y, x + c2.x, y + c2.y, x + end.x, y + end.y);
    }
    path.rect(x, y, w, h);
    // A dark groove with a light edge, as a pressed cut looks.
    const unit = Math.max(0.6, Math.min(cuts.pieceWidth, cuts.pieceHeight) / 40);
    ctx.lineJoin = "round";
    ctx.strokeStyle = "rgba(0,0,0,.45)";
    ctx.lineWidth = 2.2 * unit;
    ctx.stroke(path);
    ctx.strokeStyle = "rgba(255,255,255,.55)";
    ctx.lineWidth = 0.9 * unit;
    ctx.stroke(path);
    caption(pieces + " 片 · " + cuts.grid.rows + " 行 × " + cuts.grid.cols + " 列");
  }
  window.addEventListener("resize", draw);
  draw();
  return { state: () => ({ kind: "puzzle", ready: state.ready, pieces, grid: state.grid, frames: state.frames }) };
}
