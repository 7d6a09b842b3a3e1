// Temporary folders held by their process: a folder of this user's own
// under a root, with a lock on the file ".owner" inside it that the process
// holds while it lives (an open-file-description lock, which the system lets
// go when the process ends in any way). A process killed before it could
// remove its folder leaves it behind; the next process to make one removes,
// with what they hold, the folders of the same name form that this user owns
// and whose lock nobody holds. A folder without the lock file (made before
// folders had one, or by a process in the middle of making its own) is
// removed only when it is empty and was last changed before the system
// started, so that its process is surely gone.
// Thread-safety: each call works on its own descriptors.
#pragma once

#include <string>

namespace platform {

// Removes the dead folders of root named prefix + six characters, then makes
// one (mode 0700) and holds it for the life of the process. The folder's
// path without a trailing '/'; empty when none can be made.
std::string MakeOwnedTempDir(const std::string& root, const std::string& prefix);

// The folder's own lock file and the folder, when it holds nothing else (a
// normal exit); one that still holds files is left to the next sweep.
void RemoveOwnedTempDir(const std::string& folder);

}  // namespace platform
