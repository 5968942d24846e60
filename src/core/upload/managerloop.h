#pragma once
// The manager's four timers without a window: the support tool and the tests drive the
// manager with this loop, on a thread that owns a MainThreadPump.
#include <stop_token>

#include "foundation/mainthread.h"
#include "upload/uploadmanager.h"
#include "upload/uploadtiming.h"

namespace albumist {

struct ManagerLoopOptions {
  UploadTiming timing;
  // End once the automatic upload and one pick-up have run and the manager is idle; otherwise
  // run until a stop is requested.
  bool untilIdle = false;
};

// Runs the timers at their intervals (each repeating one again only after its work is done)
// and the worker's calls in between, on the calling thread, which must be the pump's.
void RunManagerTimers(UploadTaskManager& manager, MainThreadPump& pump, const ManagerLoopOptions& options,
                      std::stop_token stop = {});

}  // namespace albumist
