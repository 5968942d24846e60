// 智能成书: the whole work filled from the customer's photos at once. The photos go in by
// capture time; of look-alikes only the sharpest; blurred ones only where the photos would
// run short; each page takes the layout whose slots suit its photos best; pages are added
// when the photos need them, never beyond the product's maximum; an empty text the template
// put on a page gets the date its photos were taken. The work's texts and decorations stay.
import * as BookXml from "./bookxml.js";
import * as Layout from "./layout.js";
import * as Layouts from "./layouts/index.js";
import * as Area from "./layouts/area.js";
import * as Pages from "./pages.js";
import * as PhotoFacts from "./photofacts.js";
import { cropLoss } from "./layouts/fit.js";
import { renumber } from "./bookedit.js";

// Photos a spread (or a single page) takes while there is room for more pages.
const COMFORTABLE_SPREAD = 4, COMFORTABLE_PAGE = 2;
// The most photos a generated layout holds.
const MOST = 6;
const BACK_COVER = "封底";

function clone(value) { return JSON.parse(JSON.stringify(value)); }

// { chosen, similar, blurred }: the photos to place in capture order, and those left out.
// Blurred photos come back, earliest first, while fewer than `wanted` photos would be placed.
export function choosePhotos(photos, wanted) {
  const looks = PhotoFacts.sharpestOfLookAlikes(PhotoFacts.inCaptureOrder(photos));
  const sharp = looks.kept.filter(function (p) { return !p.Blurred; });
  const blurred = looks.kept.filter(function (p) { return p.Blurred; });
  const back = new Set(blurred.slice(0, Math.max(0, wanted - sharp.length)));
  return {
    chosen: looks.kept.filter(function (p) { return !p.Blurred || back.has(p); }),
    similar: looks.similar,
    blurred: blurred.filter(function (p) { return !back.has(p); })
  };
}

// "2024年7月3日", or the span of days the photos were taken in; "" when no time is known.
export function dateCaption(photos) {
  const times = photos.map(function (p) { return p.Taken; }).filter(Number.isFinite).sort(function (a, b) { return a - b; });
  if (!times.length) return "";
  const day = function (t) { const d = new Date(t); return { y: d.getUTCFullYear(), m: d.getUTCMonth() + 1, d: d.getUTCDate() }; };
  const a = day(times[0]), b = day(times[times.length - 1]);
  const first = a.y + "年" + a.m + "月" + a.d + "日";
  if (a.y === b.y && a.m === b.m && a.d === b.d) return first;
  if (a.y === b.y && a.m === b.m) return first + "–" + b.d + "日";
  if (a.y === b.y) return first + "–" + b.m + "月" + b.d + "日";
  return first + "–" + b.y + "年" + b.m + "月" + b.d + "日";
}

function emptyFrame(frame) {
  frame.PhotoSrc = "";
  frame.ContentWidth = frame.ContentHeight = frame.cutW = frame.cutH = frame.cutX = frame.cutY = 0;
}

function fillFrame(frame, photo, options) {
  frame.PhotoSrc = photo.Path;
  const size = options.sizeOf(photo.Path);
  if (size) Object.assign(frame, Layout.coverFrame(frame, size.width, size.height, photo.Focus || null, 0));
  else frame.ContentWidth = frame.ContentHeight = frame.cutW = frame.cutH = frame.cutX = frame.cutY = 0;
}

// The page with one new frame a photo (in the look of its first frame), ready for a layout.
function pageHolding(page, photos) {
  const copy = clone(page);
  const look = Object.assign(BookXml.create("Photo"), page.Photos[0] ? clone(page.Photos[0]) : {});
  delete look._id;
  copy.Photos = photos.map(function (photo) { return Object.assign(clone(look), { PhotoSrc: photo.Path }); });
  return copy;
}

// The photos in the order `layout`'s slots take them: each slot the next photo of its own
// orientation where one is left (so an upright photo finds an upright slot), else the next
// photo; with the mean squared crop loss of that placing.
function placing(layout, photos, aspects) {
  const left = photos.map(function (p, i) { return i; });
  const upright = function (aspect) { return aspect < 1; };
  let loss = 0;
  const order = layout.slots.map(function (slot) {
    const aspect = slot.width / slot.height;
    let at = left.findIndex(function (i) { return upright(aspects[i]) === upright(aspect); });
    if (at < 0) at = 0;
    const i = left.splice(at, 1)[0];
    loss += Math.pow(cropLoss(aspect, aspects[i]), 2);
    return photos[i];
  });
  return { layout: layout, photos: order, loss: loss / Math.max(1, order.length) };
}

// Of the layouts (best first), the one its photos lose least in; the first among equals.
function bestPlacing(layouts, photos, aspects) {
  let best = null;
  layouts.forEach(function (layout) {
    const candidate = placing(layout, photos, aspects);
    if (!best || candidate.loss < best.loss - 1e-9) best = candidate;
  });
  return best;
}

// A count off the even share costs this much crop loss a photo: a page takes one photo more or
// less only where that lets its photos sit much better.
const UNEVEN = 0.03;

// The photos page `index` takes from the front of `queue` (taken off it) and its layout:
// about the even share of what is left over the pages left (`caps`: their room, this page's
// first), one more or fewer where the next photos then fit a layout better.
// `layoutsOf(count)`: the layouts of the inner pages with that many slots (the same for every inner page).
function nextPagePhotos(layoutsOf, queue, caps) {
  const even = Math.min(caps[0], Math.ceil(queue.length / caps.length));
  const roomAfter = caps.slice(1).reduce(function (sum, c) { return sum + c; }, 0);
  let best = null;
  [even, even - 1, even + 1].forEach(function (count) {
    if (count < 1 || count > caps[0] || count > queue.length) return;
    if (queue.length - count > roomAfter && count < even) return;  // never leave more than the rest can take
    const photos = queue.slice(0, count);
    const layouts = layoutsOf(count);
    const candidate = layouts.length ? bestPlacing(layouts, photos, photos.map(function (p) { return p.aspect; })) : null;
    if (!candidate) return;
    const cost = candidate.loss + UNEVEN * Math.abs(count - even);
    if (!best || cost < best.cost - 1e-9) best = { cost: cost, count: count, photos: candidate.photos, layout: candidate.layout };
  });
  if (!best) return { photos: [] };
  queue.splice(0, best.count);
  return { photos: best.photos, layout: best.layout };
}

function captionEmptyText(page, photos) {
  const empty = page.Texts.filter(function (t) { return !String(t.Text || "").trim(); })[0];
  const caption = empty ? dateCaption(photos) : "";
  if (caption) empty.Text = caption;
}

// Where a new inner page goes: after the last one, before a back cover.
function insertionPoint(book) {
  const last = book.Pages.length - 1;
  return last > 0 && book.Pages[last].PageTitle === BACK_COVER ? last - 1 : last;
}

// The filled work and what was done: { book, placed, similar, blurred, left, pages }, or null
// when there is no photo to place. Options:
//   limits        { minimum, maximum } in the units shown (pages.js)
//   templatePages the template's inner pages (layouts/index.js)
//   sizeOf(name)  the upright copy's size { width, height }, null when unknown
export function smartFill(book, photos, options) {
  if (!photos.length) return null;
  const next = clone(book);
  next.Pages.forEach(function (page) { page.Photos.forEach(emptyFrame); });
  const spread = Layout.isSpreadBook(next);
  const firstInner = spread ? 1 : 0;
  const cover = spread && next.Pages.length ? next.Pages[0] : null;
  const existing = next.Pages.length - firstInner;
  const picked = choosePhotos(photos, (cover ? cover.Photos.length : 0) + existing);
  const queue = picked.chosen.slice();
  let placed = 0;

  if (cover) cover.Photos.forEach(function (frame) { if (queue.length) { fillFrame(frame, queue.shift(), options); placed++; } });

  // A calendar keeps its template's frames (its month grids lie around them).
  const ownFrames = Area.isCalendar(next);
  const comfortable = spread ? COMFORTABLE_SPREAD : COMFORTABLE_PAGE;
  const most = Math.max(existing, (options.limits ? options.limits.maximum : next.Pages.length) - firstInner);
  const wantedPages = ownFrames ? existing : Math.min(most, Math.max(existing, Math.ceil(queue.length / comfortable)));
  while (next.Pages.length - firstInner < wantedPages) Pages.addAfter(next, insertionPoint(next));

  const inner = next.Pages.slice(firstInner);
  const caps = inner.map(function (page) { return ownFrames ? page.Photos.length : MOST; });
  queue.forEach(function (p, i) {
    const s = options.sizeOf(p.Path);
    queue[i] = Object.assign({}, p, { aspect: s ? s.width / s.height : 1 });
  });
  const known = new Map();
  const layoutsOf = function (count) {
    if (!known.has(count)) known.set(count, Layouts.layoutsWithCount(next, firstInner, { templatePages: options.templatePages }, count));
    return known.get(count);
  };
  inner.forEach(function (page, u) {
    const index = firstInner + u;
    const fill = ownFrames ? { photos: queue.splice(0, caps[u]) } : nextPagePhotos(layoutsOf, queue, caps.slice(u));
    const mine = fill.photos;
    if (!mine.length) return;
    placed += mine.length;
    let filled;
    if (fill.layout) {
      const photoSizes = {};
      mine.forEach(function (p) { const s = options.sizeOf(p.Path); if (s) photoSizes[p.Path] = s; });
      filled = Layouts.applyLayout(pageHolding(page, mine), fill.layout, {
        book: next, photoSizes: photoSizes, photoFocus: function (src) { return PhotoFacts.focusOf(mine, src); }
      }).page;
    } else {
      filled = clone(page);
      mine.forEach(function (photo, i) { fillFrame(filled.Photos[i], photo, options); });
    }
    captionEmptyText(filled, mine);
    next.Pages[index] = filled;
  });
  renumber(next);
  return { book: next, placed: placed, similar: picked.similar.length, blurred: picked.blurred.length, left: queue.length, pages: next.Pages.length };
}

// What the customer is told when the fill is done.
export function summary(result, book) {
  const unit = Layout.isSpreadBook(book) ? "个跨页" : "页";
  let text = "已放入 " + result.placed + " 张照片，跳过 " + result.similar + " 张相似、" + result.blurred + " 张模糊，共 " + result.pages + " " + unit;
  if (result.left > 0) text += "；作品页数已满，另有 " + result.left + " 张照片未放入";
  return text;
}
