// The special folders (CSIDL numbers) that directory tables may name through
// folder macros, answered by their Linux stand-ins (see platform/folders.h).
#pragma once

#include <string>

#include "platform/folders.h"

// The folder's path without a trailing separator; false (and an empty path)
// when the system has no such folder.
bool GetSpecialFolder(int csidl, std::string& path);
