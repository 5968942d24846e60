#pragma once
// New works a crash or a kill left unsaved, offered back at start: each is asked about once, Yes
// makes it a work of my works, No removes what is left of it.
#include "gui/base/clientsession.h"

namespace albumist::gui {

// Asks "发现未保存的新作品「name」，是否恢复？" for each such work, oldest first. The number of
// works restored.
int OfferUnsavedNewWorks(ClientSession& session);

}  // namespace albumist::gui
