// Every action of the designer: what it does to the work, that undo gives back the very work
// before it and redo the one after, and when it refuses.
import test from "node:test";
import assert from "node:assert/strict";
import * as BookXml from "../editor/js/bookxml.js";
import * as Pages from "../editor/js/pages.js";
import { Store } from "../editor/js/store.js";
import { createActions } from "../editor/js/actions/index.js";
import * as Layouts from "../editor/js/layouts/index.js";

// A photo book of a cover and three spreads (2000 x 1000), each with two frames (the first
// filled), a text and a decoration; photos of 400 x 300 (landscape) except "tall.jpg".
function fixture(options) {
  const book = BookXml.create("Book");
  Object.assign(book, { BookType: 17, EditWidth: 2000, EditHeight: 1000, Scale: 0.5, SizeId: 3 });
  book.Pages = ["封面", "第1页", "第2页", "第3页"].map((title, i) => {
    const page = BookXml.create("BookPage");
    Object.assign(page, { PageTitle: title, PageNo: i });
    page.Photos = [0, 1].map((k) => {
      const frame = BookXml.create("Photo");
      Object.assign(frame, { X: 100 + 1000 * k, Y: 100, Width: 800, Height: 600, Alpha: 1 });
      if (k === 0) Object.assign(frame, { PhotoSrc: "p" + i + ".jpg", ContentWidth: 800, ContentHeight: 600, cutW: 800, cutH: 600 });
      return frame;
    });
    const text = BookXml.create("PText");
    Object.assign(text, { Text: "标题" + i, X: 50, Y: 850, Width: 400, Height: 100, FontSize: "24" });
    const stamp = BookXml.create("Stamp");
    Object.assign(stamp, { StampSource: "sun", X: 1500, Y: 800, Width: 100, Height: 100 });
    page.Texts = [text];
    page.Stamps = [stamp];
    return page;
  });
  const store = new Store();
  store.load(book, [{ Path: "a.jpg", Scale: 0.5 }, { Path: "b.jpg", Scale: 0.5 }, { Path: "tall.jpg", Scale: 0 }]);
  const told = [];
  const size = (src) => (String(src).startsWith("tall") ? { width: 300, height: 600 } : String(src).includes("RFLIP") ? { width: 300, height: 400 } : { width: 400, height: 300 });
  const ctx = Object.assign({
    store: store,
    limits: (b) => Pages.limits(b, 4, "mip=6,map=14"),
    fonts: () => [{ FontName: "黑体" }],
    photoSize: (src) => Promise.resolve(size(src)),
    knownPhotoSize: size,
    turnPhotoCopy: (name, turns) => { told.push("turn " + name + " " + turns); return Promise.resolve(); },
    materialSize: () => Promise.resolve({ width: 200, height: 100 }),
    notify: (text) => told.push(text),
    status: (text) => told.push(text)
  }, options);
  const actions = createActions(store, ctx);
  return { store, actions, told, ids: (page) => ({
    frame: store.state.book.Pages[page].Photos.map((p) => p._id),
    text: store.state.book.Pages[page].Texts[0]._id,
    stamp: store.state.book.Pages[page].Stamps[0]._id
  }) };
}

const page = (s, i) => s.state.book.Pages[i === undefined ? s.state.page : i];

// [action, how to set up (selection, page), its arguments, what must hold after]
const cases = [
  ["addPage", (f) => f.store.apply("turn", { page: 1 }), {}, (s) => {
    assert.equal(s.state.book.Pages.length, 5);
    assert.equal(s.state.page, 2);
    assert.equal(page(s).Photos[0].PhotoSrc, "", "the new page's frames are empty");
    assert.deepEqual(s.state.book.Pages.map((p) => p.PageNo), [0, 1, 2, 3, 4]);
  }],
  ["duplicatePage", (f) => f.store.apply("turn", { page: 2 }), {}, (s) => {
    assert.equal(s.state.book.Pages.length, 5);
    assert.equal(page(s, 3).Photos[0].PhotoSrc, "p2.jpg");
    assert.notEqual(page(s, 3).Photos[0]._id, page(s, 2).Photos[0]._id, "the copy's elements are its own");
  }],
  ["removePage", (f) => f.store.apply("turn", { page: 4 }), {}, null],  // refused below: the product's least
  ["movePage", () => {}, { from: 3, to: 1 }, (s) => {
    assert.deepEqual(s.state.book.Pages.map((p) => p.PageTitle), ["封面", "第3页", "第1页", "第2页"]);
    assert.equal(s.state.page, 1);
  }],
  ["placePhoto", () => {}, { page: 0, frame: 1, name: "tall.jpg" }, (s) => {
    const frame = page(s, 0).Photos[1];
    assert.equal(frame.PhotoSrc, "tall.jpg");
    assert.equal(frame.ContentWidth, 800, "a tall photo fills the frame's width");
    assert.equal(frame.ContentHeight, 1600);
    assert.equal(frame.cutY, 500, "centred");
  }],
  ["swapPhotos", () => {}, (f) => ({ a: f.ids(0).frame[0], b: f.ids(0).frame[1] }), (s) => {
    assert.equal(page(s, 0).Photos[0].PhotoSrc, "");
    assert.equal(page(s, 0).Photos[0].ContentWidth, 0);
    assert.equal(page(s, 0).Photos[1].PhotoSrc, "p0.jpg");
    assert.equal(page(s, 0).Photos[1].cutW, 800);
  }],
  ["clearPhoto", (f) => f.store.apply("select", { selection: [f.ids(0).frame[0]] }), {}, (s) => {
    assert.equal(page(s, 0).Photos[0].PhotoSrc, "");
  }],
  ["flipPhoto", (f) => f.store.apply("select", { selection: [f.ids(0).frame[0]] }), {}, (s) => {
    assert.equal(page(s, 0).Photos[0].HorizontalTurn, true);
  }],
  ["turnPhoto", (f) => f.store.apply("select", { selection: [f.ids(0).frame[0]] }), {}, (s, f) => {
    assert.equal(page(s, 0).Photos[0].PhotoSrc, "p0.jpgRFLIP1");
    assert.equal(page(s, 0).Photos[0].ContentHeight, 800 / 300 * 400, "the turned copy fills the frame");
    assert.deepEqual(f.told, ["turn p0.jpg 1"]);
  }],
  ["panPhoto", () => {}, (f) => ({ id: f.ids(1).frame[0], dx: 0, dy: 40 }), (s) => {
    assert.equal(page(s, 1).Photos[0].cutY, 0, "a photo that just fills its frame cannot move");
  }],
  ["zoomPhoto", () => {}, (f) => ({ id: f.ids(1).frame[0], factor: 2 }), (s) => {
    const frame = page(s, 1).Photos[0];
    assert.deepEqual([frame.ContentWidth, frame.cutX, frame.cutY], [1600, 400, 300], "twice as large about the middle");
  }],
  ["autoFill", () => {}, {}, (s, f) => {
    assert.deepEqual(s.state.book.Pages.map((p) => p.Photos[1].PhotoSrc), ["a.jpg", "b.jpg", "tall.jpg", ""]);
    assert.ok(f.told.indexOf("已填充3个相框") >= 0);
  }],
  ["moveElements", () => {}, (f) => ({ moves: [{ id: f.ids(0).text, x: 300, y: 200 }] }), (s) => {
    assert.deepEqual([page(s, 0).Texts[0].X, page(s, 0).Texts[0].Y], [300, 200]);
  }],
  ["moveElements", () => {}, (f) => ({ moves: [{ id: f.ids(0).stamp, x: 2600, y: -400 }] }), (s) => {
    const stamp = page(s, 0).Stamps[0];
    assert.deepEqual([stamp.X, stamp.Y], [1900, 0], "dropped wholly off the page, it comes back to the edge it left by");
  }],
  ["transformElements", () => {}, (f) => ({ changes: [{ id: f.ids(0).stamp, x: 1400, y: 700, rotation: 90, scaleX: 2, scaleY: 2 }] }), (s) => {
    const stamp = page(s, 0).Stamps[0];
    assert.deepEqual([stamp.X, stamp.Y, stamp.Width, stamp.Height, stamp.Rotation], [1400, 700, 200, 200, 90]);
  }],
  ["deleteSelected", (f) => f.store.apply("select", { selection: [f.ids(0).text, f.ids(0).stamp] }), {}, (s) => {
    assert.equal(page(s, 0).Texts.length, 0);
    assert.equal(page(s, 0).Stamps.length, 0);
    assert.deepEqual(s.state.selection, []);
  }],
  ["addText", (f) => f.store.apply("turn", { page: 2 }), {}, (s) => {
    const text = page(s, 2).Texts[1];
    assert.equal(text.FontFamily, "黑体");
    assert.deepEqual(s.state.selection, [text._id], "the new box is selected");
    assert.equal(text.X, 750);
  }],
  ["editText", () => {}, (f) => ({ id: f.ids(0).text, values: { Text: "新年快乐", FontBold: true } }), (s) => {
    assert.equal(page(s, 0).Texts[0].Text, "新年快乐");
    assert.equal(page(s, 0).Texts[0].FontBold, true);
  }],
  ["applyMaterial", (f) => f.store.apply("turn", { page: 1 }), { type: 2, keys: ["k1", "k2"] }, (s) => {
    assert.equal(page(s, 1).Stamps.length, 3);
    assert.equal(s.state.selection.length, 2, "the new decorations are selected");
  }],
  ["applyMaterial", () => {}, { type: 1, keys: ["bg"] }, (s) => {
    assert.equal(page(s, 0).BackgroundImage, "bg");
  }],
  ["applyLayout", (f) => f.store.apply("turn", { page: 1 }),
   (f) => ({ layout: Layouts.layoutsFor(f.store.state.book, 1, { photoAspects: [4 / 3, 4 / 3, 4 / 3, 4 / 3] }).find((l) => l.id === "g:4:stacked|stacked") }),
   (s, f) => {
     const frames = page(s, 1).Photos;
     assert.equal(frames.length, 4);
     assert.deepEqual(frames.map((p) => p.PhotoSrc), ["p1.jpg", "", "", ""], "the page's photo takes the first frame");
     assert.ok(frames[0].cutW > 0 && Math.abs(frames[0].ContentWidth / frames[0].ContentHeight - 4 / 3) < 1e-9, "filling its new frame");
     assert.equal(page(s, 1).Texts[0].Text, "标题1", "texts stay");
     assert.ok(frames.every((p) => p._id), "new frames get ids");
     assert.ok(f.told.some((t) => t.startsWith("已换用版式")));
   }],
  ["nudgeRightFar", (f) => f.store.apply("select", { selection: [f.ids(0).text] }), {}, (s) => {
    assert.equal(page(s, 0).Texts[0].X, 60);
  }]
];

test("each action changes the work as it should, undo gives back the work before it, redo the one after", async () => {
  for (const [name, setUp, args, check] of cases) {
    if (!check) continue;
    const f = fixture();
    setUp(f);
    const before = f.store.state.book;
    const done = await f.actions.execute(name, typeof args === "function" ? args(f) : args);
    assert.equal(done, true, name);
    const after = f.store.state.book;
    check(f.store, f);
    assert.equal(f.store.undoStack.length, 1, name + " is one step");
    f.store.undo();
    assert.equal(f.store.state.book, before, name + " undone");
    f.store.redo();
    assert.equal(f.store.state.book, after, name + " redone");
  }
});

test("actions refuse what the product or the work does not allow, and say why", async () => {
  const f = fixture();
  f.store.apply("turn", { page: 2 });
  assert.equal(await f.actions.execute("removePage"), false);
  assert.deepEqual(f.told, ["作品至少4个跨页，不能再删除"]);
  assert.equal(await f.actions.execute("movePage", { from: 1, to: 0 }), false);
  assert.equal(f.told[1], "封面固定在第一位");
  for (const name of ["clearPhoto", "flipPhoto", "turnPhoto", "deleteSelected", "nudgeLeft", "undo", "redo"])
    assert.equal(f.actions.enabled(name), false, name + " needs a selection or a history");
  for (let i = 0; i < 4; i++) await f.actions.execute("addPage");
  assert.equal(await f.actions.execute("addPage"), false);
  assert.equal(f.told[2], "作品最多8个跨页，不能再添加");
  const full = fixture();
  for (const p of full.store.state.book.Pages) for (const frame of p.Photos) frame.PhotoSrc = frame.PhotoSrc || "x.jpg";
  assert.equal(await full.actions.execute("autoFill"), false);
  assert.deepEqual(full.told, ["没有可填充的空白相框"]);
});

test("keys start their actions: arrows move a selection, else turn pages; Ctrl+Z and Ctrl+Y undo and redo", async () => {
  const f = fixture();
  const press = (key, mods) => {
    const action = f.actions.forKey(Object.assign({ key: key }, mods));
    return action ? f.actions.execute(action.name, {}) : Promise.resolve(false);
  };
  await press("ArrowRight");
  assert.equal(f.store.state.page, 1, "no selection: the next page");
  f.store.apply("select", { selection: [f.ids(1).stamp] });
  await press("ArrowRight", { shiftKey: true });
  assert.equal(page(f.store).Stamps[0].X, 1510);
  await press("z", { ctrlKey: true });
  assert.equal(page(f.store).Stamps[0].X, 1500);
  await press("y", { ctrlKey: true });
  assert.equal(page(f.store).Stamps[0].X, 1510);
  await press("z", { ctrlKey: true });
  await press("Z", { ctrlKey: true, shiftKey: true });
  assert.equal(page(f.store).Stamps[0].X, 1510, "Ctrl+Shift+Z redoes too");
});

test("an action that waited for a photo's size lands on the frame as it is then, and skips a frame taken meanwhile", async () => {
  let release;
  const f = fixture({ photoSize: () => new Promise((resolve) => { release = resolve; }) });
  const placing = f.actions.execute("placePhoto", { page: 0, frame: 1, name: "a.jpg" });
  f.actions.execute("movePage", { from: 2, to: 1 });
  release({ width: 400, height: 300 });
  assert.equal(await placing, true);
  assert.equal(page(f.store, 0).Photos[1].PhotoSrc, "a.jpg");
  assert.equal(page(f.store, 1).PageTitle, "第2页", "the page moved while the photo loaded stays moved");

  const g = fixture();
  g.store.apply("select", { selection: [g.ids(0).frame[0]] });
  const turning = g.actions.execute("turnPhoto");
  await g.actions.execute("clearPhoto");
  assert.equal(await turning, false, "the photo left the frame before the host turned it");
  assert.equal(page(g.store, 0).Photos[0].PhotoSrc, "");
});

test("the session's commands hand over to the host; the photos it sends back join the panel, each name once", async () => {
  const calls = [];
  const session = {
    saving: 0,
    importPhotos: () => calls.push("import"),
    askMaterials: (type) => calls.push("materials " + type),
    checkedSave: (toCard, hostAsked) => calls.push("save " + toCard + (hostAsked ? " host" : "")),
    preview: () => calls.push("preview"),
    saveAllPreviews: () => calls.push("album")
  };
  const f = fixture();
  const actions = createActions(f.store, { store: f.store, status: (t) => calls.push(t) }, session);
  for (const [name, args] of [["importPhotos"], ["askMaterials", { type: 3 }], ["saveWork"], ["addToCart"],
                              ["saveForHost", { toCard: "1" }], ["preview"], ["saveAllPreviews"]])
    await actions.execute(name, args);
  assert.deepEqual(calls, ["import", "materials 3", "save 0", "save 1", "save 1 host", "preview", "album"]);
  session.saving = 1;
  assert.equal(actions.enabled("saveWork"), false, "no second save while one is on its way");
  assert.equal(actions.enabled("saveForHost"), true, "the host always gets its answer");
  await actions.execute("addPhotos", { photos: [{ Path: "b.jpg", Scale: 0.25 }, { Path: "c.jpg", Scale: 0.25 }] });
  assert.deepEqual(f.store.state.photos.map((p) => p.Path), ["a.jpg", "b.jpg", "tall.jpg", "c.jpg"]);
  assert.equal(f.store.canUndo(), false, "the panel's photos are no step of the work");
  assert.equal(calls.pop(), "已导入2张照片");
});
