// Open BLOB buffers: loading chains (with the stamp, short-chain and loop
// checks) and rewriting them shorter or longer over the same blocks.
#include "dbengine/kluisBlobBuffer.h"

#include <gtest/gtest.h>

#include <numeric>

#include "dbengine/kluisBlobFile.h"
#include "dbengine/tableFixture.h"

namespace {

// Data bytes in one 64-byte block, 46, so the tests can size a BLOB to end exactly on a block or
// just past it.
constexpr int32_t kArea = 64 - 18;

struct TBlobFixture {
  TBlobFixture() {
    TTableDefinition def = MakeDefinition({MakeField("Memo", kdtBlob, 0, kstMemo)});
    def.blobBlockSize = 64;
    table = engine.Create("Blobs", def);
  }
  TBlobFile& File() { return table->BlobFile(); }
  std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    // The values count up from seed and wrap from 255 to 0.
    std::iota(v.begin(), v.end(), seed);
    return v;
  }
  // The caller hands the block back with ReleaseBlock once it has read or changed it.
  TBlock* Block(int32_t n) {
    TBlock* b = nullptr;
    File().GetBlock(nullptr, n, b, 1, false);
    return b;
  }
  TEngineFixture engine;
  TDataTable* table;
};

TEST(KluisBlobBuffer, LoadsWholeChainsAndEmptyOnes) {
  TBlobFixture f;
  // 143 bytes: three full blocks and a fourth holding 5.
  const auto data = f.Bytes(3 * kArea + 5, 1);
  const int32_t first = WriteChain(f.File(), data, 7);
  TBlobBuffer b(nullptr, f.File());
  b.FirstBlock = first;
  b.BlobStamp = 7;
  b.Load();
  EXPECT_FALSE(b.Modified);
  EXPECT_EQ(std::vector<uint8_t>(b.GetData(), b.GetData() + b.Size()), data);
  // A first block with total size 0 loads as an empty BLOB.
  TBlock* blk = f.Block(first);
  // The links to the later blocks stay in place, so the size alone has to make the BLOB empty.
  blk->SetTotalSize(0);
  f.File().ReleaseBlock(blk);
  TBlobBuffer empty(nullptr, f.File());
  empty.FirstBlock = first;
  empty.BlobStamp = 7;
  empty.Load();
  EXPECT_EQ(empty.Size(), 0u);
}

TEST(KluisBlobBuffer, DamagedChainsRaiseTheirCodes) {
  struct TCase {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing and get the fixture and the first
    // block passed in. They reach later blocks as first + 1 and first + 2, which relies on a new
    // file handing out consecutive blocks.
    void (*damage)(TBlobFixture&, int32_t first);
    uint16_t code;
  };
  const std::vector<TCase> cases = {
      {"second block with another stamp",
       [](TBlobFixture& f, int32_t first) {
         TBlock* b = f.Block(first + 1);
         b->SetStamp(99);
         f.File().ReleaseBlock(b);
       },
       KLUIS_KEYORRECDELETED},
      {"chain ending before its total size",
       [](TBlobFixture& f, int32_t first) {
         TBlock* b = f.Block(first + 1);
         // The chain now stops after two blocks, 92 of the 184 bytes its head promises.
         b->SetNext(0);
         f.File().ReleaseBlock(b);
       },
       KLUIS_ENDOFBLOB},
      {"chain running back into itself",
       [](TBlobFixture& f, int32_t first) {
         TBlock* b = f.Block(first + 2);
         b->SetNext(first);
         f.File().ReleaseBlock(b);
         TBlock* head = f.Block(first);
         // The old total of 184 bytes would be reached after four blocks, even round the loop. At
         // 2,300 bytes the size no longer ends the walk there.
         head->SetTotalSize(50 * kArea);
         f.File().ReleaseBlock(head);
       },
       KLUIS_MEMOCORRUPT},
      {"total beyond anything the file holds",
       [](TBlobFixture& f, int32_t first) {
         TBlock* head = f.Block(first);
         // Still below the 32-bit signed maximum of 2,147,483,647, so the total is huge but not
         // negative.
         head->SetTotalSize(2000000000);
         f.File().ReleaseBlock(head);
       },
       KLUIS_MEMOCORRUPT},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for each case keeps one case's damage out of the next and the block numbers
    // consecutive.
    TBlobFixture f;
    const int32_t first = WriteChain(f.File(), f.Bytes(4 * kArea, 3), 5);
    c.damage(f, first);
    TBlobBuffer b(nullptr, f.File());
    b.FirstBlock = first;
    b.BlobStamp = 5;
    EXPECT_EQ(EngineCode([&] { b.Load(); }), c.code);
  }
}

TEST(KluisBlobBuffer, RewritesReuseTheChainAndFreeOrAddTheDifference) {
  TBlobFixture f;
  const int32_t first = WriteChain(f.File(), f.Bytes(3 * kArea, 1), 4);
  const int32_t blocksBefore = f.File().GetBlockCount();
  TBlobBuffer b(nullptr, f.File());
  b.FirstBlock = first;
  b.BlobStamp = 4;
  b.Load();
  b.SetSize(10);
  // The new stamp has to be set before WriteChain, as the chain is read back under 8 further down.
  b.BlobStamp = 8;
  b.WriteChain();
  EXPECT_EQ(b.FirstBlock, first);
  EXPECT_FALSE(b.Modified);
  TBlock* head = f.Block(first);
  EXPECT_EQ(head->NextBlock, 0);
  EXPECT_EQ(head->TotalSize, 10);
  f.File().ReleaseBlock(head);
  EXPECT_NE(f.File().GetFirstFree(), 0);  // the other two are free
  EXPECT_EQ(ReadChain(f.File(), first, 8), std::vector<uint8_t>(b.GetData(), b.GetData() + 10));
  // Growing again takes the freed blocks first, then the end of the file.
  const auto longer = f.Bytes(4 * kArea + 1, 9);
  // 185 bytes need five blocks: the one kept, the two freed by the shrink and two new ones, hence
  // blocksBefore + 2. The buffer is resized before the copy so that it has room for them.
  b.SetSize(static_cast<uint32_t>(longer.size()));
  std::copy(longer.begin(), longer.end(), b.GetData());
  b.BlobStamp = 9;
  b.WriteChain();
  EXPECT_EQ(b.FirstBlock, first);
  EXPECT_EQ(f.File().GetFirstFree(), 0);
  EXPECT_EQ(f.File().GetBlockCount(), blocksBefore + 2);
  EXPECT_EQ(ReadChain(f.File(), first, 9), longer);
  // A size of 0 frees the whole chain.
  b.SetSize(0);
  b.WriteChain();
  EXPECT_EQ(b.FirstBlock, 0);
  int32_t freeBlocks = 0;
  // The bound ends the walk at 11 if the free list loops, a count that then fails the comparison
  // below.
  for (int32_t n = f.File().GetFirstFree(); n != 0 && freeBlocks <= 10; ++freeBlocks) {
    TBlock* blk = f.Block(n);
    // The next number is read while the block is still held, before ReleaseBlock gives it up.
    n = blk->NextBlock;
    f.File().ReleaseBlock(blk);
  }
  EXPECT_EQ(freeBlocks, f.File().GetBlockCount());
}

}  // namespace
