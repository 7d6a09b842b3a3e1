// The one place where the cause of a failure becomes what the user reads: a
// Dutch sentence saying what happened in a painter's words and what to do,
// shown above the error's own message and code (ErrorMessageText).
// Thread-safety: pure functions.
#pragma once

#include <string>

#include "platform/zylError.h"

// The sentence of the cause; empty for a cause of kind none.
std::string CauseSentence(const TErrorCause& cause);

// What a user told that they may not write the file or folder at path is to
// do about it (a clause, starting in lower case).
std::string NoWriteRightsClause(const std::string& path);
