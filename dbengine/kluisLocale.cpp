// Locale comparison and case mapping over ICU, the language table, LIKE, the
// sort-map cache and the locale-sorted string list.
#include "dbengine/kluisLocale.h"

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>
#include <unicode/uset.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include "dbengine/kluisUtils.h"
#include "platform/utf8.h"

namespace {

// The engine's languages with the ICU locale each one compares by.
const std::vector<TEngineLanguage> kLanguages = {
    {"ANSI Standard", 0x0000, ""},
    {"Afrikaans", 0x0436, "af_ZA"},
    {"Albanian", 0x041C, "sq_AL"},
    {"Arabic (Saudi Arabia)", 0x0401, "ar_SA"},
    {"Arabic (Iraq)", 0x0801, "ar_IQ"},
    {"Arabic (Egypt)", 0x0C01, "ar_EG"},
    {"Arabic (Libya)", 0x1001, "ar_LY"},
    {"Arabic (Algeria)", 0x1401, "ar_DZ"},
    {"Arabic (Morocco)", 0x1801, "ar_MA"},
    {"Arabic (Tunisia)", 0x1C01, "ar_TN"},
    {"Arabic (Oman)", 0x2001, "ar_OM"},
    {"Arabic (Yemen)", 0x2401, "ar_YE"},
    {"Arabic (Syria)", 0x2801, "ar_SY"},
    {"Arabic (Jordan)", 0x2C01, "ar_JO"},
    {"Arabic (Lebanon)", 0x3001, "ar_LB"},
    {"Arabic (Kuwait)", 0x3401, "ar_KW"},
    {"Arabic (U.A.E)", 0x3801, "ar_AE"},
    {"Arabic (Bahrain)", 0x3C01, "ar_BH"},
    {"Arabic (Qatar)", 0x4001, "ar_QA"},
    {"Basque", 0x042D, "eu_ES"},
    {"Belarusian", 0x0423, "be_BY"},
    {"Bulgarian", 0x0402, "bg_BG"},
    {"Catalan", 0x0403, "ca_ES"},
    {"Croatian", 0x041A, "hr_HR"},
    {"Czech", 0x0405, "cs_CZ"},
    {"Danish", 0x0406, "da_DK"},
    {"Dutch (Standard)", 0x0413, "nl_NL"},
    {"Dutch (Belgian)", 0x0813, "nl_BE"},
    {"English (USA)", 0x0409, "en_US"},
    {"English (UK)", 0x0809, "en_GB"},
    {"English (Australian)", 0x0C09, "en_AU"},
    {"English (Canadian)", 0x1009, "en_CA"},
    {"English (New Zealand)", 0x1409, "en_NZ"},
    {"English (Irish)", 0x1809, "en_IE"},
    {"English (South Africa)", 0x1C09, "en_ZA"},
    {"English (Jamaica)", 0x2009, "en_JM"},
    {"English (Caribbean)", 0x2409, "en_AG"},
    {"English (Belize)", 0x2809, "en_BZ"},
    {"English (Trinidad)", 0x2C09, "en_TT"},
    {"Estonian", 0x0425, "et_EE"},
    {"Faeroese", 0x0438, "fo_FO"},
    {"Farsi", 0x0429, "fa_IR"},
    {"Finnish", 0x040B, "fi_FI"},
    {"French (Standard)", 0x040C, "fr_FR"},
    {"French (Belgian)", 0x080C, "fr_BE"},
    {"French (Canadian)", 0x0C0C, "fr_CA"},
    {"French (Swiss)", 0x100C, "fr_CH"},
    {"French (Luxembourg)", 0x140C, "fr_LU"},
    {"German (Standard)", 0x0407, "de_DE"},
    {"German (Swiss)", 0x0807, "de_CH"},
    {"German (Austrian)", 0x0C07, "de_AT"},
    {"German (Luxembourg)", 0x1007, "de_LU"},
    {"German (Liechtenstein)", 0x1407, "de_LI"},
    {"Greek", 0x0408, "el_GR"},
    {"Hebrew", 0x040D, "he_IL"},
    {"Hungarian", 0x040E, "hu_HU"},
    {"Icelandic", 0x040F, "is_IS"},
    {"Indonesian", 0x0421, "id_ID"},
    {"Italian (Standard)", 0x0410, "it_IT"},
    {"Italian (Swiss)", 0x0810, "it_CH"},
    {"Latvian", 0x0426, "lv_LV"},
    {"Lithuanian", 0x0427, "lt_LT"},
    {"Norwegian (Bokmal)", 0x0414, "nb_NO"},
    {"Norwegian (Nynorsk)", 0x0814, "nn_NO"},
    {"Polish", 0x0415, "pl_PL"},
    {"Portuguese (Standard)", 0x0816, "pt_PT"},
    {"Portuguese (Brazilian)", 0x0416, "pt_BR"},
    {"Romanian", 0x0418, "ro_RO"},
    {"Russian", 0x0419, "ru_RU"},
    {"Serbian (Latin)", 0x081A, "sr_Latn_RS"},
    {"Serbian (Cyrillic)", 0x0C1A, "sr_Cyrl_RS"},
    {"Slovak", 0x041B, "sk_SK"},
    {"Slovenian", 0x0424, "sl_SI"},
    {"Spanish (Castilian)", 0x040A, "es_ES@collation=traditional"},
    {"Spanish (Mexican)", 0x080A, "es_MX"},
    {"Spanish (Modern)", 0x0C0A, "es_ES"},
    {"Spanish (Guatemala)", 0x100A, "es_GT"},
    {"Spanish (Costa Rica)", 0x140A, "es_CR"},
    {"Spanish (Panama)", 0x180A, "es_PA"},
    {"Spanish (Dominican Republic)", 0x1C0A, "es_DO"},
    {"Spanish (Venezuela)", 0x200A, "es_VE"},
    {"Spanish (Colombia)", 0x240A, "es_CO"},
    {"Spanish (Peru)", 0x280A, "es_PE"},
    {"Spanish (Argentina)", 0x2C0A, "es_AR"},
    {"Spanish (Ecuador)", 0x300A, "es_EC"},
    {"Spanish (Chile)", 0x340A, "es_CL"},
    {"Spanish (Uruguay)", 0x380A, "es_UY"},
    {"Spanish (Paraguay)", 0x3C0A, "es_PY"},
    {"Spanish (Bolivia)", 0x400A, "es_BO"},
    {"Spanish (El Salvador)", 0x440A, "es_SV"},
    {"Spanish (Honduras)", 0x480A, "es_HN"},
    {"Spanish (Nicaragua)", 0x4C0A, "es_NI"},
    {"Spanish (Puerto Rico)", 0x500A, "es_PR"},
    {"Swedish (Standard)", 0x041D, "sv_SE"},
    {"Swedish (Finland)", 0x081D, "sv_FI"},
    {"Thai", 0x041E, "th_TH"},
    {"Turkish", 0x041F, "tr_TR"},
    {"Ukranian", 0x0422, "uk_UA"},
    {"Vietnamese", 0x042A, "vi_VN"},
};

// The five German entries have the phone-book order as their second sort.
constexpr size_t kFirstGerman = 48, kLastGerman = 52;
// The position of each name in SortNames is its sort id: 0 for this one, 1 for the phone book.
const char* const kDefaultOrder = "Default Order";
const char* const kPhoneBookOrder = "German Phone Book Order";

// Answers null for an unknown id and then leaves position untouched.
const TEngineLanguage* FindLanguage(uint16_t id, size_t* position = nullptr) {
  for (size_t i = 0; i < kLanguages.size(); ++i) {
    if (kLanguages[i].id == id) {
      if (position != nullptr) *position = i;
      return &kLanguages[i];
    }
  }
  return nullptr;
}

// Tests the place in kLanguages, not the id, so an entry added before or among the German ones
// requires kFirstGerman and kLastGerman to be adjusted.
bool HasPhoneBook(uint16_t languageId) {
  size_t pos = 0;
  return FindLanguage(languageId, &pos) != nullptr && pos >= kFirstGerman && pos <= kLastGerman;
}

// The ICU locale name a table's (language, sort) pair collates by.
std::string CollatorName(uint16_t languageId, uint16_t sortId) {
  // An unknown id collates as US English. Sort 1 adds a suffix for German only, so 0x0407 with
  // sort 1 gives "de_DE@collation=phonebook", while sort 1 of another language gives the same name
  // as sort 0.
  const TEngineLanguage* lang = FindLanguage(languageId);
  std::string name = lang != nullptr ? lang->icuLocale : "en_US";
  if (sortId == 1 && HasPhoneBook(languageId)) name += "@collation=phonebook";
  return name;
}

// One collator per (language, sort, case rule), made once and then only read:
// const use of an ICU collator is thread-safe.
class TCollators {
 public:
  // The remembered answer belongs to the thread and not to the object, which holds as long as
  // Collators() supplies the single instance. The pointer stays valid because entries are never
  // removed from map_.
  const icu::Collator* Get(uint16_t languageId, uint16_t sortId, bool caseInsensitive) {
    // An index walk asks for one collator key after key: the thread's last
    // answer spares it the lock and the look-up (collators live to the end).
    thread_local std::tuple<uint16_t, uint16_t, bool> lastKey;
    // Null until the thread's first call, so the zero-initialised lastKey cannot pass for a real
    // hit on (0, 0, false).
    thread_local const icu::Collator* last = nullptr;
    auto key = std::make_tuple(languageId, sortId, caseInsensitive);
    if (last != nullptr && lastKey == key) return last;
    last = Find(key);
    lastKey = key;
    return last;
  }

 private:
  // The lock is held while the collator is made, so two threads asking for the same new key cannot
  // both build it and replace each other's entry.
  const icu::Collator* Find(const std::tuple<uint16_t, uint16_t, bool>& key) {
    const auto [languageId, sortId, caseInsensitive] = key;
    std::lock_guard<std::mutex> g(lock_);
    auto it = map_.find(key);
    if (it != map_.end()) return it->second.get();
    std::unique_ptr<icu::Collator> c = Make(languageId, sortId, caseInsensitive);
    // Taken before the move, which leaves c empty.
    const icu::Collator* raw = c.get();
    map_[key] = std::move(c);
    return raw;
  }

  static std::unique_ptr<icu::Collator> Make(uint16_t languageId, uint16_t sortId,
                                             bool caseInsensitive) {
    const std::string name = CollatorName(languageId, sortId);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(
        icu::Collator::createInstance(icu::Locale::createFromName(name.c_str()), status));
    // A locale without a usable collator falls back to ICU's root collation. The status has to be
    // reset first, because ICU functions return without doing anything when handed a failing one.
    if (U_FAILURE(status) || !c) {
      status = U_ZERO_ERROR;
      c.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    // Accents (non-spacing marks) never count; case counts unless asked not to.
    c->setStrength(icu::Collator::PRIMARY);
    // Primary strength drops case together with accents; the case level brings back case alone.
    // With it on, "a" and "A" differ in en_US while "e" and "é" remain equal.
    c->setAttribute(UCOL_CASE_LEVEL, caseInsensitive ? UCOL_OFF : UCOL_ON, status);
    // Spaces and punctuation keep their own weight, so "a b" and "ab" are different texts.
    c->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
    return c;
  }

  std::mutex lock_;
  std::map<std::tuple<uint16_t, uint16_t, bool>, std::unique_ptr<icu::Collator>> map_;
};

// Built on first use, which the language makes thread-safe for a local static.
TCollators& Collators() {
  static TCollators c;
  return c;
}

// The ICU locale of each language, made once; US English for language 0 and
// unknown ids.
const icu::Locale& LocaleFor(uint16_t languageId) {
  // Filled once by the lambda and only read afterwards, so look-ups need no lock.
  static const std::map<uint16_t, icu::Locale> locales = [] {
    std::map<uint16_t, icu::Locale> m;
    for (const TEngineLanguage& l : kLanguages)
      if (l.id != 0) m.emplace(l.id, icu::Locale(l.icuLocale));
    return m;
  }();
  static const icu::Locale usEnglish("en", "US");
  const auto it = locales.find(languageId);
  return it != locales.end() ? it->second : usEnglish;
}

// The characters of a UTF-8 text as code points (a stray byte as U+FFFD).
std::u32string Decode(std::string_view s) {
  // Whole characters let MatchLike step by index, where '_' must take one character and not one
  // byte.
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const utf8::Decoded d = utf8::Decode(s, i);
    out.push_back(d.code);
    i += d.size;
  }
  return out;
}

int Sign(int v) {
  return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Guards both the list in SortMaps() and the counter sortMapBuilds; hold it for any access to
// either.
std::mutex& SortMapLock() {
  static std::mutex m;
  return m;
}
struct TSortMapEntry {
  uint16_t languageId, sortId;
  TSortMap map;
};
std::vector<TSortMapEntry>& SortMaps() {
  static std::vector<TSortMapEntry> maps = [] {
    std::vector<TSortMapEntry> v;
    v.reserve(256);
    return v;
  }();
  return maps;
}
size_t sortMapBuilds = 0;

}  // namespace

const std::vector<TEngineLanguage>& EngineLanguages() {
  return kLanguages;
}

// The low 16 bits are the language and the high 16 the sort, as MakeLocaleId packs them:
// 0x00010407 is standard German in phone-book order.
bool IsLocaleInstalled(uint32_t localeId) {
  const uint16_t language = static_cast<uint16_t>(localeId & 0xFFFF);
  const uint16_t sort = static_cast<uint16_t>(localeId >> 16);
  if (FindLanguage(language) == nullptr) return false;
  if (sort != 0 && !(sort == 1 && HasPhoneBook(language))) return false;
  // Language 0 compares without a collator, so ICU is not asked; a sort other than 0 has already
  // been refused for it.
  if (language == 0) return true;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(
      icu::Collator::createInstance(icu::Locale(FindLanguage(language)->icuLocale), status));
  // ICU's fallback warnings count as success, so a language that merely falls back to the root
  // collation passes as well.
  return U_SUCCESS(status) && c != nullptr;
}

bool LanguageExists(const std::string& name) {
  for (const TEngineLanguage& l : kLanguages)
    if (kluis::SameName(l.name, name)) return true;
  return false;
}

// The 0 for an unknown name is also the id of "ANSI Standard"; LanguageExists tells the two apart.
uint16_t LanguageIdOf(const std::string& name) {
  for (const TEngineLanguage& l : kLanguages)
    if (kluis::SameName(l.name, name)) return l.id;
  return 0;
}

// The order matters, because SortIdOf answers the position in this list as the sort id.
std::vector<std::string> SortNames(uint16_t languageId) {
  std::vector<std::string> names{kDefaultOrder};
  if (HasPhoneBook(languageId)) names.emplace_back(kPhoneBookOrder);
  return names;
}

bool SortExists(uint16_t languageId, const std::string& name) {
  for (const std::string& s : SortNames(languageId))
    if (kluis::SameName(s, name)) return true;
  return false;
}

// An unknown name gives 0, the same as the default order, so SortExists is needed to tell them
// apart.
uint16_t SortIdOf(uint16_t languageId, const std::string& name) {
  const std::vector<std::string> names = SortNames(languageId);
  for (size_t i = 0; i < names.size(); ++i)
    if (kluis::SameName(names[i], name)) return static_cast<uint16_t>(i);
  return 0;
}

namespace {
// The locale's case mapping; language 0 maps plain ASCII by itself.
std::string MapCase(uint16_t languageId, std::string_view text, bool upper) {
  // The shortcut is limited to language 0 because a locale may map even ASCII letters differently:
  // Turkish upper-cases "i" to a dotted capital. Language 0 text with other characters takes the
  // ICU path below with US English rules.
  if (languageId == 0 && kluis::IsAsciiText(text)) {
    std::string out(text);
    // The letters form a run of 26, so from + 25 is the last one and the distance from the start
    // carries over: 'c' is 2 past 'a' and becomes 'C'.
    const char from = upper ? 'a' : 'A', to = upper ? 'A' : 'a';
    for (char& c : out)
      if (c >= from && c <= from + 25) c = static_cast<char>(c - from + to);
    return out;
  }
  // ICU maps the text as a whole, so the result can have a different number of characters: "ß"
  // upper-cases to "SS".
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (upper)
    u.toUpper(LocaleFor(languageId));
  else
    u.toLower(LocaleFor(languageId));
  std::string out;
  u.toUTF8String(out);
  return out;
}
}  // namespace

// The sort id is ignored, since the sorts of a language differ in order and not in case mapping.
std::string UpperCaseText(uint16_t languageId, uint16_t, std::string_view text) {
  return MapCase(languageId, text, true);
}

std::string LowerCaseText(uint16_t languageId, uint16_t, std::string_view text) {
  return MapCase(languageId, text, false);
}

int CompareChars(uint16_t languageId, uint16_t sortId, char32_t a, char32_t b) {
  // Language 0 folds each character one to one, so 'a' equals 'A' here. For the other languages
  // the collator is asked for with case counting, and the two differ.
  if (languageId == 0) {
    const char32_t ua = static_cast<char32_t>(u_toupper(static_cast<UChar32>(a)));
    const char32_t ub = static_cast<char32_t>(u_toupper(static_cast<UChar32>(b)));
    return ua < ub ? -1 : ua > ub ? 1 : 0;
  }
  const std::string sa = utf8::Encode(a), sb = utf8::Encode(b);
  UErrorCode status = U_ZERO_ERROR;
  return Sign(Collators().Get(languageId, sortId, false)->compareUTF8(sa, sb, status));
}

int CompareText(uint16_t languageId, uint16_t sortId, std::string_view a, bool caseInsensitive,
                size_t length, std::string_view b) {
  if (languageId == 0) {
    // Declared outside the if because a and b point into these strings for the rest of the block.
    std::string ua, ub;
    if (caseInsensitive) {
      ua = UpperCaseText(0, 0, a);
      ub = UpperCaseText(0, 0, b);
      a = ua;
      b = ub;
    }
    // Bytes as unsigned values, over a's length and its terminating zero when
    // no length is given; past its end a text reads as zeros.
    const size_t n = length == 0 ? a.size() + 1 : length;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t ca = i < a.size() ? static_cast<uint8_t>(a[i]) : 0;
      const uint8_t cb = i < b.size() ? static_cast<uint8_t>(b[i]) : 0;
      if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
  }
  // Cutting comes before collating, so a cut can split a contraction: in Czech the first character
  // of "ch" is compared as a plain "c". HasContractionStart lets a caller detect such prefixes.
  if (length > 0) {
    a = utf8::Prefix(a, length);
    b = utf8::Prefix(b, length);
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Collator* c = Collators().Get(languageId, sortId, caseInsensitive);
  return Sign(c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                             icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status));
}

bool HasContractionStart(uint16_t languageId, uint16_t sortId, std::string_view text) {
  if (languageId == 0 || text.empty()) return false;
  // The first characters of the collation's contractions, once per locale.
  static std::mutex lock;
  // An entry is filled under the lock on the first request for its locale and is not changed
  // afterwards.
  static std::map<std::pair<uint16_t, uint16_t>, std::set<char32_t>> starts;
  const std::set<char32_t>* set = nullptr;
  {
    std::lock_guard<std::mutex> g(lock);
    auto it = starts.find({languageId, sortId});
    if (it == starts.end()) {
      std::set<char32_t> first;
      UErrorCode status = U_ZERO_ERROR;
      UCollator* c = ucol_open(CollatorName(languageId, sortId).c_str(), &status);
      USet* contractions = uset_openEmpty();
      if (U_SUCCESS(status))
        ucol_getContractionsAndExpansions(c, contractions, nullptr, false, &status);
      // If the collator cannot be opened or read, the count is 0 and the empty set is cached, so
      // later calls for this locale answer false as well.
      const int32_t items = U_SUCCESS(status) ? uset_getItemCount(contractions) : 0;
      for (int32_t i = 0; i < items; ++i) {
        UChar32 from = 0, to = 0;
        UChar buffer[64];
        UErrorCode itemStatus = U_ZERO_ERROR;
        // ICU answers the length for an item that is a string, and 0 for an item that is a range
        // of single code points from..to.
        const int32_t n = uset_getItem(contractions, i, &from, &to, buffer, 64, &itemStatus);
        if (n > 0 && U_SUCCESS(itemStatus)) {
          UChar32 cp = 0;
          int32_t at = 0;
          // Reads a whole code point, joining a surrogate pair; only the first one counts, so "ch"
          // contributes 'c'.
          U16_NEXT(buffer, at, n, cp);
          first.insert(static_cast<char32_t>(cp));
        } else if (n == 0) {
          for (UChar32 cp = from; cp <= to; ++cp)
            first.insert(static_cast<char32_t>(cp));
        }
      }
      uset_close(contractions);
      if (c != nullptr) ucol_close(c);
      it = starts.emplace(std::make_pair(languageId, sortId), std::move(first)).first;
    }
    // The pointer may be used after the lock is released, because std::map does not move its nodes
    // when others are inserted and no entry is erased.
    set = &it->second;
  }
  for (size_t at = 0; at < text.size();) {
    const utf8::Decoded d = utf8::Decode(text, at);
    if (set->count(static_cast<char32_t>(d.code)) != 0) return true;
    // Advances by at least one byte, so the loop ends whatever size the decoder reports.
    at += std::max<size_t>(d.size, 1);
  }
  return false;
}

// Walks both texts once and, on a mismatch, goes back only to the latest '%'. Earlier ones need no
// retry: what follows them has already matched at its earliest place, which leaves the most text
// for the rest.
bool MatchLike(uint16_t languageId, uint16_t sortId, std::string_view patternText,
               std::string_view textText) {
  std::u32string pattern, text;
  // Upper-casing both texts up front lets language 0 compare plain code points. Other languages
  // keep their case, and since CompareChars counts it, LIKE is case-sensitive for them.
  if (languageId == 0) {
    pattern = Decode(UpperCaseText(0, 0, patternText));
    text = Decode(UpperCaseText(0, 0, textText));
  } else {
    pattern = Decode(patternText);
    text = Decode(textText);
  }
  auto same = [&](char32_t p, char32_t t) {
    return languageId == 0 ? p == t : CompareChars(languageId, sortId, p, t) == 0;
  };
  size_t p = 0, t = 0, starP = std::u32string::npos, starT = 0;
  for (;;) {
    // A '%' that ends the pattern takes whatever is left. The subtraction cannot wrap, as p never
    // passes the pattern's end.
    if (pattern.size() - p == 1 && pattern[p] == U'%') return true;
    // With the text used up, only further '%' can still match, each taking an empty run. An empty
    // pattern therefore matches just the empty text.
    if (t == text.size()) {
      while (p < pattern.size() && pattern[p] == U'%')
        ++p;
      return p == pattern.size();
    }
    // Tested before the literal comparison, so a '%' in the text cannot use up the wildcard as an
    // ordinary character. The run starts out empty and grows only on a later mismatch.
    if (p < pattern.size() && pattern[p] == U'%') {
      starP = p++;
      starT = t;
      continue;
    }
    if (p < pattern.size() && (pattern[p] == U'_' || same(pattern[p], text[t]))) {
      ++p;
      ++t;
      continue;
    }
    // Also reached when the pattern has ended but text remains; without an earlier '%' nothing can
    // absorb the difference.
    if (starP == std::u32string::npos) return false;
    // Matching restarts one text character further on from the last '%'.
    p = starP + 1;
    // For "a%bc" and "abbc" the '%' sets starT to 1; 'b' matches, then 'c' fails against the
    // second 'b'. starT becomes 2, and "bc" matches to the end. Since starT grows with each retry,
    // the loop must finish.
    t = ++starT;
  }
}

TSortMap GetSortMap(uint16_t languageId, uint16_t sortId) {
  // Held during the build, so each map is made once. CompareChars may take the collator lock
  // inside it; code that needs both locks must keep this order to avoid a deadlock.
  std::lock_guard<std::mutex> g(SortMapLock());
  for (const TSortMapEntry& e : SortMaps())
    if (e.languageId == languageId && e.sortId == sortId) return e.map;
  // The array goes from rank to code: codes[0] is the character that sorts lowest, not the rank of
  // character 0.
  std::array<uint8_t, 256> codes;
  for (int i = 0; i < 256; ++i)
    codes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  // Language 0 has to skip the sort to keep the identity, because CompareChars would fold its
  // case. For the others the stable sort leaves characters that compare equal, such as 'e' and 'é'
  // in US English, in numeric order.
  if (languageId != 0)
    std::stable_sort(codes.begin(), codes.end(), [&](uint8_t x, uint8_t y) {
      return CompareChars(languageId, sortId, x, y) < 0;
    });
  SortMaps().push_back({languageId, sortId, codes});
  ++sortMapBuilds;
  // A copy is returned, so callers are unaffected when the cache's vector grows and moves its
  // entries.
  return codes;
}

size_t SortMapBuildCount() {
  std::lock_guard<std::mutex> g(SortMapLock());
  return sortMapBuilds;
}

// ---- TLanguageStringList --------------------------------------------------------

void TLanguageStringList::Delete(size_t i) {
  // An index past the end is ignored here, whereas Strings, Objects and SetObject do not check
  // theirs.
  if (i < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

size_t TLanguageStringList::Add(const std::string& text, int64_t object) {
  // Without Sorted the text is appended without any search, so duplicates get in whatever
  // AcceptDuplicates says.
  if (!Sorted) {
    items_.push_back({text, object});
    return items_.size() - 1;
  }
  size_t index = 0;
  // A text that is already present keeps its own number and the object passed in is dropped; a
  // caller that wants to change it uses SetObject with the returned index. An accepted duplicate
  // goes in front of its equals, because Find gives the first of them.
  if (Find(text, index) && !AcceptDuplicates) return index;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), {text, object});
  return index;
}

// Setting Sorted does not reorder anything, so entries appended while it was false need this call
// before Find or a sorted Add can rely on binary search. Equal texts keep their relative order and
// are not merged.
void TLanguageStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const TItem& a, const TItem& b) { return Compare(a.text, b.text) < 0; });
}

bool TLanguageStringList::Find(const std::string& text, size_t& index) const {
  // FindPrefix reads index as its starting point, so whatever the caller left in it must be
  // cleared to search the whole list.
  index = 0;
  return FindPrefix(text, index, 0);  // a length of 0 compares whole texts
}

// Halves the range until lo is the first entry not below the text, which requires sorted items.
// Entries before the incoming index are not considered, and an index past the end is clamped. For
// "bea" with n = 3 in Apple, Bear, Beat, Cat, the probes at 2 and 1 are equal and move hi down,
// the probe at 0 is less, and the answer is 1.
bool TLanguageStringList::FindPrefix(const std::string& text, size_t& index, size_t n) const {
  size_t lo = std::min(index, items_.size()), hi = items_.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (Compare(items_[mid].text, text, n) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  // On a miss this is the insertion place, which can equal Count(), so check the result before
  // using index to read an entry.
  index = lo;
  return lo < items_.size() && Compare(items_[lo].text, text, n) == 0;
}
