// A thing dragged with the pointer: a photo from the photo panel, a page in the page strip
// (mouse events from the host arrive as pointer events; the browser's own drag and drop needs a
// drag session of the system). A press on a thumbnail becomes a drag once the pointer has gone a
// few pixels; the release drops it where it is. A release before that is a click, and a
// cancelled drag drops nothing.
function PhotoDrag(threshold) {
  this.threshold = threshold >= 0 ? threshold : 4;
  this.reset();
}

PhotoDrag.prototype.reset = function () {
  this.photo = null;
  this.pointer = null;
  this.start = null;
  this.dragging = false;
};

// A press on a thumbnail: the primary button starts a gesture, unless another pointer's is
// under way. The same pointer pressing again lost its release (outside the page, say), so its
// old gesture ends without a drop.
PhotoDrag.prototype.press = function (photo, pointer, x, y, button) {
  if (button !== 0 || !photo || (this.photo !== null && pointer !== this.pointer)) return false;
  this.reset();
  this.photo = photo;
  this.pointer = pointer;
  this.start = { x: x, y: y };
  return true;
};

// A move of the pointer; true while the photo is being dragged.
PhotoDrag.prototype.move = function (pointer, x, y) {
  if (this.photo === null || pointer !== this.pointer) return false;
  if (!this.dragging && Math.hypot(x - this.start.x, y - this.start.y) >= this.threshold) this.dragging = true;
  return this.dragging;
};

// The release; the photo to drop there, or null (a click, another pointer, no gesture).
PhotoDrag.prototype.release = function (pointer, x, y) {
  if (this.photo === null || pointer !== this.pointer) return null;
  // A release may come without a move before it.
  var dropped = this.move(pointer, x, y) ? this.photo : null;
  this.reset();
  return dropped;
};

// Ends the gesture without a drop; true when a photo was being dragged.
PhotoDrag.prototype.cancel = function () {
  var was = this.dragging;
  this.reset();
  return was;
};

export { PhotoDrag };
