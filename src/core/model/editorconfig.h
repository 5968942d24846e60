#pragma once
// The editor configuration record sent to both designer movies (root element "Config").
#include <cstdint>
#include <string>

#include "model/persistent.h"

namespace albumist {

class TConfig : public TMPersistent {
  ALB_PERSISTENT(TConfig, TMPersistent)
 public:
  std::string WorkID;
  std::string ProdArgs;
  // 0 while the work is being created, 1 while an existing work is edited.
  int32_t Mode = 0;
  std::string UserWorkRoot;
  std::string LocalTemplateDirRoot;
  std::string GetTmplateImgUrl;
};

}  // namespace albumist
