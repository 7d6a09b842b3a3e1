// Storage sizes of the engine's data types and the field descriptor image.
#include "kluis/kluisTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(KluisTypes, PhysicalSizesFollowTheTypeTable) {
  struct Case {
    uint8_t type, declared;
    int size, key;
  };
  const Case cases[] = {
      {kdtString, 10, 11, 11}, {kdtString, 250, 251, 251}, {kdtDate, 0, 4, 4},
      {kdtBlob, 0, 8, 8},      {kdtBoolean, 0, 2, 2},      {kdtSmallInt, 0, 2, 2},
      {kdtInteger, 0, 4, 4},   {kdtFloat, 0, 8, 8},        {kdtBcd, 0, 34, 8},
      {kdtBytes, 17, 17, 17},  {kdtTime, 0, 4, 4},         {kdtTimeStamp, 0, 8, 8},
      {kdtWord, 0, 2, 2},      {kdtInt32, 0, 4, 4},        {kdtTenBytes, 0, 10, 10},
      {kdtVarBytes, 9, 9, 9},  {kdtUnused16, 5, 5, 5},     {kdtLargeInt, 0, 8, 8},
  };
  for (const Case& c : cases) {
    TFieldDesc d;
    d.SetType(c.type);
    d.SetDeclaredSize(c.declared);
    d.SetDecimals(c.type == kdtBcd ? 2 : 0);
    UpdateFieldSizes(d);
    EXPECT_EQ(d.PhysicalSize(), c.size) << int(c.type);
    EXPECT_EQ(FieldKeySize(d), c.key) << int(c.type);
    EXPECT_EQ(d.Scale(), d.Decimals());
  }
}

TEST(KluisTypes, DescriptorFieldsSitAtTheirOffsets) {
  TFieldDesc d;
  d.SetFieldNumber(-2);
  d.SetName("Naam");
  d.SetDescription("Omschrijving");
  d.SetType(kdtString);
  d.SetSubType(kstFixedLength);
  d.SetDeclaredSize(40);
  d.SetDecimals(3);
  d.UpdateFieldSizes();
  d.SetOffset(9);
  d.SetRequired(true);
  d.SetCharCase(kccUpper);
  d.SetMinValue("A");
  d.SetMaxValue("Z");
  d.SetDefaultValue("M");
  d.SetComputed(true);
  d.SetPosition(7);
  const uint8_t* b = d.Bytes();
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(b[2], 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 3), 4), "Naam");
  EXPECT_EQ(b[33], 12);
  EXPECT_EQ(b[84], kdtString);
  EXPECT_EQ(b[85], 31);
  EXPECT_EQ(b[86], 40);
  EXPECT_EQ(b[87], 3);
  EXPECT_EQ(b[88], 41);
  EXPECT_EQ(b[89], 3);
  EXPECT_EQ(b[90], 9);
  EXPECT_EQ(b[91], 0);
  EXPECT_EQ(b[92], 1);
  EXPECT_EQ(b[93], 2);
  EXPECT_EQ(b[94], 1);
  EXPECT_EQ(b[95], 'A');
  EXPECT_EQ(b[146], 'Z');
  EXPECT_EQ(b[197], 'M');
  EXPECT_EQ(b[247], 1);
  EXPECT_EQ(b[357], 7);
  EXPECT_EQ(d.Name(), "Naam");
  EXPECT_EQ(d.MinValue(), "A");
}

TEST(KluisTypes, ShortStringsCutWholeUtf8CharactersAndDamagedLengthsStayInside) {
  TFieldDesc d;
  // 29 ASCII bytes and a two-byte character: 31 bytes do not fit in 30.
  d.SetName(std::string(29, 'x') + "\xC3\xA9");
  EXPECT_EQ(d.Name(), std::string(29, 'x'));
  d.SetName(std::string(28, 'x') + "\xC3\xA9");
  EXPECT_EQ(d.Name().size(), 30u);
  // Stray continuation bytes are characters of their own: the cut keeps the
  // character before them and as many of them as fit.
  d.SetName("x" + std::string(40, '\x80'));
  EXPECT_EQ(d.Name(), "x" + std::string(29, '\x80'));
  d.SetName(std::string(29, 'x') + "\xE2\x82");  // a sequence cut short
  EXPECT_EQ(d.Name(), std::string(29, 'x') + "\xE2");
  // A length byte beyond the capacity (a damaged file) reads no further than it.
  d.Bytes()[TFieldDesc::kName] = 200;
  EXPECT_EQ(d.Name().size(), 30u);
  EXPECT_TRUE(TFieldDesc().IsStored());
  TFieldDesc autoinc;
  autoinc.SetType(kdtInteger);
  autoinc.SetSubType(kstAutoInc);
  EXPECT_FALSE(autoinc.IsStored());
}

}  // namespace
