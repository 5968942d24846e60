// The call protocol as the designer speaks it: requests to the host ("invoke" with "string"
// and "number" arguments), the host's replies ("<string>…</string>", payload unescaped) and
// the host's calls to the designer (same form, arguments unescaped).
import * as XmlText from "./xmltext.js";

// args: strings travel as "string" (escaped, so XML arrives as text), integers as "number".
// The host refuses an empty element, so an empty text argument fails the call there: callers
// send what the command needs.
function request(name, args) {
  var parts = (args || []).map(function (value) {
    if (typeof value === "number") return "<number>" + Math.trunc(value) + "</number>";
    return "<string>" + XmlText.escape(value) + "</string>";
  });
  return "<invoke name=\"" + name + "\" returntype=\"xml\"><arguments>" + parts.join("") + "</arguments></invoke>";
}

// The payload of a text reply; "" for an empty reply (flags and failures).
function replyPayload(reply) {
  var text = String(reply || "");
  var match = /^\s*<string>([\s\S]*)<\/string>\s*$/.exec(text);
  return match ? match[1] : "";
}

// A host call: { name, args: [text] }. The host inserts its arguments unescaped, so an
// argument may be markup (the image list); it ends at the "</string>" that closes it.
function parseHostCall(text) {
  text = String(text);
  var nameMatch = /<invoke\s+name="([^"]*)"/.exec(text);
  if (!nameMatch) throw new Error("not a host call");
  var args = [];
  var open = text.indexOf("<arguments>");
  var close = text.lastIndexOf("</arguments>");
  if (open >= 0 && close > open) {
    var body = text.slice(open + "<arguments>".length, close);
    var pos = 0;
    while (pos < body.length) {
      var start = body.indexOf("<string>", pos);
      if (start < 0) break;
      var depth = 1, scan = start + "<string>".length;
      while (depth > 0) {
        var nextOpen = body.indexOf("<string>", scan), nextClose = body.indexOf("</string>", scan);
        if (nextClose < 0) throw new Error("unclosed argument");
        if (nextOpen >= 0 && nextOpen < nextClose) { depth++; scan = nextOpen + 8; } else { depth--; scan = nextClose + 9; }
      }
      args.push(body.slice(start + "<string>".length, scan - "</string>".length));
      pos = scan;
    }
  }
  return { name: nameMatch[1], args: args };
}

// The editor configuration ("LoadEditorConfig") as an object of its six values.
function parseConfig(payload) {
  var element = XmlText.parse(payload);
  var config = {};
  ["WorkID", "ProdArgs", "Mode", "UserWorkRoot", "LocalTemplateDirRoot", "GetTmplateImgUrl"].forEach(function (name) {
    var node = XmlText.child(element, name);
    config[name] = node ? node.text : "";
  });
  config.Mode = Number(config.Mode) || 0;
  return config;
}

// What the import learnt of a photo, carried after its Path and Scale (texts, empty when nothing).
var ANALYSIS_FIELDS = ["CaptureTime", "Sharpness", "Blurred", "Hash", "Group", "Faces", "Salient"];

// The imported photos of an "ImportPhotos" callback: [{ Path, Scale, CaptureTime, … }].
function parseImagesList(xml) {
  var element = XmlText.parse(xml);
  var images = XmlText.child(element, "Images");
  if (!images) return [];
  return images.children.map(function (entry) {
    var text = function (name) { var child = XmlText.child(entry, name); return child ? child.text : ""; };
    var image = { Path: text("Path"), Scale: Number(text("Scale")) || 0 };
    // What the import learnt of the photo, as texts (empty when nothing): photofacts.js reads them.
    ANALYSIS_FIELDS.forEach(function (name) { image[name] = text(name); });
    return image;
  }).filter(function (image) { return image.Path !== ""; });
}

// The usable fonts ("GetFontsList"): [{ FontName, Thumb1 }].
function parseFonts(xml) {
  var element = XmlText.parse(xml);
  var list = XmlText.child(element, "fonts");
  if (!list) return [];
  return list.children.map(function (entry) {
    var name = XmlText.child(entry, "FontName"), thumb = XmlText.child(entry, "Thumb1");
    return { FontName: name ? name.text : "", Thumb1: thumb ? thumb.text : "" };
  }).filter(function (font) { return font.FontName !== ""; });
}

// The address of a local file for the host's "albumist-file" scheme: separators made forward,
// and "#" and "?" kept as part of the name.
function localFileUrl(path) {
  var clean = String(path).replace(/\\/g, "/").replace(/\/{2,}/g, "/");
  return "albumist-file://" + encodeURI(clean).replace(/#/g, "%23").replace(/\?/g, "%3F");
}

// A file of the work folder the configuration names.
function workFilePath(config, name) {
  var root = config ? String(config.UserWorkRoot || "") : "";
  return root.replace(/\\/g, "/").replace(/\/?$/, "/") + name;
}

export { request, replyPayload, parseHostCall, parseConfig, parseImagesList, parseFonts, localFileUrl, workFilePath };
