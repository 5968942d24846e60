/*
 * Converts upload-manager settings to and from a command line. The client builds the line with the
 * secrets replaced by "-", and the manager parses it back, taking the ticket from its environment.
 */
#include "upload/uploadcommandline.h"

#include "foundation/numbertext.h"

namespace albumist {

bool ParseUploadCommandLine(const std::vector<std::string>& arguments, const std::string& ticketFromEnvironment,
                            UploadManagerArgs& args) {
  // A missing argument reads as an empty string, so a short line still parses as long as index 2
  // holds a number.
  auto argument = [&](size_t n) { return n < arguments.size() ? arguments[n] : std::string(); };
  const auto port = ParseInt32(argument(2));
  if (!port) return false;
  args.FSAddress = argument(1);
  args.FSPort = *port;
  args.FSAccount = argument(3);
  args.FSPass = argument(4);
  // Only the ticket is swapped for the environment value. Every other field takes its argument
  // text as it is, "-" included.
  args.FSSOTicketValue = argument(5) == kWithheld ? ticketFromEnvironment : argument(5);
  args.FUserID = argument(6);
  return true;
}

UploadManagerArgs UploadManagerArgsOf(const regsvc::ClientUser& user) {
  UploadManagerArgs args;
  args.FSAddress = user.FSAddress.Value();
  args.FSPort = ParseInt32(user.FSPort.Value()).value_or(0);
  args.FSAccount = user.FSAccount.Value();
  args.FSPass = user.FSPass.Value();
  args.FSSOTicketValue = user.SSOTicketValue.Value();
  args.FUserID = std::to_string(user.UserId);
  return args;
}

std::vector<std::string> UploadCommandLine(const UploadManagerArgs& args) {
  // An empty address or account becomes "-" so that the argument positions stay fixed. Password
  // and ticket are always sent as "-".
  return {kUploadVerb, args.FSAddress.empty() ? kWithheld : args.FSAddress, std::to_string(args.FSPort),
          args.FSAccount.empty() ? kWithheld : args.FSAccount, kWithheld, kWithheld, args.FUserID};
}

}  // namespace albumist
