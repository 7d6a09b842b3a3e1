// Little-endian field access and length-prefixed short strings for the engine's
// on-disk layouts. Every header, descriptor, record and block goes through these
// helpers; no structure is ever copied to or from a file with memcpy.
#pragma once

#include <bit>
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

// On a little-endian processor a value's bytes are its stored bytes, so it
// is one load or store; g++ keeps the byte loops below as loops.
template <class U>
inline U GetLittle(const uint8_t* p) {
  U v;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    v = 0;
    for (size_t i = sizeof v; i-- > 0;)
      v = static_cast<U>((v << 8) | p[i]);
  }
  return v;
}
template <class U>
inline void PutLittle(uint8_t* p, U v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, sizeof v);
  } else {
    for (size_t i = 0; i < sizeof v; ++i)
      p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

inline uint16_t GetU16(const uint8_t* p, size_t at) {
  return GetLittle<uint16_t>(p + at);
}
inline void PutU16(uint8_t* p, size_t at, uint16_t v) {
  PutLittle(p + at, v);
}
inline int16_t GetI16(const uint8_t* p, size_t at) {
  return static_cast<int16_t>(GetU16(p, at));
}
inline void PutI16(uint8_t* p, size_t at, int16_t v) {
  PutU16(p, at, static_cast<uint16_t>(v));
}

inline uint32_t GetU32(const uint8_t* p, size_t at) {
  return GetLittle<uint32_t>(p + at);
}
inline void PutU32(uint8_t* p, size_t at, uint32_t v) {
  PutLittle(p + at, v);
}
inline int32_t GetI32(const uint8_t* p, size_t at) {
  return static_cast<int32_t>(GetU32(p, at));
}
inline void PutI32(uint8_t* p, size_t at, int32_t v) {
  PutU32(p, at, static_cast<uint32_t>(v));
}

inline uint64_t GetU64(const uint8_t* p, size_t at) {
  return GetLittle<uint64_t>(p + at);
}
inline void PutU64(uint8_t* p, size_t at, uint64_t v) {
  PutLittle(p + at, v);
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
