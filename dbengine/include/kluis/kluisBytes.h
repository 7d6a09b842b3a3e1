// Little-endian field access and length-prefixed short strings for the engine's
// on-disk layouts. Every header, descriptor, record and block goes through these
// helpers; no structure is ever copied to or from a file with memcpy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace kluis {

inline uint8_t GetU8(const uint8_t* p, size_t at) {
  return p[at];
}
inline void PutU8(uint8_t* p, size_t at, uint8_t v) {
  p[at] = v;
}

inline uint16_t GetU16(const uint8_t* p, size_t at) {
  return static_cast<uint16_t>(p[at] | (p[at + 1] << 8));
}
inline void PutU16(uint8_t* p, size_t at, uint16_t v) {
  p[at] = static_cast<uint8_t>(v);
  p[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline int16_t GetI16(const uint8_t* p, size_t at) {
  return static_cast<int16_t>(GetU16(p, at));
}
inline void PutI16(uint8_t* p, size_t at, int16_t v) {
  PutU16(p, at, static_cast<uint16_t>(v));
}

inline uint32_t GetU32(const uint8_t* p, size_t at) {
  return static_cast<uint32_t>(p[at]) | (static_cast<uint32_t>(p[at + 1]) << 8) |
         (static_cast<uint32_t>(p[at + 2]) << 16) | (static_cast<uint32_t>(p[at + 3]) << 24);
}
inline void PutU32(uint8_t* p, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline int32_t GetI32(const uint8_t* p, size_t at) {
  return static_cast<int32_t>(GetU32(p, at));
}
inline void PutI32(uint8_t* p, size_t at, int32_t v) {
  PutU32(p, at, static_cast<uint32_t>(v));
}

inline uint64_t GetU64(const uint8_t* p, size_t at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i)
    v = (v << 8) | p[at + i];
  return v;
}
inline void PutU64(uint8_t* p, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i)
    p[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline int64_t GetI64(const uint8_t* p, size_t at) {
  return static_cast<int64_t>(GetU64(p, at));
}
inline void PutI64(uint8_t* p, size_t at, int64_t v) {
  PutU64(p, at, static_cast<uint64_t>(v));
}

// IEEE doubles travel as their 64-bit pattern, little-endian like everything else.
inline double GetF64(const uint8_t* p, size_t at) {
  uint64_t bits = GetU64(p, at);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
inline void PutF64(uint8_t* p, size_t at, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  PutU64(p, at, bits);
}

// The number of bytes of text that fit in maxBytes without cutting a UTF-8
// character in two, by the program's one rule for invalid bytes (utf8.h).
inline size_t Utf8FitLength(std::string_view text, size_t maxBytes) {
  return utf8::FitBytes(text, maxBytes);
}
std::string Utf8Cut(std::string_view text, size_t maxBytes);

// string[N]: a length byte followed by N bytes. A length byte larger than N (a
// damaged file) is read as N so a read never leaves the field.
std::string GetShortString(const uint8_t* p, size_t at, size_t capacity);
// Writes text into string[capacity], cut to whole UTF-8 characters; the unused
// bytes after it are zeroed so equal values give equal images.
void PutShortString(uint8_t* p, size_t at, size_t capacity, std::string_view text);

}  // namespace kluis
