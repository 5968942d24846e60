// The month grids of a calendar page as texts of the work: the month's title, the weekday
// header and a cell per day with its number and, below it, the lunar line (a festival or solar
// term where one falls, else the lunar date). Pure layout: the months come from the host
// ("GetCalendarMonths"), the marks from marks.js.
import * as BookXml from "../bookxml.js";

const WEEKDAYS = ["日", "一", "二", "三", "四", "五", "六"];
const INK = 0x333333, SOFT = 0x888888;
const LAYER = 30;   // above the template's photos, as its texts are

// The boxes of the months in the page's area, row by row, the skipped ones left out.
export function monthBoxes(mark) {
  const boxes = [];
  const w = mark.w / mark.columns, h = mark.h / mark.rows;
  for (let r = 0; r < mark.rows; r++)
    for (let c = 0; c < mark.columns; c++) {
      if (mark.skip.indexOf(r * mark.columns + c) >= 0) continue;
      boxes.push({ x: mark.x + c * w, y: mark.y + r * h, w: w, h: h });
    }
  return boxes;
}

// The day's column with the week starting on `weekStart` (0 Sunday, 1 Monday).
export function column(weekday, weekStart) { return (weekday - weekStart + 7) % 7; }

// Where each day of the month sits: { day, row, column } (six rows at most).
export function dayCells(month, weekStart) {
  const first = month.days.length ? column(month.days[0].weekday, weekStart) : 0;
  return month.days.map(function (d, i) { return { day: d, row: Math.floor((first + i) / 7), column: (first + i) % 7 }; });
}

// What the lunar line of a day says, and whether it names a festival or solar term.
export function lunarLine(day) {
  return day.festivals && day.festivals.length ? { text: day.festivals[0], marked: true } : { text: day.lunar, marked: false };
}

function text(box, content, size, color, options) {
  const t = BookXml.create("PText");
  t.X = round(box.x);
  t.Y = round(box.y);
  t.Width = round(box.w);
  t.Height = round(box.h);
  t.Scale = 1;
  t.Alpha = 1;
  t.LayerIndex = LAYER;
  t.isLocked = true;
  t.Text = content;
  t.FontFamily = options.font || "";
  t.FontSize = String(Math.max(6, Math.round(size)));
  t.FontBold = !!options.bold;
  t.FontAlign = "center";
  t.FontColor = color;
  return t;
}

function round(value) { return Math.round(value * 10) / 10; }

// The texts of one month in `box`. options: { weekStart, lunar, font, accent, title } where
// `title` is the month's heading ("2027年1月").
export function monthTexts(box, month, options) {
  const texts = [];
  const accent = options.accent;
  const pad = Math.min(box.w, box.h) * 0.04;
  const inner = { x: box.x + pad, y: box.y + pad, w: box.w - 2 * pad, h: box.h - 2 * pad };
  const titleH = inner.h * 0.17, headH = inner.h * 0.11, rowH = (inner.h - titleH - headH) / 6, colW = inner.w / 7;
  texts.push(text({ x: inner.x, y: inner.y, w: inner.w, h: titleH }, options.title,
                  Math.min(titleH * 0.7, inner.w / (options.title.length + 1)), accent, { font: options.font, bold: true }));
  const headSize = Math.min(headH * 0.6, colW * 0.6);
  for (let c = 0; c < 7; c++) {
    const weekday = (c + options.weekStart) % 7;
    texts.push(text({ x: inner.x + c * colW, y: inner.y + titleH, w: colW, h: headH }, WEEKDAYS[weekday], headSize,
                    weekday === 0 || weekday === 6 ? accent : SOFT, { font: options.font }));
  }
  const top = inner.y + titleH + headH;
  const numberH = options.lunar ? rowH * 0.6 : rowH;
  const numberSize = Math.min(numberH * (options.lunar ? 0.75 : 0.6), colW * 0.45);
  const lunarSize = Math.min(rowH * 0.3, colW / 3.4);
  dayCells(month, options.weekStart).forEach(function (cell) {
    const x = inner.x + cell.column * colW, y = top + cell.row * rowH;
    const weekend = cell.day.weekday === 0 || cell.day.weekday === 6;
    texts.push(text({ x: x, y: y, w: colW, h: numberH }, String(cell.day.day), numberSize, weekend ? accent : INK,
                    { font: options.font, bold: true }));
    if (!options.lunar) return;
    const line = lunarLine(cell.day);
    texts.push(text({ x: x, y: y + numberH, w: colW, h: rowH - numberH }, line.text, lunarSize, line.marked ? accent : SOFT,
                    { font: options.font }));
  });
  return texts;
}

// The heading of a month: the year is left out on a page of several months of one year.
export function monthTitle(month, several, pageYear) {
  return several && month.year === pageYear ? month.month + "月" : month.year + "年" + month.month + "月";
}
