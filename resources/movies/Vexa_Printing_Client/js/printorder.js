// The prints of a photo-print work: the shop's print sizes, the order the client stores and
// sends to the cart, and the geometry of one photo on one print. No DOM here, so it runs in
// the page and under Node alike.
import * as XmlText from "../../shared/xmltext.js";

// The fields of one print, in the order the client reads them, with their kinds.
var FIELDS = [
  ["PhotoId", "text"], ["PhotoPixelWidth", "real"], ["PhotoPixelHeight", "real"], ["PrintingSizeId", "int"],
  ["PrintingX", "real"], ["PrintingY", "real"], ["PrintingPixelWidth", "real"], ["PrintingPixelHeight", "real"],
  ["PrintingScale", "real"], ["CutX", "real"], ["CutY", "real"], ["CutW", "real"], ["CutH", "real"],
  ["Fuzzy", "bool"], ["Paper", "text"], ["ProdName", "text"], ["ProdID", "int"], ["ProdPixelString", "text"],
  ["Rotate", "real"], ["BuyNum", "int"], ["PixelFullFill", "bool"], ["IsCut", "bool"], ["isSelected", "bool"]
];
var FIELD_NAMES = FIELDS.map(function (field) { return field[0]; });
var MAX_COUNT = 99;

// ---- values as the client's reader takes them ----

function finite(value) {
  var number = Number(value);
  return isFinite(number) ? number : 0;
}

// Plain decimals only: the client's number reader takes no exponent, so tiny values become 0.
function formatNumber(value) {
  var number = Math.round(finite(value) * 1e6) / 1e6;
  if (Math.abs(number) >= 1e15) number = 0;
  return String(number === 0 ? 0 : number);
}

function formatValue(kind, value) {
  if (kind === "bool") return value ? "true" : "false";
  if (kind === "int") return String(Math.trunc(finite(value)));
  if (kind === "real") return formatNumber(value);
  return XmlText.escape(value === undefined || value === null ? "" : value);
}

function readValue(kind, text) {
  if (kind === "bool") return /^\s*true\s*$/i.test(text);
  if (kind === "int") return Math.trunc(finite(text.trim() === "" ? 0 : text));
  if (kind === "real") return finite(text.trim() === "" ? 0 : text);
  return text;
}

// ---- the shop's print sizes ----

function parsePixels(text) {
  var match = /^\s*(\d+(?:\.\d+)?)\s*[*xX×,]\s*(\d+(?:\.\d+)?)\s*$/.exec(String(text || ""));
  return match ? { width: Math.round(Number(match[1])), height: Math.round(Number(match[2])) } : { width: 0, height: 0 };
}

function attributes(tagBody) {
  var values = {};
  var pattern = /([A-Za-z_][\w.:-]*)\s*=\s*(?:"([^"]*)"|'([^']*)')/g, match;
  while ((match = pattern.exec(tagBody))) values[match[1].toLowerCase()] = XmlText.decode(match[2] !== undefined ? match[2] : match[3]);
  return values;
}

// The print sizes the shop offers: [{ ProdID, PrintingSizeId, ProdName, ProdPixelString,
// widthPx, heightPx, Price, papers }]. Read leniently: a size without its id cannot be ordered
// and is left out, any other missing or odd value takes a default; text that is no settings
// file gives no sizes.
function parseGoods(xml) {
  if (typeof xml !== "string") return [];
  var text = xml.replace(/^\uFEFF/, "");
  var goods = [], seen = {};
  var pattern = /<Goods\b([^>]*?)(\/?)>/gi, match;
  while ((match = pattern.exec(text))) {
    var values = attributes(match[1]);
    var body = "";
    if (!match[2]) {
      var end = text.toLowerCase().indexOf("</goods>", pattern.lastIndex);
      body = end < 0 ? "" : text.slice(pattern.lastIndex, end);
    }
    var sizeId = Math.trunc(finite(values.printingsizeid));
    if (!(sizeId > 0) || seen[sizeId]) continue;
    seen[sizeId] = true;
    var papers = [], paperPattern = /<Paper>([\s\S]*?)<\/Paper>/gi, paper;
    while ((paper = paperPattern.exec(body))) {
      var name = XmlText.decode(paper[1]).trim();
      if (name && papers.indexOf(name) < 0) papers.push(name);
    }
    var pixelString = values.prodpixelstring || "";
    var pixels = parsePixels(pixelString);
    var price = finite(values.price);
    goods.push({
      ProdID: Math.trunc(finite(values.prodid)), PrintingSizeId: sizeId,
      ProdName: values.prodname || (pixels.width ? pixels.width + "×" + pixels.height : "规格" + sizeId),
      ProdPixelString: pixelString, widthPx: pixels.width, heightPx: pixels.height,
      Price: price > 0 ? price : 0, papers: papers
    });
  }
  return goods;
}

function findGoods(goods, sizeId) {
  for (var i = 0; i < (goods || []).length; i++) if (goods[i].PrintingSizeId === Number(sizeId)) return goods[i];
  return null;
}

// ---- the order ----

function writeOrder(prints, options) {
  var cartOnly = !!(options && options.cartOnly);
  var elements = (prints || []).filter(function (print) { return !cartOnly || Math.trunc(finite(print.BuyNum)) >= 1; })
    .map(function (print) {
      return "<PrintingElement>" + FIELDS.map(function (field) {
        return "<" + field[0] + ">" + formatValue(field[1], print[field[0]]) + "</" + field[0] + ">";
      }).join("") + "</PrintingElement>";
    });
  return "<PrintingOrder><Printings>" + elements.join("") + "</Printings></PrintingOrder>";
}

// The prints of a stored order. Whatever the text holds, this never throws: text that is no
// order gives no prints, unknown fields are ignored, unreadable values take their defaults.
function readOrder(xml) {
  var element;
  try { element = XmlText.parse(xml); } catch (e) { return []; }
  var printings = XmlText.child(element, "Printings");
  if (!printings) return [];
  return printings.children.map(function (entry) {
    var print = {};
    FIELDS.forEach(function (field) {
      var node = XmlText.child(entry, field[0]);
      print[field[0]] = readValue(field[1], node ? node.text : "");
    });
    print.BuyNum = Math.max(0, Math.min(MAX_COUNT, print.BuyNum));
    print.Rotate = normalRotation(print.Rotate);
    return print;
  }).filter(function (print) { return print.PhotoId !== ""; });
}

// ---- geometry ----

function normalRotation(rotate) { return (((Math.round(finite(rotate) / 90) % 4) + 4) % 4) * 90; }

function turnedSize(photoW, photoH, rotate) {
  return normalRotation(rotate) % 180 ? { width: photoH, height: photoW } : { width: photoW, height: photoH };
}

// The print lies the way the turned photo does: a landscape photo on a landscape print.
function orientFrame(goods, photoW, photoH, rotate) {
  var w = goods ? goods.widthPx : 0, h = goods ? goods.heightPx : 0;
  var turned = turnedSize(photoW, photoH, rotate);
  var long = Math.max(w, h), short = Math.min(w, h);
  if (turned.width > turned.height) return { width: long, height: short };
  if (turned.width < turned.height) return { width: short, height: long };
  return { width: w, height: h };
}

// Where the photo lies on a print of printW × printH pixels. Cover ("fill" true) cuts the
// centred part of the photo with the print's shape and fills the print; contain keeps the
// whole photo and centres it. The cut is in the photo's own, unturned pixels.
function cropFor(photoW, photoH, printW, printH, fill, rotate) {
  photoW = finite(photoW); photoH = finite(photoH); printW = finite(printW); printH = finite(printH);
  var whole = { CutX: 0, CutY: 0, CutW: Math.max(0, photoW), CutH: Math.max(0, photoH), PrintingScale: 0, PrintingX: 0, PrintingY: 0 };
  if (!(photoW > 0 && photoH > 0 && printW > 0 && printH > 0)) return whole;
  var turned = normalRotation(rotate) % 180 !== 0;
  var size = turnedSize(photoW, photoH, rotate);
  if (!fill) {
    var scale = Math.min(printW / size.width, printH / size.height);
    whole.PrintingScale = scale;
    whole.PrintingX = (printW - size.width * scale) / 2;
    whole.PrintingY = (printH - size.height * scale) / 2;
    return whole;
  }
  var aspect = turned ? printH / printW : printW / printH;  // the print's shape in the photo's pixels
  var cut = { CutX: 0, CutY: 0, CutW: photoW, CutH: photoH, PrintingX: 0, PrintingY: 0 };
  if (photoW / photoH > aspect) {
    cut.CutW = Math.min(photoW, Math.round(photoH * aspect));
    cut.CutX = Math.floor((photoW - cut.CutW) / 2);
  } else {
    cut.CutH = Math.min(photoH, Math.round(photoW / aspect));
    cut.CutY = Math.floor((photoH - cut.CutH) / 2);
  }
  cut.PrintingScale = printW / (turned ? cut.CutH : cut.CutW);
  return cut;
}

// A photo short of half the print's pixels in either direction prints visibly soft.
function lowResolution(photoW, photoH, printW, printH, rotate) {
  var size = turnedSize(finite(photoW), finite(photoH), rotate);
  if (!(size.width > 0 && size.height > 0 && printW > 0 && printH > 0)) return false;
  return size.width < printW / 2 || size.height < printH / 2;
}

function printIsLow(print) {
  return lowResolution(print.PhotoPixelWidth, print.PhotoPixelHeight, print.PrintingPixelWidth, print.PrintingPixelHeight, print.Rotate);
}

// ---- one print ----

function isCover(print) { return !!(print.PixelFullFill || print.IsCut); }

// Lays the print out again after its size, fill or turn changed.
function refit(print, goods) {
  var size = findGoods(goods, print.PrintingSizeId);
  if (size) {
    var frame = orientFrame(size, print.PhotoPixelWidth, print.PhotoPixelHeight, print.Rotate);
    print.PrintingPixelWidth = frame.width;
    print.PrintingPixelHeight = frame.height;
  }
  var cut = cropFor(print.PhotoPixelWidth, print.PhotoPixelHeight, print.PrintingPixelWidth, print.PrintingPixelHeight,
                    isCover(print), print.Rotate);
  Object.keys(cut).forEach(function (key) { print[key] = cut[key]; });
  return print;
}

function applyGoods(print, size, paper) {
  if (!size) return print;
  print.PrintingSizeId = size.PrintingSizeId;
  print.ProdID = size.ProdID;
  print.ProdName = size.ProdName;
  print.ProdPixelString = size.ProdPixelString;
  var wanted = paper !== undefined && paper !== null ? paper : print.Paper;
  print.Paper = size.papers.indexOf(wanted) >= 0 ? wanted : size.papers.length ? size.papers[0] : (wanted || "");
  return print;
}

function setFill(print, cover) {
  print.PixelFullFill = !!cover;
  print.IsCut = !!cover;
  return print;
}

// A new print of a photo ({ PhotoId, width, height } in original pixels).
function newPrint(photo, goods, options) {
  options = options || {};
  var print = {};
  FIELDS.forEach(function (field) { print[field[0]] = field[1] === "text" ? "" : field[1] === "bool" ? false : 0; });
  print.PhotoId = photo.PhotoId;
  print.PhotoPixelWidth = Math.round(finite(photo.width));
  print.PhotoPixelHeight = Math.round(finite(photo.height));
  print.BuyNum = 1;
  setFill(print, options.fill !== false);
  applyGoods(print, findGoods(goods, options.sizeId) || (goods && goods[0]) || null, options.paper);
  return refit(print, goods);
}

// ---- one photo in several sizes ----

// Each print of a photo is its own line of the order; a second line of the same photo in the
// same size and paper would only double the first, so such a pair is what "taken" means.
function hasPrint(prints, photoId, sizeId, paper) {
  return (prints || []).some(function (print) {
    return print.PhotoId === photoId && print.PrintingSizeId === Number(sizeId) && print.Paper === paper;
  });
}

// Which of the photos an import hands back become new prints, in order: a photo not listed yet,
// or one listed only in other sizes or papers than the defaults. The rest are counted as
// repeated (also a photo chosen twice in one import).
function planImport(prints, photoIds, defaults) {
  var size = defaults ? Number(defaults.sizeId) : 0, paper = defaults ? String(defaults.paper || "") : "";
  var planned = {}, add = [], repeated = 0;
  (photoIds || []).forEach(function (photoId) {
    if (!photoId || planned[photoId] || hasPrint(prints, photoId, size, paper)) { repeated++; return; }
    planned[photoId] = true;
    add.push(photoId);
  });
  return { add: add, repeated: repeated };
}

// Adds a print of the photo of prints[index] in a size and paper it has no print in yet: the
// sizes after its own first, its own paper first where a size offers it, its own size in another
// paper last. The new print keeps the fill and the turn, counts one and follows the photo's
// other prints. The index of the new print, or -1 when every size and paper is taken.
function addAnotherPrint(prints, index, goods) {
  var source = prints && prints[index];
  if (!source || !goods || !goods.length) return -1;
  var at = 0;
  for (var i = 0; i < goods.length; i++) if (goods[i].PrintingSizeId === source.PrintingSizeId) at = i + 1;
  var choice = null;
  for (var step = 0; step < goods.length && !choice; step++) {
    var size = goods[(at + step) % goods.length];
    var papers = size.papers.length ? size.papers.slice() : [""];
    var own = papers.indexOf(source.Paper);
    if (own > 0) papers.unshift(papers.splice(own, 1)[0]);
    for (var p = 0; p < papers.length && !choice; p++)
      if (!hasPrint(prints, source.PhotoId, size.PrintingSizeId, papers[p])) choice = { size: size, paper: papers[p] };
  }
  if (!choice) return -1;
  var print = Object.assign({}, source, { BuyNum: 1, isSelected: false });
  applyGoods(print, choice.size, choice.paper);
  refit(print, goods);
  var position = index + 1;
  while (position < prints.length && prints[position].PhotoId === source.PhotoId) position++;
  prints.splice(position, 0, print);
  return position;
}

function clampCount(count) { return Math.max(1, Math.min(MAX_COUNT, Math.trunc(finite(count)) || 1)); }

// A number typed into a print's count: digits only (full-width ones too, as a Chinese input
// method types them), brought into range; null for anything else, so the old count stays.
function readCount(text) {
  var digits = String(text === undefined || text === null ? "" : text).trim()
    .replace(/[\uFF10-\uFF19]/g, function (c) { return String.fromCharCode(c.charCodeAt(0) - 0xFEE0); });
  return /^\d{1,6}$/.test(digits) ? clampCount(Number(digits)) : null;
}

// The price of all prints, to the cent; prints of a size the shop no longer offers count nothing.
function totalPrice(prints, goods) {
  var cents = 0;
  (prints || []).forEach(function (print) {
    var size = findGoods(goods, print.PrintingSizeId);
    if (size) cents += Math.round(size.Price * 100) * Math.max(0, Math.trunc(finite(print.BuyNum)));
  });
  return cents / 100;
}

function formatPrice(value) { return finite(value).toFixed(2); }

export { FIELD_NAMES, MAX_COUNT, formatNumber, parsePixels, parseGoods, findGoods, writeOrder, readOrder, normalRotation, orientFrame, cropFor, lowResolution, printIsLow, isCover, refit, applyGoods, setFill, newPrint, hasPrint, planImport, addAnotherPrint, clampCount, readCount, totalPrice, formatPrice };
