// The maths of moving, sizing and turning elements on a page: what a handle's transform means
// for the work, the box an element covers, nudges, and snapping to guides. Page units
// throughout; elements turn about their top left corner, as they are drawn.
var MIN_SIZE = 8;

// The work's values after a transform of the drawn node ({ x, y, rotation, scaleX, scaleY }):
// the scale goes into the size. A photo's crop scales with its frame, so the picture keeps
// what it showed (the handles of a photo keep its aspect).
function transformed(model, attrs, isPhoto) {
  var sx = Math.abs(attrs.scaleX || 1), sy = Math.abs(attrs.scaleY || 1);
  var width = Math.max(MIN_SIZE, model.Width * sx), height = Math.max(MIN_SIZE, model.Height * sy);
  var patch = { X: attrs.x, Y: attrs.y, Rotation: normalAngle(attrs.rotation || 0), Width: width, Height: height };
  if (isPhoto && model.ContentWidth > 0 && model.cutW > 0) {
    // The crop is in content units, the content sized in frame units: both scale together.
    var fx = width / model.Width, fy = height / model.Height;
    patch.ContentWidth = model.ContentWidth * fx;
    patch.ContentHeight = model.ContentHeight * fy;
    patch.cutX = model.cutX * fx;
    patch.cutY = model.cutY * fy;
    patch.cutW = model.cutW * fx;
    patch.cutH = model.cutH * fy;
  }
  return patch;
}

// An angle in degrees within [0, 360), whole hundredths.
function normalAngle(degrees) {
  var a = ((Number(degrees) || 0) % 360 + 360) % 360;
  a = Math.round(a * 100) / 100;
  return a === 360 ? 0 : a;
}

// The upright box an element covers: { x, y, w, h }.
function boundingBox(model) {
  var angle = (Number(model.Rotation) || 0) * Math.PI / 180;
  var cos = Math.cos(angle), sin = Math.sin(angle);
  var xs = [0], ys = [0];
  [[model.Width, 0], [model.Width, model.Height], [0, model.Height]].forEach(function (p) {
    xs.push(p[0] * cos - p[1] * sin);
    ys.push(p[0] * sin + p[1] * cos);
  });
  var minX = Math.min.apply(null, xs), minY = Math.min.apply(null, ys);
  return { x: model.X + minX, y: model.Y + minY, w: Math.max.apply(null, xs) - minX, h: Math.max.apply(null, ys) - minY };
}

// The step of an arrow key: one unit, ten with Shift; null for other keys.
function nudge(key, shift) {
  var step = shift ? 10 : 1;
  var moves = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
  return moves[key] ? { dx: moves[key][0], dy: moves[key][1] } : null;
}

// Lines an element snaps to: the page's edges and centre, the spine of a spread and the middle
// of each half, and the edges and centres of the other elements. { vertical: [x], horizontal: [y] }
function guides(pageWidth, pageHeight, isSpread, others) {
  var vertical = [0, pageWidth / 2, pageWidth], horizontal = [0, pageHeight / 2, pageHeight];
  if (isSpread) vertical.push(pageWidth / 4, pageWidth * 3 / 4);
  (others || []).forEach(function (model) {
    var box = boundingBox(model);
    vertical.push(box.x, box.x + box.w / 2, box.x + box.w);
    horizontal.push(box.y, box.y + box.h / 2, box.y + box.h);
  });
  return { vertical: vertical, horizontal: horizontal };
}

// Moves a box onto the nearest guides within `threshold` (its left, centre or right edge to a
// vertical line, its top, middle or bottom to a horizontal one): { dx, dy, vertical: [x],
// horizontal: [y] } with the lines it now touches.
function snap(box, lines, threshold) {
  var x = nearest([box.x, box.x + box.w / 2, box.x + box.w], lines.vertical, threshold);
  var y = nearest([box.y, box.y + box.h / 2, box.y + box.h], lines.horizontal, threshold);
  return { dx: x ? x.delta : 0, dy: y ? y.delta : 0, vertical: x ? [x.line] : [], horizontal: y ? [y.line] : [] };
}

function nearest(edges, lines, threshold) {
  var best = null;
  edges.forEach(function (edge) {
    lines.forEach(function (line) {
      var delta = line - edge;
      if (Math.abs(delta) <= threshold && (!best || Math.abs(delta) < Math.abs(best.delta))) best = { delta: delta, line: line };
    });
  });
  return best;
}

// Where an element dropped wholly off the page goes: back to the edge it left by, just inside
// it (an element still touching the page stays where it is). { X, Y }
function backOnPage(model, pageWidth, pageHeight) {
  var box = boundingBox(model);
  var dx = 0, dy = 0;
  if (box.x + box.w <= 0) dx = -box.x;
  else if (box.x >= pageWidth) dx = pageWidth - box.x - box.w;
  if (box.y + box.h <= 0) dy = -box.y;
  else if (box.y >= pageHeight) dy = pageHeight - box.y - box.h;
  var outside = box.x + box.w <= 0 || box.x >= pageWidth || box.y + box.h <= 0 || box.y >= pageHeight;
  return outside ? { X: model.X + dx, Y: model.Y + dy } : { X: model.X, Y: model.Y };
}

export { backOnPage, transformed, normalAngle, boundingBox, nudge, guides, snap, MIN_SIZE };
