/*
 * Builds INI text whose [Manage] section points all seven address keys at one host with CR LF
 * endings, then appends the extra lines unchanged.
 */
#include "support/clientsettings.h"

namespace albumist::test {

std::string ClientSettingsFor(const std::string& host, const std::string& extraLines) {
  std::string settings = "[Manage]\r\n";
  for (const char* key : {"RegUrl", "DiyUrl", "CookieDomain", "ShopUrl", "TmpGetImage", "TmpService", "UploadHost"})
    settings += std::string(key) + "=" + host + "\r\n";
  return settings + extraLines;
}

}  // namespace albumist::test
