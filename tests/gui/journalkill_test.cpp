// A client killed outright right after an edit loses nothing: this program runs a client of its
// own in a child process, which opens a saved work (or starts a new one) in the design window,
// retypes the cover's title with the customer's mouse and keys and waits until the journal holds
// it; two seconds later it is killed. The work opened again here brings up the restore question
// (for the new work, the next start's question), answered on the box itself.
#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <signal.h>
#include <cstring>
#include <iostream>

#include "foundation/fileutils.h"
#include "designer/workjournal.h"
#include "gui/base/eventwait.h"
#include "gui/app/guiports.h"
#include "gui/designer/designform.h"
#include "gui/app/unsavedworkoffer.h"
#include "gui/web/movieplayer.h"
#include "designwindowopen.h"
#include "journalchild.h"
#include "model/xmlpersistent.h"
#include "moviewindowtest.h"
#include "store/templateload.h"
#include "store/workfiles.h"
#include "store/workreopen.h"
#include "uidriver.h"
#include "walks/designerpage.h"

namespace albumist::test {
namespace {

constexpr const char* kEdit = "被杀之前的标题";
constexpr const char* kKeptLine = "journal kept";
constexpr const char* kNewWorkName = "被杀的新作品";
// The child's line naming the new work it started.
constexpr const char* kNewWorkLine = "new work ";

class JournalKill : public MovieWindowTest {
 protected:
  void SetUp() override {
    MovieWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // A work made from the demo template and saved once, as the my-works page lists it.
    TWorkInfo work(app->config);
    work.ProdArgs = "t=1001,gp=98,p=101";
    std::string error, xml;
    ASSERT_TRUE(LoadTemplate(*app, {1001, {}}, work, error)) << error;
    ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", *work.book, xml, error)) << error;
    ASSERT_TRUE(EnsureFolder(work.userWorkRoot));
    ASSERT_TRUE(WriteBookXml(work.userWorkRoot, xml, error)) << error;
    ASSERT_TRUE(data->SaveLocalGood(work, *work.book, "", error)) << error;
    workId = work.workid.Text();
    workFolder = work.userWorkRoot;
    savedTitle = work.book->Pages[0].Texts[0].Text;
    savedBook = FileBytes(workFolder + kBookFileName);
  }
  void TearDown() override {
    page.reset();
    form.reset();
    MovieWindowTest::TearDown();
  }

  // Runs the child client on the saved work (or, with `newWork`, on a new work of its own, whose
  // id and folder then replace the saved one's) until its journal holds the edit, and kills it
  // two seconds later.
  void EditAndKill(bool newWork = false) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QString::fromLatin1(kJournalChildFlag), QString::fromStdString(app->ProgramFolder()),
                        QString::fromLatin1(newWork ? kJournalChildNewWork : workId.c_str())});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray said;
    const bool kept = WaitFor(
        [&] {
          said += child.readAllStandardOutput();
          return said.contains(kKeptLine) || child.state() == QProcess::NotRunning;
        },
        180000);
    ASSERT_TRUE(kept && said.contains(kKeptLine)) << said.toStdString();
    WaitFor([] { return false; }, 2000);
    ASSERT_EQ(child.state(), QProcess::Running) << "the child waits to be killed";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    if (newWork) {
      const qsizetype at = said.indexOf(kNewWorkLine);
      ASSERT_GE(at, 0) << said.toStdString();
      workId = said.mid(at + qsizetype(strlen(kNewWorkLine)), 32).toStdString();
      workFolder = WorkId::Parse(workId)->Folder(app->config);
      EXPECT_FALSE(FileExists(workFolder + kBookFileName)) << "never saved";
    } else {
      EXPECT_TRUE(FileBytes(workFolder + kBookFileName) == savedBook) << "the journal never replaces book.xml";
    }
    EXPECT_NE(FileBytes(JournalPathOf(workFolder)).find(kEdit), std::string::npos);
  }

  // The client's own question boxes, which the customer answers by clicking `button`; the
  // question is kept in `asked`.
  void AnswerOnTheBox(QMessageBox::StandardButton button, std::string& asked) {
    gui::InstallGuiPorts(*qApp, *app);
    app->ports.warning = [this](const std::string& message, const std::string&) { warnings.push_back(message); };
    app->ports.info = [this](const std::string& message, const std::string&) { infos.push_back(message); };
    WhenOpen<QMessageBox>([&asked, button](QMessageBox& box) {
      asked = box.text().toStdString();
      SaveShotWhenAsked(box, "journal-restore-question.png");
      QTest::mouseClick(box.button(button), Qt::LeftButton);
    });
  }
  // Opens the work here, answering the restore question by clicking `button`; returns the
  // question's text.
  std::string OpenAndAnswer(QMessageBox::StandardButton button) {
    std::string asked;
    AnswerOnTheBox(button, asked);
    if (!Reopen(*app, *data, workId, session->currentWork)) return "";
    form = OpenDesignWindow(*host, page);
    EXPECT_TRUE(form);
    return asked;
  }
  std::string PageTitle() {
    const auto book = page->Book();
    return book->Pages.empty() || book->Pages[0].Texts.empty() ? "?" : book->Pages[0].Texts[0].Text;
  }

  std::string workId, workFolder, savedTitle, savedBook;
  std::unique_ptr<gui::TDesignForm> form;
  std::unique_ptr<DesignerPage> page;
};

TEST_F(JournalKill, AcceptingTheQuestionBringsTheEditBackAndLeavingAsksToSave) {
  EditAndKill();
  if (HasFatalFailure()) return;
  EXPECT_EQ(OpenAndAnswer(QMessageBox::Yes), kRestoreQuestion);
  ASSERT_TRUE(form);
  EXPECT_EQ(PageTitle(), kEdit);
  SaveShotWhenAsked(*form, "journal-restored.png");
  EXPECT_TRUE(FileBytes(workFolder + kBookFileName) == savedBook) << "restored into the window, not into book.xml";

  // Leaving asks to save; declining it keeps book.xml and drops the journal.
  app->ports.askYesNo = [this](const std::string& message, const std::string&, int) {
    questions.push_back(message);
    return false;
  };
  EXPECT_TRUE(form->CheckCanClose());
  EXPECT_EQ(questions, std::vector<std::string>{"保存作品?"});
  EXPECT_FALSE(HasJournal(workFolder));
  EXPECT_TRUE(FileBytes(workFolder + kBookFileName) == savedBook);
}

TEST_F(JournalKill, DecliningTheQuestionLeavesBookXmlAsSavedAndDropsTheJournal) {
  EditAndKill();
  if (HasFatalFailure()) return;
  EXPECT_EQ(OpenAndAnswer(QMessageBox::No), kRestoreQuestion);
  ASSERT_TRUE(form);
  EXPECT_EQ(PageTitle(), savedTitle);
  EXPECT_TRUE(FileBytes(workFolder + kBookFileName) == savedBook) << "byte for byte as last saved";
  EXPECT_FALSE(HasJournal(workFolder));
}

// A new work killed before its first save: the next start offers it, and Yes makes it a work of
// my works that opens with the edit.
TEST_F(JournalKill, ANewWorkNeverSavedIsOfferedAtTheNextStartAndRestoredIntoMyWorks) {
  EditAndKill(true);
  if (HasFatalFailure()) return;
  std::string asked;
  AnswerOnTheBox(QMessageBox::Yes, asked);
  EXPECT_EQ(gui::OfferUnsavedNewWorks(*session), 1);
  EXPECT_EQ(asked, std::string("发现未保存的新作品「") + kNewWorkName + "」，是否恢复？");
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_FALSE(HasJournal(workFolder));

  ASSERT_TRUE(Reopen(*app, *data, workId, session->currentWork));
  form = OpenDesignWindow(*host, page);
  ASSERT_TRUE(form);
  EXPECT_EQ(PageTitle(), kEdit);
  EXPECT_EQ(page->Read("String(editorTest.state().pages)").toStdString(),
            std::to_string(session->currentWork.Get()->book->Pages.size()));
}

}  // namespace

int RunJournalChild(const std::string& programFolder, const std::string& workId) {
  ChildClient client(programFolder);
  if (!client.Open()) return 2;
  RecordingPageHost host(*client.session);
  if (workId == kJournalChildNewWork) {
    // As the catalogue starts one: the product's arguments and name, the template from the
    // program folder.
    TWorkInfo& work = client.session->currentWork.Replace(std::make_unique<TWorkInfo>(client.app.config));
    work.ProdArgs = "t=1001,gp=98,p=101";
    work.saveBookName = kNewWorkName;
    std::string error;
    if (!LoadTemplate(client.app, {1001, {}}, work, error)) {
      std::cerr << error << std::endl;
      return 2;
    }
    std::cout << kNewWorkLine << work.workid.Text() << std::endl;
  } else if (!Reopen(client.app, *client.data, workId, client.session->currentWork)) {
    return 2;
  }
  std::unique_ptr<DesignerPage> page;
  const auto form = OpenDesignWindow(host, page);
  if (!form || !page->RetypeText(0, QString::fromUtf8(kEdit))) return 2;
  const std::string journal = JournalPathOf(client.session->currentWork.Get()->userWorkRoot);
  if (!WaitUntil([&] { return FileBytes(journal).find(kEdit) != std::string::npos; }, 30000)) {
    std::cerr << "the journal never held the edit" << std::endl;
    return 2;
  }
  std::cout << kKeptLine << std::endl;
  // Killed long before this ends.
  WaitUntil([] { return false; }, 120000);
  return 3;
}

}  // namespace albumist::test
