// BLOB access through a cursor: handles in the record buffer, shared opens,
// reads past the end, growing writes, dropping unposted changes, the open
// limit and the error of every misuse; posting writes the chain.
#include <gtest/gtest.h>

#include <functional>

#include "dbengine/cursorFixture.h"
#include "kluis/kluisTableMaintenance.h"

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
  // An empty BLOB opens without reading: a handle with the null byte 0.
  // Opened by the engine for itself, the post frees it.
  EXPECT_EQ(c.OpenBlob(2, r.data(), {.engineOwned = true, .mode = bomWrite}), 0u);
  EXPECT_TRUE(r.IsNull(2));
  EXPECT_LT(r.Int(2), 0);
  const std::string text(100, 'x');
  c.PutBlob(2, r.data(), false, 100, text.data(), 0);
  EXPECT_FALSE(r.IsNull(2));
  c.AppendRecord(r.data());
  const int32_t first = r.Int(2);
  EXPECT_GT(first, 0);  // the post put the reference back
  EXPECT_EQ(c.OpenBlobCount(), 0u);
  // Two opens share one buffer; the second free closes it.
  EXPECT_EQ(c.OpenBlob(2, r.data()), 100u);
  EXPECT_EQ(c.OpenBlob(2, r.data()), 100u);
  EXPECT_EQ(c.OpenBlobCount(), 1u);
  // A read past the end gets what there is.
  char buffer[16] = {};
  EXPECT_EQ(c.GetBlob(2, r.data(), false, 10, buffer, 95), 5u);
  EXPECT_EQ(c.GetBlob(2, r.data(), false, 10, buffer, 100), 0u);
  // Growing past the end fills the gap with zeros.
  c.PutBlob(2, r.data(), false, 2, "ab", 110);
  EXPECT_EQ(c.GetBlobSize(2, r.data()), 112u);
  EXPECT_EQ(c.GetBlob(2, r.data(), false, 12, buffer, 100), 12u);
  EXPECT_EQ(std::string(buffer, 12), std::string(10, '\0') + "ab");
  c.TruncateBlob(2, r.data(), false, 3);
  c.FreeBlob(2, r.data());
  EXPECT_LT(r.Int(2), 0);  // still open once
  c.FreeBlob(2, r.data());
  EXPECT_EQ(r.Int(2), first);  // closed: the reference it held, the changes gone
  EXPECT_EQ(c.OpenBlobCount(), 0u);
  EXPECT_EQ(c.OpenBlob(2, r.data()), 100u);
  c.FreeBlob(2, r.data());
}

TEST(KluisCursorBlob, MisuseRaisesItsCode) {
  TBlobTable t;
  TDataCursor& c = t.f.Open("Memos");
  TRow r(c);
  r.Init();
  char b[4];
  struct TMisuse {
    const char* what;
    std::function<void()> call;
    uint16_t code;
  };
  const TMisuse cases[] = {
      {"open a string", [&] { c.OpenBlob(3, r.data()); }, KLUIS_NOTABLOB},
      {"read unopened", [&] { c.GetBlob(2, r.data(), false, 1, b, 0); }, KLUIS_INVALIDBLOBHANDLE},
      {"write unopened", [&] { c.PutBlob(2, r.data(), false, 1, b, 0); }, KLUIS_INVALIDBLOBHANDLE},
      {"cut unopened", [&] { c.TruncateBlob(2, r.data(), false, 0); }, KLUIS_INVALIDBLOBHANDLE},
      {"free unopened", [&] { c.FreeBlob(2, r.data()); }, KLUIS_INVALIDBLOBHANDLE},
      {"size unopened", [&] { c.GetBlobSize(2, r.data()); }, KLUIS_INVALIDBLOBHANDLE},
      {"size of a string", [&] { c.GetBlobSize(3, r.data()); }, KLUIS_NOTABLOB},
      {"write an integer", [&] { c.PutBlob(1, r.data(), false, 1, b, 0); }, KLUIS_NOTABLOB},
  };
  for (const TMisuse& m : cases) {
    try {
      m.call();
      ADD_FAILURE() << m.what << ": no error";
    } catch (const EKluisEngineError& e) {
      EXPECT_EQ(e.ErrorCode, m.code) << m.what;
      EXPECT_EQ(e.ErrorTableName, "Memos") << m.what;
    }
  }
  // A handle no BLOB of this cursor has, down to the lowest a damaged record
  // can hold.
  for (const int32_t foreign : {-12345, INT32_MIN}) {
    c.PutField(2, r.data(), &foreign);
    EXPECT_EQ(EngineCode([&] { c.OpenBlob(2, r.data()); }), KLUIS_INVALIDBLOBOFFSET) << foreign;
    EXPECT_EQ(EngineCode([&] { c.GetBlobSize(2, r.data()); }), KLUIS_INVALIDBLOBHANDLE) << foreign;
  }
  // At most 128 BLOBs are open at once.
  std::vector<TRow> rows;
  rows.reserve(129);
  for (int i = 0; i < 129; ++i) {
    rows.emplace_back(c);
    rows.back().Init();
  }
  for (int i = 0; i < 128; ++i)
    c.OpenBlob(2, rows[size_t(i)].data());
  EXPECT_EQ(EngineCode([&] { c.OpenBlob(2, rows[128].data()); }), KLUIS_OPENBLOBLIMIT);
  EXPECT_TRUE(rows[128].IsNull(2)) << "a failed open leaves the record buffer as it was";
}

TEST(KluisCursorBlob, PostsRewriteAndDeletesFreeTheChains) {
  TBlobTable t;
  TDataCursor& c = t.f.Open("Memos");
  TRow r(c);
  r.Init();
  r.SetInt(1, 7);
  const std::string long1(500, 'L');
  c.OpenBlob(2, r.data(), {.engineOwned = true, .mode = bomWrite});
  c.PutBlob(2, r.data(), false, uint32_t(long1.size()), long1.data(), 0);
  c.AppendRecord(r.data());
  const int32_t blocks = c.GetBlobBlockCount();
  EXPECT_EQ(blocks, (500 + 45) / 46);
  // A modify that shortens the memo keeps its first block and frees the rest.
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), true));
  c.OpenBlob(2, r.data(), {.engineOwned = true, .mode = bomWrite});
  c.TruncateBlob(2, r.data(), false, 0);
  c.PutBlob(2, r.data(), false, 3, "new", 0);
  c.ModifyRecord(r.data());
  std::string back(c.OpenBlob(2, r.data()), '\0');
  c.GetBlob(2, r.data(), false, uint32_t(back.size()), back.data(), 0);
  EXPECT_EQ(back, "new");
  c.FreeBlob(2, r.data());
  // The copy of a record gets a BLOB of its own.
  TRow copy(c);
  ASSERT_TRUE(c.CloneCurrentRecord(copy.data()));
  copy.SetInt(1, 8);
  c.AppendRecord(copy.data());
  EXPECT_NE(copy.Int(2), r.Int(2));
  // Deleting frees its chain; reading the other still works.
  ASSERT_TRUE(c.GetCurrentRecord(copy.data(), false));
  c.DeleteRecord(copy.data());
  TRow key(c);
  key.SetInt(1, 7);
  ASSERT_TRUE(c.FindKey(key.data(), r.data(), {.fieldCount = 1}));
  EXPECT_EQ(c.OpenBlob(2, r.data()), 3u);
  c.FreeBlob(2, r.data());
  EXPECT_EQ(c.GetBlobBlockCount(), blocks);  // freed blocks were reused, none added
}

}  // namespace
