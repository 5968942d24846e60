#pragma once
// A command's "--name VALUE" options and "--flag" switches.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "foundation/numbertext.h"
#include "foundation/textutils.h"

namespace albumist::tool {

// False from Ok() for anything unknown or a value missing.
class Options {
 public:
  Options(const std::vector<std::string>& args, const std::vector<std::string>& valued,
          const std::vector<std::string>& switches) {
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& arg = args[i];
      if (std::find(switches.begin(), switches.end(), arg) != switches.end()) {
        values[arg] = "";
      } else if (std::find(valued.begin(), valued.end(), arg) != valued.end() && i + 1 < args.size()) {
        values[arg] = args[++i];
      } else {
        ok = false;
      }
    }
  }
  bool Ok() const { return ok; }
  bool Has(const std::string& name) const { return values.count(name) != 0; }
  std::string Text(const std::string& name) const { return Has(name) ? values.at(name) : ""; }
  // Zero when absent; false when present and not a number.
  bool Number(const std::string& name, int& value) const {
    value = 0;
    if (!Has(name)) return true;
    auto parsed = ParseInt32(values.at(name));
    if (!parsed) return false;
    value = *parsed;
    return true;
  }

 private:
  std::map<std::string, std::string> values;
  bool ok = true;
};

}  // namespace albumist::tool
