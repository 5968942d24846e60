#pragma once
// The link between the design client and the upload manager: a local socket named after the
// manager window's class name and caption, carrying one text per line ("0" = show yourself,
// anything else = a cart key to queue).
#include <QString>
#include <string>

#include "upload/uploadcommandline.h"

namespace albumist {
class TMainData;
}  // namespace albumist

namespace albumist::gui {

// The socket's name for this user and program folder: only the user's own processes can
// connect, and each installation (each program folder, with its own database) has its own.
QString UploadLinkName(const std::string& programFolder);

// Sends one text to the running manager of the program folder; false when none listens.
bool SendToUploadManager(const std::string& programFolder, const QString& text, int timeoutMs = 1000);

// Shows the running manager, or starts one ("UPLOAD ..." with the ticket in its environment).
// A failure to start is not reported.
void StartUploadManager(const std::string& programFolder, const UploadManagerArgs& user);

// After a cart save: marks the entry as waiting, makes sure the manager runs, waits up to
// `waitMs` for it to listen and hands it the server work id. False when it never listened;
// the entry is then picked up from the database once the manager runs.
bool AddUploadTask(TMainData& data, const std::string& programFolder, const UploadManagerArgs& user, const std::string& ServerWorkId,
                   int waitMs = 10000);

}  // namespace albumist::gui
