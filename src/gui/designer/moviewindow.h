#pragma once
// A page of the design steps that plays a designer movie answered by a designer host: the
// player, the progress dialog, the dialogs a save asks for in its middle, and a close that waits
// for the save it started.
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/designerhost.h"
#include "gui/base/designpage.h"
#include "gui/base/pagehost.h"

class QProgressDialog;

namespace albumist::gui {

class MoviePlayer;

class MovieWindow : public DesignPage {
  Q_OBJECT
 public:
  // Stores the photo lists (through the host).
  ~MovieWindow() override;

  // Asks to save when the work is not saved as it is now; a save it starts, or one under way,
  // is waited for (with its message) before the window may close. False when the page answered
  // that save with "SaveCancelled": the customer chose to go on editing.
  bool CheckCanClose() override;
  void FinishRunningSave() override;

  // The dialogs a host asks for in the middle of its flows; the real ones unless a caller (a
  // test, an automation) puts its own in.
  struct Dialogs {
    std::function<std::vector<std::string>(const std::string& filter)> choosePhotos;
    std::function<bool(std::string& name)> editSaveName;
    std::function<bool(ExportOrder& order)> exportDialog;
    std::function<std::optional<std::string>(const std::string& title)> chooseFolder;
  };
  Dialogs dialogs;
  // Queues a cart entry with the upload manager (started when it does not run).
  std::function<void(const std::string& serverWorkId)> queueUpload;

  MoviePlayer* Player() const { return player; }
  // True when the movie did not hand over the work the last close waited for in time.
  bool SaveAnswerMissed() const { return saveAnswerMissed; }

 protected:
  MovieWindow(PageHost& host, QWidget* parent);

  // The ports every designer host needs, wired to this window, its dialogs and the main window.
  DesignPorts MakePorts();
  // Takes the host and plays the movie beside the executable; besides its own folder the movie
  // may read `folders`. False (logged) when the movie is missing.
  bool PlayMovie(std::unique_ptr<DesignerHost> host, const char* movieName, const QStringList& folders);
  DesignerHost* Designer() const { return designer.get(); }

  PageHost& pageHost;

 private:
  void ShowProgress(const ProgressState& state);
  // Runs the event loop until the movie has handed over the work it was asked for and the save
  // under way has ended.
  void WaitForSaveToEnd();

  MoviePlayer* player = nullptr;
  QPointer<QProgressDialog> progressF;
  std::unique_ptr<DesignerHost> designer;
  bool saveAnswerMissed = false;
};

}  // namespace albumist::gui
