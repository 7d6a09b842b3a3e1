// UTF-8-safe cutting and the short strings of the engine's file layouts.
#include "kluis/kluisBytes.h"

namespace kluis {

std::string Utf8Cut(std::string_view text, size_t maxBytes) {
  return std::string(text.substr(0, Utf8FitLength(text, maxBytes)));
}

std::string GetShortString(const uint8_t* p, size_t at, size_t capacity) {
  size_t len = p[at];
  // A length byte above capacity is cut to it: a stored 200 with capacity 10 yields 10 bytes and
  // never reads past the field.
  if (len > capacity) len = capacity;
  return std::string(reinterpret_cast<const char*>(p + at + 1), len);
}

void PutShortString(uint8_t* p, size_t at, size_t capacity, std::string_view text) {
  const size_t len = Utf8FitLength(text, capacity);
  p[at] = static_cast<uint8_t>(len);
  // Runs to capacity, not len, so a shorter text leaves no tail of a longer one behind it.
  for (size_t i = 0; i < capacity; ++i)
    p[at + 1 + i] = i < len ? static_cast<uint8_t>(text[i]) : 0;
}

}  // namespace kluis
