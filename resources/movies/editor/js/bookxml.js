// The work document as the designer holds it: plain objects read from the host's "Book" XML
// and written back in the same element layout (class and property names, declared order).
import * as XmlText from "../../shared/xmltext.js";

// Property lists in declared order; kinds: s text, n number, b boolean, l list of a class.
var BASE = [["X", "n"], ["Y", "n"], ["Width", "n"], ["Height", "n"], ["Rotation", "n"], ["Scale", "n"],
            ["LayerIndex", "n"], ["Alpha", "n"], ["isLocked", "b"]];
var CLASSES = {
  Book: [["BookTitle", "s"], ["CreateDate", "s"], ["LastEditDate", "s"], ["Author", "s"], ["BookType", "n"],
         ["PageCount", "n"], ["SizeId", "n"], ["EditWidth", "n"], ["EditHeight", "n"], ["Scale", "n"],
         ["ExStrAttr1", "s"], ["ExStrAttr2", "s"], ["ExStrAttr3", "s"], ["Pages", "l", "BookPage"]],
  BookPage: [["PageTitle", "s"], ["PageNo", "n"], ["BackgroundImage", "s"], ["BackgroundColor", "n"],
             ["ExStrAttr1", "s"], ["ExStrAttr2", "s"], ["ExStrAttr3", "s"], ["Photos", "l", "Photo"],
             ["Texts", "l", "PText"], ["Stamps", "l", "Stamp"]],
  Photo: BASE.concat([["PhotoSrc", "s"], ["BorderSrc", "s"], ["MaskSrc", "s"], ["cutX", "n"], ["cutY", "n"],
                      ["cutW", "n"], ["cutH", "n"], ["ContentWidth", "n"], ["ContentHeight", "n"],
                      ["photoStyleIndex", "n"], ["HorizontalTurn", "b"], ["VerticalTurn", "b"],
                      ["Brightness", "n"], ["Contrast", "n"], ["Saturation", "n"], ["Hue", "n"], ["R", "n"],
                      ["G", "n"], ["B", "n"], ["XXXX", "n"], ["YYYY", "n"]]),
  Stamp: BASE.concat([["StampSource", "s"]]),
  PText: BASE.concat([["Text", "s"], ["FontFamily", "s"], ["FontSize", "s"], ["FontBold", "b"], ["FontAlign", "s"],
                      ["FontColor", "n"], ["HasBGColor", "b"], ["Background_Color", "n"], ["HasBorder", "b"],
                      ["BorderColor", "n"], ["DirectionVertical", "b"]])
};

function create(className) {
  var object = {};
  CLASSES[className].forEach(function (p) { object[p[0]] = p[1] === "s" ? "" : p[1] === "n" ? 0 : p[1] === "b" ? false : []; });
  return object;
}

function readObject(element, className) {
  var object = create(className);
  CLASSES[className].forEach(function (p) {
    var node = XmlText.child(element, p[0]);
    if (!node) return;
    if (p[1] === "l") {
      object[p[0]] = node.children.filter(function (c) { return c.name.toLowerCase() === p[2].toLowerCase(); })
        .map(function (c) { return readObject(c, p[2]); });
    } else if (p[1] === "n") {
      var value = Number(node.text.trim());
      object[p[0]] = isFinite(value) && node.text.trim() !== "" ? value : 0;
    } else if (p[1] === "b") {
      object[p[0]] = node.text.trim().toLowerCase() === "true";
    } else {
      object[p[0]] = node.text;
    }
  });
  return object;
}

// The work from the host's text ("Book" root, as "GetTemplate" and book.xml give it).
function parseBook(xml) {
  var rootElement = XmlText.parse(xml);
  if (rootElement.name.toLowerCase() !== "book") throw new Error("not a work: <" + rootElement.name + ">");
  return readObject(rootElement, "Book");
}

function number(value) {
  if (!isFinite(value)) return "0";
  // Whole numbers without a fraction, others with up to six places, as the host writes them.
  return String(Math.round(value * 1e6) / 1e6);
}

function writeObject(object, className, elementName, out) {
  out.push("<" + elementName + ">");
  CLASSES[className].forEach(function (p) {
    var value = object[p[0]];
    if (p[1] === "l") {
      var list = value || [];
      if (!list.length) { out.push("<" + p[0] + "/>"); return; }
      out.push("<" + p[0] + ">");
      list.forEach(function (entry) { writeObject(entry, p[2], p[2], out); });
      out.push("</" + p[0] + ">");
    } else if (p[1] === "n") {
      out.push("<" + p[0] + ">" + number(Number(value) || 0) + "</" + p[0] + ">");
    } else if (p[1] === "b") {
      out.push("<" + p[0] + ">" + (value ? "True" : "False") + "</" + p[0] + ">");
    } else if (value === undefined || value === null || value === "") {
      out.push("<" + p[0] + "/>");
    } else {
      out.push("<" + p[0] + ">" + XmlText.escape(value) + "</" + p[0] + ">");
    }
  });
  out.push("</" + elementName + ">");
}

// The work as the host reads it back ("SaveGood", "PreViewWork").
function writeBook(book) {
  var out = [];
  writeObject(book, "Book", "Book", out);
  return out.join("");
}

export { parseBook, writeBook, create, CLASSES };

// The work as the host hands it over ("GetTemplate"): the host puts an "a" before every text,
// which is taken off again here.
export function parseTemplateReply(payload) {
  const book = parseBook(payload);
  book.Pages.forEach(function (page) {
    page.Texts.forEach(function (text) { if (text.Text.charAt(0) === "a") text.Text = text.Text.slice(1); });
  });
  return book;
}
