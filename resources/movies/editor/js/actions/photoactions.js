// The photos in their frames: placing, trading, clearing, flipping, turning, panning, zooming
// and filling the empty frames. Sizes of the photos' copies come from ctx: `photoSize(src)`
// (a promise, read from the copy) and `knownPhotoSize(src)` (at once, or null while unknown).
import * as Elements from "../elements.js";
import * as Layout from "../layout.js";
import * as PhotoFacts from "../photofacts.js";
import { editElements } from "../bookedit.js";


// The frame shows photo `src` filling it, what matters in the photo kept in view.
function fill(frame, src, size, photos) {
  frame.PhotoSrc = src;
  if (size) Object.assign(frame, Layout.coverFrame(frame, size.width, size.height, PhotoFacts.focusOf(photos, src), Layout.quarterTurns(src)));
  else frame.ContentWidth = frame.ContentHeight = frame.cutW = frame.cutH = frame.cutX = frame.cutY = 0;
}

function emptied(frame) {
  frame.PhotoSrc = "";
  frame.ContentWidth = frame.ContentHeight = frame.cutW = frame.cutH = frame.cutX = frame.cutY = 0;
}

function selectedPhotos(state) {
  return state.selection.map(function (id) { return Elements.find(state.book, id); })
    .filter(function (f) { return f && f.kind === "photo" && f.model.PhotoSrc; });
}

function onSelectedPhotos(state, change) {
  const ids = selectedPhotos(state).map(function (f) { return f.model._id; });
  if (!ids.length) return null;
  return { book: editElements(state.book, ids, change).book };
}

// The frame `args.id`, or frame `args.frame` of page `args.page`.
function frameId(state, args) {
  if (args.id) return args.id;
  const page = state.book.Pages[args.page];
  const frame = page && page.Photos[args.frame];
  return frame ? frame._id : null;
}

// Pan and zoom work on a frame with a photo whose crop is known.
function cropped(state, args, ctx) {
  const found = Elements.find(state.book, args.id);
  if (!found || found.kind !== "photo" || !found.model.PhotoSrc) return null;
  return Layout.withCrop(found.model, ctx.knownPhotoSize ? ctx.knownPhotoSize(found.model.PhotoSrc) : null);
}

export const photoActions = [
  {
    // { page, frame } or { id }, and the photo's `name`: the photo fills the frame.
    name: "placePhoto", label: "放入照片",
    prepare: function (args, ctx) {
      return ctx.photoSize(args.name).then(function (size) { return Object.assign({}, args, { size: size }); });
    },
    perform: function (state, args) {
      const id = frameId(state, args);
      const change = id && editElements(state.book, [id], function (frame) { fill(frame, args.name, args.size, state.photos); });
      return change && change.changed ? { book: change.book } : null;
    }
  },
  {
    // { a, b }: two frames trade their photos, each filling its new frame.
    name: "swapPhotos", label: "交换照片",
    perform: function (state, args, ctx) {
      const a = Elements.find(state.book, args.a), b = Elements.find(state.book, args.b);
      if (!a || !b || a.kind !== "photo" || b.kind !== "photo" || a.model === b.model) return null;
      const sources = {};
      sources[args.a] = b.model.PhotoSrc;
      sources[args.b] = a.model.PhotoSrc;
      return { book: editElements(state.book, [args.a, args.b], function (frame) {
        const src = sources[frame._id];
        if (src) fill(frame, src, ctx.knownPhotoSize ? ctx.knownPhotoSize(src) : null, state.photos);
        else emptied(frame);
      }).book };
    }
  },
  {
    name: "clearPhoto", label: "移除照片", button: "clearPhoto",
    enabled: function (state) { return selectedPhotos(state).length > 0; },
    perform: function (state) { return onSelectedPhotos(state, emptied); }
  },
  {
    name: "flipPhoto", label: "翻转", button: "flipPhoto",
    enabled: function (state) { return selectedPhotos(state).length > 0; },
    perform: function (state, args, ctx) {
      return onSelectedPhotos(state, function (frame) {
        Object.assign(frame, Layout.withCrop(frame, ctx.knownPhotoSize ? ctx.knownPhotoSize(frame.PhotoSrc) : null) || {});
        frame.HorizontalTurn = !frame.HorizontalTurn;
        frame.cutX = Math.max(0, frame.ContentWidth - frame.cutW - frame.cutX);
      });
    }
  },
  {
    // A quarter turn of the first selected photo: the host turns the copy first; the frame
    // then shows the turned copy, filling it.
    name: "turnPhoto", label: "旋转90°", button: "turnPhoto",
    enabled: function (state) { return selectedPhotos(state).length > 0; },
    prepare: function (args, ctx, state) {
      const found = selectedPhotos(state)[0];
      const src = found.model.PhotoSrc, name = Layout.photoFileName(src);
      const turns = (Layout.quarterTurns(src) + 1) % 4;
      const turned = turns ? name + "RFLIP" + turns : name;
      return Promise.resolve(turns ? ctx.turnPhotoCopy(name, turns) : null)
        .then(function () { return ctx.photoSize(turned); })
        .then(function (size) { return { id: found.model._id, from: src, src: turned, size: size }; });
    },
    perform: function (state, args) {
      const found = Elements.find(state.book, args.id);
      if (!found || found.model.PhotoSrc !== args.from) return null;  // the frame changed meanwhile
      return { book: editElements(state.book, [args.id], function (frame) { fill(frame, args.src, args.size, state.photos); }).book };
    }
  },
  {
    // { id, dx, dy }: the crop moves by that much (frame units), within the photo.
    name: "panPhoto", label: "移动照片",
    perform: function (state, args, ctx) {
      const frame = cropped(state, args, ctx);
      if (!frame) return null;
      const moved = Layout.pan(frame, args.dx, args.dy);
      return { book: editElements(state.book, [args.id], function (model) {
        Object.assign(model, frame, moved, { _id: model._id });
      }).book };
    }
  },
  {
    // { id, factor }: the photo zooms about the frame's centre by `factor`; { id, zoom }: to
    // `zoom` times the least that fills the frame (the slider).
    name: "zoomPhoto", label: "缩放照片",
    perform: function (state, args, ctx) {
      const frame = cropped(state, args, ctx);
      if (!frame) return null;
      const least = Math.max(frame.cutW / frame.ContentWidth, frame.cutH / frame.ContentHeight);
      const factor = args.zoom ? args.zoom * least : args.factor;
      const zoomed = Layout.zoom(frame, factor);
      return { book: editElements(state.book, [args.id], function (model) {
        Object.assign(model, frame, zoomed, { _id: model._id });
      }).book };
    }
  },
  {
    // Photos not yet used go into the empty frames, page by page, in the order they were taken.
    name: "autoFill", label: "自动填充空白相框", button: "autoFill",
    prepare: function (args, ctx, state) {
      const placed = Layout.autoFill(state.book, PhotoFacts.inCaptureOrder(state.photos).map(function (p) { return p.Path; }));
      if (!placed.length) {
        if (ctx.status) ctx.status("没有可填充的空白相框");
        return null;
      }
      const ids = placed.map(function (p) { return state.book.Pages[p.page].Photos[p.frame]._id; });
      return Promise.all(placed.map(function (p) { return ctx.photoSize(p.photo); })).then(function (sizes) {
        return { placed: placed.map(function (p, i) { return { id: ids[i], photo: p.photo, size: sizes[i] }; }) };
      });
    },
    perform: function (state, args) {
      const byId = {};
      args.placed.forEach(function (p) { byId[p.id] = p; });
      const change = editElements(state.book, Object.keys(byId), function (frame) {
        if (!frame.PhotoSrc) fill(frame, byId[frame._id].photo, byId[frame._id].size, state.photos);
      });
      return change.changed ? { book: change.book, status: "已填充" + change.changed + "个相框" } : null;
    }
  }
];
