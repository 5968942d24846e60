// The page's side of the conversation with the host about the work: opening it, telling the
// host of every change (and keeping the crash journal), handing it over to be saved, the
// preview and the album pictures, photo imports and materials. The host reaches the page only
// through the calls named in `hostCalls`.
import * as BookXml from "./bookxml.js";
import * as Calendar from "./calendar/index.js";
import * as Layout from "./layout.js";
import * as Layouts from "./layouts/index.js";
import * as Pages from "./pages.js";
import * as Materials from "./materials.js";
import * as Quality from "./quality.js";
import * as WorkJournal from "./journal.js";
import * as HostLink from "../../shared/hostlink.js";
import * as Protocol from "../../shared/protocol.js";
import * as Notices from "./view/notices.js";
import { workPhotos } from "./photolist.js";
import * as PhotoFacts from "./photofacts.js";
import * as ProductShape from "../../shared/productshape.js";

const JOURNAL_MS = 300;             // a burst of changes is one journal entry
const IMPORT_CALLBACK = "importBack";
const PHOTO_INFO = "photoinfo.txt";     // what the import learnt of each photo
const EMPTY_PNG = "iVBORw0KGgo=";
const COVER_WIDTH = 400, PREVIEW_WIDTH = 1000, ALBUM_WIDTH = 1600;

export class WorkSession {
  // `pagePicture(page, width)`: a page drawn as a PNG data URL.
  constructor(store, flashCall) {
    this.store = store;
    this.call = HostLink.caller(flashCall);
    this.config = null;
    this.fonts = [];
    this.templatePageCount = 0;
    this.templatePages = [];
    this.saving = 0;          // works on their way to the host (the host may ask while a button's save runs)
    this.changeReports = 0;   // "WorkChanged" calls sent
    this.journalWrites = 0;   // "KeepJournal" calls sent
    this.pagePicture = null;
    this.actions = null;
    this.journal = new WorkJournal.Journal((text) => {
      this.journalWrites++;
      this.call("KeepJournal", [text]).catch(function () {});
    }, () => this.bookText(), JOURNAL_MS);
    // The host learns of every change of the work, so that it asks to save what changed since
    // the last save, and keeps the journal of it. Loading, page turns and selections are no change.
    store.subscribe((change) => {
      if (!change.step) return;
      this.changeReports++;
      this.call("WorkChanged").catch(function () {});
      this.journal.changed();
    });
  }

  // Opens the work: the editor's configuration, the work, its photos and the fonts.
  open(readWorkText) {
    return this.call("LoadEditorConfig").then((payload) => {
      this.config = Protocol.parseConfig(payload);
      return this.call("GetTemplate");
    }).then((payload) => {
      const book = BookXml.parseTemplateReply(payload);
      this.templatePageCount = book.Pages.length;
      return Promise.all([readWorkText("imported.txt"), readWorkText("Scale.txt"), readWorkText(PHOTO_INFO)]).then(function (texts) {
        return { book: book, photos: PhotoFacts.withFacts(workPhotos(book, texts[0], texts[1]), PhotoFacts.parsePhotoInfo(texts[2])) };
      });
    }).then((opened) => {
      return this.laidOutCalendar(opened.book).then(function (book) { return Object.assign(opened, { book: book }); });
    }).then((opened) => {
      this.store.load(opened.book, opened.photos);
      return this.call("GetFontsList");
    }).then((payload) => {
      try { this.fonts = payload ? Protocol.parseFonts(payload) : []; } catch (e) { this.fonts = []; }
    });
  }

  // The days of `count` months from year/month on ("GetCalendarMonths"); null when the host
  // cannot tell them.
  calendarMonths(year, month, count) {
    return this.call("GetCalendarMonths", [year, month, count]).then(function (payload) {
      const months = payload ? JSON.parse(payload) : null;
      return Array.isArray(months) && months.length === count ? months : null;
    }).catch(function () { return null; });
  }

  // A calendar work made from its template opens with its grids laid out from the month the
  // work names, else next month; a work laid out before opens as it was saved.
  laidOutCalendar(book) {
    if (!Calendar.isCalendar(book) || Calendar.laidOut(book)) return Promise.resolve(book);
    const choice = Calendar.parseChoice(book.ExStrAttr1) || Object.assign(Calendar.defaultStart(new Date()), { lunar: true });
    return this.calendarMonths(choice.year, choice.month, Calendar.monthCount(book)).then(function (months) {
      return months ? Calendar.layOut(book, months, choice) : book;
    });
  }

  // The inner pages of the work's template (product argument "t="), whose layouts the layout
  // panel offers; a work whose template cannot be had offers the layouts its own pages had.
  loadTemplatePages(book) {
    const templateId = Pages.productNumber(this.config.ProdArgs, "t");
    const asked = templateId === null ? Promise.resolve("") : this.call("getEmptyTemplate", [templateId]);
    return asked.catch(function () { return ""; }).then((payload) => {
      let template = book;
      try { if (payload) template = BookXml.parseBook(payload); } catch (e) { template = book; }
      this.templatePages = Layouts.innerPages(template);
    });
  }

  // The work as the host takes it ("SaveGood", and the journal).
  bookText() {
    const book = this.store.state.book;
    return BookXml.writeBook(Object.assign({}, book, { PageCount: book.Pages.length }));
  }

  setSaving(step) {
    this.saving += step;
    document.getElementById("saveWork").disabled = this.saving > 0;
    document.getElementById("addToCart").disabled = this.saving > 0;
  }

  // Hands the work to the host ("SaveGood"); the host takes it from there and tells the outcome.
  save(toCard) {
    this.setSaving(+1);
    Notices.setBusy("正在整理作品……");
    this.journal.drop();
    const book = this.store.state.book;
    return this.pagePicture(book.Pages[0], COVER_WIDTH).then((cover) => {
      Notices.setBusy(null);
      return this.call("SaveGood", [toCard, this.bookText(), stripDataUrl(cover) || EMPTY_PNG]);
    }).catch(function (error) { Notices.setBusy(null); Notices.setStatus("保存失败：" + error.message); })
      .then(() => this.setSaving(-1));
  }

  // Every save, whoever starts it (the page's buttons or the host's "SaveCallBack"), first tells
  // of photos that print too coarsely; the customer may go on, or go back to change the work,
  // which the host hears of ("SaveCancelled") when it asked.
  checkedSave(toCard, hostAsked) {
    // The host may ask while a save of the page's own buttons is on its way; it gets its answer.
    if (!this.store.state.book || (this.saving && !hostAsked)) return Promise.resolve();
    return this.countLowResolution().then((count) => {
      if (!count) return this.save(toCard);
      return Notices.askQuality(Quality.summary(count)).then((goOn) => {
        if (goOn) return this.save(toCard);
        return hostAsked ? this.call("SaveCancelled").catch(function () {}) : null;
      });
    });
  }

  countLowResolution() {
    const book = this.store.state.book, pictures = this.pictures;
    const frames = [];
    book.Pages.forEach(function (page) { page.Photos.forEach(function (f) { if (f.PhotoSrc) frames.push(f); }); });
    return Promise.all(frames.map(function (f) { return pictures.photoSize(f.PhotoSrc); })).then((loaded) => {
      const sizes = {};
      frames.forEach((f, i) => {
        if (loaded[i]) sizes[f.PhotoSrc] = Quality.originalSize(loaded[i].width, loaded[i].height, this.photoReduction(f.PhotoSrc));
      });
      return Quality.lowResolutionIds(book, function (name, turns) { return sizes[turns ? name + "RFLIP" + turns : name] || null; },
                                      Quality.unitsPerPixel(book, this.config.ProdArgs)).length;
    });
  }

  // The reduction the import made of a photo (its "Scale"); 0 when unknown.
  photoReduction(photoSrc) {
    const name = Layout.photoFileName(photoSrc);
    const info = this.store.state.photos.filter(function (p) { return p.Path === name; })[0];
    return info ? info.Scale : 0;
  }

  allPagePictures(width) {
    const pictures = [];
    return this.store.state.book.Pages.reduce((chain, page) => {
      return chain.then(() => this.pagePicture(page, width)).then(function (p) { pictures.push(stripDataUrl(p)); });
    }, Promise.resolve()).then(function () { return pictures; });
  }

  preview() {
    Notices.setBusy("正在生成预览……");
    return this.allPagePictures(PREVIEW_WIDTH).then((pictures) => {
      Notices.setBusy(null);
      const book = this.store.state.book;
      const previewXml = '<book typeId="' + Math.trunc(book.BookType) + '" pagenumber="' + pictures.length + '"' +
        ProductShape.previewAttributes(book) + "/>";
      return this.call("PreViewWork", [previewXml, pictures.join(":")]);
    });
  }

  saveAllPreviews() {
    Notices.setBusy("正在生成电子相册……");
    return this.allPagePictures(ALBUM_WIDTH).then((pictures) => {
      Notices.setBusy(null);
      return this.call("SaveAllPreviewImg", [pictures.join(";")]);
    });
  }

  importPhotos() {
    return this.call("ImportPhotos", [this.config.WorkID || "0", Layout.importScale(this.store.state.book), IMPORT_CALLBACK]);
  }

  // The dialog opens on the type asked for and marks the materials the work already uses (the
  // host refuses an empty text, so a work without any names none by a word of its own).
  askMaterials(type) {
    const book = this.store.state.book;
    const held = Materials.keysOf(book).join(";");
    return this.call("getMoreMaterial", [type, book.SizeId || 0, type === 0 ? Materials.FONTS : held || "MoreMaterial"]);
  }

  // The host's "getMoreMaterialBack": the downloaded pictures land on the page on show then.
  materialsBack(args) {
    const choice = Materials.parseChoice(args[0], args[1]);
    if (!choice || !choice.keys.length) return Promise.resolve();
    return this.actions.execute("applyMaterial", { type: choice.type, keys: choice.keys });
  }

  // The host's calls, each running its action.
  hostCalls() {
    const actions = this.actions;
    const calls = {
      SaveCallBack: (args) => actions.execute("saveForHost", { toCard: args[0] === "1" ? "1" : "0" }),
      PreviewCallBack: () => actions.execute("preview"),
      SaveAllPreviewImgCallBack: () => actions.execute("saveAllPreviews"),
      getMoreMaterialBack: (args) => this.materialsBack(args)
    };
    calls[IMPORT_CALLBACK] = (args) => actions.execute("addPhotos", { photos: PhotoFacts.arrivedPhotos(Protocol.parseImagesList(args[0] || "")) });
    return calls;
  }
}

function stripDataUrl(data) { return String(data || "").replace(/^data:image\/\w+;base64,/, ""); }
