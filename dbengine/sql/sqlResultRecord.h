// Fields of the SQL engine's own record images (result and group records):
// each field is its null byte at the descriptor's offset followed by its value.
// Result tables hold no AUTOINC field, so every field has stored bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "kluis/kluisBytes.h"
#include "kluis/kluisTypes.h"

namespace resultrecord {

inline bool IsNull(const uint8_t* record, const TFieldDesc& f) {
  return record[f.Offset()] == 0;
}
inline const uint8_t* Value(const uint8_t* record, const TFieldDesc& f) {
  return record + f.Offset() + 1;
}
inline uint8_t* ValueOut(uint8_t* record, const TFieldDesc& f) {
  return record + f.Offset() + 1;
}
inline void SetPresent(uint8_t* record, const TFieldDesc& f) {
  record[f.Offset()] = 1;
}
inline void SetNull(uint8_t* record, const TFieldDesc& f) {
  record[f.Offset()] = 0;
  std::memset(record + f.Offset() + 1, 0, f.PhysicalSize());
}
inline int32_t GetI32(const uint8_t* record, const TFieldDesc& f) {
  return kluis::GetI32(Value(record, f), 0);
}
inline void PutI32(uint8_t* record, const TFieldDesc& f, int32_t v) {
  kluis::PutI32(ValueOut(record, f), 0, v);
  SetPresent(record, f);
}
// Below, at or above 0 as a is below, equal to or above b (values of f's
// type; strings by the locale, booleans false first).
int CompareValues(const TFieldDesc& f, const uint8_t* a, const uint8_t* b, uint16_t languageId,
                  uint16_t sortId);

}  // namespace resultrecord
