// The scrambler of encrypted tables and its two key pairs, the only place
// where the keys are written down.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kluis {

struct TScrambleKey {
  uint8_t first, second;
};

// Records, field descriptors, BLOB header and blocks, index header and pages.
constexpr TScrambleKey kDataKey{0x5A, 0xC3};
// The characters of a table's description and password.
constexpr TScrambleKey kTextKey{0x2E, 0x91};

// One transform both ways: a counter pair starts at the key bytes; each byte is
// XORed with both, then the first counter goes up by one and the second down by
// one (both within a byte). Every call starts the sequence afresh. A length
// whose low 16 bits are zero (0, 65536, ...) leaves the buffer as it is.
inline void ScrambleBuffer(uint8_t* buffer, size_t length, TScrambleKey key) {
  if ((length & 0xFFFF) == 0) return;
  uint8_t a = key.first, b = key.second;
  for (size_t i = 0; i < length; ++i) {
    buffer[i] ^= static_cast<uint8_t>(a ^ b);
    ++a;
    --b;
  }
}
inline void UnscrambleBuffer(uint8_t* buffer, size_t length, TScrambleKey key) {
  ScrambleBuffer(buffer, length, key);
}

}  // namespace kluis
