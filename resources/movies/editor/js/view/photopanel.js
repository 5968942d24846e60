// The customer's photos beside the page: each marked "已用" once it is on a page, and dragged
// from here onto a frame of the page on show.
import * as Layout from "../layout.js";
import * as PhotoDragging from "../photodrag.js";
import * as PhotoFacts from "../photofacts.js";
import { PhotoThumbnails } from "./photothumbnails.js";

export class PhotoPanel {
  // `thumbUrl(name)`: the local address of a photo's reduced copy; `busy()`: a save is under way.
  constructor(store, actions, canvas, thumbUrl, busy) {
    this.store = store;
    this.actions = actions;
    this.canvas = canvas;
    this.thumbnails = new PhotoThumbnails(thumbUrl);
    this.busy = busy;
    this.list = document.getElementById("photoList");
    // By capture time (the default) or in the order they were imported.
    this.byTime = document.getElementById("photoOrder");
    if (this.byTime) this.byTime.addEventListener("change", () => this.update({ photos: true }));
    // Only the tiles scrolled near get their thumbnails.
    this.nearby = window.IntersectionObserver
      ? new IntersectionObserver((entries) => this.showThumbnails(entries), { rootMargin: "200px" }) : null;
    this.ghost = document.getElementById("dragGhost");
    this.drag = new PhotoDragging.PhotoDrag(4);
    this.bind();
  }

  // The items are made again only when the photos change; a change of the work only moves
  // the "已用" marks (a large work lists hundreds of photos).
  update(change) {
    if (!change.photos && !change.book) return;
    const state = this.store.state;
    if (!state.photos.length) {
      this.shown = "";
      this.list.innerHTML = '<div class="hint">导入照片后，把照片拖到页面的相框里。</div>';
      return;
    }
    const used = {};
    (state.book ? state.book.Pages : []).forEach(function (page) {
      page.Photos.forEach(function (f) { used[Layout.photoFileName(f.PhotoSrc)] = true; });
    });
    const photos = !this.byTime || this.byTime.checked ? PhotoFacts.inCaptureOrder(state.photos) : state.photos;
    const similar = PhotoFacts.similarNames(state.photos);
    const marksOf = function (photo) { return (photo.Blurred ? ["模糊"] : []).concat(similar.has(photo.Path) ? ["相似"] : []); };
    const shown = photos.map(function (photo) { return photo.Path + ":" + marksOf(photo).join(); }).join("|");
    if (shown === this.shown) {
      const items = this.list.querySelectorAll(".photo");
      photos.forEach(function (photo, i) { items[i].classList.toggle("used", !!used[photo.Path]); });
      return;
    }
    this.shown = shown;
    this.list.innerHTML = "";
    if (this.nearby) this.nearby.disconnect();
    this.thumbnails.keepOnly(state.photos.map(function (photo) { return photo.Path; }));
    photos.forEach((photo) => {
      const item = document.createElement("div");
      item.className = "photo" + (used[photo.Path] ? " used" : "");
      item.title = photo.Path;
      item.dataset.photo = photo.Path;
      const marks = marksOf(photo);
      if (marks.length) {
        const badge = document.createElement("span");
        badge.className = "marks";
        badge.textContent = marks.join(" · ");
        item.appendChild(badge);
      }
      const image = document.createElement("img");
      image.draggable = false;
      item.appendChild(image);
      this.list.appendChild(item);
      if (this.nearby) this.nearby.observe(item);
      else this.showThumbnail(item);
    });
  }

  showThumbnails(entries) {
    entries.forEach((entry) => {
      if (!entry.isIntersecting) return;
      this.nearby.unobserve(entry.target);
      this.showThumbnail(entry.target);
    });
  }

  showThumbnail(item) {
    const side = Math.ceil((item.clientWidth || 128) * (window.devicePixelRatio || 1));
    this.thumbnails.get(item.dataset.photo, side).then(function (address) {
      if (address) item.querySelector("img").src = address;
      else item.classList.add("unreadable");
    });
  }

  bind() {
    this.list.addEventListener("pointerdown", (event) => {
      const item = event.target.closest(".photo");
      if (!item || !this.store.state.book || this.busy()) return;
      if (!this.drag.press(item.dataset.photo, event.pointerId, event.clientX, event.clientY, event.button)) return;
      event.preventDefault();  // no text selection, no focus change
      this.endDrag();  // the ghost of a drag whose release never came
      const thumbnail = item.querySelector("img").getAttribute("src");
      if (thumbnail) this.ghost.querySelector("img").src = thumbnail;
      else this.ghost.querySelector("img").removeAttribute("src");
    });
    document.addEventListener("pointermove", (event) => {
      // No button held: the release went elsewhere (outside the window); the drag is over.
      if (event.buttons === 0) { this.drag.cancel(); this.endDrag(); return; }
      if (!this.drag.move(event.pointerId, event.clientX, event.clientY)) return;
      this.ghost.hidden = false;
      this.ghost.style.left = event.clientX + "px";
      this.ghost.style.top = event.clientY + "px";
      const frame = this.canvas.frameAtWindow(event.clientX, event.clientY);
      this.ghost.classList.toggle("over", frame >= 0);
      this.canvas.highlightFrame(frame);
    });
    document.addEventListener("pointerup", (event) => {
      const name = this.drag.release(event.pointerId, event.clientX, event.clientY);
      const frame = name ? this.canvas.frameAtWindow(event.clientX, event.clientY) : -1;
      this.endDrag();
      if (frame >= 0) this.actions.execute("placePhoto", { page: this.store.state.page, frame: frame, name: name });
    });
    document.addEventListener("pointercancel", () => { this.drag.cancel(); this.endDrag(); });
    document.addEventListener("keydown", (event) => {
      if (event.key === "Escape" && this.drag.cancel()) this.endDrag();
    });
    // The thumbnails are no source of the browser's own drag.
    this.list.addEventListener("dragstart", function (event) { event.preventDefault(); });
  }

  endDrag() {
    this.ghost.hidden = true;
    this.ghost.classList.remove("over");
    this.canvas.highlightFrame(-1);
  }
}
