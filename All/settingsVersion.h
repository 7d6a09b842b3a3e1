// The version of the settings record and the stored size of each version, so
// that a settings file written by an older program can still be read.
#pragma once

#include <cstdint>

// The version is stored as a fixed-point value of the money type: 1000 reads
// 0.1000.
inline constexpr int64_t CurrentSettingsVersion = 1000;

// Size in bytes of a stored record of that version.
int SettingsRecordSize(int64_t version);
