// The designer's side of the call protocol.
import test from "node:test";
import assert from "node:assert/strict";
import * as Protocol from "../shared/protocol.js";

test("requests carry text escaped in string elements and integers in number elements", () => {
  assert.equal(Protocol.request("LoadEditorConfig"),
               '<invoke name="LoadEditorConfig" returntype="xml"><arguments></arguments></invoke>');
  assert.equal(Protocol.request("getEmptyTemplate", [1001]),
               '<invoke name="getEmptyTemplate" returntype="xml"><arguments><number>1001</number></arguments></invoke>');
  assert.equal(Protocol.request("SaveGood", ["1", "<Book><a>&</a></Book>", "iVBOR"]),
               '<invoke name="SaveGood" returntype="xml"><arguments><string>1</string>' +
               "<string>&lt;Book&gt;&lt;a&gt;&amp;&lt;/a&gt;&lt;/Book&gt;</string><string>iVBOR</string></arguments></invoke>");
});

test("replies give their payload as it stands; empty replies give nothing", () => {
  const cases = [
    ["<string><Config><Mode>1</Mode></Config></string>", "<Config><Mode>1</Mode></Config>"],
    ["<string>C:\\w\\\\t1.png</string>", "C:\\w\\\\t1.png"],
    ["", ""], [null, ""], ["<string></string>", ""], ["garbage", ""]
  ];
  for (const [reply, payload] of cases) assert.equal(Protocol.replyPayload(reply), payload, String(reply));
});

test("host calls give their name and unescaped arguments, markup included", () => {
  const list = "<ImagesList><Images><P_Images><Path>A1.jpg</Path><Scale>0.5</Scale></P_Images></Images></ImagesList>";
  const call = Protocol.parseHostCall(
    '<invoke name="importBack" returntype="xml"><arguments><string>' + list + "</string></arguments></invoke>");
  assert.equal(call.name, "importBack");
  assert.deepEqual(call.args, [list]);
  const [image] = Protocol.parseImagesList(call.args[0]);
  assert.deepEqual([image.Path, image.Scale, image.CaptureTime, image.Faces], ["A1.jpg", 0.5, "", ""]);
  const analysed = Protocol.parseImagesList("<ImagesList><Images><P_Images><Path>B.jpg</Path><Scale>0.25</Scale>" +
    "<CaptureTime>2024-07-03T09:15:00</CaptureTime><Sharpness>88.5</Sharpness><Blurred>0</Blurred><Hash>00ff00ff00ff00ff</Hash>" +
    "<Group>2</Group><Faces>0.1,0.2,0.05,0.07</Faces><Salient>0.3,0.2,0.4,0.5</Salient></P_Images></Images></ImagesList>")[0];
  assert.deepEqual([analysed.CaptureTime, analysed.Sharpness, analysed.Group, analysed.Faces, analysed.Salient],
                   ["2024-07-03T09:15:00", "88.5", "2", "0.1,0.2,0.05,0.07", "0.3,0.2,0.4,0.5"]);

  const material = Protocol.parseHostCall(
    '<invoke name="getMoreMaterialBack" returntype="xml"><arguments><string>3</string><string>k1;k2</string></arguments></invoke>');
  assert.deepEqual(material, { name: "getMoreMaterialBack", args: ["3", "k1;k2"] });
  assert.deepEqual(Protocol.parseHostCall('<invoke name="PreviewCallBack" returntype="xml"><arguments></arguments></invoke>'),
                   { name: "PreviewCallBack", args: [] });
  assert.throws(() => Protocol.parseHostCall("<nothing/>"));
});

test("the configuration and the font list read from the host's payloads", () => {
  const config = Protocol.parseConfig("<Config><WorkID>ABC</WorkID><ProdArgs>t=1,gp=2,p=3</ProdArgs><Mode>1</Mode>" +
    "<UserWorkRoot>/w/ABC/</UserWorkRoot><LocalTemplateDirRoot>/p/Template/</LocalTemplateDirRoot><GetTmplateImgUrl/></Config>");
  assert.deepEqual(config, { WorkID: "ABC", ProdArgs: "t=1,gp=2,p=3", Mode: 1, UserWorkRoot: "/w/ABC/",
                             LocalTemplateDirRoot: "/p/Template/", GetTmplateImgUrl: "" });
  const fonts = Protocol.parseFonts("<FontsClass><fonts><p_supFonts><ID>1</ID><FontName>Noto Sans CJK SC</FontName>" +
    "<Thumb1>f1.png</Thumb1></p_supFonts><p_supFonts><FontName></FontName></p_supFonts></fonts></FontsClass>");
  assert.deepEqual(fonts, [{ FontName: "Noto Sans CJK SC", Thumb1: "f1.png" }]);
});

test("local files become albumist-file addresses with their names intact", () => {
  const cases = [
    ["/home/u/Works/A1/0.25/x.jpg", "albumist-file:///home/u/Works/A1/0.25/x.jpg"],
    ["C:\\Works\\\\A1\\照片 1.jpg", "albumist-file://C:/Works/A1/%E7%85%A7%E7%89%87%201.jpg"],
    ["/w/a#b?c.png", "albumist-file:///w/a%23b%3Fc.png"],
  ];
  for (const [path, url] of cases) assert.equal(Protocol.localFileUrl(path), url, path);
  assert.equal(Protocol.workFilePath({ UserWorkRoot: "C:\\Works\\A1" }, "Default/x.jpg"), "C:/Works/A1/Default/x.jpg");
  assert.equal(Protocol.workFilePath({ UserWorkRoot: "/w/A1/" }, "x.jpg"), "/w/A1/x.jpg");
});
