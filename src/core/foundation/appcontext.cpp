#include "foundation/appcontext.h"

namespace albumist {

AppContext::AppContext(const std::string& programFolder) : config(programFolder), log(config.Folders().state) {
  // The edition is always tsvSingle, which shows these kinds only.
  goodTypes.EnableEditionKinds();
}

}  // namespace albumist
