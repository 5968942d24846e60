// Every command of the designer is one action: its name, what it does to the work, when it can
// run, and the button and keys that start it. Toolbar, properties, keys and the host's calls
// all run actions through here, so a command behaves the same whoever starts it.
//
// An action: { name, label?, button?, keys?, enabled?(state, ctx), refusal?(state, ctx, args),
//   prepare?(args, ctx, state) → Promise of args (null: nothing to do), perform(state, args, ctx)
//   → outcome for the store (or null), or run(store, args, ctx) for one that is no change of
//   the work (turning a page, undo) }.
// ctx: what actions need from outside the work (the product's page limits, photo sizes, the
// fonts, `notify(text)` to tell the customer something).

export class ActionRegistry {
  constructor(store, ctx) {
    this.store = store;
    this.ctx = ctx || {};
    this.actions = new Map();
    this.startedAt = {};  // action name → when it was last started (performance.now())
  }

  register(definitions) {
    definitions.forEach((action) => {
      if (this.actions.has(action.name)) throw new Error("action registered twice: " + action.name);
      this.actions.set(action.name, action);
    });
    return this;
  }

  get(name) { return this.actions.get(name) || null; }

  names() { return Array.from(this.actions.keys()); }

  enabled(name) {
    const action = this.get(name);
    return !!action && this.store.state.book !== null && (!action.enabled || action.enabled(this.store.state, this.ctx));
  }

  // The action a key press starts ({ key, ctrlKey, shiftKey, metaKey, altKey }): the first one
  // enabled now that has the key (arrows move a selection, else turn pages); null for none.
  // A key is written "Ctrl+Shift+Z", "Delete", "ArrowLeft"; Ctrl stands for Cmd too.
  forKey(event) {
    const pressed = keyName(event);
    for (const action of this.actions.values())
      if ((action.keys || []).indexOf(pressed) >= 0 && this.enabled(action.name)) return action;
    return null;
  }

  // Runs an action; resolves to true when it changed something. An action without `prepare`
  // is carried out before this returns, so a key press and its drawing stay in one turn.
  execute(name, args) {
    const action = this.get(name);
    if (!action) return Promise.reject(new Error("no such action: " + name));
    if (!this.enabled(name)) return Promise.resolve(false);
    this.startedAt[name] = performance.now();
    const refusal = action.refusal ? action.refusal(this.store.state, this.ctx, args || {}) : "";
    if (refusal) {
      if (this.ctx.notify) this.ctx.notify(refusal);
      return Promise.resolve(false);
    }
    if (!action.prepare) return Promise.resolve(this.carryOut(action, args || {}));
    return Promise.resolve(action.prepare(args || {}, this.ctx, this.store.state)).then((prepared) => {
      // What it waited for may have come after the work changed: the action runs on the work as it is now.
      return prepared === null || prepared === undefined ? false : this.carryOut(action, prepared);
    });
  }

  carryOut(action, args) {
    if (action.run) return action.run(this.store, args, this.ctx) !== false;
    const outcome = action.perform(this.store.state, args, this.ctx);
    if (!outcome) return false;
    if (outcome.message && this.ctx.notify) this.ctx.notify(outcome.message);
    if (outcome.status && this.ctx.status) this.ctx.status(outcome.status);
    const change = Object.assign({}, outcome);
    delete change.message;
    delete change.status;
    return this.store.apply(action.name, change);
  }
}

export function keyName(event) {
  const parts = [];
  if (event.ctrlKey || event.metaKey) parts.push("Ctrl");
  if (event.shiftKey) parts.push("Shift");
  if (event.altKey) parts.push("Alt");
  const key = event.key && event.key.length === 1 ? event.key.toUpperCase() : event.key;
  parts.push(key);
  return parts.join("+");
}
