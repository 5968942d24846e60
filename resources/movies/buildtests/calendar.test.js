// Calendar works: the month grids laid out as texts of the work from the host's month data
// (albumist-tool calendar-month, the same answer the designer gets), laid out again for another
// first month without touching the customer's photos and texts, and kept through book.xml.
import test from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import * as BookXml from "../editor/js/bookxml.js";
import * as Calendar from "../editor/js/calendar/index.js";

const tool = process.env.ALBUMIST_TOOL;
const skip = !tool && "ALBUMIST_TOOL is not set";

function months(year, month, count) {
  const all = [];
  for (let i = 0; i < count; i++) {
    const start = Calendar.shiftStart({ year: year, month: month }, i);
    all.push(JSON.parse(execFileSync(tool, ["calendar-month", String(start.year), String(start.month), "--json"], { encoding: "utf8" }))[0]);
  }
  return all;
}

const ACCENT = 0xC0392B;
const DESK_MARK = "calendar:x=440;y=340;w=420;h=245;weekstart=0;font=Noto Sans CJK SC;accent=" + ACCENT;

function text(content, x) { return Object.assign(BookXml.create("PText"), { Text: content, X: x, Y: 520, Width: 300, Height: 40, FontSize: "14" }); }

// A desk calendar: a cover without grid and two month pages, each with a photo and a text of its own.
function deskCalendar(mark) {
  const book = Object.assign(BookXml.create("Book"), { BookType: 18, EditWidth: 900, EditHeight: 600, Scale: 0.5 });
  for (let i = 0; i < 3; i++) {
    const page = BookXml.create("BookPage");
    page.PageNo = i;
    const photo = Object.assign(BookXml.create("Photo"), { X: 40, Y: 30, Width: 380, Height: 300, PhotoSrc: "海边" + i + ".jpg" });
    page.Photos.push(photo);
    page.Texts.push(text("心愿" + i, 40));
    if (i > 0) page.ExStrAttr1 = mark || DESK_MARK;
    book.Pages.push(page);
  }
  return book;
}

const generated = (page) => page.Texts.slice(0, Calendar.parsePageMark(page.ExStrAttr1).texts);
const byText = (page, value) => generated(page).filter((t) => t.Text === value);

test("a month page shows its month: title, weekdays in the template's order, each day in its weekday's column with its lunar line", { skip }, () => {
  for (const weekStart of [0, 1]) {
    const book = Calendar.layOut(deskCalendar(DESK_MARK.replace("weekstart=0", "weekstart=" + weekStart)),
                                 months(2024, 2, 2), { year: 2024, month: 2, lunar: true });
    const feb = book.Pages[1], mar = book.Pages[2];
    assert.equal(generated(feb)[0].Text, "2024年2月");
    assert.equal(generated(mar)[0].Text, "2024年3月");
    const header = generated(feb).slice(1, 8).map((t) => t.Text).join("");
    assert.equal(header, weekStart ? "一二三四五六日" : "日一二三四五六");
    // 1 February 2024 is a Thursday; the 29th exists, there is no 30th.
    const headerX = generated(feb).slice(1, 8).map((t) => t.X);
    const first = byText(feb, "1")[0];
    assert.equal(first.X, headerX[weekStart ? 3 : 4]);
    assert.equal(byText(feb, "29").length, 1);
    assert.equal(byText(feb, "30").length, 0);
    // The lunar line under each number: festivals in the accent colour, plain dates soft.
    const under = (day) => generated(feb)[generated(feb).indexOf(byText(feb, String(day))[0]) + 1];
    assert.equal(under(10).Text, "春节");
    assert.equal(under(10).FontColor, ACCENT);
    assert.equal(under(9).Text, "除夕");
    assert.equal(under(4).Text, "立春");
    assert.equal(under(11).Text, "初二");
    assert.notEqual(under(11).FontColor, ACCENT);
    assert.ok(under(10).Y > byText(feb, "10")[0].Y);
    // 1 + 7 + 29 days × 2 lines
    assert.equal(generated(feb).length, 1 + 7 + 29 * 2);
    assert.ok(generated(feb).every((t) => t.isLocked && t.FontFamily === "Noto Sans CJK SC"));
    assert.equal(book.ExStrAttr1, "calendar:start=2024-02;lunar=1");
  }
});

test("every text lies inside the calendar area and no two day cells meet", { skip }, () => {
  const book = Calendar.layOut(deskCalendar(), months(2026, 8, 2), { year: 2026, month: 8, lunar: true });
  for (const page of book.Pages.slice(1)) {
    const mark = Calendar.parsePageMark(page.ExStrAttr1);
    for (const t of generated(page)) {
      assert.ok(t.X >= mark.x - 0.1 && t.Y >= mark.y - 0.1, t.Text);
      assert.ok(t.X + t.Width <= mark.x + mark.w + 0.1 && t.Y + t.Height <= mark.y + mark.h + 0.1, t.Text);
    }
    const numbers = generated(page).slice(8).filter((t) => /^\d+$/.test(t.Text));
    const places = new Set(numbers.map((t) => t.X + "," + t.Y));
    assert.equal(places.size, numbers.length);
  }
});

test("another first month or the lunar line switched off lays the grids out again, keeping the customer's photos and texts", { skip }, () => {
  const first = Calendar.layOut(deskCalendar(), months(2024, 2, 2), { year: 2024, month: 2, lunar: true });
  // The customer adds a text of her own after the grids were laid out.
  first.Pages[1].Texts.push(text("生日快乐", 600));
  const cases = [
    { start: [2022, 12], lunar: true, title: ["2022年12月", "2023年1月"], days: [31, 31] },
    { start: [2028, 1], lunar: true, title: ["2028年1月", "2028年2月"], days: [31, 29] },
    { start: [2024, 2], lunar: false, title: ["2024年2月", "2024年3月"], days: [29, 31] },
  ];
  for (const c of cases) {
    const again = Calendar.layOut(first, months(c.start[0], c.start[1], 2), { year: c.start[0], month: c.start[1], lunar: c.lunar });
    [1, 2].forEach((p, i) => {
      const page = again.Pages[p];
      assert.equal(generated(page)[0].Text, c.title[i]);
      assert.equal(generated(page).length, 1 + 7 + c.days[i] * (c.lunar ? 2 : 1), c.title[i]);
      assert.deepEqual(Calendar.ownTexts(page).map((t) => t.Text), p === 1 ? ["心愿1", "生日快乐"] : ["心愿2"]);
      assert.deepEqual(page.Photos, first.Pages[p].Photos);
    });
    assert.deepEqual(again.Pages[0], first.Pages[0], "the cover has no grid");
    if (c.start[0] === 2022) assert.ok(byText(again.Pages[2], "春节").length === 1, "春节 on 22 January 2023");
  }
  assert.equal(first.Pages[1].Texts.at(-1).Text, "生日快乐", "the work laid out before is left as it was");
});

test("a year calendar's twelve small months run round the photo's place, across the year's end", { skip }, () => {
  const book = Object.assign(BookXml.create("Book"), { BookType: 5 });
  const page = BookXml.create("BookPage");
  page.ExStrAttr1 = "calendar:x=30;y=150;w=840;h=1020;columns=4;rows=4;skip=5,6,9,10;weekstart=1";
  book.Pages.push(page);
  const laid = Calendar.layOut(book, months(2024, 9, 12), { year: 2024, month: 9, lunar: false });
  const titles = generated(laid.Pages[0]).filter((t) => /月$/.test(t.Text)).map((t) => t.Text);
  assert.deepEqual(titles, ["9月", "10月", "11月", "12月", "2025年1月", "2025年2月", "2025年3月", "2025年4月",
                            "2025年5月", "2025年6月", "2025年7月", "2025年8月"]);
  const hole = { x: 30 + 210, y: 150 + 255, w: 420, h: 510 };
  for (const t of generated(laid.Pages[0]))
    assert.ok(t.X + t.Width <= hole.x + 0.1 || t.X >= hole.x + hole.w - 0.1 || t.Y + t.Height <= hole.y + 0.1 ||
              t.Y >= hole.y + hole.h - 0.1, "clear of the photo: " + t.Text);
  assert.equal(Calendar.monthCount(laid), 12);
});

test("the grids and marks come back from book.xml as laid out, and still tell generated texts from the customer's", { skip }, () => {
  const laid = Calendar.layOut(deskCalendar(), months(2023, 1, 2), { year: 2023, month: 1, lunar: true });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "albumist-calendar-"));
  try {
    const file = path.join(dir, "book.xml");
    fs.writeFileSync(file, BookXml.writeBook(laid));
    const stored = execFileSync(tool, ["xml-normalize", "TBook", "Book", file], { encoding: "utf8" });
    const back = BookXml.parseBook(stored);
    assert.equal(BookXml.writeBook(back), BookXml.writeBook(laid));
    assert.deepEqual(Calendar.parseChoice(back.ExStrAttr1), { year: 2023, month: 1, lunar: true });
    assert.equal(Calendar.parsePageMark(back.Pages[1].ExStrAttr1).texts, generated(laid.Pages[1]).length);
    assert.deepEqual(Calendar.ownTexts(back.Pages[1]).map((t) => t.Text), ["心愿1"]);
    assert.ok(Calendar.laidOut(back));
    assert.ok(!Calendar.laidOut(deskCalendar()), "a template's marks alone are no grids");
    // A work of the templates whose grids were pictures has no marks: it opens as it is.
    const old = deskCalendar();
    old.Pages.forEach((page) => { page.ExStrAttr1 = ""; });
    assert.ok(!Calendar.isCalendar(old));
    assert.equal(Calendar.monthCount(old), 0);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("marks: what is no calendar mark, bad choices, the default first month", () => {
  for (const text of ["", "calendar", "kalender:x=1;y=1;w=1;h=1", "calendar:x=1;y=1;w=0;h=9", "calendar:w=abc;h=1"])
    assert.equal(Calendar.parsePageMark(text), null, text);
  const mark = Calendar.parsePageMark("calendar:x=1;y=2;w=3;h=4;skip=5, 6;weekstart=7;texts=-3");
  assert.deepEqual([mark.skip, mark.weekStart, mark.texts, mark.columns], [[5, 6], 0, 0, 1]);
  assert.deepEqual(Calendar.parsePageMark(Calendar.writePageMark(mark)), mark);
  for (const text of ["calendar:start=2024-13", "calendar:start=2024-0", "calendar:start=24-1", "calendar:lunar=1", "start=2024-01"])
    assert.equal(Calendar.parseChoice(text), null, text);
  assert.deepEqual(Calendar.parseChoice("calendar:start=2024-3;lunar=0"), { year: 2024, month: 3, lunar: false });
  assert.deepEqual(Calendar.defaultStart(new Date(2026, 11, 14)), { year: 2027, month: 1 });
  assert.deepEqual(Calendar.defaultStart(new Date(2026, 0, 31)), { year: 2026, month: 2 });
  assert.deepEqual(Calendar.shiftStart({ year: 2027, month: 1 }, -1), { year: 2026, month: 12 });
  assert.deepEqual(Calendar.shiftStart({ year: 2026, month: 12 }, 13), { year: 2028, month: 1 });
});
