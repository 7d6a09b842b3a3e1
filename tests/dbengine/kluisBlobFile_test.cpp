// The BLOB file byte for byte, block chains and the free-block chain, and the
// block cache under small budgets.
#include "dbengine/kluisBlobFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "dbengine/kluisScramble.h"
#include "dbengine/tableFixture.h"
#include "kluis/kluisBytes.h"

using namespace kluis;

namespace {

// Tests a table's BLOB file at two levels: through the chain and block calls, and by reading the
// file on disk without the engine. Each test creates a table through TEngineFixture, gets its
// TBlobFile and mostly stores Pattern bytes with WriteChain, which answers the number of the
// chain's first block. That number and the stamp given at writing are needed again to read or free
// the chain. Tests that inspect the raw file flush first, since changed blocks may still sit in
// the cache.
std::vector<uint8_t> FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The step of 7 is odd, so the bytes repeat only after 256 positions. Neither 46 nor 494 is a
// multiple of 256, so neighbouring full blocks differ and a swapped one shows up in a comparison.
// The seed shifts the sequence: seed 1 gives 1, 8, 15.
std::vector<uint8_t> Pattern(size_t n, int seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i)
    v[i] = static_cast<uint8_t>(i * 7 + seed);
  return v;
}

TTableDefinition BlobTable(uint32_t blockSize, bool encrypted = false) {
  TTableDefinition def =
      MakeDefinition({MakeField("Id", kdtInteger), MakeField("Memo", kdtBlob, 0, kstMemo)});
  def.blobBlockSize = blockSize;
  def.encrypted = encrypted;
  if (encrypted) def.password = "geheim";
  return def;
}

TEST(KluisBlobFile, ChainsAndHeaderByteForByte) {
  TEngineFixture e;
  TDataTable* t = e.Create("Memo", BlobTable(512));
  TBlobFile& f = t->BlobFile();
  const std::vector<uint8_t> data = Pattern(1000, 1);
  const int32_t first = WriteChain(f, data, 42);
  EXPECT_EQ(first, 1);
  // 494 data bytes per 512-byte block: 494 + 494 + 12.
  EXPECT_EQ(f.GetBlockCount(), 3);
  t->FlushBuffers({.announceBlob = true});
  const std::vector<uint8_t> b = FileBytes(e.folder / "Memo.BLB");
  ASSERT_EQ(b.size(), 512u + 3 * 512);
  EXPECT_EQ(GetI32(b.data(), 0), 2) << "written at create and now";
  EXPECT_EQ(b[8], 5);
  EXPECT_EQ(GetI32(b.data(), 9), 0);
  // One more than the number of blocks: 4 after three blocks here, 2 after the single block of the
  // encrypted test.
  EXPECT_EQ(GetI32(b.data(), 13), 4);
  struct Field {
    size_t offset;
    int width;
    int32_t value;
  };
  // Block n starts at 512 * n, after the 512-byte file header. Its first 18 bytes hold the
  // previous block, the next block, the used bytes (two bytes wide), the stamp and the total
  // length, which only the first block of the chain carries; 0 ends the chain on either side. The
  // data follows at 18.
  const Field blocks[] = {
      {512 + 0, 4, 0},     {512 + 4, 4, 2},    {512 + 8, 2, 494}, {512 + 10, 4, 42},
      {512 + 14, 4, 1000}, {1024 + 0, 4, 1},   {1024 + 4, 4, 3},  {1024 + 8, 2, 494},
      {1024 + 10, 4, 42},  {1024 + 14, 4, 0},  {1536 + 0, 4, 2},  {1536 + 4, 4, 0},
      {1536 + 8, 2, 12},   {1536 + 10, 4, 42}, {1536 + 14, 4, 0},
  };
  for (const Field& x : blocks) {
    int32_t v = x.width == 2 ? GetU16(b.data(), x.offset) : GetI32(b.data(), x.offset);
    EXPECT_EQ(v, x.value) << "offset " << x.offset;
  }
  EXPECT_EQ(std::memcmp(b.data() + 512 + 18, data.data(), 494), 0);
  EXPECT_EQ(std::memcmp(b.data() + 1024 + 18, data.data() + 494, 494), 0);
  EXPECT_EQ(std::memcmp(b.data() + 1536 + 18, data.data() + 988, 12), 0);
  EXPECT_EQ(ReadChain(f, first, 42), data);
}

TEST(KluisBlobFile, SmallBlocksHold46Bytes) {
  TEngineFixture e;
  TDataTable* t = e.Create("Klein", BlobTable(64));
  TBlobFile& f = t->BlobFile();
  EXPECT_EQ(f.GetBlockDataSize(), 46);
  // A block of 64 bytes less its 18-byte header leaves 46, so 92 bytes fill two blocks exactly and
  // one byte more takes a third.
  EXPECT_EQ(f.BlocksForBytes(92), 2);
  EXPECT_EQ(f.BlocksForBytes(93), 3);
  const std::vector<uint8_t> data = Pattern(93, 3);
  const int32_t first = WriteChain(f, data, 7);
  EXPECT_EQ(f.GetBlockCount(), 3);
  EXPECT_EQ(ReadChain(f, first, 7), data);
}

TEST(KluisBlobFile, FreedBlocksComeBackInTheOppositeOrder) {
  TEngineFixture e;
  TDataTable* t = e.Create("Vrij", BlobTable(64));
  TBlobFile& f = t->BlobFile();
  int32_t first = WriteChain(f, Pattern(120, 0), 5);  // blocks 1, 2, 3
  ASSERT_EQ(f.GetBlockCount(), 3);
  // The chain is freed from its front and each block goes to the head of the free chain, so 1, 2,
  // 3 become 3 -> 2 -> 1 -> 0. The caller's first block number is set to 0.
  f.FreeChain(nullptr, first, false, 1, 5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(f.GetFirstFree(), 3);
  TBlock* b = nullptr;
  f.GetBlock(nullptr, 3, b, 1, false);
  EXPECT_EQ(b->NextBlock, 2);
  f.ReleaseBlock(b);
  f.GetBlock(nullptr, 2, b, 1, false);
  EXPECT_EQ(b->NextBlock, 1);
  f.ReleaseBlock(b);
  f.GetBlock(nullptr, 1, b, 1, false);
  EXPECT_EQ(b->NextBlock, 0);
  f.ReleaseBlock(b);
  // Allocation takes the head of the free chain first; once 3, 2 and 1 are used up, the file grows
  // by block 4.
  for (int32_t expected : {3, 2, 1, 4}) {
    f.AllocateBlock(nullptr, b);
    EXPECT_EQ(b->BlockNumber, expected);
    EXPECT_FALSE(b->Dirty);
    EXPECT_EQ(b->NextBlock, 0) << "a taken block comes back cleared";
    f.ReleaseBlock(b);
  }
  // A stamp that does not match is refused unless the chain is adopted.
  int32_t other = WriteChain(f, Pattern(50, 9), 11);
  EXPECT_EQ(EngineCode([&] { f.FreeChain(nullptr, other, false, 1, 12); }), KLUIS_MEMOCORRUPT);
  f.FreeChain(nullptr, other, true, 1, 12);
  EXPECT_EQ(other, 0);
}

TEST(KluisBlobFile, LoopingChainsAreRefusedInsteadOfWalkedForever) {
  TEngineFixture e;
  TDataTable* t = e.Create("Lus", BlobTable(64));
  TBlobFile& f = t->BlobFile();
  for (int loopBack : {1, 2}) {  // a loop to the start and one into the middle
    int32_t first = WriteChain(f, Pattern(200, loopBack), 9);
    TBlock* last = nullptr;
    // 200 bytes take five blocks (4 * 46 = 184, then 16), so the last is first + 4. This relies on
    // the chain having consecutive block numbers.
    f.GetBlock(nullptr, first + 4, last, 1, false);
    last->SetNext(first + loopBack - 1);
    f.ReleaseBlock(last);
    EXPECT_EQ(EngineCode([&] { f.FreeChain(nullptr, first, false, 1, 9); }), KLUIS_MEMOCORRUPT);
    f.DropBlocks();
    // With an empty free chain the next round's WriteChain takes new blocks at the end, which
    // keeps its numbers consecutive whatever the refused call had already freed.
    f.SetFirstFree(0);
  }
}

TEST(KluisBlobFile, BlockDataReadsStopAtTheUsedBytes) {
  TEngineFixture e;
  TDataTable* t = e.Create("Data", BlobTable(64));
  TBlobFile& f = t->BlobFile();
  TBlock* b = nullptr;
  f.AllocateBlock(nullptr, b);
  uint8_t buf[46];
  b->WriteData(0, 10, Pattern(10, 0).data());
  EXPECT_EQ(b->UsedBytes, 10);
  // A read within the block's 46 bytes is cut to the 10 in use, while one reaching past the 46 is
  // refused with an error, as is such a write.
  EXPECT_EQ(b->ReadData(0, 46, buf), 10);
  EXPECT_EQ(EngineCode([&] { b->ReadData(0, 47, buf); }), KLUIS_INVALIDBLOBLEN);
  EXPECT_EQ(EngineCode([&] { b->WriteData(0, 47, buf); }), KLUIS_INVALIDBLOBLEN);
  f.ReleaseBlock(b);
}

TEST(KluisBlobFile, EmptyKeepsTheChangeCounter) {
  TEngineFixture e;
  TDataTable* t = e.Create("Leeg", BlobTable(128));
  TBlobFile& f = t->BlobFile();
  WriteChain(f, Pattern(1000, 0), 1);
  t->FlushBuffers({.announceBlob = true});
  const int32_t counter = f.GetChangeCount();
  t->EmptyFiles();
  EXPECT_EQ(f.GetChangeCount(), counter);
  EXPECT_EQ(f.GetBlockCount(), 0);
  t->FlushBuffers({.announceBlob = true});
  // Only the file header is left, and it takes 512 bytes even with blocks of 128.
  EXPECT_EQ(FileBytes(e.folder / "Leeg.BLB").size(), 512u);
}

TEST(KluisBlobFile, TinyCacheEvictsAndGrowsWithoutLosingBlocks) {
  TEngineFixture e;
  e.session->BlobBufferMemory = 2 * 64;  // two blocks
  TDataTable* t = e.Create("Krap", BlobTable(64));
  TBlobFile& f = t->BlobFile();
  EXPECT_EQ(f.CacheCapacity(), 2u);
  std::vector<std::vector<uint8_t>> values;
  std::vector<int32_t> firsts;
  // The six values of 300 to 385 bytes need 47 blocks in all, far more than the two that fit the
  // cache.
  for (int i = 0; i < 6; ++i) {
    values.push_back(Pattern(300 + i * 17, i));
    firsts.push_back(WriteChain(f, values.back(), 100 + i));
  }
  t->FlushBuffers({.trim = true, .announceBlob = true});
  EXPECT_LE(f.CachedCount(), 2u);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(ReadChain(f, firsts[i], 100 + i), values[i]);
  // Dropping the cached blocks makes the second pass, in reverse order, start from what is on
  // disk.
  f.DropBlocks();
  for (int i = 5; i >= 0; --i)
    EXPECT_EQ(ReadChain(f, firsts[i], 100 + i), values[i]);
  // Every block held: the cache grows by 32 rather than fail.
  std::vector<TBlock*> held;
  for (int n = 1; n <= 5; ++n) {
    TBlock* b = nullptr;
    f.GetBlock(nullptr, n, b, 1, false);
    held.push_back(b);
  }
  // 34 is the two blocks of the budget plus one growth step of 32.
  EXPECT_GE(f.CacheCapacity(), 34u);
  for (TBlock* b : held)
    f.ReleaseBlock(b);
}

TEST(KluisBlobFile, EncryptedBlocksAreScrambledInTwoRuns) {
  TEngineFixture e;
  TDataTable* t = e.Create("Dicht", BlobTable(64, true));
  TBlobFile& f = t->BlobFile();
  const std::vector<uint8_t> data = Pattern(40, 2);
  WriteChain(f, data, 3);
  t->FlushBuffers({.announceBlob = true});
  std::vector<uint8_t> b = FileBytes(e.folder / "Dicht.BLB");
  ASSERT_EQ(b.size(), 512u + 64);
  UnscrambleBuffer(b.data(), 512, kDataKey);
  EXPECT_EQ(b[8], 5);
  EXPECT_EQ(GetI32(b.data(), 13), 2);
  // The block header and the data area are separate runs, each unscrambled by its own call. The
  // second covers the whole area of 46 bytes although only 40 are in use.
  UnscrambleBuffer(b.data() + 512, 18, kDataKey);
  UnscrambleBuffer(b.data() + 512 + 18, 46, kDataKey);
  EXPECT_EQ(GetU16(b.data(), 512 + 8), 40);
  EXPECT_EQ(GetI32(b.data(), 512 + 14), 40);
  EXPECT_EQ(std::memcmp(b.data() + 512 + 18, data.data(), 40), 0);
  // Closing and reopening the table checks that the engine itself can read the scrambled blocks
  // back; the chain starts at block 1, the first one of a new file.
  e.Close(t);
  TDataTable* again = e.Open("Dicht");
  EXPECT_EQ(ReadChain(again->BlobFile(), 1, 3), data);
}

}  // namespace
