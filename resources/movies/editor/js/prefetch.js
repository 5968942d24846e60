// Readies the spreads around the one on show while the customer looks at it: their pictures
// fetched and decoded, their texts drawn by the host, a few spreads at a time, the nearest
// first, so that a turn finds its spread ready and the open waits for none but the first.
// The spreads of a book of `count` by nearness to `current` (not itself), at most `radius`
// away (no limit when not given), the next one before the previous one at the same distance:
// the customer mostly reads forward.
function nearOrder(current, count, radius) {
  var order = [];
  var reach = radius >= 0 ? Math.min(radius, count - 1) : count - 1;
  for (var d = 1; d <= reach; d++) {
    if (current + d < count) order.push(current + d);
    if (current - d >= 0) order.push(current - d);
  }
  return order;
}

// `ready(index)`: a promise that the spread is ready (its failure counts as done: what it
// lacks is asked again when the spread is shown); at most `parallel` at once.
function Prefetcher(ready, parallel) {
  this.ready = ready;
  this.parallel = Math.max(1, parallel || 1);
  this.queue = [];
  this.started = {};   // index → true once asked
  this.running = 0;
  this.waiters = [];
}

// The spread on show is now `current` of `count`: the waiting ones within `radius` of it line
// up by nearness, those farther wait for a turn that brings them near.
Prefetcher.prototype.focus = function (current, count, radius) {
  var started = this.started;
  this.queue = nearOrder(current, count, radius).filter(function (i) { return !started[i]; });
  this.pump();
};

// The book's spreads changed (added, removed, moved): every spread may be asked again.
Prefetcher.prototype.reset = function () {
  this.started = {};
  this.queue = [];
};

// Resolves once nothing waits and nothing runs.
Prefetcher.prototype.idle = function () {
  var self = this;
  if (!this.running && !this.queue.length) return Promise.resolve();
  return new Promise(function (resolve) { self.waiters.push(resolve); });
};

Prefetcher.prototype.pump = function () {
  var self = this;
  while (this.running < this.parallel && this.queue.length) {
    var index = this.queue.shift();
    this.started[index] = true;
    this.running++;
    Promise.resolve(index).then(this.ready).catch(function () {}).then(function () {
      self.running--;
      self.pump();
    });
  }
  if (!this.running && !this.queue.length) {
    var waiters = this.waiters;
    this.waiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  }
};

export { nearOrder, Prefetcher };
