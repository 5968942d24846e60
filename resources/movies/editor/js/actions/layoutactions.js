// Page layouts: the page's photos move into the slots of the layout the customer picked, in
// their order, each filling its new frame; texts and decorations stay. One step of the history.
import * as Elements from "../elements.js";
import * as Layouts from "../layouts/index.js";
import * as PhotoFacts from "../photofacts.js";

export const layoutActions = [
  {
    // { layout }: one of the layouts offered for the page on show (layouts/index.js).
    name: "applyLayout", label: "版式",
    prepare: function (args, ctx, state) {
      const page = state.book.Pages[state.page];
      const sources = page.Photos.filter(function (f) { return f.PhotoSrc; }).map(function (f) { return f.PhotoSrc; });
      return Promise.all(sources.map(function (src) { return ctx.photoSize(src); })).then(function (sizes) {
        const photoSizes = {};
        sources.forEach(function (src, i) { if (sizes[i]) photoSizes[src] = sizes[i]; });
        return Object.assign({}, args, { page: state.page, photoSizes: photoSizes });
      });
    },
    perform: function (state, args) {
      if (args.page !== state.page || !args.layout || !args.layout.slots) return null;  // the page was turned meanwhile
      const applied = Layouts.applyLayout(state.book.Pages[state.page], args.layout, {
        book: state.book, photoSizes: args.photoSizes, photoFocus: function (src) { return PhotoFacts.focusOf(state.photos, src); }
      });
      const pages = state.book.Pages.slice();
      pages[state.page] = applied.page;
      const book = Elements.tag(Object.assign({}, state.book, { Pages: pages }));
      const left = applied.unused.length;
      return { book: book, selection: [], status: left ? left + "张照片未放入此版式，仍在照片栏中" : "已换用版式「" + args.layout.name + "」" };
    }
  }
];
