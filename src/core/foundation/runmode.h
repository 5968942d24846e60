#pragma once
#include <string>
#include <vector>

namespace albumist {

enum class RunMode { DesignClient, UploadManager };

// Only the first argument decides: "UPLOAD" in any letter case starts the upload manager.
RunMode SelectRunMode(const std::vector<std::string>& arguments);

}  // namespace albumist
