/*
 * Sets up the design window over the session's current work. It adds the materials and preview
 * dialogs to the ports from MakePorts and builds a DesignSession over the work. It creates the
 * text-image and work folders and plays the designer movie with three folders. When the session
 * has a journal to offer, the movie waits until that question is answered after construction. The
 * action methods forward to the session and do nothing while there is none.
 */
#include "gui/designer/designform.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include "foundation/log.h"
#include "gui/designer/materialsform.h"
#include "gui/web/movieplayer.h"
#include "gui/designer/previewform.h"

namespace albumist::gui {
namespace {

constexpr const char* kMovieName = "editor.swf";

}  // namespace

TDesignForm::TDesignForm(PageHost& host, QWidget* parent) : MovieWindow(host, parent) {
  ClientSession& client = host.Session();
  AppContext& app = client.app;
  TWorkInfo* work = client.currentWork.Get();
  WriteLog(app.log, "111111111111：");
  WriteLog(app.log, MoviePagePath(QCoreApplication::applicationDirPath(), kMovieName).toStdString());
  // With no current work, no session is made and the page stays empty; Preview, Save and the other
  // actions then do nothing.
  if (work) {
    DesignPorts ports = MakePorts();
    ports.materialsDialog = [this](int32_t type, int32_t sizeId, const std::string& keys,
                                   std::function<void(const std::string&, const std::string&)> onChoice) {
      // Each request opens a new modal materials dialog, which is gone once Run returns.
      TMaterialsForm form(pageHost.Session(), pageHost.DialogParent());
      form.Run(type, sizeId, keys, std::move(onChoice));
    };
    ports.previewDialog = [this](const std::string& folder, const PreviewLayout& layout) {
      const TWorkInfo* shown = pageHost.Session().currentWork.Get();
      // The title is empty without a work, otherwise the saved book name, falling back to the
      // product name.
      const std::string title = !shown ? "" : !shown->saveBookName.empty() ? shown->saveBookName : shown->productinfo.prodinfo_name;
      RunPreviewDialog(folder, layout, title, pageHost.DialogParent());
    };
    auto owned = std::make_unique<DesignSession>(app, client.data, *work, std::move(ports));
    // A plain pointer is kept before ownership moves to the window's designer member, so the
    // actions can still reach the session afterwards.
    session = owned.get();
    const TGlobalInfo& info = app.config;
    // mkpath also creates missing parent folders and does nothing when the folder already exists.
    QDir().mkpath(QString::fromStdString(info.FDefaultTextImgRoot));
    QDir().mkpath(QString::fromStdString(work->userWorkRoot));
    const QStringList folders = {QString::fromStdString(info.FLocalTemplateDirRoot),
                                 QString::fromStdString(work->userWorkRoot),
                                 QString::fromStdString(info.FDefaultTextImgRoot)};
    if (session->HasJournalToOffer()) {
      // The question comes once the window is up, and the page loads after the answer, so that
      // the work it asks for is the one the customer chose.
      waitingSession = std::move(owned);
      // Posted with zero delay, so the question is asked from the event loop after the constructor
      // has returned, and only then is the session handed to the player.
      QTimer::singleShot(0, this, [this, folders] {
        waitingSession->OfferJournal();
        PlayMovie(std::move(waitingSession), kMovieName, folders);
      });
    } else {
      PlayMovie(std::move(owned), kMovieName, folders);
    }
  }
  WriteLog(app.log, "222222222222222222：");
}

void TDesignForm::Preview() {
  if (session) session->DoPreviewCallBack();
}

void TDesignForm::SaveAllPreviews() {
  if (session) session->SaveAllPreviewImgCallBack();
}

void TDesignForm::Export() {
  if (session) session->AddToCart("1", true);
}

void TDesignForm::Save() {
  if (session) session->AddToCart("0", false);
}

void TDesignForm::AddToCart() {
  if (session) session->AddToCart("1", false);
}

}  // namespace albumist::gui
