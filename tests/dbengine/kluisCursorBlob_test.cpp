// BLOB access through a cursor: handles in the record buffer, shared opens,
// reads past the end, growing writes, dropping unposted changes, the open
// limit and the codes of every misuse; posting writes the chain.
#include <gtest/gtest.h>

#include "dbengine/cursorFixture.h"

namespace {

// Id (primary key), Notes (memo), Name (string).
struct TBlobTable {
  TBlobTable() {
    TTableCreateArgs a;
    a.fields = {MakeField("Id", kdtInteger), MakeField("Notes", kdtBlob, 0, kstMemo),
                MakeField("Name", kdtString, 10)};
    a.indexes = {MakeIndex("", {1})};
    a.blobBlockSize = 64;
    f.Create("Memos", a);
  }
  TCursorFixture f;
};

TEST(KluisCursorBlob, OpensShareOneBufferAndDropUnpostedChanges) {
  TBlobTable t;
  TDataCursor& c = t.f.Open("Memos");
  TRow r(c);
  r.Init();
  r.SetInt(1, 1);
  uint32_t size = 99;
  // An empty BLOB opens without reading: a handle with the null byte 0.
  // Opened by the engine for itself, the post frees it.
  ASSERT_EQ(c.OpenBlob(2, r.data(), size, true, false, 2), 0);
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(r.IsNull(2));
  EXPECT_LT(r.Int(2), 0);
  const std::string text(100, 'x');
  ASSERT_EQ(c.PutBlob(2, r.data(), false, 100, text.data(), 0), 0);
  EXPECT_FALSE(r.IsNull(2));
  c.AppendRecord(r.data());
  const int32_t first = r.Int(2);
  EXPECT_GT(first, 0);  // the post put the reference back
  EXPECT_EQ(c.OpenBlobCount(), 0u);
  // Two opens share one buffer; the second free closes it.
  ASSERT_EQ(c.OpenBlob(2, r.data(), size, false, false, 1), 0);
  EXPECT_EQ(size, 100u);
  ASSERT_EQ(c.OpenBlob(2, r.data(), size, false, false, 1), 0);
  EXPECT_EQ(c.OpenBlobCount(), 1u);
  uint32_t got = 0;
  char buffer[16] = {};
  EXPECT_EQ(c.GetBlob(2, r.data(), false, got, 10, buffer, 95), KLUIS_ENDOFBLOB);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(c.GetBlob(2, r.data(), false, got, 10, buffer, 100), KLUIS_ENDOFBLOB);
  EXPECT_EQ(got, 0u);
  // Growing past the end fills the gap with zeros.
  ASSERT_EQ(c.PutBlob(2, r.data(), false, 2, "ab", 110), 0);
  ASSERT_EQ(c.GetBlobSize(2, r.data(), false, size), 0);
  EXPECT_EQ(size, 112u);
  EXPECT_EQ(c.GetBlob(2, r.data(), false, got, 12, buffer, 100), 0);
  EXPECT_EQ(std::string(buffer, 12), std::string(10, '\0') + "ab");
  ASSERT_EQ(c.TruncateBlob(2, r.data(), false, 3), 0);
  ASSERT_EQ(c.FreeBlob(2, r.data(), false), 0);
  EXPECT_LT(r.Int(2), 0);  // still open once
  ASSERT_EQ(c.FreeBlob(2, r.data(), false), 0);
  EXPECT_EQ(r.Int(2), first);  // closed: the reference it held, the changes gone
  EXPECT_EQ(c.OpenBlobCount(), 0u);
  ASSERT_EQ(c.OpenBlob(2, r.data(), size, false, false, 1), 0);
  EXPECT_EQ(size, 100u);
  c.FreeBlob(2, r.data(), false);
}

TEST(KluisCursorBlob, MisuseAnswersItsCode) {
  TBlobTable t;
  TDataCursor& c = t.f.Open("Memos");
  TRow r(c);
  r.Init();
  uint32_t size = 0, got = 0;
  char b[4];
  EXPECT_EQ(c.OpenBlob(3, r.data(), size, false, false, 1), KLUIS_NOTABLOB);
  EXPECT_EQ(c.GetBlob(2, r.data(), false, got, 1, b, 0), KLUIS_INVALIDBLOBHANDLE);
  EXPECT_EQ(c.PutBlob(2, r.data(), false, 1, b, 0), KLUIS_INVALIDBLOBHANDLE);
  EXPECT_EQ(c.TruncateBlob(2, r.data(), false, 0), KLUIS_INVALIDBLOBHANDLE);
  EXPECT_EQ(c.FreeBlob(2, r.data(), false), KLUIS_INVALIDBLOBHANDLE);
  EXPECT_EQ(c.GetBlobSize(2, r.data(), false, size), KLUIS_INVALIDBLOBHANDLE);
  EXPECT_EQ(c.GetBlobSize(3, r.data(), false, size), KLUIS_NOTABLOB);
  EXPECT_EQ(c.PutBlob(1, r.data(), false, 1, b, 0), KLUIS_NOTABLOB);
  const int32_t foreign = -12345;
  c.PutField(2, r.data(), &foreign);
  EXPECT_EQ(c.OpenBlob(2, r.data(), size, false, false, 1), KLUIS_INVALIDBLOBOFFSET);
  // At most 128 BLOBs are open at once.
  std::vector<TRow> rows;
  rows.reserve(129);
  for (int i = 0; i < 129; ++i) {
    rows.emplace_back(c);
    rows.back().Init();
  }
  for (int i = 0; i < 128; ++i)
    ASSERT_EQ(c.OpenBlob(2, rows[size_t(i)].data(), size, false, false, 1), 0);
  EXPECT_EQ(c.OpenBlob(2, rows[128].data(), size, false, false, 1), KLUIS_OPENBLOBLIMIT);
}

TEST(KluisCursorBlob, PostsRewriteAndDeletesFreeTheChains) {
  TBlobTable t;
  TDataCursor& c = t.f.Open("Memos");
  TRow r(c);
  r.Init();
  r.SetInt(1, 7);
  uint32_t size = 0;
  const std::string long1(500, 'L');
  ASSERT_EQ(c.OpenBlob(2, r.data(), size, true, false, 2), 0);
  ASSERT_EQ(c.PutBlob(2, r.data(), false, uint32_t(long1.size()), long1.data(), 0), 0);
  c.AppendRecord(r.data());
  const int32_t blocks = c.GetBlobBlockCount();
  EXPECT_EQ(blocks, (500 + 45) / 46);
  // A modify that shortens the memo keeps its first block and frees the rest.
  ASSERT_EQ(c.GetCurrentRecord(r.data(), true), 0);
  ASSERT_EQ(c.OpenBlob(2, r.data(), size, true, false, 2), 0);
  ASSERT_EQ(c.TruncateBlob(2, r.data(), false, 0), 0);
  ASSERT_EQ(c.PutBlob(2, r.data(), false, 3, "new", 0), 0);
  c.ModifyRecord(r.data());
  ASSERT_EQ(c.OpenBlob(2, r.data(), size, false, false, 1), 0);
  std::string back(size, '\0');
  uint32_t got = 0;
  c.GetBlob(2, r.data(), false, got, size, back.data(), 0);
  EXPECT_EQ(back, "new");
  c.FreeBlob(2, r.data(), false);
  // The copy of a record gets a BLOB of its own.
  TRow copy(c);
  ASSERT_EQ(c.CloneCurrentRecord(copy.data()), 0);
  copy.SetInt(1, 8);
  c.AppendRecord(copy.data());
  EXPECT_NE(copy.Int(2), r.Int(2));
  // Deleting frees its chain; reading the other still works.
  ASSERT_EQ(c.GetCurrentRecord(copy.data(), false), 0);
  c.DeleteRecord(copy.data());
  TRow key(c);
  key.SetInt(1, 7);
  ASSERT_TRUE(c.FindKey(true, key.data(), r.data(), 1, 0, false));
  ASSERT_EQ(c.OpenBlob(2, r.data(), size, false, false, 1), 0);
  EXPECT_EQ(size, 3u);
  c.FreeBlob(2, r.data(), false);
  EXPECT_EQ(c.GetBlobBlockCount(), blocks);  // freed blocks were reused, none added
}

}  // namespace
