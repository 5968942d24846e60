// The work document read from the host's XML and written back in the layout the host reads.
import test from "node:test";
import assert from "node:assert/strict";
import * as BookXml from "../editor/js/bookxml.js";

const template =
  "\uFEFF<Book><BookTitle>我们的旅行 &amp; 家</BookTitle><CreateDate/><LastEditDate/><Author/>" +
  "<BookType>17</BookType><PageCount>2</PageCount><SizeId>1</SizeId><EditWidth>960</EditWidth>" +
  "<EditHeight>480</EditHeight><Scale>0.4</Scale><Pages><BookPage><PageTitle>封面</PageTitle><PageNo>0</PageNo>" +
  "<BackgroundImage>2013052014book_cover.jpg</BackgroundImage><BackgroundColor>16777215</BackgroundColor>" +
  "<Photos><Photo><X>560</X><Y>70</Y><Width>320</Width><Height>240</Height><Rotation>-3</Rotation>" +
  "<isLocked>True</isLocked><PhotoSrc></PhotoSrc><MaskSrc>m.png</MaskSrc></Photo></Photos>" +
  "<Texts><PText><Text>a我们的旅行</Text><FontSize>40</FontSize><FontBold>True</FontBold></PText></Texts>" +
  "<Stamps/></BookPage><BookPage><PageNo>1</PageNo></BookPage></Pages></Book>";

test("a template reads into pages, frames, texts and stamps with their kinds", () => {
  const book = BookXml.parseBook(template);
  assert.equal(book.BookTitle, "我们的旅行 & 家");
  assert.equal(book.EditWidth, 960);
  assert.equal(book.Scale, 0.4);
  assert.equal(book.Pages.length, 2);
  const photo = book.Pages[0].Photos[0];
  assert.deepEqual([photo.X, photo.Rotation, photo.isLocked, photo.PhotoSrc, photo.MaskSrc, photo.BorderSrc],
                   [560, -3, true, "", "m.png", ""]);
  assert.equal(book.Pages[0].Texts[0].FontSize, "40");
  assert.equal(book.Pages[0].Texts[0].FontBold, true);
  assert.deepEqual(book.Pages[1].Photos, []);
});

test("writing keeps every property in order and reads back to the same work", () => {
  const book = BookXml.parseBook(template);
  book.Pages[0].Texts[0].Text = "<我们> & \"你们\"";
  const xml = BookXml.writeBook(book);
  assert.ok(xml.startsWith("<Book><BookTitle>我们的旅行 &amp; 家</BookTitle><CreateDate/>"));
  assert.ok(xml.includes("<Pages><BookPage><PageTitle>封面</PageTitle><PageNo>0</PageNo>"));
  assert.ok(xml.includes("<isLocked>True</isLocked><PhotoSrc/><BorderSrc/><MaskSrc>m.png</MaskSrc>"));
  assert.ok(xml.includes("<Text>&lt;我们&gt; &amp; \"你们\"</Text>"));
  assert.deepEqual(BookXml.parseBook(xml), book);
});

test("text that is not a work is refused with a reason", () => {
  for (const bad of ["", "<Book>", "<Config><WorkID/></Config>", "<Book></Pages></Book>", "plain"]) {
    assert.throws(() => BookXml.parseBook(bad), Error, JSON.stringify(bad));
  }
});

test("unreadable numbers become zero instead of NaN", () => {
  const book = BookXml.parseBook("<Book><EditWidth>wide</EditWidth><Scale></Scale></Book>");
  assert.equal(book.EditWidth, 0);
  assert.equal(book.Scale, 0);
  assert.ok(BookXml.writeBook(book).includes("<EditWidth>0</EditWidth>"));
});

test("the template reply loses exactly the one \"a\" the host put before each text", () => {
  const pageWith = (texts) => "<BookPage><Texts>" + texts.map((t) => "<PText><Text>" + t + "</Text></PText>").join("") +
                              "</Texts></BookPage>";
  // As sent, as meant: an empty text arrives as "a"; a text that lost its mark is kept whole.
  const cases = [["a", ""], ["aabc", "abc"], ["aa", "a"], ["a我们", "我们"], ["bcd", "bcd"], ["", ""], ["Abc", "Abc"]];
  const payload = "<Book><Pages>" + pageWith(cases.map((c) => c[0])) + pageWith(["a第二页"]) + "</Pages></Book>";
  const book = BookXml.parseTemplateReply(payload);
  assert.deepEqual(book.Pages[0].Texts.map((t) => t.Text), cases.map((c) => c[1]));
  assert.equal(book.Pages[1].Texts[0].Text, "第二页");
  // Only texts carry the mark: other text properties are read as they are.
  assert.equal(BookXml.parseTemplateReply("<Book><BookTitle>abc</BookTitle></Book>").BookTitle, "abc");
  // What goes back to the host carries the texts without it.
  assert.ok(BookXml.writeBook(book).includes("<Text>abc</Text>"));
});
