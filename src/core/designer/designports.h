#pragma once
// What a design session needs of its window and the main window: the movie player, a one-shot
// timer, the progress dialog, the dialogs a flow asks in its middle, and the main window's
// reactions. The design window fills them; tests and the tool fill scripted ones. An empty
// port does nothing (a dialog port that is empty counts as cancelled).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/goodtypes.h"
#include "foundation/modalprogress.h"
#include "designer/previewfolder.h"
#include "store/orderdialogvalues.h"

namespace albumist {

struct DesignPorts {
  // Host call to the movie (the player's call-function).
  std::function<void(const std::string& request)> callFunction;
  // Runs `task` once on the main thread after `delayMs`, after the current movie call returned.
  std::function<void(int delayMs, std::function<void()> task)> deferOnce;

  // The window's progress dialog (not modal): shown or updated, and hidden.
  std::function<void(const ProgressState& state)> showProgress;
  std::function<void()> hideProgress;

  // The photo file chooser (several files) with its filter; empty when cancelled.
  std::function<std::vector<std::string>(const std::string& filter)> choosePhotos;
  // The export's order dialog: true when confirmed, with the values as edited.
  std::function<bool(ExportOrder& order)> exportDialog;
  // The name dialog: true when confirmed, with the name as typed.
  std::function<bool(std::string& name)> editSaveName;
  // The folder chooser with its title; nullopt when cancelled.
  std::function<std::optional<std::string>(const std::string& title)> chooseFolder;
  // The materials dialog: opened with the type, size and chosen keys; calls `onChoice` with the
  // material type (text) and keys when the user picks.
  std::function<void(int32_t type, int32_t sizeId, const std::string& keys,
                     std::function<void(const std::string& type, const std::string& keys)> onChoice)>
      materialsDialog;

  // The preview dialog over a written preview folder: the movie there, or its first picture.
  std::function<void(const std::string& folder, const PreviewLayout& layout)> previewDialog;

  // The main window: enabled while no save runs, brought forward after one, its next page,
  // the login cookie for its web panes, and the upload manager's queue (by the cart row's key).
  std::function<void(bool enabled)> enableMainWindow;
  std::function<void()> bringToFront;
  std::function<void(TWorkStep step)> setNextWorkStep;
  std::function<void()> setLoginCookie;
  std::function<void(const std::string& cartKey)> addUploadTask;
  // The main window's login, as if its login button were pressed (a cart needs a customer).
  std::function<void()> runLogin;
  // The logged-in user's mail address; empty when nobody is logged in.
  std::function<std::string()> loggedInUserMail;
};

}  // namespace albumist
