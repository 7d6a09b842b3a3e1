// Text-index words, their defaults and character sets.
#include "dbengine/kluisWords.h"

#include "dbengine/kluisUtils.h"
#include "kluis/kluisBytes.h"

namespace {
const char* const kStopWords[] = {"A",   "AN",   "AND",  "BE",    "FOR",  "HOW", "IN",   "IS",
                                  "IT",  "OF",   "ON",   "OR",    "THAT", "THE", "THIS", "TO",
                                  "WAS", "WHAT", "WHEN", "WHICH", "WHY",  "WILL"};

// With counting the list object holds the number of occurrences and position is ignored. Without
// it every occurrence is added with its own position.
void AddWord(TLanguageStringList& list, const std::string& word, size_t position, bool count) {
  // Runs of spaces and text without word characters reach this point as empty words, so SplitWords
  // can call without checking.
  if (word.empty()) return;
  if (!count) {
    list.Add(word, static_cast<int64_t>(position));
    return;
  }
  size_t index = 0;
  bool found = false;
  if (list.Sorted) {
    found = list.Find(word, index);
  } else {
    for (index = 0; index < list.Count(); ++index)
      if (CompareText(list.LanguageId(), list.SortId(), list.Strings(index), true, 0, word) == 0) {
        found = true;
        break;
      }
  }
  if (found)
    list.SetObject(index, std::min<int64_t>(list.Objects(index) + 1, kluis::kMaxWordCount));
  else
    list.Add(word, 1);
}
}  // namespace

void SplitWords(std::string_view text, size_t length, TLanguageStringList& list, bool wildcard,
                bool countOccurrences, const TCharSet& include, const TCharSet& space,
                size_t maxWordBytes) {
  text = text.substr(0, std::min(length, text.size()));
  std::string word;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    const bool star = wildcard && c == '*';
    // Spaces are tested before the include set, so a character in both sets ends the word.
    if (space.test(c) && !star) {
      // The cut comes after the whole word is gathered, so an overlong word gives one entry, and
      // words that differ only past the limit count as the same.
      AddWord(list, kluis::Utf8Cut(word, maxWordBytes), start, countOccurrences);
      word.clear();
      continue;
    }
    // A character in neither set does not end the word: with the default sets "don't" becomes
    // "dont".
    if (include.test(c) || star) {
      if (word.empty()) start = i;
      word += static_cast<char>(c);
    }
  }
  AddWord(list, kluis::Utf8Cut(word, maxWordBytes), start, countOccurrences);
}

void DefaultTextIndexParams(TLanguageStringList& stopWords, TCharSet& space, TCharSet& include) {
  stopWords.Clear();
  for (const char* w : kStopWords)
    stopWords.Add(w);
  space.reset();
  include.reset();
  // Codes 0 and 255 end up in neither set, while bytes 128 to 254 are word characters, which keeps
  // UTF-8 letters together.
  for (int c = 1; c < 256; ++c) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (c <= 32 || kluis::IsOperatorChar(b)) space.set(b);
    if (c >= 33 && kluis::IsIdentChar(b)) include.set(b);
  }
}

std::string CharSetToText(const TCharSet& set) {
  std::string out;
  for (int c = 1; c < 256; ++c)
    if (set.test(static_cast<size_t>(c))) out += static_cast<char>(c);
  return out;
}

TCharSet TextToCharSet(std::string_view text) {
  TCharSet set;
  for (char c : text)
    set.set(static_cast<uint8_t>(c));
  return set;
}

bool SameStopWords(uint16_t languageId, uint16_t sortId, const TLanguageStringList* a,
                   const TLanguageStringList* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a->Count() != b->Count()) return false;
  // Words are compared by position, so the same words in another order count as different.
  for (size_t i = 0; i < a->Count(); ++i)
    if (CompareText(languageId, sortId, a->Strings(i), true, 0, b->Strings(i)) != 0) return false;
  return true;
}
