// The document store: changes as named steps, listeners told of each, gestures as one step,
// and a history that keeps only the pages a step changed.
import test from "node:test";
import assert from "node:assert/strict";
import * as BookXml from "../editor/js/bookxml.js";
import { Store } from "../editor/js/store.js";
import { editPage, editElements } from "../editor/js/bookedit.js";

function bookOf(pageCount) {
  const book = BookXml.create("Book");
  book.BookType = 17;
  book.Pages = Array.from({ length: pageCount }, (_, i) => {
    const page = BookXml.create("BookPage");
    page.PageNo = i;
    const photo = BookXml.create("Photo");
    Object.assign(photo, { X: 10 * i, Width: 100, Height: 80 });
    page.Photos = [photo];
    return page;
  });
  return book;
}

function opened(pageCount) {
  const store = new Store();
  const heard = [];
  store.subscribe((change) => heard.push(change));
  store.load(bookOf(pageCount), []);
  heard.length = 0;
  return { store, heard };
}

const moveFirstPhoto = (store, x) => {
  const id = store.state.book.Pages[0].Photos[0]._id;
  return store.apply("move", { book: editElements(store.state.book, [id], (m) => { m.X = x; }).book });
};

test("a change is a step: listeners hear what changed, and the new book shares every page it left alone", () => {
  const { store, heard } = opened(50);
  const before = store.state.book;
  moveFirstPhoto(store, 7);
  const after = store.state.book;
  assert.notEqual(after, before);
  assert.equal(after.Pages[0].Photos[0].X, 7);
  assert.equal(before.Pages[0].Photos[0].X, 0, "the old work is left whole");
  for (let i = 1; i < 50; i++) assert.equal(after.Pages[i], before.Pages[i], "page " + i + " is shared");
  assert.deepEqual(heard.map((c) => [c.action, c.book, c.page, c.selection, c.step]), [["move", true, false, false, true]]);
  assert.ok(store.canUndo());
});

test("undo and redo go back and forth to the very books, pages and selections of each step", () => {
  const { store, heard } = opened(3);
  const b0 = store.state.book;
  store.apply("turn", { page: 2, selection: [] });
  assert.equal(store.canUndo(), false, "turning a page is no step of the work");
  moveFirstPhoto(store, 5);
  const b1 = store.state.book;
  store.apply("select", { selection: [b1.Pages[2].Photos[0]._id] });
  moveFirstPhoto(store, 9);
  const b2 = store.state.book;
  heard.length = 0;
  assert.equal(store.undo(), true);
  assert.equal(store.state.book, b1);
  assert.deepEqual(store.state.selection, [b1.Pages[2].Photos[0]._id], "the selection the step started from");
  assert.equal(store.undo(), true);
  assert.equal(store.state.book, b0);
  assert.equal(store.undo(), false);
  assert.equal(store.redo(), true);
  assert.equal(store.redo(), true);
  assert.equal(store.state.book, b2);
  assert.equal(store.redo(), false);
  assert.deepEqual(heard.map((c) => c.action), ["undo", "undo", "redo", "redo"]);
  assert.ok(heard.every((c) => c.step && c.book));
  store.undo();
  moveFirstPhoto(store, 1);
  assert.equal(store.canRedo(), false, "a change after an undo drops what could be redone");
});

test("a gesture is one step however many changes it makes; gestures nest; one that changed nothing leaves no step", () => {
  const { store, heard } = opened(2);
  const start = store.state.book;
  store.beginGesture();
  store.beginGesture();
  for (let x = 1; x <= 20; x++) moveFirstPhoto(store, x);
  store.endGesture();
  assert.ok(heard.every((c) => !c.step), "no step while the gesture goes on");
  store.endGesture();
  assert.equal(heard.filter((c) => c.step).length, 1);
  assert.equal(store.undoStack.length, 1);
  store.undo();
  assert.equal(store.state.book, start);
  store.beginGesture();
  store.endGesture();
  assert.equal(store.canUndo(), false);
  store.beginGesture();
  assert.equal(store.redo(), false, "no travel in the middle of a gesture");
  store.endGesture();
});

test("the history keeps the last hundred steps; a page index past the end after an undo is brought back in", () => {
  const { store } = opened(1);
  for (let i = 0; i < 130; i++) moveFirstPhoto(store, i);
  assert.equal(store.undoStack.length, 100);
  const grown = editPage(store.state.book, 0, () => {}).book;
  grown.Pages = grown.Pages.concat([grown.Pages[0], grown.Pages[0]]);
  store.apply("grow", { book: grown, page: 2 });
  assert.equal(store.state.page, 2);
  store.undo();
  assert.equal(store.state.page, 0);
});
