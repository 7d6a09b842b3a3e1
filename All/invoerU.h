// The maker's data-entry mode: while it is on, the program catalogue may be
// changed. It is decided once at start by the marker file invoer/invoer.dat
// below the program's folder. Set once before any other use; not thread-safe.
#pragma once

#include <filesystem>
#include <string_view>

// The mode is on when the first line of the marker file equals accessText
// exactly (case and blanks count). The access text is a setting of the
// maker's data file, which the program's start hands in
// (TZylSession::ApplyMakerSettings); an empty access text never switches the
// mode on. Any error leaves the mode off.
void InitInvoerModus(const std::filesystem::path& programDir, std::string_view accessText);
bool IsInvoerModus();
bool IsNotInvoerModus();
