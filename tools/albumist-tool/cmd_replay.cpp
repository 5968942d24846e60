// designer-replay: a designer session without a window. Each line of the transcript is one call
// of the movie (an <invoke> text), "# SaveCallBack 0|1" / "# Export" (the tool bar's buttons) or
// "# Leave" (the close check, which may ask "保存作品?");
// the replies and the host's calls to the movie are printed in order, one line each. Dialog answers come from
// --answer NAME=VALUE; the login ticket, when given, is the first line of standard input. A page's
// changes are its "WorkChanged" calls, as any other line of calls.
#include <unistd.h>

#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "foundation/workid.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "command.h"
#include "designer/designsession.h"
#include "designer/photoprintsession.h"
#include "model/xmlpersistent.h"
#include "services/tmpoperations.h"
#include "store/cataloguefiles.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "store/workreopen.h"

namespace albumist::tool {
namespace {

// One output line per reply or call: line breaks inside are written as \r and \n.
std::string OneLine(const std::string& text) { return ReplaceAll(ReplaceAll(text, "\r", "\\r"), "\n", "\\n"); }

struct ReplayArgs {
  bool photoPrint = false;
  std::string workId;
  int productId = 0;
  int templateId = 0;
  std::map<std::string, std::string> answers;
  std::string transcript;
};

bool ParseReplayArgs(const std::vector<std::string>& args, ReplayArgs& parsed) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--photo-print") {
      parsed.photoPrint = true;
    } else if (arg == "--work" && hasValue) {
      parsed.workId = args[++i];
    } else if ((arg == "--product" || arg == "--template") && hasValue) {
      auto number = ParseInt32(args[++i]);
      if (!number) return false;
      (arg == "--product" ? parsed.productId : parsed.templateId) = *number;
    } else if (arg == "--answer" && hasValue) {
      const std::string& answer = args[++i];
      const size_t equals = answer.find('=');
      if (equals == std::string::npos) return false;
      parsed.answers[answer.substr(0, equals)] = answer.substr(equals + 1);
    } else if (parsed.transcript.empty() && !arg.starts_with("--")) {
      parsed.transcript = arg;
    } else {
      return false;
    }
  }
  return !parsed.transcript.empty() && (parsed.workId.empty() != (parsed.productId == 0));
}

// The work the session designs: a saved one reopened, or a new one from the catalogue and the
// shop's template.
bool MakeWork(Context& ctx, TMainData& data, const ReplayArgs& args, std::unique_ptr<TWorkInfo>& work) {
  const TGlobalInfo& info = ctx.app.config;
  work = std::make_unique<TWorkInfo>(info);
  std::string errorMsg;
  if (!args.workId.empty()) {
    LocalGoodRow row;
    if (!WorkId::Parse(args.workId) || !data.FindWork(args.workId, row, errorMsg)) {
      ctx.err << "no such work: " << args.workId << "\n";
      return false;
    }
    // A photo-print session wants no document, whatever the row says.
    if (args.photoPrint) row.GoodType = 1;
    TWorkStep step = twsDesign;
    if (!ReopenLocalWork(info, row, work, step, errorMsg)) {
      ctx.err << errorMsg << "\n";
      return false;
    }
    if (!work->book) work->book = std::make_unique<TBook>();
    return true;
  }
  auto catalogue = ReadStoredProductsInfo(info);
  work->GrenProdsInfo(*catalogue, info.FManuInfo, args.productId, args.templateId);
  for (const auto& product : catalogue->listProduct)
    if (product.prod_id == args.productId) work->ProdArgs = product.strParm;
  if (args.photoPrint) {
    work->GoodType = 1;
    work->book = std::make_unique<TBook>();
    return true;
  }
  if (!FetchTemplate(info, args.templateId, work->book, errorMsg)) {
    ctx.err << errorMsg << "\n";
    return false;
  }
  return true;
}

int DesignerReplay(Context& ctx) {
  ReplayArgs args;
  if (!ParseReplayArgs(ctx.args, args)) return UsageError(ctx, "designer-replay");
  std::ifstream transcript(args.transcript);
  if (!transcript) return Fail(ctx, "cannot read " + args.transcript);
  auto answer = [&args](const std::string& name) -> std::optional<std::string> {
    auto found = args.answers.find(name);
    return found == args.answers.end() ? std::nullopt : std::optional<std::string>(found->second);
  };
  if (!isatty(STDIN_FILENO)) {
    std::string ticket;
    if (std::getline(std::cin, ticket) && !ticket.empty()) {
      ctx.app.config.FCookieValue = ticket;
      ctx.app.config.FLogined = true;
    }
  }

  MainThreadPump pump;
  ctx.app.mainThread = pump.Port();
  ctx.app.progressDialogs = [&pump] { return std::make_unique<WaitingProgress>(&pump); };
  std::ostream& out = ctx.out;
  ctx.app.ports.warning = [&out](const std::string& m, const std::string&) { out << "warning: " << m << "\n"; };
  ctx.app.ports.info = [&out](const std::string& m, const std::string&) { out << "info: " << m << "\n"; };
  ctx.app.ports.askYesNo = [&out, answer](const std::string& m, const std::string&, int) {
    const bool yes = answer("yesno").value_or("no") == "yes";
    out << "question: " << m << " -> " << (yes ? "yes" : "no") << "\n";
    return yes;
  };

  auto database = OpenData(ctx);
  if (!database) return 1;
  TMainData& data = *database;
  std::unique_ptr<TWorkInfo> work;
  if (!MakeWork(ctx, data, args, work)) return 1;

  std::deque<std::function<void()>> deferred;
  DesignPorts ports;
  ports.callFunction = [&out](const std::string& request) { out << "host: " << OneLine(request) << "\n"; };
  ports.deferOnce = [&deferred](int, std::function<void()> task) { deferred.push_back(std::move(task)); };
  ports.editSaveName = [answer](std::string& name) {
    if (auto given = answer("name")) name = *given;
    return true;
  };
  ports.chooseFolder = [answer](const std::string&) { return answer("folder"); };
  ports.choosePhotos = [answer](const std::string&) {
    auto files = answer("files");
    return files ? Split(*files, ',') : std::vector<std::string>{};
  };
  ports.exportDialog = [answer](ExportOrder& o) {
    for (auto [name, field] : std::initializer_list<std::pair<const char*, std::string*>>{
             {"export.orderno", &o.orderNo}, {"export.address", &o.contact.address}, {"export.name", &o.workName},
             {"export.tel", &o.contact.telephone}, {"export.qq", &o.contact.qq}, {"export.ww", &o.contact.ww},
             {"export.member", &o.memberName}, {"export.realname", &o.contact.realUserName}, {"export.size", &o.sizeName},
             {"export.remark", &o.contact.remark}})
      if (auto given = answer(name)) *field = *given;
    return !Trim(o.orderNo).empty();
  };
  ports.materialsDialog = [answer](int32_t, int32_t, const std::string&, auto onChoice) {
    if (auto type = answer("material.type")) onChoice(*type, answer("material.keys").value_or(""));
  };
  ports.addUploadTask = [&out](const std::string& id) { out << "upload-task: " << id << "\n"; };
  ports.setNextWorkStep = [&out](TWorkStep step) { out << "next-step: " << static_cast<int>(step) << "\n"; };
  // Without a ticket on standard input nobody logs in: a cart stops after this line.
  ports.runLogin = [&out] { out << "login: nobody\n"; };
  ports.previewDialog = [&out](const std::string& folder, const PreviewLayout& layout) {
    out << "preview: " << folder << (layout.showsPicture ? " picture" : " movie") << "\n";
  };

  std::unique_ptr<DesignSession> design;
  std::unique_ptr<PhotoPrintSession> prints;
  DesignerHost* host = nullptr;
  if (args.photoPrint)
    host = (prints = std::make_unique<PhotoPrintSession>(ctx.app, data, *work, ports)).get();
  else
    host = (design = std::make_unique<DesignSession>(ctx.app, data, *work, ports)).get();
  if (design) design->exportTimings = {std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
  auto busy = [&] { return design ? design->Submitting() : prints->Submitting(); };
  // After each line: the deferred work and whatever the workers hand back, until all is quiet.
  auto settle = [&] {
    for (int round = 0; round < 6000; ++round) {
      pump.RunUntil([&] { return !deferred.empty(); }, std::chrono::milliseconds(busy() ? 50 : 0));
      if (deferred.empty() && !busy() && pump.RunPending() == 0) return;
      while (!deferred.empty()) {
        auto task = std::move(deferred.front());
        deferred.pop_front();
        task();
      }
    }
  };

  std::string line;
  while (std::getline(transcript, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("# SaveCallBack ") || line == "# Export") {
      const std::string toCard = line == "# Export" ? "1" : line.substr(15);
      if (design) design->AddToCart(toCard, line == "# Export");
      if (prints) prints->AddToCart(toCard);
    } else if (line == "# Leave") {
      host->CheckCanClose();
    } else if (line.starts_with("<")) {
      const std::string reply = host->FlashCall(line);  // boxes the call shows come first
      out << "reply: " << OneLine(reply) << "\n";
    } else {
      continue;
    }
    settle();
  }
  out << "work: " << work->workid.Text() << "\n";
  return 0;
}

const Registration kReplay("designer-replay",
                           "[--photo-print] [--work WORKID | --product P --template T] [--answer NAME=VALUE]... TRANSCRIPT",
                           DesignerReplay);

}  // namespace
}  // namespace albumist::tool
