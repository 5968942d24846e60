// The photo-print designer: one card per print, with its size, paper, fill, count and turn; a
// photo may have several prints, one per size and paper. It speaks with the host only through the
// call protocol, decides itself when to save, and tells the host of every change it makes.
import * as HostLink from "../../shared/hostlink.js";
import * as Protocol from "../../shared/protocol.js";
import * as PrintOrder from "./printorder.js";
import * as PhotoFacts from "../../editor/js/photofacts.js";
import SaveState from "./savestate.js";
import Picker from "./picker.js";

// Photos are imported as quarter-size copies, plenty for the cards; the host reduces them
// into the work folder's "0.25" subfolder.
var IMPORT_SCALE = "0.25";
var IMPORT_FACTOR = 0.25;
var IMPORT_CALLBACK = "importBack";
var NO_GOODS = "没有可用的冲印规格，请检查网络后重新打开。";
var FILL_COVER = "满版裁切", FILL_CONTAIN = "完整留白";
var FILL_TITLE = "照片与相纸形状不同时：" + FILL_COVER + "会裁掉多余部分，" + FILL_CONTAIN + "保留整张照片";
var PAPER_BOX = { width: 190, height: 136 };

var state = {
  config: null,
  goods: [],
  prints: [],
  photos: {},          // PhotoId → { width, height, url }: original pixels, the picture that loads
  facts: {},           // PhotoId → what the import learnt of it (photofacts.js)
  similar: new Set(),  // the PhotoIds that look like another photo of the order
  defaults: { sizeId: 0, paper: "" },
  saves: new SaveState(reportChange),
  status: ""
};
var defaultSize = new Picker("defaultSize", "新导入照片的冲印规格");
var defaultPaper = new Picker("defaultPaper", "新导入照片的纸张");

// ---- the host ----

var call = HostLink.caller(function (request) { return albumistHost.flashCall(request); });

var localUrl = Protocol.localFileUrl;
function workFile(name) { return Protocol.workFilePath(state.config, name); }

// The host's word that the order changed since it was last saved: the one place the page says it.
function reportChange() {
  call("WorkChanged").catch(function () {});
}

function reducedUrl(photoId) { return localUrl(workFile(IMPORT_SCALE + "/" + photoId)); }
function fullUrl(photoId) { return localUrl(workFile("Default/" + photoId)); }

function measure(url) {
  return new Promise(function (resolve) {
    var image = new Image();
    image.onload = function () { resolve(image.naturalWidth > 0 ? { width: image.naturalWidth, height: image.naturalHeight } : null); };
    image.onerror = function () { resolve(null); };
    image.src = url;
  });
}

// The original size of an imported photo: its reduced copy scaled back up, or the full-size
// copy when the reduced one cannot be read.
function measurePhoto(photoId) {
  return measure(reducedUrl(photoId)).then(function (size) {
    if (size) return { width: Math.round(size.width / IMPORT_FACTOR), height: Math.round(size.height / IMPORT_FACTOR), url: reducedUrl(photoId) };
    return measure(fullUrl(photoId)).then(function (full) {
      return full ? { width: full.width, height: full.height, url: fullUrl(photoId) } : null;
    });
  });
}

// ---- start ----

function start() {
  setBusy("正在打开作品……");
  call("LoadEditorConfig").then(function (payload) {
    try { state.config = Protocol.parseConfig(payload); } catch (e) { state.config = null; }
    return call("GetPrintingGoods");
  }).then(function (payload) {
    state.goods = PrintOrder.parseGoods(payload);
    var workId = state.config && state.config.WorkID;
    return workId ? call("LoadWorks", [workId]) : "";
  }).then(function (payload) {
    state.prints = PrintOrder.readOrder(payload);
    state.prints.forEach(function (print) {
      if (!state.photos[print.PhotoId])
        state.photos[print.PhotoId] = { width: print.PhotoPixelWidth, height: print.PhotoPixelHeight, url: "" };
    });
    buildDefaults();
    if (!state.config) setStatus("作品信息读取失败，无法导入照片。");
    else if (state.prints.length) setStatus("已打开作品，共" + state.prints.length + "张照片");
    render();
    setBusy(null);
    window.printingReady = true;
  }).catch(function (error) {
    setBusy(null);
    buildDefaults();
    render();
    setStatus("作品无法打开：" + (error && error.message ? error.message : error));
    window.printingError = String(error && error.message ? error.message : error);
    window.printingReady = true;
  });
}

// ---- the defaults for new photos ----

function sizeOptions(extra) {
  var options = state.goods.map(function (size) {
    return { value: size.PrintingSizeId, label: size.ProdName + (size.Price > 0 ? "  ¥" + PrintOrder.formatPrice(size.Price) : "") };
  });
  if (extra) options.push(extra);
  return options;
}

function paperOptions(papers, current) {
  var list = papers.slice();
  if (current && list.indexOf(current) < 0) list.push(current);
  if (!list.length) list.push("");
  return list.map(function (paper) { return { value: paper, label: paper || "默认纸张" }; });
}

function buildDefaults() {
  var size = PrintOrder.findGoods(state.goods, state.defaults.sizeId) || state.goods[0] || null;
  state.defaults.sizeId = size ? size.PrintingSizeId : 0;
  if (!size || size.papers.indexOf(state.defaults.paper) < 0) state.defaults.paper = size && size.papers.length ? size.papers[0] : "";
  defaultSize.setOptions(sizeOptions(), state.defaults.sizeId);
  defaultPaper.setOptions(paperOptions(size ? size.papers : [], ""), state.defaults.paper);
}

function applyDefaultsToAll() {
  var size = PrintOrder.findGoods(state.goods, state.defaults.sizeId);
  if (!size || !state.prints.length) return;
  state.prints.forEach(function (print) {
    PrintOrder.applyGoods(print, size, state.defaults.paper);
    PrintOrder.refit(print, state.goods);
  });
  setStatus("已将“" + size.ProdName + (state.defaults.paper ? " · " + state.defaults.paper : "") + "”用于全部照片");
  changed();
}

// ---- drawing ----

function render() {
  Picker.close();
  var goodsMissing = !state.goods.length;
  var notice = document.getElementById("notice");
  notice.hidden = !goodsMissing;
  notice.textContent = goodsMissing ? NO_GOODS : "";
  document.getElementById("emptyState").hidden = state.prints.length > 0 || goodsMissing;

  state.similar = PhotoFacts.similarNames(Object.values(state.facts));
  var grid = document.getElementById("printGrid");
  grid.innerHTML = "";
  state.prints.forEach(function (print, index) { grid.appendChild(buildCard(print, index)); });

  var count = state.prints.reduce(function (sum, print) { return sum + Math.max(0, print.BuyNum); }, 0);
  var summary = document.getElementById("summary");
  summary.textContent = "共 " + count + " 张，合计 ";
  var money = document.createElement("em");
  money.textContent = "¥" + PrintOrder.formatPrice(PrintOrder.totalPrice(state.prints, state.goods));
  summary.appendChild(money);

  var canImport = !!state.config && !goodsMissing;
  document.getElementById("importPhotos").disabled = !canImport;
  document.getElementById("emptyImport").disabled = !canImport;
  defaultSize.disabled = goodsMissing;
  defaultPaper.disabled = goodsMissing;
  document.getElementById("applyAll").disabled = goodsMissing || !state.prints.length;
  document.getElementById("saveWork").disabled = state.saves.saving();
  document.getElementById("addToCart").disabled = state.saves.saving();
  showStatus();
}

function paperBox(print) {
  var w = print.PrintingPixelWidth, h = print.PrintingPixelHeight;
  if (!(w > 0 && h > 0)) { w = print.PhotoPixelWidth || 1; h = print.PhotoPixelHeight || 1; }
  if (w / h > PAPER_BOX.width / PAPER_BOX.height) return { width: PAPER_BOX.width, height: Math.round(PAPER_BOX.width * h / w) };
  return { width: Math.round(PAPER_BOX.height * w / h), height: PAPER_BOX.height };
}

function buildPicture(print) {
  var picture = element("div", "picture");
  var box = paperBox(print);
  var paper = element("div", "paper");
  paper.style.width = box.width + "px";
  paper.style.height = box.height + "px";
  var image = document.createElement("img");
  var turned = PrintOrder.normalRotation(print.Rotate) % 180 !== 0;
  // A turned photo is laid out in its own shape, then turned into the paper's.
  image.style.width = (turned ? box.height : box.width) + "px";
  image.style.height = (turned ? box.width : box.height) + "px";
  image.style.objectFit = PrintOrder.isCover(print) ? "cover" : "contain";
  image.style.transform = "translate(-50%, -50%) rotate(" + PrintOrder.normalRotation(print.Rotate) + "deg)";
  image.alt = "";
  var known = state.photos[print.PhotoId];
  var first = known && known.url ? known.url : reducedUrl(print.PhotoId), fallback = fullUrl(print.PhotoId);
  image.onerror = function () {
    // A reopened work may lack its reduced copies; the full-size photo is always kept.
    if (image.dataset.url !== fallback) { image.dataset.url = fallback; image.src = fallback; }
    else image.classList.add("broken");
  };
  image.onload = function () { if (known) known.url = image.dataset.url; };
  image.dataset.url = first;
  image.src = first;
  paper.appendChild(image);
  picture.appendChild(paper);
  var badge = element("span", "badge", "像素不足");
  badge.title = "照片像素低于冲印要求的一半，冲印出来可能模糊";
  badge.hidden = !PrintOrder.printIsLow(print);
  picture.appendChild(badge);
  var facts = state.facts[print.PhotoId];
  var marks = (facts && facts.Blurred ? ["模糊"] : []).concat(state.similar.has(print.PhotoId) ? ["相似"] : []);
  if (marks.length) {
    var mark = element("span", "marks", marks.join(" · "));
    mark.title = "模糊：照片不够清晰；相似：与另一张照片几乎相同，可只冲印其中一张";
    picture.appendChild(mark);
  }
  return picture;
}

function buildCard(print, index) {
  var card = element("div", "card");
  card.dataset.index = String(index);
  card.appendChild(buildPicture(print));

  var fields = element("div", "fields");
  var size = PrintOrder.findGoods(state.goods, print.PrintingSizeId);
  var sizePicker = new Picker("size", "冲印规格");
  sizePicker.setOptions(sizeOptions(size ? null : { value: print.PrintingSizeId, label: (print.ProdName || "未知规格") + "（已停售）" }),
                        print.PrintingSizeId);
  sizePicker.onchange = function (value) { updatePrint(index, { sizeId: Number(value) }); };
  var paperPicker = new Picker("paper", "纸张");
  paperPicker.setOptions(paperOptions(size ? size.papers : [], print.Paper), print.Paper);
  paperPicker.onchange = function (value) { updatePrint(index, { paper: value }); };
  var fillPicker = new Picker("fill", FILL_TITLE);
  fillPicker.setOptions([{ value: "cover", label: FILL_COVER }, { value: "contain", label: FILL_CONTAIN }],
                        PrintOrder.isCover(print) ? "cover" : "contain");
  fillPicker.onchange = function (value) { updatePrint(index, { fill: value }); };
  var another = element("button", "another", "＋另一规格");
  another.type = "button";
  another.title = "这张照片再加印一种规格或纸张";
  another.disabled = PrintOrder.addAnotherPrint(state.prints.slice(), index, state.goods) < 0;
  another.onclick = function () { addAnotherPrint(index); };
  fields.appendChild(sizePicker.element);
  fields.appendChild(paperPicker.element);
  fields.appendChild(fillPicker.element);
  fields.appendChild(another);
  card.appendChild(fields);

  var actions = element("div", "actions");
  var stepper = element("span", "stepper");
  var less = element("button", "less", "－");
  less.type = "button";
  less.title = "减少一张";
  less.disabled = print.BuyNum <= 1;
  less.onclick = function () { updatePrint(index, { count: print.BuyNum - 1 }); };
  var more = element("button", "more", "＋");
  more.type = "button";
  more.title = "增加一张";
  more.disabled = print.BuyNum >= PrintOrder.MAX_COUNT;
  more.onclick = function () { updatePrint(index, { count: print.BuyNum + 1 }); };
  stepper.appendChild(less);
  stepper.appendChild(countInput(index, print));
  stepper.appendChild(more);
  var turn = element("button", "turn", "⟳");
  turn.type = "button";
  turn.title = "旋转90°";
  turn.onclick = function () { turnPrint(index); };
  var remove = element("button", "remove", "删除");
  remove.type = "button";
  remove.onclick = function () { removePrint(index); };
  actions.appendChild(stepper);
  actions.appendChild(turn);
  actions.appendChild(remove);
  card.appendChild(actions);

  var price = element("div", "price");
  var each = size ? size.Price : 0;
  price.appendChild(element("span", "", "¥" + PrintOrder.formatPrice(each) + " × " + print.BuyNum));
  price.appendChild(element("b", "", "¥" + PrintOrder.formatPrice(PrintOrder.totalPrice([print], state.goods))));
  card.appendChild(price);
  return card;
}

// The number of prints, typed: a click selects it whole, so what is typed replaces it; Enter or
// leaving the field takes it, anything but a number puts the old one back.
function countInput(index, print) {
  var input = element("input", "count");
  input.type = "text";
  input.inputMode = "numeric";
  input.maxLength = 3;
  input.title = "冲印张数";
  input.value = String(print.BuyNum);
  var selectOnUp = false;
  input.addEventListener("focus", function () { input.select(); selectOnUp = true; });
  input.addEventListener("mouseup", function (event) {
    if (selectOnUp) event.preventDefault();
    selectOnUp = false;
  });
  function take() {
    var count = PrintOrder.readCount(input.value);
    if (count === null || count === print.BuyNum) { input.value = String(print.BuyNum); return; }
    updatePrint(index, { count: count });
  }
  input.addEventListener("keydown", function (event) {
    if (event.key === "Enter") { event.preventDefault(); take(); }
    else if (event.key === "Escape") { input.value = String(print.BuyNum); input.blur(); }
  });
  input.addEventListener("change", take);
  return input;
}

function element(tag, className, text) {
  var node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

// ---- editing ----

function isCoverChoice(value) { return value === true || value === "cover" || value === FILL_COVER; }

// values: { sizeId, paper, count, fill ("cover" | "contain") }; false when nothing applies or
// nothing changed.
function updatePrint(index, values) {
  var print = state.prints[index];
  if (!print || !values) return false;
  var before = PrintOrder.writeOrder([print]);
  if (values.sizeId !== undefined && values.sizeId !== null) {
    var size = PrintOrder.findGoods(state.goods, values.sizeId);
    if (!size) return false;
    PrintOrder.applyGoods(print, size, values.paper !== undefined ? values.paper : print.Paper);
  } else if (values.paper !== undefined) {
    var current = PrintOrder.findGoods(state.goods, print.PrintingSizeId);
    if (current) PrintOrder.applyGoods(print, current, String(values.paper));
    else print.Paper = String(values.paper);
  }
  if (values.count !== undefined) print.BuyNum = PrintOrder.clampCount(values.count);
  if (values.fill !== undefined) PrintOrder.setFill(print, isCoverChoice(values.fill));
  PrintOrder.refit(print, state.goods);
  if (PrintOrder.writeOrder([print]) === before) { render(); return false; }
  changed();
  return true;
}

function addAnotherPrint(index) {
  var added = PrintOrder.addAnotherPrint(state.prints, index, state.goods);
  if (added < 0) {
    setStatus("这张照片的所有规格和纸张都已添加");
    return false;
  }
  var print = state.prints[added];
  setStatus("已加印“" + print.ProdName + (print.Paper ? " · " + print.Paper : "") + "”");
  changed();
  return true;
}

function turnPrint(index) {
  var print = state.prints[index];
  if (!print) return;
  print.Rotate = PrintOrder.normalRotation(print.Rotate + 90);
  PrintOrder.refit(print, state.goods);
  changed();
}

function removePrint(index) {
  if (!state.prints[index]) return;
  state.prints.splice(index, 1);
  setStatus("已删除一张照片");
  changed();
}

// Every change of the customer's to the order ends here, once per change.
function changed() {
  state.saves.change();
  render();
}

// ---- import ----

function importPhotos() {
  if (!state.config) return Promise.resolve(false);
  return call("ImportPhotos", [state.config.WorkID || "0", IMPORT_SCALE, IMPORT_CALLBACK]).then(function () { return true; });
}

// The host's answer to "ImportPhotos": the file names of the reduced copies, also of photos
// imported before. A photo already listed gets another print only when it has none yet in the
// default size and paper.
function importBack(listXml) {
  var items;
  try { items = Protocol.parseImagesList(listXml); } catch (e) { items = []; }
  PhotoFacts.arrivedPhotos(items).forEach(function (photo) { state.facts[photo.Path] = photo; });
  var plan = PrintOrder.planImport(state.prints, items.map(function (item) { return item.Path; }), state.defaults);
  if (!plan.add.length) {
    setStatus(items.length ? "这些照片已在列表中" : "没有导入照片");
    return Promise.resolve(0);
  }
  setBusy("正在添加照片……");
  return Promise.all(plan.add.map(function (photoId) {
    var known = state.photos[photoId];
    return known && known.width > 0 ? known : measurePhoto(photoId);
  })).then(function (sizes) {
    var added = 0, unreadable = 0;
    plan.add.forEach(function (photoId, i) {
      var size = sizes[i];
      if (!size) { unreadable++; return; }
      if (!state.photos[photoId]) state.photos[photoId] = size;
      state.prints.push(PrintOrder.newPrint({ PhotoId: photoId, width: size.width, height: size.height }, state.goods,
                                            { sizeId: state.defaults.sizeId, paper: state.defaults.paper }));
      added++;
    });
    setBusy(null);
    var text = "已添加" + added + "张照片";
    if (plan.repeated) text += "，" + plan.repeated + "张已在列表中";
    if (unreadable) text += "，" + unreadable + "张无法读取";
    setStatus(text);
    if (added) changed(); else render();
    return added;
  });
}

// ---- saving ----

function orderTexts() {
  return { book: PrintOrder.writeOrder(state.prints), card: PrintOrder.writeOrder(state.prints, { cartOnly: true }) };
}

// The host saves, tells the customer, and then calls "SavePrintingBack" with the outcome; the
// reply to "SavePrinting" carries nothing. The outcome { toCard, ok, text }, or null when nothing
// was handed over.
function save(toCard) {
  if (state.saves.saving()) return Promise.resolve(null);
  if (!state.prints.length) {
    setStatus("还没有照片，请先导入要冲印的照片再保存。");
    return Promise.resolve(null);
  }
  if (toCard === "1" && !state.prints.some(function (print) { return print.BuyNum >= 1; })) {
    setStatus("没有要冲印的照片，请至少选择一张的数量。");
    return Promise.resolve(null);
  }
  var texts = orderTexts();
  var outcome = state.saves.begin(toCard);
  setStatus(toCard === "1" ? "正在加入购物车……" : "正在保存作品……");
  render();
  call("SavePrinting", [toCard, texts.book, state.prints[0].PhotoId, texts.card]).catch(function (error) {
    state.saves.fail(error && error.message ? error.message : String(error));
  });
  return outcome.then(function (result) {
    setStatus(result.text);
    render();
    return result;
  });
}

// The host waits for the order it asked for. When there is none to hand over (no prints, or a
// save already on its way), an answer with empty texts, which the host refuses, tells it so.
function answerSaveRequest(toCard) {
  return save(toCard).then(function (result) {
    if (!result) return call("SavePrinting", [toCard, "", "", ""]).then(function () { return false; });
    return result.ok;
  });
}

// ---- the host's calls ----

var hostCalls = {
  SaveCallBack: function (args) { return answerSaveRequest(args[0] === "1" ? "1" : "0"); },
  SavePrintingBack: function (args) { return state.saves.hostAnswered(args[0] || ""); }
};
hostCalls[IMPORT_CALLBACK] = function (args) { return importBack(args[0] || ""); };
window.albumistMovie = { callFunction: HostLink.dispatcher(hostCalls) };

// ---- the rest of the page ----

function setStatus(text) {
  state.status = text || "";
  showStatus();
}

function showStatus() {
  var status = document.getElementById("status");
  var unsaved = state.saves.unsaved();
  status.textContent = state.status || (unsaved ? "有未保存的修改" : "");
  status.classList.toggle("unsaved", unsaved && !state.saves.saving());
  status.title = status.textContent;
}

function setBusy(text) {
  document.getElementById("busy").hidden = !text;
  if (text) document.getElementById("busyText").textContent = text;
}

function bindToolbar() {
  document.getElementById("importPhotos").onclick = importPhotos;
  document.getElementById("emptyImport").onclick = importPhotos;
  document.getElementById("defaultSizeBox").appendChild(defaultSize.element);
  document.getElementById("defaultPaperBox").appendChild(defaultPaper.element);
  defaultSize.onchange = function (value) {
    state.defaults.sizeId = Number(value);
    buildDefaults();
  };
  defaultPaper.onchange = function (value) { state.defaults.paper = value; };
  document.getElementById("applyAll").onclick = applyDefaultsToAll;
  document.getElementById("saveWork").onclick = function () { save("0"); };
  document.getElementById("addToCart").onclick = function () { save("1"); };
}

// The client's tests read the page's state through this; they act only with mouse and keys.
window.printingTest = {
  state: function () {
    return { prints: state.prints.length, photos: Object.keys(state.photos).length, goods: state.goods.length,
             total: PrintOrder.totalPrice(state.prints, state.goods), saving: state.saves.saving(),
             unsaved: state.saves.unsaved(), changes: state.saves.changes, lastSave: state.saves.last,
             status: document.getElementById("status").textContent };
  },
  xml: orderTexts
};

bindToolbar();
albumistHost.ready.then(start);
