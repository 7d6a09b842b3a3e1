// The cursor's walks through the leaves of its active index: a descent to the
// entry a seek asks for, and steps from entry to entry across the leaf links.
// Navigation, range bounds and the key-range walks of the filters share them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dbengine/kluisIndexCache.h"
#include "kluis/kluisBytes.h"

class TDataCursor;

namespace kluis {

// wRestart: a page changed under the walk (the cursor refreshed); start again.
enum TWalk : int { wOk, wEnd, wRestart };

// What SeekEntry descends to: the first or last entry, the first entry not
// below the key, or the last entry not above it.
enum TSeekMode { kSeekFirst = 0, kSeekLast = 1, kSeekAtLeast = 2, kSeekAtMost = 3 };

// Descends to the leaf entry the mode asks for; keyNo is its ordinal in the
// index (where subtree counts are kept; without count it is not summed).
// wEnd: no entry in that direction.
TWalk SeekEntry(TDataCursor& c, int mode, const uint8_t* key, TPageRef& leaf, int32_t& pos,
                int32_t& keyNo, bool& exact, bool count = true);

// One entry on from pos in the direction, across leaf links.
TWalk StepEntry(TDataCursor& c, TPageRef& leaf, int32_t& pos, int32_t& keyNo, int dir);

// Text of a string key field: the bytes up to its terminator, at most n, cut
// to whole characters.
inline std::string_view KeyText(const uint8_t* p, int n) {
  const void* zero = std::memchr(p, 0, size_t(std::max(n, 0)));
  const size_t len = zero != nullptr ? size_t(static_cast<const uint8_t*>(zero) - p) : size_t(n);
  std::string_view s(reinterpret_cast<const char*>(p), len);
  return s.substr(0, Utf8FitLength(s, len));
}

}  // namespace kluis
