// The strip of pages under the canvas: each page's thumbnail shows the page as it looks
// (drawn when the browser is idle, so page turns never wait for it; a page left unchanged keeps
// its picture, since an unchanged page is the same object), a press turns to it, a drag moves it.
import * as Layout from "../layout.js";
import * as PhotoDragging from "../photodrag.js";
import { whenIdle } from "./idle.js";

const THUMB_HEIGHT = 64;
const THUMB_SCALE = 1.5;  // pixels drawn per pixel shown, for sharp thumbnails

export class PageStrip {
  // `pictureOf(page, width)` draws a page as a data URL; `busy()` tells when the canvas draws.
  constructor(store, actions, element, pictureOf, busy) {
    this.store = store;
    this.actions = actions;
    this.element = element;
    this.pictureOf = pictureOf;
    this.busy = busy;
    this.pictures = new WeakMap();  // page → its thumbnail's data URL
    this.queued = false;
    this.drawn = 0;
    this.drag = new PhotoDragging.PhotoDrag(6);
    this.bind();
  }

  update(change) {
    if (change.book) this.build();
    else if (change.page) this.markCurrent();
  }

  // The items again when the number of pages changed; captions and pictures where pages did.
  build() {
    const book = this.store.state.book;
    let items = this.element.querySelectorAll(".thumb");
    if (items.length !== book.Pages.length) {
      this.element.innerHTML = "";
      const width = Math.round(THUMB_HEIGHT * book.EditWidth / Math.max(1, book.EditHeight));
      book.Pages.forEach((page, index) => {
        const item = document.createElement("div");
        item.className = "thumb";
        item.dataset.index = index;
        const box = document.createElement("div");
        box.className = "box";
        box.style.width = width + "px";
        box.style.height = THUMB_HEIGHT + "px";
        const caption = document.createElement("span");
        item.appendChild(box);
        item.appendChild(caption);
        this.element.appendChild(item);
      });
      items = this.element.querySelectorAll(".thumb");
    }
    book.Pages.forEach((page, index) => {
      const item = items[index];
      item.querySelector("span").textContent = Layout.pageCaption(book, index);
      this.show(item, page);
    });
    this.markCurrent();
    this.drawSoon();
  }

  show(item, page) {
    const picture = this.pictures.get(page);
    const box = item.querySelector(".box");
    if (item.page === page && box.dataset.drawn === (picture ? "1" : "0")) return;
    item.page = page;
    box.dataset.drawn = picture ? "1" : "0";
    // A changed page keeps its old picture until the new one is drawn: no blank flash.
    if (picture) box.style.backgroundImage = "url('" + picture + "')";
    box.style.backgroundSize = "100% 100%";
  }

  markCurrent() {
    const current = this.store.state.page;
    this.element.querySelectorAll(".thumb").forEach(function (item, i) { item.classList.toggle("current", i === current); });
  }

  // One missing picture at a time, when the browser has nothing else to do, nearest the page
  // on show first.
  drawSoon() {
    if (this.queued) return;
    this.queued = true;
    whenIdle(() => {
      this.queued = false;
      if (this.busy()) { this.drawSoon(); return; }
      const book = this.store.state.book;
      const index = this.nextMissing(book);
      if (index < 0) return;
      const page = book.Pages[index];
      const width = Math.round(THUMB_HEIGHT * THUMB_SCALE * book.EditWidth / Math.max(1, book.EditHeight));
      this.pictureOf(page, width).then((picture) => {
        this.pictures.set(page, picture);
        this.drawn++;
        const item = this.element.querySelectorAll(".thumb")[this.store.state.book.Pages.indexOf(page)];
        if (item) this.show(item, page);
      }, () => this.pictures.set(page, "")).then(() => this.drawSoon());
    });
  }

  // The nearest page to the one on show whose thumbnail is in sight (or nearly) and not drawn:
  // thumbnails scrolled far away wait until the strip brings them near.
  nextMissing(book) {
    const current = this.store.state.page;
    const items = this.element.querySelectorAll(".thumb");
    const box = this.element.getBoundingClientRect();
    const reach = box.width;  // a strip's width either side of what shows
    const near = (i) => {
      const r = items[i] && items[i].getBoundingClientRect();
      return !!r && r.right >= box.left - reach && r.left <= box.right + reach;
    };
    for (let d = 0; d < book.Pages.length; d++) {
      for (const i of [current + d, current - d]) {
        if (i >= 0 && i < book.Pages.length && !this.pictures.has(book.Pages[i]) && near(i)) return i;
      }
    }
    return -1;
  }

  // A press on a thumbnail turns to that page; a drag puts the page where it is released. The
  // gesture is the photo panel's: a press becomes a drag once the pointer has gone a few pixels.
  bind() {
    this.element.addEventListener("scroll", () => this.drawSoon(), { passive: true });
    let pressed = -1;
    this.element.addEventListener("pointerdown", (event) => {
      const item = event.target.closest(".thumb");
      if (!item || !this.drag.press(item.dataset.index, event.pointerId, event.clientX, event.clientY, event.button)) return;
      event.preventDefault();
      pressed = Number(item.dataset.index);
    });
    document.addEventListener("pointermove", (event) => {
      if (pressed < 0) return;
      if (event.buttons === 0) { this.drag.cancel(); this.endDrag(); pressed = -1; return; }
      if (this.drag.move(event.pointerId, event.clientX, event.clientY)) this.markTarget(pressed, this.thumbAt(event));
    });
    document.addEventListener("pointerup", (event) => {
      if (pressed < 0) return;
      const from = pressed;
      pressed = -1;
      const dragged = this.drag.release(event.pointerId, event.clientX, event.clientY);
      this.endDrag();
      if (dragged === null) {
        const item = event.target.closest && event.target.closest(".thumb");
        if (item && Number(item.dataset.index) === from) this.actions.execute("showPage", { index: from });
        return;
      }
      const to = this.thumbAt(event);
      if (to >= 0 && to !== from) this.actions.execute("movePage", { from: from, to: to });
    });
  }

  thumbAt(event) {
    const items = this.element.querySelectorAll(".thumb");
    for (let i = 0; i < items.length; i++) {
      const r = items[i].getBoundingClientRect();
      if (event.clientX >= r.left && event.clientX < r.right && event.clientY >= r.top - 20 && event.clientY < r.bottom + 20) return i;
    }
    return -1;
  }

  markTarget(from, index) {
    this.element.querySelectorAll(".thumb").forEach(function (item, i) {
      item.classList.toggle("dropTarget", i === index && index !== from);
      item.classList.toggle("dragged", i === from);
    });
  }

  endDrag() {
    this.element.querySelectorAll(".thumb").forEach(function (item) { item.classList.remove("dropTarget", "dragged"); });
  }

  // The middle of a page's thumbnail in the window.
  thumbCentre(index) {
    const item = this.element.querySelectorAll(".thumb")[index];
    if (!item) return null;
    const r = item.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }
}
