#pragma once
// The link between the design client and the upload manager: a local socket named after the
// manager window's class name and caption, carrying one text per line ("0" = show yourself,
// anything else = a cart key to queue).
#include <QString>
#include <functional>
#include <string>

#include "foundation/statefolders.h"
#include "upload/uploadcommandline.h"

namespace albumist {
class TMainData;
}  // namespace albumist

namespace albumist::gui {

// The socket's name for this user and data folder: only the user's own processes can connect,
// and each database has its own manager, also where several data roots share one program
// folder.
QString UploadLinkName(const std::string& dataFolder);

// Sends one text to the running manager of the data folder and waits for it; false when none
// listens. For tests and tools; the client hands texts over without waiting.
bool SendToUploadManager(const std::string& dataFolder, const QString& text, int timeoutMs = 1000);

// The manager program: the executable in the program folder when there is one (the manager
// then works on that folder's database), otherwise the running executable.
QString UploadManagerProgram(const std::string& programFolder);

// Shows the running manager, or starts one ("UPLOAD ..." with the ticket in its environment).
// Never blocks the caller's thread; a failure to start is not reported.
// The manager inherits the environment, so it resolves the same data folder as the caller.
void StartUploadManager(const StateFolders& folders, const UploadManagerArgs& user);

// After a cart save: marks the entry with cart key `RARID` as waiting, makes sure the manager
// runs and hands it the key, without blocking the window: the hand-over goes on in the event
// loop for up to `waitMs` while a starting manager comes up. `done` (optional) hears whether
// the manager got the key; when it never listened the entry is still picked up from the
// database once the manager runs.
void AddUploadTask(TMainData& data, const StateFolders& folders, const UploadManagerArgs& user,
                   const std::string& RARID, int waitMs = 10000, std::function<void(bool)> done = {});

}  // namespace albumist::gui
