// Buttons and keys start actions: every action that names a button is started by its click
// and greyed out while it cannot run; a key press starts the action that has the key.
const EDITING_FIELDS = { TEXTAREA: true, INPUT: true, SELECT: true };

export class Toolbar {
  // `blocked()`: the page is busy (opening, saving) and takes no keys.
  constructor(actions, blocked) {
    this.actions = actions;
    this.blocked = blocked;
    this.buttons = [];
    actions.names().forEach((name) => {
      const action = actions.get(name);
      const button = action.button && document.getElementById(action.button);
      if (!button) return;
      button.addEventListener("click", () => actions.execute(name, {}));
      this.buttons.push({ name: name, button: button });
    });
    document.addEventListener("keydown", (event) => this.onKey(event));
  }

  update() {
    this.buttons.forEach((b) => { b.button.disabled = !this.actions.enabled(b.name); });
  }

  onKey(event) {
    if (EDITING_FIELDS[event.target.tagName] || this.blocked()) return;
    const action = this.actions.forKey(event);
    if (!action) return;
    event.preventDefault();
    this.actions.execute(action.name, {});
  }
}
