// Field and index descriptors in a line each, for the engine's tests and the
// fuzz targets that make tables (no test framework needed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kluis/kluisTypes.h"

inline TFieldDesc MakeField(const std::string& name, uint8_t type, uint8_t size = 0,
                            uint8_t subType = 0, uint8_t decimals = 0) {
  TFieldDesc d;
  d.SetName(name);
  d.SetType(type);
  d.SetDeclaredSize(size);
  d.SetSubType(subType);
  d.SetDecimals(decimals);
  return d;
}

// An index on the given field numbers.
inline TIndexDesc MakeIndex(const std::string& name, std::vector<int16_t> fields,
                            bool unique = true, uint8_t compression = 0,
                            bool caseInsensitive = false, bool descending = false) {
  TIndexDesc d;
  d.SetName(name);
  for (size_t i = 0; i < fields.size(); ++i)
    d.SetKeyFieldNumber(int(i), fields[i]);
  d.Bytes()[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(fields.size());
  d.Bytes()[TIndexDesc::kUnique] = unique ? 1 : 0;
  d.Bytes()[TIndexDesc::kCompression] = compression;
  d.Bytes()[TIndexDesc::kCaseInsensitive] = caseInsensitive ? 1 : 0;
  d.Bytes()[TIndexDesc::kDescending] = descending ? 1 : 0;
  return d;
}
