// The request for an open-file-description lock (F_OFD_SETLK, F_OFD_GETLK)
// over a whole file, as the single-instance block and the temporary folders'
// owners take it: the system lets it go when the last descriptor of the open
// goes, however the process ends.
#pragma once

#include <fcntl.h>

namespace platform {

inline flock WholeFileLock(short type) {
  flock fl{};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  fl.l_pid = 0;  // required for OFD locks
  return fl;
}

}  // namespace platform
