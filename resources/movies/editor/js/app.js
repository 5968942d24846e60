// The work designer: shows the work's pages, lets the customer place photos and edit texts,
// and speaks with the host only through the call protocol.
(function () {
  "use strict";

  var state = {
    config: null,
    book: null,
    templatePageCount: 0,
    fonts: [],
    photos: [],          // imported photos: { Path, Scale, width, height }
    page: 0,
    selection: null,     // { kind: "photo" | "text" | "stamp", index }
    textImages: {},      // text description → { url, width, height }
    version: 0,
    saving: 0,           // works on their way to the host (the host may ask while a button's save runs)
    changeReports: 0     // "WorkChanged" calls sent
  };
  var history = new EditHistory.History(100, reportChange);
  var images = {};       // url → promise of an HTMLImageElement (null on failure)
  var stage, layer, viewFactor = 1, pageOrigin = { x: 0, y: 0 };
  var renderToken = 0;

  // ---- the host ----

  function call(name, args) {
    return albumistHost.flashCall(Protocol.request(name, args)).then(Protocol.replyPayload);
  }

  var localUrl = Protocol.localFileUrl;
  function workFile(name) { return Protocol.workFilePath(state.config, name); }

  // Imported photos are reduced into a folder named by the scale the designer asked for; a
  // turned copy lies in a folder named by its turn beside the photo.
  function importScale() { return Layout.importScale(state.book); }

  function reducedPhoto(name) { return workFile(importScale() + "/" + name); }

  function photoUrl(photoSrc) {
    var name = Layout.photoFileName(photoSrc);
    var turns = Layout.quarterTurns(photoSrc);
    return localUrl(turns ? workFile(importScale() + "/RFLIP" + turns + "/" + name) : reducedPhoto(name));
  }

  function templateUrl(key) {
    return localUrl(Layout.templateResourcePath(state.config.LocalTemplateDirRoot, state.book.Scale, key));
  }

  function loadImage(url) {
    if (!images[url]) {
      images[url] = new Promise(function (resolve) {
        var image = new Image();
        image.onload = function () { resolve(image); };
        image.onerror = function () { resolve(null); };
        image.src = url;
      });
    }
    return images[url];
  }

  // ---- start ----

  function start() {
    setBusy("正在打开作品……");
    call("LoadEditorConfig").then(function (payload) {
      state.config = Protocol.parseConfig(payload);
      return call("GetTemplate");
    }).then(function (payload) {
      var book = BookXml.parseBook(payload);
      // The host marks every text with a leading "a" on its way here.
      book.Pages.forEach(function (page) {
        page.Texts.forEach(function (text) { if (text.Text.charAt(0) === "a") text.Text = text.Text.slice(1); });
      });
      state.book = book;
      state.templatePageCount = book.Pages.length;
      collectPlacedPhotos();
      return call("GetFontsList");
    }).then(function (payload) {
      try { state.fonts = payload ? Protocol.parseFonts(payload) : []; } catch (e) { state.fonts = []; }
      buildFontChoices();
      buildStage();
      showPage(0);
      setBusy(null);
      window.editorReady = true;
    }).catch(function (error) {
      setBusy(null);
      setStatus("作品无法打开：" + error.message);
      window.editorError = String(error.message);
    });
  }

  // A work opened again shows the photos it already uses in the photo panel.
  function collectPlacedPhotos() {
    var seen = {};
    state.book.Pages.forEach(function (page) {
      page.Photos.forEach(function (frame) {
        var name = Layout.photoFileName(frame.PhotoSrc);
        if (name && !seen[name]) { seen[name] = true; state.photos.push({ Path: name, Scale: 0 }); }
      });
    });
    renderPhotoPanel();
  }

  // ---- drawing ----

  function buildStage() {
    var box = document.getElementById("stageBox");
    stage = new Konva.Stage({ container: "stage", width: box.clientWidth, height: box.clientHeight });
    layer = new Konva.Layer();
    stage.add(layer);
    stage.on("mousedown", function (event) { if (event.target === stage) select(null); });
    bindPanning();
    window.addEventListener("resize", function () {
      stage.size({ width: box.clientWidth, height: box.clientHeight });
      render();
    });
  }

  function currentPage() { return state.book.Pages[state.page]; }

  function showPage(index) {
    state.page = Math.max(0, Math.min(index, state.book.Pages.length - 1));
    state.selection = null;
    document.getElementById("pageCaption").textContent = Layout.pageCaption(state.book, state.page) +
      "（共" + state.book.Pages.length + (Layout.isSpreadBook(state.book) ? "个跨页）" : "页）");
    updateProperties();
    renderPageStrip();
    return render();
  }

  // Draws the current page; resolves when every picture of it is on the canvas.
  function render() {
    var token = ++renderToken;
    var book = state.book, page = currentPage();
    viewFactor = Layout.fitFactor(book, stage.width(), stage.height(), 24);
    pageOrigin = { x: (stage.width() - book.EditWidth * viewFactor) / 2, y: (stage.height() - book.EditHeight * viewFactor) / 2 };
    return drawPage(page, book).then(function (group) {
      if (token !== renderToken) return;
      layer.destroyChildren();
      group.position(pageOrigin);
      group.scale({ x: viewFactor, y: viewFactor });
      layer.add(group);
      layer.draw();
      window.renderedPage = state.page;
      window.renderCount = (window.renderCount || 0) + 1;
    });
  }

  // The page as a group in edit units, built once all its pictures have loaded.
  function drawPage(page, book, forExport) {
    var group = new Konva.Group();
    var waits = [];
    group.add(new Konva.Rect({ width: book.EditWidth, height: book.EditHeight, fill: colour(page.BackgroundColor, "#ffffff"),
                               shadowColor: "#000", shadowOpacity: forExport ? 0 : 0.18, shadowBlur: 16, shadowOffsetY: 4 }));
    if (page.BackgroundImage) {
      waits.push(loadImage(templateUrl(page.BackgroundImage)).then(function (image) {
        if (image) group.add(new Konva.Image({ image: image, width: book.EditWidth, height: book.EditHeight, listening: false }));
      }));
    }
    var elements = [];
    page.Photos.forEach(function (photo, i) { elements.push({ kind: "photo", index: i, model: photo }); });
    page.Stamps.forEach(function (stamp, i) { elements.push({ kind: "stamp", index: i, model: stamp }); });
    page.Texts.forEach(function (text, i) { elements.push({ kind: "text", index: i, model: text }); });
    elements.sort(function (a, b) { return (a.model.LayerIndex || 0) - (b.model.LayerIndex || 0); });
    var built = elements.map(function (element) {
      if (element.kind === "photo") return drawPhoto(element.model, element.index, forExport);
      if (element.kind === "stamp") return drawStamp(element.model, element.index, forExport);
      return drawText(element.model, element.index, forExport);
    });
    return Promise.all(waits).then(function () { return Promise.all(built); }).then(function (nodes) {
      nodes.forEach(function (node) { if (node) group.add(node); });
      // The fold of a spread, over everything.
      if (Layout.isSpreadBook(book) && !forExport) {
        group.add(new Konva.Line({ points: [book.EditWidth / 2, 0, book.EditWidth / 2, book.EditHeight], stroke: "rgba(0,0,0,.15)",
                                   strokeWidth: 1 / viewFactor, dash: [6 / viewFactor, 6 / viewFactor], listening: false }));
      }
      return group;
    });
  }

  function colour(value, fallback) {
    if (!(value > 0)) return fallback;
    return "#" + ("000000" + (value & 0xffffff).toString(16)).slice(-6);
  }

  function placeElement(node, model) {
    node.position({ x: model.X, y: model.Y });
    node.rotation(model.Rotation || 0);
    node.opacity(model.Alpha > 0 ? model.Alpha : 1);
    return node;
  }

  function selectionKey(selection) { return selection ? selection.kind + ":" + selection.index : ""; }

  // Every element carries its selection outline, shown or hidden by a selection: the nodes stay
  // as they are, so the second click of a double click, or a pan begun with the press that
  // selects, still finds the node it started on.
  function selectable(node, kind, index, model, forExport) {
    if (forExport) return node;
    node.on("mousedown tap", function (event) { event.cancelBubble = true; select({ kind: kind, index: index }); });
    if (!model.isLocked) {
      node.draggable(kind !== "photo");
      var before = null;
      node.on("dragstart", function () { before = snapshot(); });
      node.on("dragend", function () {
        history.record(before);
        model.X = node.x();
        model.Y = node.y();
        changed();
      });
    }
    var key = selectionKey({ kind: kind, index: index });
    node.add(new Konva.Rect({ name: "selectionOutline", selectionKey: key, visible: key === selectionKey(state.selection),
                              width: model.Width, height: model.Height, stroke: "#e07b39", strokeWidth: 2 / viewFactor,
                              dash: [8 / viewFactor, 4 / viewFactor], listening: false }));
    return node;
  }

  function showSelection() {
    if (!layer) return;
    var key = selectionKey(state.selection);
    layer.find(".selectionOutline").forEach(function (outline) { outline.visible(outline.getAttr("selectionKey") === key); });
    layer.batchDraw();
  }

  function drawPhoto(photo, index, forExport) {
    var group = placeElement(new Konva.Group({ clip: { x: 0, y: 0, width: photo.Width, height: photo.Height } }), photo);
    var content = new Konva.Group();
    group.add(content);
    var waits = [];
    if (photo.PhotoSrc) {
      waits.push(loadImage(photoUrl(photo.PhotoSrc)).then(function (image) {
        if (!image) return;
        if (!(photo.ContentWidth > 0) || !(photo.cutW > 0)) Object.assign(photo, Layout.coverFrame(photo, image.width, image.height));
        var scaleX = photo.Width / photo.cutW, scaleY = photo.Height / photo.cutH;
        var node = new Konva.Image({ image: image, x: -photo.cutX * scaleX, y: -photo.cutY * scaleY,
                                     width: photo.ContentWidth * scaleX, height: photo.ContentHeight * scaleY });
        if (photo.HorizontalTurn) { node.scaleX(-1); node.x(node.x() + node.width()); }
        content.add(node);
        if (!forExport) enablePan(group, node, photo);
      }));
    } else if (!forExport) {
      content.add(new Konva.Rect({ width: photo.Width, height: photo.Height, fill: "rgba(224,123,57,.08)", stroke: "#e0a47a",
                                   strokeWidth: 1.5 / viewFactor, dash: [6 / viewFactor, 4 / viewFactor] }));
      content.add(new Konva.Text({ width: photo.Width, height: photo.Height, align: "center", verticalAlign: "middle",
                                   text: "拖入照片", fontSize: Math.max(12, Math.min(photo.Width, photo.Height) / 8), fill: "#c4622a" }));
    }
    if (photo.MaskSrc) {
      waits.push(loadImage(templateUrl(photo.MaskSrc)).then(function (mask) {
        if (!mask) return;
        content.add(new Konva.Image({ image: mask, width: photo.Width, height: photo.Height, globalCompositeOperation: "destination-in" }));
      }));
    }
    var border = null;
    if (photo.BorderSrc) {
      waits.push(loadImage(templateUrl(photo.BorderSrc)).then(function (image) {
        if (image) border = new Konva.Image({ image: image, width: photo.Width, height: photo.Height, listening: false });
      }));
    }
    return Promise.all(waits).then(function () {
      if (photo.MaskSrc && content.children.length) content.cache({ pixelRatio: Math.min(2, 1 / Math.max(0.1, viewFactor)) });
      if (border) group.add(border);
      return selectable(group, "photo", index, photo, forExport);
    });
  }

  // Dragging a placed photo pans it inside its frame.
  var panning = null;  // { node, photo, last, recorded }
  function enablePan(frameGroup, node, photo) {
    node.on("mousedown", function () { panning = { node: node, photo: photo, last: stage.getPointerPosition(), recorded: false }; });
  }

  function bindPanning() {
    stage.on("mousemove", function () {
      if (!panning) return;
      var photo = panning.photo, node = panning.node;
      if (!panning.recorded) { history.record(snapshot()); panning.recorded = true; }
      var now = stage.getPointerPosition();
      var moved = Layout.pan(photo, -(now.x - panning.last.x) / viewFactor * photo.cutW / photo.Width,
                             -(now.y - panning.last.y) / viewFactor * photo.cutH / photo.Height);
      var scaleX = photo.Width / photo.cutW, scaleY = photo.Height / photo.cutH;
      photo.cutX = moved.cutX;
      photo.cutY = moved.cutY;
      node.position({ x: -photo.cutX * scaleX + (photo.HorizontalTurn ? node.width() : 0), y: -photo.cutY * scaleY });
      layer.batchDraw();
      panning.last = now;
    });
    stage.on("mouseup mouseleave", function () {
      var was = panning;
      panning = null;
      if (was && was.recorded) changed(true);
    });
  }

  function drawStamp(stamp, index, forExport) {
    var group = placeElement(new Konva.Group(), stamp);
    return loadImage(templateUrl(stamp.StampSource)).then(function (image) {
      if (image) group.add(new Konva.Image({ image: image, width: stamp.Width, height: stamp.Height }));
      else group.add(new Konva.Rect({ width: stamp.Width, height: stamp.Height }));
      return selectable(group, "stamp", index, stamp, forExport);
    });
  }

  function textDescription(text) {
    var x = function (name, value) { return "<" + name + ">" + XmlText.escape(value) + "</" + name + ">"; };
    return "<PText>" + x("Text", text.Text) + x("FontFamily", text.FontFamily) + x("FontSize", parseInt(text.FontSize, 10) || 12) +
      x("FontBold", text.FontBold ? "true" : "false") + x("FontAlign", text.FontAlign || "center") +
      x("FontColor", text.FontColor || 0) + x("DirectionVertical", text.DirectionVertical ? "true" : "false") + "</PText>";
  }

  // The host draws each text with the customer's fonts; the picture is cached by description.
  function textPicture(text, index) {
    var description = textDescription(text);
    if (!text.Text) return Promise.resolve(null);
    var known = state.textImages[description];
    if (known) return known;
    var textId = (state.config.WorkID || "w").slice(0, 8) + "_" + state.page + "_" + index + "_" + (++state.version);
    var picture = call("GetTextImg", [state.config.WorkID || "0", textId, description]).then(function (path) {
      return path ? loadImage(localUrl(path) + "?v=" + state.version) : null;
    });
    state.textImages[description] = picture;
    return picture;
  }

  function drawText(text, index, forExport) {
    var group = placeElement(new Konva.Group(), text);
    return textPicture(text, index).then(function (image) {
      group.add(new Konva.Rect({ width: text.Width, height: text.Height, fill: forExport ? undefined : "rgba(0,0,0,0)" }));
      if (image) {
        var align = String(text.FontAlign || "").toLowerCase();
        var x = align === "left" ? 0 : align === "right" ? text.Width - image.width : (text.Width - image.width) / 2;
        group.add(new Konva.Image({ image: image, x: x, y: Math.max(0, (text.Height - image.height) / 2), listening: false }));
      } else if (!forExport) {
        group.add(new Konva.Text({ width: text.Width, height: text.Height, text: "双击输入文字", align: "center",
                                   verticalAlign: "middle", fontSize: 14, fill: "#aaa" }));
      }
      if (!forExport) group.on("dblclick dbltap", function () { editTextInPlace(index); });
      return selectable(group, "text", index, text, forExport);
    });
  }

  // The frame under a point of the stage; -1 for none.
  function frameAt(point) {
    return Layout.elementAt(currentPage().Photos, Layout.pagePoint(point, pageOrigin, viewFactor));
  }

  // ---- page strip ----

  function renderPageStrip() {
    var strip = document.getElementById("pageStrip");
    strip.innerHTML = "";
    var book = state.book;
    var height = 64, width = Math.round(height * book.EditWidth / Math.max(1, book.EditHeight));
    book.Pages.forEach(function (page, index) {
      var item = document.createElement("div");
      item.className = "thumb" + (index === state.page ? " current" : "");
      var box = document.createElement("div");
      box.className = "box";
      box.style.width = width + "px";
      box.style.height = height + "px";
      if (page.BackgroundImage) {
        box.style.backgroundImage = "url('" + templateUrl(page.BackgroundImage) + "')";
        box.style.backgroundSize = "100% 100%";
      }
      var caption = document.createElement("span");
      caption.textContent = Layout.pageCaption(book, index);
      item.appendChild(box);
      item.appendChild(caption);
      item.onclick = function () { showPage(index); };
      strip.appendChild(item);
    });
    var limits = Layout.pageLimits(book, state.templatePageCount);
    document.getElementById("addPage").disabled = book.Pages.length >= limits.maximum;
    document.getElementById("removePage").disabled = book.Pages.length <= limits.minimum || state.page < limits.firstRemovable;
  }

  // ---- photos ----

  function renderPhotoPanel() {
    var list = document.getElementById("photoList");
    list.innerHTML = "";
    if (!state.photos.length) {
      list.innerHTML = '<div class="hint">导入照片后，把照片拖到页面的相框里。</div>';
      return;
    }
    var used = {};
    (state.book ? state.book.Pages : []).forEach(function (page) {
      page.Photos.forEach(function (f) { used[Layout.photoFileName(f.PhotoSrc)] = true; });
    });
    state.photos.forEach(function (photo) {
      var item = document.createElement("div");
      item.className = "photo" + (used[photo.Path] ? " used" : "");
      item.title = photo.Path;
      item.dataset.photo = photo.Path;
      var image = document.createElement("img");
      image.src = localUrl(reducedPhoto(photo.Path));
      image.draggable = false;
      item.appendChild(image);
      list.appendChild(item);
    });
  }

  // Each change is recorded and made in one turn, after anything it waits for: nothing else
  // (a save among them) sees the work between the two.
  function placePhoto(pageIndex, frameIndex, name) {
    var exists = function () { return state.book.Pages[pageIndex] && state.book.Pages[pageIndex].Photos[frameIndex]; };
    if (!exists()) return Promise.resolve(false);
    return loadImage(localUrl(reducedPhoto(name))).then(function (image) {
      var frame = exists();
      if (!frame) return false;
      history.record(snapshot());
      frame.PhotoSrc = name;
      if (image) Object.assign(frame, Layout.coverFrame(frame, image.width, image.height));
      else frame.ContentWidth = frame.cutW = 0;
      return changed().then(function () { return true; });
    });
  }

  function turnSelectedPhoto() {
    var photo = selectedModel();
    if (!photo || !photo.PhotoSrc) return;
    var name = Layout.photoFileName(photo.PhotoSrc);
    var turns = (Layout.quarterTurns(photo.PhotoSrc) + 1) % 4;
    var done = turns ? call("RotateOneUserPhoto", [reducedPhoto(name), "RFLIP" + turns]) : Promise.resolve();
    done.then(function () {
      history.record(snapshot());
      photo.PhotoSrc = turns ? name + "RFLIP" + turns : name;
      photo.ContentWidth = 0;
      changed();
    });
  }

  // ---- dragging a photo from the panel onto a frame ----

  var photoDrag = new PhotoDragging.PhotoDrag(4);
  var dropHighlight = null;

  function bindPhotoDrag() {
    var ghost = document.getElementById("dragGhost");
    document.getElementById("photoList").addEventListener("pointerdown", function (event) {
      var item = event.target.closest(".photo");
      if (!item || !state.book || state.saving) return;
      if (!photoDrag.press(item.dataset.photo, event.pointerId, event.clientX, event.clientY, event.button)) return;
      event.preventDefault();  // no text selection, no focus change
      endPhotoDrag();  // the ghost of a drag whose release never came
      ghost.querySelector("img").src = item.querySelector("img").src;
    });
    document.addEventListener("pointermove", function (event) {
      // No button held: the release went elsewhere (outside the window); the drag is over.
      if (event.buttons === 0) { photoDrag.cancel(); endPhotoDrag(); return; }
      if (!photoDrag.move(event.pointerId, event.clientX, event.clientY)) return;
      ghost.hidden = false;
      ghost.style.left = event.clientX + "px";
      ghost.style.top = event.clientY + "px";
      var frame = dropFrame(event);
      ghost.classList.toggle("over", frame >= 0);
      highlightFrame(frame);
    });
    document.addEventListener("pointerup", function (event) {
      var name = photoDrag.release(event.pointerId, event.clientX, event.clientY);
      var frame = name ? dropFrame(event) : -1;
      endPhotoDrag();
      if (frame >= 0) placePhoto(state.page, frame, name);
    });
    document.addEventListener("pointercancel", function () { photoDrag.cancel(); endPhotoDrag(); });
    document.addEventListener("keydown", function (event) {
      if (event.key === "Escape" && photoDrag.cancel()) endPhotoDrag();
    });
    // The thumbnails are no source of the browser's own drag.
    document.getElementById("photoList").addEventListener("dragstart", function (event) { event.preventDefault(); });
  }

  function endPhotoDrag() {
    var ghost = document.getElementById("dragGhost");
    ghost.hidden = true;
    ghost.classList.remove("over");
    highlightFrame(-1);
  }

  // The frame of the current page under the pointer's place in the window; -1 off the page.
  function dropFrame(event) {
    if (!stage) return -1;
    var box = stage.container().getBoundingClientRect();
    if (event.clientX < box.left || event.clientX >= box.right || event.clientY < box.top || event.clientY >= box.bottom) return -1;
    return frameAt({ x: event.clientX - box.left, y: event.clientY - box.top });
  }

  function highlightFrame(index) {
    var frame = index >= 0 ? currentPage().Photos[index] : null;
    if (!frame) {
      if (dropHighlight && dropHighlight.visible()) { dropHighlight.visible(false); layer.batchDraw(); }
      return;
    }
    // A render replaces the layer's nodes, this one with them.
    if (!dropHighlight || dropHighlight.getLayer() !== layer) {
      dropHighlight = new Konva.Rect({ fill: "rgba(224,123,57,.25)", stroke: "#e07b39", listening: false });
      layer.add(dropHighlight);
    }
    dropHighlight.setAttrs({ visible: true, x: pageOrigin.x + frame.X * viewFactor, y: pageOrigin.y + frame.Y * viewFactor,
                             width: frame.Width * viewFactor, height: frame.Height * viewFactor,
                             rotation: frame.Rotation || 0, strokeWidth: 3 });
    dropHighlight.moveToTop();
    layer.batchDraw();
  }

  // The host's answer to "ImportPhotos".
  window.importBack = function (listXml) {
    var added = Protocol.parseImagesList(listXml);
    added.forEach(function (image) {
      if (!state.photos.some(function (p) { return p.Path === image.Path; })) state.photos.push(image);
    });
    renderPhotoPanel();
    setStatus("已导入" + added.length + "张照片");
  };

  function autoFill() {
    var placed = Layout.autoFill(state.book, state.photos.map(function (p) { return p.Path; }));
    if (!placed.length) { setStatus("没有可填充的空白相框"); return Promise.resolve(0); }
    return Promise.all(placed.map(function (p) { return loadImage(localUrl(reducedPhoto(p.photo))); })).then(function (loaded) {
      history.record(snapshot());
      placed.forEach(function (p, i) {
        var frame = state.book.Pages[p.page].Photos[p.frame];
        frame.PhotoSrc = p.photo;
        if (loaded[i]) Object.assign(frame, Layout.coverFrame(frame, loaded[i].width, loaded[i].height));
      });
      changed();
      return placed.length;
    });
  }

  // ---- selection and properties ----

  function select(selection) {
    state.selection = selection;
    updateProperties();
    showSelection();
  }

  function selectedModel() {
    var s = state.selection;
    if (!s) return null;
    var page = currentPage();
    return s.kind === "photo" ? page.Photos[s.index] : s.kind === "text" ? page.Texts[s.index] : page.Stamps[s.index];
  }

  function updateProperties() {
    var s = state.selection, model = selectedModel();
    document.getElementById("noSelection").hidden = !!model;
    document.getElementById("photoProperties").hidden = !(model && s.kind === "photo");
    document.getElementById("textProperties").hidden = !(model && s.kind === "text");
    if (!model) return;
    if (s.kind === "photo") {
      var zoom = model.ContentWidth > 0 ? Math.round(100 * Math.max(model.ContentWidth / model.cutW, model.ContentHeight / model.cutH) /
        Math.max(1, Math.min(model.ContentWidth / model.cutW, model.ContentHeight / model.cutH))) : 100;
      document.getElementById("photoZoom").value = String(Math.max(100, zoom));
      var info = state.photos.filter(function (p) { return p.Path === Layout.photoFileName(model.PhotoSrc); })[0];
      var low = false;
      if (info && model.PhotoSrc) {
        var image = document.querySelector('.photo[title="' + info.Path.replace(/"/g, "") + '"] img');
        var natural = image && image.naturalWidth ? { w: image.naturalWidth, h: image.naturalHeight } : null;
        if (natural) {
          var factor = info.Scale > 0 && info.Scale < 1 ? 1 / info.Scale : 1;
          low = Layout.resolutionTooLow(model, state.book.Scale, natural.w * factor, natural.h * factor);
        }
      }
      document.getElementById("lowResolution").hidden = !low;
    } else if (s.kind === "text") {
      document.getElementById("textValue").value = model.Text;
      document.getElementById("fontFamily").value = model.FontFamily;
      document.getElementById("fontSize").value = parseInt(model.FontSize, 10) || 12;
      document.getElementById("fontBold").checked = !!model.FontBold;
      document.getElementById("vertical").checked = !!model.DirectionVertical;
      document.getElementById("fontColor").value = colour(model.FontColor, "#000000");
      Array.prototype.forEach.call(document.querySelectorAll(".row.align button"), function (b) {
        b.classList.toggle("active", String(model.FontAlign || "center").toLowerCase() === b.dataset.align);
      });
    }
  }

  function buildFontChoices() {
    var select = document.getElementById("fontFamily");
    select.innerHTML = "";
    var names = state.fonts.map(function (f) { return f.FontName; });
    state.book.Pages.forEach(function (page) {
      page.Texts.forEach(function (t) { if (t.FontFamily && names.indexOf(t.FontFamily) < 0) names.push(t.FontFamily); });
    });
    names.forEach(function (name) {
      var option = document.createElement("option");
      option.value = option.textContent = name;
      select.appendChild(option);
    });
  }

  function editText(index, values) {
    var text = currentPage().Texts[index];
    if (!text) return Promise.resolve(false);
    history.record(snapshot());
    Object.keys(values).forEach(function (key) { text[key] = values[key]; });
    return changed().then(function () { return true; });
  }

  function editTextInPlace(index) {
    var text = currentPage().Texts[index];
    state.selection = { kind: "text", index: index };
    updateProperties();
    var editor = document.getElementById("textEditor");
    editor.value = text.Text;
    editor.style.left = (pageOrigin.x + text.X * viewFactor) + "px";
    editor.style.top = (pageOrigin.y + text.Y * viewFactor) + "px";
    editor.style.width = Math.max(80, text.Width * viewFactor) + "px";
    editor.style.height = Math.max(28, text.Height * viewFactor) + "px";
    editor.style.display = "block";
    editor.focus();
    var commit = function () {
      editor.removeEventListener("blur", commit);
      editor.style.display = "none";
      if (editor.value !== text.Text) editText(index, { Text: editor.value });
    };
    editor.addEventListener("blur", commit);
    editor.onkeydown = function (event) {
      if (event.key === "Escape") { editor.value = text.Text; editor.blur(); }
      if (event.key === "Enter" && !event.shiftKey) { event.preventDefault(); editor.blur(); }
    };
  }

  function bindProperties() {
    var textField = function (id, key, read) {
      document.getElementById(id).addEventListener("change", function (event) {
        var s = state.selection;
        if (s && s.kind === "text") {
          var values = {};
          values[key] = read(event.target);
          editText(s.index, values);
        }
      });
    };
    textField("textValue", "Text", function (e) { return e.value; });
    textField("fontFamily", "FontFamily", function (e) { return e.value; });
    textField("fontSize", "FontSize", function (e) { return String(Math.max(6, parseInt(e.value, 10) || 12)); });
    textField("fontBold", "FontBold", function (e) { return e.checked; });
    textField("vertical", "DirectionVertical", function (e) { return e.checked; });
    textField("fontColor", "FontColor", function (e) { return parseInt(e.value.slice(1), 16); });
    Array.prototype.forEach.call(document.querySelectorAll(".row.align button"), function (button) {
      button.onclick = function () {
        var s = state.selection;
        if (s && s.kind === "text") editText(s.index, { FontAlign: button.dataset.align });
      };
    });
    // One zoom, from the first move of the slider to its release, is one step.
    var beforeZoom = null;
    document.getElementById("photoZoom").addEventListener("input", function (event) {
      var photo = selectedModel();
      if (!photo || !photo.PhotoSrc || !(photo.ContentWidth > 0)) return;
      if (beforeZoom === null) beforeZoom = snapshot();
      var base = Math.max(photo.cutW / photo.ContentWidth, photo.cutH / photo.ContentHeight);
      var wanted = Number(event.target.value) / 100;
      Object.assign(photo, Layout.zoom(photo, wanted * base));
      render();
    });
    document.getElementById("photoZoom").addEventListener("change", function () {
      if (beforeZoom === null) return;
      history.record(beforeZoom);
      beforeZoom = null;
      changed(true);
    });
    document.getElementById("turnPhoto").onclick = turnSelectedPhoto;
    document.getElementById("clearPhoto").onclick = function () {
      var photo = selectedModel();
      if (!photo) return;
      history.record(snapshot());
      photo.PhotoSrc = "";
      photo.ContentWidth = photo.ContentHeight = 0;
      changed();
    };
  }

  // ---- pages ----

  function addPage() {
    var limits = Layout.pageLimits(state.book, state.templatePageCount);
    if (state.book.Pages.length >= limits.maximum) return;
    history.record(snapshot());
    // A new page repeats the layout of the current one with its frames and texts emptied.
    var copy = JSON.parse(JSON.stringify(currentPage()));
    copy.Photos.forEach(function (p) { p.PhotoSrc = ""; p.ContentWidth = p.ContentHeight = 0; });
    copy.PageTitle = "";
    state.book.Pages.splice(state.page + 1, 0, copy);
    renumber();
    showPage(state.page + 1);
  }

  function removePage() {
    var limits = Layout.pageLimits(state.book, state.templatePageCount);
    if (state.book.Pages.length <= limits.minimum || state.page < limits.firstRemovable) return;
    history.record(snapshot());
    state.book.Pages.splice(state.page, 1);
    renumber();
    showPage(state.page);
  }

  function renumber() {
    state.book.Pages.forEach(function (page, i) { page.PageNo = i; });
    state.book.PageCount = state.book.Pages.length;
  }

  // ---- undo ----

  function snapshot() { return JSON.stringify(state.book); }

  function restore(text) {
    if (!text) return;
    state.book = JSON.parse(text);
    showPage(state.page);
    renderPhotoPanel();
  }

  function changed(skipRender) {
    renderPhotoPanel();
    updateProperties();
    document.getElementById("undo").disabled = !history.canUndo();
    document.getElementById("redo").disabled = !history.canRedo();
    return skipRender ? Promise.resolve() : render();
  }

  // ---- saving, preview, album ----

  // The picture of a page as PNG Base64 (no data-URL prefix), at most `width` pixels wide.
  function pagePicture(index, width) {
    var book = state.book;
    var holder = document.createElement("div");
    holder.style.cssText = "position:absolute;left:-10000px;top:0";
    document.body.appendChild(holder);
    var factor = width / Math.max(1, book.EditWidth);
    var off = new Konva.Stage({ container: holder, width: Math.round(book.EditWidth * factor), height: Math.round(book.EditHeight * factor) });
    var offLayer = new Konva.Layer();
    off.add(offLayer);
    var savedPage = state.page;
    state.page = index;  // text ids are made per page
    var drawing = drawPage(book.Pages[index], book, true);
    state.page = savedPage;
    return drawing.then(function (group) {
      group.scale({ x: factor, y: factor });
      offLayer.add(group);
      offLayer.draw();
      var data = off.toDataURL({ mimeType: "image/png", pixelRatio: 1 });
      off.destroy();
      holder.remove();
      return data.replace(/^data:image\/png;base64,/, "");
    });
  }

  // Hands the work to the host ("SaveGood"), asked for by the host ("SaveCallBack") or by the
  // customer's save and cart buttons alike; the host takes it from there and tells the outcome.
  function save(toCard) {
    setSaving(+1);
    setBusy("正在整理作品……");
    return pagePicture(0, 400).then(function (cover) {
      setBusy(null);
      state.book.PageCount = state.book.Pages.length;
      return call("SaveGood", [toCard, BookXml.writeBook(state.book), cover || "iVBORw0KGgo="]);
    }).catch(function (error) { setBusy(null); setStatus("保存失败：" + error.message); })
      .then(function () { setSaving(-1); });
  }

  // The buttons are out of use while a save is on its way.
  function setSaving(step) {
    state.saving += step;
    document.getElementById("saveWork").disabled = state.saving > 0;
    document.getElementById("addToCart").disabled = state.saving > 0;
  }

  // The host learns of every change of the work, so that it asks to save what changed since
  // the last save. Loading, page turns and selections are no change.
  var journalTimer = null;
  function reportChange() {
    state.changeReports++;
    call("WorkChanged").catch(function () {});
    // The host keeps the work as it is after the change beside the saved one, so that a crash
    // loses nothing; the step is applied after this call, and a burst of steps is kept once.
    clearTimeout(journalTimer);
    journalTimer = setTimeout(function () {
      call("KeepJournal", [BookXml.writeBook(state.book)]).catch(function () {});
    }, 300);
  }

  function allPagePictures(width) {
    var pictures = [];
    return state.book.Pages.reduce(function (chain, page, index) {
      return chain.then(function () { return pagePicture(index, width); }).then(function (p) { pictures.push(p); });
    }, Promise.resolve()).then(function () { return pictures; });
  }

  function preview() {
    setBusy("正在生成预览……");
    return allPagePictures(1000).then(function (pictures) {
      setBusy(null);
      var previewXml = '<book typeId="' + Math.trunc(state.book.BookType) + '" pagenumber="' + pictures.length + '"/>';
      return call("PreViewWork", [previewXml, pictures.join(":")]);
    });
  }

  function saveAllPreviews() {
    setBusy("正在生成电子相册……");
    return allPagePictures(1600).then(function (pictures) {
      setBusy(null);
      return call("SaveAllPreviewImg", [pictures.join(";")]);
    });
  }

  // ---- the host's calls ----

  window.albumistMovie = {
    callFunction: function (text) {
      var hostCall;
      try { hostCall = Protocol.parseHostCall(text); } catch (e) { return; }
      switch (hostCall.name) {
        case "SaveCallBack": return save(hostCall.args[0] === "1" ? "1" : "0");
        case "PreviewCallBack": return preview();
        case "SaveAllPreviewImgCallBack": return saveAllPreviews();
        case "getMoreMaterialBack": setStatus("素材已下载"); images = {}; return render();
        default:
          if (typeof window[hostCall.name] === "function") return window[hostCall.name].apply(null, hostCall.args);
      }
    }
  };

  // ---- the rest of the page ----

  function setStatus(text) { document.getElementById("status").textContent = text || ""; }

  function setBusy(text) {
    document.getElementById("busy").hidden = !text;
    if (text) document.getElementById("busyText").textContent = text;
  }

  function bindToolbar() {
    document.getElementById("importPhotos").onclick = function () {
      call("ImportPhotos", [state.config.WorkID || "0", importScale(), "importBack"]);
    };
    document.getElementById("autoFill").onclick = autoFill;
    document.getElementById("undo").onclick = function () { restore(history.undo(snapshot())); changed(true); };
    document.getElementById("redo").onclick = function () { restore(history.redo(snapshot())); changed(true); };
    document.getElementById("addPage").onclick = addPage;
    document.getElementById("removePage").onclick = removePage;
    document.getElementById("moreMaterial").onclick = function () {
      call("getMoreMaterial", [1, state.book.SizeId || 0, "MoreMaterial"]);
    };
    document.getElementById("saveWork").onclick = function () { if (state.book && !state.saving) save("0"); };
    document.getElementById("addToCart").onclick = function () { if (state.book && !state.saving) save("1"); };
    document.addEventListener("keydown", function (event) {
      if (event.target.tagName === "TEXTAREA" || event.target.tagName === "INPUT") return;
      if (!document.getElementById("busy").hidden) return;
      if (event.ctrlKey && event.key.toLowerCase() === "z") document.getElementById("undo").click();
      if (event.ctrlKey && event.key.toLowerCase() === "y") document.getElementById("redo").click();
      if (event.key === "PageDown" || event.key === "ArrowRight") showPage(state.page + 1);
      if (event.key === "PageUp" || event.key === "ArrowLeft") showPage(state.page - 1);
    });
    document.getElementById("undo").disabled = true;
    document.getElementById("redo").disabled = true;
  }

  // Hooks for the client's own tests and tools: what a customer does with the mouse, by name.
  window.editorTest = {
    state: function () { return { page: state.page, pages: state.book ? state.book.Pages.length : 0, photos: state.photos.length }; },
    changeReports: function () { return state.changeReports; },
    // Where an element of the current page lies in the window ("photo" or "text", its index).
    elementBox: function (kind, index) {
      var model = (kind === "photo" ? currentPage().Photos : currentPage().Texts)[index];
      if (!model || !stage) return null;
      var box = stage.container().getBoundingClientRect();
      return { x: box.left + pageOrigin.x + model.X * viewFactor, y: box.top + pageOrigin.y + model.Y * viewFactor,
               w: model.Width * viewFactor, h: model.Height * viewFactor };
    },
    book: function () { return BookXml.writeBook(state.book); },
    photoNames: function () { return state.photos.map(function (p) { return p.Path; }); },
    showPage: function (index) { return showPage(index); },
    placePhoto: placePhoto,
    editText: function (page, index, values) { return showPage(page).then(function () { return editText(index, values); }); },
    autoFill: autoFill,
    beginTextEdit: function (page, index) { return showPage(page).then(function () { editTextInPlace(index); }); },
    importPhotos: function () { document.getElementById("importPhotos").click(); },
    undo: function () { document.getElementById("undo").click(); }
  };

  bindToolbar();
  bindProperties();
  bindPhotoDrag();
  albumistHost.ready.then(start);
})();
