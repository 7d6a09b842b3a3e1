// The small enumerations of a glass build-up and their texts: hardening kind,
// glass type and coating. Stored as bytes.
#pragma once

#include <cstdint>
#include <string>

// Hardening kind ("gehard" in texts).
inline constexpr uint8_t GlasSoortFT = 0;
inline constexpr uint8_t GlasSoortHS = 1;
inline constexpr uint8_t GlasSoortGeen = 2;

// Glass type.
inline constexpr uint8_t GlasTypeFloat = 1;
inline constexpr uint8_t GlasTypeFiguurglas = 2;
inline constexpr uint8_t GlasTypeGeemailleerd = 3;
inline constexpr uint8_t GlasTypeGeemailleerdGefigureerd = 4;

// Coating of a leaf side.
inline constexpr uint8_t CoatingGecoat = 0;
inline constexpr uint8_t CoatingOngecoat = 1;

// 0 "FT", 1 "HS", anything else the empty text.
std::string GlasSoortToStr(uint8_t soort);
std::string GlasBladSoortToStr(uint8_t soort);
// 1 "Float" ... 4 "GeEmailleerd en gefigureerd glas"; anything else empty.
std::string GlasTypeToStr(uint8_t type);
// 0 "Gecoat", anything else "Ongecoat".
std::string CoatingToStr(uint8_t coating);
