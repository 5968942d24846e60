/*
 * Builds a client program folder at the given path: it creates the folder, symlinks each build
 * directory the client reads beside its executable, hard-links the built executable into it, and
 * writes a configuration pointing at a shop. Processes started from that hard link are found and
 * ended through the /proc helpers. The destructor ends any still running, so none outlives the
 * folder.
 */
#include "programfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "processes.h"
#include "store/maindata.h"
#include "support/shopprocess.h"

namespace fs = std::filesystem;

namespace albumist::test {
namespace {

// What the client reads beside its executable, as the build lays it out.
constexpr const char* kBesideTheExecutable[] = {"movies", "Skin", "style", "ElectronicAlbum"};

}  // namespace

ClientProgramFolder::ClientProgramFolder(std::string folder)
    : path(folder.empty() || folder.back() == '/' ? folder : folder + "/") {
  std::error_code ec;
  fs::create_directories(path, ec);
  const fs::path bin(ALBUMIST_BIN_DIR);
  // Each step runs only while ec is clear, so the first failure skips the rest and is the one
  // reported below.
  for (const char* name : kBesideTheExecutable) {
    if (!ec) fs::create_directory_symlink(bin / name, path + name, ec);
  }
  if (!ec) fs::create_hard_link(bin / "albumist", Executable(), ec);
  if (ec) ADD_FAILURE() << "the program folder " << path << " cannot be made: " << ec.message();
}

ClientProgramFolder::~ClientProgramFolder() { EndManagers(); }

std::string ClientProgramFolder::Database() const { return path + kDatabaseFile; }

void ClientProgramFolder::PointAt(const ShopProcess& shop) const {
  const std::string page = "http://" + shop.Host() + "/clientpage/";
  // Every page address is built from the shop's host, and the entries are separated by \r\n.
  WriteClientConfig(path, shop,
                    "UIUrlLeft=" + page + "category.aspx\r\nWebRegUrl=" + page + "Register.aspx\r\n" +
                        "WebForgetPasswordUrl=" + page + "ForgetPassword.aspx\r\nLabelVersion=拾光印记 演示版\r\n" +
                        "LabelVersionUrl=http://" + shop.Host() + "/\r\n");
}

std::vector<pid_t> ClientProgramFolder::RunningManagers() const { return ProcessesRunning(Executable()); }

void ClientProgramFolder::EndManagers() const { EndProcessesRunning(Executable()); }

}  // namespace albumist::test
