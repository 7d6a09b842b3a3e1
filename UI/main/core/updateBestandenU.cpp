/*
 * Keeps text that is downloaded or read for the update dialog within a limit and fit to show. The
 * download class appends to one string until the limit is full, while BegrensdeTekst walks a text
 * with Utf8Lengte and swaps what cannot be shown for a mark. LeesBegrensd reads raw bytes first
 * and leaves the filtering to BegrensdeTekst.
 */
#include "UI/main/core/updateBestandenU.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "All/zylFormat.h"

namespace {
// U+FFFD, shown for bytes that are no UTF-8.
constexpr const char* kVervangTeken = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at pos, 0 when there is none.
size_t Utf8Lengte(const std::string& s, size_t pos) {
  const auto b = static_cast<unsigned char>(s[pos]);
  size_t n = 0;
  uint32_t min = 0;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0)
    n = 2, min = 0x80;
  else if ((b & 0xF0) == 0xE0)
    n = 3, min = 0x800;
  else if ((b & 0xF8) == 0xF0)
    n = 4, min = 0x10000;
  else
    return 0;
  if (pos + n > s.size()) return 0;
  // Drops the length bits of the first byte: for n = 2 the mask is 0x7F >> 2 = 0x1F, five payload
  // bits.
  uint32_t cp = b & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    const auto c = static_cast<unsigned char>(s[pos + i]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Refuses overlong forms too: C0 80 decodes to 0, below the minimum 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}
}  // namespace

std::string UpdateBestandNaam(const std::string& updateDir) {
  return updateDir + "Palentor-update";
}

// ---- TBoundedMemoryDownloadThread ----

TBoundedMemoryDownloadThread::~TBoundedMemoryDownloadThread() {
  // Stops the thread while data_ and the overrides it calls still exist.
  StopAndWait();
}

bool TBoundedMemoryDownloadThread::OpenTarget(std::string&) {
  data_.clear();
  truncated_ = false;
  return true;
}

bool TBoundedMemoryDownloadThread::WriteTarget(const char* data, size_t size, std::string&) {
  // Cannot wrap below zero, since each append is cut to the room left.
  const size_t room = kMaxUpdateTekst - data_.size();
  if (size > room) truncated_ = true;
  data_.append(data, std::min(size, room));
  return true;
}

// ---- Plain text ----

std::string BegrensdeTekst(const std::string& text, size_t limit) {
  std::string out;
  out.reserve(std::min(text.size(), limit));
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t n = Utf8Lengte(text, pos);
    const bool control = n == 1 && static_cast<unsigned char>(text[pos]) < 0x20 &&
                         text[pos] != '\t' && text[pos] != '\n' && text[pos] != '\r';
    const std::string teken =
        n == 0 || control || text[pos] == 0x7F ? std::string(kVervangTeken) : text.substr(pos, n);
    // Measured on the output, because one bad byte grows to three.
    if (out.size() + teken.size() > limit) break;
    out += teken;
    pos += n == 0 ? 1 : n;
  }
  return out;
}

bool LeesBegrensd(const std::string& fileName, std::string& text, size_t limit) {
  text.clear();
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  std::string data(limit, '\0');
  in.read(data.data(), std::streamsize(limit));
  data.resize(size_t(in.gcount()));
  text = BegrensdeTekst(data, limit);
  return true;
}
