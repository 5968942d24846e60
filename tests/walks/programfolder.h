#pragma once
// A client program folder of a walk, as an installation has it: what the client reads beside its
// executable (linked to the build's program folder), a configuration pointing at the shop, and
// the client's executable itself as a hard link, so that the upload manager the client starts
// runs from here, on this folder's database. The folder must be on the build's file system:
// hard links do not cross file systems.
#include <sys/types.h>

#include <string>
#include <vector>

namespace albumist::test {

class ShopProcess;

class ClientProgramFolder {
 public:
  // Made at `folder` (created with its parents); a failure fails the test.
  explicit ClientProgramFolder(std::string folder);
  // Ends the upload managers still running from the folder.
  ~ClientProgramFolder();
  ClientProgramFolder(const ClientProgramFolder&) = delete;
  ClientProgramFolder& operator=(const ClientProgramFolder&) = delete;

  // With a trailing "/".
  const std::string& Path() const { return path; }
  std::string File(const std::string& relative) const { return path + relative; }
  // The hard link of the client's executable.
  std::string Executable() const { return path + "albumist"; }
  // The local database the client and its upload manager share.
  std::string Database() const;

  // "AlbumistConfig.INI" with every shop address and page at the shop, as the demo has it.
  void PointAt(const ShopProcess& shop) const;

  // The upload managers (or any process) running from this folder's executable.
  std::vector<pid_t> RunningManagers() const;
  void EndManagers() const;

 private:
  std::string path;
};

}  // namespace albumist::test
