/*
 * Turns the enciphered config.xml values into what the main window shows. DecipherClientConfig
 * rewrites the eight fields in place, and BrandingValuesOf then copies whatever they hold, so it
 * must run after deciphering.
 */
#include "model/branding.h"

#include "foundation/textcipher.h"

namespace albumist {

void DecipherClientConfig(TClientConfig& config, const std::string& decKey, const std::string& codePage) {
  for (std::string* value : {&config.Title, &config.IndexPicUrl, &config.Url, &config.TaoBaoUrl, &config.QQ,
                             &config.WW, &config.Urllabel, &config.TaoBaolabel})
    *value = DecipherSetting(*value, decKey, codePage);
}

TBrandingValues BrandingValuesOf(const TClientConfig& config) {
  TBrandingValues values;
  values.Title = config.Title;
  // A link and its caption are set together only when the link is non-empty, so a label whose link
  // is absent never appears on its own.
  if (!config.Url.empty()) {
    values.Url = config.Url;
    values.UrlCaption = config.Urllabel + config.Url;
  }
  if (!config.TaoBaoUrl.empty()) {
    values.TaoBaoUrl = config.TaoBaoUrl;
    values.TaoBaoCaption = config.TaoBaolabel + config.TaoBaoUrl;
  }
  values.QQ = config.QQ;
  values.WW = config.WW;
  return values;
}

}  // namespace albumist
