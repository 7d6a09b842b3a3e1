// Value conversion outside CAST: stored values, field literals and BCD values.
#include "dbengine/sql/exprConvert.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"

namespace {

// Feeds stored values, typed literals and BCD amounts to the conversion routines and checks both
// the answer and the bytes left behind. ConvertFieldValue works in place: one buffer holds the
// source before the call and the result after it, so each result is read from the vector passed
// in. Text builds a string source with its closing null byte, which counts in the size. Currency
// amounts are integers in units of 1/10000.
std::vector<uint8_t> Text(const char* s) {
  std::vector<uint8_t> b(s, s + std::strlen(s) + 1);
  return b;
}

TEST(ValueConversion, FailuresGiveTheZeroValueAndAReason) {
  struct Case {
    const char* text;
    uint8_t target;
    bool ok;
  } cases[] = {
      {"12", kdtInteger, true},
      {"12a", kdtInteger, false},
      {"70000", kdtSmallInt, false},
      {"65535", kdtWord, true},
      {"-1", kdtWord, false},
      {"2004-02-31", kdtDate, false},
      {"2004-02-29", kdtDate, true},
      {"25:00", kdtTime, false},
      {"1.5", kdtFloat, true},
      {"1,5", kdtBcd, false},
      {"TRUE", kdtBoolean, true},
      {"9223372036854775808", kdtLargeInt, false},
      {"2004-01-05 10:30", kdtTimeStamp, true},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> b = Text(c.text);
    std::string why;
    int32_t size = static_cast<int32_t>(b.size());
    EXPECT_EQ(ConvertFieldValue(kdtString, size, 0, b, 2, 0, c.target, &why), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(why, "Cannot convert '" + std::string(c.text) + "' to " + TypeKeyword(c.target));
    }
  }
  // A failed conversion still leaves a defined date, 1899-12-30, in the buffer; the reason
  // argument may be left out.
  std::vector<uint8_t> b = Text("2004-02-31");
  ConvertFieldValue(kdtString, 11, 0, b, 0, 4, kdtDate);
  EXPECT_EQ(kluis::GetI32(b.data(), 0), sqldate::kDayNumberOf18991230);
}

TEST(ValueConversion, NumbersTextAndBytes) {
  std::vector<uint8_t> b(8, 0);
  // The value is written anew because the failed call before may have changed the shared buffer.
  kluis::PutI32(b.data(), 0, -70000);
  EXPECT_FALSE(ConvertFieldValue(kdtInteger, 4, 0, b, 0, 2, kdtSmallInt));
  kluis::PutI32(b.data(), 0, 1234);
  ASSERT_TRUE(ConvertFieldValue(kdtInteger, 4, 0, b, 0, 10, kdtString));
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data()), "1234");
  // BCD text always with a point, whatever the regional settings say
  b.assign(34, 0);
  // 125000 units of 1/10000 are 12.5; the text drops the second decimal's zero.
  CurrToFieldBcd(2, b.data(), 125000);
  ASSERT_TRUE(ConvertFieldValue(kdtBcd, 34, 2, b, 0, 20, kdtString));
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data()), "12.5");
  // a string is cut to the target's size on a whole UTF-8 character
  std::vector<uint8_t> s = Text("ab\xC3\xA9");
  // Four bytes leave room for three and the null, which would split the two-byte é, so it goes
  // entirely.
  ASSERT_TRUE(ConvertFieldValue(kdtString, 5, 0, s, 0, 4, kdtString));
  EXPECT_STREQ(reinterpret_cast<const char*>(s.data()), "ab");
  std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
  // Two bytes are taken over and the rest of the integer is zero.
  ASSERT_TRUE(ConvertFieldValue(kdtBytes, 5, 0, bytes, 0, 2, kdtInteger));
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_FALSE(ConvertFieldValue(kdtBytes, 5, 0, bytes, 0, 0, kdtBlob));
  std::vector<uint8_t> f(8, 0);
  kluis::PutF64(f.data(), 0, 1e300);
  EXPECT_FALSE(ConvertFieldValue(kdtFloat, 8, 0, f, 0, 8, kdtLargeInt));
}

// An empty literal is valid for a date and an integer as well, while numbers are held to their
// type's range and need a decimal point.
TEST(ValueConversion, FieldLiterals) {
  struct Case {
    const char* text;
    uint8_t type;
    bool valid;
  } cases[] = {
      {"current_date", kdtDate, true},
      {"CURRENT_TIME", kdtTimeStamp, true},
      {"2004-13-01", kdtDate, false},
      {"65536", kdtWord, false},
      {"65535", kdtWord, true},
      {"-32769", kdtSmallInt, false},
      {"1.5", kdtFloat, true},
      {"1,5", kdtFloat, false},
      {"12.5", kdtBcd, true},
      {"yes", kdtBoolean, false},
      {"false", kdtBoolean, true},
      {"anything", kdtString, true},
      {"", kdtDate, true},
      {"", kdtInteger, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidFieldLiteral(c.text, c.type), c.valid) << c.text;
}

TEST(FieldBcd, RoundTripsAndRounds) {
  uint8_t b[34];
  // INT64_MIN itself is left out, as its magnitude does not fit in 64 signed bits.
  for (int64_t amount : {int64_t{0}, int64_t{1}, int64_t{-125000}, INT64_MAX, INT64_MIN + 1}) {
    CurrToFieldBcd(4, b, amount);
    EXPECT_EQ(b[0], 32);
    EXPECT_EQ(FieldBcdToCurr(b), amount);
  }
  CurrToFieldBcd(2, b, 12345);  // 1.2345 at two decimals
  EXPECT_EQ(FieldBcdToCurr(b), 12300);
  EXPECT_EQ(b[1], 2);
  // -1.2350 lies on the half and rounds away from zero to -1.24.
  CurrToFieldBcd(2, b, -12350);
  EXPECT_EQ(FieldBcdToCurr(b), -12400);
  EXPECT_EQ(RoundCurrencyTo(0, 25000), 30000);
  // Amounts carry four decimals, so asking for six changes nothing.
  EXPECT_EQ(RoundCurrencyTo(6, 12345), 12345);
  uint8_t empty[34] = {};
  EXPECT_EQ(FieldBcdToCurr(empty), 0);
}

}  // namespace
