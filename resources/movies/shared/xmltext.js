// A small XML reader and writer for the texts the host exchanges with the designer: elements,
// text and the five entities (plus numeric ones); declarations, comments and attributes are
// skipped. Works in the page and under Node.
var ENTITIES = { lt: "<", gt: ">", amp: "&", quot: "\"", apos: "'" };

function decode(text) {
  return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);/g, function (all, name) {
    if (name[0] === "#") {
      var code = name[1] === "x" ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
      return isFinite(code) ? String.fromCodePoint(code) : all;
    }
    return Object.prototype.hasOwnProperty.call(ENTITIES, name) ? ENTITIES[name] : all;
  });
}

function escape(text) {
  return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// Parses a text into its root element: { name, children: [element], text }. Throws on text
// that is not well-formed enough to read.
function parse(xml) {
  var pos = 0;
  var stack = [{ name: "#document", children: [], text: "" }];
  xml = String(xml).replace(/^\uFEFF/, "");
  while (pos < xml.length) {
    var lt = xml.indexOf("<", pos);
    if (lt < 0) lt = xml.length;
    if (lt > pos) stack[stack.length - 1].text += decode(xml.slice(pos, lt));
    if (lt >= xml.length) break;
    if (xml.startsWith("<?", lt)) { pos = close(xml, "?>", lt); continue; }
    if (xml.startsWith("<!--", lt)) { pos = close(xml, "-->", lt); continue; }
    if (xml.startsWith("<![CDATA[", lt)) {
      var end = close(xml, "]]>", lt);
      stack[stack.length - 1].text += xml.slice(lt + 9, end - 3);
      pos = end;
      continue;
    }
    if (xml.startsWith("<!", lt)) { pos = close(xml, ">", lt); continue; }
    var gt = close(xml, ">", lt);
    var tag = xml.slice(lt + 1, gt - 1);
    if (tag[0] === "/") {
      var name = tag.slice(1).trim();
      var open = stack.pop();
      if (!open || open.name !== name) throw new Error("unexpected </" + name + ">");
      pos = gt;
      continue;
    }
    var selfClosing = tag.endsWith("/");
    if (selfClosing) tag = tag.slice(0, -1);
    var element = { name: tag.trim().split(/\s+/)[0], children: [], text: "" };
    if (!element.name) throw new Error("empty tag");
    stack[stack.length - 1].children.push(element);
    if (!selfClosing) stack.push(element);
    pos = gt;
  }
  if (stack.length !== 1) throw new Error("unclosed <" + stack[stack.length - 1].name + ">");
  if (stack[0].children.length !== 1) throw new Error("not one root element");
  return stack[0].children[0];
}

function close(xml, marker, from) {
  var at = xml.indexOf(marker, from);
  if (at < 0) throw new Error("unclosed markup");
  return at + marker.length;
}

// The first child of an element with this name, letter case ignored; null when none.
function child(element, name) {
  var wanted = name.toLowerCase();
  for (var i = 0; i < element.children.length; i++)
    if (element.children[i].name.toLowerCase() === wanted) return element.children[i];
  return null;
}

export { parse, escape, decode, child };
