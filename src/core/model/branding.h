#pragma once
// The optional branding file "config.xml" of the program folder: shop name, start picture,
// shop links and chat accounts, each stored enciphered.
#include <string>

#include "model/catalogue.h"

class TGlobalInfo;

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

// Reads "config.xml" into `config` and deciphers its eight values with FDecKey; a value that
// cannot be deciphered becomes empty. False when the file is missing or cannot be read (the
// object then stays as created).
bool ReadClientConfig(const TGlobalInfo& info, TClientConfig& config);

// Reads and deciphers "config.xml", makes the start picture named by IndexPicUrl the
// configuration's FIndexPath when that file exists in the program folder, and returns the
// values the main window applies.
TBrandingValues ApplyBranding(TGlobalInfo& info);

}  // namespace albumist
