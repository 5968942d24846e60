// The designer's actions, registered once: the work's (pages, photos, elements, layouts) and
// the session's commands (import, materials, save, cart), which speak with the host.
import { ActionRegistry } from "./registry.js";
import { pageActions } from "./pageactions.js";
import { photoActions } from "./photoactions.js";
import { elementActions } from "./elementactions.js";
import { layoutActions } from "./layoutactions.js";

// Commands that hand something to the host instead of changing the work here.
function sessionActions(session) {
  return [
    { name: "importPhotos", label: "导入照片", button: "importPhotos", run: function () { session.importPhotos(); } },
    { name: "askMaterials", label: "更多素材", run: function (store, args) { session.askMaterials(args.type); } },
    {
      name: "saveWork", label: "保存", button: "saveWork", keys: ["Ctrl+S"],
      enabled: function () { return !session.saving; },
      run: function () { session.checkedSave("0", false); }
    },
    {
      name: "addToCart", label: "加入购物车", button: "addToCart",
      enabled: function () { return !session.saving; },
      run: function () { session.checkedSave("1", false); }
    }
  ];
}

export function documentActions() {
  return pageActions.concat(photoActions, elementActions, layoutActions);
}

export function createActions(store, ctx, session) {
  const registry = new ActionRegistry(store, ctx);
  registry.register(documentActions());
  if (session) registry.register(sessionActions(session));
  return registry;
}
