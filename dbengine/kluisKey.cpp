// Order-preserving key bytes of the engine's field types.
#include "dbengine/kluisKey.h"

#include <cstring>
#include <string>
#include <string_view>

#include "dbengine/kluisLocale.h"
#include "dbengine/sql/fieldBcd.h"
#include "kluis/kluisBytes.h"

namespace kluis {

// High byte first whatever the machine's own byte order, because the byte-wise comparison of keys
// meets the most significant byte first.
void EncodeWord(uint16_t v, uint8_t* out) {
  out[0] = static_cast<uint8_t>(v >> 8);
  out[1] = static_cast<uint8_t>(v);
}

// Flipping the top bit turns signed order into unsigned order: -1 (0xFFFF) becomes 7F FF, 0
// becomes 80 00 and 1 becomes 80 01.
void EncodeInt16(int16_t v, uint8_t* out) {
  EncodeWord(static_cast<uint16_t>(static_cast<uint16_t>(v) ^ 0x8000u), out);
}

void EncodeInt32(int32_t v, uint8_t* out) {
  const uint32_t u = static_cast<uint32_t>(v) ^ 0x80000000u;
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<uint8_t>(u >> (24 - 8 * i));
}

// Undoes EncodeInt32; the same flip applied a second time restores the sign bit.
int32_t DecodeInt32(const uint8_t* in) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u = (u << 8) | in[i];
  return static_cast<int32_t>(u ^ 0x80000000u);
}

void EncodeInt64(int64_t v, uint8_t* out) {
  const uint64_t u = static_cast<uint64_t>(v) ^ 0x8000000000000000ull;
  for (int i = 0; i < 8; ++i)
    out[i] = static_cast<uint8_t>(u >> (56 - 8 * i));
}

void EncodeDouble(double v, uint8_t* out) {
  if (v == 0) v = 0.0;  // -0.0 sorts with +0.0
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // Among negatives a larger magnitude has larger bits, so inversion turns their order round: -1.0
  // (BF F0 ...) becomes 40 0F FF ... and -2.0 (C0 00 ...) becomes 3F FF FF ..., which sorts below
  // it.
  if (v >= 0)
    bits |= 0x8000000000000000ull;
  else
    bits = ~bits;
  for (int i = 0; i < 8; ++i)
    out[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
}

void InvertBytes(uint8_t* buffer, size_t count) {
  for (size_t i = 0; i < count; ++i)
    buffer[i] = static_cast<uint8_t>(~buffer[i]);
}

void BuildKeyField(const TFieldDesc& d, const uint8_t* value, uint8_t* keyField,
                   bool caseInsensitive, bool descending, uint16_t languageId, uint16_t sortId) {
  uint8_t* key = keyField + 1;
  const int keySize = d.KeySize();
  // The zeros pad short text, so "ab" sorts before "abc", and they are the whole key when value is
  // null.
  std::memset(key, 0, static_cast<size_t>(keySize));
  if (value != nullptr) {
    switch (d.Type()) {
      case kdtString: {
        // One key byte stays reserved for the terminating zero, and the scan below stops at room
        // even if the value has no terminator.
        const size_t room = keySize > 0 ? static_cast<size_t>(keySize - 1) : 0;
        std::string_view text(reinterpret_cast<const char*>(value),
                              strnlen(reinterpret_cast<const char*>(value), room));
        std::string upper;
        if (caseInsensitive) {
          upper = UpperCaseText(languageId, sortId, text);
          text = upper;
        }
        // The fit is measured after upper-casing, since case mapping can change the byte length.
        const size_t n = Utf8FitLength(text, room);
        std::memcpy(key, text.data(), n);
        break;
      }
      case kdtDate:
      case kdtTime:
      case kdtInteger:
        EncodeInt32(GetI32(value, 0), key);
        break;
      case kdtSmallInt:
        EncodeInt16(GetI16(value, 0), key);
        break;
      case kdtBoolean:
      case kdtWord:
        EncodeWord(GetU16(value, 0), key);
        break;
      case kdtFloat:
      case kdtTimeStamp:
        EncodeDouble(GetF64(value, 0), key);
        break;
      case kdtLargeInt:
        EncodeInt64(GetI64(value, 0), key);
        break;
      case kdtBcd:
        EncodeMoney(FieldBcdToCurr(value), key);
        break;
      default:
        std::memcpy(key, value, static_cast<size_t>(keySize));
        break;
    }
  }
  // The null flag is inverted too, so it must be set before this call: 1 becomes FE and 0 becomes
  // FF, which puts NULLs last. For text the count of keySize includes the flag and therefore
  // leaves out the last key byte.
  if (descending && languageId == 0)
    InvertBytes(keyField, d.Type() == kdtString ? static_cast<size_t>(keySize)
                                                : static_cast<size_t>(keySize) + 1);
}

}  // namespace kluis
