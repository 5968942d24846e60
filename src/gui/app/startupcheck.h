#pragma once
// The design client's link to the upload manager at start: works left in the cart without
// being uploaded are offered to the manager once, a second after the main window opened.
#include "gui/base/pagehost.h"

namespace albumist::gui {

enum class UnsentWorksOutcome { NoneWaiting, Declined, NotLoggedIn, ManagerStarted };

// Asks "有作品未上传完成，是否打开上传任务列表？" when cart entries are not uploaded; on Yes logs
// in first when nobody is, then shows or starts the upload manager.
UnsentWorksOutcome CheckUnsentWorks(PageHost& host);

// Shows the running manager or starts one for the logged-in user; nothing while logged out.
void StartUploadManager(ClientSession& session);

}  // namespace albumist::gui
