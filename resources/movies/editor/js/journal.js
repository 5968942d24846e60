// The journal of unsaved changes: a while after the last change (a burst of changes is one
// entry) the whole work, as the page would save it, goes to the host, which keeps it beside the
// work until the customer saves. Nothing is written for a work that did not change.
// `write(text)` hands an entry on; `produce()` gives the work's text at that moment; `timers`
// is { set(fn, ms) → handle, clear(handle) } (the window's by default).
function Journal(write, produce, delayMs, timers) {
  this.write = write;
  this.produce = produce;
  this.delayMs = delayMs >= 0 ? delayMs : 300;
  this.timers = timers || { set: function (fn, ms) { return setTimeout(fn, ms); }, clear: function (h) { clearTimeout(h); } };
  this.pending = null;
}

// A change: the entry follows once no other change came for the delay.
Journal.prototype.changed = function () {
  var self = this;
  if (this.pending !== null) this.timers.clear(this.pending);
  this.pending = this.timers.set(function () { self.pending = null; self.write(self.produce()); }, this.delayMs);
};

// Writes a waiting entry now (before the page goes away); true when there was one.
Journal.prototype.flush = function () {
  if (this.pending === null) return false;
  this.timers.clear(this.pending);
  this.pending = null;
  this.write(this.produce());
  return true;
};

// A save took the work: a waiting entry is no longer needed.
Journal.prototype.drop = function () {
  if (this.pending !== null) this.timers.clear(this.pending);
  this.pending = null;
};

export { Journal };
