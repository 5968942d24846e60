// The safe area of a page: what lies outside it may be cut off when the book is trimmed. The
// works carry no bleed of their own, so the margin is the trade's usual 3 mm, at the 300 dpi a
// photo book is printed with, in page units by the book's Scale (units a printed pixel).
import * as Layout from "./layout.js";
import * as ProductShape from "../../shared/productshape.js";

var MARGIN_MM = 3, PRINT_DPI = 300;

// The margin in page units; a book without a scale counts a unit a printed pixel.
function margin(book) {
  var scale = Number(book.Scale) > 0 ? Number(book.Scale) : 1;
  return MARGIN_MM / 25.4 * PRINT_DPI * scale;
}

// The safe rectangles ({ x, y, width, height } in page units) of the page area: one a page,
// so a spread has two, each inside its own edges and the fold; a mug's lies between its
// handle's zones; none when the margin leaves nothing.
function rectangles(book) {
  var m = margin(book), width = Number(book.EditWidth) || 0, height = Number(book.EditHeight) || 0;
  var span = ProductShape.printableSpan(book);
  var pages = Layout.isSpreadBook(book) ? [[0, width / 2], [width / 2, width / 2]] : [[span[0], span[1] - span[0]]];
  return pages.map(function (p) { return { x: p[0] + m, y: m, width: p[1] - 2 * m, height: height - 2 * m }; })
    .filter(function (r) { return r.width > 0 && r.height > 0; });
}

export { margin, rectangles };
