// Plain HTTP: URL encoding, downloads to files, redirects and the multipart upload.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <stop_token>
#include <thread>

#include "foundation/fileutils.h"
#include "services/httpclient.h"
#include "services/urldownload.h"
#include "support/loopbackserver.h"
#include "support/refusingport.h"
#include "support/silentpeer.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

// Routes are registered first and the loopback server is started last. The handlers run on the
// server's threads, so every record of paths, agents and uploads is made under the mutex.
class FileHost : public ::testing::Test {
 protected:
  FileHost() {
    // Answers 404 for missing.txt; for any other name, the body names the file asked for, so a
    // download's content shows which URL it really reached.
    server.Get("/files/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex);
        paths.push_back(req.path);
        agents.push_back(req.get_header_value("User-Agent"));
      }
      if (req.matches[1] == "missing.txt") {
        res.status = 404;
        res.set_content("not here", "text/plain");
        return;
      }
      res.set_content("content of " + std::string(req.matches[1]), "application/octet-stream");
    });
    server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      // Promises a kilobyte, sends a tenth of it, then drops the connection.
      res.set_content_provider(1000, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write(std::string(100, 'x').data(), 100);
        return false;
      });
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/files/target.bin"); });
    // Records every multipart part as name|filename|content, text fields included.
    server.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      for (const auto& [name, file] : req.files) uploads.push_back(name + "|" + file.filename + "|" + file.content);
      res.set_content("ok:" + req.get_file_value("fileid").content, "text/plain");
    });
    running = std::make_unique<test::LoopbackServer>(server);
    port = running->Port();
  }
  std::string Url(const std::string& path) const { return running->Url(path); }

  httplib::Server server;
  std::unique_ptr<test::LoopbackServer> running;
  int port = 0;
  std::mutex mutex;
  std::vector<std::string> paths, agents, uploads;
  test::TempDir folder;
};

// Spaces and the UTF-8 bytes of non-ASCII characters are percent-encoded, and so are the listed
// unsafe ASCII marks, with uppercase hex. ':', '/', '?', '&', '=' and '#' are kept, and an
// existing %20 is not encoded a second time.
TEST(UrlEncoding, OnlyCharactersNotAllowedInAUrlAreEncoded) {
  EXPECT_EQ(EncodeUrl("http://h/a b/字.png?key=x&s=0.5#f"), "http://h/a%20b/%E5%AD%97.png?key=x&s=0.5#f");
  EXPECT_EQ(EncodeUrl("http://h/a%20b"), "http://h/a%20b") << "already encoded stays";
  EXPECT_EQ(EncodeUrl("x\"<>\\^`{|}"), "x%22%3C%3E%5C%5E%60%7B%7C%7D");
}

// The server sees the decoded path with its space and Chinese characters. Every request carries
// the fixed browser User-Agent. A 404 fails with the status in error and leaves the earlier file
// as it was, a redirect is followed to its target, and a refused connection creates no file.
TEST_F(FileHost, DownloadWritesTheBodyOnlyOnStatus200) {
  const std::string target = folder.File("sub/settings.xml");
  std::string error;
  ASSERT_TRUE(DownloadUrlToFile(Url("/files/印刷 设置.xml"), target, error)) << error;
  std::string body;
  ASSERT_TRUE(ReadFileBytes(target, body));
  EXPECT_EQ(body, "content of 印刷 设置.xml");
  EXPECT_EQ(paths.back(), "/files/印刷 设置.xml");
  EXPECT_EQ(agents.back(), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)");

  EXPECT_FALSE(DownloadUrlToFile(Url("/files/missing.txt"), target, error));
  EXPECT_NE(error.find("404"), std::string::npos) << error;
  ASSERT_TRUE(ReadFileBytes(target, body));
  EXPECT_EQ(body, "content of 印刷 设置.xml") << "a failed download leaves the file";

  EXPECT_TRUE(DownloadUrlToFile(Url("/moved"), folder.File("moved.bin"), error));
  ASSERT_TRUE(ReadFileBytes(folder.File("moved.bin"), body));
  EXPECT_EQ(body, "content of target.bin");

  EXPECT_FALSE(DownloadUrlToFile("http://" + test::RefusingHost() + "/unreachable", folder.File("x"), error));
  EXPECT_FALSE(FileExists(folder.File("x")));
}

// A target with no file name, whether empty, a folder, or ending in '/' or '\\', counts as done:
// the call returns true, no request is made and no folder is created.
TEST_F(FileHost, APathWithoutFileNameMakesNoRequest) {
  for (const std::string& path : {std::string(), folder.Path(), folder.File("nofile/"), folder.File("sub\\")}) {
    std::string error;
    EXPECT_TRUE(DownloadUrlToFile(Url("/files/a.txt"), path, error)) << path;
  }
  std::lock_guard lock(mutex);
  EXPECT_TRUE(paths.empty()) << paths.size() << " requests";
  EXPECT_FALSE(FileExists(folder.File("nofile")));
}

// A file standing where a folder is needed, or a folder standing where the file goes, makes the
// download fail with a message. Neither is replaced, and no leftover whose name contains ".~"
// remains.
TEST_F(FileHost, AFileThatCannotBeWrittenIsAFailedDownload) {
  folder.Write("blocker", "a file where a folder is needed");
  ASSERT_TRUE(EnsureFolder(folder.File("taken")));
  folder.Write("taken/inside.txt", "kept");
  for (const char* name : {"blocker/settings.xml", "taken"}) {
    std::string error;
    EXPECT_FALSE(DownloadUrlToFile(Url("/files/a.txt"), folder.File(name), error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  EXPECT_EQ(folder.Read("blocker"), "a file where a folder is needed");
  EXPECT_EQ(folder.Read("taken/inside.txt"), "kept");
  std::vector<std::string> partial;
  FindFilesContaining(folder.Path(), ".~", partial);
  EXPECT_TRUE(partial.empty()) << partial.front();
}

// ConnectionsOpened reads 1 after the first download and 0 after the second, so the second reused
// the open connection. A transfer cut short keeps the old file and creates no new one.
TEST_F(FileHost, ASessionKeepsItsConnectionAndACutTransferLeavesNothing) {
  HttpSession session;
  std::string error;
  ASSERT_TRUE(DownloadUrlToFile(session, Url("/files/a.txt"), folder.File("a.txt"), error)) << error;
  EXPECT_EQ(session.ConnectionsOpened(), 1);
  ASSERT_TRUE(DownloadUrlToFile(session, Url("/files/b.txt"), folder.File("b.txt"), error)) << error;
  EXPECT_EQ(session.ConnectionsOpened(), 0) << "the second download opened a connection of its own";
  EXPECT_EQ(folder.Read("b.txt"), "content of b.txt");

  folder.Write("cut.bin", "the previous version");
  EXPECT_FALSE(DownloadUrlToFile(session, Url("/cut"), folder.File("cut.bin"), error));
  EXPECT_FALSE(DownloadUrlToFile(session, Url("/cut"), folder.File("fresh.bin"), error));
  EXPECT_EQ(folder.Read("cut.bin"), "the previous version");
  EXPECT_FALSE(FileExists(folder.File("fresh.bin"))) << "half a file would pass for a download next time";
  std::vector<std::string> partial;
  FindFilesContaining(folder.Path(), ".~", partial);
  EXPECT_TRUE(partial.empty()) << partial.front();

  // The session is still good after a failure.
  EXPECT_TRUE(DownloadUrlToFile(session, Url("/files/c.txt"), folder.File("c.txt"), error)) << error;
}

// The two-minute read timeout means only the stop request can end the transfer within the
// ten-second wait. The loop waits, at most ten seconds, until the peer has seen the request, so
// the stop lands during the transfer and not before it.
TEST(HttpStop, AStopRequestAbortsATransferThePeerNeverAnswers) {
  test::SilentPeer peer;
  std::stop_source stopSource;
  HttpOptions options;
  options.readTimeoutMs = 120000;
  options.stop = stopSource.get_token();
  auto transfer = std::async(std::launch::async, [&] { return HttpGet(peer.Url("/slow"), options); });
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (peer.RequestsStarted() == 0 && std::chrono::steady_clock::now() < guard)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(peer.RequestsStarted(), 1) << "the request never reached the peer";
  stopSource.request_stop();
  ASSERT_EQ(transfer.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the transfer did not stop";
  HttpResponse response = transfer.get();
  EXPECT_FALSE(response.Answered());
  EXPECT_EQ(response.errorMsg, kTransferStopped);

  // A stop that came first makes no request at all.
  HttpResponse refused = HttpGet(peer.Url("/never"), options);
  EXPECT_EQ(refused.errorMsg, kTransferStopped);
  EXPECT_EQ(peer.RequestsStarted(), 1);
}

// Both text fields and the file arrive as parts, three in all, and the file's bytes, a NUL among
// them, arrive unchanged under its non-ASCII name. The reply echoes the fileid field.
TEST_F(FileHost, MultipartPostCarriesFieldsAndOneFile) {
  const std::string photo = folder.Write("照片.jpg", std::string("\xFF\xD8\x00\x01", 4));
  HttpResponse response = HttpPostMultipart(Url("/upload"), {{"user", "u1"}, {"fileid", "abc"}},
                                            {"file", "照片.jpg", photo, "image/jpeg"});
  ASSERT_TRUE(response.Answered()) << response.errorMsg;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "ok:abc");
  ASSERT_EQ(uploads.size(), 3u);
  EXPECT_NE(std::find(uploads.begin(), uploads.end(), "file|照片.jpg|" + std::string("\xFF\xD8\x00\x01", 4)),
            uploads.end());

  // A file path that does not exist gives a response that is not OK.
  HttpResponse missing = HttpPostMultipart(Url("/upload"), {}, {"file", "x.jpg", folder.File("absent.jpg")});
  EXPECT_FALSE(missing.IsOk());
}

}  // namespace
}  // namespace albumist
