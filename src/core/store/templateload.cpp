#include "store/templateload.h"

#include <map>
#include <memory>
#include <optional>

#include "foundation/fileutils.h"
#include "foundation/log.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "model/xmlpersistent.h"
#include "services/resourcedownloader.h"
#include "services/tmpoperations.h"
#include "store/cataloguefiles.h"
#include "store/defaultpages.h"

namespace albumist {
namespace {

// The document text of `obj` under `rootName` with the byte-order mark, replacing `path`.
bool SaveXmlFile(std::string_view rootName, const TMPersistent& obj, const std::string& path, std::string& errorMsg) {
  std::string text;
  if (!TMXMLPersistent::ObjToXMLText(rootName, obj, text, errorMsg)) return false;
  return WriteFileAtomically(path, kUtf8Bom + text, errorMsg);
}

// The template: the local copy when it reads, else the service's, kept for the next time.
std::unique_ptr<TBook> ObtainTemplate(const AppContext& app, int32_t templateId, std::string& errorMsg) {
  const std::string path = TemplateFilePath(app.config, templateId);
  auto local = std::make_unique<TBook>();
  if (TMXMLPersistent::LoadObjFromXMLFile(*local, path)) return local;
  std::unique_ptr<TBook> fetched;
  if (!FetchTemplate(app.config, templateId, fetched, errorMsg)) return nullptr;
  if (!fetched) {
    errorMsg = kTemplateInfoError;
    return nullptr;
  }
  // A template that cannot be kept is still good for this design; it is fetched again next time.
  if (std::string why; !SaveTemplateXML(app.config, templateId, *fetched, why))
    WriteLog(app.log, "SaveTemplateXML:" + why);
  return fetched;
}

std::unique_ptr<TFontsClass> ObtainServerFonts(const AppContext& app, std::string& errorMsg) {
  auto local = std::make_unique<TFontsClass>();
  if (TMXMLPersistent::LoadObjFromXMLFile(*local, app.config.FLocalTmpFontsDirRoot + kAllFontsFileName)) return local;
  std::unique_ptr<TFontsClass> fetched;
  if (!FetchServerFonts(app.config, fetched, errorMsg)) return nullptr;
  if (!fetched) {
    errorMsg = kFontListError;
    return nullptr;
  }
  if (std::string why; !SaveServerFonts(app.config, *fetched, why)) WriteLog(app.log, "SaveServerFonts:" + why);
  return fetched;
}

}  // namespace

bool ParseDiyParams(const std::string& param, DiyParams& params, std::string& errorMsg) {
  std::map<std::string, std::string> values;
  for (const std::string& item : SplitDelimitedText(param)) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    values[item.substr(0, eq)] = item.substr(eq + 1);  // the last one given wins
  }
  const auto valueOf = [&](const char* key) -> const std::string* {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
  };
  const std::string* t = valueOf("t");
  const std::string* gp = valueOf("gp");
  const std::string* p = valueOf("p");
  std::optional<int32_t> templateId = t ? ParseInt32(*t) : std::nullopt;
  std::optional<int32_t> productId = p ? ParseInt32(*p) : std::nullopt;
  double price = 0;
  if (!templateId || !productId || !gp || !TextToDouble(*gp, price)) {
    errorMsg = kDiyParamsError;
    return false;
  }
  params = DiyParams{*templateId, price, *productId};
  return true;
}

void ForgetStoredTemplates(const TGlobalInfo& info) {
  const std::string templates = WithTrailingSlash(info.FLocalTemplateDirRoot) + "XML";
  if (FolderExists(templates)) DeleteFolder(templates, true);
}

std::string TemplateFilePath(const TGlobalInfo& info, int32_t templateId) {
  return WithTrailingSlash(info.FLocalTemplateDirRoot) + "XML/" + std::to_string(templateId) + ".xml";
}

bool SaveTemplateXML(const TGlobalInfo& info, int32_t templateId, const TBook& book, std::string& errorMsg) {
  return SaveXmlFile("Book", book, TemplateFilePath(info, templateId), errorMsg);
}

bool SaveFontsXML(const TGlobalInfo& info, const TFontsClass& fonts, std::string& errorMsg) {
  return SaveXmlFile("FontsClass", fonts, WithTrailingSlash(info.FLocalTmpFontsDirRoot) + kUsableFontsFileName,
                     errorMsg);
}

void KeepInstalledFonts(const TFontsClass& fonts, const InstalledFontNames& installed, TFontsClass& usable) {
  usable.fonts.Clear();
  for (const auto& font : fonts.fonts) {
    if (!installed.Contains(font.FontName)) continue;
    AssignObject(usable.fonts.Add(), font);
  }
}

bool LoadTemplate(const AppContext& app, const TemplateLoadOptions& options, TWorkInfo& work, std::string& errorMsg) {
  errorMsg.clear();
  std::unique_ptr<TBook> book = ObtainTemplate(app, options.templateId, errorMsg);
  if (!book) return false;
  std::unique_ptr<TFontsClass> fonts = ObtainServerFonts(app, errorMsg);
  if (!fonts) return false;
  if (options.onFetched) options.onFetched();
  // The downloader reports its own failures; a false here is a cancel.
  if (!DownloadWorkResources(app, *book, *fonts)) return false;
  // Grown here rather than in the designer, so that the first save, the caption and the
  // photo-slot question count the pages the customer is shown.
  if (work.workmode == twCreate) FillDefaultPages(*book, DefaultPageCount(work.ProdArgs, options.productPageCount));
  work.book = std::move(book);
  // Asked after the downloads, which may have installed some of the shop's fonts.
  TFontsClass usable;
  KeepInstalledFonts(*fonts, InstalledFontNames::OfSystem(), usable);
  if (std::string why; !SaveFontsXML(app.config, usable, why)) WriteLog(app.log, "SaveFontsXML:" + why);
  return true;
}

}  // namespace albumist
