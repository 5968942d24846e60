#pragma once
// The design window: the work designer page in a movie player, answered by a design session
// over the current work, with the dialogs the session asks for in the middle of its flows.
#include <QPointer>
#include <memory>

#include "designer/designsession.h"
#include "gui/app/designpage.h"
#include "gui/app/pagehost.h"

class QProgressDialog;

namespace albumist::gui {

class MoviePlayer;

class TDesignForm : public DesignPage {
  Q_OBJECT
 public:
  // The current work of the session must be set up (document loaded) before.
  TDesignForm(PageHost& host, QWidget* parent = nullptr);
  // Stores the photo lists (through the session).
  ~TDesignForm() override;

  // Asks to save when nothing was saved; a save it starts is waited for (with its message)
  // before the window may close.
  bool CheckCanClose() override;
  void Preview() override;
  void SaveAllPreviews() override;
  void Export() override;
  // The main window's save and add-to-cart actions.
  void Save();
  void AddToCart();

  // The dialogs the session asks for in the middle of its flows; the real ones unless a caller
  // (a test, an automation) puts its own in.
  struct Dialogs {
    std::function<std::vector<std::string>(const std::string& filter)> choosePhotos;
    std::function<bool(std::string& name)> editSaveName;
    std::function<bool(ExportDialogFields& fields)> exportDialog;
    std::function<std::optional<std::string>(const std::string& title)> chooseFolder;
  };
  Dialogs dialogs;
  // Queues a cart entry with the upload manager (started when it does not run).
  std::function<void(const std::string& serverWorkId)> queueUpload;

  MoviePlayer* Player() const { return player; }
  DesignSession* Session() const { return session.get(); }

 private:
  DesignPorts MakePorts();
  void ShowProgress(const ProgressState& state);
  // Runs the event loop until the save the movie was asked for has ended.
  void WaitForSaveToEnd();

  PageHost& host;
  MoviePlayer* player = nullptr;
  QPointer<QProgressDialog> progressF;
  std::unique_ptr<DesignSession> session;
  int saveCallsSent = 0;
  int saveAnswersReceived = 0;
};

}  // namespace albumist::gui
