// The mug's wrap laid flat beside the turning mug: the design as printed, the handle's zone at
// both ends (nothing prints there) and the seam where the ends meet.
import { fitCanvas } from "./canvasparts.js";

export function drawFlatWrap(canvas, image, handleShare) {
  const ctx = canvas.getContext("2d");
  const size = fitCanvas(canvas);
  ctx.clearRect(0, 0, size.width, size.height);
  if (!image.naturalWidth) return;
  const scale = Math.min(size.width * 0.94 / image.naturalWidth, size.height * 0.7 / image.naturalHeight);
  const w = image.naturalWidth * scale, h = image.naturalHeight * scale;
  const x = (size.width - w) / 2, y = (size.height - h) / 2;
  ctx.drawImage(image, x, y, w, h);
  const zone = w * handleShare / 2;
  ctx.save();
  ctx.fillStyle = "rgba(60,60,60,.55)";
  ctx.fillRect(x, y, zone, h);
  ctx.fillRect(x + w - zone, y, zone, h);
  ctx.strokeStyle = "#ff6b4a";
  ctx.setLineDash([6, 4]);
  ctx.lineWidth = 2;
  for (const sx of [x + 1, x + w - 1]) { ctx.beginPath(); ctx.moveTo(sx, y - 6); ctx.lineTo(sx, y + h + 6); ctx.stroke(); }
  ctx.setLineDash([]);
  ctx.fillStyle = "#eee";
  ctx.font = Math.round(12 * (window.devicePixelRatio || 1)) + "px sans-serif";
  ctx.textAlign = "center";
  ctx.fillText("展开图 · 两端灰色为把手区（不印刷），红线为接缝", size.width / 2, y + h + 24 * (window.devicePixelRatio || 1));
  ctx.restore();
}
