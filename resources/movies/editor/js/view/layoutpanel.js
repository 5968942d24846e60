// The layouts offered for the page on show.
export class LayoutPanel {
  constructor(store, actions, element) {
    this.store = store;
    this.actions = actions;
    this.element = element;
  }

  update() {}
}
