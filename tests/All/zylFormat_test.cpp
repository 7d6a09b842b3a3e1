// Format: the class library's specifiers with the program's own separators.
#include "All/zylFormat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "All/zylBase.h"
#include "common/dutchNumbers.h"

namespace {

// Format runs while the table is built, so a row that raises ends the test before any row is
// compared.
struct FormatCase {
  std::string expected;
  std::string actual;
};

TEST(Format, Specifiers) {
  // Precision does a different job per specifier: digits padded with zeros for %d, decimals for %f
  // and characters, not bytes, for %s, so "é€x" cut at two keeps both whole signs. Halves go away
  // from zero: 0.125 and -0.125 are exact in a double and give 0,13 and -0,13. In "%.*d" the
  // precision is taken from the arguments, before the value.
  const FormatCase cases[] = {
      {"Kan key abc niet vinden", Format("Kan key %s niet vinden", "abc")},
      {"Foutcode: 42", Format("Foutcode: %d", 42)},
      {"-7", Format("%d", -7)},
      {"007", Format("%.3d", 7)},
      {"-007", Format("%.3d", -7)},
      {"0012", Format("%.*d", 4, 12)},
      {"   ab", Format("%5s", "ab")},
      {"ab   |", Format("%-5s|", "ab")},
      {"ab", Format("%.2s", "abc")},
      {"é€", Format("%.2s", "é€x")},
      {"FF", Format("%x", 255)},
      {"1,50", Format("%f", 1.5)},
      {"0,13", Format("%.2f", 0.125)},
      {"-0,13", Format("%.2f", -0.125)},
      {"1.234.567,89", Format("%n", 1234567.891)},
      {"      1.234,50", Format("%14.2n", 1234.5)},
      {"€ 12,50", Format("%m", 12.5)},
      {"€ -12,50", Format("%m", -12.5)},
      {"0", Format("%.0f", 0.4)},
      {"1", Format("%.0f", 0.5)},
      {"100%", Format("%d%%", 100)},
      {"b a", Format("%1:s %0:s", "a", "b")},
      {"1,5", Format("%g", 1.5)},
      {"1,00000000000000E+003", Format("%e", 1000.0)},
      {"4294967295", Format("%u", -1)},
      {"x", Format("%s", 'x')},
      {"INF", Format("%e", INFINITY)},
      {"-INF", Format("%g", -INFINITY)},
      {"NAN", Format("%.3g", NAN)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, c.actual);
}

// Never the C locale's: a Dutch desktop must not put its comma into a text
// of a program set to points, nor change the digits.
TEST(Format, SeparatorsComeFromSettings) {
  TDutchNumbers dutch;
  // A copy, not a reference, so the changes below do not reach it.
  TZylFormatSettings saved = FormatSettings();
  FormatSettings().DecimalSeparator = '.';
  FormatSettings().ThousandSeparator = ',';
  FormatSettings().CurrencyString = "$";
  EXPECT_EQ("1,234.50", Format("%.2n", 1234.5));
  EXPECT_EQ("1234.57", Format("%.2f", 1234.567));
  EXPECT_EQ("$ -1,234.57", Format("%m", -1234.567));
  EXPECT_EQ("1.23E+003", Format("%.3e", 1234.5));
  EXPECT_EQ("1.2345E-07", Format("%g", 0.00000012345));
  // The sum is slightly more than 0.3 in a double; %g must not show that tail.
  EXPECT_EQ("0.3", Format("%g", 0.1 + 0.2));
  // Restored before the last checks, which show that the settings are read anew at each call.
  FormatSettings() = saved;
  EXPECT_EQ("1.234,50", Format("%.2n", 1234.5));
  EXPECT_EQ("1,23E+003", Format("%.3e", 1234.5));
}

// Nothing is converted silently: even an int for %f raises.
TEST(Format, MismatchedArgumentsRaise) {
  EXPECT_THROW(Format("%d", "text"), EConvertError);
  EXPECT_THROW(Format("%s", 12), EConvertError);
  EXPECT_THROW(Format("%d %d", 1), EConvertError);
  EXPECT_THROW(Format("%f", 1), EConvertError);
  EXPECT_THROW(Format("abc %"), EConvertError);
}

class TAnimal : public TObject {
  ZYL_CLASS(TAnimal, TObject)
};
class TDog : public TAnimal {
  ZYL_CLASS(TDog, TAnimal)
};

TEST(ZylBase, ClassDescriptorsAndAssertions) {
  TDog dog;
  EXPECT_EQ("TDog", dog.ClassName());
  EXPECT_TRUE(dog.InheritsFrom(TAnimal::StaticClass()));
  EXPECT_FALSE(TAnimal().InheritsFrom(TDog::StaticClass()));
  // CreateInstance returns a bare pointer that the caller must free.
  std::unique_ptr<TObject> made(TDog::StaticClass()->CreateInstance());
  EXPECT_TRUE(Is<TDog>(made.get()));
  try {
    ZYL_ASSERT(1 + 1 == 3, "fout in test");
    FAIL();
  } catch (const EZylAssertion& e) {
    // The expected text stops before the line number, so moving this test does no harm; renaming
    // the file does.
    EXPECT_NE(std::string(e.what()).find("fout in test (zylFormat_test.cpp, regel "),
              std::string::npos);
  }
}

}  // namespace
