// Associative arrays: one entry per key, case rules, typed getters, missing keys.
#include "All/assocArrayU.h"

#include <gtest/gtest.h>

#include "All/zylMoney.h"

namespace {

// The key comparison belongs to the class: "a" and "A" are two entries in TAssocArr and one in
// TAssocArrNoCase. Found tells whether the latest SetValue met an existing key.
TEST(AssocArr, SetValueReplacesAndKeyCaseFollowsTheClass) {
  TAssocArr exact;
  exact.SetValue("a", "1");
  exact.SetValue("a", "2");
  exact.SetValue("A", "3");
  EXPECT_EQ(exact.Count(), 2);
  EXPECT_EQ(exact.GetValue("a"), "2");

  TAssocArrNoCase noCase;
  noCase.SetValue("a", "1");
  EXPECT_FALSE(noCase.Found());  // appended
  noCase.SetValue("A", "3");
  EXPECT_TRUE(noCase.Found());  // replaced
  EXPECT_EQ(noCase.Count(), 1);
  EXPECT_EQ(noCase.GetValue("a"), "3");
  EXPECT_FALSE(noCase.HasKey("ab"));
  EXPECT_EQ(noCase.Entries().Get(0)->Key, "a");  // the first spelling stays
}

TEST(AssocArr, MissingKeyRaisesInEveryGetterAndLeavesTheArrayAlone) {
  TAssocArrNoCase arr;
  arr.SetValue("x", "1");
  try {
    arr.GetValue("PAD");
    FAIL() << "no exception";
  } catch (const XMLException& e) {
    EXPECT_STREQ(e.what(), "Kan key PAD niet vinden in associatief array");
  }
  EXPECT_THROW(arr.GetInt("y"), XMLException);
  EXPECT_THROW(arr.GetFloat("y"), XMLException);
  EXPECT_THROW(arr.GetDate("y"), XMLException);
  EXPECT_THROW(arr.GetBool("y"), XMLException);
  // A failed lookup must not add an empty entry under the key asked for.
  EXPECT_EQ(arr.Count(), 1);
}

TEST(AssocArr, TypedGetters) {
  TAssocArr arr;
  arr.SetValue("komma", "12,5");
  arr.SetValue("punt", "12.5");
  arr.SetValue("int", "-42");
  arr.SetValue("tekst", "abc");
  arr.SetValue("datum", "20240229");
  // Comma and point must both be read as the decimal sign, whichever of the two is set at the
  // moment.
  for (char sep : {',', '.'}) {
    SCOPED_TRACE(sep);
    // The separator is shared by the whole program, so the old one is put back each round;
    // otherwise later tests would run with the wrong sign. The value 12.5 is exact in binary, so
    // comparing floats for equality holds.
    const char old = DecimalSeparatorChar();
    SetDecimalSeparatorChar(sep);
    EXPECT_EQ(arr.GetFloat("komma"), 12.5f);
    EXPECT_EQ(arr.GetFloat("punt"), 12.5f);
    EXPECT_THROW(arr.GetFloat("tekst"), Exception);
    SetDecimalSeparatorChar(old);
  }
  EXPECT_EQ(arr.GetInt("int"), -42);
  EXPECT_THROW(arr.GetInt("komma"), EConvertError);
  EXPECT_EQ(arr.GetDate("datum"), EncodeDate(2024, 2, 29));

  struct BoolCase {
    const char* value;
    bool expected;
  };
  // Only the word true counts, in any of the spellings tried. Other text, "1" included, gives
  // false and no exception, unlike a missing key.
  for (const BoolCase& c : {BoolCase{"True", true}, BoolCase{"TRUE", true}, BoolCase{"true", true},
                            BoolCase{"1", false}, BoolCase{"yes", false}}) {
    arr.SetValue("b", c.value);
    EXPECT_EQ(arr.GetBool("b"), c.expected) << c.value;
  }
}

}  // namespace
