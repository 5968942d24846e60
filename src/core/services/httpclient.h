#pragma once
// HTTP for every subsystem: downloads, SOAP calls and the photo upload. One libcurl handle per
// call, so any thread may call at any time. Nothing here throws.
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace albumist {

struct HttpOptions {
  // Longest wait for the next bytes of the answer (and for the connection); 0 = library default.
  long readTimeoutMs = 0;
  std::string userAgent;
  bool followRedirects = true;
  // Extra request headers, each "Name: value".
  std::vector<std::string> headers;
  // A stop request aborts the transfer at once (no answer, errorMsg kTransferStopped). Without
  // one, the stop token of the background job the call runs on is used.
  std::stop_token stop;
};

inline constexpr const char* kTransferStopped = "the transfer was stopped";

struct HttpResponse {
  long status = 0;  // 0 when no answer arrived
  std::string body;
  std::string contentType;
  // Empty when an answer arrived (whatever its status); otherwise why none did.
  std::string errorMsg;

  bool Answered() const { return errorMsg.empty(); }
  bool IsOk() const { return Answered() && status == 200; }
};

struct MultipartField {
  std::string name;
  std::string value;
};

struct MultipartFile {
  std::string fieldName;
  std::string fileName;  // as announced to the server
  std::string path;      // local file sent as the part's content
  std::string contentType = "application/octet-stream";
};

// Percent-encodes every byte that may not stand in a URL (blanks, controls, non-ASCII, and
// " < > \ ^ ` { | }); everything else, "%" included, stays, so an encoded URL is left alone.
std::string EncodeUrl(const std::string& url);

HttpResponse HttpGet(const std::string& url, const HttpOptions& options = {});
HttpResponse HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      const HttpOptions& options = {});
// multipart/form-data with the given text fields followed by one file part.
HttpResponse HttpPostMultipart(const std::string& url, const std::vector<MultipartField>& fields,
                               const MultipartFile& file, const HttpOptions& options = {});

// Requests that share their connections: a worker fetching many files from one host keeps the
// connection open between them. One thread at a time.
class HttpSession {
 public:
  HttpSession();
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // GET with the body written to `file` (created or truncated) whatever the status; the
  // response's body stays empty. The caller decides what to keep.
  HttpResponse GetToFile(const std::string& url, const std::string& file, const HttpOptions& options = {});
  // New connections the last request had to open (0 when it reused one).
  long ConnectionsOpened() const;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles;
};

}  // namespace albumist
