// What the photo-print page knows of its saves: whether the order changed since the last save the
// host confirmed, and the save that waits for the host's word. The host answers "SavePrinting" at
// once with an empty reply, long before the shop has taken a cart order, so a save is over only
// when the host calls "SavePrintingBack" with "1" (saved) or "0" (not saved). No DOM here.
var TEXTS = {
  cart: { ok: "已提交购物车", failed: "未能加入购物车" },
  local: { ok: "作品已保存", failed: "作品未保存" }
};

// `reportChange` tells the host that the order changed, once after every change of the
// customer's; the host itself keeps apart the changes a save held and those that came after.
function SaveState(reportChange) {
  this.reportChange = typeof reportChange === "function" ? reportChange : function () {};
  this.changes = 0;
  this.savedChanges = 0;
  this.pending = null;
  this.last = null;
}

SaveState.prototype.unsaved = function () { return this.changes !== this.savedChanges; };
SaveState.prototype.saving = function () { return this.pending !== null; };

SaveState.prototype.change = function () {
  this.changes++;
  this.reportChange();
};

// A save handed to the host: a promise of its outcome { toCard, ok, text }, or null while
// another save still waits (the host runs one at a time).
SaveState.prototype.begin = function (toCard) {
  if (this.pending) return null;
  var self = this;
  return new Promise(function (resolve) {
    self.pending = { toCard: toCard === "1" ? "1" : "0", changes: self.changes, resolve: resolve };
  });
};

// The host's "SavePrintingBack": false when no save waited for it.
SaveState.prototype.hostAnswered = function (result) {
  return this.settle(String(result).trim() === "1", "");
};

// The save could not reach the host at all.
SaveState.prototype.fail = function (reason) { return this.settle(false, reason ? String(reason) : ""); };

SaveState.prototype.settle = function (ok, reason) {
  var save = this.pending;
  if (!save) return false;
  this.pending = null;
  if (ok) this.savedChanges = save.changes;
  var texts = save.toCard === "1" ? TEXTS.cart : TEXTS.local;
  this.last = { toCard: save.toCard, ok: ok, text: (ok ? texts.ok : texts.failed) + (reason ? "：" + reason : "") };
  save.resolve(this.last);
  return true;
};

export default SaveState;
