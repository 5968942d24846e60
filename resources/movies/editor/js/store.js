// The designer's one source of truth: the work, the page on show, the selection and the photos
// the customer brought, with the history of the work's changes. Every change arrives as the
// outcome of a named action; listeners hear of each and draw from the state, never the other way.
//
// The work is never changed in place: an action returns a new book that shares every page it
// left alone (see bookedit.js), so a history entry holds two books that differ only in the
// pages the action touched, not two copies of the whole work.
import * as Elements from "./elements.js";

const HISTORY_LIMIT = 100;

export class Store {
  constructor(limit) {
    this.state = { book: null, page: 0, selection: [], photos: [] };
    this.limit = limit || HISTORY_LIMIT;
    this.undoStack = [];
    this.redoStack = [];
    this.listeners = new Set();
    this.gestureDepth = 0;
    this.gestureStart = null;
    this.gestureName = "";
  }

  // `listener(change, state)`: change = { action, book, page, selection, photos, step } where each
  // flag says what differs from before; `step` is set when the history took a step (a change
  // recorded, undone or redone), which is what the host hears of.
  subscribe(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // A work opened: no history before it.
  load(book, photos) {
    this.undoStack = [];
    this.redoStack = [];
    this.gestureDepth = 0;
    this.gestureStart = null;
    this.replace("load", { book: Elements.tag(book), page: 0, selection: [], photos: photos || this.state.photos }, false);
  }

  // Puts an action's outcome ({ book?, page?, selection?, photos? }) in place. A new book is one
  // history step, or part of the gesture under way.
  apply(action, outcome) {
    if (!outcome) return false;
    const next = Object.assign({}, this.state, outcome);
    if (outcome.book && outcome.book !== this.state.book) Elements.tag(outcome.book);
    const bookChanged = next.book !== this.state.book;
    if (bookChanged && this.gestureDepth === 0) this.record(action, this.state, next);
    if (bookChanged && this.gestureDepth > 0) this.gestureName = action;
    this.replace(action, next, bookChanged && this.gestureDepth === 0);
    return true;
  }

  // A gesture (a drag, a pan, a turn of the wheel) is one step of the history however many
  // actions it takes; gestures nest.
  beginGesture() {
    if (this.gestureDepth++ === 0) {
      this.gestureStart = this.state;
      this.gestureName = "";
    }
  }

  endGesture() {
    if (this.gestureDepth === 0) return;
    if (--this.gestureDepth > 0) return;
    const start = this.gestureStart;
    this.gestureStart = null;
    if (start && start.book !== this.state.book) {
      this.record(this.gestureName, start, this.state);
      this.notify({ action: this.gestureName, book: false, page: false, selection: false, photos: false, step: true });
    }
  }

  get inGesture() { return this.gestureDepth > 0; }

  canUndo() { return this.undoStack.length > 0; }
  canRedo() { return this.redoStack.length > 0; }

  undo() { return this.travel(this.undoStack, this.redoStack, "before"); }
  redo() { return this.travel(this.redoStack, this.undoStack, "after"); }

  travel(from, to, side) {
    if (this.gestureDepth > 0 || !from.length) return false;
    const entry = from.pop();
    to.push(entry);
    const target = entry[side];
    const page = Math.max(0, Math.min(target.page, target.book.Pages.length - 1));
    this.replace(side === "before" ? "undo" : "redo",
                 Object.assign({}, this.state, { book: target.book, page: page, selection: target.selection }), true);
    return true;
  }

  record(action, before, after) {
    this.undoStack.push({ action: action, before: pick(before), after: pick(after) });
    if (this.undoStack.length > this.limit) this.undoStack.shift();
    this.redoStack = [];
  }

  replace(action, next, step) {
    const before = this.state;
    if (next.page !== before.page || next.book !== before.book)
      next.page = Math.max(0, Math.min(next.page, next.book ? next.book.Pages.length - 1 : 0));
    this.state = next;
    this.notify({
      action: action,
      book: next.book !== before.book,
      page: next.page !== before.page,
      selection: next.selection !== before.selection,
      photos: next.photos !== before.photos,
      step: step
    });
  }

  notify(change) {
    for (const listener of Array.from(this.listeners)) listener(change, this.state);
  }
}

// What a history entry keeps of a state: the work, and where the customer was in it.
function pick(state) {
  return { book: state.book, page: state.page, selection: state.selection };
}
