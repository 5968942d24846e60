// Lays a calendar work's month grids out again: every marked page loses the texts it generated
// before and gets those of its months, from the customer's first month on; everything else on
// the page (photos, the customer's texts, decorations) stays as it was.
import * as Marks from "./marks.js";
import * as Grid from "./grid.js";

// The marked pages in order: [{ index, mark }].
export function markedPages(book) {
  const pages = [];
  (book && book.Pages || []).forEach(function (page, index) {
    const mark = Marks.parsePageMark(page.ExStrAttr1);
    if (mark) pages.push({ index: index, mark: mark });
  });
  return pages;
}

export function isCalendar(book) { return markedPages(book).length > 0; }

// How many months the work shows.
export function monthCount(book) {
  return markedPages(book).reduce(function (sum, p) { return sum + Grid.monthBoxes(p.mark).length; }, 0);
}

// Whether the grids were ever laid out (a new work's template has none).
export function laidOut(book) {
  return Marks.parseChoice(book.ExStrAttr1) !== null && markedPages(book).some(function (p) { return p.mark.texts > 0; });
}

// The work with the grids of `months` (the host's answer, from the first month on) laid out
// for `choice` ({ year, month, lunar }); `book` itself is left as it is.
export function layOut(book, months, choice) {
  const result = JSON.parse(JSON.stringify(book));
  result.ExStrAttr1 = Marks.writeChoice(choice);
  let next = 0;
  markedPages(result).forEach(function (marked) {
    const page = result.Pages[marked.index], mark = marked.mark;
    const kept = page.Texts.slice(Math.min(mark.texts, page.Texts.length));
    const boxes = Grid.monthBoxes(mark);
    const pageMonths = boxes.map(function (box, i) { return months[next + i]; });
    const several = boxes.length > 1, pageYear = pageMonths[0] ? pageMonths[0].year : choice.year;
    const generated = [];
    boxes.forEach(function (box, i) {
      const month = pageMonths[i];
      if (!month) return;
      Array.prototype.push.apply(generated, Grid.monthTexts(box, month, {
        weekStart: mark.weekStart, lunar: choice.lunar, font: mark.font, accent: mark.accent,
        title: Grid.monthTitle(month, several, pageYear)
      }));
    });
    next += boxes.length;
    page.ExStrAttr1 = Marks.writePageMark(Object.assign({}, mark, { texts: generated.length }));
    page.Texts = generated.concat(kept);
  });
  return result;
}

// The texts of a page that the customer or the template put there (not generated).
export function ownTexts(page) {
  const mark = Marks.parsePageMark(page.ExStrAttr1);
  return mark ? page.Texts.slice(Math.min(mark.texts, page.Texts.length)) : page.Texts;
}
