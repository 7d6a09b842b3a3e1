// Text services of the expression language (UTF-8, locale comparison, LIKE).
#include "dbengine/sql/exprText.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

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

namespace {

std::mutex gHooksLock;
TExprLocaleHooks gHooks;

TExprLocaleHooks Hooks() {
  std::lock_guard<std::mutex> guard(gHooksLock);
  return gHooks;
}

icu::UnicodeString ToUnicode(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::string FromUnicode(const icu::UnicodeString& u) {
  std::string out;
  u.toUTF8String(out);
  return out;
}

// Root collation stand-ins, one pair per thread since a collator's settings
// are not shared safely.
icu::Collator* RootCollator(bool caseInsensitive) {
  thread_local std::unique_ptr<icu::Collator> withCase, withoutCase;
  std::unique_ptr<icu::Collator>& slot = caseInsensitive ? withoutCase : withCase;
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    slot.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !slot) return nullptr;
    slot->setStrength(icu::Collator::PRIMARY);  // non-spacing marks ignored
    slot->setAttribute(UCOL_CASE_LEVEL, caseInsensitive ? UCOL_OFF : UCOL_ON, status);
  }
  return slot.get();
}

int Sign(int v) {
  return v < 0 ? -1 : v > 0 ? 1 : 0;
}

int LocaleCompare(uint16_t languageId, uint16_t sortId, std::string_view left,
                  std::string_view right, bool caseInsensitive) {
  TExprLocaleHooks hooks = Hooks();
  if (hooks.compare) return Sign(hooks.compare(languageId, sortId, left, right, caseInsensitive));
  icu::Collator* c = RootCollator(caseInsensitive);
  if (!c) return Sign(left.compare(right));
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r =
      c->compareUTF8(icu::StringPiece(left.data(), static_cast<int32_t>(left.size())),
                     icu::StringPiece(right.data(), static_cast<int32_t>(right.size())), status);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

std::string UsEnglishUpper(std::string_view text) {
  bool ascii = true;
  for (char ch : text)
    if (static_cast<uint8_t>(ch) >= 0x80) ascii = false;
  if (ascii) {
    std::string s(text);
    for (char& ch : s)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
  }
  return FromUnicode(ToUnicode(text).toUpper(icu::Locale::getUS()));
}

std::string UsEnglishLower(std::string_view text) {
  return FromUnicode(ToUnicode(text).toLower(icu::Locale::getUS()));
}

}  // namespace

void SetExprLocaleHooks(const TExprLocaleHooks& hooks) {
  std::lock_guard<std::mutex> guard(gHooksLock);
  gHooks = hooks;
}

int ExprCompareText(uint16_t languageId, uint16_t sortId, std::string_view left,
                    bool caseInsensitive, int32_t length, std::string_view right) {
  if (length > 0) {
    left = exprtext::Utf8Prefix(left, length);
    right = exprtext::Utf8Prefix(right, length);
  }
  if (languageId != 0) return LocaleCompare(languageId, sortId, left, right, caseInsensitive);
  if (caseInsensitive) return Sign(UsEnglishUpper(left).compare(UsEnglishUpper(right)));
  return Sign(left.compare(right));
}

bool ExprCharsDiffer(uint16_t languageId, uint16_t sortId, std::string_view a, std::string_view b) {
  if (languageId == 0) return a != b;
  TExprLocaleHooks hooks = Hooks();
  if (hooks.charsDiffer) return hooks.charsDiffer(languageId, sortId, a, b);
  return LocaleCompare(languageId, sortId, a, b, false) != 0;
}

std::string ExprUpperCase(uint16_t languageId, uint16_t sortId, std::string_view text) {
  if (languageId != 0) {
    TExprLocaleHooks hooks = Hooks();
    if (hooks.upper) return hooks.upper(languageId, sortId, text);
  }
  return UsEnglishUpper(text);
}

std::string ExprLowerCase(uint16_t languageId, uint16_t sortId, std::string_view text) {
  if (languageId != 0) {
    TExprLocaleHooks hooks = Hooks();
    if (hooks.lower) return hooks.lower(languageId, sortId, text);
  }
  return UsEnglishLower(text);
}

bool ExprMatchesLike(uint16_t languageId, uint16_t sortId, std::string_view text,
                     std::string_view pattern) {
  std::string t, p;
  if (languageId == 0) {  // LIKE ignores case under language 0
    t = UsEnglishUpper(text);
    p = UsEnglishUpper(pattern);
    text = t;
    pattern = p;
  }
  std::vector<char32_t> tc = exprtext::Utf8Decode(text), pc = exprtext::Utf8Decode(pattern);
  auto same = [&](size_t ti, size_t pi) {
    if (pc[pi] == U'_') return true;
    if (tc[ti] == pc[pi]) return true;
    if (languageId == 0) return false;
    return !ExprCharsDiffer(languageId, sortId, exprtext::Utf8Encode(tc[ti]),
                            exprtext::Utf8Encode(pc[pi]));
  };
  size_t ti = 0, pi = 0, starP = SIZE_MAX, starT = 0;
  while (ti < tc.size()) {
    if (pi < pc.size() && pc[pi] == U'%') {
      starP = pi++;
      starT = ti;
    } else if (pi < pc.size() && same(ti, pi)) {
      ++ti;
      ++pi;
    } else if (starP != SIZE_MAX) {
      pi = starP + 1;
      ti = ++starT;
    } else {
      return false;
    }
  }
  while (pi < pc.size() && pc[pi] == U'%')
    ++pi;
  return pi == pc.size();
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
