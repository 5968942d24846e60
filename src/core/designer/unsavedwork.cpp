#include "designer/unsavedwork.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <set>

#include "foundation/fileutils.h"
#include "foundation/numbertext.h"
#include "foundation/xmlwriter.h"
#include "designer/workjournal.h"
#include "model/xmlpersistent.h"
#include "store/workfiles.h"

namespace albumist {
namespace {

namespace fs = std::filesystem;

std::string CardPathOf(const std::string& workFolder) { return WithTrailingSlash(workFolder) + kNewWorkFileName; }

std::string CardText(const TWorkInfo& work) {
  std::string text(kUtf8Bom);
  XmlWriter xml(text);
  xml.Start("NewWork");
  xml.Element("saveName", work.saveBookName);
  xml.Element("ProdArgs", work.ProdArgs);
  xml.Element("Price", DoubleToText(work.price));
  xml.Element("GoodType", std::to_string(work.GoodType));
  xml.End("NewWork");
  return text;
}

// The card of the work's folder read into the work; false when it does not read.
bool ReadCard(TWorkInfo& work) {
  std::string text;
  pugi::xml_document doc;
  if (!ReadTextFile(CardPathOf(work.userWorkRoot), text) ||
      !doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
    return false;
  const pugi::xml_node card = doc.child("NewWork");
  if (!card) return false;
  work.workmode = twEdit;
  work.saveBookName = card.child_value("saveName");
  work.ProdArgs = card.child_value("ProdArgs");
  if (!TextToDouble(card.child_value("Price"), work.price)) work.price = 0;
  work.GoodType = ParseInt32(card.child_value("GoodType")).value_or(0);
  return true;
}

// The ids of the works my works lists; false when the rows cannot be read.
bool ListedWorkIds(TMainData& mainData, std::set<std::string>& ids) {
  std::vector<LocalGoodRow> rows;
  std::string errorMsg;
  if (!mainData.ListWorks(WorksQuery{}, rows, errorMsg)) return false;
  for (const auto& row : rows) ids.insert(row.WorkId);
  return true;
}

// True when the work has no row; false (with the reason) when it has one or the rows do not read.
bool HasNoRow(TMainData& mainData, const std::string& workId, std::string& errorMsg) {
  std::set<std::string> listed;
  if (!ListedWorkIds(mainData, listed)) {
    errorMsg = "the works of this computer cannot be read";
    return false;
  }
  if (!listed.contains(workId)) return true;
  errorMsg = "the work " + workId + " is one of my works";
  return false;
}

}  // namespace

bool KeepNewWorkCard(const TWorkInfo& work, std::string& errorMsg) {
  return EnsureFolder(work.userWorkRoot) && WriteProductInfo(work, errorMsg) &&
         WriteFileAtomically(CardPathOf(work.userWorkRoot), CardText(work), errorMsg);
}

std::vector<UnsavedNewWork> FindUnsavedNewWorks(const TGlobalInfo& info, TMainData& mainData,
                                                const std::string& openWorkId) {
  std::vector<std::pair<fs::file_time_type, UnsavedNewWork>> found;
  std::set<std::string> listed;
  if (!ListedWorkIds(mainData, listed)) return {};
  // The folder that holds every work folder.
  const fs::path worksRoot = fs::path(info.FWorkRoot).parent_path().parent_path();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(worksRoot, ec)) {
    const std::string name = entry.path().filename().string();
    const auto workId = WorkId::Parse(name);
    if (!workId || name == openWorkId || listed.contains(name) || !entry.is_directory(ec)) continue;
    TWorkInfo work(info, *workId);
    const std::string& folder = work.userWorkRoot;
    if (!HasJournal(folder) || !ReadCard(work)) continue;
    // A journal that is no work could not be restored: it is not offered.
    std::string xml, errorMsg;
    TBook book;
    if (!ConvertJournal(folder, xml, book, errorMsg)) continue;
    const auto written = fs::last_write_time(JournalPathOf(folder), ec);
    found.push_back({written, {*workId, folder, work.saveBookName}});
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UnsavedNewWork> works;
  for (auto& item : found) works.push_back(std::move(item.second));
  return works;
}

bool RestoreUnsavedNewWork(const TGlobalInfo& info, TMainData& mainData, const UnsavedNewWork& unsaved,
                           std::string& errorMsg) {
  if (!HasNoRow(mainData, unsaved.workId.Text(), errorMsg)) return false;
  TWorkInfo work(info, unsaved.workId);
  if (!ReadCard(work)) {
    errorMsg = "cannot read " + CardPathOf(work.userWorkRoot);
    return false;
  }
  const std::string& folder = work.userWorkRoot;
  // A description that does not read leaves it empty, as reopening a work does.
  TMXMLPersistent::LoadObjFromXMLFile(work.productinfo, folder + kProductInfoFileName);
  std::string xml;
  TBook book;
  if (!ConvertJournal(folder, xml, book, errorMsg)) return false;
  PhotoLists lists;
  if (ReadPhotoLists(folder, lists)) CopyImportedPhotosToDefault(folder, lists, nullptr);
  if (!WriteBookXml(folder, xml, errorMsg) || !mainData.SaveLocalGood(work, book, "", errorMsg)) return false;
  // Listed now; what made it findable as unsaved goes (a kill before this leaves a journal equal
  // to "book.xml", which reopening drops without a question).
  DiscardJournal(folder);
  std::error_code ec;
  fs::remove(CardPathOf(folder), ec);
  return true;
}

bool DiscardUnsavedNewWork(const TGlobalInfo& info, TMainData& mainData, const UnsavedNewWork& unsaved,
                           std::string& errorMsg) {
  if (!HasNoRow(mainData, unsaved.workId.Text(), errorMsg)) return false;
  DeleteFolder(unsaved.workId.Folder(info), true);
  return true;
}

}  // namespace albumist
