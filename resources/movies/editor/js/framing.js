// Where a photo sits in the frame it lands in. The frame is always filled (the photo covers
// it at the smallest zoom that does); the crop is then moved so that the faces found in the
// photo stay whole inside the frame when the frame can hold them all, else so that the
// photo's most telling region is centred, else the photo is centred.
//
// A photo's focus: { faces: [box…], salient: box } with boxes { x, y, width, height } as
// fractions of the photo's upright copy (null or missing parts: nothing known).

// A little room around a face: a detector's box ends at the chin and the brow.
const FACE_MARGIN = 0.15;

function validBox(b) {
  return b && b.width > 0 && b.height > 0 && isFinite(b.x) && isFinite(b.y);
}

function union(boxes) {
  const left = Math.min.apply(null, boxes.map(function (b) { return b.x; }));
  const top = Math.min.apply(null, boxes.map(function (b) { return b.y; }));
  const right = Math.max.apply(null, boxes.map(function (b) { return b.x + b.width; }));
  const bottom = Math.max.apply(null, boxes.map(function (b) { return b.y + b.height; }));
  return { x: left, y: top, width: right - left, height: bottom - top };
}

function grown(b, by) {
  const dx = b.width * by, dy = b.height * by;
  return { x: b.x - dx, y: b.y - dy, width: b.width + 2 * dx, height: b.height + 2 * dy };
}

// The box as a photo turned by `turns` quarter turns clockwise shows it.
function turned(b, turns) {
  let r = b;
  for (let i = 0; i < ((turns % 4) + 4) % 4; ++i) r = { x: 1 - r.y - r.height, y: r.x, width: r.height, height: r.width };
  return r;
}

function clamp(value, low, high) { return Math.min(high, Math.max(low, value)); }

// The offset of a window `length` long onto content `total` long that holds [from, to]
// (content units) as centred as the content's edges allow.
function offsetHolding(from, to, length, total) {
  return clamp((from + to) / 2 - length / 2, 0, Math.max(0, total - length));
}

function fits(b, windowWidth, windowHeight) { return b.width <= windowWidth + 1e-9 && b.height <= windowHeight + 1e-9; }

// The region the crop keeps in view, as fractions of the photo (null: the centre will do).
function regionToKeep(focus, turns, windowFraction) {
  if (!focus) return null;
  const faces = (focus.faces || []).filter(validBox).map(function (b) { return turned(b, turns); });
  if (faces.length) {
    const all = union(faces);
    const roomy = union(faces.map(function (b) { return grown(b, FACE_MARGIN); }));
    if (fits(roomy, windowFraction.width, windowFraction.height)) return roomy;
    if (fits(all, windowFraction.width, windowFraction.height)) return all;
  }
  return validBox(focus.salient) ? turned(focus.salient, turns) : null;
}

// The crop ({ ContentWidth, ContentHeight, cutX, cutY, cutW, cutH }, frame units) that fills
// `frame` with a photo `photoWidth` × `photoHeight` turned by `turns`, keeping its focus in view.
function focusedCover(frame, photoWidth, photoHeight, focus, turns) {
  const factor = Math.max(frame.Width / photoWidth, frame.Height / photoHeight);
  const contentWidth = photoWidth * factor, contentHeight = photoHeight * factor;
  const windowFraction = { width: frame.Width / contentWidth, height: frame.Height / contentHeight };
  const keep = regionToKeep(focus, turns || 0, windowFraction);
  const crop = { ContentWidth: contentWidth, ContentHeight: contentHeight, cutW: frame.Width, cutH: frame.Height,
                 cutX: (contentWidth - frame.Width) / 2, cutY: (contentHeight - frame.Height) / 2 };
  if (!keep) return crop;
  crop.cutX = offsetHolding(keep.x * contentWidth, (keep.x + keep.width) * contentWidth, frame.Width, contentWidth);
  crop.cutY = offsetHolding(keep.y * contentHeight, (keep.y + keep.height) * contentHeight, frame.Height, contentHeight);
  return crop;
}

export { focusedCover, turned };
