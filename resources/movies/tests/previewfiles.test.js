// What the preview page reads of the preview folder, and the view it picks from it.
import test from "node:test";
import assert from "node:assert/strict";
import * as Files from "../preview/js/previewfiles.js";

test("the description's numbers are read off its root, with or without a declaration; anything else gives none", () => {
  const cases = [
    ['<book typeId="17" pagenumber="6"/>', { typeId: 17, pagenumber: 6 }],
    ['<?xml version="1.0" encoding="gb2312"?>\r\n<book pagenumber="1" typeId="16" pieces="500"></book>', { pagenumber: 1, typeId: 16, pieces: 500 }],
    ['<book typeId="12" pagenumber="1" handle="0.12" title="杯"/>', { typeId: 12, pagenumber: 1, handle: 0.12 }],
    ['<book typeId="" pagenumber="x"/>', {}],
    ["not xml", {}],
    ["", {}]
  ];
  for (const [text, expected] of cases) assert.deepEqual(Files.parseDescription(text), expected, text);
});

test("a book of several pictures turns its pages, a mug turns round, a puzzle shows its cuts, the rest page by page", () => {
  const cases = [[17, 6, "book"], [105, 3, "book"], [17, 1, "pages"], [12, 1, "mug"], [16, 1, "puzzle"], [18, 13, "pages"],
                 [9, 1, "pages"], [12, 0, "pages"]];
  for (const [type, count, view] of cases) assert.equal(Files.viewFor(type, count), view, `${type} × ${count}`);
});

test("the host's folder reply and the pictures' addresses", () => {
  assert.deepEqual(Files.parseFolderReply("<string>C:\\work\\Preview\\|3</string>"), { folder: "C:\\work\\Preview\\", count: 3 });
  assert.equal(Files.parseFolderReply("<string>no count</string>"), null);
  assert.deepEqual(Files.pictureUrls("/w/作品//Preview", 2), ["albumist-file:///w/%E4%BD%9C%E5%93%81/Preview/0.png",
                                                             "albumist-file:///w/%E4%BD%9C%E5%93%81/Preview/1.png"]);
});
