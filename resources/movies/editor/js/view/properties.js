// The properties of the selection: a photo's zoom, turn, flip and removal and its
// low-resolution warning; a text's words, font, size, weight, direction, colour and alignment.
// Every field starts an action.
import * as Elements from "../elements.js";
import { colour } from "./pagedrawing.js";

const byId = function (id) { return document.getElementById(id); };

export class Properties {
  // `lowResolution()`: ids of the photos on show that print too coarsely; `zoom`: the gestures'
  // zoom, so one slide of the slider is one step of the history.
  constructor(store, actions, gestures, lowResolution) {
    this.store = store;
    this.actions = actions;
    this.gestures = gestures;
    this.lowResolution = lowResolution;
    this.bind();
  }

  selected() {
    const state = this.store.state;
    return state.selection.map(function (id) { return Elements.find(state.book, id); }).filter(Boolean);
  }

  selectedTextId() {
    const one = this.selected();
    return one.length === 1 && one[0].kind === "text" ? one[0].model._id : null;
  }

  update() {
    const found = this.selected();
    const one = found.length === 1 ? found[0] : null;
    byId("noSelection").hidden = found.length > 0;
    byId("elementProperties").hidden = found.length === 0;
    byId("photoProperties").hidden = !(one && one.kind === "photo");
    byId("textProperties").hidden = !(one && one.kind === "text");
    if (!one) return;
    const model = one.model;
    if (one.kind === "photo") {
      const zoom = model.ContentWidth > 0 ? Math.round(100 * Math.max(model.ContentWidth / model.cutW, model.ContentHeight / model.cutH) /
        Math.max(1, Math.min(model.ContentWidth / model.cutW, model.ContentHeight / model.cutH))) : 100;
      byId("photoZoom").value = String(Math.max(100, zoom));
      byId("lowResolution").hidden = this.lowResolution().indexOf(model._id) < 0;
    } else if (one.kind === "text") {
      byId("textValue").value = model.Text;
      byId("fontFamily").value = model.FontFamily;
      byId("fontSize").value = parseInt(model.FontSize, 10) || 12;
      byId("fontBold").checked = !!model.FontBold;
      byId("vertical").checked = !!model.DirectionVertical;
      byId("fontColor").value = colour(model.FontColor, "#000000");
      document.querySelectorAll(".row.align button").forEach(function (b) {
        b.classList.toggle("active", String(model.FontAlign || "center").toLowerCase() === b.dataset.align);
      });
    }
  }

  // The font choices: the customer's fonts, and any a text of the work names besides.
  buildFontChoices(fonts) {
    const select = byId("fontFamily");
    select.innerHTML = "";
    const names = fonts.map(function (f) { return f.FontName; });
    this.store.state.book.Pages.forEach(function (page) {
      page.Texts.forEach(function (t) { if (t.FontFamily && names.indexOf(t.FontFamily) < 0) names.push(t.FontFamily); });
    });
    names.forEach(function (name) {
      const option = document.createElement("option");
      option.value = option.textContent = name;
      select.appendChild(option);
    });
  }

  bind() {
    const editText = (values) => {
      const id = this.selectedTextId();
      if (id) this.actions.execute("editText", { id: id, values: values });
    };
    const textField = function (id, key, read) {
      byId(id).addEventListener("change", function (event) {
        const values = {};
        values[key] = read(event.target);
        editText(values);
      });
    };
    textField("textValue", "Text", function (e) { return e.value; });
    textField("fontFamily", "FontFamily", function (e) { return e.value; });
    textField("fontSize", "FontSize", function (e) { return String(Math.max(6, parseInt(e.value, 10) || 12)); });
    textField("fontBold", "FontBold", function (e) { return e.checked; });
    textField("vertical", "DirectionVertical", function (e) { return e.checked; });
    textField("fontColor", "FontColor", function (e) { return parseInt(e.value.slice(1), 16); });
    document.querySelectorAll(".row.align button").forEach(function (button) {
      button.addEventListener("click", function () { editText({ FontAlign: button.dataset.align }); });
    });
    // The slider sets the zoom against the smallest that still fills the frame.
    byId("photoZoom").addEventListener("input", (event) => {
      const photo = this.selected().filter(function (f) { return f.kind === "photo"; })[0];
      if (!photo || !photo.model.PhotoSrc) return;
      this.gestures.zoom({ id: photo.model._id, zoom: Number(event.target.value) / 100 });
    });
    byId("photoZoom").addEventListener("change", () => this.gestures.endZoom());
  }
}
