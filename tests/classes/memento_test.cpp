// Remembered UI state below the windows: the store, its stream form (round
// trip, the empty area, dropped and damaged mementos), the XML form and the
// shape routines.
#include "classes/memento/memento.h"

#include <gtest/gtest.h>

#include "All/xmlU.h"
#include "All/zylStream.h"

namespace {

// Stores three mementos that between them hold the four kinds of list, with an empty integer list,
// an empty string and a non-ASCII one among the values. GetMemento takes the class id first and
// the id second. The floats are exact in binary, so the tests can compare them with plain equality
// after a round trip.
void Fill(TConcrmementoHandler& h) {
  TMemento* form = h.GetMemento(1049, -1);
  form->AddFloatArray({0.5f, 12.25f, 600, 400});
  form->AddBoolArray({true, false, true});
  form->AddIntArray({3, -7});
  form->AddStringArray({"laatste map", "", "ü"});
  TMemento* grid = h.GetMemento(1001, 7);
  grid->AddIntArray({2, 1, 15});
  grid->AddIntArray({});
  grid->AddFloatArray({0.25f, 0.75f});
  h.GetMemento(-1, -1)->AddIntArray({1});  // a form without class id
}

// Saves into a fresh stream and hands back its bytes, so that two stores can be compared as
// strings.
std::string Bytes(TmementoHandler& h) {
  TMemoryStream s;
  h.SaveToStream(s);
  return s.DataString();
}

TEST(Memento, StoreFindsTheFirstOfAKeyAndAddsAnEmptyOneOtherwise) {
  TConcrmementoHandler h;
  TMemento* a = h.GetMemento(5, -1);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(MementoIsEmpty(*a));
  EXPECT_EQ(h.GetMemento(5, -1), a);
  // An id of -1 is a key value of its own and does not match id 0, so this call adds the second
  // memento.
  EXPECT_NE(h.GetMemento(5, 0), a);
  EXPECT_EQ(h.Store().Count(), 2);
}

TEST(Memento, SortsByIdThenClassId) {
  TConcrmementoHandler h;
  h.GetMemento(9, 2);
  h.GetMemento(3, 2);
  h.GetMemento(7, -1);
  h.Sort();
  std::vector<std::pair<int, int>> keys;
  for (TMemento* m : h.Store())
    keys.emplace_back(m->GetId(), m->GetClassID());
  // The pairs are (id, class id), the reverse of GetMemento's arguments. The mementos went in with
  // class ids 9, 3, 7, so neither the insertion order nor a sort on class id alone gives this
  // result: id -1 comes first, then the two with id 2 by class id.
  EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{-1, 7}, {2, 3}, {2, 9}}));
}

TEST(Memento, WrittenAndReadBackByteForByteExceptTheUnkeyedOne) {
  TConcrmementoHandler h;
  Fill(h);
  TMemoryStream s;
  h.SaveToStream(s);
  // N, the mementos, N again.
  s.SetPosition(0);
  EXPECT_EQ(s.ReadInt32(), 3);
  // The closing count takes the last four bytes of the stream.
  s.SetPosition(s.Size() - 4);
  EXPECT_EQ(s.ReadInt32(), 3);

  TConcrmementoHandler back;
  s.SetPosition(0);
  back.LoadFromStream(s);
  ASSERT_EQ(back.Store().Count(), 2);  // (-1, -1) dropped
  TMemento* form = back.Store()[0];
  EXPECT_EQ(form->GetClassID(), 1049);
  EXPECT_EQ(form->FloatList(0)->Values(), (std::vector<float>{0.5f, 12.25f, 600, 400}));
  EXPECT_EQ(form->BoolList(0)->Values(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(form->IntList(0)->Values(), (std::vector<int32_t>{3, -7}));
  EXPECT_EQ(form->StringList(0)->ToVector(), (std::vector<std::string>{"laatste map", "", "ü"}));
  EXPECT_EQ(back.Store()[1]->GetId(), 7);
  // One of these two integer lists is empty. It has to come back as a list, or the indices of
  // lists after it would shift.
  EXPECT_EQ(back.Store()[1]->IntListCount(), 2);

  // Without the unkeyed memento the image is reproduced exactly.
  TConcrmementoHandler twice;
  // The comparison starts from the store that was read back. The bytes of the first store still
  // contain the unkeyed memento, which loading drops, so they could not match.
  const std::string first = Bytes(back);
  TMemoryStream again(first);
  twice.LoadFromStream(again);
  EXPECT_EQ(Bytes(twice), first);
}

TEST(Memento, AnAreaThatEndsWhereItStartsGivesAnEmptyStore) {
  TMemoryStream s(std::string(2000, '\0'));
  // The position equals the size, so there is not even a leading count to read. Loading must
  // accept that without an error.
  s.SetPosition(2000);
  TConcrmementoHandler h;
  h.LoadFromStream(s);
  EXPECT_EQ(h.Store().Count(), 0);
}

// A damaged area keeps what was read before the damage and never reads or
// allocates beyond the bytes there.
TEST(Memento, DamagedAreasKeepTheMementosBeforeTheDamage) {
  TConcrmementoHandler h;
  h.GetMemento(1049, -1)->AddStringArray({"a", "bc"});
  TMemento* grid = h.GetMemento(1001, 7);
  grid->AddFloatArray({0.25f, 0.75f});
  grid->AddIntArray({2, 1, 15});
  const std::string good = Bytes(h);
  TMemoryStream first;
  // Saving the first memento by itself measures its length, which is needed to find where the
  // second one starts.
  h.Store()[0]->SaveToStream(first);
  // The grid's memento: class id, id, Boolean-list count (0), float-list
  // count (1), then the first float list's count.
  const size_t second = 4 + first.Size();
  // Returns a copy of the good image with four bytes replaced, lowest byte first: 0x7FFFFFFF
  // becomes FF FF FF 7F. The image itself stays intact for the next case.
  auto withInt = [&good](size_t at, int32_t value) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i)
      bytes[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    int kept;
  };
  // Cutting 10 bytes removes the closing count (4), the number of string lists (4) and half of the
  // integer 15, so the grid is incomplete and one memento is kept. With a huge memento count both
  // mementos are still whole, so both stay and reading stops after them.
  const std::vector<Case> cases = {
      {"cut in the middle of the second memento", good.substr(0, good.size() - 10), 1},
      {"cut after the count", good.substr(0, 4), 0},
      {"a huge number of lists", withInt(second + 12, 0x7FFFFFFF), 1},
      {"a huge list", withInt(second + 16, 0x7FFFFFFF), 1},
      {"a huge memento count", withInt(0, 0x7FFFFFFF), 2},
  };
  for (const Case& c : cases) {
    TMemoryStream s(c.bytes);
    TConcrmementoHandler back;
    back.LoadFromStream(s);
    EXPECT_EQ(back.Store().Count(), c.kept) << c.what;
  }
}

TEST(Memento, NegativeCountsAndLengthsReadAsEmpty) {
  TMemoryStream s;
  s.WriteInt32(1);
  s.WriteInt32(4);  // class id
  // The id is -1, but the class id is 4, so this memento has a key and is not dropped.
  s.WriteInt32(-1);
  s.WriteInt32(1);   // one Boolean list ...
  s.WriteInt32(-3);  // ... with a negative count
  s.WriteInt32(0);   // no float lists
  s.WriteInt32(-2);  // negative number of integer lists
  s.WriteInt32(1);   // one string list with one string of length -5
  s.WriteInt32(1);
  s.WriteInt32(-5);
  s.WriteInt32(1);
  s.SetPosition(0);
  TConcrmementoHandler h;
  h.LoadFromStream(s);
  ASSERT_EQ(h.Store().Count(), 1);
  TMemento* m = h.Store()[0];
  // A negative count inside a list gives a list that exists and is empty, while a negative number
  // of lists gives no lists. A string with a negative length still takes its place in its list.
  EXPECT_EQ(m->BoolListCount(), 1);
  EXPECT_EQ(m->BoolList(0)->Count(), 0);
  EXPECT_EQ(m->IntListCount(), 0);
  EXPECT_EQ(m->StringList(0)->ToVector(), std::vector<std::string>{""});
}

TEST(Memento, XmlFormListsIntegerBooleanAndFloatListsButNoStrings) {
  TConcrmementoHandler h;
  TMemento* m = h.GetMemento(12, -1);
  m->AddIntArray({1, 2});
  m->AddBoolArray({true, false});
  m->AddFloatArray({0.5f});
  m->AddStringArray({"geheim"});
  TXmlCharConverter converter;
  TMemoryStream out;
  TStringStack open;
  TXmlWriter writer(converter, out, open);
  h.WriteXML(writer);
  const std::string xml = writer.GetText();
  EXPECT_NE(xml.find("<Mementos>"), std::string::npos) << xml;
  // The attributes give the number of lists, not of values: two integers in one list count as 1.
  // The string list has no attribute.
  EXPECT_NE(xml.find("<memento id = \"-1\" classId = \"12\" ints = \"1\" bools = \"1\" floats = "
                     "\"1\">"),
            std::string::npos)
      << xml;
  // A line is named after the kind and the index of its list, counted from 0. Values are separated
  // by semicolons because the comma is the decimal sign, as in 0,5.
  EXPECT_NE(xml.find("<![CDATA[\r\nint_0=1;2\r\n\r\nbool_0=true;false\r\n\r\nfloat_0=0,5\r\n]]>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("geheim"), std::string::npos);
}

TEST(Memento, ShapeTestsResizeFloatAndIntegerListsButNotBooleanOnes) {
  TConcrmemento m(1, -1);
  m.AddFloatArray({1, 2, 3, 4});
  m.AddFloatArray({});
  m.AddFloatArray({1});
  // A shape holds one expected length per list. Here the lists have lengths 4, 0 and 1, so {4}
  // does not match; the call answers false and also cuts the memento down to one list. The same
  // question then gives true, so the order of these checks matters.
  EXPECT_FALSE(MementoFloatShapeIs(m, {4}));
  EXPECT_EQ(m.FloatListCount(), 1);
  EXPECT_TRUE(MementoFloatShapeIs(m, {4}));

  // Resizing works upwards too: without integer lists, asking for {0, 0} answers false and leaves
  // two empty lists behind.
  EXPECT_FALSE(MementoIntShapeIsList(m, TIntList{0, 0}));
  EXPECT_EQ(m.IntListCount(), 2);
  EXPECT_TRUE(MementoIntShapeIs(m, {0, 0}));

  m.AddBoolArray({true});
  m.AddBoolArray({false});
  // The Boolean test answers false as well but keeps both lists, so a caller cannot count on the
  // shape being right afterwards.
  EXPECT_FALSE(MementoBoolShapeIs(m, {1}));
  EXPECT_EQ(m.BoolListCount(), 2);
  EXPECT_TRUE(MementoBoolShapeIsList(m, TIntList{1, 1}));

  m.AddStringArray({"a", "b"});
  EXPECT_TRUE(m.StringShapeIsArray({2}));
  EXPECT_FALSE(m.StringShapeIs(TIntList{2, 0}));
}

TEST(Memento, SettersGrowToTheIndexAndCopyTheCallersList) {
  TConcrmemento m(1, -1);
  TFloatList bounds{1, 2, 3, 4};
  // Setting index 2 in an empty memento first creates the lists 0 and 1, which stay empty.
  SetMementoFloatList(m, 2, bounds);
  ASSERT_EQ(m.FloatListCount(), 3);
  EXPECT_EQ(m.FloatList(0)->Count(), 0);
  // Changing the caller's list afterwards must not reach the memento, which still holds 1 at this
  // place.
  bounds.Put(0, 99);
  EXPECT_EQ(m.FloatList(2)->Get(0), 1);
  SetMementoIntArray(m, 0, {5});
  SetMementoBoolArray(m, 1, {true});
  SetMementoStringList(m, 0, TXStringList{"x"});
  // A second set at the same index replaces the list; it does not append to it.
  SetMementoStringList(m, 0, TXStringList{"y", "z"});
  EXPECT_EQ(m.IntList(0)->Values(), std::vector<int32_t>{5});
  EXPECT_EQ(m.BoolListCount(), 2);
  EXPECT_EQ(m.StringList(0)->ToVector(), (std::vector<std::string>{"y", "z"}));
  // Growing to the index has no meaning below zero, so a negative index is refused with an
  // assertion.
  EXPECT_THROW(SetMementoIntArray(m, -1, {1}), EZylAssertion);
  m.SetStringListCount(0);
  m.SetIntListCount(0);
  m.SetBoolListCount(0);
  m.SetFloatListCount(0);
  EXPECT_TRUE(MementoIsEmpty(m));
}

}  // namespace
