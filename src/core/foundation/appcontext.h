#pragma once
// What one running program knows about its surroundings, made once by main and handed to the
// components that need it (or just the piece they need): the program folder, the configuration
// the product-kind tables, the day log, the message ports and the way back to the main thread.
// Tests make their own.
#include <string>

#include "foundation/globalinfo.h"
#include "foundation/goodtypes.h"
#include "foundation/log.h"
#include "foundation/mainthread.h"
#include "foundation/messageports.h"
#include "foundation/modalprogress.h"

namespace albumist {

class AppContext {
 public:
  // Reads the configuration of `programFolder` and applies the edition's product kinds.
  explicit AppContext(const std::string& programFolder);

  const std::string& ProgramFolder() const { return config.ProgramFolder(); }

  TGlobalInfo config;
  GoodTypeTables goodTypes;
  DayLog log;
  MessagePorts ports;  // filled by the GUI; empty (silent) in the tool
  MainThreadPort mainThread;  // the GUI's event loop; none in the tool (tasks run at once)
  ModalProgressFactory progressDialogs;  // the GUI's dialogs; empty: engines wait without one
};

}  // namespace albumist
