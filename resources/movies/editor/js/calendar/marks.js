// How a calendar work is marked in book.xml, in the free text attributes older readers keep as
// they are (so a work or template with marks opens everywhere):
//
// * a page that holds month grids: BookPage.ExStrAttr1 =
//     "calendar:x=440;y=345;w=430;h=245;columns=1;rows=1;skip=;weekstart=1;font=…;accent=14239055;texts=84"
//   the area (page units) is cut into columns × rows month boxes, those listed in `skip`
//   (0-based, row by row) left empty (a photo may sit there); `weekstart` 0 puts Sunday first,
//   1 Monday; `texts` counts the page's generated texts, which lead its text list. The template
//   sets everything but `texts`; the designer writes `texts` whenever it lays the grids out.
// * the customer's choice: Book.ExStrAttr1 = "calendar:start=2027-01;lunar=1".
//
// Months run over the marked pages in page order: a page takes as many months as it has boxes.

const PREFIX = "calendar:";

function fields(text) {
  const value = String(text || "");
  if (value.indexOf(PREFIX) !== 0) return null;
  const result = {};
  value.slice(PREFIX.length).split(";").forEach(function (pair) {
    const at = pair.indexOf("=");
    if (at > 0) result[pair.slice(0, at).trim()] = pair.slice(at + 1).trim();
  });
  return result;
}

function number(value, fallback) {
  const n = Number(value);
  return value !== undefined && value !== "" && isFinite(n) ? n : fallback;
}

// The page's calendar area, or null for a page without one (or an area without size).
export function parsePageMark(text) {
  const f = fields(text);
  if (!f) return null;
  const mark = {
    x: number(f.x, 0), y: number(f.y, 0), w: number(f.w, 0), h: number(f.h, 0),
    columns: Math.max(1, Math.trunc(number(f.columns, 1))), rows: Math.max(1, Math.trunc(number(f.rows, 1))),
    skip: String(f.skip || "").split(",").filter(function (s) { return s.trim() !== ""; }).map(Number).filter(isFinite),
    weekStart: number(f.weekstart, 0) === 1 ? 1 : 0,
    font: f.font || "",
    accent: Math.trunc(number(f.accent, 0xD9534F)),
    texts: Math.max(0, Math.trunc(number(f.texts, 0)))
  };
  return mark.w > 0 && mark.h > 0 ? mark : null;
}

export function writePageMark(mark) {
  return PREFIX + ["x=" + mark.x, "y=" + mark.y, "w=" + mark.w, "h=" + mark.h, "columns=" + mark.columns,
    "rows=" + mark.rows, "skip=" + mark.skip.join(","), "weekstart=" + mark.weekStart, "font=" + mark.font,
    "accent=" + mark.accent, "texts=" + mark.texts].join(";");
}

// { year, month, lunar } the customer chose, or null when the work has no choice yet.
export function parseChoice(text) {
  const f = fields(text);
  const start = f && /^(\d{4})-(\d{1,2})$/.exec(f.start || "");
  if (!start) return null;
  const month = Number(start[2]);
  if (month < 1 || month > 12) return null;
  return { year: Number(start[1]), month: month, lunar: f.lunar !== "0" };
}

export function writeChoice(choice) {
  return PREFIX + "start=" + choice.year + "-" + String(choice.month).padStart(2, "0") + ";lunar=" + (choice.lunar ? 1 : 0);
}

// The month after `today`'s: a calendar made now starts there unless the customer says otherwise.
export function defaultStart(today) {
  const month = today.getMonth() + 2;
  return month > 12 ? { year: today.getFullYear() + 1, month: 1 } : { year: today.getFullYear(), month: month };
}

// The start moved by `delta` months.
export function shiftStart(start, delta) {
  const index = start.year * 12 + (start.month - 1) + delta;
  return { year: Math.floor(index / 12), month: index % 12 + 1 };
}
