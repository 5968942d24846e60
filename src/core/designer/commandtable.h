#pragma once
// The commands a designer movie may call: names looked up without regard to letter case, each
// with its parameter kinds and result kind. A call runs only with exactly the arguments its
// command takes; flags and every failure answer with an empty reply.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/movierequest.h"

namespace albumist {

enum class ParamKind { Text, Integer };
enum class ResultKind { Text, Flag };

struct CommandParam {
  std::string name;
  ParamKind kind = ParamKind::Text;
};

struct CommandSignature {
  std::string name;
  std::vector<CommandParam> params;
  ResultKind result = ResultKind::Flag;
};

// The commands of the work designer ("editor.swf") and of the photo-print designer, in the
// order of their tables. Both end with "WorkChanged", which a page calls whenever the customer
// changes the work, so that leaving asks to save what a save has not yet kept; the work designer
// also takes "KeepJournal" with the page's book text after a change, kept beside the work so
// that a crash loses nothing, and "SaveCancelled", the page's answer to a "SaveCallBack" it will
// not carry out (the customer went back to edit), so that the host stops waiting for the work.
// "GetCalendarMonths" answers a calendar work's page with the days of `count` months from
// year/month on, as JSON (CalendarMonthsJson), to lay its month grids out from.
const std::vector<CommandSignature>& WorkDesignerCommands();
const std::vector<CommandSignature>& PhotoDesignerCommands();

// What a command does with its checked arguments. For a text command `reply` is the whole
// reply text; false ends the call with an empty reply.
using CommandHandler = std::function<bool(const std::vector<MovieArgument>& args, std::string& reply)>;

class CommandTable {
 public:
  // `signatures` are every command the table can run; Bind gives each its handler.
  explicit CommandTable(const std::vector<CommandSignature>& signatures);
  // False for a name the table does not list.
  bool Bind(std::string_view name, CommandHandler handler);

  // The reply to one movie call. A handler that throws gives the empty reply as well.
  std::string Dispatch(std::string_view requestText) const;

  const CommandSignature* Find(std::string_view name) const;

 private:
  struct Entry {
    CommandSignature signature;
    CommandHandler handler;
  };
  std::vector<Entry> entries;
};

}  // namespace albumist
