// The design session against the demo shop: the movie's configuration and template calls, a
// save into the cart (work folder, rows, cart folder, upload task), a local save with an empty
// photo slot (both answers), and a cart save the shop refuses.
#include <gtest/gtest.h>
#include <vips/vips8>

#include <deque>
#include <memory>
#include <optional>
#include <thread>

#include "foundation/appcontext.h"
#include "foundation/base64.h"
#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "foundation/xmlutils.h"
#include "foundation/digest.h"
#include "designer/designsession.h"
#include "designer/photoprintsession.h"
#include "model/printingorder.h"
#include "designer/movierequest.h"
#include "model/xmlpersistent.h"
#include "services/accountoperations.h"
#include "services/downloadtask.h"
#include "services/tmpoperations.h"
#include "support/shopprocess.h"
#include "store/cataloguefiles.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workimport.h"
#include "store/workinfo.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"
#include "designsessionfixture.h"

namespace albumist::test {
namespace {

// loadeditorconfig must return the work's id. GetTemplate returns the book's XML inside a <string>
// element, with each Text value prefixed by "a". It works on the reply only, so the book held in
// memory stays as it was.
TEST_F(DesignSessionE2E, TheMovieGetsItsConfigurationAndTemplate) {
  const std::string config = session->FlashCall(Invoke("loadeditorconfig", {}));
  EXPECT_NE(config.find("<WorkID>" + work->workid.Text() + "</WorkID>"), std::string::npos) << config;
  auto& texts = work->book->Pages[0].Texts;
  ASSERT_FALSE(texts.empty());
  // Clearing the first text covers the empty case. The writer may emit it as a self-closing
  // <Text/>, and the expected string below maps that form to <Text>a</Text> as well.
  texts[0].Text = "";  // an empty text travels as "a"
  std::string before, after, error;
  // The snapshot is taken before any GetTemplate call, so the comparison after the calls shows the
  // document was not touched.
  ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", *work->book, before, error)) << error;
  const std::string first = session->FlashCall(Invoke("GetTemplate", {}));
  // Two calls must give identical XML, which shows the "a" prefix does not pile up in the book
  // between calls.
  EXPECT_EQ(session->FlashCall(Invoke("GetTemplate", {})), first) << "the same XML twice";
  ASSERT_TRUE(first.starts_with("<string><Book>"));
  EXPECT_NE(first.find("<Text>a</Text>"), std::string::npos) << "texts travel with a leading a";
  ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", *work->book, after, error)) << error;
  EXPECT_EQ(after, before) << "the document in memory is unchanged";
  // The expected reply is rebuilt from the snapshot. "<Text>Hi</Text>" becomes "<Text>aHi</Text>",
  // and "<Text/>" becomes "<Text>a</Text>". Any other difference from the snapshot fails the test.
  EXPECT_EQ(first, "<string>" + ReplaceAll(ReplaceAll(before, "<Text>", "<Text>a"), "<Text/>", "<Text>a</Text>") + "</string>")
      << "every text, and nothing else, gains its a";
}

// getMoreMaterial is called with type 2, size id 7 and a key string. Its effects appear only after
// Complete() runs the deferred work: a question, a dialog, or a host call.
TEST_F(DesignSessionE2E, MoreMaterialsAreDownloadedAndAnnouncedWithTheKeysAsChosen) {
  const auto getMore = [this](const std::string& keys) {
    return session->FlashCall("<invoke name=\"getMoreMaterial\" returntype=\"xml\"><arguments><number>2</number>"
                              "<number>7</number><string>" + keys + "</string></arguments></invoke>");
  };
  // "MoreFonts" asks about the font update and never opens the dialog; in lower case it does.
  EXPECT_EQ(getMore("MoreFonts"), "");
  // With the key in its exact case, the call leads to one question and no dialog.
  Complete();
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_TRUE(dialogs.empty());
  // In lower case the materials dialog opens. The fixture records it as "type sizeId keys".
  getMore("morefonts");
  Complete();
  EXPECT_EQ(dialogs, std::vector<std::string>{"2 7 morefonts"});

  // Setting choice makes the fixture's dialog call onChoice. It passes type "3" and two keys
  // joined by ';', as if the user had picked two materials.
  choice = {"3", "2013052014frame_gold.png;2013052014stamp_star.png"};
  getMore("x");
  Complete();
  ASSERT_EQ(hostCalls.size(), 1u);
  // The movie is told of the pick through getMoreMaterialBack, with the type as a number and the
  // keys unchanged.
  EXPECT_EQ(hostCalls[0], HostCall("getMoreMaterialBack", 3, "2013052014frame_gold.png;2013052014stamp_star.png"));
  // Each chosen key must exist on disk both at the book's own scale and at "100,100". That means
  // two files were fetched per key.
  const std::string scale = ScaleText(work->book->Scale);
  for (const char* key : {"2013052014frame_gold.png", "2013052014stamp_star.png"})
    for (const std::string& s : {scale, std::string("100,100")})
      EXPECT_TRUE(FileExists(TemplateResourcePath(app->config.FTemplatePath, s, key))) << key << " " << s;

  // The type "three" does not parse as a number, so no further host call is made.
  choice = {"three", "2013052014frame_gold.png"};  // no number: nothing happens
  getMore("x");
  Complete();
  EXPECT_EQ(hostCalls.size(), 1u);
}

// Login comes first because a cart save talks to the shop. AddToCart asks the movie for the work
// through SaveCallBack. The movie answers with SaveGood, which carries the work XML and the base64
// cover, and Complete() drives the background save to its end.
TEST_F(DesignSessionE2E, ACartSaveFillsTheWorkTheRowsTheCartFolderAndTheUploadQueue) {
  Login();
  session->AddToCart("1", false);
  ASSERT_EQ(hostCalls.size(), 1u);
  EXPECT_EQ(hostCalls[0], HostCall("SaveCallBack", "1"));
  // SaveGood's reply is empty. The save happens afterwards, in the deferred work.
  EXPECT_EQ(session->FlashCall(Invoke("SaveGood", {"1", MovieWork(false), Cover()})), "") << "a flag answers nothing";
  Complete();

  // gtest evaluates the streamed message only on failure, so front() is reached only when warnings
  // is non-empty.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
  EXPECT_TRUE(questions.empty()) << "every slot was filled";
  EXPECT_TRUE(FileExists(work->userWorkRoot + "book.xml"));
  EXPECT_TRUE(FileExists(work->userWorkRoot + "productinfo.xml"));
  LocalGoodRow row;
  std::string error;
  // FindWork reads the work's database row by its id text.
  ASSERT_TRUE(data->FindWork(work->workid.Text(), row, error)) << error;
  // The fixture's editSaveName returns the name with spaces around it, and the row keeps them
  // untrimmed.
  EXPECT_EQ(row.saveName, " 我的相册 ") << "the name as typed";

  const auto cards = Cards();
  ASSERT_EQ(cards.size(), 1u);
  // The shop's id fills both ServerWorkId and RARID. It is also the id handed to the upload port
  // and used for the cart folder.
  const std::string serverId = cards[0].ServerWorkId;
  EXPECT_EQ(cards[0].RARID, serverId);
  EXPECT_EQ(uploads, std::vector<std::string>{serverId});
  EXPECT_EQ(steps, std::vector<TWorkStep>{twsAddToCard});
  // The cart folder is derived from the config and the server id. It must hold the book and both
  // demo photos under Default.
  const std::string cart = work->workid.CartFolder(app->config, serverId);
  for (const char* file : {"book.xml", "Default/p1.jpg", "Default/p2.jpg"}) EXPECT_TRUE(FileExists(cart + file)) << file;
  EXPECT_TRUE(session->HasAddToCart());

  // Once HasAddToCart is true, a second AddToCart sends no new SaveCallBack.
  session->AddToCart("1", false);
  EXPECT_EQ(hostCalls.size(), 1u) << "a work in the cart is not saved again from this window";
}

// The first save's question is answered no and the second save's yes. AddToCart "0" is a local
// save, so no login is needed.
TEST_F(DesignSessionE2E, AnEmptySlotAsksAndNoKeepsTheUserEditing) {
  answers = {false, true};
  session->AddToCart("0", false);
  // MovieWork(true) blanks the first photo slot of the second page.
  session->FlashCall(Invoke("SaveGood", {"0", MovieWork(true), Cover()}));
  Complete();
  ASSERT_EQ(questions.size(), 1u) << (warnings.empty() ? "" : warnings[0]) << (infos.empty() ? "" : infos[0]);
  // The question names the page with the empty slot by its PageTitle.
  EXPECT_NE(questions[0].find("以下页面:" + work->book->Pages[1].PageTitle), std::string::npos) << questions[0];
  EXPECT_TRUE(questions[0].ends_with("是否继续?"));
  // Answering no turns into a warning about unfilled photo positions, and the session stays
  // unsaved.
  EXPECT_EQ(warnings, std::vector<std::string>{"保存失败，原因：照片位置常未填充完成，建议继续编辑!"});
  EXPECT_FALSE(session->Saved());

  // The same work is sent again. This time the answer is yes, so the save completes despite the
  // empty slot.
  session->FlashCall(Invoke("SaveGood", {"0", MovieWork(true), Cover()}));
  Complete();
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
  EXPECT_TRUE(session->Saved());
  EXPECT_TRUE(Cards().empty()) << "a local save makes no cart entry";
  EXPECT_TRUE(uploads.empty());
}

TEST_F(DesignSessionE2E, ImportedPhotosAreAnnouncedCopiedInFullAndGoToTheCartOnce) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    const std::string path = dir.File("photos/") + name;
    EnsureFolder(dir.File("photos"));
    // Three black 3000x2000 three-band JPEGs are written and handed back by the choosePhotos port.
    vips::VImage::black(3000, 2000, vips::VImage::option()->set("bands", 3)).jpegsave(path.c_str());
    chosenPhotos.push_back(path);
  }
  // The arguments are the work id, "0.5" and the callback name. The reply is empty, and the result
  // reaches the movie later through the onImported host call.
  EXPECT_EQ(session->FlashCall(Invoke("ImportPhotos", {work->workid.Text(), "0.5", "onImported"})), "");
  EXPECT_TRUE(hostCalls.empty()) << "the import waits for its timer";
  Complete();
  ASSERT_EQ(hostCalls.size(), 1u);
  // The callback carries an ImagesList whose first element is a photo path.
  EXPECT_TRUE(hostCalls[0].starts_with(R"(<invoke name="onImported" returntype="xml"><arguments><string><ImagesList><Images><P_Images><Path>)"))
      << hostCalls[0];
  EXPECT_EQ(session->Lists().imported.size(), 3u);
  // The full-size copies arrive in the background.
  for (int i = 0; i < 200; ++i) {
    std::vector<std::string> copies;
    FindFilesContaining(work->userWorkRoot + "Default", ".jpg", copies);
    if (copies.size() == 5) break;  // p1.jpg, p2.jpg and the three imports
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (const auto& imported : session->Lists().imported) {
    // Each listed entry's file name, the text after its last '/', must exist in the work's Default
    // folder.
    const std::string name = imported.substr(imported.find_last_of('/') + 1);
    EXPECT_TRUE(FileExists(work->userWorkRoot + "Default/" + name)) << name;
  }

  // The same files again are listed again but not imported twice.
  session->FlashCall(Invoke("ImportPhotos", {work->workid.Text(), "0.5", "onImported"}));
  Complete();
  ASSERT_EQ(hostCalls.size(), 2u);
  // Importing the same files again sends the same callback XML but keeps the list at three
  // entries, so duplicates are not added.
  EXPECT_EQ(hostCalls[1], hostCalls[0]);
  EXPECT_EQ(session->Lists().imported.size(), 3u);

  // The imported photos in the work's slots, into the cart: each photo once in its cart folder.
  std::vector<std::string> names;
  for (const auto& imported : session->Lists().imported) names.push_back(imported.substr(imported.find_last_of('/') + 1));
  Login();
  session->AddToCart("1", false);
  // MovieWork fills the slots from this list in turn. names[0] fills two slots and names[1]
  // carries an RFLIP3 suffix.
  session->FlashCall(Invoke("SaveGood", {"1", MovieWork(false, {names[0], names[1] + "RFLIP3", names[2], names[0]}), Cover()}));
  Complete();
  ASSERT_TRUE(warnings.empty()) << warnings.front();
  const auto cards = Cards();
  ASSERT_EQ(cards.size(), 1u);
  std::vector<std::string> inCart;
  FindFilesContaining(work->workid.CartFolder(app->config, cards[0].ServerWorkId) + "Default", ".", inCart);
  // Exactly three files must be in the cart. The repeated photo is copied once, and the RFLIP3
  // slot maps back to its plain file name.
  EXPECT_EQ(inCart.size(), 3u) << "each used photo once, unturned";
  for (const auto& name : names)
    EXPECT_TRUE(FileExists(work->workid.CartFolder(app->config, cards[0].ServerWorkId) + "Default/" + name)) << name;
  EXPECT_EQ(uploads, std::vector<std::string>{cards[0].ServerWorkId});
}

// A true second argument to AddToCart exports the work. chooseFolder returns dir/out and
// exportDialog supplies the order fields.
TEST_F(DesignSessionE2E, AnExportedWorkImportsAsTheSameWork) {
  ASSERT_TRUE(EnsureFolder(dir.File("out")));
  session->AddToCart("1", true);
  ASSERT_EQ(hostCalls.size(), 1u);
  const std::string cover = Cover();
  session->FlashCall(Invoke("SaveGood", {"1", MovieWork(false), cover}));
  Complete();
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
  // The fixture's order number "AB/12:34" names the archive AB1234.zip. The slash and colon are
  // left out of the file name.
  const std::string archive = dir.File("out/AB1234.zip");
  ASSERT_TRUE(FileExists(archive));
  EXPECT_FALSE(session->HasAddToCart()) << "an export is no cart entry";
  // The telephone typed into the export dialog is copied onto the work.
  EXPECT_EQ(work->tel, "13800000000");

  WorkImportOptions options;
  options.workName = "导入的作品";
  options.archivePath = archive;
  std::unique_ptr<TWorkInfo> imported;
  std::string error;
  // ImportWork unpacks the archive as a new work under options.workName and returns it in
  // imported.
  ASSERT_TRUE(ImportWork(*app, *data, options, imported, error)) << error;
  ASSERT_TRUE(imported);
  EXPECT_NE(imported->workid.Text(), work->workid.Text());
  TBook saved, again;
  // Both books are read from disk and serialized again, so the two files are compared through the
  // same writer.
  ASSERT_TRUE(ReadBookXml(work->userWorkRoot, saved, error)) << error;
  ASSERT_TRUE(ReadBookXml(imported->userWorkRoot, again, error)) << error;
  std::string savedXml, againXml;
  ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", saved, savedXml, error));
  ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", again, againXml, error));
  EXPECT_EQ(againXml, savedXml);
  // dir.Read takes a path relative to the temp folder, hence the prefix of dir.Path().size()
  // characters is cut off.
  EXPECT_EQ(dir.Read(imported->userWorkRoot.substr(dir.Path().size()) + "productinfo.xml"),
            dir.Read(work->userWorkRoot.substr(dir.Path().size()) + "productinfo.xml"));
  for (const char* photo : {"p1.jpg", "p2.jpg"}) EXPECT_TRUE(FileExists(imported->userWorkRoot + "Default/" + photo)) << photo;
  EXPECT_EQ(dir.Read(imported->userWorkRoot.substr(dir.Path().size()) + "Base64Image.txt"),
            dir.Read(work->userWorkRoot.substr(dir.Path().size()) + "Base64Image.txt"))
      << "the same cover";
  LocalGoodRow row;
  ASSERT_TRUE(data->FindWork(imported->workid.Text(), row, error)) << error;
  EXPECT_EQ(row.saveName, "导入的作品");
}

TEST_F(DesignSessionE2E, ACartSaveTheShopRefusesLeavesNoCartEntry) {
  // The client claims to be logged in with a cookie the shop does not know, and Login() is never
  // called.
  app->config.FCookieValue = "not-a-ticket";
  app->config.FLogined = true;  // a ticket the shop no longer knows
  session->AddToCart("1", false);
  session->FlashCall(Invoke("SaveGood", {"1", MovieWork(false), Cover()}));
  Complete();
  // The refusal becomes a single warning whose reason is a failed login. No cart row, upload or
  // cart flag follows.
  EXPECT_EQ(warnings, std::vector<std::string>{"保存失败，原因：登录失败"});
  EXPECT_TRUE(Cards().empty());
  EXPECT_TRUE(uploads.empty());
  EXPECT_FALSE(session->HasAddToCart());
  // book.xml exists because the local save is written before the shop refuses the cart step.
  EXPECT_TRUE(FileExists(work->userWorkRoot + "book.xml")) << "the local part was saved";
}

TEST_F(DesignSessionE2E, PhotoPrintsGoToTheCartUnderAFreshCartKey) {
  // The work is set to GoodType 1 before a PhotoPrintSession is built for it. A photo file is
  // written into Default so the cart copy has a source.
  work->GoodType = 1;
  const std::string photo = "11111111111111111111111111111111.jpg";
  vips::VImage::black(64, 48).jpegsave((work->userWorkRoot + "Default/" + photo).c_str());
  PhotoPrintSession prints(*app, *data, *work, designPorts);
  // busy covers both the save and the submission, so CompleteWhile waits for whichever is still
  // running.
  const auto busy = [&] { return prints.IsSaving() || prints.Submitting(); };
  const std::string request = Invoke("SavePrinting", {"1", PrintOrderXml({photo}), photo, PrintOrderXml({photo, photo})});

  // Nobody logged in, and the login does not change that: nothing is saved, nothing said.
  EXPECT_EQ(prints.FlashCall(request), "");
  CompleteWhile(busy);
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(infos.empty());
  EXPECT_FALSE(FileExists(work->userWorkRoot + "book.xml"));

  Login();
  EXPECT_EQ(prints.FlashCall(request), "");
  CompleteWhile(busy);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
  const auto cards = Cards();
  ASSERT_EQ(cards.size(), 1u);
  // Unlike the design session's cart save, RARID here is a fresh work id distinct from
  // ServerWorkId. The upload task and the cart folder both use RARID.
  EXPECT_TRUE(WorkId::Parse(cards[0].RARID).has_value()) << cards[0].RARID;
  EXPECT_NE(cards[0].ServerWorkId, cards[0].RARID);
  EXPECT_EQ(uploads, std::vector<std::string>{cards[0].RARID});
  // The cart folder path is normalized and given a trailing slash before file names are appended.
  const std::string cart = WithTrailingSlash(NormalizeSeparators(work->workid.CartFolder(app->config, cards[0].RARID)));
  EXPECT_TRUE(FileExists(cart + "Default/" + photo));
  std::string cartBook;
  ASSERT_TRUE(ReadTextFile(cart + "book.xml", cartBook));
  EXPECT_NE(cartBook.find("<order>"), std::string::npos) << "the cart order as the movie sent it";
  EXPECT_TRUE(prints.Saved());

  // The saved work comes back for reopening; an id that is no work id gets nothing.
  const std::string reply = prints.FlashCall("<invoke name=\"LoadWorks\" returntype=\"xml\"><arguments><string>" +
                                             work->workid.Text() + "</string></arguments></invoke>");
  EXPECT_NE(reply.find("<order>"), std::string::npos) << reply;
  // An id that does not parse gets an empty reply. A well-formed key with no work behind it gets
  // an empty <string></string>.
  EXPECT_EQ(prints.FlashCall(R"(<invoke name="LoadWorks" returntype="xml"><arguments><string>../../x</string></arguments></invoke>)"), "");
  EXPECT_EQ(prints.FlashCall("<invoke name=\"LoadWorks\" returntype=\"xml\"><arguments><string>" + NewGuidKey() +
                             "</string></arguments></invoke>"),
            "<string></string>");
}

TEST_F(DesignSessionE2E, ACancelledNameEndsAPhotoPrintSaveWithAnEmptyReason) {
  work->GoodType = 1;
  // editSaveName returning false stands for a cancelled name dialog.
  designPorts.editSaveName = [](std::string&) { return false; };
  PhotoPrintSession prints(*app, *data, *work, designPorts);
  const std::string request = Invoke("SavePrinting", {"0", PrintOrderXml({"a.jpg"}), "a.jpg", PrintOrderXml({"a.jpg"})});
  prints.FlashCall(request);
  CompleteWhile([&] { return prints.IsSaving(); });
  // The warning keeps its reason prefix but has nothing after it.
  EXPECT_EQ(warnings, std::vector<std::string>{"保存失败，原因："});
  EXPECT_TRUE(FileExists(work->userWorkRoot + "book.xml")) << "written before the name was asked";
  EXPECT_TRUE(Cards().empty());
}

TEST_F(DesignSessionE2E, TheReplayToolRunsATranscriptOfMovieCalls) {
  ASSERT_TRUE(ToolIsBuilt());
  TProductsInfo catalogue;
  std::string error;
  // The catalogue is fetched and stored so the tool can be given the first product's id.
  ASSERT_TRUE(FetchProductList(app->config, catalogue, error)) << error;
  ASSERT_TRUE(SaveStoredProductsInfo(app->config, catalogue, error)) << error;
  const std::string text = "<PText><Text>你好</Text><FontFamily>宋体</FontFamily><FontSize>30</FontSize><FontBold>true</FontBold>"
                           "<FontAlign>right</FontAlign><FontColor>255</FontColor><DirectionVertical>true</DirectionVertical></PText>";
  std::string movieWork = MovieWork(false);
  // Only trailing CR/LF is removed, so the SaveGood line ends with nothing but the newline the
  // transcript adds.
  movieWork.erase(movieWork.find_last_not_of("\r\n") + 1);
  dir.Write("transcript.txt", Invoke("LoadEditorConfig", {}) + "\n" + Invoke("GetTextImg", {"w", "t1", text}) + "\n" +
                                  "# SaveCallBack 0\n" + Invoke("SaveGood", {"0", movieWork, Cover()}) + "\n");
  // The answer name=回放作品 becomes the save name of the replayed work, which is checked against the
  // row below.
  const auto result = RunTool({"--program-folder", dir.File("client/"), "designer-replay", "--product",
                               std::to_string(catalogue.listProduct[0].prod_id), "--template", "1001", "--answer",
                               "name=回放作品", dir.File("transcript.txt")});
  ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
  const auto lines = Split(result.out, '\n');
  ASSERT_GE(lines.size(), 6u) << result.out;
  EXPECT_TRUE(lines[0].starts_with("reply: <string><Config><WorkID>")) << lines[0];
  // Line breaks inside a reply are printed escaped as \r\n, so each reply stays on one output
  // line.
  EXPECT_TRUE(lines[0].ends_with("</Config>\\r\\n</string>")) << "line breaks inside a reply are shown, not made";
  // The GetTextImg reply ends in the image file name t1.png after a backslash.
  EXPECT_TRUE(lines[1].starts_with("reply: <string>") && lines[1].ends_with("\\t1.png</string>")) << lines[1];
  EXPECT_EQ(lines[2], "host: " + HostCall("SaveCallBack", "0"));
  // The info line comes before SaveGood's own reply line, so the local save finishes inside that
  // call.
  EXPECT_EQ(lines[3], "info: 保存成功") << "a local save ends inside the movie's call";
  EXPECT_EQ(lines[4], "reply: ");
  ASSERT_TRUE(lines[5].starts_with("work: "));
  // The new work id follows the six-character "work: " prefix. It is parsed back to find the
  // work's folder.
  const std::string workId = lines[5].substr(6);
  EXPECT_TRUE(FileExists(WorkId::Parse(workId)->Folder(app->config) + "book.xml"));
  LocalGoodRow row;
  ASSERT_TRUE(data->FindWork(workId, row, error)) << error;
  EXPECT_EQ(row.saveName, "回放作品");
  // The text image is written as t1.png under FDefaultTextImgRoot.
  EXPECT_TRUE(FileExists(app->config.FDefaultTextImgRoot + "t1.png"));
}

}  // namespace
}  // namespace albumist::test
