/*
 * Extracts a ZIP archive with libzip into one folder, flattening each entry to its bare name.
 * UnpackFlat first checks the entry count and the sum of declared sizes against the limits. It
 * then walks the entries, skipping folders, links and entries without a usable name, and hands
 * each remaining one to WriteEntry with one byte budget shared by the whole archive. WriteEntry
 * stages the bytes in a temporary file and renames it onto the target; when the budget runs out,
 * the files already written are removed and the archive is refused.
 */
#include "store/archivereader.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "foundation/codepage.h"
#include "foundation/fileutils.h"
#include "foundation/safenames.h"

namespace albumist {

namespace fs = std::filesystem;

namespace {

struct ArchiveCloser {
  // zip_discard closes the read-only archive without writing anything back.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd; }
  // Reports whether close succeeded, since a write error can surface only at close; afterwards the
  // descriptor is -1, so the destructor's second call does nothing.
  bool Close() {
    if (fd < 0) return true;
    bool ok = ::close(fd) == 0;
    fd = -1;
    return ok;
  }

 private:
  int fd;
};

std::string OpenError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// An entry's name as UTF-8: stored UTF-8 as it is, otherwise decoded from the legacy code page;
// bytes that neither reading knows become U+FFFD, so the name is always fit to show.
std::string EntryNameText(const std::string& entryName, const std::string& legacyCodePage) {
  if (IsValidUtf8(entryName)) return entryName;
  std::string decoded = FromLegacyCodePage(entryName, legacyCodePage);
  return IsValidUtf8(decoded) ? decoded : FromLegacyCodePage(entryName, "UTF-8");
}

std::string BareName(const std::string& entryName, const std::string& legacyCodePage) {
  std::string name = EntryNameText(entryName, legacyCodePage);
  // Cuts after the last separator of either kind, so "a/b\c.jpg" gives "c.jpg".
  auto cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool IsLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  // For entries made on Unix, the upper 16 bits of the external attributes hold the Unix mode; an
  // entry whose attributes cannot be read counts as no link.
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

enum class EntryResult { Written, Failed, OverLimit };

// Streams the entry into a temporary file beside the target and renames it into place when
// complete; counts every byte against the archive's budget.
EntryResult WriteEntry(zip_t* archive, zip_uint64_t index, const std::string& target, uint64_t& budget,
                       std::string& why) {
  EntryHandle entry(zip_fopen_index(archive, index, 0));
  if (!entry) {
    why = zip_strerror(archive);
    return EntryResult::Failed;
  }
  std::string part = target + ".part-XXXXXX";
  // mkstemp replaces the six X in place and opens the file, so part then names the real temporary
  // file.
  FileDescriptor out(::mkstemp(part.data()));
  if (out.Get() < 0) {
    why = "cannot create " + target;
    return EntryResult::Failed;
  }
  EntryResult result = EntryResult::Written;
  char buffer[65536];
  while (true) {
    zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
    if (got < 0) {
      why = zip_file_strerror(entry.get());
      result = EntryResult::Failed;
      break;
    }
    if (got == 0) break;
    // A chunk that would exceed the remaining budget is not written at all, so the bytes written
    // never pass the limit.
    if (uint64_t(got) > budget) {
      result = EntryResult::OverLimit;
      break;
    }
    budget -= uint64_t(got);
    // write may take fewer bytes than asked, so the rest of the chunk goes out in further calls.
    for (zip_int64_t written = 0; written < got;) {
      ssize_t n = ::write(out.Get(), buffer + written, size_t(got - written));
      if (n <= 0) {
        why = "cannot write " + target;
        result = EntryResult::Failed;
        break;
      }
      written += n;
    }
    if (result != EntryResult::Written) break;
  }
  // A close failure counts only for an otherwise good entry; an earlier failure keeps its own
  // reason.
  if (!out.Close() && result == EntryResult::Written) {
    why = "cannot write " + target;
    result = EntryResult::Failed;
  }
  std::error_code ec;
  if (result == EntryResult::Written) {
    // The rename replaces any file already at the target, so a half-written file never appears
    // under the real name.
    fs::rename(part, target, ec);
    if (ec) {
      why = "cannot write " + target;
      result = EntryResult::Failed;
    }
  }
  // Runs in every case: after a rename it finds nothing, and after a failure or an over-limit stop
  // it deletes the temporary file.
  fs::remove(part, ec);
  return result;
}

}  // namespace

UnpackOutcome UnpackFlat(const std::string& archivePath, const std::string& folder, const std::string& legacyCodePage,
                         const UnpackLimits& limits, std::vector<std::string>& unpacked, std::string& errorMsg) {
  int openError = 0;
  ArchiveHandle archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &openError));
  if (!archive) {
    errorMsg = OpenError(openError);
    return UnpackOutcome::Unreadable;
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  // A negative count is refused in the same way as too many entries.
  if (count < 0 || uint64_t(count) > limits.maxEntries) {
    errorMsg = "导入文件的条目过多（超过 " + std::to_string(limits.maxEntries) + " 个），不予导入";
    return UnpackOutcome::Refused;
  }
  // The sizes the archive declares, before a byte is written; the bytes actually read are
  // counted again while unpacking, as a forged archive can understate them.
  uint64_t declared = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Entries whose size cannot be read add nothing here; the loop stops as soon as the sum passes
    // the limit.
    if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
      declared += stat.size;
    if (declared > limits.maxTotalBytes) break;
  }
  const std::string overLimit =
      "导入文件解压后过大（超过 " + std::to_string(limits.maxTotalBytes) + " 字节），不予导入";
  if (declared > limits.maxTotalBytes) {
    errorMsg = overLimit;
    return UnpackOutcome::Refused;
  }

  const std::string target = WithTrailingSlash(NormalizeSeparators(folder));
  uint64_t budget = limits.maxTotalBytes;
  std::string problems;
  // Collects the problems of each entry, joined by "; ", and any of them makes the result Partial.
  auto note = [&](const std::string& text) { problems += (problems.empty() ? "" : "; ") + text; };
  std::vector<std::string> written;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* rawName = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
    if (!rawName) {
      note(zip_strerror(archive.get()));
      continue;
    }
    const std::string raw = rawName;
    if (!raw.empty() && (raw.back() == '/' || raw.back() == '\\')) continue;  // a folder entry
    if (IsLink(archive.get(), zip_uint64_t(i))) {
      note("link entry skipped: " + EntryNameText(raw, legacyCodePage));
      continue;
    }
    const std::string name = BareName(raw, legacyCodePage);
    if (!IsSafeFileName(name)) {
      note("entry without a file name skipped: " + EntryNameText(raw, legacyCodePage));
      continue;
    }
    std::string why;
    // Two entries with the same bare name, such as "a/x.jpg" and "b/x.jpg", both write
    // folder/x.jpg: the later one replaces the earlier, and the path is listed twice.
    EntryResult result = WriteEntry(archive.get(), zip_uint64_t(i), target + name, budget, why);
    if (result == EntryResult::OverLimit) {
      std::error_code ec;
      // Over the budget the whole import is undone: every file written so far is removed and
      // nothing is reported as unpacked.
      for (const std::string& file : written) fs::remove(file, ec);
      unpacked.clear();
      errorMsg = overLimit;
      return UnpackOutcome::Refused;
    }
    if (result == EntryResult::Failed) {
      note(name + ": " + why);
      continue;
    }
    written.push_back(target + name);
  }
  unpacked = std::move(written);
  if (problems.empty()) return UnpackOutcome::Complete;
  errorMsg = problems;
  return UnpackOutcome::Partial;
}

}  // namespace albumist
