#pragma once
// The branding values of "config.xml": shop name, start picture, shop links and chat accounts,
// each stored enciphered. The file itself is the store's (store/brandingfiles.h).
#include <string>

#include "model/catalogue.h"

namespace albumist {

// What the main window shows; every text is empty when its value was absent.
struct TBrandingValues {
  bool FileRead = false;           // config.xml existed and was read
  std::string Title;               // application title and main window caption
  std::string IndexPath;           // the start picture (already stored in FIndexPath)
  std::string Url;                 // web-site link of the status bar
  std::string UrlCaption;          // Urllabel + Url
  std::string TaoBaoUrl;           // shop link of the status bar
  std::string TaoBaoCaption;       // TaoBaolabel + TaoBaoUrl
  std::string QQ;                  // QQ contact pictures shown with this hint when not empty
  std::string WW;                  // WangWang contact pictures likewise
};

// Deciphers the eight values in place with `decKey` (texts in `codePage`); a value that cannot be deciphered
// becomes empty, i.e. absent.
void DecipherClientConfig(TClientConfig& config, const std::string& decKey, const std::string& codePage);

// The texts of a deciphered configuration (FileRead and IndexPath are left to the caller, who
// knows the file and the program folder).
TBrandingValues BrandingValuesOf(const TClientConfig& config);

}  // namespace albumist
