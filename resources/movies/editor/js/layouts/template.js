// The layouts a work's template brings: each inner page's photo frames, as the template's
// designer placed them (turned, masked or bordered frames included), once per distinct set.
import * as Layout from "../layout.js";

// The pages of a template that inner pages may take after: all but a photo book's cover spread.
function innerPages(templateBook) {
  var pages = (templateBook && templateBook.Pages) || [];
  return Layout.isSpreadBook(templateBook) ? pages.slice(1) : pages.slice();
}

// [{ id: "t:<index of the first page with these frames>", name, kind: "template", slots }] in
// the pages' order; pages without frames give none. Two pages give the same layout when their
// frames are the same to a hundredth of a unit, in any order.
function templateLayouts(templatePages) {
  var seen = {}, layouts = [];
  (templatePages || []).forEach(function (page, index) {
    var slots = ((page && page.Photos) || []).filter(function (f) { return f.Width > 0 && f.Height > 0; }).map(slotOf);
    if (!slots.length) return;
    var key = slots.map(slotKey).sort().join(";");
    if (seen[key]) return;
    seen[key] = true;
    layouts.push({ id: "t:" + index, name: "模板版式" + (layouts.length + 1), kind: "template", slots: slots });
  });
  return layouts;
}

function slotOf(frame) {
  return { x: Number(frame.X) || 0, y: Number(frame.Y) || 0, width: Number(frame.Width), height: Number(frame.Height),
           rotation: Number(frame.Rotation) || 0, maskSrc: frame.MaskSrc || "", borderSrc: frame.BorderSrc || "" };
}

function slotKey(s) {
  return [s.x, s.y, s.width, s.height, s.rotation].map(function (v) { return Math.round(v * 100); }).join(",") +
    "," + s.maskSrc + "," + s.borderSrc;
}

export { innerPages, templateLayouts };
