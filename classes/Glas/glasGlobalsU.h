// The small enumerations of a glass build-up and their texts: hardening kind,
// glass type and coating. Stored as bytes.
#pragma once

#include <cstdint>
#include <string>

// Hardening kind ("gehard" in texts).
enum : uint8_t { GlasSoortFT = 0, GlasSoortHS = 1, GlasSoortGeen = 2 };

// Glass type.
enum : uint8_t {
  GlasTypeFloat = 1,
  GlasTypeFiguurglas = 2,
  GlasTypeGeemailleerd = 3,
  GlasTypeGeemailleerdGefigureerd = 4,
};

// Coating of a leaf side.
enum : uint8_t { CoatingGecoat = 0, CoatingOngecoat = 1 };

// 0 "FT", 1 "HS", anything else the empty text.
std::string GlasSoortToStr(uint8_t soort);
std::string GlasBladSoortToStr(uint8_t soort);
// 1 "Float" ... 4 "GeEmailleerd en gefigureerd glas"; anything else empty.
std::string GlasTypeToStr(uint8_t type);
// 0 "Gecoat", anything else "Ongecoat".
std::string CoatingToStr(uint8_t coating);
