// Languages and sort orders by name, text comparison by locale, case mapping,
// LIKE, sort maps and the locale-sorted string list.
#include "dbengine/kluisLocale.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A language ID holds the primary language in its low ten bits and the sublanguage above them:
// 0x13 with sublanguage 1 is 0x0400 + 0x13 = 0x0413.
constexpr uint16_t kDutch = 0x0413;
constexpr uint16_t kGermanSwiss = 0x0807;

TEST(KluisLocale, TheLanguageTableAndItsNames) {
  const auto& languages = EngineLanguages();
  ASSERT_EQ(languages.size(), 99u);
  EXPECT_STREQ(languages[0].name, "ANSI Standard");
  EXPECT_STREQ(languages[98].name, "Vietnamese");
  // The set drops repeats, so its size of 99 further down proves that no two languages share an
  // ID.
  std::set<uint16_t> ids;
  for (const auto& l : languages) {
    ids.insert(l.id);
    EXPECT_TRUE(IsLocaleInstalled(MakeLocaleId(l.id, 0))) << l.name;
  }
  EXPECT_EQ(ids.size(), 99u);
  EXPECT_EQ(LanguageIdOf("dutch (standard)"), kDutch);
  EXPECT_EQ(LanguageIdOf("ANSI Standard"), 0);
  // An unknown name gives 0, which is also the ID of "ANSI Standard"; LanguageExists is needed to
  // tell the two apart.
  EXPECT_EQ(LanguageIdOf("Klingon"), 0);
  EXPECT_FALSE(LanguageExists("Klingon"));
  EXPECT_EQ(MakeLanguageId(0x13, 1), kDutch);
  // The sort ID sits above the 16 bits of the language: 1 shifted left by 16, plus 0x0807, is
  // 0x10807.
  EXPECT_EQ(MakeLocaleId(kGermanSwiss, 1), 0x10807u);
  EXPECT_EQ(SortIdOf(kGermanSwiss, "German Phone Book Order"), 1);
  EXPECT_TRUE(SortExists(kGermanSwiss, "german phone book order"));
  // Sort IDs have the same ambiguity: 0 comes back for a sort the language lacks, and SortExists
  // settles it.
  EXPECT_EQ(SortIdOf(kDutch, "German Phone Book Order"), 0);
  EXPECT_FALSE(SortExists(kDutch, "German Phone Book Order"));
  EXPECT_EQ(SortNames(0x0407).size(), 2u);
  EXPECT_EQ(SortNames(0x0409).size(), 1u);
  // A known language with a sort it does not have is no installed locale, nor is an unknown
  // language with sort 0.
  EXPECT_FALSE(IsLocaleInstalled(MakeLocaleId(kDutch, 1)));
  EXPECT_FALSE(IsLocaleInstalled(MakeLocaleId(0x0999, 0)));
}

TEST(KluisLocale, ComparisonsByLanguage) {
  struct Case {
    uint16_t language;
    const char* a;
    bool noCase;
    size_t length;
    const char* b;
    int expected;
  };
  // Language 0 compares bytes, so é (first byte 0xC3) comes after f (0x66); Dutch ranks it as an
  // e, before f. A length of 0 compares the whole texts, 3 just their first three characters.
  // Results are exactly -1, 0 or 1.
  const Case cases[] = {
      {0, "abc", true, 0, "ABC", 0},
      {0, "abc", false, 0, "ABC", 1},  // bytes: 'a' > 'A'
      {0, "abcd", false, 3, "abcx", 0},
      {0, "ab", false, 0, "abc", -1},
      {0, "\xC3\xA9", false, 0, "f", 1},  // bytes, not letters
      {kDutch, "abcd", false, 3, "abcx", 0},
      {kDutch, "\xC3\xA9t\xC3\xA9", false, 0, "ete", 0},  // accents do not count
      {kDutch, "Ete", true, 0, "ete", 0},
      {kDutch, "Ete", false, 0, "ete", 1},
      {kDutch, "\xC3\xA9", false, 0, "f", -1},  // letters, not bytes
      {kDutch, "appel", true, 0, "Peer", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareText(c.language, 0, c.a, c.noCase, c.length, c.b), c.expected)
        << c.language << " " << c.a << " " << c.b;
  // Single characters differ from CompareText here: under language 0 'a' equals 'A', under Dutch
  // it does not. The LIKE cases below show the same split.
  EXPECT_EQ(CompareChars(0, 0, U'a', U'A'), 0);
  EXPECT_NE(CompareChars(kDutch, 0, U'a', U'A'), 0);
  // The literal is split because a hex escape takes every hex digit that follows: the e would
  // otherwise become part of \x9F.
  EXPECT_EQ(UpperCaseText(0, 0,
                          "stra\xC3\x9F"
                          "e"),
            "STRASSE");
  EXPECT_EQ(LowerCaseText(kDutch, 0, "\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(UpperCaseText(0x041F, 0, "i"), "\xC4\xB0") << "Turkish dotted capital I";
}

TEST(KluisLocale, LikeMatching) {
  struct Case {
    uint16_t language;
    const char* pattern;
    const char* text;
    bool match;
  };
  // The % may match nothing, _ takes exactly one character, even one of two bytes such as é. "%c"
  // on "abcabc" must not settle for the first c, since the pattern has to reach the end of the
  // text.
  const Case cases[] = {
      {0, "%", "", true},
      {0, "a%", "ABC", true},
      {0, "%b%", "abc", true},
      {0, "a_c", "abc", true},
      {0, "a_c", "ac", false},
      {0, "%c", "abcabc", true},
      {0, "a%b%c", "aXbYc", true},
      {0, "abc", "abcd", false},
      {0, "abc%", "ab", false},
      {0, "_", "\xC3\xA9", true},
      {kDutch, "a%", "ABC", false},
      {kDutch, "%B%", "abc", false},
      {kDutch, "%\xC3\xA9%", "xex", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchLike(c.language, 0, c.pattern, c.text), c.match)
        << c.language << " '" << c.pattern << "' '" << c.text << "'";
}

TEST(KluisLocale, SortMapsAreBuiltOncePerLocale) {
  // Maps may have been built earlier in the same process, so the count is compared with this
  // starting value, and two new maps are the most allowed.
  const size_t before = SortMapBuildCount();
  TSortMap identity = GetSortMap(0, 0);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(identity[i], i);
  TSortMap dutch = GetSortMap(kDutch, 0);
  EXPECT_EQ(GetSortMap(kDutch, 0), dutch);
  EXPECT_LE(SortMapBuildCount(), before + 2);
  // 256 different codes in 256 entries make the map a permutation: no character code is lost or
  // doubled.
  std::set<uint8_t> codes(dutch.begin(), dutch.end());
  EXPECT_EQ(codes.size(), 256u);
  EXPECT_LE(CompareChars(kDutch, 0, dutch[0], U'a'), 0);
  EXPECT_GE(CompareChars(kDutch, 0, dutch[255], U'z'), 0);
}

TEST(KluisLocale, StringListsKeepTheLocaleOrder) {
  TLanguageStringList words(kDutch, 0);
  // "Appel" and "appel" count as equal and the first one added stays. By bytes één would come
  // after peer; the locale puts it between banaan and peer.
  for (const char* w : {"peer", "Appel", "\xC3\xA9\xC3\xA9n", "banaan", "appel"})
    words.Add(w, 1);
  ASSERT_EQ(words.Count(), 4u) << "appel once: duplicates are not accepted";
  EXPECT_EQ(words.Strings(0), "Appel");
  EXPECT_EQ(words.Strings(1), "banaan");
  EXPECT_EQ(words.Strings(2), "\xC3\xA9\xC3\xA9n");
  size_t index = 0;
  EXPECT_TRUE(words.Find("BANAAN", index));
  EXPECT_EQ(index, 1u);
  // A failed search still sets the index, to the place where the word would go: citroen belongs
  // between banaan (1) and één (2), so 2.
  EXPECT_FALSE(words.Find("citroen", index));
  EXPECT_EQ(index, 2u);
  index = 0;
  EXPECT_TRUE(words.FindPrefix("pe", index, 2));
  EXPECT_EQ(index, 3u);
}

}  // namespace
