#pragma once
// A modal progress dialog as the engines drive it. The GUI installs a factory of real dialogs;
// without one, the engine waits on its own thread (the tool) or on a test's pump.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/mainthread.h"

namespace albumist {

struct ProgressState {
  int maximum = 0;
  int position = 0;
  std::string prompt;
};

class ModalProgress {
 public:
  virtual ~ModalProgress() = default;
  // On the main thread: shows the dialog, calls `start` once it is up and returns when the
  // engine calls Close. The dialog's cancel control calls `cancel`, after which the engine
  // closes it.
  virtual void Run(const std::string& caption, const std::function<void()>& start,
                   const std::function<void()>& cancel) = 0;
  virtual void Show(const ProgressState& state) = 0;
  virtual void Close() = 0;
};

using ModalProgressFactory = std::function<std::unique_ptr<ModalProgress>()>;

// The dialog of a program without windows: Run waits until Close, driving `pump` when one is
// given (a test's main thread) and otherwise just waiting, since without an event loop the
// engine's reports run on its workers. Thread-safe for that reason.
class WaitingProgress : public ModalProgress {
 public:
  using ShowHandler = std::function<void(const ProgressState& state)>;

  explicit WaitingProgress(MainThreadPump* pump = nullptr, ShowHandler onShow = {});

  void Run(const std::string& caption, const std::function<void()>& start,
           const std::function<void()>& cancel) override;
  void Show(const ProgressState& state) override;
  void Close() override;

  // What the cancel control does; for tests, called on the main thread while Run waits.
  void Cancel();
  ProgressState Last() const;

 private:
  MainThreadPump* const pump;
  const ShowHandler onShow;
  mutable std::mutex mutex;
  std::condition_variable closedChanged;
  bool closed = false;
  std::function<void()> cancelAction;
  ProgressState last;
};

// The factory's dialog, or a WaitingProgress when none is installed.
std::unique_ptr<ModalProgress> MakeModalProgress(const ModalProgressFactory& factory);

}  // namespace albumist
