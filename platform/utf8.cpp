// UTF-8 counting, cutting and encoding; the rules for invalid input stand in
// utf8.h.
#include "platform/utf8.h"

namespace utf8 {

namespace {

constexpr bool IsContinuation(char c) {
  return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

}  // namespace

size_t Length(std::string_view text) noexcept {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n)
    i += static_cast<uint8_t>(text[i]) < 0x80 ? 1 : CharSize(text, i);
  return n;
}

size_t Offset(std::string_view text, size_t chars) noexcept {
  size_t i = 0;
  for (; i < text.size() && chars > 0; --chars)
    i += static_cast<uint8_t>(text[i]) < 0x80 ? 1 : CharSize(text, i);
  return i;
}

// A walk from the start lands on every byte that is no continuation byte,
// because such a byte never belongs to the sequence of an earlier lead. So the
// character holding a given byte starts at the nearest non-continuation byte
// at most three bytes before it, or, when that one's sequence does not reach
// the byte, at the byte itself.
size_t FitBytes(std::string_view text, size_t maxBytes) noexcept {
  if (text.size() <= maxBytes) return text.size();
  if (!IsContinuation(text[maxBytes])) return maxBytes;
  for (size_t back = 1; back <= 3 && back <= maxBytes; ++back) {
    const size_t start = maxBytes - back;
    if (!IsContinuation(text[start])) return CharSize(text, start) > back ? start : maxBytes;
  }
  return maxBytes;
}

size_t LastCharPos(std::string_view text) noexcept {
  // The last character is the one holding the last byte.
  return text.empty() ? 0 : FitBytes(text, text.size() - 1);
}

void Append(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace utf8
