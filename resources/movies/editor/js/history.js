// Undo and redo over snapshots of the work: each change records the state before it.
// `onStep` hears of every step the work takes: a change recorded, an undo or a redo that
// happened. The caller applies the step in the same turn, so a listener that tells someone
// asynchronously tells them after the work has changed.
function History(limit, onStep) {
  this.limit = limit || 100;
  this.undoStack = [];
  this.redoStack = [];
  this.onStep = onStep || null;
}

History.prototype.step = function () { if (this.onStep) this.onStep(); };

// Records the state before a change (a text, so later edits cannot reach it).
History.prototype.record = function (state) {
  this.undoStack.push(state);
  if (this.undoStack.length > this.limit) this.undoStack.shift();
  this.redoStack = [];
  this.step();
};

// The state to go back to, given the state now; null when there is none.
History.prototype.undo = function (current) {
  if (!this.undoStack.length) return null;
  this.redoStack.push(current);
  var state = this.undoStack.pop();
  this.step();
  return state;
};

History.prototype.redo = function (current) {
  if (!this.redoStack.length) return null;
  this.undoStack.push(current);
  var state = this.redoStack.pop();
  this.step();
  return state;
};

History.prototype.canUndo = function () { return this.undoStack.length > 0; };
History.prototype.canRedo = function () { return this.redoStack.length > 0; };

export { History };
