// Index key encoding: field values become byte strings whose unsigned
// byte-wise order is the field's order, so that an index of a table without a
// locale is sorted by plain byte comparison. A key field is one null-flag byte
// (1 = value, 0 = NULL) followed by the field's key bytes; every encoder writes
// big-endian. Free functions without state; thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kluis/kluisTypes.h"

namespace kluis {

// Signed integers and money: two's complement with the top bit flipped, so
// negative values sort below zero and positive ones above it.
void EncodeInt16(int16_t v, uint8_t* out);
void EncodeInt32(int32_t v, uint8_t* out);
void EncodeInt64(int64_t v, uint8_t* out);
inline void EncodeMoney(int64_t amount, uint8_t* out) {
  EncodeInt64(amount, out);
}
// Unsigned 16-bit values as they are, big-endian.
void EncodeWord(uint16_t v, uint8_t* out);
// Doubles: values >= 0 (both zeros alike) with the sign bit set, negative
// values with every bit inverted.
void EncodeDouble(double v, uint8_t* out);
int32_t DecodeInt32(const uint8_t* in);
void InvertBytes(uint8_t* buffer, size_t count);

// Stored size (descriptor byte 88) and stored decimals from type and declared
// size; the key size of a field (8 for BCD, else its stored size).
inline void SetStoredSize(TFieldDesc& d) {
  d.UpdateFieldSizes();
}
inline int KeySize(const TFieldDesc& d) {
  return d.KeySize();
}

// Writes the key bytes of one field value behind the key field's null-flag
// byte at keyField[0] (which the caller sets): value is the field's data as
// stored in a record (nullptr or NULL data gives zero bytes). Text is
// upper-cased with the table's locale for a case-insensitive index and cut to
// whole UTF-8 characters. With descending on a table without a locale the
// null byte and the key bytes are inverted: the stored size for text, the key
// size + 1 for other types.
void BuildKeyField(const TFieldDesc& d, const uint8_t* value, uint8_t* keyField,
                   bool caseInsensitive, bool descending, uint16_t languageId, uint16_t sortId);

}  // namespace kluis
