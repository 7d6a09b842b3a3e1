// Text, path, string-array and ini helpers: edge cases of cutting, case,
// splitting and paths, with UTF-8 characters counted as one.
#include "All/zylText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "All/zylBase.h"
#include "All/zylMoney.h"
#include "All/zylStream.h"
#include "common/tempFolder.h"
#include "platform/iniFile.h"

namespace {

// The calls run while the table is being built, so a helper that throws ends the test before the
// first comparison.
struct TextCase {
  std::string actual;
  std::string expected;
};

// A failure names the case by its index, counted from 0.
void ExpectAll(const std::vector<TextCase>& cases) {
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST(TextHelpers, SuffixesAndCharacters) {
  EXPECT_TRUE(EndsWith("ABCFT", "FT"));
  EXPECT_TRUE(EndsWith("FT", "FT"));
  EXPECT_FALSE(EndsWith("T", "FT"));
  // An empty text has no first or last character, and both helpers answer the zero character for
  // it.
  EXPECT_EQ(FirstChar(""), U'\0');
  EXPECT_EQ(LastChar(""), U'\0');
  EXPECT_EQ(FirstChar("één"), U'é');
  EXPECT_EQ(LastChar("café"), U'é');
  EXPECT_EQ(LastChar("ab\xC3"), U'\uFFFD');  // a cut-off sequence is one odd character
  // Suffixes are cut only on an exact match of case. One percent sign goes but all trailing dashes
  // do, and "000" keeps a last zero so that a number remains. Brackets go only as a pair in the
  // right places. Both signs of "&&" disappear, which leaves two spaces.
  ExpectAll({
      {StripSuffix("ABCFT", "FT"), "ABC"},
      {StripSuffix("ABCFT", "ft"), "ABCFT"},
      {StripTrailingChar("café", U'é'), "caf"},
      {StripPercentSign("21%%"), "21%"},
      {StripTrailingDashes("a-b---"), "a-b"},
      {StripLeadingZeros("000"), "0"},
      {StripLeadingZeros("0070"), "70"},
      {StripBrackets("[dirs]"), "dirs"},
      {StripBrackets("]x["), "]x["},
      {StripAmpersands("&Bestand && zo"), "Bestand  zo"},
      {WithTrailingDot(""), "."},
      {WithTrailingDot("Klaar."), "Klaar."},
      {WithTrailingDotOrEmpty(""), ""},
      {WithTrailingDotOrEmpty("Klaar"), "Klaar."},
      {ParenthesizedInt(-3), "(-3)"},
      {Spaces(-2), ""},
  });
}

// Counts and positions are in characters, so no cut may fall inside a multi-byte sequence.
TEST(TextHelpers, CountingAndCuttingByCharacter) {
  const std::string text = "Één€x";  // 2 + 2 + 1 + 3 + 1 bytes, five characters
  EXPECT_EQ(Utf8CharCount(text), 5u);
  EXPECT_EQ(Utf8CharCount("a\xFF\xC3(b"), 5u);  // invalid bytes count one each
  // Positions start at 1, which leaves 0 for "not found" and for an empty search text. The euro
  // sign is the fourth character, although five bytes precede it.
  EXPECT_EQ(FastPos("€", text), 4);
  EXPECT_EQ(FastPos("", text), 0);
  EXPECT_EQ(FastPos("y", text), 0);
  std::string head, rest;
  SplitAtCount(text, 2, head, rest);
  EXPECT_EQ(head + "|" + rest, "Éé|n€x");
  SplitAtCount(text, 0, head, rest);
  EXPECT_EQ(head + "|" + rest, "|Één€x");
  // A count beyond the end puts the whole text in head and leaves rest empty.
  SplitAtCount(text, 9, head, rest);
  EXPECT_EQ(head + "|" + rest, "Één€x|");
  // Too large a count differs per helper: FirstChars(text, 99) gives the whole text, but
  // LastChars(text, 6) on five characters gives nothing. Negative counts take nothing and drop
  // nothing.
  ExpectAll({
      {FirstChars(text, 4), "Één€"},
      {FirstChars(text, 99), text},
      {FirstChars(text, -1), ""},
      {LastChars(text, 2), "€x"},
      {LastChars(text, 6), ""},
      {DropFirstChar(text), "én€x"},
      {DropFirstChars(text, -1), text},
      {DropFirstChars(text, 9), ""},
      {DropLastChar("x€"), "x"},
      {DropLastChar(""), ""},
  });
}

TEST(TextHelpers, CaseMappingOfLatinLetters) {
  // CapitalizeFirst steps over a leading apostrophe, and LowerFirst changes one letter only.
  // TrimUpper cleans just the ends, while NormalizedText also removes the blanks and line breaks
  // inside. The literal with \xFF is split because the b would otherwise be read as a further hex
  // digit.
  ExpectAll({
      {UpperCaseText("ĳzer één straße ÿ çà ł ž"), "ĲZER ÉÉN STRAßE Ÿ ÇÀ Ł Ž"},
      {LowerCaseText("ĲZER ÉÉN Ÿ ÇÀ Ł Ž"), "ĳzer één ÿ çà ł ž"},
      {UpperCaseText("a\xFF"
                     "b"),
       "A\xFF"
       "B"},  // not UTF-8: the byte stays
      {CapitalizeFirst("loonkosten"), "Loonkosten"},
      {CapitalizeFirst("éénmalig"), "Éénmalig"},
      {CapitalizeFirst("'s-hertogenbosch"), "'S-hertogenbosch"},
      {CapitalizeFirst("'"), "'"},
      {CapitalizeFirst(""), ""},
      {LowerFirst("ÉÉN"), "éÉN"},
      {TrimUpper("  \tabc\r\n"), "ABC"},
      {NormalizedText(" a b\r\nç "), "ABÇ"},
  });
  // ß has no single capital letter; "SS" would change the length of codes.
  EXPECT_EQ(UpperCaseText("ß"), "ß");
  // Only letters and digits count, without regard to case: both texts come down to A12B.
  EXPECT_TRUE(SameAlphaNumeric("A-12 b", "a12B"));
  EXPECT_FALSE(SameAlphaNumeric("A12", "A13"));
  EXPECT_TRUE(SameTextIgnoringSpaces("nl 1234\r\nab", "NL1234AB"));
  EXPECT_TRUE(IsTrueText("tRuE"));
  // The text is not trimmed, so a leading space makes it something other than true.
  EXPECT_FALSE(IsTrueText(" true"));
  EXPECT_LT(CompareTextCallback("abc", "ABD"), 0);
  EXPECT_EQ(CompareTextCallback("Abc", "aBC"), 0);
  EXPECT_GT(CompareTextCallback("abc", "AB"), 0);
}

TEST(TextHelpers, HexDigits) {
  std::string messages;
  EXPECT_EQ(HexTextToInt("1F", messages), 31);
  EXPECT_EQ(messages, "");
  // A bad digit counts as 0 and the calculation goes on: 1 * 16 + 0 = 16. The text in messages is
  // replaced on each call, not added to, as the next bad input shows.
  EXPECT_EQ(HexTextToInt("1G", messages), 16);
  EXPECT_EQ(messages, "'G' is geen geldig hex-character. Ord: 71");
  EXPECT_EQ(HexTextToInt("é0", messages), 0);
  EXPECT_EQ(messages, "'é' is geen geldig hex-character. Ord: 233");
  // Seventeen digits need 65 bits. The leading 1 is shifted out, and the ones that remain read as
  // -1.
  EXPECT_EQ(HexTextToInt("1FFFFFFFFFFFFFFFF", messages), -1);  // wraps, never overflows
  EXPECT_EQ(HexTextToInt("", messages), 0);
}

// SplitOnce cuts at the first separator and empties both results when there is none. SplitComment
// also answers false without a comment, but still hands back the trimmed code.
TEST(TextHelpers, SplittingAndJoining) {
  std::string a, b;
  EXPECT_TRUE(SplitOnce("=", "key=val=ue", a, b));
  EXPECT_EQ(a + "|" + b, "key|val=ue");
  EXPECT_FALSE(SplitOnce("=", "geen", a, b));
  EXPECT_EQ(a + "|" + b, "|");
  EXPECT_TRUE(SplitComment(" UPDATE_URL = x // opmerking ", a, b));
  EXPECT_EQ(a + "|" + b, "UPDATE_URL = x|opmerking");
  EXPECT_FALSE(SplitComment("  code ", a, b));
  EXPECT_EQ(a + "|" + b, "code|");

  std::string text;
  // A blank line adds nothing, not even a line break, so the text never starts with an empty line
  // here.
  EXPECT_FALSE(AddLineIfNotBlank(text, "  "));
  EXPECT_TRUE(AddLineIfNotBlank(text, "een"));
  EXPECT_TRUE(AddLineIfNotBlank(text, "twee"));
  EXPECT_EQ(text, "een\r\ntwee");

  // ConcatTrimmed puts its separator only between two non-blank parts, and JoinWithSpaces skips
  // blanks. JoinLines keeps empty lines and ends without a break, whereas StringsToText closes
  // every line with one. AlphaNumericOnly drops the é, so it keeps plain letters and digits only.
  ExpectAll({
      {StripAfterDoubleSlash("www.x.nl/a//b"), "www.x.nl/a"},
      {StripAfterDoubleSlash("/"), "/"},
      {ConcatTrimmed(" a ", " b ", ", "), "a, b"},
      {ConcatTrimmed("  ", " b ", ", "), "b"},
      {ConcatWithSpace("a ", ""), "a"},
      {JoinWithSpaces({" ", "Jan", "", "de Vries"}), "Jan de Vries"},
      {ConcatLines("", "b"), "b"},
      {ConcatLines("a", "b"), "a\r\nb"},
      {JoinLines({"a", "", "b"}), "a\r\n\r\nb"},
      {StringsToText({"a", "b"}), "a\r\nb\r\n"},
      {RemoveChars("a-b.c-€", "-€"), "ab.c"},
      {AlphaNumericOnly("NL-12 é3"), "NL123"},
  });
}

// The separator is shared by the whole program, so the old one is put back at the end. With a
// comma set, the dot in "12.50" is an ordinary character and nothing is cut.
TEST(TextHelpers, IntegerPartUsesTheProgramSeparator) {
  const char saved = DecimalSeparatorChar();
  SetDecimalSeparatorChar(',');
  EXPECT_EQ(IntegerPartText("12,50", false), "12");
  EXPECT_EQ(IntegerPartText("12,50", true), "12,");
  EXPECT_EQ(IntegerPartText("  12.50", false), "12.50");
  SetDecimalSeparatorChar('.');
  EXPECT_EQ(IntegerPartText("12.50", false), "12");
  SetDecimalSeparatorChar(saved);
}

TEST(TextHelpers, Urls) {
  struct UrlCase {
    std::string url;
    bool ok;
    std::string parts;  // protocol|host|folder|file
  };
  // A host needs a slash after it. Without one the split fails, yet the protocol that was already
  // found stays filled in.
  const UrlCase cases[] = {
      {"http://www.x.nl/update/info/setup.exe", true, "http|www.x.nl|update/info/|setup.exe"},
      {"http://www.x.nl/setup.exe", true, "http|www.x.nl||setup.exe"},
      {"http://www.x.nl/map/", true, "http|www.x.nl|map/|"},
      {"http://www.x.nl", false, "http|||"},
      {"www.x.nl/a", false, "|||"},
  };
  for (const UrlCase& c : cases) {
    // Starting from "x" proves that a failed split also clears the parts it did not find.
    std::string protocol = "x", host = "x", folder = "x", file = "x";
    EXPECT_EQ(SplitUrl(c.url, protocol, host, folder, file), c.ok) << c.url;
    EXPECT_EQ(protocol + "|" + host + "|" + folder + "|" + file, c.parts) << c.url;
  }
}

TEST(TextHelpers, StringArrays) {
  TStringArray a = ToStringArray({"a", " ", "b", ""});
  EXPECT_EQ(FirstNonBlankIndex({" ", "\t", "x"}), 2);
  EXPECT_EQ(FirstNonBlankIndex({" "}), -1);
  // An index outside the array is ignored, so the size stays 4.
  DeleteFromStringArray(a, 9);
  DeleteFromStringArray(a, -1);
  EXPECT_EQ(a.size(), 4u);
  RemoveBlankStrings(a);
  EXPECT_EQ(a, (TStringArray{"a", "b"}));
  DeleteFromStringArray(a, 0);
  // WithAppended works on a copy: the array still has one element, as the FillStrings check below
  // confirms.
  EXPECT_EQ(ConcatStringArrays(WithAppended(a, "c"), {"d"}), (TStringArray{"b", "c", "d"}));
  FillStrings(a, "z");
  EXPECT_EQ(a, TStringArray{"z"});
  // With nothing in it that is false, an empty list counts as all true.
  EXPECT_TRUE(AllTrue({}));
  EXPECT_FALSE(AllTrue({true, false}));
}

TEST(StringListHelpers, SplitJoinAndTidy) {
  // Empty pieces are dropped at the start, in the middle and at the end.
  EXPECT_EQ(SplitString(";a;;b;", ';').ToVector(), (TStringArray{"a", "b"}));
  EXPECT_EQ(SplitString("x€y€", U'€').ToVector(), (TStringArray{"x", "y"}));
  // The separator is comma plus space. In "b,, ,c" it first matches at the second comma, which
  // leaves "b," and ",c" as pieces. An empty separator splits nothing.
  EXPECT_EQ(SplitByText("a, b,, ,c", ", ").ToVector(), (TStringArray{"a", "b,", ",c"}));
  EXPECT_EQ(SplitByText("abc", "").ToVector(), TStringArray{"abc"});
  EXPECT_TRUE(SplitString("", ';').IsEmpty());

  // The list is changed step by step below, so the order of the calls matters. First the two blank
  // lines at the end go while those further up stay, then the right side of each line is trimmed,
  // and only then do the remaining blanks go and the dashes come.
  TXStringList list = MakeStringList({"  ", "een  ", "", "twee\t", " ", ""});
  EXPECT_EQ(JoinStrings(list), "  \teen  \t\ttwee\t\t \t");
  EXPECT_EQ(JoinWith(list, "|"), "  |een  ||twee\t| |");
  TrimTrailingEmptyLines(list);
  EXPECT_EQ(StringListToArray(list), (TStringArray{"  ", "een  ", "", "twee\t"}));
  TrimRightLines(list);
  EXPECT_EQ(list.ToVector(), (TStringArray{"", "een", "", "twee"}));
  DeleteBlankLines(list);
  PrefixDashes(list);
  EXPECT_EQ(list.ToVector(), (TStringArray{"- een", "- twee"}));
  EXPECT_EQ(LastLine(list), "- twee");
  EXPECT_EQ(LastLine(TXStringList()), "");
  EXPECT_FALSE(AllLinesBlank(list));
  EXPECT_TRUE(AllLinesBlank(MakeStringList({" ", "\t"})));
  EXPECT_TRUE(AllLinesBlank(TXStringList()));
  EXPECT_EQ(JoinStringArray({"a", "b"}), "a\tb");
  EXPECT_EQ(MakeIntList({3, 1}).CommaText(), "3,1");
}

TEST(StreamHelpers, StreamsAndFiles) {
  TMemoryStream stream;
  // An empty stream is at its end at once, and writing "" must leave it that way.
  EXPECT_TRUE(StreamAtEnd(stream));
  WriteStrToStream(stream, "");
  WriteStrToStream(stream, "één");
  EXPECT_TRUE(StreamAtEnd(stream));
  // Stream positions count bytes, so this one lies inside the first é.
  stream.SetPosition(1);
  EXPECT_FALSE(StreamAtEnd(stream));
  EXPECT_EQ(stream.DataString(), "één");

  TTempFolder tmp;
  const std::string file = tmp / "invoer.dat";
  WriteTextToFile("eerste regel", file);
  WriteTextToFile("nieuw", file);  // overwrites
  // Writing adds one line break after the text, and nothing is left of the longer first version.
  EXPECT_EQ(ReadFileToString(file), "nieuw\r\n");
  EXPECT_THROW(ReadFileToString(file + ".ontbreekt"), EFOpenError);
  EXPECT_THROW(WriteTextToFile("x", tmp / "geen/map.txt"), EFCreateError);
}

// Both kinds of slash are understood. A trailing one doesn't make a level of its own, so
// "C:\\a\\b\\" and "C:\\a\\b" have the same parent, and a root is its own parent. For an empty
// path AddTrailingBackslash stays empty but DirWithBackslash gives "/".
TEST(PathHelpers, FoldersAndNames) {
  ExpectAll({
      {ParentDirectory("C:\\a\\b\\"), "C:\\a\\"},
      {ParentDirectory("C:\\a\\b"), "C:\\a\\"},
      {ParentDirectory("C:\\a"), "C:\\"},
      {ParentDirectory("C:\\"), "C:\\"},
      {ParentDirectory("/opt/palentor/bin/"), "/opt/palentor/"},
      {ParentDirectory("/opt"), "/"},
      {ParentDirectory("/"), "/"},
      {ParentDirectory("data\\zyl2"), "data\\"},
      {AddTrailingBackslash(""), ""},
      {AddTrailingBackslash("/opt"), "/opt/"},
      {AddTrailingBackslash("C:\\data\\"), "C:\\data\\"},
      {DirWithBackslash(""), "/"},
      {WithBackslash("data"), "data/"},
      {StripTrailingBackslash("/opt/"), "/opt"},
      {StripTrailingBackslash("/"), "/"},
      {StripTrailingBackslash("C:\\data\\"), "C:\\data"},
      {FileNameOfPath("/opt/palentor/zylDirs.ini"), "zylDirs.ini"},
      {FileNameOfPath("C:\\Prog\\bin\\"), "bin"},
      {FileNameOfPath("C:setup.exe"), "C:setup.exe"},
      {FileNameOfPath("setup.exe"), "setup.exe"},
  });
  EXPECT_TRUE(IsAbsolutePath("/opt"));
  EXPECT_TRUE(IsAbsolutePath("\\data"));
  EXPECT_TRUE(IsAbsolutePath("c:/data"));
  EXPECT_FALSE(IsAbsolutePath("data/zyl1"));
  // A drive letter without a slash is relative to the current folder of that drive.
  EXPECT_FALSE(IsAbsolutePath("C:data"));
  try {
    // There is no slash to cut at, so no parent can be named and the call throws instead of
    // guessing.
    ParentDirectory("C:zylDirs.ini");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Kan hogere directory niet bepalen van C:zylDirs.ini.");
  }
  EXPECT_THROW(ParentDirectory(""), Exception);
}

TEST(IniHelpers, RequiredKeys) {
  TTempFolder tmp;
  const std::filesystem::path file = tmp / "userData.ini";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before
  // TIniFile opens it.
  std::ofstream(file) << "[licentie]\nNaam =\nplaats=Error1\n";
  TIniFile ini(file);
  // A key that is present but empty is good enough; only a missing key throws. Sections and keys
  // are found whatever their case.
  EXPECT_EQ(ReadRequiredIniString(ini, "licentie", "naam"), "");
  EXPECT_EQ(ReadRequiredIniString(ini, "LICENTIE", "Plaats"), "Error1");
  try {
    ReadRequiredIniString(ini, "licentie", "straat");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Kan verwijzing straat uit sectie licentie in inibestand " +
                               file.string() + " niet vinden.");
  }
}

TEST(TextHelpers, WindowsCodePageToUtf8) {
  // In Windows-1252 the bytes 80, 93 and 94 are the euro sign and the curly quotes. Byte 81 has no
  // character there and becomes code point U+0081, written as C2 81.
  EXPECT_EQ(AnsiToUtf8Text("\x80 caf\xE9 \x93x\x94 \x81"), "€ café “x” \xC2\x81");
  EXPECT_EQ(AnsiToUtf8Text("plain"), "plain");
}

}  // namespace
