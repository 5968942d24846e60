/*
 * Wraps libcurl for GET, POST, multipart POST and downloads to a file. Each call builds a Request,
 * which sets the shared options on an easy handle and runs it through PerformStoppable, so a stop
 * token can cut it short. Free functions create their own handles; HttpSession reuses one pair so
 * connections persist. Failures come back in HttpResponse::errorMsg.
 */
#include "services/httpclient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include "foundation/backgroundworker.h"
#include "foundation/hex.h"

namespace albumist {
namespace {

void EnsureGlobalInit() {
  static std::once_flag once;
  // libcurl's global setup runs once per process, on whichever thread calls first.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
using MimeHandle = std::unique_ptr<curl_mime, MimeDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// Returning less than size*count would make libcurl fail the transfer, so every chunk is taken
// whole.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Ends a transfer that is moving data as soon as a stop is requested.
int AbortOnStop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

// Runs the transfer on a multi handle so that a stop request can wake the wait for the peer:
// libcurl alone would look at the progress callback only about once a second while nothing
// arrives.
// The multi handle holds the open connections, so a session keeps its own between requests.
CURLcode PerformStoppable(CURL* h, CURLM* multi, const std::stop_token& stop) {
  if (stop.stop_requested()) return CURLE_ABORTED_BY_CALLBACK;
  // A missing multi handle or a failed attach is reported as out of memory.
  if (!multi || curl_multi_add_handle(multi, h) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
  CURLcode result = CURLE_OK;
  {
    // curl_multi_wakeup ends a pending curl_multi_poll at once. The braces unregister this
    // callback before the handle is removed.
    std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
    while (true) {
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        result = CURLE_RECV_ERROR;
        break;
      }
      // When nothing is running, this transfer has finished. Its result is libcurl's queued
      // message, and a missing message counts as a receive error.
      if (running == 0) {
        int left = 0;
        CURLMsg* message = curl_multi_info_read(multi, &left);
        result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;
        break;
      }
      if (stop.stop_requested()) {
        result = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      // Waits at most one second for activity; a stop request wakes it earlier.
      if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
        result = CURLE_RECV_ERROR;
        break;
      }
    }
  }
  // Detaching lets a session attach the same easy handle again on its next request.
  curl_multi_remove_handle(multi, h);
  return result;
}

bool IsAllowedInUrl(unsigned char c) {
  // Controls, the space, DEL and every non-ASCII byte are encoded; for example, a space becomes
  // "%20".
  if (c <= 0x20 || c >= 0x7F) return false;
  switch (c) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
      return false;
    default:
      return true;
  }
}

// A request under construction: the handle with the options every call shares.
class Request {
 public:
  // A one-off request on handles of its own.
  Request(const std::string& url, const HttpOptions& options)
      : ownHandle((EnsureGlobalInit(), curl_easy_init())), ownMulti(curl_multi_init()) {
    // If either handle could not be created, handle stays null and Perform reports it.
    if (ownHandle && ownMulti) Prepare(ownHandle.get(), ownMulti.get(), url, options);
  }
  // A request on a session's handles: their options are reset, their connections kept.
  Request(CURL* sessionHandle, CURLM* sessionMulti, const std::string& url, const HttpOptions& options) {
    if (!sessionHandle || !sessionMulti) return;
    // Clears the previous request's options, such as its write target, but keeps the open
    // connections.
    curl_easy_reset(sessionHandle);
    Prepare(sessionHandle, sessionMulti, url, options);
  }

  CURL* Handle() const { return handle; }

  void AddHeader(const std::string& header) {
    // Once the list is non-empty, curl_slist_append returns the same head pointer. Releasing first
    // stops reset from freeing the list it just grew. On failure the list is unchanged.
    curl_slist* grown = curl_slist_append(headers.get(), header.c_str());
    if (grown) {
      headers.release();
      headers.reset(grown);
    }
  }

  // The body goes to `sink` instead of the response.
  void WriteBodyTo(std::FILE* sink) {
    if (!handle) return;
    // Must come after Prepare, since it replaces the AppendBody setting.
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, sink);
  }

  HttpResponse Perform() {
    if (!handle) {
      response.errorMsg = "cannot create an HTTP handle";
      return std::move(response);
    }
    CURL* h = handle;
    // Headers are attached here, so headers added after construction, such as HttpPost's, are
    // sent.
    if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    errorBuffer[0] = '\0';
    CURLcode code = PerformStoppable(h, multi, stop);
    // On failure any partial body is dropped. A requested stop overrides libcurl's message, which
    // otherwise comes from the error buffer or the code's generic text.
    if (code != CURLE_OK) {
      if (stop.stop_requested())
        response.errorMsg = kTransferStopped;
      else
        response.errorMsg = errorBuffer[0] ? std::string(errorBuffer) : curl_easy_strerror(code);
      response.body.clear();
      return std::move(response);
    }
    // Status is read only after a finished transfer, so a failed call keeps status 0.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    char* type = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) response.contentType = type;
    return std::move(response);
  }

 private:
  static size_t WriteToFile(char* data, size_t size, size_t count, void* sink) {
    // A short write returns fewer bytes than offered, which makes libcurl abort the download.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(sink)) * size;
  }

  void Prepare(CURL* h, CURLM* m, const std::string& url, const HttpOptions& options) {
    handle = h;
    multi = m;
    encodedUrl = EncodeUrl(url);
    // libcurl is given pointers to stop, response.body and errorBuffer, so the Request must stay
    // in place until Perform ends.
    stop = options.stop.stop_possible() ? options.stop : CurrentStopToken();
    curl_easy_setopt(h, CURLOPT_URL, encodedUrl.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // required for use from worker threads
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &AbortOnStop);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &stop);
    // Without this, libcurl never calls AbortOnStop.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    if (options.followRedirects) {
      curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(h, CURLOPT_MAXREDIRS, 15L);
    }
    if (options.readTimeoutMs > 0) {
      // A read time-out: give up when no byte arrived for that long.
      curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.readTimeoutMs);
      curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
      // Example: 2500 ms gives a 3-second window below 1 byte per second; 300 ms is raised to 1
      // second.
      curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, std::max(1L, (options.readTimeoutMs + 999) / 1000));
    }
    if (!options.userAgent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, options.userAgent.c_str());
    for (const auto& header : options.headers) AddHeader(header);
  }

  EasyHandle ownHandle;
  MultiHandle ownMulti;
  CURL* handle = nullptr;
  CURLM* multi = nullptr;
  HeaderList headers;
  std::string encodedUrl;
  std::stop_token stop;
  HttpResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

std::string EncodeUrl(const std::string& url) {
  std::string out;
  out.reserve(url.size());
  for (unsigned char c : url) {
    if (IsAllowedInUrl(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HexDigit(c >> 4, HexCase::Upper);
      out += HexDigit(c, HexCase::Upper);
    }
  }
  return out;
}

HttpResponse HttpGet(const std::string& url, const HttpOptions& options) {
  Request request(url, options);
  if (request.Handle()) curl_easy_setopt(request.Handle(), CURLOPT_HTTPGET, 1L);
  return request.Perform();
}

struct HttpSession::Handles {
  EasyHandle easy;
  MultiHandle multi;
};

HttpSession::HttpSession() : handles(std::make_unique<Handles>()) {
  EnsureGlobalInit();
  handles->easy.reset(curl_easy_init());
  handles->multi.reset(curl_multi_init());
}

HttpSession::~HttpSession() = default;

HttpResponse HttpSession::GetToFile(const std::string& url, const std::string& file, const HttpOptions& options) {
  Request request(handles->easy.get(), handles->multi.get(), url, options);
  // If the file cannot be opened, nothing is sent.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!sink) {
    HttpResponse failed;
    failed.errorMsg = "cannot write " + file;
    return failed;
  }
  request.WriteBodyTo(sink.get());
  if (request.Handle()) curl_easy_setopt(request.Handle(), CURLOPT_HTTPGET, 1L);
  HttpResponse response = request.Perform();
  // release passes the file to this fclose, so it is not closed twice. A close error replaces the
  // message only when an answer arrived, so a transfer failure keeps its own reason.
  if (std::fclose(sink.release()) != 0 && response.Answered()) response.errorMsg = "cannot write " + file;
  return response;
}

long HttpSession::ConnectionsOpened() const {
  long opened = 0;
  // libcurl's count for the most recent transfer on the session's easy handle.
  if (handles->easy) curl_easy_getinfo(handles->easy.get(), CURLINFO_NUM_CONNECTS, &opened);
  return opened;
}

HttpResponse HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      const HttpOptions& options) {
  Request request(url, options);
  if (CURL* h = request.Handle()) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl reads the body from this address during Perform, so body must stay alive until then.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    request.AddHeader("Content-Type: " + contentType);
    request.AddHeader("Expect:");  // no 100-continue round trip for SOAP bodies
  }
  return request.Perform();
}

HttpResponse HttpPostMultipart(const std::string& url, const std::vector<MultipartField>& fields,
                               const MultipartFile& file, const HttpOptions& options) {
  Request request(url, options);
  // Declared after the request, so it is freed first, once Perform has returned.
  MimeHandle mime;
  if (CURL* h = request.Handle()) {
    mime.reset(curl_mime_init(h));
    if (!mime) {
      HttpResponse failed;
      failed.errorMsg = "cannot create a multipart body";
      return failed;
    }
    for (const auto& field : fields) {
      curl_mimepart* part = curl_mime_addpart(mime.get());
      curl_mime_name(part, field.name.c_str());
      curl_mime_data(part, field.value.data(), field.value.size());
    }
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_name(part, file.fieldName.c_str());
    // A file part that cannot be attached ends the call before anything is sent.
    if (curl_mime_filedata(part, file.path.c_str()) != CURLE_OK) {
      HttpResponse failed;
      failed.errorMsg = "cannot read " + file.path;
      return failed;
    }
    curl_mime_filename(part, file.fileName.c_str());
    curl_mime_type(part, file.contentType.c_str());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    request.AddHeader("Expect:");
  }
  return request.Perform();
}

}  // namespace albumist
