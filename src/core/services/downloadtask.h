#pragma once
// One file to fetch from the shop: what it is, where it comes from and where it lands.
#include <cstdint>
#include <string>

#include "foundation/globalinfo.h"

namespace albumist {

enum TDownLoadKind : int16_t {
  kTemplateResource = 0,  // picture of a template or material, by key and scale text
  kFontFile = 1,
  kFontThumb = 2,
  kProductThumb = 3,
};

struct TDownLoadTask {
  int16_t DownType = kTemplateResource;
  std::string sScale;
  std::string FileName;  // resource key or file name relative to the kind's folder
  std::string Url;       // full address, product thumbnails only
};

// The scale text of a resource at a work's scale ("%0.4f": one half is "0.5000").
std::string ScaleText(double scale);
// The scale text of the small preview version of every resource.
inline constexpr const char* kPreviewScaleText = "100,100";

// templatePath/scale/k[0..4)/k[4..6)/k[6..8)/k[8..10)/k[10..]: the key's first ten characters
// make four folder levels, the rest is the file name (empty for a key of ten or fewer).
std::string TemplateResourcePath(const std::string& templatePath, const std::string& scaleText, const std::string& key);

struct DownloadTarget {
  std::string url;
  std::string localFile;
  // The file-name part of localFile; empty means there is nothing to fetch.
  std::string name;
};

// The address and local file of a task. False (with the reason) for an unknown kind or a name
// from the shop that would land outside the kind's folder.
bool ResolveDownloadTask(const TGlobalInfo& info, const TDownLoadTask& task, DownloadTarget& target,
                         std::string& errorMsg);

}  // namespace albumist
