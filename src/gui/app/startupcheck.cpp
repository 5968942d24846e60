/*
 * Checks at start for cart works not yet uploaded and, with the customer's consent and a login,
 * hands them to the upload manager.
 */
#include "gui/app/startupcheck.h"

#include "foundation/messageports.h"
#include "store/maindata.h"
#include "upload/uploadcommandline.h"
#include "gui/upload/uploadlink.h"

namespace albumist::gui {

void StartUploadManager(ClientSession& session) {
  // Without a logged-in session and its user there are no manager arguments, so nothing starts.
  if (!session.LoggedIn() || !session.CurrentUser) return;
  gui::StartUploadManager(session.app.config.Folders(), UploadManagerArgsOf(*session.CurrentUser));
}

UnsentWorksOutcome CheckUnsentWorks(PageHost& host) {
  ClientSession& session = host.Session();
  std::vector<CardRow> rows;
  std::string errorMsg;
  if (!session.data.ListCards(CardSelection::NotUploaded, rows, errorMsg)) {
    // A failed listing is logged and counted as nothing waiting, so start-up never stops on it.
    WriteLog(session.app.log, errorMsg);
    return UnsentWorksOutcome::NoneWaiting;
  }
  if (rows.empty()) return UnsentWorksOutcome::NoneWaiting;
  if (!AskYesNo(session.app.ports, "有作品未上传完成，是否打开上传任务列表？")) return UnsentWorksOutcome::Declined;
  if (!session.LoggedIn() && !host.RunLogin()) return UnsentWorksOutcome::NotLoggedIn;
  StartUploadManager(session);
  return UnsentWorksOutcome::ManagerStarted;
}

}  // namespace albumist::gui
