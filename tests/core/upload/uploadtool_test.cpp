// The tool's upload commands as their own processes against the demo shop, and the upload
// manager killed at random moments: it must never lose a photo and never send one again that
// the shop had acknowledged.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "foundation/fileutils.h"
#include "foundation/listfile.h"
#include "foundation/textutils.h"
#include "support/toolrunner.h"
#include "uploadfixtures.h"

namespace albumist::test {
namespace {

std::string FileIdOf(const std::string& path) {
  return ToLowerAscii(path.substr(NormalizeSeparators(path).find_last_of('/') + 1));
}

class UploadToolTest : public UploadTest {
 protected:
  std::vector<std::string> ToolArgs(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--program-folder", info->ProgramFolder()});
    return args;
  }
  // Waits until the shop has stored no further post for a while: a post it was holding back
  // when its sender died lands late, and must be counted with that sender's run.
  void WaitForPostsToSettle() const {
    using namespace std::chrono_literals;
    const auto guard = std::chrono::steady_clock::now() + 10s;
    size_t seen = shop->StoredPosts().size();
    auto still = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - still < 400ms && std::chrono::steady_clock::now() < guard) {
      std::this_thread::sleep_for(20ms);
      const size_t now = shop->StoredPosts().size();
      if (now != seen) {
        seen = now;
        still = std::chrono::steady_clock::now();
      }
    }
  }
};

TEST_F(UploadToolTest, UploadEntryReadsTheTicketFromStandardInputAndPrintsItsLog) {
  ASSERT_TRUE(ToolIsBuilt());
  const CardRow entry = MakeEntry({.photos = {"IMG_7.JPG"}});
  ToolResult r = RunTool(ToolArgs({"upload-entry", entry.RARID, "-", userId, "--pauses", "0"}), ticket + "\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("开始上传文件：img_7.jpg\n上传文件成功：img_7.jpg\n作品[我们的相册]上传成功\n"), std::string::npos)
      << r.out;
  EXPECT_TRUE(EndsWith(r.out, "state 1 uploadflag 1\n")) << r.out;

  // A refused report: four attempts, each logged, and the entry stays failed.
  const CardRow other = MakeEntry({.photos = {"b.jpg"}});
  r = RunTool(ToolArgs({"upload-entry", other.RARID, "not-a-ticket", userId, "--pauses", "0"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Split(r.out, '\n').size(), 1 + 1 + 4 + 1 + 1u) << r.out;  // start, success, 4 reports, state
  EXPECT_TRUE(EndsWith(r.out, "state -1 uploadflag 0\n")) << r.out;

  for (const auto& args : std::vector<std::vector<std::string>>{
           {"upload-entry", entry.RARID, "-"}, {"upload-entry", "no-such-key", ticket, userId}, {"upload-manager", "-"}}) {
    r = RunTool(ToolArgs(args), ticket + "\n");
    EXPECT_EQ(r.exitCode, 1) << args[0];
  }
}

TEST_F(UploadToolTest, UploadManagerUntilIdleUploadsTheQueueAndListsEveryRow) {
  ASSERT_TRUE(ToolIsBuilt());
  const CardRow queued = MakeEntry({.photos = {"a.jpg"}, .uploadflag = -1});
  const CardRow tooOften = MakeEntry({.photos = {"b.jpg"}, .State = -1, .uploadflag = 10});
  const ToolResult r = RunTool(ToolArgs({"upload-manager", "-", userId, "--until-idle", "--pauses", "0.01"}), ticket);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(EndsWith(r.out, queued.RARID + " 1 1\n" + tooOften.RARID + " -1 10\n")) << r.out;
  EXPECT_EQ(shop->StoredPosts(), std::vector<std::string>{"a.jpg"});
}

// albumist-tool as a child with the ticket on its standard input and its output in a file.
class ManagerProcess {
 public:
  ManagerProcess(const std::vector<std::string>& args, const std::string& input, const std::string& outPath) {
    int in[2];
    if (pipe(in) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      close(in[1]);
      int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(out, 1);
      dup2(out, 2);
      std::vector<char*> argv;
      const std::string tool = ToolPath();
      argv.push_back(const_cast<char*>(tool.c_str()));
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(tool.c_str(), argv.data());
      _exit(127);
    }
    close(in[0]);
    if (write(in[1], input.data(), input.size()) < 0) ADD_FAILURE() << "cannot hand over the ticket";
    close(in[1]);
  }
  ~ManagerProcess() {
    if (pid > 0 && !ended) Kill();
  }
  // True when it ended on its own before the kill.
  bool Kill() {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return ended = true;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ended = true;
    return false;
  }
  int Wait(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        Kill();
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ended = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid = -1;
  bool ended = false;
};

TEST_F(UploadToolTest, AManagerKilledAtRandomMomentsLosesNoPhotoAndResendsNoAcknowledgedOne) {
  ASSERT_TRUE(ToolIsBuilt());
  EntryContents contents;
  for (int i = 1; i <= 30; ++i) contents.photos.push_back("photo" + std::to_string(100 + i) + ".jpg");
  contents.photoWidth = 200;
  contents.photoHeight = 150;
  const CardRow entry = MakeEntry(contents);
  // Each post takes a moment at the shop, so that kills land while photos are in flight.
  shop->AddFault("delay", "/PicInterFace/ClientPhotoUpload.aspx", "60", 100000);

  const auto args = ToolArgs({"upload-manager", "-", userId, "--until-idle", "--pauses", "0.01"});
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  // Until the copies are made a run gets up to 2 s, so that compression can finish; after that
  // up to 0.6 s, a few photos' worth, so that the kills fall among the posts.
  std::uniform_int_distribution<int> compressing(20, 2000), sending(20, 600);
  SCOPED_TRACE("seed " + std::to_string(seed));

  struct Run {
    std::set<std::string> acknowledged;  // cup.txt when the run started
    size_t postsBefore;
  };
  std::vector<Run> runs;
  auto acknowledged = [&] {
    std::set<std::string> ids;
    for (const auto& path : ListLines(entry, kSentListName)) ids.insert(FileIdOf(path));
    return ids;
  };
  int endedOnItsOwn = 0;
  for (int kill = 0; kill < 20; ++kill) {
    runs.push_back({acknowledged(), shop->StoredPosts().size()});
    ManagerProcess manager(args, ticket + "\n", dir.File("manager.out"));
    const bool compressed = FileExists(CompressFolder(entry) + kSendListName);
    std::this_thread::sleep_for(std::chrono::milliseconds(compressed ? sending(random) : compressing(random)));
    if (manager.Kill()) ++endedOnItsOwn;
    // A post the shop was still holding back lands now, so each run's posts stay its own.
    WaitForPostsToSettle();
    // Whatever the moment, the send list is whole or absent and names only finished copies.
    const auto sendList = ListLines(entry, kSendListName);
    EXPECT_TRUE(sendList.empty() || sendList.size() == 30u) << sendList.size();
    for (const auto& path : sendList) EXPECT_GT(GetFileSizeOf(path), 0) << path;
  }
  runs.push_back({acknowledged(), shop->StoredPosts().size()});
  ManagerProcess last(args, ticket + "\n", dir.File("manager.out"));
  EXPECT_EQ(last.Wait(std::chrono::seconds(120)), 0);
  runs.push_back({acknowledged(), shop->StoredPosts().size()});

  const std::vector<std::string> posts = shop->StoredPosts();
  std::set<std::string> stored(posts.begin(), posts.end());
  EXPECT_EQ(stored.size(), 30u) << "every photo reached the shop";
  EXPECT_EQ(runs.back().acknowledged.size(), 30u);
  for (size_t k = 0; k + 1 < runs.size(); ++k) {
    std::set<std::string> earlier(posts.begin(), posts.begin() + runs[k].postsBefore);
    int resent = 0;
    for (size_t i = runs[k].postsBefore; i < runs[k + 1].postsBefore; ++i) {
      EXPECT_EQ(runs[k].acknowledged.count(posts[i]), 0u) << "run " << k << " sent the acknowledged " << posts[i];
      if (earlier.count(posts[i])) ++resent;
    }
    EXPECT_LE(resent, 1) << "run " << k;
  }
  EXPECT_LE(posts.size(), 30u + runs.size()) << "at most the photo in flight again per run";
  const CardRow after = Row(entry.RARID);
  EXPECT_EQ(after.State, kStateUploaded);
  // The finished-rounds counter is written a pause after the state, so a kill in between leaves
  // it uncounted; an uploaded entry is never taken up again, so only the state matters.
  EXPECT_GE(after.uploadflag, 0);
  RecordProperty("runs_that_ended_before_their_kill", endedOnItsOwn);
  std::string progress;
  for (const Run& run : runs) progress += std::to_string(run.acknowledged.size()) + "/" + std::to_string(run.postsBefore) + " ";
  RecordProperty("acknowledged_and_posts_per_run", progress);
}

}  // namespace
}  // namespace albumist::test
