#pragma once
// The upload manager's command line: "UPLOAD address port account password ticket userId".
// The design client puts "-" where the password and the login ticket go, because any user of
// the machine can read a command line; the ticket travels in the started process's
// environment (readable by its owner only).
#include <string>
#include <vector>

#include "services/accountservicetypes.h"

namespace albumist {

inline constexpr const char* kUploadVerb = "UPLOAD";
inline constexpr const char* kTicketVariable = "ALBUMIST_UPLOAD_TICKET";
inline constexpr const char* kWithheld = "-";

struct UploadManagerArgs {
  std::string FSAddress;
  int FSPort = 0;
  std::string FSAccount;
  std::string FSPass;
  std::string FSSOTicketValue;
  std::string FUserID;
};

// Reads arguments 2 to 7 (`arguments` without the program name: "UPLOAD" first). False when
// the port is missing or not a number, which ends the manager. A withheld ticket is taken
// from `ticketFromEnvironment`.
bool ParseUploadCommandLine(const std::vector<std::string>& arguments, const std::string& ticketFromEnvironment,
                            UploadManagerArgs& args);

// The manager's values for the logged-in user (a port that is no number gives 0).
UploadManagerArgs UploadManagerArgsOf(const regsvc::ClientUser& user);

// The arguments the design client starts the manager with (secrets withheld).
std::vector<std::string> UploadCommandLine(const UploadManagerArgs& args);

}  // namespace albumist
