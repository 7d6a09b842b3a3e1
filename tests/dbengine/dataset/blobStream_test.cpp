// BLOB streams in each mode and dataset state.
#include <gtest/gtest.h>

#include <fstream>

#include "dataSetFixture.h"
#include "dbengine/dataset/kluisStream.h"

namespace {

// Works on one record of a people table whose memo is reached in several ways: streams from
// CreateBlobStream, the field's own text and stream calls, and GetBlobFieldData. Changes are made
// between Edit or Append and Post or Cancel, and the tests check what each route sees before and
// after. Streams stand in inner scopes so that one has ended before the next is opened.
class BlobStreamTest : public TDataSetTest {
 protected:
  TKluisTable& WithMemo(const std::string& text) {
    TKluisTable& t = MakePeople();
    t.Open();
    t.Append();
    t.FieldByName("Nr").SetAsInteger(1);
    // With an empty text the field is never assigned, so the posted memo is null and not an empty
    // string.
    if (!text.empty()) t.FieldByName("Opmerking").SetAsString(text);
    t.Post();
    return t;
  }
  static std::string ReadAll(TDataSet& ds, const std::string& field) {
    auto s = ds.CreateBlobStream(ds.FieldByName(field), bmRead);
    return s->ReadAll();
  }
};

TEST_F(BlobStreamTest, ModesAndStates) {
  TKluisTable& t = WithMemo("eerste tekst");
  TField& memo = t.FieldByName("Opmerking");
  EXPECT_EQ(memo.AsString(), "eerste tekst");
  EXPECT_FALSE(memo.IsNull());
  // Writing needs an edit.
  EXPECT_EQ(DataSetError([&] { t.CreateBlobStream(memo, bmWrite); }),
            "Table is not in edit or insert mode.");
  t.Edit();
  {
    // Write mode starts empty; read-write keeps the content.
    auto rw = t.CreateBlobStream(memo, bmReadWrite);
    // "eerste tekst" is 12 bytes long.
    EXPECT_EQ(rw->Size(), 12);
  }
  {
    auto w = t.CreateBlobStream(memo, bmWrite);
    EXPECT_EQ(w->Size(), 0);
    w->WriteAll("nieuw");
  }
  // A second stream of the same edit sees the first one's bytes.
  {
    auto rw = t.CreateBlobStream(memo, bmReadWrite);
    // The move to the end makes the write an addition, so "nieuw" becomes "nieuw en meer".
    rw->Seek(0, TKluisSeekOrigin::End);
    rw->WriteAll(" en meer");
  }
  EXPECT_EQ(ReadAll(t, "Opmerking"), "nieuw en meer");
  // The value from before the edit stays available until the edit ends, and Cancel brings it back.
  EXPECT_EQ(std::get<std::string>(memo.OldValue()), "eerste tekst");
  EXPECT_TRUE(t.Modified());
  t.Cancel();
  EXPECT_EQ(memo.AsString(), "eerste tekst");
  t.Edit();
  memo.SetAsString("bewaard");
  t.Post();
  t.Close();
  t.Open();
  // Default fields are made anew at every open.
  TField& reopened = t.FieldByName("Opmerking");
  EXPECT_EQ(reopened.AsString(), "bewaard");
  // Reading past the end reads nothing.
  auto r = t.CreateBlobStream(reopened, bmRead);
  r->Seek(100, TKluisSeekOrigin::Beginning);
  char b[4];
  EXPECT_EQ(r->Read(b, 4), 0);
  // Three bytes before the end of "bewaard", a request for four returns the three that are left.
  r->Seek(-3, TKluisSeekOrigin::End);
  EXPECT_EQ(r->Read(b, 4), 3);
  r.reset();
  reopened.ReadOnly = true;
  t.Edit();
  EXPECT_EQ(DataSetError([&] { t.CreateBlobStream(reopened, bmWrite); }),
            "Field Opmerking cannot be modified.");
  t.Cancel();
}

TEST_F(BlobStreamTest, FieldsLoadAndSaveThroughStreams) {
  TKluisTable& t = WithMemo("");
  TField& memo = t.FieldByName("Opmerking");
  EXPECT_TRUE(memo.IsNull());
  // Filled with sevens to show that a null BLOB returns 0 and leaves the caller's buffer as it
  // was.
  std::vector<uint8_t> data(3, 7);
  EXPECT_EQ(t.GetBlobFieldData(memo, data), 0);
  EXPECT_EQ(data, std::vector<uint8_t>(3, 7));
  std::string big(70000, 'x');
  // Every 97th byte gets a varying letter, such as t at 97 (97 % 26 = 19), so that parts in the
  // wrong order would not compare equal.
  for (size_t i = 0; i < big.size(); i += 97)
    big[i] = char('a' + i % 26);
  TKluisBytesStream in(big);
  t.Edit();
  memo.LoadFromStream(in);
  t.Post();
  TKluisBytesStream out;
  memo.SaveToStream(out);
  EXPECT_EQ(out.Bytes(), big);
  EXPECT_EQ(t.GetBlobFieldData(memo, data), 70000);
  // Only the returned count is compared, as the buffer itself may be longer.
  EXPECT_EQ(std::string(data.begin(), data.begin() + 70000), big);
  // In an insert, the new record's own BLOB.
  t.Append();
  t.FieldByName("Nr").SetAsInteger(2);
  memo.SetAsString("tweede");
  t.Post();
  EXPECT_EQ(memo.AsString(), "tweede");
  // Back on the first record, its own long BLOB must appear and not the one just inserted.
  t.First();
  EXPECT_EQ(memo.AsString().size(), 70000u);
}

TEST_F(BlobStreamTest, ABlobThatCannotBeReadIsAnErrorInBlockReadingToo) {
  // Long enough to need more than one block, so that reading has to follow the link damaged below.
  TKluisTable& t = WithMemo(std::string(70000, 'x'));
  t.Close();
  {
    // The first block's link to the next points beyond the blocks.
    std::fstream blb(folder.Path() + "/people.BLB",
                     std::ios::in | std::ios::out | std::ios::binary);
    // Little-endian for 1,000,000, written at byte 516, four bytes into the block at 512.
    const uint8_t beyond[4] = {0x40, 0x42, 0x0F, 0x00};
    blb.seekp(512 + 4);
    blb.write(reinterpret_cast<const char*>(beyond), 4);
  }
  t.Open();
  TField& memo = t.FieldByName("Opmerking");
  std::vector<uint8_t> data;
  EXPECT_EQ(DataSetEngineCode([&] { t.GetBlobFieldData(memo, data); }), KLUIS_MEMOCORRUPT);
  t.SetBlockReadSize(10);
  ASSERT_EQ(t.State(), dsBlockRead);
  EXPECT_EQ(DataSetEngineCode([&] { t.GetBlobFieldData(memo, data); }), KLUIS_MEMOCORRUPT);
  // Reading as text must report the damage too, not return an empty or shortened string.
  EXPECT_EQ(DataSetEngineCode([&] { memo.AsString(); }), KLUIS_MEMOCORRUPT);
}

TEST_F(BlobStreamTest, AReadOfAChangedRecordRefreshesOnce) {
  TKluisTable& t = WithMemo("oud");
  TKluisTable& other = Table("people");
  // A second table object changes the record after t has posted it, which makes t's copy stale.
  other.Open();
  other.Edit();
  other.FieldByName("Opmerking").SetAsString("door een ander");
  other.Post();
  // The dataset's buffer still holds the record as it was.
  EXPECT_EQ(t.FieldByName("Opmerking").AsString(), "door een ander");
}

}  // namespace
