// Changes to a work that leave the old one whole: the new book shares every page it did not
// touch with the old, so the history holds both for the price of the pages that changed.
import * as Elements from "./elements.js";

function clone(value) { return JSON.parse(JSON.stringify(value)); }

// A new book whose page `index` is a copy that `change(page)` may alter; `change` may return
// something, which is handed back as `result`. { book, result }
export function editPage(book, index, change) {
  const page = clone(book.Pages[index]);
  const result = change(page);
  const pages = book.Pages.slice();
  pages[index] = page;
  return { book: Object.assign({}, book, { Pages: pages }), result: result };
}

// A new book whose list of pages `change(pages, book)` may reorder, shorten or lengthen (the
// pages themselves stay shared: a page to alter is replaced, not changed); page numbers follow.
export function editPages(book, change) {
  const pages = book.Pages.slice();
  const next = Object.assign({}, book, { Pages: pages });
  const result = change(pages, next);
  renumber(next);
  return { book: next, result: result };
}

// Page numbers and the page count after pages moved; a page whose number changes is replaced.
export function renumber(book) {
  for (let i = 0; i < book.Pages.length; i++)
    if (book.Pages[i].PageNo !== i) book.Pages[i] = Object.assign({}, book.Pages[i], { PageNo: i });
  book.PageCount = book.Pages.length;
  return book;
}

// A new book in which `change(model, found)` may alter the copies of the elements with these ids
// (each page holding one is copied once). { book, changed: how many were found }
export function editElements(book, ids, change) {
  const byPage = new Map();
  ids.forEach(function (id) {
    const found = Elements.find(book, id);
    if (!found) return;
    if (!byPage.has(found.pageIndex)) byPage.set(found.pageIndex, []);
    byPage.get(found.pageIndex).push(found);
  });
  if (!byPage.size) return { book: book, changed: 0 };
  const pages = book.Pages.slice();
  let changed = 0;
  byPage.forEach(function (found, pageIndex) {
    const page = clone(pages[pageIndex]);
    found.forEach(function (f) {
      const model = page[Elements.LISTS[f.kind]][f.index];
      change(model, { kind: f.kind, index: f.index, page: page, pageIndex: pageIndex });
      changed++;
    });
    pages[pageIndex] = page;
  });
  return { book: Object.assign({}, book, { Pages: pages }), changed: changed };
}
