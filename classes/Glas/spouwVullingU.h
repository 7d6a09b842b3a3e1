// The filling of the cavity between two glass leaves. Stored as a byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint8_t SpouwOnbekend = 0;
inline constexpr uint8_t SpouwLucht = 1;
inline constexpr uint8_t SpouwArgon = 2;
inline constexpr uint8_t SpouwNeon = 3;
inline constexpr uint8_t SpouwKrypton = 4;

// The gas code of a glass code: "Ar", "Ne", "Kr"; empty for unknown and air.
std::string SpouwVullingCode(uint8_t vulling);
// "Onbekend", "Lucht", "Aragon", "Neon", "Krypton"; empty for anything else.
std::string SpouwVullingToStr(uint8_t vulling);
// The first filling 1..4 whose gas code equals the trimmed code without regard
// to case: the empty code is air; 0 when none matches.
uint8_t SpouwVullingVanCode(std::string_view code);
