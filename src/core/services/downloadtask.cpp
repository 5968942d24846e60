/*
 * Turns a task into an address and a local file, refusing any name that would land outside its
 * kind's folder. Template resources get a nested path from TemplateResourcePath; the other kinds
 * are a name under a folder.
 */
#include "services/downloadtask.h"

#include <cstdio>

#include "foundation/fileutils.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"

namespace albumist {
namespace {

// True when every non-empty level of `relative` ("/"-separated) is a plain name, so the path
// stays inside whatever folder it is appended to. Empty levels (a short key's) are no level.
bool StaysInside(const std::string& relative) {
  // Example: "0.5000/abcd/ef///" is rebuilt as "0.5000/abcd/ef" before the check, so a short key's
  // empty levels pass.
  std::string levels;
  for (const auto& piece : Split(relative, '/'))
    if (!piece.empty()) levels += (levels.empty() ? "" : "/") + piece;
  return levels.empty() || IsSafeRelativePath(levels);
}

// folder + relative, refusing a relative path that leaves the folder.
bool LocalFileInside(const std::string& folder, const std::string& relative, DownloadTarget& target,
                     std::string& errorMsg) {
  const std::string normalized = NormalizeSeparators(relative);
  // A leading "/" is refused before StaysInside runs.
  if (normalized.starts_with('/') || !StaysInside(normalized)) {
    errorMsg = "name outside its folder: " + relative;
    return false;
  }
  target.name = FileNameOf(normalized);
  target.localFile = WithTrailingSlash(folder) + normalized;
  return true;
}

}  // namespace

std::string ScaleText(double scale) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.4f", scale);
  return text;
}

std::string TemplateResourcePath(const std::string& templatePath, const std::string& scaleText, const std::string& key) {
  // Levels past the key's end are empty instead of throwing. A six-character key gives "abcd",
  // "ef" and three empty levels.
  auto part = [&key](size_t from, size_t count) { return from < key.size() ? key.substr(from, count) : std::string(); };
  return FillTemplate("%s/%s/%s/%s/%s/%s/%s", {templatePath, scaleText, part(0, 4), part(4, 2), part(6, 2), part(8, 2),
                                               part(10, std::string::npos)});
}

bool ResolveDownloadTask(const TGlobalInfo& info, const TDownLoadTask& task, DownloadTarget& target,
                         std::string& errorMsg) {
  target = {};
  switch (task.DownType) {
    case kTemplateResource: {
      target.url = FillTemplate(info.FTempLateUrl + "?key=%s&s=%s", {task.FileName, task.sScale});
      // An empty template path makes the result start with "/", which substr(1) drops. For
      // example, key "abcdefghijkl" at "0.5000" gives "0.5000/abcd/ef/gh/ij/kl".
      const std::string relative = TemplateResourcePath("", task.sScale, task.FileName).substr(1);
      return LocalFileInside(info.FTemplatePath, relative, target, errorMsg);
    }
    case kFontFile:
      target.url = info.FFontsUrl + task.FileName;
      return LocalFileInside(info.FLocalTmpFontsDirRoot, task.FileName, target, errorMsg);
    case kFontThumb:
      target.url = FillTemplate(info.FTempLateUrl + "?key=%s", {task.FileName});
      return LocalFileInside(info.FLocalTmpFontsDirRoot, task.FileName, target, errorMsg);
    case kProductThumb:
      // Only this kind takes its full address from the task. An empty name passes the check and
      // leaves name empty, which means nothing to fetch.
      target.url = task.Url;
      if (!task.FileName.empty() && !IsSafeFileName(task.FileName)) {
        errorMsg = "name outside its folder: " + task.FileName;
        return false;
      }
      target.name = task.FileName;
      target.localFile = info.FProdutsInfoPath + task.FileName;
      return true;
    default:
      errorMsg = "unknown download kind " + std::to_string(task.DownType);
      return false;
  }
}

}  // namespace albumist
