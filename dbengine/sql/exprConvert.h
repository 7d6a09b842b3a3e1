// Conversion of one value between any two engine data types (CAST, the results
// of IF/COALESCE/IFNULL, stored INSERT/UPDATE values, ALTER TABLE copies) and
// the validity test of literal texts for a field type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbengine/sql/exprToken.h"

// Converts the value in buffer (sourceSize bytes in the source type's encoding)
// into the target type; on exit buffer holds max(targetSize, needed) bytes.
// False when the value has no counterpart in the target type (text that is no
// value of it, a number outside its range, a day outside the calendar): the
// buffer then holds the target's zero value and failure, when given, says why.
bool ConvertFieldValue(uint8_t sourceType, int32_t sourceSize, uint8_t sourceScale,
                       std::vector<uint8_t>& buffer, uint8_t targetScale, int32_t targetSize,
                       uint8_t targetType, std::string* failure = nullptr);
bool IsValidFieldLiteral(const std::string& text, uint8_t type);
inline uint16_t NormalizeWordBool(uint16_t w) {
  return w != 0 ? 1 : 0;
}
// Stores source's value into target in target's type. A conversion that cannot
// be done raises the SQL error 11949 naming the value and the type.
void AssignTokenValue(TExpToken* target, const TExpToken* source);
// The SQL keyword of a type for messages ("INTEGER", "DATE" ...).
std::string TypeKeyword(uint8_t type);
