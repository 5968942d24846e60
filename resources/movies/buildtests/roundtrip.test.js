// A work the host wrote, read by the page and written back, is the same bytes: the page's
// reader and writer and the host's stored form agree on every kind of value. The host's own
// writer is albumist-tool (its path in ALBUMIST_TOOL; ctest sets it).
import test from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import * as BookXml from "../editor/js/bookxml.js";

const tool = process.env.ALBUMIST_TOOL;
const BOM = Buffer.from([0xef, 0xbb, 0xbf]);

// The work as the host stores it in book.xml: its writer's document (one line and CR LF, no
// declaration) after the byte-order mark.
function writtenByHost(xml) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "albumist-roundtrip-"));
  try {
    const file = path.join(dir, "book.xml");
    fs.writeFileSync(file, xml);
    return Buffer.concat([BOM, execFileSync(tool, ["xml-normalize", "TBook", "Book", file])]);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// What the host stores for the page's text: the mark and the line end are the host's to add.
function storedFromPage(xml) {
  return Buffer.from("\uFEFF" + xml + "\r\n", "utf8");
}

const numbers = "<BookType>17</BookType><PageCount>2</PageCount><SizeId>1</SizeId>" +
                "<EditWidth>800</EditWidth><EditHeight>600</EditHeight><Scale>0.5</Scale>";

const photo = "<Photo><X>-12.75</X><Y>123456789012345678</Y><Width>150000000000000000000</Width>" +
  "<Height>0.000001</Height><Rotation>100000000000000.5</Rotation><Scale>0.30000000000000004</Scale>" +
  "<LayerIndex>-2147483648</LayerIndex><Alpha>0.00001</Alpha><isLocked>true</isLocked>" +
  "<PhotoSrc>照片RFLIP2</PhotoSrc><cutX>1e-7</cutX><cutY>2.5</cutY><cutW>0</cutW><cutH>-0</cutH>" +
  "<ContentWidth>1E15</ContentWidth><ContentHeight>999999999999999</ContentHeight>" +
  "<photoStyleIndex>7.9</photoStyleIndex><HorizontalTurn>FALSE</HorizontalTurn><VerticalTurn>True</VerticalTurn>" +
  "<Brightness>-0.5</Brightness><Contrast>1</Contrast><Saturation>0.666666666666666666</Saturation>" +
  "<Hue>-180</Hue><R>255</R><G>0</G><B>128</B><XXXX>3.14159265358979</XXXX><YYYY>-1.5E-7</YYYY></Photo>";

const text = (value, more) => "<PText><X>1</X><Y>2</Y><Width>3</Width><Height>4</Height><Rotation>0</Rotation>" +
  "<Scale>1</Scale><LayerIndex>5</LayerIndex><Alpha>1</Alpha><isLocked>False</isLocked><Text>" + value + "</Text>" +
  "<FontBold>True</FontBold><FontColor>4294967295</FontColor><HasBGColor>False</HasBGColor>" +
  "<Background_Color>-1</Background_Color><HasBorder>true</HasBorder><BorderColor>2147483647</BorderColor>" +
  "<DirectionVertical>False</DirectionVertical>" + (more || "") + "</PText>";

const stamp = "<Stamp><X>0</X><Y>0</Y><Width>0</Width><Height>0</Height><Rotation>0</Rotation><Scale>0</Scale>" +
  "<LayerIndex>0</LayerIndex><Alpha>0</Alpha><isLocked>False</isLocked><StampSource>花边.png</StampSource></Stamp>";

// Each work, and parts of the host's text that show it covers what it is meant to (should the
// host ever write these plainly, the round trip would no longer test them).
const cases = [
  // A work with nothing in it: every default, every list empty.
  ["a new work", "<Book>" + numbers + "</Book>", ["<BookTitle/>", "<Pages/></Book>"]],
  ["every kind of value", "<Book><BookTitle>我们的旅行 &amp; &lt;家&gt; \"引号\" 'single'</BookTitle>" +
    "<Author>  两端的空格  </Author>" + numbers.replace("<BookType>17", "<BookType>-17") +
    "<ExStrAttr2>😀 &#x4E2D;</ExStrAttr2><Pages>" +
    "<BookPage><PageTitle>封面</PageTitle><PageNo>0</PageNo><BackgroundColor>4294967295</BackgroundColor>" +
    "<Photos>" + photo + "</Photos><Texts>" + text("") + text("第一行\r\n第二行") + text("&amp;&lt;&gt;\"'\t") +
    text("a", "<FontFamily>宋体</FontFamily><FontSize>12.5</FontSize><FontAlign>center</FontAlign>") + "</Texts>" +
    "<Stamps>" + stamp + "</Stamps></BookPage>" +
    "<BookPage><PageNo>1</PageNo><BackgroundColor>0</BackgroundColor></BookPage>" +
    "</Pages></Book>",
   ["<Width>1.5E20</Width>", "<Height>1E-6</Height>", "<Y>1.23456789012346E17</Y>", "<Rotation>100000000000000</Rotation>",
    "<Scale>0.3</Scale>", "<ContentWidth>1E15</ContentWidth>", "<Saturation>0.666666666666667</Saturation>",
    "<Text/>", "<Text>第一行\r\n第二行</Text>", "&amp;&lt;&gt;\"'\t</Text>", "<Photos/><Texts/><Stamps/>",
    "<isLocked>True</isLocked>", "<FontColor>4294967295</FontColor>", "<LayerIndex>-2147483648</LayerIndex>",
    "<ExStrAttr2>😀 中</ExStrAttr2>"]],
];

test("a work the host wrote comes back from the page byte for byte", { skip: !tool && "ALBUMIST_TOOL is not set" }, () => {
  for (const [name, source, covers] of cases) {
    const stored = writtenByHost(source);
    for (const part of covers) assert.ok(stored.toString("utf8").includes(part), name + ": " + part);
    const back = storedFromPage(BookXml.writeBook(BookXml.parseBook(stored.toString("utf8"))));
    assert.equal(back.toString("utf8"), stored.toString("utf8"), name);
    assert.ok(back.equals(stored), name);
  }
});
