// The layouts offered for the page on show, each drawn from the layout itself: the template's,
// the "no crop" collage of the page's photos, and arrangements for one to six photos, the ones
// that fit the page's photos best first. A click puts the page's photos into the layout.
import * as Layouts from "../layouts/index.js";
import { whenIdle } from "./idle.js";

const ENTRY_WIDTH = 84;
const RECOMMENDED = "recommended";
const RECOMMENDED_COUNT = 12;
const MAX_PHOTOS = 6;

export class LayoutPanel {
  // `templatePages()`: the template's inner pages; `photoSize(src)`: a photo's size, if known.
  constructor(store, actions, element, templatePages, photoSize) {
    this.store = store;
    this.actions = actions;
    this.element = element;
    this.templatePages = templatePages;
    this.photoSize = photoSize;
    this.shownPage = null;
    this.scheduled = false;
    this.layouts = [];     // every layout offered for the page on show
    this.shown = [];       // those the chosen filter shows
    this.filter = RECOMMENDED;
    this.filters = element.parentElement.querySelector(".layoutFilters");
    this.buildFilters();
    element.addEventListener("click", (event) => {
      const entry = event.target.closest(".layout");
      const layout = entry && this.shown.filter((l) => l.id === entry.dataset.id)[0];
      if (layout) this.actions.execute("applyLayout", { layout: layout });
    });
  }

  // "推荐" and one filter a photo count: the panel shows a handful at a time.
  buildFilters() {
    const names = [[RECOMMENDED, "推荐"]];
    for (let n = 1; n <= MAX_PHOTOS; n++) names.push([String(n), n + "张"]);
    names.forEach(([value, label]) => {
      const chip = document.createElement("button");
      chip.type = "button";
      chip.className = "chip" + (value === this.filter ? " current" : "");
      chip.dataset.filter = value;
      chip.textContent = label;
      chip.addEventListener("click", () => {
        this.filter = value;
        this.filters.querySelectorAll(".chip").forEach((c) => c.classList.toggle("current", c === chip));
        this.draw();
      });
      this.filters.appendChild(chip);
    });
  }

  // Made again for the page on show (the template's layouts have arrived).
  refresh() {
    this.shownPage = null;
    this.make();
  }

  // Made again when the page on show is another page or changed, once the page is idle: a
  // page turn never waits for the layouts of the page it turns to.
  update(change) {
    if (!change.book && !change.page) return;
    if (this.scheduled) return;
    this.scheduled = true;
    whenIdle(() => {
      this.scheduled = false;
      this.make();
    });
  }

  make() {
    const state = this.store.state;
    const page = state.book.Pages[state.page];
    if (page === this.shownPage) return;
    this.shownPage = page;
    const aspects = page.Photos.filter((f) => f.PhotoSrc).map((f) => this.aspectOf(f));
    this.layouts = Layouts.layoutsFor(state.book, state.page, { templatePages: this.templatePages(), photoAspects: aspects });
    this.photoCount = aspects.length || page.Photos.length;
    this.draw();
  }

  // The layouts of the chosen filter: the recommended ones are the template's, the collage and
  // the best arrangements for as many photos as the page holds.
  draw() {
    const state = this.store.state;
    const page = state.book.Pages[state.page];
    const count = Number(this.filter);
    this.shown = this.layouts.filter((l) => {
      if (this.filter !== RECOMMENDED) return l.kind !== "collage" && l.slots.length === count;
      return l.kind !== "generated" || l.slots.length === this.photoCount;
    });
    if (this.filter === RECOMMENDED) this.shown = this.shown.slice(0, RECOMMENDED_COUNT);
    this.element.innerHTML = "";
    this.shown.forEach((layout) => {
      const entry = document.createElement("button");
      entry.type = "button";
      entry.className = "layout" + (Layouts.isLayoutOf(layout, page) ? " current" : "");
      entry.dataset.id = layout.id;
      entry.title = layout.name;
      entry.innerHTML = Layouts.layoutThumbnail(layout, state.book, { width: ENTRY_WIDTH });
      this.element.appendChild(entry);
    });
    if (!this.shown.length) this.element.innerHTML = '<div class="hint">没有合适的版式。</div>';
  }

  // A photo's proportions: its crop's content keeps them; else its picture's.
  aspectOf(frame) {
    if (frame.ContentWidth > 0 && frame.ContentHeight > 0) return frame.ContentWidth / frame.ContentHeight;
    const size = this.photoSize(frame.PhotoSrc);
    return size ? size.width / size.height : frame.Width / Math.max(1, frame.Height);
  }

  shownIds() { return this.shown.map((l) => l.id); }

  // The middle of a layout's entry in the window; null when it is not offered.
  entryCentre(id) {
    const entry = this.element.querySelector('.layout[data-id="' + CSS.escape(id) + '"]');
    if (!entry) return null;
    const r = entry.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }
}
