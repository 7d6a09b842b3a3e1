// Index key bytes: the order-preserving encoders, descending fields and text
// keys of case-insensitive indexes.
#include "dbengine/kluisKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dbengine/sql/fieldBcd.h"
#include "kluis/kluisBytes.h"

using namespace kluis;

namespace {

using TBytes = std::vector<uint8_t>;

// std::vector<uint8_t> compares element by element as unsigned bytes, so EXPECT_LT on two such
// keys is a bytewise key comparison.
TBytes Int32Key(int32_t v) {
  TBytes b(4);
  EncodeInt32(v, b.data());
  return b;
}
TBytes DoubleKey(double v) {
  TBytes b(8);
  EncodeDouble(v, b.data());
  return b;
}

TEST(KluisKey, EncodersGiveTheirByteForms) {
  // The sign bit is flipped and the high byte comes first: -1 is FFFFFFFF and becomes 7FFFFFFF,
  // just below 0 at 80000000.
  EXPECT_EQ(Int32Key(-1), (TBytes{0x7F, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Int32Key(0), (TBytes{0x80, 0, 0, 0}));
  EXPECT_EQ(Int32Key(1), (TBytes{0x80, 0, 0, 1}));
  // A negative double has all its bits inverted, a positive one just its sign bit: -1.0 is
  // BFF0000000000000 and gives 400FFFFFFFFFFFFF, 1.0 is 3FF0000000000000 and gives
  // BFF0000000000000.
  EXPECT_EQ(DoubleKey(-1.0), (TBytes{0x40, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(DoubleKey(1.0), (TBytes{0xBF, 0xF0, 0, 0, 0, 0, 0, 0}));
  // The two zeros are equal values with different sign bits; separate keys would make equal values
  // miss each other in an index.
  EXPECT_EQ(DoubleKey(-0.0), DoubleKey(0.0));
  TBytes w(2), s(2), l(8);
  // An unsigned word has no sign bit to flip, so its key is the plain value with the high byte
  // first.
  EncodeWord(0x1234, w.data());
  EXPECT_EQ(w, (TBytes{0x12, 0x34}));
  EncodeInt16(-2, s.data());
  EXPECT_EQ(s, (TBytes{0x7F, 0xFE}));
  EncodeInt64(-1, l.data());
  EXPECT_EQ(l, (TBytes{0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(DecodeInt32(Int32Key(-123456).data()), -123456);
}

TEST(KluisKey, ByteOrderFollowsValueOrder) {
  const std::vector<double> doubles = {-1e300, -2.5, -1.0, -1e-300, 0.0, 1e-300, 0.5, 3.0, 1e300};
  for (size_t i = 1; i < doubles.size(); ++i)
    EXPECT_LT(DoubleKey(doubles[i - 1]), DoubleKey(doubles[i])) << doubles[i];
  // 255 and 256 guard the byte order: with the low byte first, 256 (00 01) would sort before 255
  // (FF 00).
  const std::vector<int32_t> ints = {INT32_MIN, -70000, -1, 0, 1, 255, 256, INT32_MAX};
  for (size_t i = 1; i < ints.size(); ++i)
    EXPECT_LT(Int32Key(ints[i - 1]), Int32Key(ints[i])) << ints[i];
}

TFieldDesc Field(uint8_t type, uint8_t size = 0) {
  TFieldDesc d;
  d.SetType(type);
  d.SetDeclaredSize(size);
  d.UpdateFieldSizes();
  return d;
}

// The null byte (1) and key bytes of a field value.
TBytes KeyOf(const TFieldDesc& d, const void* value, bool caseInsensitive, bool descending,
             uint16_t language) {
  TBytes key(size_t(d.KeySize()) + 1, 0);
  // The null byte is set before the call because a descending key inverts it together with the
  // value: 1 becomes 0xFE.
  key[0] = 1;
  BuildKeyField(d, static_cast<const uint8_t*>(value), key.data(), caseInsensitive, descending,
                language, 0);
  return key;
}

TEST(KluisKey, DescendingFieldsAreInvertedOnlyWithoutALocale) {
  const TFieldDesc integer = Field(kdtInteger);
  uint8_t five[4], three[4];
  PutI32(five, 0, 5);
  PutI32(three, 0, 3);
  // Inverted, 5 ends in FA and 3 in FC, so the larger value sorts first.
  EXPECT_LT(KeyOf(integer, five, false, true, 0), KeyOf(integer, three, false, true, 0));
  EXPECT_EQ(KeyOf(integer, five, false, true, 0), (TBytes{0xFE, 0x7F, 0xFF, 0xFF, 0xFA}));
  // With a locale the comparison reverses instead; the key stays ascending.
  EXPECT_EQ(KeyOf(integer, five, false, true, 0x0413), (TBytes{1, 0x80, 0, 0, 5}));
  // A descending text inverts its null byte and all but its last byte.
  const TFieldDesc text = Field(kdtString, 3);
  // 'a' 0x61 turns into 0x9E, 'b' 0x62 into 0x9D and the unused third character 0 into 0xFF; the
  // closing zero stays 0.
  EXPECT_EQ(KeyOf(text, "ab", false, true, 0), (TBytes{0xFE, 0x9E, 0x9D, 0xFF, 0}));
}

TEST(KluisKey, TextKeysOfCaseInsensitiveIndexesAreUpperCasedAndCutWhole) {
  // A declared size of 6 gives eight bytes: the null byte, six bytes of text and a closing zero.
  const TFieldDesc text = Field(kdtString, 6);
  EXPECT_EQ(KeyOf(text, "abc", true, false, 0), (TBytes{1, 'A', 'B', 'C', 0, 0, 0, 0}));
  EXPECT_EQ(KeyOf(text, "abc", false, false, 0), (TBytes{1, 'a', 'b', 'c', 0, 0, 0, 0}));
  // "straße" grows to "STRASSE" (7 bytes): cut to the 6 bytes of the key.
  EXPECT_EQ(KeyOf(text,
                  "stra\xC3\x9F"
                  "e",
                  true, false, 0),
            (TBytes{1, 'S', 'T', 'R', 'A', 'S', 'S', 0}));
  // Characters beyond ASCII are upper-cased too (é becomes É).
  EXPECT_EQ(KeyOf(text, "abcd\xC3\xA9", true, false, 0),
            (TBytes{1, 'A', 'B', 'C', 'D', 0xC3, 0x89, 0}));
}

TEST(KluisKey, BcdKeysAreMoneyAndOtherTypesTheirBytes) {
  const TFieldDesc bcd = Field(kdtBcd);
  uint8_t value[fieldbcd::kSize];
  // Amounts are scaled by 10,000, so -15000 stands for -1.50; the BCD field must give the same
  // eight bytes as EncodeMoney, after the null byte.
  CurrToFieldBcd(2, value, -15000);  // -1.50
  TBytes expected(9);
  expected[0] = 1;
  EncodeMoney(-15000, expected.data() + 1);
  EXPECT_EQ(KeyOf(bcd, value, false, false, 0), expected);
  const TFieldDesc bytes = Field(kdtBytes, 3);
  const uint8_t raw[3] = {9, 8, 7};
  EXPECT_EQ(KeyOf(bytes, raw, false, false, 0), (TBytes{1, 9, 8, 7}));
  // Without a value the key bytes are zero, while the null byte keeps the 1 that KeyOf put there.
  EXPECT_EQ(KeyOf(bytes, nullptr, false, false, 0), (TBytes{1, 0, 0, 0}));
}

}  // namespace
