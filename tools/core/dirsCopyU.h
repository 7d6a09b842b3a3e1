// ZylDirs apart from its windows: whether a folder can be read and written,
// and the copy of an old folder's files into a new one.
// Thread-safety: free functions on their arguments.
#pragma once

#include <functional>
#include <string>

namespace dirsCopy {

// Whether a folder can be listed, and written (a free n.txt made and removed
// again, n from 0 to 1000, tried once).
void ProbeDirAccess(const std::string& folder, bool& readable, bool& writable, std::string& error);
// The probe as the window's row shows it: "Kan lezen en schrijven",
// "Alleen leesbaar" or "niet toegankelijk".
std::string AccessText(const std::string& folder);

// Copies the old folder's regular files, also those in its subfolders, into
// the new folder (links and other special files are neither followed nor
// copied). beforeFile gets each file's source and target before it is
// copied. Raises EZylException with a Dutch message at the first file that
// cannot be copied.
void CopyDirContents(const std::string& oldFolder, const std::string& newFolder,
                     const std::function<void(const std::string& source,
                                              const std::string& target)>& beforeFile = {});
// Copies one file through a temporary name beside the target, compares the
// copy with its source and puts it in place (an existing target is
// replaced). Raises EZylException on failure.
void CopyFileVerified(const std::string& source, const std::string& target);

}  // namespace dirsCopy
