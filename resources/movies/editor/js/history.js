// Undo and redo over snapshots of the work: each change records the state before it.
(function (root) {
  "use strict";

  function History(limit) {
    this.limit = limit || 100;
    this.undoStack = [];
    this.redoStack = [];
  }

  // Records the state before a change (a text, so later edits cannot reach it).
  History.prototype.record = function (state) {
    this.undoStack.push(state);
    if (this.undoStack.length > this.limit) this.undoStack.shift();
    this.redoStack = [];
  };

  // The state to go back to, given the state now; null when there is none.
  History.prototype.undo = function (current) {
    if (!this.undoStack.length) return null;
    this.redoStack.push(current);
    return this.undoStack.pop();
  };

  History.prototype.redo = function (current) {
    if (!this.redoStack.length) return null;
    this.undoStack.push(current);
    return this.redoStack.pop();
  };

  History.prototype.canUndo = function () { return this.undoStack.length > 0; };
  History.prototype.canRedo = function () { return this.redoStack.length > 0; };

  var api = { History: History };
  if (typeof module !== "undefined" && module.exports) module.exports = api;
  else root.EditHistory = api;
})(this);
