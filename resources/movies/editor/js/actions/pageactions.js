// The pages: turning, adding, copying, removing and moving them, within the product's limits.
import * as Pages from "../pages.js";
import { editPages } from "../bookedit.js";

function turn(store, index) {
  const state = store.state;
  const page = Math.max(0, Math.min(index, state.book.Pages.length - 1));
  if (page === state.page) return false;
  store.apply("showPage", { page: page, selection: [] });
  return true;
}

function added(state, copy) {
  const at = state.page;
  const change = editPages(state.book, function (pages, book) {
    return copy ? Pages.duplicate(book, at) : Pages.addAfter(book, at);
  });
  return { book: change.book, page: change.result, selection: [] };
}

export const pageActions = [
  {
    name: "showPage", label: "翻到",
    run: function (store, args) { return turn(store, args.index); }
  },
  {
    name: "nextPage", label: "下一页", keys: ["PageDown", "ArrowRight"],
    run: function (store) { return turn(store, store.state.page + 1); }
  },
  {
    name: "previousPage", label: "上一页", keys: ["PageUp", "ArrowLeft"],
    run: function (store) { return turn(store, store.state.page - 1); }
  },
  {
    name: "addPage", label: "添加页", button: "addPage",
    refusal: function (state, ctx) { return Pages.addRefusal(state.book, ctx.limits(state.book)); },
    perform: function (state) { return added(state, false); }
  },
  {
    name: "duplicatePage", label: "复制页", button: "copyPage",
    refusal: function (state, ctx) { return Pages.addRefusal(state.book, ctx.limits(state.book)); },
    perform: function (state) { return added(state, true); }
  },
  {
    name: "removePage", label: "删除页", button: "removePage",
    refusal: function (state, ctx) { return Pages.removeRefusal(state.book, ctx.limits(state.book), state.page); },
    perform: function (state) {
      const at = state.page;
      const change = editPages(state.book, function (pages, book) { return Pages.remove(book, at); });
      return { book: change.book, page: change.result, selection: [] };
    }
  },
  {
    // { from, to }: the page at `from` goes to stand at `to`; the cover stays first.
    name: "movePage", label: "移动页",
    refusal: function (state, ctx, args) {
      const first = ctx.limits(state.book).firstRemovable;
      return args.from < first || args.to < first ? "封面固定在第一位" : "";
    },
    perform: function (state, args, ctx) {
      const limits = ctx.limits(state.book);
      const change = editPages(state.book, function (pages, book) { return Pages.move(book, args.from, args.to, limits); });
      return change.result < 0 ? null : { book: change.book, page: change.result, selection: [] };
    }
  }
];
