// The elements on a page: selecting, moving, sizing, turning, nudging, deleting; texts and the
// materials the customer picked; undo and redo.
import * as Elements from "../elements.js";
import * as Geometry from "../geometry.js";
import * as Layout from "../layout.js";
import * as Materials from "../materials.js";
import { editElements, editPage } from "../bookedit.js";

function unlockedSelection(state) {
  return state.selection.filter(function (id) {
    const found = Elements.find(state.book, id);
    return found && !found.model.isLocked;
  });
}

function nudge(dx, dy) {
  return function (state) {
    const ids = unlockedSelection(state);
    return { book: editElements(state.book, ids, function (m) { m.X += dx; m.Y += dy; }).book };
  };
}

function nudgeActions() {
  const directions = { Left: [-1, 0], Right: [1, 0], Up: [0, -1], Down: [0, 1] };
  const actions = [];
  Object.keys(directions).forEach(function (name) {
    [1, 10].forEach(function (step) {
      const d = directions[name];
      actions.push({
        name: "nudge" + name + (step > 1 ? "Far" : ""), label: "微移",
        keys: [(step > 1 ? "Shift+" : "") + "Arrow" + name],
        enabled: function (state) { return unlockedSelection(state).length > 0; },
        perform: nudge(d[0] * step, d[1] * step)
      });
    });
  });
  return actions;
}

export const elementActions = [
  {
    // { ids }: the selection (elements of the page on show).
    name: "select", label: "选择",
    run: function (store, args) {
      const page = store.state.book.Pages[store.state.page];
      const ids = (args.ids || []).filter(function (id) {
        const found = Elements.find(store.state.book, id);
        return found && found.page === page;
      });
      const same = ids.length === store.state.selection.length && ids.every(function (id, i) { return id === store.state.selection[i]; });
      if (!same) store.apply("select", { selection: ids });
      return !same;
    }
  },
  {
    name: "clearSelection", label: "取消选择", keys: ["Escape"],
    enabled: function (state) { return state.selection.length > 0; },
    run: function (store) { store.apply("clearSelection", { selection: [] }); }
  },
  {
    // { moves: [{ id, x, y }] }: where a drag left them.
    name: "moveElements", label: "移动",
    perform: function (state, args) {
      const at = {};
      args.moves.forEach(function (m) { at[m.id] = m; });
      const book = state.book;
      const change = editElements(book, Object.keys(at), function (m) {
        m.X = at[m._id].x;
        m.Y = at[m._id].y;
        Object.assign(m, Geometry.backOnPage(m, book.EditWidth, book.EditHeight));
      });
      return change.changed ? { book: change.book } : null;
    }
  },
  {
    // { changes: [{ id, x, y, rotation, scaleX, scaleY }] }: what the handles made of them.
    name: "transformElements", label: "缩放旋转",
    perform: function (state, args) {
      const by = {};
      args.changes.forEach(function (c) { by[c.id] = c; });
      const change = editElements(state.book, Object.keys(by), function (m, where) {
        Object.assign(m, Geometry.transformed(m, by[m._id], where.kind === "photo"));
      });
      return change.changed ? { book: change.book } : null;
    }
  },
  {
    name: "deleteSelected", label: "删除所选", button: "deleteElement", keys: ["Delete", "Backspace"],
    enabled: function (state) { return state.selection.length > 0; },
    perform: function (state) {
      const ids = state.selection.slice();
      const found = Elements.find(state.book, ids[0]);
      if (!found) return null;
      const change = editPage(state.book, found.pageIndex, function (page) {
        return Elements.remove({ Pages: [page] }, ids);
      });
      return change.result ? { book: change.book, selection: [] } : null;
    }
  },
  {
    // A new empty text box in the middle of the page, selected.
    name: "addText", label: "文字", button: "addText",
    perform: function (state, args, ctx) {
      const book = state.book;
      const fonts = ctx.fonts ? ctx.fonts() : [];
      const text = Elements.newText(book.EditWidth, book.EditHeight, Materials.topLayer(book.Pages[state.page]) + 1,
                                    fonts.length ? fonts[0].FontName : "");
      const change = editPage(book, state.page, function (page) { page.Texts.push(text); });
      Elements.tag(change.book);
      return { book: change.book, selection: [text._id] };
    }
  },
  {
    // { id, values }: the text's own values (Text, FontFamily, FontSize, …).
    name: "editText", label: "编辑文字",
    perform: function (state, args) {
      const found = Elements.find(state.book, args.id);
      if (!found || found.kind !== "text") return null;
      const differs = Object.keys(args.values).some(function (k) { return found.model[k] !== args.values[k]; });
      if (!differs) return null;
      return { book: editElements(state.book, [args.id], function (m) { Object.assign(m, args.values); }).book };
    }
  },
  {
    // { type, keys }: materials the customer picked, downloaded by the host, land on the page
    // on show (decorations selected afterwards); their picture sizes come from ctx.materialSize.
    name: "applyMaterial", label: "素材",
    prepare: function (args, ctx) {
      const sizes = {};
      return Promise.all(args.keys.map(function (key) {
        return Promise.resolve(ctx.materialSize(key)).then(function (size) { if (size) sizes[key] = size; });
      })).then(function () { return Object.assign({}, args, { sizes: sizes }); });
    },
    perform: function (state, args) {
      const book = state.book;
      const frames = state.selection.slice();
      const change = editPage(book, state.page, function (page) {
        const chosen = page.Photos.filter(function (f) { return frames.indexOf(f._id) >= 0; });
        return Materials.apply(page, { type: args.type, keys: args.keys }, chosen, {
          sizeOf: function (key) { return args.sizes[key] || null; }, pageWidth: book.EditWidth, pageHeight: book.EditHeight,
          centre: { x: book.EditWidth * (Layout.isSpreadBook(book) ? 0.75 : 0.5), y: book.EditHeight / 2 }
        });
      });
      const result = change.result;
      if (!result.added.length && !result.background && !result.dressed) return { status: "素材已下载" };
      Elements.tag(change.book);
      return {
        book: change.book,
        selection: result.added.length ? result.added.map(function (s) { return s._id; }) : state.selection,
        status: result.added.length ? "已添加" + result.added.length + "个装饰" : result.background ? "已更换背景" :
          "已为" + result.dressed + "个相框换装"
      };
    }
  },
  {
    name: "undo", label: "撤销", button: "undo", keys: ["Ctrl+Z"],
    enabled: function (state, ctx) { return ctx.store.canUndo(); },
    run: function (store) { return store.undo(); }
  },
  {
    name: "redo", label: "重做", button: "redo", keys: ["Ctrl+Y", "Ctrl+Shift+Z"],
    enabled: function (state, ctx) { return ctx.store.canRedo(); },
    run: function (store) { return store.redo(); }
  }
].concat(nudgeActions());
