// The photo-print designer's prints: the shop's sizes, the stored order and the geometry of a
// photo on its print.
import test from "node:test";
import assert from "node:assert/strict";
import * as XmlText from "../shared/xmltext.js";
import * as PrintOrder from "../Vexa_Printing_Client/js/printorder.js";

// What the demo shop serves, byte for byte in form: a BOM, attributes, two papers per size.
const shopGoods =
  "\uFEFF<PrintingGoods>" +
  '<Goods ProdID="501" PrintingSizeId="5" ProdName="5寸照片" ProdPixelString="1050*1500" WidthMM="89" HeightMM="127" Price="0.8">' +
  "<Paper>光面</Paper><Paper>绒面</Paper></Goods>" +
  '<Goods ProdID="502" PrintingSizeId="6" ProdName="6寸 &amp; &quot;大&quot;" ProdPixelString="1200*1800" WidthMM="102" HeightMM="152" Price="1">' +
  "<Paper>光面</Paper></Goods>" +
  '<Goods ProdID="505" PrintingSizeId="10" ProdName="10寸照片" ProdPixelString="2400*3000" Price="8"><Paper>绒面</Paper></Goods>' +
  "</PrintingGoods>";

function samplePrint(values) {
  const goods = PrintOrder.parseGoods(shopGoods);
  return Object.assign(PrintOrder.newPrint({ PhotoId: "A1B2.jpg", width: 4000, height: 3000 }, goods, { sizeId: 5 }), values);
}

test("the print fields carry exactly the names and order the client reads", () => {
  const names = ["PhotoId", "PhotoPixelWidth", "PhotoPixelHeight", "PrintingSizeId", "PrintingX", "PrintingY",
    "PrintingPixelWidth", "PrintingPixelHeight", "PrintingScale", "CutX", "CutY", "CutW", "CutH", "Fuzzy", "Paper",
    "ProdName", "ProdID", "ProdPixelString", "Rotate", "BuyNum", "PixelFullFill", "IsCut", "isSelected"];
  assert.deepEqual(PrintOrder.FIELD_NAMES, names);
  const root = XmlText.parse(PrintOrder.writeOrder([samplePrint()]));
  assert.equal(root.name, "PrintingOrder");
  assert.deepEqual(root.children.map((c) => c.name), ["Printings"]);
  assert.deepEqual(root.children[0].children.map((c) => c.name), ["PrintingElement"]);
  assert.deepEqual(root.children[0].children[0].children.map((c) => c.name), names);
});

test("the shop's sizes read with their pixels, prices and papers", () => {
  const goods = PrintOrder.parseGoods(shopGoods);
  assert.deepEqual(goods[0], { ProdID: 501, PrintingSizeId: 5, ProdName: "5寸照片", ProdPixelString: "1050*1500",
                               widthPx: 1050, heightPx: 1500, Price: 0.8, papers: ["光面", "绒面"] });
  assert.equal(goods[1].ProdName, '6寸 & "大"');
  assert.deepEqual(goods.map((g) => [g.PrintingSizeId, g.Price, g.papers.length]), [[5, 0.8, 2], [6, 1, 1], [10, 8, 1]]);
});

test("odd sizes take defaults; a size without its id or a repeated id is left out", () => {
  const goods = PrintOrder.parseGoods(
    "<PrintingGoods><Goods PrintingSizeId='7' ProdPixelString='1500 x 2100' Price='cheap'/>" +
    '<Goods ProdID="9" ProdName="无尺寸"><Paper>光面</Paper></Goods>' +
    '<Goods PrintingSizeId="7" ProdName="重复"></Goods>' +
    '<Goods PrintingSizeId="8" ProdPixelString="big" Price="-3"><Paper> </Paper><Paper>光面</Paper><Paper>光面</Paper></Goods>' +
    "</PrintingGoods>");
  assert.deepEqual(goods.map((g) => [g.PrintingSizeId, g.ProdID, g.ProdName, g.widthPx, g.heightPx, g.Price, g.papers]),
                   [[7, 0, "1500×2100", 1500, 2100, 0, []], [8, 0, "规格8", 0, 0, 0, ["光面"]]]);
});

test("text that is no settings file or no order gives nothing and never throws", () => {
  const garbage = [undefined, null, 42, "", "garbage", "<PrintingGoods>", "<a><b></a>", "<PrintingGoods></PrintingGoods>",
    "<PrintingOrder><Printings>", "<PrintingOrder/>", "<PrintingOrder><Printings></Printings></PrintingOrder>",
    "<Book><BookTitle>x</BookTitle><Pages><BookPage/></Pages></Book>", "\uFEFF<?xml version=\"1.0\"?><PrintingOrder>&</PrintingOrder>"];
  for (const text of garbage) {
    assert.deepEqual(PrintOrder.parseGoods(text), [], "goods " + JSON.stringify(text));
    assert.deepEqual(PrintOrder.readOrder(text), [], "order " + JSON.stringify(text));
  }
});

test("an order written and read again gives the same prints, texts escaped", () => {
  const prints = [
    samplePrint({ Paper: "珠光<&>纸", ProdName: "5寸 <特价>", BuyNum: 3, Rotate: 90, Fuzzy: true, isSelected: true }),
    samplePrint({ PhotoId: "C3.jpg", PrintingScale: 1.5, CutX: 12.25, BuyNum: 1, PixelFullFill: false, IsCut: false })
  ];
  const xml = PrintOrder.writeOrder(prints);
  assert.ok(xml.includes("<Paper>珠光&lt;&amp;&gt;纸</Paper>"));
  assert.ok(xml.includes("<PrintingScale>1.5</PrintingScale><CutX>12.25</CutX>"));
  assert.ok(xml.includes("<Fuzzy>true</Fuzzy>") && xml.includes("<IsCut>false</IsCut>"));
  assert.deepEqual(PrintOrder.readOrder(xml), prints);
  assert.deepEqual(PrintOrder.readOrder("\uFEFF" + xml), prints);
});

test("values are written as the client's reader takes them: whole integers, plain decimals", () => {
  const xml = PrintOrder.writeOrder([samplePrint({ BuyNum: 2.7, ProdID: "501", PrintingScale: 1 / 3, CutX: 1e-9,
                                                  CutY: NaN, PhotoPixelWidth: 1234567.5 })]);
  assert.ok(xml.includes("<BuyNum>2</BuyNum>"));
  assert.ok(xml.includes("<ProdID>501</ProdID>"));
  assert.ok(xml.includes("<PrintingScale>0.333333</PrintingScale>"));
  assert.ok(xml.includes("<CutX>0</CutX><CutY>0</CutY>"));
  assert.ok(xml.includes("<PhotoPixelWidth>1234567.5</PhotoPixelWidth>"));
  assert.ok(!/e[-+]?\d/.test(xml.replace(/<[^>]*>/g, " ")), xml);
});

test("the cart's order keeps only prints that are bought, in their order", () => {
  const prints = [samplePrint({ PhotoId: "a.jpg", BuyNum: 2 }), samplePrint({ PhotoId: "b.jpg", BuyNum: 0 }),
                  samplePrint({ PhotoId: "c.jpg", BuyNum: 1 })];
  const ids = (xml) => PrintOrder.readOrder(xml).map((p) => p.PhotoId);
  assert.deepEqual(ids(PrintOrder.writeOrder(prints, { cartOnly: true })), ["a.jpg", "c.jpg"]);
  assert.deepEqual(ids(PrintOrder.writeOrder(prints)), ["a.jpg", "b.jpg", "c.jpg"]);
  assert.equal(PrintOrder.writeOrder([samplePrint({ BuyNum: 0 })], { cartOnly: true }),
               "<PrintingOrder><Printings></Printings></PrintingOrder>");
});

test("a stored order is read leniently: any entry name, unknown fields, odd values", () => {
  const prints = PrintOrder.readOrder(
    "<Work><Title>t</Title><printings>" +
    "<Item><PhotoId>x.jpg</PhotoId><BuyNum>250</BuyNum><Rotate>-90</Rotate><IsCut>TRUE</IsCut><CutW>wide</CutW>" +
    "<Extra><Deep>1</Deep></Extra><Fuzzy>1</Fuzzy></Item>" +
    "<PrintingElement><BuyNum>2</BuyNum></PrintingElement>" +
    "</printings></Work>");
  assert.equal(prints.length, 1, "an entry without a photo is dropped");
  const p = prints[0];
  assert.deepEqual([p.PhotoId, p.BuyNum, p.Rotate, p.IsCut, p.CutW, p.Fuzzy, p.Paper, p.PrintingSizeId],
                   ["x.jpg", 99, 270, true, 0, false, "", 0]);
});

test("the cut and the placement of a photo on its print", () => {
  // [photo w, h, print w, h, cover, rotate] → [CutX, CutY, CutW, CutH, PrintingScale, PrintingX, PrintingY]
  const cases = [
    [[4000, 3000, 1500, 1000, true, 0], [0, 166, 4000, 2667, 0.375, 0, 0]],        // landscape on landscape
    [[4000, 3000, 1000, 1500, true, 0], [1000, 0, 2000, 3000, 0.5, 0, 0]],         // landscape on portrait
    [[3000, 4000, 1000, 1500, true, 0], [166, 0, 2667, 4000, 1000 / 2667, 0, 0]],  // portrait on portrait
    [[3000, 4000, 1500, 1000, true, 0], [0, 1000, 3000, 2000, 0.5, 0, 0]],         // portrait on landscape
    [[4000, 3000, 1000, 1500, true, 90], [0, 166, 4000, 2667, 1000 / 2667, 0, 0]], // landscape turned onto portrait
    [[4000, 3000, 1500, 1000, true, 270], [1000, 0, 2000, 3000, 0.5, 0, 0]],       // turned the other way
    [[4000, 3000, 1500, 1000, false, 0], [0, 0, 4000, 3000, 1 / 3, 250 / 3, 0]],   // contain, wider print: side margins
    [[4000, 3000, 1000, 1500, false, 0], [0, 0, 4000, 3000, 0.25, 0, 375]],        // contain, tall print: top margin
    [[4000, 3000, 1000, 1500, false, 90], [0, 0, 4000, 3000, 1 / 3, 0, 83.333333]], // contain, turned
    [[0, 3000, 1000, 1500, true, 0], [0, 0, 0, 3000, 0, 0, 0]]                     // unknown photo size
  ];
  for (const [args, want] of cases) {
    const c = PrintOrder.cropFor(...args);
    const got = [c.CutX, c.CutY, c.CutW, c.CutH, c.PrintingScale, c.PrintingX, c.PrintingY].map((v) => Math.round(v * 1e6) / 1e6);
    assert.deepEqual(got, want.map((v) => Math.round(v * 1e6) / 1e6), JSON.stringify(args));
  }
});

test("a print lies the way its turned photo does, and is too coarse below half its pixels", () => {
  const size = PrintOrder.parseGoods(shopGoods)[0];  // 1050 × 1500
  assert.deepEqual(PrintOrder.orientFrame(size, 4000, 3000, 0), { width: 1500, height: 1050 });
  assert.deepEqual(PrintOrder.orientFrame(size, 4000, 3000, 90), { width: 1050, height: 1500 });
  assert.deepEqual(PrintOrder.orientFrame(size, 3000, 4000, 0), { width: 1050, height: 1500 });
  assert.deepEqual(PrintOrder.orientFrame(size, 2000, 2000, 0), { width: 1050, height: 1500 });
  // [photo w, h, print w, h, rotate] → low
  const cases = [
    [[750, 525, 1500, 1050, 0], false],  // exactly half is enough
    [[749, 600, 1500, 1050, 0], true],   // short in width
    [[800, 524, 1500, 1050, 0], true],   // short in height
    [[600, 800, 1500, 1050, 0], true],   // a portrait photo left unturned on a landscape print
    [[525, 750, 1050, 1500, 90], true],  // turned, the photo's width meets the print's height
    [[800, 600, 1050, 1500, 90], false], // turned onto a portrait print fits
    [[0, 0, 1500, 1050, 0], false]       // unknown photo size warns of nothing
  ];
  for (const [args, want] of cases) assert.equal(PrintOrder.lowResolution(...args), want, JSON.stringify(args));
});

test("a new print fits its photo, and turning or changing size lays it out again", () => {
  const goods = PrintOrder.parseGoods(shopGoods);
  const print = PrintOrder.newPrint({ PhotoId: "p.jpg", width: 4000, height: 3000 }, goods, { sizeId: 6, paper: "绒面" });
  assert.deepEqual([print.PrintingSizeId, print.ProdID, print.ProdName, print.Paper, print.BuyNum],
                   [6, 502, '6寸 & "大"', "光面", 1], "a paper the size lacks gives its first paper");
  assert.deepEqual([print.PrintingPixelWidth, print.PrintingPixelHeight, print.IsCut, print.PixelFullFill], [1800, 1200, true, true]);
  assert.deepEqual([print.CutX, print.CutY, print.CutW, print.CutH], [0, 166, 4000, 2667]);

  print.Rotate = PrintOrder.normalRotation(print.Rotate + 90);
  PrintOrder.refit(print, goods);
  assert.deepEqual([print.PrintingPixelWidth, print.PrintingPixelHeight, print.CutX, print.CutY, print.CutW, print.CutH],
                   [1200, 1800, 0, 166, 4000, 2667]);

  PrintOrder.applyGoods(print, PrintOrder.findGoods(goods, 10), "绒面");
  PrintOrder.setFill(print, false);
  PrintOrder.refit(print, goods);
  assert.deepEqual([print.ProdID, print.Paper, print.PrintingPixelWidth, print.PrintingPixelHeight, print.IsCut, print.CutW, print.CutH],
                   [505, "绒面", 2400, 3000, false, 4000, 3000]);
  assert.ok(PrintOrder.printIsLow(Object.assign({}, print, { PhotoPixelWidth: 1000, PhotoPixelHeight: 750 })));
  assert.ok(!PrintOrder.printIsLow(print));
});

test("the total sums price times count over several sizes, to the cent", () => {
  const goods = PrintOrder.parseGoods(shopGoods);
  const prints = [
    { PrintingSizeId: 5, BuyNum: 3 },   // 0.8 × 3
    { PrintingSizeId: 6, BuyNum: 2 },   // 1 × 2
    { PrintingSizeId: 10, BuyNum: 1 },  // 8
    { PrintingSizeId: 5, BuyNum: 0 },
    { PrintingSizeId: 99, BuyNum: 4 }   // a size no longer offered
  ];
  assert.equal(PrintOrder.totalPrice(prints, goods), 12.4);
  assert.equal(PrintOrder.formatPrice(PrintOrder.totalPrice(prints.slice(0, 1), goods)), "2.40");
  assert.equal(PrintOrder.totalPrice([], goods), 0);
  assert.equal(PrintOrder.totalPrice(prints, []), 0);
});

test("one photo prints in several sizes and papers, each its own line of the order", () => {
  const goods = PrintOrder.parseGoods(shopGoods);  // 5: 光面 绒面 · 6: 光面 · 10: 绒面
  const prints = [
    PrintOrder.newPrint({ PhotoId: "a.jpg", width: 4000, height: 3000 }, goods, { sizeId: 5, paper: "光面", fill: false }),
    PrintOrder.newPrint({ PhotoId: "b.jpg", width: 3000, height: 4000 }, goods, { sizeId: 5 })
  ];
  prints[0].Rotate = 90;
  prints[0].BuyNum = 4;
  const lines = () => prints.map((p) => [p.PhotoId, p.PrintingSizeId, p.Paper]);

  // The next size in its own paper, then sizes that offer only another paper, its own size last.
  assert.equal(PrintOrder.addAnotherPrint(prints, 0, goods), 1);
  assert.equal(PrintOrder.addAnotherPrint(prints, 0, goods), 2, "follows the photo's other prints");
  assert.equal(PrintOrder.addAnotherPrint(prints, 2, goods), 3);
  assert.deepEqual(lines(), [["a.jpg", 5, "光面"], ["a.jpg", 6, "光面"], ["a.jpg", 10, "绒面"], ["a.jpg", 5, "绒面"],
                             ["b.jpg", 5, "光面"]]);
  assert.equal(PrintOrder.addAnotherPrint(prints, 1, goods), -1, "every size and paper is taken");
  assert.equal(prints.length, 5);

  // A new line counts one, keeps the fill and the turn, and is laid out for its own size.
  const tenInch = prints[2];
  assert.deepEqual([tenInch.BuyNum, tenInch.Rotate, tenInch.IsCut, tenInch.ProdID, tenInch.ProdName],
                   [1, 90, false, 505, "10寸照片"]);
  assert.deepEqual([tenInch.PrintingPixelWidth, tenInch.PrintingPixelHeight], [2400, 3000]);
  assert.equal(prints[0].BuyNum, 4, "the line it came from stays as it was");

  // Both orders carry every line; the host reads them back as they were.
  for (const cartOnly of [false, true]) {
    const read = PrintOrder.readOrder(PrintOrder.writeOrder(prints, { cartOnly }));
    assert.deepEqual(read.map((p) => [p.PhotoId, p.PrintingSizeId, p.Paper]), lines());
  }
  assert.equal(PrintOrder.addAnotherPrint(prints, 9, goods), -1);
  assert.equal(PrintOrder.addAnotherPrint(prints, 0, []), -1);
});

test("an import adds a photo again only in a size and paper it has no print in", () => {
  const goods = PrintOrder.parseGoods(shopGoods);
  const prints = [PrintOrder.newPrint({ PhotoId: "a.jpg", width: 400, height: 300 }, goods, { sizeId: 5, paper: "光面" })];
  // [photos handed back, defaults] → [added, repeated]
  const cases = [
    [["a.jpg", "b.jpg"], { sizeId: 5, paper: "光面" }, [["b.jpg"], 1]],
    [["a.jpg"], { sizeId: 5, paper: "绒面" }, [["a.jpg"], 0]],
    [["a.jpg"], { sizeId: 6, paper: "光面" }, [["a.jpg"], 0]],
    [["b.jpg", "b.jpg", ""], { sizeId: 5, paper: "光面" }, [["b.jpg"], 2]],
    [[], { sizeId: 5, paper: "光面" }, [[], 0]]
  ];
  for (const [photos, defaults, [add, repeated]] of cases)
    assert.deepEqual(PrintOrder.planImport(prints, photos, defaults), { add, repeated }, JSON.stringify([photos, defaults]));
});

test("a typed count is taken in range, anything but a number leaves the old one", () => {
  const cases = [["3", 3], [" 12 ", 12], ["０７", 7], ["0", 1], ["250", 99], ["abc", null], ["", null], ["1e3", null],
                 ["-2", null], ["2.5", null], [undefined, null]];
  for (const [text, want] of cases) assert.equal(PrintOrder.readCount(text), want, JSON.stringify(text));
});
