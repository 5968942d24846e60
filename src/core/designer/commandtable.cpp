/*
 * Holds the two fixed command tables and runs movie calls against them. A CommandTable copies each
 * signature with an empty handler, and Bind attaches handlers by name. Dispatch decodes a request,
 * finds its entry and checks the argument count and kinds. It then calls the handler and keeps its
 * reply only for text commands.
 */
#include "designer/commandtable.h"

#include "foundation/textutils.h"

namespace albumist {
namespace {

CommandSignature Command(std::string name, std::vector<CommandParam> params, ResultKind result) {
  return {std::move(name), std::move(params), result};
}

constexpr ParamKind kText = ParamKind::Text;
constexpr ParamKind kInt = ParamKind::Integer;

// Only the Text and Integer argument kinds can match; any other decoded kind fails the whole call.
bool Matches(const CommandParam& param, const MovieArgument& argument) {
  switch (argument.kind) {
    case MovieArgument::Kind::Text:
      return param.kind == ParamKind::Text;
    case MovieArgument::Kind::Integer:
      return param.kind == ParamKind::Integer;
    default:
      return false;
  }
}

}  // namespace

const std::vector<CommandSignature>& WorkDesignerCommands() {
  // Built once, on the first call, and shared by every table made from it; lookups ignore case, so
  // the first entry matching a name regardless of case is the one used.
  static const std::vector<CommandSignature> commands = {
      Command("GrenFont", {{"args", kText}, {"index", kInt}}, ResultKind::Text),
      Command("GetTextImg", {{"workId", kText}, {"textId", kText}, {"textFormat", kText}}, ResultKind::Text),
      Command("LoadEditorConfig", {}, ResultKind::Text),
      Command("GetTemplate", {}, ResultKind::Text),
      Command("getEmptyTemplate", {{"tmpId", kInt}}, ResultKind::Text),
      Command("GetFontsList", {}, ResultKind::Text),
      Command("ImportPhotos", {{"workId", kText}, {"scale", kText}, {"callBackFunName", kText}}, ResultKind::Flag),
      Command("SaveGood", {{"toCard", kText}, {"xmlBook", kText}, {"Base64Image", kText}}, ResultKind::Flag),
      Command("getMoreMaterial", {{"iType", kInt}, {"sizeid", kInt}, {"jsonSelectedKeys", kText}}, ResultKind::Flag),
      Command("PreViewWork", {{"preveiwxmkBook", kText}, {"Base64ImageList", kText}}, ResultKind::Flag),
      Command("SaveAllPreviewImg", {{"base64ImgList", kText}}, ResultKind::Flag),
      Command("RotateOneUserPhoto", {{"root", kText}, {"rflipcmd", kText}}, ResultKind::Flag),
      Command("TellDelphiReadyForSaveAllPreviewImg", {}, ResultKind::Flag),
      Command("WorkChanged", {}, ResultKind::Flag),
      Command("KeepJournal", {{"xmlBook", kText}}, ResultKind::Flag),
      Command("SaveCancelled", {}, ResultKind::Flag),
      Command("GetCalendarMonths", {{"year", kInt}, {"month", kInt}, {"count", kInt}}, ResultKind::Text),
  };
  return commands;
}

const std::vector<CommandSignature>& PhotoDesignerCommands() {
  static const std::vector<CommandSignature> commands = {
      Command("LoadEditorConfig", {}, ResultKind::Text),
      Command("GetPrintingGoods", {}, ResultKind::Text),
      Command("ImportPhotos", {{"workId", kText}, {"scale", kText}, {"callBackFunName", kText}}, ResultKind::Flag),
      Command("SavePrinting", {{"toCard", kText}, {"xmlBook", kText}, {"CoverImg", kText}, {"cardXML", kText}},
              ResultKind::Flag),
      Command("LoadWorks", {{"workid", kText}}, ResultKind::Text),
      Command("WorkChanged", {}, ResultKind::Flag),
  };
  return commands;
}

CommandTable::CommandTable(const std::vector<CommandSignature>& signatures) {
  // Every command starts unbound; Dispatch answers an unbound one with the empty reply.
  for (const auto& signature : signatures) entries.push_back({signature, nullptr});
}

bool CommandTable::Bind(std::string_view name, CommandHandler handler) {
  // Only the first entry whose name matches is bound; binding the same name again replaces its
  // handler.
  for (auto& entry : entries)
    if (EqualsIgnoreCaseAscii(entry.signature.name, name)) {
      entry.handler = std::move(handler);
      return true;
    }
  return false;
}

const CommandSignature* CommandTable::Find(std::string_view name) const {
  for (const auto& entry : entries)
    if (EqualsIgnoreCaseAscii(entry.signature.name, name)) return &entry.signature;
  return nullptr;
}

std::string CommandTable::Dispatch(std::string_view requestText) const {
  MovieRequest request;
  if (!DecodeMovieRequest(requestText, request)) return "";
  for (const auto& entry : entries) {
    // The first entry with the request's name decides the call; the loop never falls through to a
    // later one.
    if (!EqualsIgnoreCaseAscii(entry.signature.name, request.name)) continue;
    // The argument count must equal the parameter count exactly, so handlers may index their
    // arguments without checks, e.g. ImportPhotos reads a[0] to a[2].
    if (!entry.handler || request.arguments.size() != entry.signature.params.size()) return "";
    for (size_t i = 0; i < request.arguments.size(); ++i)
      if (!Matches(entry.signature.params[i], request.arguments[i])) return "";
    std::string reply;
    try {
      if (!entry.handler(request.arguments, reply)) return "";
    } catch (...) {
      return "";
    }
    // A flag command's reply text is dropped; a text command returns whatever the handler put in
    // reply, even an empty string.
    return entry.signature.result == ResultKind::Text ? reply : "";
  }
  return "";
}

}  // namespace albumist
