// Hooks for the client's own tests and tools. The readers tell what the page holds and where
// things are drawn; tests act only with mouse and keys. showPage serves the benchmark, which
// times page turns without a hand.
import * as BookXml from "../bookxml.js";
import * as Elements from "../elements.js";
import * as Notices from "./notices.js";

export function installTestHooks(parts) {
  const store = parts.store, session = parts.session;
  const canvas = parts.canvas, strip = parts.strip, layouts = parts.layouts;
  window.editorTest = {
    state: function () {
      const s = store.state;
      return { page: s.page, pages: s.book ? s.book.Pages.length : 0, photos: s.photos.length };
    },
    // What the customer is doing: the selection, the marks, guides and messages on show.
    editing: function () {
      const s = store.state, c = canvas();
      return {
        selected: s.selection.map(function (id) { return Elements.find(s.book, id); }).filter(Boolean)
          .map(function (f) { return { kind: f.kind, index: f.index }; }),
        lowResolution: c ? c.lowResolution.length : 0, journalWrites: session.journalWrites,
        safeArea: c ? c.safeAreaShown() : false, guides: c ? c.guideCount() : 0, viewFactor: c ? c.viewFactor : 1,
        canUndo: store.canUndo(), notice: Notices.noticeShown(),
        thumbnailsDrawn: strip() ? strip().drawn : 0, layouts: layouts() ? layouts().shownIds() : []
      };
    },
    changeReports: function () { return session.changeReports; },
    // The upright box an element of the page on show covers in the window ("photo", "text" or
    // "stamp", its index): its middle is the element's, turned or not.
    elementBox: function (kind, index) {
      const page = store.state.book && store.state.book.Pages[store.state.page];
      const list = page && page[Elements.LISTS[kind]];
      const model = list && list[index];
      return model && canvas() ? canvas().elementBox(model) : null;
    },
    // The middle of a handle of the selection ("top-left", "bottom-right", "rotater", …) in the window.
    handle: function (name) { return canvas() ? canvas().handle(name) : null; },
    // The middle of a page's thumbnail in the strip, in the window.
    thumb: function (index) { return strip() ? strip().thumbCentre(index) : null; },
    // The middle of a layout's entry in the layout panel, in the window.
    layoutEntry: function (id) { return layouts() ? layouts().entryCentre(id) : null; },
    book: function () { return BookXml.writeBook(store.state.book); },
    // How long the actions took, each from its start to the page drawn after it (the benchmark's).
    actionTimes: function () { return parts.actionTimes.slice(); },
    photoNames: function () { return store.state.photos.map(function (p) { return p.Path; }); },
    // What the import learnt of each photo, as the panel and 智能成书 see it.
    photoFacts: function () {
      return store.state.photos.map(function (p) { return { name: p.Path, taken: p.Taken, sharpness: p.Sharpness, hash: p.Hash, blurred: p.Blurred }; });
    },
    showPage: function (index) {
      parts.actions.execute("showPage", { index: index });
      return parts.drawing() || Promise.resolve();
    }
  };
}
