// Text services of the expression language (UTF-8, locale comparison, LIKE).
#include "dbengine/sql/exprText.h"

#include "dbengine/kluisLocale.h"
#include "dbengine/kluisUtils.h"

int ExprCompareText(uint16_t languageId, uint16_t sortId, std::string_view left,
                    bool caseInsensitive, int32_t length, std::string_view right) {
  // A length counts characters here for every language; the table locale
  // compares whole texts, so cut both to their first characters first.
  if (length > 0) {
    left = exprtext::Utf8Prefix(left, length);
    right = exprtext::Utf8Prefix(right, length);
  }
  return CompareText(languageId, sortId, left, caseInsensitive, 0, right);
}

bool ExprCharsDiffer(uint16_t languageId, uint16_t sortId, std::string_view a, std::string_view b) {
  // Only two single well-formed characters go to the locale; a stray byte is
  // no letter, so it equals nothing but the same byte.
  const utf8::Decoded ca = utf8::Decode(a, 0), cb = utf8::Decode(b, 0);
  if (!ca.valid || !cb.valid || ca.size != a.size() || cb.size != b.size()) return a != b;
  return CompareChars(languageId, sortId, ca.code, cb.code) != 0;
}

std::string ExprUpperCase(uint16_t languageId, uint16_t sortId, std::string_view text) {
  return UpperCaseText(languageId, sortId, text);
}

std::string ExprLowerCase(uint16_t languageId, uint16_t sortId, std::string_view text) {
  return LowerCaseText(languageId, sortId, text);
}

bool ExprMatchesLike(uint16_t languageId, uint16_t sortId, std::string_view text,
                     std::string_view pattern) {
  return MatchesLikePattern(languageId, sortId, text, pattern);
}

void GetLanguageCharMap(uint16_t languageId, uint16_t sortId, std::array<uint8_t, 256>& map) {
  map = GetSortMap(languageId, sortId);
}

bool ExprSameName(std::string_view a, std::string_view b) {
  // ASCII names, the usual ones, are compared in place as the comparison
  // below would after mapping the case of both: over a's length and its
  // zero, b reading as zeros past its end.
  if (!kluis::IsAsciiText(a) || !kluis::IsAsciiText(b)) return ExprCompareText(0, 0, a, true, 0, b) == 0;
  for (size_t i = 0; i <= a.size(); ++i) {
    const char ca = i < a.size() ? kluis::AsciiLower(a[i]) : '\0';
    const char cb = i < b.size() ? kluis::AsciiLower(b[i]) : '\0';
    if (ca != cb) return false;
  }
  return true;
}

int32_t StrPosition(std::string_view search, std::string_view text) {
  if (search.empty()) return 0;
  size_t at = text.find(search);
  if (at == std::string_view::npos) return 0;
  return exprtext::Utf8Length(text.substr(0, at)) + 1;
}

int32_t StrOccurrences(std::string_view search, std::string_view text) {
  if (search.empty()) return 0;
  int32_t n = 0;
  for (size_t at = text.find(search); at != std::string_view::npos;
       at = text.find(search, at + search.size()))
    ++n;
  return n;
}

std::string StrReplaceAll(std::string_view search, std::string_view replacement,
                          std::string_view text) {
  if (search.empty() || search == replacement) return std::string(text);
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(search); at != std::string_view::npos; at = text.find(search, from)) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    from = at + search.size();
  }
  out.append(text.substr(from));
  return out;
}

std::string TrimCharLeft(std::string_view text, std::string_view ch) {
  if (ch.empty()) return std::string(text);
  while (text.substr(0, ch.size()) == ch)
    text.remove_prefix(ch.size());
  return std::string(text);
}

std::string TrimCharRight(std::string_view text, std::string_view ch) {
  if (ch.empty()) return std::string(text);
  while (text.size() >= ch.size() && text.substr(text.size() - ch.size()) == ch)
    text.remove_suffix(ch.size());
  return std::string(text);
}

std::string TrimCharBoth(std::string_view text, std::string_view ch) {
  return TrimCharRight(TrimCharLeft(text, ch), ch);
}
