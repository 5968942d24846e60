// The saves of both designers as the customer meets them, against the demo shop: a save the
// page starts with its own buttons, the login a cart needs first, the question on leaving,
// asked whenever the page reported a change that no successful save holds, and the journal that
// keeps unsaved changes beside the work for the next open after a crash.
#include "saveflows.h"

namespace albumist::test {
namespace {

TEST_F(SaveFlows, LeavingAsksWheneverTheWorkChangedSinceItsLastSave) {
  auto design = NewDesign();
  EXPECT_TRUE(LeavingAsks(*design)) << "nothing saved yet";
  EXPECT_TRUE(hostCalls.empty()) << "No leaves without a save";

  // Yes asks the page for the work; asked again before it arrives, the save is not started twice.
  answers = {true};
  EXPECT_TRUE(design->CheckCanClose());
  ASSERT_EQ(hostCalls, std::vector<std::string>{HostCall("SaveCallBack", "0")});
  EXPECT_TRUE(design->AwaitingWork());
  const size_t asked = questions.size();
  design->CheckCanClose();
  EXPECT_EQ(questions.size(), asked);
  EXPECT_EQ(hostCalls.size(), 1u);

  EXPECT_EQ(design->FlashCall(SaveGood("0")), "");
  Complete(*design);
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
  EXPECT_TRUE(design->Saved());
  EXPECT_FALSE(LeavingAsks(*design)) << "saved, and nothing changed since";

  EXPECT_EQ(design->FlashCall(kWorkChanged), "") << "a flag answers nothing";
  EXPECT_FALSE(design->Saved());
  EXPECT_TRUE(LeavingAsks(*design)) << "changed after the save";
  EXPECT_TRUE(LeavingAsks(*design)) << "and still, as long as no save holds the change";

  // A failed save keeps the work unsaved, although one before it succeeded.
  app->config.FCookieValue = "not-a-ticket";
  app->config.FLogined = true;
  design->AddToCart("1", false);
  design->FlashCall(SaveGood("1"));
  Complete(*design);
  EXPECT_EQ(warnings, std::vector<std::string>{"保存失败，原因：登录失败"});
  EXPECT_TRUE(LeavingAsks(*design));

  // The photo-print designer keeps count the same way.
  auto prints = NewPrints();
  EXPECT_TRUE(LeavingAsks(*prints));
  prints->FlashCall(SavePrinting("0"));
  Complete(*prints);
  EXPECT_FALSE(LeavingAsks(*prints));
  prints->FlashCall(kWorkChanged);
  EXPECT_TRUE(LeavingAsks(*prints));
}

// A save holds the changes the page had reported when it handed the work over; one reported
// while the save still runs stays unsaved.
TEST_F(SaveFlows, AChangeWhileTheSaveRunsKeepsTheWorkUnsaved) {
  enum class Moment { NameDialog, SlotQuestion, AfterHandOver };
  struct Case {
    const char* what;
    bool photoPrint;
    std::string toCard;
    bool isExport;
    Moment moment;
    bool heldBySave;  // the change came before the hand-over
  } cases[] = {
      {"design, local save, the slot question", false, "0", false, Moment::SlotQuestion, false},
      {"design, cart, the shop's answer on its way", false, "1", false, Moment::AfterHandOver, false},
      {"design, export, the archive being written", false, "1", true, Moment::AfterHandOver, false},
      {"design, name dialog before the page is asked", false, "0", false, Moment::NameDialog, true},
      {"prints, local save, the name dialog", true, "0", false, Moment::NameDialog, false},
      {"prints, cart, the printing service's answer on its way", true, "1", false, Moment::AfterHandOver, false},
  };
  LogIn();
  for (const auto& c : cases) {
    for (const bool change : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (change ? ", a change" : ", no change"));
      warnings.clear();
      infos.clear();
      std::unique_ptr<DesignerHost> host;
      DesignSession* design = nullptr;
      if (c.photoPrint) {
        host = NewPrints();
      } else {
        auto owned = NewDesign();
        design = owned.get();
        host = std::move(owned);
      }
      const auto reportChange = [&] {
        if (change) {
          EXPECT_EQ(host->FlashCall(kWorkChanged), "");
        }
      };
      duringName = c.moment == Moment::NameDialog ? std::function<void()>(reportChange) : nullptr;
      duringQuestion = c.moment == Moment::SlotQuestion ? std::function<void()>(reportChange) : nullptr;
      answers = {true};  // go on with an empty slot

      if (design) {
        design->AddToCart(c.toCard, c.isExport);
        host->FlashCall(SaveGood(c.toCard, c.moment == Moment::SlotQuestion));
      } else {
        host->FlashCall(SavePrinting(c.toCard));
      }
      if (c.moment == Moment::AfterHandOver) {
        ASSERT_TRUE(host->SaveRunning()) << "the save goes on after the call";
        reportChange();
      }
      Complete(*host);
      ASSERT_TRUE(warnings.empty()) << warnings.front();
      ASSERT_EQ(infos, std::vector<std::string>{"保存成功"});
      const bool unsaved = change && !c.heldBySave;
      EXPECT_EQ(host->Saved(), !unsaved);
      EXPECT_EQ(LeavingAsks(*host), unsaved);
      duringName = duringQuestion = nullptr;
    }
  }
}

TEST_F(SaveFlows, ThePagesOwnCartButtonLogsInNamesTheWorkAndPutsItInTheCart) {
  auto design = NewDesign();
  EXPECT_EQ(design->FlashCall(SaveGood("1")), "");
  EXPECT_EQ(logins + namesAsked, 0) << "the dialogs wait until the page's call has returned";
  Complete(*design);

  EXPECT_EQ(logins, 1) << "nobody was logged in";
  EXPECT_EQ(namesAsked, 1);
  EXPECT_TRUE(hostCalls.empty()) << "the page handed the work over itself";
  ASSERT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "正在提交作品中..."), prompts.end());
  LocalGoodRow row;
  std::string error;
  ASSERT_TRUE(data->FindWork(work->workid.Text(), row, error)) << error;
  EXPECT_EQ(row.saveName, "我的相册");
  EXPECT_TRUE(FileExists(work->userWorkRoot + "book.xml"));

  const auto cards = Cards();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].RARID, cards[0].ServerWorkId);
  EXPECT_EQ(uploads, std::vector<std::string>{cards[0].RARID});
  EXPECT_EQ(steps, std::vector<TWorkStep>{twsAddToCard});
  const std::string cart = work->workid.CartFolder(app->config, cards[0].RARID);
  for (const char* file : {"book.xml", "Default/p1.jpg", "Default/p2.jpg"}) EXPECT_TRUE(FileExists(cart + file)) << file;
  EXPECT_TRUE(design->HasAddToCart());
  EXPECT_FALSE(LeavingAsks(*design));

  // In the cart, the work is not saved again from this window.
  design->FlashCall(SaveGood("0"));
  Complete(*design);
  EXPECT_EQ(namesAsked, 1);
  EXPECT_EQ(infos.size(), 1u);
}

// Every way into the cart runs the login first when nobody is logged in: cancelled, nothing is
// saved and nothing said; logged in, the cart save goes on. An export needs no login.
TEST_F(SaveFlows, ACartNeedsALoginFirstInBothDesigners) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<DesignerHost>()> make;
    std::function<void(DesignerHost&)> start;
  } cases[] = {
      {"the design page's own cart button", [this] { return NewDesign(); },
       [this](DesignerHost& host) { host.FlashCall(SaveGood("1")); }},
      {"the window's add to cart", [this] { return NewDesign(); },
       [this](DesignerHost& host) {
         static_cast<DesignSession&>(host).AddToCart("1", false);
         if (!hostCalls.empty()) host.FlashCall(SaveGood("1"));
       }},
      {"the photo-print page's cart", [this] { return NewPrints(); },
       [this](DesignerHost& host) { host.FlashCall(SavePrinting("1")); }},
  };
  for (const auto& c : cases) {
    for (const bool logsIn : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (logsIn ? ", logged in" : ", login cancelled"));
      app->config.FLogined = false;
      app->config.FCookieValue.clear();
      loginSucceeds = logsIn;
      logins = namesAsked = 0;
      hostCalls.clear();
      infos.clear();
      std::filesystem::remove(work->userWorkRoot + "book.xml");
      const size_t cards = Cards().size();
      auto host = c.make();
      c.start(*host);
      Complete(*host);
      EXPECT_EQ(logins, 1);
      EXPECT_TRUE(warnings.empty()) << warnings.front();
      if (logsIn) {
        EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
        EXPECT_EQ(Cards().size(), cards + 1);
      } else {
        EXPECT_EQ(namesAsked, 0);
        EXPECT_TRUE(infos.empty());
        // The photo-print page hears that its save ended unsaved; nobody asks a page for the work.
        for (const auto& call : hostCalls)
          EXPECT_EQ(call, HostCall("SavePrintingBack", "0")) << "the page is not asked for the work";
        EXPECT_EQ(Cards().size(), cards);
        EXPECT_FALSE(FileExists(work->userWorkRoot + "book.xml"));
      }
    }
  }

  app->config.FLogined = false;
  loginSucceeds = false;
  logins = 0;
  hostCalls.clear();
  auto design = NewDesign();
  design->AddToCart("1", true);
  EXPECT_EQ(logins, 0) << "an export";
  EXPECT_EQ(hostCalls, std::vector<std::string>{HostCall("SaveCallBack", "1")});
}

// A cart whose folder cannot be made fails as a whole in both designers: no cart entry, nothing
// queued for upload, so no entry ever points at a folder without its photos.
TEST_F(SaveFlows, ACartFolderThatCannotBeMadeLeavesNoCartEntry) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<DesignerHost>()> make;
    std::string call;
  } cases[] = {
      {"the design page's cart", [this] { return NewDesign(); }, SaveGood("1")},
      {"the photo-print page's cart", [this] { return NewPrints(); }, SavePrinting("1")},
  };
  LogIn();
  // A file where the work's cart folders go.
  const std::filesystem::path workCarts =
      std::filesystem::path(work->workid.CartFolder(app->config, "1")).parent_path().parent_path();
  std::filesystem::create_directories(workCarts.parent_path());
  std::ofstream(workCarts) << "in the way";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    warnings.clear();
    infos.clear();
    auto host = c.make();
    host->FlashCall(c.call);
    Complete(*host);
    EXPECT_EQ(warnings.size(), 1u) << "the failure is told";
    EXPECT_TRUE(infos.empty()) << infos.front();
    EXPECT_TRUE(Cards().empty());
    EXPECT_TRUE(uploads.empty());
    EXPECT_TRUE(steps.empty());
  }
}

// The work the page hands over answers the host's "SaveCallBack" only while the host waits for
// one; a save the page started on its own before does not count as that answer.
TEST_F(SaveFlows, APageSaveIsTheAnswerOnlyWhileTheHostWaitsForOne) {
  auto design = NewDesign();
  design->FlashCall(SaveGood("0"));
  EXPECT_TRUE(design->SaveRunning()) << "waits for its timer";
  Complete(*design);
  EXPECT_EQ(namesAsked, 1);
  EXPECT_TRUE(design->Saved());

  design->FlashCall(kWorkChanged);
  answers = {true};
  design->CheckCanClose();
  EXPECT_EQ(namesAsked, 2);
  EXPECT_TRUE(design->AwaitingWork()) << "the earlier save was no answer to this request";
  design->FlashCall(SaveGood("0"));
  EXPECT_FALSE(design->AwaitingWork());
  Complete(*design);
  EXPECT_EQ(namesAsked, 2) << "the answer is named already";
  EXPECT_EQ(infos, (std::vector<std::string>{"保存成功", "保存成功"}));
  EXPECT_TRUE(design->Saved());

  // A page with nothing to hand over answers with empty texts, which the host refuses: the wait
  // ends all the same, and nothing is saved.
  auto prints = NewPrints();
  prints->AddToCart("0");
  EXPECT_TRUE(prints->AwaitingWork());
  EXPECT_EQ(prints->FlashCall(R"(<invoke name="SavePrinting" returntype="xml"><arguments><string>0</string>)"
                              R"(<string></string><string></string><string></string></arguments></invoke>)"),
            "");
  EXPECT_FALSE(prints->AwaitingWork());
  EXPECT_FALSE(prints->SaveRunning());
  EXPECT_EQ(infos.size(), 2u);
}

// The replay tool plays a page's changes and the close check from a transcript; without a ticket
// a cart stops at the login.
TEST_F(SaveFlows, TheReplayToolShowsWhenLeavingAsks) {
  ASSERT_TRUE(ToolIsBuilt());
  std::string saveGood = SaveGood("0");
  saveGood.erase(std::remove_if(saveGood.begin(), saveGood.end(), [](char c) { return c == '\r' || c == '\n'; }),
                 saveGood.end());
  dir.Write("transcript.txt", "# SaveCallBack 0\n" + saveGood + "\n# Leave\n" + kWorkChanged +
                                  "\n# Leave\n# SaveCallBack 1\n");
  const auto result = RunTool({"--program-folder", dir.File("client/"), "designer-replay", "--product",
                               std::to_string(productId), "--template", "1001", dir.File("transcript.txt")});
  ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
  auto lines = Split(result.out, '\n');
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("work: "));
  lines.pop_back();
  EXPECT_EQ(lines, (std::vector<std::string>{"host: " + HostCall("SaveCallBack", "0"), "info: 保存成功", "reply: ",
                                             "reply: ", "question: 保存作品? -> no", "login: nobody"}))
      << result.out;
}

// ---- the journal

// What a folder holds beside "book.xml": the journal's text and the names of every file whose
// name starts with "journal".
std::vector<std::string> JournalFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("journal")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class Journal : public SaveFlows {
 protected:
  // The work saved once as the page had it, then reopened from its row as my works does.
  void SaveAndReopen() {
    infos.clear();
    {
      auto design = NewDesign();
      design->AddToCart("0", false);
      design->FlashCall(SaveGood("0"));
      Complete(*design);
    }
    ASSERT_EQ(infos, std::vector<std::string>{"保存成功"});
    savedBook = FileBytes(work->userWorkRoot + kBookFileName);
    LocalGoodRow row;
    std::string error;
    ASSERT_TRUE(data->FindWork(work->workid.Text(), row, error)) << error;
    TWorkStep step{};
    ASSERT_TRUE(ReopenLocalWork(app->config, row, work, step, error)) << error;
    ASSERT_EQ(work->workmode, twEdit);
  }
  std::string CoverTitle() const { return work->book->Pages[0].Texts[0].Text; }
  std::string Folder() const { return work->userWorkRoot; }

  std::string savedBook;
};

TEST_F(Journal, ThePagesBookIsKeptBesideTheWorkWholeAndBookXmlStaysAsSaved) {
  SaveAndReopen();
  auto design = NewDesign();
  for (const char* title : {"第一次修改", "第二次修改"}) {
    const std::string book = PageBook(false, title);
    EXPECT_EQ(design->FlashCall(Invoke("KeepJournal", {book})), "") << "a flag answers nothing";
    EXPECT_TRUE(FileBytes(JournalPathOf(Folder())) == kUtf8Bom + book) << title;
  }
  EXPECT_EQ(JournalFiles(Folder()), std::vector<std::string>{"journal.xml"}) << "no temporary file is left";
  EXPECT_TRUE(FileBytes(Folder() + kBookFileName) == savedBook);
  EXPECT_TRUE(questions.empty());
  // Without its one text the call is refused and nothing is written.
  EXPECT_EQ(design->FlashCall(Invoke("KeepJournal")), "");
  EXPECT_TRUE(FileBytes(JournalPathOf(Folder())) == kUtf8Bom + PageBook(false, "第二次修改"));
}

// On the next open of the work: only a journal that reads as a work with changes is offered; the
// customer's answer decides, and everything else is removed without a word.
TEST_F(Journal, OnReopeningOnlyAJournalWithChangesIsOfferedAndTheAnswerDecides) {
  SaveAndReopen();
  const std::string savedTitle = CoverTitle();
  struct Case {
    const char* what;
    std::string journal;           // the text of journal.xml ("" for none)
    std::string staleTemp;         // a temporary file a cut-off write left
    bool asked;
    bool answer;
    std::string titleAfter;        // the cover title in memory after the open
    bool journalStays;
  } cases[] = {
      {"changes, restored", PageBook(false, "恢复的标题"), "", true, true, "恢复的标题", true},
      {"changes, declined", PageBook(false, "恢复的标题"), "", true, false, savedTitle, false},
      {"exactly the saved work", PageBook(), "", false, false, savedTitle, false},
      {"garbage", "<Book><Pages><BookPage>", "", false, false, savedTitle, false},
      {"a work without pages", "<root><BookTitle>空</BookTitle></root>", "", false, false, savedTitle, false},
      {"only a cut-off write's temporary file", "", PageBook(false, "恢复的标题"), false, false, savedTitle, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveAndReopen();
    questions.clear();
    answers = {c.answer};
    const std::string staleTemp = Folder() + "journal.xml.tmp-Ab12Cd";
    if (!c.journal.empty()) Put(JournalPathOf(Folder()), c.journal);
    if (!c.staleTemp.empty()) Put(staleTemp, c.staleTemp);
    auto design = NewDesign();
    EXPECT_EQ(design->HasJournalToOffer(), !c.journal.empty());
    design->OfferJournal();
    EXPECT_EQ(questions, c.asked ? std::vector<std::string>{kRestoreQuestion} : std::vector<std::string>{});
    EXPECT_EQ(CoverTitle(), c.titleAfter);
    EXPECT_EQ(HasJournal(Folder()), c.journalStays);
    if (!c.journalStays && c.staleTemp.empty()) {
      EXPECT_TRUE(JournalFiles(Folder()).empty());
    }
    EXPECT_TRUE(FileBytes(Folder() + kBookFileName) == savedBook) << "book.xml is never the journal";
    // What the page gets is what the open decided.
    EXPECT_NE(design->GetTemplateData().find("a" + c.titleAfter), std::string::npos);
    if (c.journalStays) {
      // A restored work is one to save; leaving without saving drops the journal.
      EXPECT_TRUE(LeavingAsks(*design));
      EXPECT_TRUE(JournalFiles(Folder()).empty());
    }
    std::filesystem::remove(staleTemp);
  }
  std::string log;
  ReadTextFile(app->config.ProgramFolder() + "Log/" + LogFileNameFor(std::chrono::system_clock::now()), log);
  EXPECT_NE(log.find("修改记录无法恢复"), std::string::npos) << "an unusable journal is logged";

  // A new work never asks, whatever lies in its folder.
  work->workmode = twCreate;
  Put(JournalPathOf(Folder()), PageBook(false, "恢复的标题"));
  EXPECT_FALSE(NewDesign()->HasJournalToOffer());
}

// A save that succeeds removes the journal, unless the page kept a different work after handing
// that save its work; a failed save keeps it.
TEST_F(Journal, ASuccessfulSaveRemovesTheJournalUnlessTheCustomerChangedMoreMeanwhile) {
  struct Case {
    const char* what;
    std::string toCard;
    bool isExport;
    bool ticketValid;
    std::string keptAfterHandOver;  // the page's journal call while the save runs ("" for none)
    bool journalStays;
  } cases[] = {
      {"local save", "0", false, true, "", false},
      {"cart", "1", false, true, "", false},
      {"export", "1", true, true, "", false},
      {"cart, the saved work kept late", "1", false, true, "same", false},
      {"cart, a later change", "1", false, true, "later", true},
      {"export, a later change", "1", true, true, "later", true},
      {"cart refused by the shop", "1", false, false, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    infos.clear();
    warnings.clear();
    if (c.ticketValid) {
      LogIn();
      app->config.FLogined = true;
    } else {
      app->config.FCookieValue = "not-a-ticket";
      app->config.FLogined = true;
    }
    auto design = NewDesign();
    design->FlashCall(Invoke("KeepJournal", {PageBook(false, "保存前的修改")}));
    design->AddToCart(c.toCard, c.isExport);
    design->FlashCall(SaveGood(c.toCard, false, "保存前的修改"));
    if (!c.keptAfterHandOver.empty()) {
      ASSERT_TRUE(design->SaveRunning());
      const std::string title = c.keptAfterHandOver == "same" ? "保存前的修改" : "保存后的修改";
      design->FlashCall(Invoke("KeepJournal", {PageBook(false, title)}));
    }
    Complete(*design);
    EXPECT_EQ(infos.empty(), !c.ticketValid) << (warnings.empty() ? "" : warnings.front());
    EXPECT_EQ(HasJournal(work->userWorkRoot), c.journalStays);
    if (c.journalStays && c.keptAfterHandOver == "later") {
      EXPECT_TRUE(FileBytes(JournalPathOf(work->userWorkRoot)) == kUtf8Bom + PageBook(false, "保存后的修改"));
    }
    DiscardJournal(work->userWorkRoot);
    app->config.FLogined = false;
  }
}

// Photos imported are listed in the work folder at once, not only when the window closes.
TEST_F(SaveFlows, AnImportListsItsPhotosInTheWorkFolderAtOnce) {
  const std::string photo = dir.File("photos/海边.jpg");
  ASSERT_TRUE(EnsureFolder(dir.File("photos")));
  vips::VImage::black(320, 240).jpegsave(photo.c_str());
  ports.choosePhotos = [&](const std::string&) { return std::vector<std::string>{photo}; };
  auto design = NewDesign();
  design->FlashCall(Invoke("ImportPhotos", {work->workid.Text(), "1", "photosBack"}));
  Complete(*design);
  ASSERT_EQ(design->Lists().localFiles.size(), 1u);
  PhotoLists stored;
  ASSERT_TRUE(ReadPhotoLists(work->userWorkRoot, stored)) << "listed while the window is still open";
  EXPECT_EQ(stored.localFiles, std::vector<std::string>{photo});
  EXPECT_EQ(stored.imported, design->Lists().imported);
  EXPECT_EQ(stored.scale.size(), 1u);
}

}  // namespace
}  // namespace albumist::test
