// The program's one set of UTF-8 primitives, shared by the foundation and the
// engine: sizes, counting, offsets, cutting, decoding and encoding.
//
// Invalid input, decided once for every caller: a character is a well-formed
// UTF-8 sequence (shortest form, no surrogate, at most U+10FFFF). Any other
// byte (a stray continuation byte, a lead byte whose sequence is cut short or
// broken, an overlong form, an encoded surrogate, 0xC0, 0xC1, 0xF5..0xFF) is a
// character of its own, one byte long, that decodes to U+FFFD and is marked
// not valid. So counting and cutting never split a valid sequence, garbage is
// taken byte by byte (nothing of it is lost), and no routine reads past the
// end of its text. The encoder writes U+FFFD for a surrogate or a value above
// U+10FFFF, so it never produces invalid UTF-8.
//
// Every routine is pure and re-entrant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// One decoded character: its code point, its size in bytes and whether it is
// a well-formed sequence (false for a byte that starts none).
struct Decoded {
  char32_t code;
  uint8_t size;
  bool valid;
};

// The character at byte position pos. At or past the end: code 0, size 0.
constexpr Decoded Decode(std::string_view text, size_t pos) noexcept {
  if (pos >= text.size()) return {0, 0, false};
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  constexpr Decoded stray{kReplacementChar, 1, false};
  // The allowed range of the second byte is what rules out overlong forms,
  // surrogates and values above U+10FFFF; later bytes are plain continuations.
  uint8_t size, low = 0x80, high = 0xBF;
  char32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return stray;
  }
  if (text.size() - pos < size) return stray;
  const uint8_t second = byte(pos + 1);
  if (second < low || second > high) return stray;
  code = (code << 6) | (second & 0x3F);
  for (size_t k = 2; k < size; ++k) {
    const uint8_t b = byte(pos + k);
    if ((b & 0xC0) != 0x80) return stray;
    code = (code << 6) | (b & 0x3F);
  }
  return {code, size, true};
}

// Bytes of the character at pos (1..4); 0 at or past the end.
constexpr size_t CharSize(std::string_view text, size_t pos) noexcept {
  return Decode(text, pos).size;
}

// The bytes of the character at pos; empty at or past the end.
constexpr std::string_view CharView(std::string_view text, size_t pos) noexcept {
  return text.substr(pos < text.size() ? pos : text.size(), CharSize(text, pos));
}

// Number of characters.
size_t Length(std::string_view text) noexcept;
// Byte position of character number `chars` (0-based); the text's size when
// it has no more characters.
size_t Offset(std::string_view text, size_t chars) noexcept;
// The first `chars` characters (the whole text when it has fewer).
inline std::string_view Prefix(std::string_view text, size_t chars) noexcept {
  return text.substr(0, Offset(text, chars));
}
// Size of the longest prefix of at most maxBytes bytes that splits no
// character: for fixed-size fields and messages with a byte limit.
size_t FitBytes(std::string_view text, size_t maxBytes) noexcept;
// Byte position of the last character; 0 for the empty text.
size_t LastCharPos(std::string_view text) noexcept;

// Appends the encoding of c (U+FFFD for a surrogate or a value above U+10FFFF).
void Append(std::string& out, char32_t c);
inline std::string Encode(char32_t c) {
  std::string s;
  Append(s, c);
  return s;
}

}  // namespace utf8
