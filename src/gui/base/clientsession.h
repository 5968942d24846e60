#pragma once
// What the design client's windows share while it runs: the program's context, the data module,
// the catalogue, the current work and the logged-in user. Made by main (or a test), owned there,
// and used on the main thread only.
#include <optional>
#include <string>

#include "foundation/appcontext.h"
#include "model/cataloguesession.h"
#include "services/accountservicetypes.h"
#include "store/maindata.h"
#include "store/workinfo.h"

namespace albumist::gui {

struct ClientSession {
  AppContext& app;
  TMainData& data;
  CatalogueSession catalogue;
  CurrentWork currentWork;
  // The answer of the last login; absent while nobody has logged in.
  std::optional<regsvc::ClientUser> CurrentUser;
  // Where the photo chooser opens: the folder of the last photos chosen; empty until then.
  std::string photoChooserFolder;

  TGlobalInfo& info() { return app.config; }
  bool LoggedIn() const { return app.config.FLogined; }
};

}  // namespace albumist::gui
