// Table locales: the engine's 99 languages, text comparison and case mapping
// by a table's (language id, sort id) pair, LIKE matching, the cached
// sort-order maps and the locale-sorted string list. Language 0 ("ANSI
// Standard") compares bytes after US English upper-casing; every other
// language compares through the ICU collator of its locale, accents ignored.
// Text is UTF-8. The routines are thread-safe; a TLanguageStringList belongs
// to one owner.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TEngineLanguage {
  const char* name;
  uint16_t id;
  const char* icuLocale;  // "" for language 0
};

// The 99 languages in the engine's order ("ANSI Standard" first).
const std::vector<TEngineLanguage>& EngineLanguages();

constexpr uint16_t MakeLanguageId(uint16_t primary, uint16_t sub) {
  return static_cast<uint16_t>((sub << 10) | (primary & 0x3FF));
}
constexpr uint32_t MakeLocaleId(uint16_t languageId, uint16_t sortId) {
  return (uint32_t(sortId) << 16) | languageId;
}
// True when the locale is one of the engine's and its collation can be had.
bool IsLocaleInstalled(uint32_t localeId);

// Names compare without regard to case.
bool LanguageExists(const std::string& name);
uint16_t LanguageIdOf(const std::string& name);  // 0 when absent
std::vector<std::string> SortNames(uint16_t languageId);
bool SortExists(uint16_t languageId, const std::string& name);
uint16_t SortIdOf(uint16_t languageId, const std::string& name);  // 0 when absent
inline bool IsLanguageName(const std::string& name) {
  return LanguageExists(name);
}
inline uint16_t LanguageIdOfName(const std::string& name) {
  return LanguageIdOf(name);
}
inline bool IsSortName(uint16_t languageId, const std::string& name) {
  return SortExists(languageId, name);
}
inline uint16_t SortIdOfName(uint16_t languageId, const std::string& name) {
  return SortIdOf(languageId, name);
}

// -1, 0 or 1. Characters are code points.
int CompareChars(uint16_t languageId, uint16_t sortId, char32_t a, char32_t b);
// -1, 0 or 1. With a language: the first length characters (whole texts for
// 0). With language 0: bytes over length (missing bytes count as zero), or the
// whole texts for 0; case-insensitive upper-cases both first.
int CompareText(uint16_t languageId, uint16_t sortId, std::string_view a, bool caseInsensitive,
                size_t length, std::string_view b);
inline int CompareLocaleText(uint16_t languageId, uint16_t sortId, std::string_view a,
                             bool caseInsensitive, size_t length, std::string_view b) {
  return CompareText(languageId, sortId, a, caseInsensitive, length, b);
}
// True when a character of text begins a run of characters the language's
// collation orders as one (a contraction, as "ch" in Czech): the texts that
// start with such a text need not lie next to each other in that order.
// Always false for language 0.
bool HasContractionStart(uint16_t languageId, uint16_t sortId, std::string_view text);
// The locale's case mapping (US English for language 0).
std::string UpperCaseText(uint16_t languageId, uint16_t sortId, std::string_view text);
std::string LowerCaseText(uint16_t languageId, uint16_t sortId, std::string_view text);
// LIKE: '%' any run, '_' one character, no escape character.
bool MatchLike(uint16_t languageId, uint16_t sortId, std::string_view pattern,
               std::string_view text);
inline bool MatchesLikePattern(uint16_t languageId, uint16_t sortId, std::string_view text,
                               std::string_view pattern) {
  return MatchLike(languageId, sortId, pattern, text);
}

// The character codes 0-255 ordered by the locale (codes above 127 taken as
// the Latin-1 characters), lowest first; identity for language 0. Built once
// per locale and cached.
using TSortMap = std::array<uint8_t, 256>;
TSortMap GetSortMap(uint16_t languageId, uint16_t sortId);
// How many maps the cache has built (for tests).
size_t SortMapBuildCount();

// A string list kept sorted by the locale, case-insensitive; each string
// carries a number (a text position or a count).
class TLanguageStringList {
 public:
  TLanguageStringList(uint16_t languageId = 0, uint16_t sortId = 0)
      : languageId_(languageId), sortId_(sortId) {}

  bool Sorted = true;
  bool AcceptDuplicates = false;

  size_t Count() const { return items_.size(); }
  const std::string& Strings(size_t i) const { return items_[i].text; }
  int64_t Objects(size_t i) const { return items_[i].object; }
  void SetObject(size_t i, int64_t v) { items_[i].object = v; }
  void Clear() { items_.clear(); }
  void Delete(size_t i);
  // Adds in sorted place when Sorted (an existing string is not added again
  // unless duplicates are accepted); answers the index.
  size_t Add(const std::string& text, int64_t object = 0);
  void Sort();
  // Binary search; true when found, index of the first equal entry, or of the
  // place the text would go.
  bool Find(const std::string& text, size_t& index) const;
  // From index on, the first entry whose first n characters equal the text's.
  bool FindPrefix(const std::string& text, size_t& index, size_t n) const;
  uint16_t LanguageId() const { return languageId_; }
  uint16_t SortId() const { return sortId_; }

 private:
  struct TItem {
    std::string text;
    int64_t object;
  };
  int Compare(std::string_view a, std::string_view b, size_t length = 0) const {
    return CompareText(languageId_, sortId_, a, true, length, b);
  }
  uint16_t languageId_, sortId_;
  std::vector<TItem> items_;
};
