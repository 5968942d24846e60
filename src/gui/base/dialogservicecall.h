#pragma once
// The one service call a dialog or page runs at a time: on a worker thread, so the window keeps
// painting while the shop answers, with its answer handled back on the main thread. Destroying
// it (the window closed) stops the call and drops its answer.
#include <functional>
#include <memory>
#include <string>

#include "foundation/appcontext.h"
#include "foundation/backgroundworker.h"

namespace albumist::gui {

class DialogServiceCall {
 public:
  DialogServiceCall(const AppContext& app, std::string name) : app(app), name(std::move(name)) {}

  // Runs `call` on the worker; what it returns then runs on the main thread. Main thread only.
  void Start(std::function<std::function<void()>()> call);
  bool Running() const { return running; }

 private:
  const AppContext& app;
  const std::string name;
  bool running = false;  // main thread only
  std::unique_ptr<BackgroundWorker> worker;
};

}  // namespace albumist::gui
