// The arrangements offered for one to six photos on one page, each a tree of rows and columns:
// a split shares its rectangle among its parts by weight after the gutters between them, so
// every pair of neighbouring photos is one gutter apart, whatever the page's proportions.
// A few single-photo arrangements are instead a block of fixed proportions centred on the page.

// A part of weight w: a photo, or a nested split given as row(...) / column(...).
function row() { return split("row", arguments); }
function column() { return split("column", arguments); }
function split(direction, parts) {
  return { direction: direction, weight: 1, parts: Array.prototype.map.call(parts, part) };
}
function part(p) { return typeof p === "number" ? { weight: p } : p; }
function weighted(weight, node) { return Object.assign({}, node, { weight: weight }); }

// In the order offered when nothing else decides. Keys are part of the layouts' ids: keep them.
var CATALOGUE = {
  1: [
    { key: "full", name: "满版单张", tree: part(1) },
    { key: "centre-landscape", name: "居中横幅", aspect: 3 / 2 },
    { key: "centre-portrait", name: "居中竖幅", aspect: 2 / 3 },
    { key: "centre-square", name: "居中方形", aspect: 1 }
  ],
  2: [
    { key: "side-by-side", name: "左右两张", tree: row(1, 1) },
    { key: "stacked", name: "上下两张", tree: column(1, 1) },
    { key: "large-left", name: "左大右小", tree: row(2, 1) },
    { key: "large-top", name: "上大下小", tree: column(2, 1) },
    { key: "large-right", name: "左小右大", tree: row(1, 2) },
    { key: "large-bottom", name: "上小下大", tree: column(1, 2) }
  ],
  3: [
    { key: "large-left", name: "左一大右两小", tree: row(2, column(1, 1)) },
    { key: "large-top", name: "上一大下两小", tree: column(2, row(1, 1)) },
    { key: "large-right", name: "右一大左两小", tree: row(column(1, 1), 2) },
    { key: "large-bottom", name: "下一大上两小", tree: column(row(1, 1), 2) },
    { key: "row", name: "三张并排", tree: row(1, 1, 1) },
    { key: "column", name: "三张上下", tree: column(1, 1, 1) }
  ],
  4: [
    { key: "grid", name: "四宫格", tree: column(row(1, 1), row(1, 1)) },
    { key: "large-left", name: "左一大右三小", tree: row(weighted(2, part(1)), column(1, 1, 1)) },
    { key: "large-top", name: "上一大下三小", tree: column(2, row(1, 1, 1)) },
    { key: "large-right", name: "右一大左三小", tree: row(column(1, 1, 1), 2) },
    { key: "large-bottom", name: "下一大上三小", tree: column(row(1, 1, 1), 2) },
    { key: "row", name: "四张并排", tree: row(1, 1, 1, 1) }
  ],
  5: [
    { key: "two-three", name: "上二下三", tree: column(row(1, 1), row(1, 1, 1)) },
    { key: "three-two", name: "上三下二", tree: column(row(1, 1, 1), row(1, 1)) },
    { key: "columns-two-three", name: "左二右三", tree: row(column(1, 1), column(1, 1, 1)) },
    { key: "large-left", name: "左一大右四格", tree: row(1, column(row(1, 1), row(1, 1))) },
    { key: "large-right", name: "右一大左四格", tree: row(column(row(1, 1), row(1, 1)), 1) },
    { key: "large-top", name: "上一大下四小", tree: column(2, row(1, 1, 1, 1)) }
  ],
  6: [
    { key: "grid-three-columns", name: "六宫格（三列）", tree: column(row(1, 1, 1), row(1, 1, 1)) },
    { key: "grid-two-columns", name: "六宫格（两列）", tree: column(row(1, 1), row(1, 1), row(1, 1)) },
    { key: "large-top-left", name: "左上一大五小", tree: column(weighted(2, row(2, column(1, 1))), row(1, 1, 1)) },
    { key: "large-top-right", name: "右上一大五小", tree: column(weighted(2, row(column(1, 1), 2)), row(1, 1, 1)) },
    { key: "large-bottom-left", name: "左下一大五小", tree: column(row(1, 1, 1), weighted(2, row(2, column(1, 1)))) }
  ]
};

var MAX_COUNT = 6;

// The slots ({ x, y, width, height }) of an arrangement filling `rect`, in reading order of
// its tree (a split's parts left to right or top to bottom).
function arrange(entry, rect, gutter) {
  if (entry.aspect) return [centred(rect, entry.aspect)];
  var slots = [];
  place(entry.tree, rect, gutter, slots);
  return slots;
}

function place(node, rect, gutter, slots) {
  if (!node.parts) { slots.push(rect); return; }
  var across = node.direction === "row";
  var total = node.parts.reduce(function (sum, p) { return sum + p.weight; }, 0);
  var room = (across ? rect.width : rect.height) - (node.parts.length - 1) * gutter;
  var at = across ? rect.x : rect.y;
  node.parts.forEach(function (p) {
    var size = room * p.weight / total;
    place(p, across ? { x: at, y: rect.y, width: size, height: rect.height }
                    : { x: rect.x, y: at, width: rect.width, height: size }, gutter, slots);
    at += size + gutter;
  });
}

// The largest rectangle of this width-to-height ratio inside `rect`, in its middle.
function centred(rect, aspect) {
  var width = Math.min(rect.width, rect.height * aspect), height = width / aspect;
  return { x: rect.x + (rect.width - width) / 2, y: rect.y + (rect.height - height) / 2, width: width, height: height };
}

function entriesFor(count) { return CATALOGUE[count] || []; }

export { arrange, centred, entriesFor, MAX_COUNT };
