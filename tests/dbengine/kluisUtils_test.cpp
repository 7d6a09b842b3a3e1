// The engine's shared routines: paths, compression, calendar, text-index
// words, strings, the scrambler, rounding and literal checks.
#include "dbengine/kluisUtils.h"

#include <gtest/gtest.h>

#include "common/tempFolder.h"
#include "dbengine/kluisDisk.h"
#include "dbengine/kluisScramble.h"
#include "dbengine/kluisWords.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"
#include "kluis/kluisTypes.h"

using namespace kluis;

namespace {

// Calls the engine's shared routines directly and holds their answers against fixed values, mostly
// in tables of input and expected result. Where a quick name comparison has a slower twin based on
// full case folding, the twin's answer is the expected value. The tests share no state and can run
// in any order; the disk test builds its own temporary folder. Date gives the day at midnight as a
// date-time, in which whole numbers are days and the fraction is the time.
double Date(int y, int m, int d) {
  return sqldate::ToDateTime(sqldate::EncodeDayNumber(y, m, d), 0);
}

TEST(KluisUtils, NamesAndPaths) {
  struct Case {
    std::string got, expected;
  };
  // An old extension goes only when it matches the one given, whatever its case: "Orders.dat"
  // loses ".DAT", but "Orders.txt" keeps its own and becomes "Orders.txt.IDX". An empty extension
  // argument removes the one that is there. A dot in a folder name, as in "data.v2/Orders", is not
  // taken for an extension.
  const Case cases[] = {
      {ForceExtension("Orders", ".DAT", ".IDX"), "Orders.IDX"},
      {ForceExtension(" Orders.dat ", ".DAT", ".IDX"), "Orders.IDX"},
      {ForceExtension("Orders.txt", ".DAT", ".IDX"), "Orders.txt.IDX"},
      {RemoveExtension("data.v2/Orders", ".DAT"), "data.v2/Orders"},
      {RemoveExtension("Orders.Dat", ".DAT"), "Orders"},
      {RemoveExtension("Orders.BLB", ""), "Orders"},
      {ExtractTableName("C:\\data\\zyl1\\Klant.DAT", ".DAT"), "Klant"},
      {AddTrailingDelimiter(" data\\zyl1 "), "data/zyl1/"},
      {AddTrailingDelimiter(""), ""},
      {RemoveTrailingBackslash("data//"), "data/"},
      {RemoveLeadingBackslash("\\data"), "data"},
      {RemoveLeadingBackslash("//"), "/"},
      {StripBackslashes("//data/zyl1//"), "data/zyl1"},
      {StripBackslashes(" \\ "), ""},
      {RemoveTrailingDelimiters(" /data\\// "), "/data"},
      {NormalizePathDelimiters("a\\b/c"), "a/b/c"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.expected);
  // An empty name counts as having a path, and so does a bare drive prefix.
  EXPECT_TRUE(HasPath(""));
  EXPECT_TRUE(HasPath("c:Orders"));
  EXPECT_TRUE(HasPath("data\\Orders"));
  EXPECT_FALSE(HasPath("Orders"));
  // Blanks around a name do not count, and case is folded beyond ASCII too: the bytes on the next
  // line spell Ä and ä.
  EXPECT_TRUE(SameName(" RTFTekst", "rtftekst "));
  EXPECT_TRUE(SameName("\xC3\x84rger", "\xC3\xA4RGER"));
}

// The quick comparisons of ASCII names give what full folding gives.
TEST(KluisUtils, NameComparisonsAgreeWithFullFolding) {
  // '[' and '{' differ by 0x20, just as 'A' and 'a' do, so a quick fold that flips that bit
  // without checking for a letter would wrongly call "a[1" and "A{1" equal. Other pairs have one
  // name as the start of the other, an embedded null byte, or a character outside ASCII that folds
  // to an ASCII letter.
  const std::pair<std::string, std::string> pairs[] = {
      {"Artikel", "ARTIKEL"}, {"artikel", "Artikelen"}, {"Artikelen", "artikel"},
      {"a_1", "A_1"},         {"a[1", "A{1"},           {"", ""},
      {"", "x"},              {"x", ""},                {std::string("ab\0c", 4), "AB"},
      {"Ärger", "äRGER"},     {"Straße", "STRASSE"},    {"\xE2\x84\xAA", "k"},
  };
  // The expected side is computed through full folding, so a pair may be equal or unequal here;
  // what counts is that both ways agree.
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(a + " / " + b);
    EXPECT_EQ(ExprSameName(a, b), ExprCompareText(0, 0, a, true, 0, b) == 0);
    EXPECT_EQ(EqualsFolded(a, FoldCase(b)), FoldCase(a) == FoldCase(b));
    EXPECT_EQ(SameName(a, b), FoldName(a) == FoldName(b));
  }
  // Names trimmed, and names that differ beyond ASCII only after their end.
  const std::pair<std::string, std::string> namen[] = {
      {" ID", "id\t"}, {"STRASSE", "straße"}, {"x\xE2\x84\xAA", "XK"},
      {"ab", "AB\xC3\x9F"}, {"versie", "Versie2"}, {"Omschrijving ", "omschrijving"},
  };
  // Swapping the arguments must not change the answer, whichever side holds the blanks or the
  // characters beyond ASCII.
  for (const auto& [a, b] : namen) {
    SCOPED_TRACE(a + " / " + b);
    EXPECT_EQ(SameName(a, b), FoldName(a) == FoldName(b));
    EXPECT_EQ(SameName(b, a), SameName(a, b));
  }
  // Fixed results pin the folding itself, since the loops above would also pass if both ways were
  // wrong alike.
  EXPECT_EQ(FoldCase("MiXeD_1.Dat"), "mixed_1.dat");
  EXPECT_EQ(FoldCase("ÄRGER"), "ärger");
  // The Kelvin sign folds to an ASCII letter.
  EXPECT_TRUE(EqualsFolded("\xE2\x84\xAA", "k"));
}

TEST(KluisUtils, DiskNamesResolveWithoutRegardToCase) {
  TTempFolder tmp;
  // The disk holds one folder and one file, so a name spelled in another case can get its expected
  // form only from what the folder really contains.
  tmp.MakeDir("Data");
  tmp.WriteFile("Data/ARTIKEL.DAT");
  const std::string root = tmp.Dir();
  const std::pair<std::string, std::string> cases[] = {
      {"Data/ARTIKEL.DAT", "Data/ARTIKEL.DAT"},  // as it is
      {"Data/artikel.dat", "Data/ARTIKEL.DAT"},  // the file's case
      {"data/Artikel.Dat", "Data/ARTIKEL.DAT"},  // the folder's and the file's
      {"Data/Nieuw.DAT", "Data/Nieuw.DAT"},      // a new file keeps its name
      {"data/Nieuw.DAT", "Data/Nieuw.DAT"},      // in the folder as it is
      {"Nergens/x.DAT", "Nergens/x.DAT"},        // no such folder
      {"Data\\artikel.dat", "Data/ARTIKEL.DAT"},
  };
  // The name is glued straight to the root, which therefore has to end in a delimiter.
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(ResolveDiskName(root + name), root + expected) << name;
}

// Sizes go up to a multiple of the block: 10 becomes 64 and 65 becomes 128. Growth keeps the old
// bytes and fills the new ones with zero.
TEST(KluisUtils, GrowMemRoundsUpAndNeverShrinks) {
  std::vector<uint8_t> b;
  GrowMem(10, 64, b);
  EXPECT_EQ(b.size(), 64u);
  b[3] = 7;
  GrowMem(65, 64, b);
  EXPECT_EQ(b.size(), 128u);
  EXPECT_EQ(b[3], 7);
  EXPECT_EQ(b[100], 0);
  // A smaller request leaves the 128 bytes alone; a request for 0 is the exception and empties the
  // buffer.
  GrowMem(5, 64, b);
  EXPECT_EQ(b.size(), 128u);
  GrowMem(0, 64, b);
  EXPECT_TRUE(b.empty());
}

TEST(KluisUtils, CompressionRoundTripsAndRefusesDamage) {
  std::vector<uint8_t> data(100000);
  // The pattern repeats every 251 bytes but is altered for each block of 1000, so it compresses
  // without being trivial. At i = 1000 it gives 247 ^ 1 = 246.
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<uint8_t>(i % 251 ^ i / 1000);
  std::vector<uint8_t> packed = CompressBuffer(data.data(), data.size());
  EXPECT_LT(packed.size(), data.size());
  EXPECT_EQ(UncompressBuffer(packed.data(), packed.size()), data);
  // A stream a thousand times smaller than its data makes the output grow
  // many times over.
  const std::vector<uint8_t> zeros(4000000, 0);
  // The bound asks for fewer than 8000 packed bytes for 4,000,000 zeros.
  std::vector<uint8_t> dense = CompressBuffer(zeros.data(), zeros.size());
  EXPECT_LT(dense.size() * 500, zeros.size());
  EXPECT_EQ(UncompressBuffer(dense.data(), dense.size()), zeros);
  // A null pointer is accepted with size 0, and the stream made from it unpacks to nothing.
  std::vector<uint8_t> tiny = CompressBuffer(nullptr, 0);
  EXPECT_TRUE(UncompressBuffer(tiny.data(), tiny.size()).empty());
  // Half a stream must raise the engine's error, not return the part that could still be unpacked.
  // FAIL is reached only when no exception came.
  std::vector<uint8_t> cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
  try {
    UncompressBuffer(cut.data(), cut.size());
    FAIL();
  } catch (const EKluisEngineError& e) {
    EXPECT_STREQ(e.what(), "Kluis Engine Error # 15002 Error uncompressing data");
  }
}

TEST(KluisUtils, CalendarWeeks) {
  // Weeks start on Monday, and week 1 is the one with the year's first Thursday. This Friday
  // therefore still belongs to week 53 of 2020.
  EXPECT_EQ(WeekOfYear(Date(2021, 1, 1)), 53);  // a Friday
  EXPECT_EQ(WeekOfYear(Date(2021, 1, 4)), 1);
  // Monday 30 December 2024 already lies in week 1 of 2025; the added 0.75, 18:00, must not
  // matter.
  EXPECT_EQ(WeekOfYear(Date(2024, 12, 30) + 0.75), 1);
  EXPECT_EQ(DayOfWeekMonday(Date(2021, 1, 1)), 5);
  EXPECT_EQ(DayOfYear(Date(2020, 12, 31)), 366);
  EXPECT_EQ(FirstWeekStart(2021), Date(2021, 1, 4));
  // 1 January 2020 was a Wednesday, so its week began in the year before.
  EXPECT_EQ(FirstWeekStart(2020), Date(2019, 12, 30));
}

TEST(KluisUtils, TextIndexWords) {
  TLanguageStringList stop;
  TCharSet space, include;
  DefaultTextIndexParams(stop, space, include);
  EXPECT_EQ(stop.Count(), 22u);
  EXPECT_TRUE(space.test(' ') && space.test(',') && space.test('\\') && space.test(1));
  EXPECT_FALSE(space.test(0) || space.test('a'));
  EXPECT_TRUE(include.test('a') && include.test('_') && include.test(200));
  EXPECT_FALSE(include.test(255) || include.test('!'));

  TLanguageStringList counted;
  // With these flags a word is listed once and its object is the number of times it occurs: "the"
  // has 2, "cat" has 1.
  SplitWords("the cat, the hat", 16, counted, false, true, include, space);
  ASSERT_EQ(counted.Count(), 3u);
  size_t i = 0;
  ASSERT_TRUE(counted.Find("the", i));
  EXPECT_EQ(counted.Objects(i), 2);
  ASSERT_TRUE(counted.Find("cat", i));
  EXPECT_EQ(counted.Objects(i), 1);

  TLanguageStringList positions;
  // Unsorted, the list keeps the words in text order, which the checks by index rely on.
  positions.Sorted = false;
  // With the flags the other way round the object is the word's offset from 0: two blanks put
  // "ab*c" at 2, and the next word is at 7. The '*' inside a word does not split it.
  SplitWords("  ab*c d*", 9, positions, true, false, include, space);
  ASSERT_EQ(positions.Count(), 2u);
  EXPECT_EQ(positions.Strings(0), "ab*c");
  EXPECT_EQ(positions.Objects(0), 2);
  EXPECT_EQ(positions.Objects(1), 7);

  TLanguageStringList longWord;
  // A word is cut at 60 characters, and the 61st does not start a second word.
  SplitWords(std::string(61, 'x'), 61, longWord, false, false, include, space);
  ASSERT_EQ(longWord.Count(), 1u);
  EXPECT_EQ(longWord.Strings(0), std::string(60, 'x'));

  // The text form lists the characters in code order, so a set survives the round trip but the
  // order in which it was written does not.
  EXPECT_EQ(TextToCharSet(CharSetToText(space)), space);
  EXPECT_EQ(CharSetToText(TextToCharSet("ba")), "ab");
  TLanguageStringList upper;
  for (const char* w :
       {"a",  "AN",   "AND", "be",   "FOR", "HOW", "IN",   "IS",   "IT",    "OF",  "ON",
        "OR", "THAT", "THE", "THIS", "TO",  "WAS", "WHAT", "WHEN", "WHICH", "WHY", "WILL"})
    upper.Add(w);
  // The default stop words match the same 22 in mixed case; a missing list does not equal them.
  EXPECT_TRUE(SameStopWords(0, 0, &stop, &upper));
  EXPECT_FALSE(SameStopWords(0, 0, &stop, nullptr));
}

TEST(KluisUtils, StringsCountCharacters) {
  EXPECT_EQ(PadLeft("7", 3, '0'), "007");
  EXPECT_EQ(PadLeft("1234", 3, '0'), "1234");
  // The text has three characters in five bytes; two characters from the left are three bytes.
  EXPECT_EQ(LeftPart("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
  EXPECT_EQ(RightPart("\xC3\xA9t\xC3\xA9", 1), "\xC3\xA9");
  // Counts beyond any 32-bit value still mean the whole text.
  EXPECT_EQ(LeftPart("abc", SIZE_MAX), "abc");
  // Cut down to 32 bits this count would be 0 and the result empty.
  EXPECT_EQ(RightPart("abc", size_t(1) << 32), "abc");
  // Positions count from 1, which leaves 0 to mean not found.
  EXPECT_EQ(LastPos("ab", "xabyab"), 5u);
  EXPECT_EQ(LastPos("q", "xab"), 0u);
  EXPECT_EQ(ReplacedLength("a", "bb", "aXa"), 5u);
  EXPECT_EQ(RemoveLineBreaks("a\r\nb\n"), "ab");
  // The first argument tells which quote is halved; a blank halves both kinds, and the other kind
  // is left alone.
  EXPECT_EQ(UndoubleQuotes('\'', "it''s ''''"), "it's ''");
  EXPECT_EQ(UndoubleQuotes(' ', "say \"\"hi\"\" it''s"), "say \"hi\" it's");
  EXPECT_EQ(UndoubleQuotes('"', "it''s"), "it''s");
  // Two blanks in a row enclose an empty part, which is kept.
  EXPECT_EQ(SplitAtBlanks("a  b").size(), 3u);
  EXPECT_TRUE(IsIdentStart(200) && !IsIdentStart(255) && !IsIdentStart('1'));
  EXPECT_TRUE(IsOperatorChar('*') && IsOperatorChar('>') && !IsOperatorChar('('));
  EXPECT_TRUE(IsIdentExtraChar('@'));
}

TEST(KluisUtils, ScramblerAndBytes) {
  std::vector<uint8_t> data(1000);
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> copy = data;
  // Scrambling twice with one key restores the data. The check in between proves that the first
  // pass changed something.
  ScrambleBuffer(copy.data(), copy.size(), kDataKey);
  EXPECT_NE(copy, data);
  ScrambleBuffer(copy.data(), copy.size(), kDataKey);
  EXPECT_EQ(copy, data);
  std::vector<uint8_t> big(65536, 9);
  ScrambleBuffer(big.data(), big.size(), kDataKey);
  EXPECT_EQ(big, std::vector<uint8_t>(65536, 9));
  const uint8_t a[] = {1, 2, 3}, b[] = {1, 2, 4};
  EXPECT_EQ(CompareBytes(a, b, 3, false), -1);
  // The last argument reverses the order, turning -1 into 1.
  EXPECT_EQ(CompareBytes(a, b, 3, true), 1);
  EXPECT_EQ(CompareBytes(a, b, 2, false), 0);
  EXPECT_EQ(CompareBytes(nullptr, b, 3, false), 1);
  EXPECT_EQ(CommonPrefixLength(a, b, 3), 2);
  const uint8_t z[] = {5, 0, 0, 7, 0};
  // Only the given length is looked at: the first three bytes end in two zeros, all five in one.
  EXPECT_EQ(TrailingZeroBytes(z, 3), 2);
  EXPECT_EQ(TrailingZeroBytes(z, 5), 1);
}

TEST(KluisUtils, RoundingAndLiteralChecks) {
  // A half is rounded away from zero, on either side of it.
  EXPECT_EQ(RoundFloat(2.5, 0), 3);
  EXPECT_EQ(RoundFloat(-2.5, 0), -3);
  EXPECT_NEAR(RoundFloat(1.25, 1), 1.3, 1e-12);
  EXPECT_NEAR(RoundFloat(-1.26, 1), -1.3, 1e-12);
  EXPECT_EQ(RoundFloat(0, 3), 0);
  // Negative decimals round before the point: 12.5 hundreds become 13.
  EXPECT_EQ(RoundFloat(1250, -2), 1300);
  // Adding the half must not round by itself, nor the scale be inexact.
  EXPECT_EQ(RoundFloat(0.49999999999999994, 0), 0);
  // This is 2^52 + 1, where doubles are 1 apart: adding 0.5 would round to the even neighbour
  // ending in 498.
  EXPECT_EQ(RoundFloat(4503599627370497.0, 0), 4503599627370497.0);
  EXPECT_EQ(RoundFloat(1.005, 2), 1.0);  // 1.005 is stored just below the half
  struct Case {
    bool (*check)(std::string_view);
    const char* text;
    bool ok;
  };
  // The integer rows sit on or just past the limits of their type, and 29 February is tried in a
  // year that is no leap year.
  const Case cases[] = {
      {IsWordText, "65535", true},
      {IsWordText, "65536", false},
      {IsWordText, "-1", false},
      {IsSmallIntText, "-32768", true},
      {IsSmallIntText, "32768", false},
      {IsIntegerText, "2147483647", true},
      {IsIntegerText, "2147483648", false},
      {IsLargeIntText, "9223372036854775807", true},
      {IsBooleanText, "TRUE", true},
      {IsBooleanText, "ja", false},
      {IsSqlFloat, "1.5", true},
      {IsSqlFloat, "1,5", false},
      {IsSqlDate, "2021-02-28", true},
      {IsSqlDate, "2021-02-29", false},
      {IsSqlTime, "23:59:59", true},
      {IsSqlDateTime, "2021-01-01 12:00", true},
      {IsSqlCurr, "12.3456", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.check(c.text), c.ok) << c.text;
  uint8_t v[8] = {};
  // Day numbers start with 1 at 0001-01-01. Times are milliseconds, and a timestamp is the day
  // number times 86,400,000 plus the time.
  EXPECT_TRUE(TextToFieldValue("0001-01-02", kdtDate, v));
  EXPECT_EQ(GetI32(v, 0), 2);
  EXPECT_TRUE(TextToFieldValue("01:00", kdtTime, v));
  EXPECT_EQ(GetI32(v, 0), 3600000);
  EXPECT_TRUE(TextToFieldValue("0001-01-01 00:00:01", kdtTimeStamp, v));
  EXPECT_EQ(GetF64(v, 0), 86400000.0 + 1000);
  // A failed conversion still writes, replacing the bytes left by the timestamp before it.
  EXPECT_FALSE(TextToFieldValue("gisteren", kdtDate, v));
  EXPECT_EQ(GetI32(v, 0), 693594) << "the date-time 0: 1899-12-30";
}

}  // namespace
