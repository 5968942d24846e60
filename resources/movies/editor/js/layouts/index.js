// The layouts offered for a page of a work: the template's own, the "no crop" collage of the
// page's photos, and arrangements for one to six photos made for the product's proportions.
// All are plain data ({ id, name, kind, slots: [{ x, y, width, height, rotation?, maskSrc?,
// borderSrc? }] } in page units); `applyLayout` puts one on a page, `layoutThumbnail` draws it.
import * as Layout from "../layout.js";
import * as Area from "./area.js";
import * as Arrangements from "./arrangements.js";
import * as Fit from "./fit.js";
import { generatedLayouts, geometryKey } from "./generated.js";
import { collageSlots } from "./collage.js";
import { innerPages, templateLayouts } from "./template.js";
import { applyLayout } from "./apply.js";
import { layoutThumbnail } from "./thumbnail.js";

// A spread has many pairings of its pages' arrangements: the best few a photo count are shown.
var PER_COUNT = 8;

// The layouts for page `pageIndex`, best first within each kind, in the order: template
// layouts, the collage, generated layouts. Options:
//  templatePages  the template's inner pages (`innerPages(template)`); a photo book's cover
//                 spread takes none of them, being no inner page;
//  photoAspects   width / height of the page's photos in their order (what a layout is
//                 ranked by, and what the collage is made of); absent, the layouts are
//                 ordered for as many photos as the page holds;
//  area           { x, y, width, height }: the part of the page layouts may fill, when the
//                 caller knows better than the safe area.
// A calendar's month grid is part of its template (background, decorations, texts) and the
// work marks nowhere where it lies, so without an `area` a calendar gets only its template's
// layouts, which leave the grid where its designer put it.
function layoutsFor(book, pageIndex, options) {
  options = options || {};
  var page = book.Pages && book.Pages[pageIndex];
  if (!page) return [];
  var aspects = (options.photoAspects || []).map(function (a) { return Number(a) > 0 ? Number(a) : 1; });
  var photoCount = options.photoAspects ? aspects.length : page.Photos.filter(function (f) { return f.PhotoSrc; }).length;
  var target = photoCount || page.Photos.length || 1;

  var areas = Area.isCalendar(book) && !options.area ? [] : Area.contentAreas(book, options.area);
  var available = areas.reduce(function (sum, r) { return sum + r.width * r.height; }, 0);
  var gutter = Area.gutterOf(book);

  var isCover = Layout.isSpreadBook(book) && pageIndex === 0;
  var templates = isCover ? [] : templateLayouts(options.templatePages);
  var collage = [];
  var slots = collageSlots(aspects, areas, gutter);
  if (aspects.length && slots.length === aspects.length) collage.push({ id: "collage", name: "不裁切拼贴", kind: "collage", slots: slots });
  var generated = [];
  for (var count = 1; count <= Arrangements.MAX_COUNT; count++) {
    generated = generated.concat(varied(Fit.rank(generatedLayouts(areas, gutter, count), aspects, target, available), book, page));
  }
  return Fit.rank(templates, aspects, target, available).concat(collage, Fit.rank(generated, aspects, target, available));
}

// The layouts with exactly `count` slots for page `pageIndex`, best first for the photos of
// `options.photoAspects` (options as for `layoutsFor`): what a page filled automatically takes.
function layoutsWithCount(book, pageIndex, options, count) {
  var page = book.Pages && book.Pages[pageIndex];
  if (!page || !(count > 0)) return [];
  var aspects = (options.photoAspects || []).map(function (a) { return Number(a) > 0 ? Number(a) : 1; });
  var areas = Area.isCalendar(book) && !options.area ? [] : Area.contentAreas(book, options.area);
  var available = areas.reduce(function (sum, r) { return sum + r.width * r.height; }, 0);
  var isCover = Layout.isSpreadBook(book) && pageIndex === 0;
  var withCount = function (layout) { return layout.slots.length === count; };
  var templates = (isCover ? [] : templateLayouts(options.templatePages)).filter(withCount);
  var generated = count <= Arrangements.MAX_COUNT ? generatedLayouts(areas, Area.gutterOf(book), count) : [];
  return Fit.rank(templates, aspects, count, available).concat(Fit.rank(generated, aspects, count, available));
}

// The best few of one photo count, with the best of every way a spread shares the photos
// between its pages among them (two and two, one and three, …), so that a spread always
// offers even splits too, whatever the photos favour; and the layout the page is in now.
function varied(ranked, book, page) {
  var isCurrent = function (layout) { return isLayoutOf(layout, page); };
  if (!Layout.isSpreadBook(book)) {
    return ranked.filter(function (layout, i) { return i < PER_COUNT || isCurrent(layout); });
  }
  var fold = book.EditWidth / 2, bestOfShare = {}, chosen = ranked.filter(isCurrent);
  ranked.forEach(function (layout) {
    var left = layout.slots.filter(function (s) { return s.x + s.width / 2 < fold; }).length;
    if (!bestOfShare[left]) { bestOfShare[left] = true; chosen.push(layout); }
  });
  ranked.forEach(function (layout) { if (chosen.length < PER_COUNT && chosen.indexOf(layout) < 0) chosen.push(layout); });
  return ranked.filter(function (layout) { return chosen.indexOf(layout) >= 0; });
}

// The page's frames stand where the layout's slots are: the page is in that layout.
function isLayoutOf(layout, page) {
  return geometryKey(layout.slots) === geometryKey(page.Photos.map(function (f) {
    return { x: f.X, y: f.Y, width: f.Width, height: f.Height, rotation: f.Rotation };
  }));
}

var pageAspectOf = Area.pageAspectOf, gutterOf = Area.gutterOf;

export { isLayoutOf, layoutsFor, layoutsWithCount, applyLayout, layoutThumbnail, innerPages, pageAspectOf, gutterOf };
