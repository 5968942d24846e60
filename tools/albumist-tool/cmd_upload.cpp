// upload-entry and upload-manager: the upload worker and the upload manager's logic without a
// window. The login ticket may come on standard input ("-") so that it stays off the command
// line, where other users of the machine could read it.
#include <iostream>
#include <mutex>

#include "foundation/textutils.h"
#include "command.h"
#include "store/maindata.h"
#include "upload/managerloop.h"
#include "upload/uploadmanager.h"
#include "upload/uploadworker.h"

namespace albumist::tool {

namespace {

struct UploadArgs {
  // Every argument that is not a known option lands here in order; each command checks the count
  // itself.
  std::vector<std::string> positional;
  bool untilIdle = false;
  double pauseScale = 1.0;
};

// "--pauses F" multiplies every pause and timer interval (tests shrink them).
bool ParseUploadArgs(const std::vector<std::string>& args, UploadArgs& parsed) {
  for (size_t i = 0; i < args.size(); ++i) {
    // Options may appear anywhere among the positional arguments.
    if (args[i] == "--until-idle") {
      parsed.untilIdle = true;
    } else if (args[i] == "--pauses" && i + 1 < args.size()) {
      try {
        // std::stod takes a leading number and ignores the rest, so "2x" gives 2; text with no
        // number throws and becomes a usage error.
        parsed.pauseScale = std::stod(args[++i]);
      } catch (const std::exception&) {
        return false;
      }
      // Zero is accepted, which makes every pause zero; only negative factors are refused.
      if (parsed.pauseScale < 0) return false;
    } else {
      parsed.positional.push_back(args[i]);
    }
  }
  return true;
}

std::string TicketOf(const std::string& arg) {
  if (arg != "-") return arg;
  std::string line;
  std::getline(std::cin, line);
  // Unlike SecretArgument, the line read here is passed through Trim rather than only losing a
  // final \r.
  return Trim(line);
}

// The worker's manager when there is none: the database directly, nothing to show.
class DirectPort : public UploadTaskPort {
 public:
  explicit DirectPort(TMainData& data) : data(data) {}
  // Never asks the worker to stop; the try count lives only in this object and starts at 0.
  bool AbortRequested() override { return false; }
  int TryCount() override { return tries; }
  void SetTryCount(int count) override { tries = count; }
  // States and upload flags go straight to the database, while the end, caption and progress calls
  // are dropped.
  void SetTaskState(const std::string& RARID, int State) override { data.SetUploadState(RARID, State); }
  void ServerWorkUploadFlagAdd(const std::string& ServerWorkId) override { data.ServerWorkUploadFlagAdd(ServerWorkId); }
  void EndTask(const std::string&) override {}
  void SetCaption(const std::string&) override {}
  void SetProgressMax(int) override {}
  void SetProgressPosition(int) override {}
  void SetAttemptRunning(bool) override {}

 private:
  TMainData& data;
  int tries = 0;
};

Registration uploadEntry("upload-entry", "RARID TICKET|- USERID [--pauses FACTOR]", [](Context& ctx) {
  UploadArgs args;
  // --until-idle belongs to upload-manager only and is refused here.
  if (!ParseUploadArgs(ctx.args, args) || args.positional.size() != 3 || args.untilIdle)
    return UsageError(ctx, "upload-entry");
  auto data = OpenData(ctx);
  if (!data) return 1;
  CardRow entry;
  std::string errorMsg;
  // RARID must name an existing cart row.
  if (!data->FindCard(args.positional[0], entry, errorMsg)) return Fail(ctx, errorMsg);
  UploadWorkerOptions options;
  options.timing = UploadTiming{}.Scaled(args.pauseScale);
  options.ticket = TicketOf(args.positional[1]);
  options.userId = args.positional[2];
  options.echo = [&ctx](const std::string& line) { ctx.out << line << "\n" << std::flush; };
  DirectPort port(*data);
  // Runs one upload of this entry on the calling thread, then the row is read again so the printed
  // state is the one the worker left in the database.
  TUploadThread(ctx.app.config, ctx.app.log, options, port).UploadWork(entry);
  if (!data->FindCard(entry.RARID, entry, errorMsg)) return Fail(ctx, errorMsg);
  ctx.out << "state " << entry.State << " uploadflag " << entry.uploadflag << "\n";
  return 0;
});

Registration uploadManager("upload-manager", "TICKET|- USERID [--until-idle] [--pauses FACTOR]", [](Context& ctx) {
  UploadArgs args;
  if (!ParseUploadArgs(ctx.args, args) || args.positional.size() != 2) return UsageError(ctx, "upload-manager");
  auto data = OpenData(ctx);
  if (!data) return 1;
  UploadManagerOptions options;
  options.timing = UploadTiming{}.Scaled(args.pauseScale);
  options.ticket = TicketOf(args.positional[0]);
  options.userId = args.positional[1];
  // The lock keeps echoed lines whole when echo is called from more than one thread.
  std::mutex printing;
  options.echo = [&](const std::string& line) {
    std::lock_guard lock(printing);
    ctx.out << line << "\n" << std::flush;
  };
  MainThreadPump pump;
  {
    UploadTaskManager manager(ctx.app.config, *data, ctx.app.log, ctx.app.ports, pump.Port(), options);
    manager.OpenTaskList();
    // With --until-idle the timers are asked to stop once there is nothing left to do; the same
    // scaled timing is used as for the manager.
    RunManagerTimers(manager, pump, {options.timing, args.untilIdle});
  }
  std::vector<CardRow> rows;
  std::string errorMsg;
  if (!data->ListCards(CardSelection::All, rows, errorMsg)) return Fail(ctx, errorMsg);
  // The final state of every cart row, space separated, as RARID, State and uploadflag.
  for (const CardRow& row : rows) ctx.out << row.RARID << ' ' << row.State << ' ' << row.uploadflag << '\n';
  return 0;
});

}  // namespace

}  // namespace albumist::tool
