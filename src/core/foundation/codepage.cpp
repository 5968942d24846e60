/*
 * Converts text between UTF-8 and other encodings through iconv. Converter owns one iconv
 * descriptor, and its Run loop pushes the input through a scratch buffer. Each sequence that will
 * not convert goes to a handler supplied by the caller, which decides how many bytes to skip and
 * what to emit in their place. The legacy code-page routines pass lenient handlers that emit '?'
 * or U+FFFD, while ConvertEncoding passes one that refuses, so any bad byte fails the whole
 * conversion. IsValidUtf8 and CodePageName do not use iconv.
 */
#include "foundation/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace albumist {

namespace {

struct IconvCloser {
  void operator()(iconv_t cd) const { iconv_close(cd); }
};

class Converter {
 public:
  // iconv_open takes the target encoding first, so the arguments are swapped relative to this
  // constructor's order.
  Converter(const std::string& from, const std::string& to) : cd(iconv_open(to.c_str(), from.c_str())) {}
  // A failed open yields (iconv_t)-1, which must not be closed.
  ~Converter() {
    if (Ok()) iconv_close(cd);
  }
  // Copying is forbidden so the descriptor is closed exactly once.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ok() const { return cd != reinterpret_cast<iconv_t>(-1); }

  // Converts `input`; on an invalid or unconvertible sequence calls onBad(bytesLeft) to learn
  // how many input bytes to skip and what to emit instead, or fails when onBad is empty.
  template <typename OnBad>
  bool Run(const std::string& input, std::string& out, OnBad onBad) {
    out.clear();
    // iconv's input parameter is a non-const char**, though it only reads through it.
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    // Four output bytes per input byte plus slack covers most conversions in one pass, for example
    // 3 input bytes get a 28-byte buffer; E2BIG handles the rest.
    std::string buffer(input.size() * 4 + 16, '\0');
    while (true) {
      char* dst = buffer.data();
      size_t dstLeft = buffer.size();
      // With no input left, a null input pointer asks iconv only to flush or reset, which is what
      // an empty input reaches on the first pass.
      size_t rc = iconv(cd, inLeft ? &in : nullptr, &inLeft, &dst, &dstLeft);
      // iconv writes what it converted before stopping on an error, so that output is kept before
      // the error is examined.
      out.append(buffer.data(), buffer.size() - dstLeft);
      if (rc != static_cast<size_t>(-1)) {
        if (inLeft == 0) {
          // Flush any shift state.
          dst = buffer.data();
          dstLeft = buffer.size();
          // For stateful encodings, this emits any closing shift sequence.
          iconv(cd, nullptr, nullptr, &dst, &dstLeft);
          out.append(buffer.data(), buffer.size() - dstLeft);
          return true;
        }
        continue;
      }
      // The buffer filled up; its contents are already appended, so the loop restarts with a fresh
      // buffer from where `in` stopped.
      if (errno == E2BIG) continue;
      // EILSEQ marks an invalid sequence, and EINVAL marks an incomplete one at the end of the
      // input.
      if (errno == EILSEQ || errno == EINVAL) {
        size_t skip = 0;
        std::string replacement;
        if (!onBad(reinterpret_cast<const unsigned char*>(in), inLeft, skip, replacement)) return false;
        in += skip;
        inLeft -= skip;
        out += replacement;
        // Resets the conversion state so that the skipped bytes leave no partial shift state
        // behind.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (inLeft == 0) return true;
        continue;
      }
      return false;
    }
  }

 private:
  iconv_t cd;
};

// For example, with E4 B8 41, the lead byte E4 asks for 3 bytes, but 41 is not a continuation
// byte, so 2 is returned and 'A' is converted on the next pass.
size_t Utf8SequenceLength(const unsigned char* p, size_t left) {
  size_t len = 1;
  if (p[0] >= 0xF0)
    len = 4;
  else if (p[0] >= 0xE0)
    len = 3;
  else if (p[0] >= 0xC0)
    len = 2;
  // The length is clamped so a truncated sequence at the end never reads past the input.
  if (len > left) len = left;
  for (size_t i = 1; i < len; ++i)
    if ((p[i] & 0xC0) != 0x80) return i;
  return len;
}

// An empty name means GBK.
std::string CodePageOrDefault(const std::string& codePage) {
  return codePage.empty() ? std::string(kDefaultLegacyCodePage) : codePage;
}

}  // namespace

std::string ToLegacyCodePage(const std::string& utf8, const std::string& codePage) {
  if (utf8.empty()) return {};
  Converter conv("UTF-8", CodePageOrDefault(codePage));
  // An encoding iconv does not know leaves the text unchanged instead of losing it.
  if (!conv.Ok()) return utf8;
  std::string out;
  conv.Run(utf8, out, [](const unsigned char* p, size_t left, size_t& skip, std::string& replacement) {
    // One whole UTF-8 character becomes one '?', so "中" sent to ASCII gives a single '?'.
    skip = Utf8SequenceLength(p, left);
    replacement = "?";
    return true;
  });
  return out;
}

std::string FromLegacyCodePage(const std::string& bytes, const std::string& codePage) {
  if (bytes.empty()) return {};
  Converter conv(CodePageOrDefault(codePage), "UTF-8");
  if (!conv.Ok()) return bytes;
  std::string out;
  conv.Run(bytes, out, [](const unsigned char*, size_t, size_t& skip, std::string& replacement) {
    // One byte per U+FFFD, so two garbled bytes become two replacement characters.
    skip = 1;
    replacement = "\xEF\xBF\xBD";
    return true;
  });
  return out;
}

bool ConvertEncoding(const std::string& input, const std::string& from, const std::string& to, std::string& out) {
  Converter conv(from, to);
  if (!conv.Ok()) return false;
  std::string result;
  // The handler always refuses, so the first bad sequence ends the conversion.
  if (!conv.Run(input, result, [](const unsigned char*, size_t, size_t&, std::string&) { return false; }))
    return false;
  // `out` is assigned only after a complete conversion.
  out = std::move(result);
  return true;
}

bool IsValidUtf8(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0, n = text.size();
  while (i < n) {
    unsigned char c = p[i];
    // The lead byte's top bits give the length: 0xC3>>5 == 6 gives 2, and 0xE4>>4 == 0xE gives 3.
    // Continuation bytes or F8 and above give 0.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    for (size_t k = 1; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    // C0 and C1 could only encode ASCII in two bytes, so they are rejected.
    if (len == 2 && c < 0xC2) return false;
    i += len;
  }
  return true;
}

std::string CodePageName(int codePage) {
  switch (codePage) {
    case 65001: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 936: return "CP936";
    case 950: return "CP950";
    case 20127: return "ASCII";
    // Any other number is passed through as "CP" plus the number, for example 1252 becomes
    // "CP1252".
    default: return "CP" + std::to_string(codePage);
  }
}

void WideToCodePage(const std::string& text, int codePage, std::string& out) {
  if (text.empty()) return;
  albumist::ConvertEncoding(text, "UTF-8", albumist::CodePageName(codePage), out);
}

}  // namespace albumist
