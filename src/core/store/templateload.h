#pragma once
// Opening a product for design: its design parameters, and the template with the fonts and
// pictures it needs, taken from the local template folder or fetched once and kept there.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/appcontext.h"
#include "model/workmodel.h"
#include "services/downloadlists.h"
#include "store/workinfo.h"

namespace albumist {

inline constexpr const char* kDiyParamsError = "模板参数错误";
inline constexpr const char* kTemplateInfoError = "模版信息错误";
inline constexpr const char* kFontListError = "字体列表错误";
inline constexpr const char* kUsableFontsFileName = "font.xml";

// The three values a design needs from a product's parameter text.
struct DiyParams {
  int32_t templateId = 0;  // t
  double price = 0;        // gp
  int32_t productId = 0;   // p
};

// `param`: key=value items in the client's delimited-list form (commas or blanks separate,
// double quotes group). t, gp and p are required and must be numbers; other keys are ignored;
// a key given twice counts with its last value; keys are case-sensitive. On failure the error
// is kDiyParamsError and `params` is left as it was.
bool ParseDiyParams(const std::string& param, DiyParams& params, std::string& errorMsg);

// "<template folder>XML/<id>.xml".
std::string TemplateFilePath(const TGlobalInfo& info, int32_t templateId);
// The template refresh's first step: the stored templates' folder goes with its subfolders, so
// every template is fetched again at its next use. The fonts and pictures stay.
void ForgetStoredTemplates(const TGlobalInfo& info);
// The template as the local copy: root element "Book", replaced atomically.
bool SaveTemplateXML(const TGlobalInfo& info, int32_t templateId, const TBook& book, std::string& errorMsg);
// The fonts the designer may offer, as "font.xml" (root element "FontsClass") in the template
// font folder.
bool SaveFontsXML(const TGlobalInfo& info, const TFontsClass& fonts, std::string& errorMsg);
// The entries of `fonts` whose font is installed, in list order.
void KeepInstalledFonts(const TFontsClass& fonts, const InstalledFontNames& installed, TFontsClass& usable);

struct TemplateLoadOptions {
  int32_t templateId = 0;
  // Runs once the template and font list are at hand, before the downloads start (the page
  // takes its busy notice down then, as the download dialog shows progress of its own).
  std::function<void()> onFetched;
  // The catalogue's page count of the work's product: a new work starts with that many pages
  // when its parameter text gives no "dip=" (0: the template's own count).
  int32_t productPageCount = 0;
};

// The template: the local copy, else the template service's (kept as the local copy); the
// server font list: "Allfonts.xml", else the service's (kept there); then the pictures and
// fonts they need. On success the template becomes `work`'s book (a new work's grown to its
// product's default page count, see FillDefaultPages) and the installed fonts are
// written to "font.xml". False with the user-facing text (empty when the user cancelled the
// downloads, which the download dialog has reported already); `work` keeps its book then.
bool LoadTemplate(const AppContext& app, const TemplateLoadOptions& options, TWorkInfo& work, std::string& errorMsg);

}  // namespace albumist
