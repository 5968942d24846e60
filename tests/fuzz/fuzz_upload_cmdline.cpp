// The upload manager's command line, the input's NUL bytes separating the arguments (the
// program name not included). What parses must give the same values when the design client
// writes its command line again.
#include <string>
#include <vector>

#include "support/fuzzsupport.h"
#include "upload/uploadcommandline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  const std::vector<std::string> arguments = fuzz::SplitAtNul(fuzz::AsText(data, size));
  UploadManagerArgs args;
  if (!ParseUploadCommandLine(arguments, "ticket", args)) return 0;

  UploadManagerArgs again;
  const std::vector<std::string> written = UploadCommandLine(args);
  fuzz::Expect(ParseUploadCommandLine(written, "ticket", again), "the written command line does not parse");
  auto shown = [](const std::string& value) { return value.empty() ? std::string(kWithheld) : value; };
  fuzz::Expect(again.FSPort == args.FSPort, "the port changes: " + std::to_string(args.FSPort));
  fuzz::ExpectSameText(shown(args.FSAddress), again.FSAddress, "the address changes");
  fuzz::ExpectSameText(shown(args.FSAccount), again.FSAccount, "the account changes");
  fuzz::ExpectSameText(args.FUserID, again.FUserID, "the user id changes");
  fuzz::ExpectSameText("ticket", again.FSSOTicketValue, "the withheld ticket is not taken from the environment");
  return 0;
}
