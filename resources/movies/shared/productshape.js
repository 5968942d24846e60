// What a product's shape asks of its design beyond the page: a mug's handle, over which
// nothing prints, and a puzzle's piece count. A template states them in the work's first free
// attribute (ExStrAttr1) as "name=value" pairs separated by ";" ("handle=0.12",
// "pieces=500"), so they travel with the work through saving, export and import; a work that
// states nothing gets its kind's usual values.

export const MUG = 12;
export const PUZZLE = 16;

// An 11oz mug's wrap is about 20 cm round; its handle takes about 2.4 cm of it, centred on the
// seam where the wrap's two ends meet.
export const DEFAULT_HANDLE_SHARE = 0.12;
export const DEFAULT_PIECES = 300;
const MAX_HANDLE_SHARE = 0.4;
const MAX_PIECES = 5000;

// The pairs of the attribute text, names in lower case; malformed parts are skipped.
export function parseOptions(text) {
  const options = {};
  String(text || "").split(";").forEach((part) => {
    const at = part.indexOf("=");
    if (at <= 0) return;
    const name = part.slice(0, at).trim().toLowerCase();
    if (name) options[name] = part.slice(at + 1).trim();
  });
  return options;
}

function numberIn(text, low, high) {
  const value = Number(text);
  return text !== undefined && text !== "" && isFinite(value) && value >= low && value <= high ? value : null;
}

// The share of a mug's wrap the handle covers (0 for other products): the template's own value
// when it is a sensible one, else the usual one.
export function handleShare(book) {
  if (Number(book.BookType) !== MUG) return 0;
  const stated = numberIn(parseOptions(book.ExStrAttr1).handle, 0, MAX_HANDLE_SHARE);
  return stated === null ? DEFAULT_HANDLE_SHARE : stated;
}

// A puzzle's piece count (0 for other products).
export function pieceCount(book) {
  if (Number(book.BookType) !== PUZZLE) return 0;
  const stated = numberIn(parseOptions(book.ExStrAttr1).pieces, 2, MAX_PIECES);
  return stated === null ? DEFAULT_PIECES : Math.round(stated);
}

// The no-print parts of a mug's wrap in page units: half the handle's share at each end, as the
// seam lies at the page's edges. Empty for other products.
export function handleZones(book) {
  const share = handleShare(book), width = Number(book.EditWidth) || 0, height = Number(book.EditHeight) || 0;
  if (!(share > 0) || !(width > 0)) return [];
  const half = width * share / 2;
  return [{ x: 0, y: 0, width: half, height }, { x: width - half, y: 0, width: half, height }];
}

// Where the printable part of a mug's wrap lies across the page: [from, to] in page units.
export function printableSpan(book) {
  const width = Number(book.EditWidth) || 0, half = width * handleShare(book) / 2;
  return [half, width - half];
}

// The extra attributes of the preview description the preview page reads: the handle's share
// and the piece count, for the products that have them.
export function previewAttributes(book) {
  const out = [];
  // A mug without a handle zone says so, or the preview would take the usual one.
  if (Number(book.BookType) === MUG) out.push(' handle="' + handleShare(book) + '"');
  if (Number(book.BookType) === PUZZLE) out.push(' pieces="' + pieceCount(book) + '"');
  return out.join("");
}
