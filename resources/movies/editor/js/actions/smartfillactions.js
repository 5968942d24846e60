// 智能成书: the whole work filled from the imported photos, one step of the history.
import * as Elements from "../elements.js";
import * as SmartFill from "../smartfill.js";

export const smartFillActions = [
  {
    name: "smartFill", label: "智能成书", button: "smartFill",
    enabled: function (state) { return !!state.book && state.photos.length > 0; },
    // Every photo's proportions, read from its copy as the designer shows it.
    prepare: function (args, ctx, state) {
      const photos = state.photos;
      return Promise.all(photos.map(function (p) { return ctx.photoSize(p.Path); })).then(function (sizes) {
        const byName = {};
        photos.forEach(function (p, i) { if (sizes[i]) byName[p.Path] = sizes[i]; });
        return { sizes: byName };
      });
    },
    perform: function (state, args, ctx) {
      const result = SmartFill.smartFill(state.book, state.photos, {
        limits: ctx.limits(state.book), templatePages: ctx.templatePages(), sizeOf: function (name) { return args.sizes[name] || null; }
      });
      if (!result) return null;
      const text = SmartFill.summary(result, state.book);
      return { book: Elements.tag(result.book), page: Math.min(state.page, result.book.Pages.length - 1), selection: [], message: text, status: text };
    }
  }
];
