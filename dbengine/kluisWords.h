// The words of the text index: the splitter, the default stop words and
// character sets of a new text index, and the sets as text. Free functions
// without state; thread-safe.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "dbengine/kluisLocale.h"
#include "kluis/kluisTypes.h"

namespace kluis {
constexpr size_t kMaxWordBytes = 60;
constexpr int64_t kMaxWordCount = 65535;
}  // namespace kluis

// Splits the first length bytes of text into words: a space character ends a
// word ('*' is a word character when wildcard is set); a character of the
// include set joins it; any other is skipped. Words are cut to maxWordBytes
// (whole UTF-8 characters; the text index keeps 61). Without counting each
// word is added with the byte position of its first character; with counting
// a word met before gets its count (at most 65535) raised, a new one is added
// with count 1.
void SplitWords(std::string_view text, size_t length, TLanguageStringList& list, bool wildcard,
                bool countOccurrences, const TCharSet& include, const TCharSet& space,
                size_t maxWordBytes = kluis::kMaxWordBytes);

// The defaults of a new text index: 22 stop words, the codes 1-32 and the
// operator characters as spaces, the identifier characters from 33 up as
// word characters.
void DefaultTextIndexParams(TLanguageStringList& stopWords, TCharSet& space, TCharSet& include);

// The member characters in code order (code 0 never listed), and back.
std::string CharSetToText(const TCharSet& set);
TCharSet TextToCharSet(std::string_view text);

// Same count and every word equal, ignoring case in the locale; false when
// only one list is given.
bool SameStopWords(uint16_t languageId, uint16_t sortId, const TLanguageStringList* a,
                   const TLanguageStringList* b);
