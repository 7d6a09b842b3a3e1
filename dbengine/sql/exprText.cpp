// Text services of the expression language (UTF-8, locale comparison, LIKE).
#include "dbengine/sql/exprText.h"

#include "dbengine/kluisLocale.h"

namespace exprtext {

namespace {
size_t SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Length of the character starting at i: a sequence cut short or with a bad
// continuation byte counts as one byte.
size_t CharLengthAt(std::string_view s, size_t i) {
  size_t n = SequenceLength(static_cast<uint8_t>(s[i]));
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}
}  // namespace

int32_t Utf8Length(std::string_view s) {
  int32_t n = 0;
  for (size_t i = 0; i < s.size(); i += CharLengthAt(s, i))
    ++n;
  return n;
}

size_t Utf8Offset(std::string_view s, int32_t n) {
  size_t i = 0;
  for (int32_t k = 0; k < n && i < s.size(); ++k)
    i += CharLengthAt(s, i);
  return i;
}

std::string_view Utf8Prefix(std::string_view s, int32_t n) {
  return s.substr(0, Utf8Offset(s, n));
}

std::vector<char32_t> Utf8Decode(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t n = CharLengthAt(s, i);
    uint8_t lead = static_cast<uint8_t>(s[i]);
    char32_t c;
    if (n == 1) {
      c = lead;
    } else {
      c = lead & (0xFF >> (n + 1));
      for (size_t k = 1; k < n; ++k)
        c = (c << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    }
    out.push_back(c);
    i += n;
  }
  return out;
}

std::string Utf8Encode(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace exprtext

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
  std::vector<char32_t> ca = exprtext::Utf8Decode(a), cb = exprtext::Utf8Decode(b);
  if (ca.size() != 1 || cb.size() != 1) return a != b;
  return CompareChars(languageId, sortId, ca[0], cb[0]) != 0;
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
  return ExprCompareText(0, 0, a, true, 0, b) == 0;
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
