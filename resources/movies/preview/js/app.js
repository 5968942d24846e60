// The preview of a work: the host names the preview folder and its picture count; the
// description in it names the product, which picks the view.
import * as Files from "./previewfiles.js";
import { showBook } from "./bookview.js";
import { showMug } from "./mugview.js";
import { showPuzzle } from "./puzzleview.js";
import { showSlides } from "./slideview.js";
import { DEFAULT_HANDLE_SHARE, DEFAULT_PIECES } from "../../shared/productshape.js";

const $ = (id) => document.getElementById(id);

// The buttons and the caption below the view; `label(position, last)` words the caption.
function navigationBar(label) {
  return {
    update(position, last) {
      $("counter").textContent = label(position, last);
      $("previous").disabled = position <= 0;
      $("next").disabled = position >= last;
    },
    onPrevious(fn) { $("previous").onclick = fn; },
    onNext(fn) { $("next").onclick = fn; }
  };
}

const bookLabel = (opening, last) => (opening === 0 ? "封面" : opening === last ? "封底" : "第 " + opening + " / " + (last - 1) + " 个跨页");
const pageLabel = (index, last) => (index + 1) + " / " + (last + 1);

function start(folder, count, description) {
  const urls = Files.pictureUrls(folder, count);
  const kind = Files.viewFor(description.typeId === undefined ? 17 : description.typeId, count);
  document.body.dataset.view = kind;
  if (kind === "book") return showBook($("book"), urls, navigationBar(bookLabel));
  if (kind === "mug") return showMug($("mugRound"), $("mugFlat"), urls[0], description.handle >= 0 ? description.handle : DEFAULT_HANDLE_SHARE);
  if (kind === "puzzle") {
    return showPuzzle($("puzzle"), urls[0], description.pieces > 1 ? description.pieces : DEFAULT_PIECES,
                      (text) => { $("counter").textContent = text; });
  }
  return showSlides($("page"), urls, navigationBar(pageLabel));
}

albumistHost.flashCall('<invoke name="GetPreviewFolder" returntype="xml"><arguments></arguments></invoke>').then((reply) => {
  const named = Files.parseFolderReply(reply);
  if (!named) return;
  // An unreadable description leaves the pictures shown as pages.
  return Files.readText(Files.fileUrl(named.folder, "preview.xml")).then((text) => {
    const view = start(named.folder, named.count, Files.parseDescription(text));
    // What the tests may read; they never act through it.
    window.previewTest = { state: view.state };
    window.previewReady = true;
  });
});
