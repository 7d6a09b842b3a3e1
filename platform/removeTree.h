// Removing files and folder trees without ever following a symbolic link: a
// link is removed as a link, wherever it stands, and no walk goes through one,
// so a link planted in or named like a folder cannot make a removal reach
// files outside it.
// Thread-safe (each call works on its own descriptors).
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace platform {

// Removes the entry that path names and, when it is a folder, everything
// below it. The last component is never resolved: trailing "/" are ignored,
// so "docs/P1/" where P1 is a link removes the link P1, not what it points
// at. The folders above the last component are resolved as usual. The walk
// opens every folder relative to its parent with O_NOFOLLOW, so a folder
// swapped for a link meanwhile is removed as a link, not entered.
// Answers the number of entries removed (0 when there was nothing; that is no
// error). On a failure error is set and the walk stops; what was removed
// stays removed. A path whose last component is "." or ".." (or none, as
// "/") is refused with EINVAL.
std::uintmax_t RemoveTree(const std::string& path, std::error_code& error);

// Removes one entry that is not a folder: a file, or a link as a link (the
// last component is never resolved; trailing "/" are ignored). A folder is
// refused with EISDIR, a missing entry with ENOENT.
bool RemoveFile(const std::string& path, std::error_code& error);

}  // namespace platform
