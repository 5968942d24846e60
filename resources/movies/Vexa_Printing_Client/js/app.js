// The photo-print designer: one card per print, with its size, paper, fill, count and turn; it
// speaks with the host only through the call protocol and decides itself when to save.
(function () {
  "use strict";

  // Photos are imported as quarter-size copies, plenty for the cards; the host reduces them
  // into the work folder's "0.25" subfolder.
  var IMPORT_SCALE = "0.25";
  var IMPORT_FACTOR = 0.25;
  var IMPORT_CALLBACK = "importBack";
  var NO_GOODS = "没有可用的冲印规格，请检查网络后重新打开。";
  var FILL_COVER = "满版裁切", FILL_CONTAIN = "完整留白";
  var PAPER_BOX = { width: 190, height: 136 };

  var state = {
    config: null,
    goods: [],
    prints: [],
    photos: {},          // PhotoId → { width, height, url }: original pixels, the picture that loads
    defaults: { sizeId: 0, paper: "" },
    unsaved: false,
    saving: false,
    status: ""
  };

  // ---- the host ----

  function call(name, args) {
    return albumistHost.flashCall(Protocol.request(name, args)).then(Protocol.replyPayload);
  }

  var localUrl = Protocol.localFileUrl;
  function workFile(name) { return Protocol.workFilePath(state.config, name); }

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

  function fillOptions(select, options, value) {
    select.innerHTML = "";
    options.forEach(function (option) {
      var element = document.createElement("option");
      element.value = String(option.value);
      element.textContent = option.label;
      select.appendChild(element);
    });
    select.value = String(value);
  }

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
    fillOptions(document.getElementById("defaultSize"), sizeOptions(), state.defaults.sizeId);
    fillOptions(document.getElementById("defaultPaper"), paperOptions(size ? size.papers : [], ""), state.defaults.paper);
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
    var goodsMissing = !state.goods.length;
    var notice = document.getElementById("notice");
    notice.hidden = !goodsMissing;
    notice.textContent = goodsMissing ? NO_GOODS : "";
    document.getElementById("emptyState").hidden = state.prints.length > 0 || goodsMissing;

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
    document.getElementById("defaultSize").disabled = goodsMissing;
    document.getElementById("defaultPaper").disabled = goodsMissing;
    document.getElementById("applyAll").disabled = goodsMissing || !state.prints.length;
    document.getElementById("saveWork").disabled = state.saving;
    document.getElementById("addToCart").disabled = state.saving;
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
    return picture;
  }

  function buildCard(print, index) {
    var card = element("div", "card");
    card.dataset.index = String(index);
    card.appendChild(buildPicture(print));

    var fields = element("div", "fields");
    var size = PrintOrder.findGoods(state.goods, print.PrintingSizeId);
    var sizeSelect = element("select", "size");
    sizeSelect.title = "冲印规格";
    fillOptions(sizeSelect, sizeOptions(size ? null : { value: print.PrintingSizeId, label: (print.ProdName || "未知规格") + "（已停售）" }),
                print.PrintingSizeId);
    sizeSelect.onchange = function () { updatePrint(index, { sizeId: Number(sizeSelect.value) }); };
    var paperSelect = element("select", "paper");
    paperSelect.title = "纸张";
    fillOptions(paperSelect, paperOptions(size ? size.papers : [], print.Paper), print.Paper);
    paperSelect.onchange = function () { updatePrint(index, { paper: paperSelect.value }); };
    var fillSelect = element("select", "fill");
    fillSelect.title = "照片与相纸形状不同时";
    fillOptions(fillSelect, [{ value: "cover", label: FILL_COVER + "（裁掉多余部分）" }, { value: "contain", label: FILL_CONTAIN + "（保留整张照片）" }],
                PrintOrder.isCover(print) ? "cover" : "contain");
    fillSelect.onchange = function () { updatePrint(index, { fill: fillSelect.value }); };
    fields.appendChild(sizeSelect);
    fields.appendChild(paperSelect);
    fields.appendChild(fillSelect);
    card.appendChild(fields);

    var actions = element("div", "actions");
    var stepper = element("span", "stepper");
    var less = element("button", "less", "－");
    less.type = "button";
    less.title = "减少一张";
    less.onclick = function () { updatePrint(index, { count: print.BuyNum - 1 }); };
    var count = element("span", "count", String(print.BuyNum));
    var more = element("button", "more", "＋");
    more.type = "button";
    more.title = "增加一张";
    more.disabled = print.BuyNum >= PrintOrder.MAX_COUNT;
    more.onclick = function () { updatePrint(index, { count: print.BuyNum + 1 }); };
    stepper.appendChild(less);
    stepper.appendChild(count);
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

  function element(tag, className, text) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // ---- editing ----

  function isCoverChoice(value) { return value === true || value === "cover" || value === FILL_COVER; }

  // values: { sizeId, paper, count, fill ("cover" | "contain") }; false when nothing applies.
  function updatePrint(index, values) {
    var print = state.prints[index];
    if (!print || !values) return false;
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

  function changed() {
    state.unsaved = true;
    render();
  }

  // ---- import ----

  function importPhotos() {
    if (!state.config) return Promise.resolve(false);
    return call("ImportPhotos", [state.config.WorkID || "0", IMPORT_SCALE, IMPORT_CALLBACK]).then(function () { return true; });
  }

  // The host's answer to "ImportPhotos": the file names of the new reduced copies. A photo that
  // already has a print is not added twice.
  function importBack(listXml) {
    var items;
    try { items = Protocol.parseImagesList(listXml); } catch (e) { items = []; }
    var taken = {};
    state.prints.forEach(function (print) { taken[print.PhotoId] = true; });
    var fresh = items.filter(function (item) {
      if (taken[item.Path]) return false;
      taken[item.Path] = true;
      return true;
    });
    var repeated = items.length - fresh.length;
    if (!fresh.length) {
      setStatus(items.length ? "这些照片已在列表中" : "没有导入照片");
      return Promise.resolve(0);
    }
    setBusy("正在添加照片……");
    return Promise.all(fresh.map(function (item) { return measurePhoto(item.Path); })).then(function (sizes) {
      var added = 0, unreadable = 0;
      fresh.forEach(function (item, i) {
        var size = sizes[i];
        if (!size) { unreadable++; return; }
        state.photos[item.Path] = size;
        state.prints.push(PrintOrder.newPrint({ PhotoId: item.Path, width: size.width, height: size.height }, state.goods,
                                              { sizeId: state.defaults.sizeId, paper: state.defaults.paper }));
        added++;
      });
      setBusy(null);
      var text = "已添加" + added + "张照片";
      if (repeated) text += "，" + repeated + "张已在列表中";
      if (unreadable) text += "，" + unreadable + "张无法读取";
      setStatus(text);
      if (added) changed(); else render();
      return added;
    });
  }
  window[IMPORT_CALLBACK] = importBack;

  // ---- saving ----

  function orderTexts() {
    return { book: PrintOrder.writeOrder(state.prints), card: PrintOrder.writeOrder(state.prints, { cartOnly: true }) };
  }

  // The host saves and reports the outcome itself; its reply carries nothing.
  function save(toCard) {
    if (state.saving) return Promise.resolve(false);
    if (!state.prints.length) {
      setStatus("还没有照片，请先导入要冲印的照片再保存。");
      return Promise.resolve(false);
    }
    var texts = orderTexts();
    if (toCard === "1" && !state.prints.some(function (print) { return print.BuyNum >= 1; })) {
      setStatus("没有要冲印的照片，请至少选择一张的数量。");
      return Promise.resolve(false);
    }
    state.saving = true;
    setStatus(toCard === "1" ? "正在加入购物车……" : "正在保存作品……");
    render();
    return call("SavePrinting", [toCard, texts.book, state.prints[0].PhotoId, texts.card]).then(function () {
      state.saving = false;
      state.unsaved = false;
      setStatus(toCard === "1" ? "已提交购物车" : "已提交保存");
      render();
      return true;
    }, function (error) {
      state.saving = false;
      setStatus("保存失败：" + (error && error.message ? error.message : error));
      render();
      return false;
    });
  }

  // The host waits for the order it asked for. When there is none to hand over (no prints, or a
  // save already on its way), an answer with empty texts, which the host refuses, tells it so.
  function answerSaveRequest(toCard) {
    return save(toCard).then(function (sent) {
      if (!sent) return call("SavePrinting", [toCard, "", "", ""]).then(function () { return false; });
      return true;
    });
  }

  // ---- the host's calls ----

  window.albumistMovie = {
    callFunction: function (text) {
      var hostCall;
      try { hostCall = Protocol.parseHostCall(text); } catch (e) { return; }
      if (hostCall.name === "SaveCallBack") return answerSaveRequest(hostCall.args[0] === "1" ? "1" : "0");
      if (hostCall.name === IMPORT_CALLBACK) return importBack(hostCall.args[0] || "");
    }
  };

  // ---- the rest of the page ----

  function setStatus(text) {
    state.status = text || "";
    showStatus();
  }

  function showStatus() {
    var status = document.getElementById("status");
    status.textContent = state.status || (state.unsaved ? "有未保存的修改" : "");
    status.classList.toggle("unsaved", state.unsaved && !state.saving);
    status.title = status.textContent;
  }

  function setBusy(text) {
    document.getElementById("busy").hidden = !text;
    if (text) document.getElementById("busyText").textContent = text;
  }

  function bindToolbar() {
    document.getElementById("importPhotos").onclick = importPhotos;
    document.getElementById("emptyImport").onclick = importPhotos;
    document.getElementById("defaultSize").onchange = function (event) {
      state.defaults.sizeId = Number(event.target.value);
      buildDefaults();
    };
    document.getElementById("defaultPaper").onchange = function (event) { state.defaults.paper = event.target.value; };
    document.getElementById("applyAll").onclick = applyDefaultsToAll;
    document.getElementById("saveWork").onclick = function () { save("0"); };
    document.getElementById("addToCart").onclick = function () { save("1"); };
  }

  // Hooks for the client's own tests and tools: what a customer does with the mouse, by name.
  window.printingTest = {
    state: function () {
      return { prints: state.prints.length, photos: Object.keys(state.photos).length, goods: state.goods.length,
               total: PrintOrder.totalPrice(state.prints, state.goods) };
    },
    importPhotos: function () { document.getElementById("importPhotos").click(); },
    setPrint: function (index, values) { return Promise.resolve(updatePrint(index, values || {})); },
    save: function (toCard) { return save(String(toCard) === "1" ? "1" : "0"); },
    xml: orderTexts
  };

  bindToolbar();
  albumistHost.ready.then(start);
})();
