/*
 * Offers back each new work that FindUnsavedNewWorks reports and counts the ones restored. A
 * refused offer discards the work. A failed restore is shown as a warning and a failed discard is
 * logged, and neither stops the loop.
 */
#include "gui/app/unsavedworkoffer.h"

#include "designer/unsavedwork.h"
#include "foundation/log.h"
#include "foundation/messageports.h"
#include "foundation/textutils.h"

namespace albumist::gui {

int OfferUnsavedNewWorks(ClientSession& session) {
  AppContext& app = session.app;
  const TWorkInfo* open = session.currentWork.Get();
  int restored = 0;
  for (const UnsavedNewWork& unsaved : FindUnsavedNewWorks(app.config, session.data, open ? open->workid.Text() : std::string())) {
    std::string errorMsg;
    // errorMsg is declared inside the loop, so a message from one work never carries into the next
    // work's warning or log line.
    if (AskYesNo(app.ports, FillTemplate(kUnsavedNewWorkQuestion, {unsaved.saveName}))) {
      if (RestoreUnsavedNewWork(app.config, session.data, unsaved, errorMsg))
        ++restored;
      else
        ShowWarning(app.ports, kRestoreFailedPrefix + errorMsg);
    } else if (!DiscardUnsavedNewWork(app.config, session.data, unsaved, errorMsg)) {
      // A failed discard is only logged, because the user has already answered and nothing more is
      // asked of them.
      WriteLog(app.log, "未保存的新作品无法删除，原因：" + errorMsg);
    }
  }
  return restored;
}

}  // namespace albumist::gui
