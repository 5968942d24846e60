// The designer's actions, registered once: the work's (pages, photos, elements, layouts) and
// the session's commands (import, materials, save, cart), which speak with the host.
import { ActionRegistry } from "./registry.js";
import { pageActions } from "./pageactions.js";
import { photoActions } from "./photoactions.js";
import { elementActions } from "./elementactions.js";
import { layoutActions } from "./layoutactions.js";
import { smartFillActions } from "./smartfillactions.js";
import { calendarActions } from "./calendaractions.js";
import { mergePhotos } from "../photolist.js";

// Commands that hand something to the host, or take what it hands back, instead of changing
// the work here; the host's calls run them too.
function sessionActions(session) {
  const idle = function () { return !session.saving; };
  return [
    { name: "importPhotos", label: "导入照片", button: "importPhotos", run: function () { session.importPhotos(); } },
    {
      // { photos: [{ Path, Scale }] }: the host's answer to an import.
      name: "addPhotos", label: "导入照片",
      perform: function (state, args) {
        return { photos: mergePhotos(state.photos, args.photos), status: "已导入" + args.photos.length + "张照片" };
      }
    },
    { name: "askMaterials", label: "更多素材", run: function (store, args) { session.askMaterials(args.type); } },
    { name: "saveWork", label: "保存", button: "saveWork", keys: ["Ctrl+S"], enabled: idle, run: function () { session.checkedSave("0", false); } },
    { name: "addToCart", label: "加入购物车", button: "addToCart", enabled: idle, run: function () { session.checkedSave("1", false); } },
    // { toCard }: the host asks for the work (its save, cart and export buttons, or leaving).
    { name: "saveForHost", label: "保存", run: function (store, args) { session.checkedSave(args.toCard, true); } },
    { name: "preview", label: "预览", run: function () { session.preview(); } },
    { name: "saveAllPreviews", label: "电子相册", run: function () { session.saveAllPreviews(); } }
  ];
}

export function documentActions() {
  // Elements first: a key two actions share (an arrow) goes to the selection before the pages.
  return elementActions.concat(photoActions, pageActions, layoutActions, smartFillActions, calendarActions);
}

export function createActions(store, ctx, session) {
  const registry = new ActionRegistry(store, ctx);
  registry.register(documentActions());
  if (session) registry.register(sessionActions(session));
  return registry;
}
