/*
 * Serves the work designer's movie: DesignSession binds every work-designer command to a handler.
 * Some handlers answer at once with XML or JSON text. Others store their arguments and run on a
 * deferred timer, so dialogs, downloads and callbacks to the movie happen after the call returns.
 * A journal of the page's book text is kept after each change, and OfferJournal restores it into
 * the work when the customer agrees. "SaveGood" starts one of two saves depending on whether the
 * host asked for the work. The album starts with the page's ready call, which shows progress and
 * calls SaveAllPreviewImgCallBack; SaveAllPreviewImg then writes the pictures and hides it.
 */
#include "designer/designsession.h"

#include <pugixml.hpp>

#include <algorithm>

#include "foundation/calendarmonth.h"
#include "foundation/fileutils.h"
#include "foundation/fonts.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "designer/albumwriter.h"
#include "designer/editorconfigreply.h"
#include "designer/movierequest.h"
#include "designer/textcommands.h"
#include "designer/unsavedwork.h"
#include "imaging/imageheader.h"
#include "model/xmlpersistent.h"
#include "services/downloadlists.h"
#include "services/resourcedownloader.h"
#include "store/cataloguefiles.h"
#include "store/photoimport.h"

namespace albumist {
namespace {

constexpr const char* kFontListFileName = "font.xml";

}  // namespace

DesignSession::DesignSession(const AppContext& app, TMainData& mainData, TWorkInfo& work, DesignPorts ports)
    : DesignerHost(app, mainData, work, std::move(ports), WorkDesignerCommands(), "SaveGood",
                   {"照片|*.jpg;*.jpeg;*.png;*.heic;*.heif;*.avif;*.webp;*.tif;*.tiff", true, true}),
      journal(app.log, work.userWorkRoot) {
  BindCommands();
}

// Both workers are destroyed here, save worker first, before the base destructor stores the photo
// lists.
DesignSession::~DesignSession() {
  saveWorker.reset();
  exportWorker.reset();
}

void DesignSession::BindCommands() {
  using Args = std::vector<MovieArgument>;
  table.Bind("GrenFont", [this](const Args& a, std::string& reply) {
    return GrenFont(app.config, app.log, a[0].text, a[1].number, reply);
  });
  table.Bind("GetTextImg", [this](const Args& a, std::string& reply) {
    return GetTextImg(app.config, app.log, a[1].text, a[2].text, reply);
  });
  table.Bind("LoadEditorConfig", [this](const Args&, std::string& reply) {
    reply = TextReply(LoadEditorConfig());
    return true;
  });
  table.Bind("GetTemplate", [this](const Args&, std::string& reply) {
    reply = TextReply(GetTemplateData());
    return true;
  });
  table.Bind("getEmptyTemplate", [this](const Args& a, std::string& reply) {
    reply = TextReply(GetEmptyTemplateData(a[0].number));
    return true;
  });
  table.Bind("GetFontsList", [this](const Args&, std::string& reply) {
    std::string xml;
    if (!GetFontsData(xml)) return false;
    reply = TextReply(xml);
    return true;
  });
  table.Bind("SaveGood", [this](const Args& a, std::string&) {
    // An answer to the host's "SaveCallBack" starts the save with the change count as handed over;
    // any other SaveGood is a save the page started itself.
    if (WorkWasAskedFor())
      BeforeCreateNewWork(a[0].text, a[1].text, a[2].text, Changes());
    else
      SaveWorkFromPage(a[0].text, a[1].text, a[2].text);
    return true;
  });
  table.Bind("SaveCancelled", [this](const Args&, std::string&) {
    // FIsExport is cleared only while a hand-over is awaited; CancelAskedSave does nothing
    // otherwise.
    if (AwaitingWork()) FIsExport = false;
    CancelAskedSave();
    return true;
  });
  table.Bind("KeepJournal", [this](const Args& a, std::string&) {
    // The card is attempted before the journal; a failed card is only logged, and the journal is
    // still kept.
    KeepCardOfNewWork();
    journal.Keep(a[0].text);
    return true;
  });
  table.Bind("getMoreMaterial", [this](const Args& a, std::string&) {
    return getMoreMaterial(a[0].number, a[1].number, a[2].text);
  });
  table.Bind("RotateOneUserPhoto", [this](const Args& a, std::string&) {
    std::string errorMsg;
    if (RotateOneUserPhoto(app.log, work.userWorkRoot, a[0].text, a[1].text, ImageLimitsOf(app.config), errorMsg)) return true;
    WriteLog(app.log, "RotateOneUserPhoto:" + errorMsg);
    return false;
  });
  table.Bind("PreViewWork", [this](const Args& a, std::string&) {
    PreViewWork(a[0].text, a[1].text);
    return true;
  });
  table.Bind("SaveAllPreviewImg", [this](const Args& a, std::string&) {
    SaveAllPreviewImg(a[0].text);
    return true;
  });
  table.Bind("TellDelphiReadyForSaveAllPreviewImg", [this](const Args&, std::string&) {
    SaveAllPreviewImgCallBack();
    return true;
  });
  table.Bind("GetCalendarMonths", [this](const Args& a, std::string& reply) {
    std::vector<CalendarMonth> months;
    std::string errorMsg;
    if (!ReadCalendarMonths(a[0].number, a[1].number, a[2].number, months, errorMsg)) {
      WriteLog(app.log, "GetCalendarMonths:" + errorMsg);
      return false;
    }
    reply = TextReply(CalendarMonthsJson(months));
    return true;
  });
}

void DesignSession::KeepCardOfNewWork() {
  // A work opened again has its row; a new one's journal needs what its row would hold.
  if (work.workmode != twCreate || newWorkCardName == work.saveBookName) return;
  std::string errorMsg;
  if (KeepNewWorkCard(work, errorMsg))
    newWorkCardName = work.saveBookName;
  else
    WriteLog(app.log, "保存新作品信息失败，原因：" + errorMsg);
}

void DesignSession::OfferJournal() {
  std::unique_ptr<TBook> restored;
  std::string errorMsg;
  switch (ReadJournal(work.userWorkRoot, restored, errorMsg)) {
    case JournalState::None:
      return;
    // Both an unusable and an unchanged journal are deleted; only an unusable one is logged.
    case JournalState::Unusable:
      WriteLog(app.log, "修改记录无法恢复，已删除，原因：" + errorMsg);
      journal.Discard();
      return;
    case JournalState::Unchanged:
      journal.Discard();
      return;
    case JournalState::Restorable:
      if (!AskYesNo(app.ports, kRestoreQuestion)) {
        journal.Discard();
        return;
      }
      // The journal stays until a save holds it: a second crash offers it again.
      work.book = std::move(restored);
      // Counts as a change, so Saved() turns false and closing asks to save the restored work.
      NoteChange();
      return;
  }
}

std::string DesignSession::LoadEditorConfig() const { return EditorConfigXml(app.config, work, true); }

std::string DesignSession::GetTemplateData() {
  // Without a book in memory the reply is empty.
  if (!work.book) return "";
  // The movie expects every text with a leading "a"; the document itself stays as it was.
  std::vector<std::string*> texts;
  // Pointers are gathered first so the same texts are prefixed and then restored; e.g. "Hi" is
  // sent as "aHi" and is "Hi" again afterwards, also when serialization fails and the reply is
  // empty.
  for (auto& page : work.book->Pages)
    for (auto& text : page.Texts) texts.push_back(&text.Text);
  for (auto* text : texts) text->insert(0, "a");
  std::string xml, errorMsg;
  if (!TMXMLPersistent::ObjToXMLText("Book", *work.book, xml, errorMsg)) xml.clear();
  for (auto* text : texts) text->erase(0, 1);
  return xml;
}

std::string DesignSession::GetEmptyTemplateData(int32_t tmpID) const {
  // For tmpID 5 this reads FLocalTemplateDirRoot + "XML/5.xml"; a missing file gives the empty
  // reply without a log line.
  const std::string path = app.config.FLocalTemplateDirRoot + "XML/" + std::to_string(tmpID) + ".xml";
  if (!FileExists(path)) return "";
  std::string text, errorMsg;
  TBook scratch;
  if (!ReadTextFile(path, text)) {
    WriteLog(app.log, "LoadEmptyTemplate_Error:cannot read " + path);
    return "";
  }
  // Read into a scratch work to prove the file is one.
  if (!TMXMLPersistent::LoadObjFromXMLText(text, scratch, errorMsg)) {
    WriteLog(app.log, "LoadEmptyTemplate_Error:" + errorMsg);
    return "";
  }
  return text;
}

bool DesignSession::GetFontsData(std::string& xml) const {
  std::string text, errorMsg;
  pugi::xml_document doc;
  pugi::xml_node root;
  if (!ReadTextFile(app.config.FLocalTmpFontsDirRoot + kFontListFileName, text) ||
      !TMXMLPersistent::ParseDocument(text, doc, root, errorMsg))
    return false;
  // The file's text is returned as read; the parse only rejects a list that is not well-formed
  // XML, which gives the empty reply.
  xml = text;
  return true;
}

bool DesignSession::getMoreMaterial(int32_t iType, int32_t sizeid, const std::string& jsonSelectedKeys) {
  FType = iType;
  FSizeId = sizeid;
  FjsonSelectedKeys = jsonSelectedKeys;
  // Deferred so the dialog or the font question opens after the movie call returns.
  Defer(kDeferMs, [this] { TimerGetMaterial(); });
  return true;
}

void DesignSession::TimerGetMaterial() {
  // The keys kMoreFontsKeys ask about a font update instead of opening the materials dialog.
  if (FjsonSelectedKeys == kMoreFontsKeys) {
    if (AskYesNo(app.ports, kFontUpdateQuestion)) UpdateFonts();
    return;
  }
  if (ports.materialsDialog)
    ports.materialsDialog(FType, FSizeId, FjsonSelectedKeys,
                          [this](const std::string& type, const std::string& keys) { onsendClientStrBack(type, keys); });
}

void DesignSession::onsendClientStrBack(const std::string& sType, const std::string& jsonSelectedKeys) {
  const std::optional<int32_t> type = ParseInt32(sType);
  // A type that is not a 32-bit integer drops the choice silently.
  if (!type) return;
  FType = *type;
  FjsonSelectedKeys = jsonSelectedKeys;
  Defer(kDeferMs, [this] { TimerGetMaterialBack(); });
}

void DesignSession::TimerGetMaterialBack() {
  // Semicolons in the chosen keys are rewritten as commas first, while the movie is answered with
  // the keys as the dialog sent them; without a book the download gets scale 0.
  const auto keys = SplitDelimitedText(ReplaceAll(FjsonSelectedKeys, ";", ","));
  const double scale = work.book ? work.book->Scale : 0;
  // A cancelled download sends nothing; files that failed are in the download error file.
  if (DownloadMaterials(app, keys, scale) && ports.callFunction)
    ports.callFunction(HostCall("getMoreMaterialBack", FType, FjsonSelectedKeys));
}

void DesignSession::UpdateFonts() {
  TFontsClass catalogue;
  std::vector<std::string> files;
  if (TMXMLPersistent::LoadObjFromXMLFile(catalogue, app.config.FLocalTmpFontsDirRoot + kAllFontsFileName)) {
    const InstalledFontNames installed = InstalledFontNames::OfSystem();
    // Only fonts not installed and with a file path are fetched, each path once even when several
    // fonts share it; an unreadable catalogue fetches nothing.
    for (const auto& font : catalogue.fonts)
      if (!installed.Contains(font.FontName) && !font.FontFilePath.empty() &&
          std::find(files.begin(), files.end(), font.FontFilePath) == files.end())
        files.push_back(font.FontFilePath);
  }
  if (!files.empty()) DownloadFonts(app, files);
}

void DesignSession::PreViewWork(const std::string& preveiwxmkBook, const std::string& Base64ImageList) {
  FpreveiwxmkBook = preveiwxmkBook;
  FBase64ImageList = Base64ImageList;
  Defer(kDeferMs, [this] { TimerGrenPreview(); });
}

void DesignSession::TimerGrenPreview() {
  // Runs on the deferred timer with the book and pictures stored by PreViewWork; the dialog gets
  // the written folder and its layout.
  const std::string folder = WritePreviewFolder(app.config, app.log, work.userWorkRoot, FpreveiwxmkBook, FBase64ImageList);
  if (ports.previewDialog) ports.previewDialog(folder, ReadPreviewLayout(folder));
}

void DesignSession::SaveAllPreviewImgCallBack() {
  // Progress starts at 1 of 10 before the movie is called, so the customer sees the wait;
  // SaveAllPreviewImg advances it per picture and hides it.
  ShowProgress(10, 1, "数据准备中，请稍候...");
  if (ports.callFunction) ports.callFunction(HostCall("SaveAllPreviewImgCallBack"));
}

void DesignSession::SaveAllPreviewImg(const std::string& base64ImgList) {
  const auto chosen = ports.chooseFolder ? ports.chooseFolder(kChooseFolderTitle) : std::nullopt;
  if (chosen) {
    AlbumRequest request;
    request.chosenFolder = *chosen;
    request.saveName = work.saveBookName;
    request.bookType = work.book ? work.book->BookType : 0;
    request.base64ImgList = base64ImgList;
    request.advance = [this] { AdvanceProgress(); };
    std::string folder, errorMsg;
    if (!SaveElectronicAlbum(app.config, app.log, request, folder, errorMsg)) WriteLog(app.log, "电子相册失败，原因：" + errorMsg);
  }
  // Hidden on every path: a cancelled folder choice, a failed save or a success.
  HideProgress();
}

void DesignSession::DoPreviewCallBack() {
  if (ports.callFunction) ports.callFunction(HostCall("PreviewCallBack"));
}

}  // namespace albumist
