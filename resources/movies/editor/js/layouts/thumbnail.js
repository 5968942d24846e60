// A layout's picture for the panel, drawn from the layout itself: the page, the fold of a
// spread, and each slot as a rounded block (turned as its frame will be). SVG text in page
// units, shown `width` pixels wide.
import * as Layout from "../layout.js";

var PAGE_FILL = "#ffffff", PAGE_LINE = "#b8bec6", SLOT_FILL = "#c7d3e0", SLOT_LINE = "#8fa3b8", FOLD_LINE = "#9aa3ad";

function layoutThumbnail(layout, book, options) {
  var pageWidth = Number(book.EditWidth) || 1, pageHeight = Number(book.EditHeight) || 1;
  var width = Math.max(1, Math.round((options && options.width) || 120));
  var height = Math.max(1, Math.round(width * pageHeight / pageWidth));
  var px = pageWidth / width;  // page units a pixel: lines stay one pixel at any page size
  var parts = [
    '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + '" height="' + height +
      '" viewBox="0 0 ' + n(pageWidth) + " " + n(pageHeight) + '">',
    '<rect x="' + n(px / 2) + '" y="' + n(px / 2) + '" width="' + n(pageWidth - px) + '" height="' + n(pageHeight - px) +
      '" fill="' + PAGE_FILL + '" stroke="' + PAGE_LINE + '" stroke-width="' + n(px) + '"/>'
  ];
  if (Layout.isSpreadBook(book)) {
    parts.push('<line x1="' + n(pageWidth / 2) + '" y1="0" x2="' + n(pageWidth / 2) + '" y2="' + n(pageHeight) +
               '" stroke="' + FOLD_LINE + '" stroke-width="' + n(px) + '" stroke-dasharray="' + n(3 * px) + " " + n(2 * px) + '"/>');
  }
  layout.slots.forEach(function (slot) {
    var radius = Math.min(slot.width, slot.height) * 0.06;
    var turn = slot.rotation ? ' transform="rotate(' + n(slot.rotation) + " " + n(slot.x) + " " + n(slot.y) + ')"' : "";
    parts.push('<rect x="' + n(slot.x) + '" y="' + n(slot.y) + '" width="' + n(slot.width) + '" height="' + n(slot.height) +
               '" rx="' + n(radius) + '" fill="' + SLOT_FILL + '" stroke="' + SLOT_LINE + '" stroke-width="' + n(px) + '"' + turn + "/>");
  });
  parts.push("</svg>");
  return parts.join("");
}

// Numbers to a hundredth: short text, and no exponent forms SVG readers differ on.
function n(value) { return String(Math.round((Number(value) || 0) * 100) / 100); }

export { layoutThumbnail };
