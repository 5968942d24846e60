// The core headers come first: the image library's headers must not see Qt's keyword macros.
#include "store/maindata.h"

#include "gui/app/startupcheck.h"

#include <charconv>

#include "app/messageports.h"
#include "gui/upload/uploadlink.h"

namespace albumist::gui {

UploadManagerArgs UploadArgsOf(const regsvc::ClientUser& user) {
  UploadManagerArgs args;
  args.FSAddress = user.FSAddress.Value();
  const std::string& port = user.FSPort.Value();
  std::from_chars(port.data(), port.data() + port.size(), args.FSPort);
  args.FSAccount = user.FSAccount.Value();
  args.FSPass = user.FSPass.Value();
  args.FSSOTicketValue = user.SSOTicketValue.Value();
  args.FUserID = std::to_string(user.UserId);
  return args;
}

void StartUploadManager(ClientSession& session) {
  if (!session.LoggedIn() || !session.CurrentUser) return;
  gui::StartUploadManager(session.app.ProgramFolder(), UploadArgsOf(*session.CurrentUser));
}

UnsentWorksOutcome CheckUnsentWorks(PageHost& host) {
  ClientSession& session = host.Session();
  std::vector<CardRow> rows;
  std::string error;
  if (!session.data.ListCards(CardSelection::NotUploaded, rows, error)) {
    WriteLog(session.app.log, error);
    return UnsentWorksOutcome::NoneWaiting;
  }
  if (rows.empty()) return UnsentWorksOutcome::NoneWaiting;
  if (!AskYesNo(session.app.ports, "有作品未上传完成，是否打开上传任务列表？")) return UnsentWorksOutcome::Declined;
  if (!session.LoggedIn() && !host.RunLogin()) return UnsentWorksOutcome::NotLoggedIn;
  StartUploadManager(session);
  return UnsentWorksOutcome::ManagerStarted;
}

}  // namespace albumist::gui
