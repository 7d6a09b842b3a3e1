// B-tree pages: entry encodings as byte tables, capacities and splits, root
// changes, the free-page chain, a randomized model test per compression mode,
// and the change journal that undoes a split or merge that fails half-way.
#include "dbengine/kluisIndexPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <utility>

#include "dbengine/faultyDisk.h"
#include "dbengine/indexTreeFixture.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisKey.h"
#include "dbengine/sql/recordsBitmap.h"

using namespace kluis;

namespace {

TKey Bytes(std::initializer_list<int> b) {
  TKey k;
  for (int v : b)
    k.push_back(static_cast<uint8_t>(v));
  return k;
}

// The 8-byte keys of from..to-1 in counting order, key i for record i + 1.
void InsertCounting(TByteCursor& c, int from, int to) {
  for (int i = from; i < to; ++i) {
    TKey k(8, 0);
    EncodeInt32(i, k.data());
    c.InsertKey(k.data(), i + 1);
  }
}

// Fills a page of slot 1 with the entries, stores it and checks that the
// key area holds exactly area (the rest zero) and that it reads back.
void CheckStored(TTreeFixture& f, uint8_t type, const std::vector<std::pair<TKey, int32_t>>& es,
                 const std::vector<int32_t>& counts, const TKey& area) {
  TPage* p = f.cache->NewPageObject();
  p->Bind(1, 5, f.table->IndexFile().GetIndexDesc(1));
  p->SetPageType(type);
  int32_t pos = 0;
  for (size_t i = 0; i < es.size(); ++i) {
    p->InsertKeyAt(es[i].first.data(), pos);
    p->SetValue(pos, es[i].second);
    if (!counts.empty()) p->SetSubtreeCount(pos, counts[i]);
  }
  p->ComputePacking();
  uint8_t image[TPage::kPageSize];
  p->Store(image);
  EXPECT_EQ(image[0], type);
  EXPECT_EQ(GetU16(image, 1), es.size());
  EXPECT_EQ(GetU16(image, 11), p->IsCompressedLeaf() ? area.size() : 0u);
  EXPECT_EQ(TKey(image + TPage::pArea, image + TPage::pArea + area.size()), area);
  EXPECT_TRUE(std::all_of(image + TPage::pArea + area.size(), image + TPage::kPageSize,
                          [](uint8_t b) { return b == 0; }));
  TPage* q = f.cache->NewPageObject();
  q->Bind(1, 5, f.table->IndexFile().GetIndexDesc(1));
  q->Load(image, false);
  EXPECT_EQ(q->KeyCount(), es.size());
  for (size_t i = 0; i < es.size(); ++i) {
    const int32_t at = int32_t(i + 1);
    EXPECT_EQ(TKey(q->GetKey(at), q->GetKey(at) + es[i].first.size()), es[i].first);
    EXPECT_EQ(q->GetValue(at), es[i].second);
    if (!counts.empty()) {
      EXPECT_EQ(q->GetSubtreeCount(at), q->CountsOmitted() ? 0 : counts[i]);
    }
  }
  f.cache->DisposePageObject(p);
  f.cache->DisposePageObject(q);
}

struct TEncodingCase {
  const char* name;
  uint16_t keySize;
  uint8_t compression;
  bool unique;
  uint8_t type;
  std::vector<std::pair<TKey, int32_t>> entries;
  std::vector<int32_t> counts;
  TKey area;
};

TEST(KluisIndexPage, EntryEncodingsAsByteTables) {
  const std::vector<TEncodingCase> cases = {
      {"dupbyte shares the prefix of the key before",
       4,
       kcDupByte,
       true,
       kptRootLeaf,
       {{Bytes({0x41, 0x42, 0x43, 0x44}), 7}, {Bytes({0x41, 0x42, 0x43, 0x45}), 9}},
       {},
       Bytes({0, 0x41, 0x42, 0x43, 0x44, 7, 0, 0, 0, 3, 0x45, 9, 0, 0, 0})},
      {"trailbyte drops trailing zeros of a unique key",
       4,
       kcTrailByte,
       true,
       kptRootLeaf,
       {{Bytes({0x41, 0x42, 0, 0}), 1}},
       {},
       Bytes({2, 0x41, 0x42, 1, 0, 0, 0})},
      {"trailbyte keeps the tie-break bytes of a key that is not unique",
       8,
       kcTrailByte,
       false,
       kptRootLeaf,
       {{Bytes({0x41, 0, 0, 0, 0x80, 0, 0, 5}), 2}},
       {},
       Bytes({3, 0x41, 0x80, 0, 0, 5, 2, 0, 0, 0})},
      {"full drops prefix and suffix but never the tie-break",
       8,
       kcFull,
       false,
       kptRootLeaf,
       {{Bytes({0x41, 0x42, 0, 0, 0x80, 0, 0, 1}), 3},
        {Bytes({0x41, 0x43, 0, 0, 0x80, 0, 0, 2}), 4}},
       {},
       Bytes({0, 2, 0x41, 0x42, 0x80, 0, 0, 1, 3, 0, 0, 0, 1, 2, 0x43, 0x80, 0, 0, 2, 4, 0, 0, 0})},
      {"full drops the suffix of a unique key",
       4,
       kcFull,
       true,
       kptRootLeaf,
       {{Bytes({0x41, 0x42, 0, 0}), 1}, {Bytes({0x41, 0x43, 0, 0}), 2}},
       {},
       Bytes({0, 2, 0x41, 0x42, 1, 0, 0, 0, 1, 2, 0x43, 2, 0, 0, 0})},
      {"full with less than five bytes after the prefix keeps them whole",
       6,
       kcFull,
       false,
       kptRootLeaf,
       {{Bytes({0x41, 0x42, 0x80, 0, 0, 1}), 3}, {Bytes({0x41, 0x42, 0x80, 0, 0, 2}), 4}},
       {},
       Bytes({0, 0, 0x41, 0x42, 0x80, 0, 0, 1, 3, 0, 0, 0, 5, 0, 2, 4, 0, 0, 0})},
      {"none stores key and record number",
       3,
       kcNone,
       true,
       kptRootLeaf,
       {{Bytes({1, 2, 3}), 0x01020304}},
       {},
       Bytes({1, 2, 3, 4, 3, 2, 1})},
      {"branch entries carry their subtree counts",
       2,
       kcFull,
       true,
       kptRootBranch,
       {{Bytes({0, 0}), 6}, {Bytes({5, 0}), 8}},
       {10, 300},
       Bytes({0, 0, 6, 0, 0, 0, 10, 0, 0, 0, 5, 0, 8, 0, 0, 0, 0x2C, 1, 0, 0})},
  };
  for (const TEncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTreeFixture f(MakeSlotDesc(c.keySize, c.compression, c.unique));
    CheckStored(f, c.type, c.entries, c.counts, c.area);
  }
}

// Uncompressed entries of every size class the page copies in its own way:
// keys, record numbers and counts land exactly, one entry after another.
TEST(KluisIndexPage, UncompressedEntriesOfEverySizeStoreAndLoad) {
  for (uint16_t keySize : {1, 2, 3, 4, 5, 8, 11, 12, 20, 24, 25, 28, 40}) {
    for (uint8_t type : {kptRootLeaf, kptRootBranch}) {
      SCOPED_TRACE(testing::Message() << "key size " << keySize << " type " << int(type));
      TTreeFixture f(MakeSlotDesc(keySize, kcNone, true));
      std::vector<std::pair<TKey, int32_t>> entries;
      std::vector<int32_t> counts;
      TKey area;
      for (int i = 0; i < 5; ++i) {
        TKey k(keySize);
        for (size_t b = 0; b < k.size(); ++b)
          k[b] = static_cast<uint8_t>(i * 50 + int(b) + 1);
        const int32_t value = 0x01020300 + i, count = 0x0A0B0C00 + i;
        entries.emplace_back(k, value);
        counts.push_back(count);
        area.insert(area.end(), k.begin(), k.end());
        for (int32_t v : {value, count}) {
          if (v == count && type != kptRootBranch) break;
          for (int b = 0; b < 4; ++b)
            area.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * b)));
        }
      }
      CheckStored(f, type, entries, type == kptRootBranch ? counts : std::vector<int32_t>{}, area);
    }
  }
}

TEST(KluisIndexPage, BranchWithoutCountsAndAffixLimits) {
  TTreeFixture f(MakeSlotDesc(2, kcNone, true, true));
  CheckStored(f, kptBranch, {{Bytes({1, 2}), 3}}, {9}, Bytes({1, 2, 3, 0, 0, 0}));
  // Prefix and suffix lengths stop at 254 even for longer keys.
  TTreeFixture g(MakeSlotDesc(300, kcFull, true));
  TKey a(300, 0), b(300, 0);
  a[0] = b[0] = 7;
  TPage* p = g.cache->NewPageObject();
  p->Bind(1, 5, g.table->IndexFile().GetIndexDesc(1));
  p->SetPageType(kptRootLeaf);
  int32_t pos = 0;
  p->InsertKeyAt(a.data(), pos);
  p->InsertKeyAt(b.data(), pos);
  p->ComputePacking();
  EXPECT_EQ(p->GetKey(1)[301 + 8], 254);  // s of the first entry
  EXPECT_EQ(p->GetKey(2)[300 + 8], 254);  // p of the second
  g.cache->DisposePageObject(p);
}

// Keys appended in order make the very file that inserting them one at a
// time makes: into an empty index and after keys already there, through
// splits of leaves, branches and the root, uncompressed, compressed, without
// counts and with the page search asking the cursor.
TEST(KluisIndexPage, AppendedKeysMakeTheFileInsertedKeysMake) {
  struct TCase {
    const char* name;
    TIndexDesc desc;
    bool askCompare;
  };
  const TCase cases[] = {{"plain", MakeSlotDesc(5, kcNone, true), false},
                         {"compressed", MakeSlotDesc(8, kcFull, false), false},
                         {"no counts", MakeSlotDesc(5, kcNone, true, true), false},
                         {"asking", MakeSlotDesc(5, kcNone, true), true}};
  constexpr int kKeys = 120000;
  const auto build = [](const TIndexDesc& d, int i, uint8_t* k) {
    std::memset(k, 0, d.KeySize());
    EncodeInt32(i, k);
  };
  const auto bytes = [](TTreeFixture& f) {
    std::ifstream in(f.engine.folder.Dir() + "Tree.IDX", std::ios::binary);
    std::vector<char> v(std::istreambuf_iterator<char>(in), {});
    // The header's seal is drawn anew by each file.
    std::fill(v.begin() + TIndexFile::hSeal, v.begin() + TIndexFile::hSeal + 4, 0);
    return v;
  };
  for (const TCase& c : cases) {
    for (int before : {0, 700}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(before) + " keys before");
      TTreeFixture one(c.desc), bulk(c.desc);
      one.cursor->askCompare = bulk.cursor->askCompare = c.askCompare;
      uint8_t k[16];
      for (int i = 0; i < kKeys; ++i) {
        build(c.desc, i, k);
        one.cursor->InsertKey(k, i + 1);
        if (i < before) bulk.cursor->InsertKey(k, i + 1);
      }
      bulk.cursor->AppendKeys(kKeys - before, [&](int32_t i, uint8_t* key) {
        build(c.desc, before + i, key);
        return before + i + 1;
      });
      TTreeChecker check(*bulk.cursor);
      check.Check();
      ASSERT_EQ(check.entries.size(), size_t(kKeys));
      EXPECT_EQ(check.entries.back().second, kKeys);
      EXPECT_GE(check.Depth(), 3u);
      one.Flush();
      bulk.Flush();
      EXPECT_TRUE(bytes(one) == bytes(bulk));
    }
  }
}

TEST(KluisIndexPage, CapacitiesSplitAndRootChanges) {
  TTreeFixture f(MakeSlotDesc(20, kcNone, true));
  TByteCursor& c = *f.cursor;
  auto key = [](int i) {
    TKey k(20, 0);
    EncodeInt32(i, k.data());
    return k;
  };
  c.InsertKey(key(0).data(), 100);
  TPage* root = nullptr;
  ASSERT_TRUE(f.cache->GetPage(&c, f.cache->RootPage(1), false, root));
  EXPECT_EQ(root->PageType(), kptRootLeaf);
  EXPECT_EQ(root->GetCapacity(), 4083 / 24);
  f.cache->ReleasePage(root);
  for (int i = 1; i <= 170; ++i)
    c.InsertKey(key(i).data(), 100 + i);
  // The 171st key split the leaf into 86 and 85 under a new root branch.
  TTreeChecker check(c);
  check.Check();
  ASSERT_TRUE(f.cache->GetPage(&c, f.cache->RootPage(1), false, root));
  EXPECT_EQ(root->PageType(), kptRootBranch);
  EXPECT_EQ(root->GetCapacity(), 4083 / 28);
  ASSERT_EQ(root->KeyCount(), 2);
  EXPECT_EQ(root->GetSubtreeCount(1), 86);
  EXPECT_EQ(root->GetSubtreeCount(2), 85);
  const int32_t left = root->GetValue(1);
  f.cache->ReleasePage(root);
  // Deleting the first key replaces the separator above it.
  c.DeleteKey(key(0).data());
  check.Check();
  EXPECT_EQ(check.entries.front().first, key(1));
  // Deleting below half makes the pages merge; the root branch with one
  // child goes and the child becomes a root leaf.
  for (int i = 1; i <= 100; ++i)
    c.DeleteKey(key(i).data());
  check.Check();
  ASSERT_TRUE(f.cache->GetPage(&c, f.cache->RootPage(1), false, root));
  EXPECT_EQ(root->PageType(), kptRootLeaf);
  EXPECT_EQ(root->KeyCount(), 70);
  f.cache->ReleasePage(root);
  (void)left;
  // Deleting the last key frees the root and empties the index.
  for (int i = 101; i <= 170; ++i)
    c.DeleteKey(key(i).data());
  EXPECT_EQ(f.cache->RootPage(1), 0);
  EXPECT_NE(f.table->IndexFile().GetIndexDesc(1).FreePage(), 0);
  EXPECT_EQ(EngineCode([&] { c.DeleteKey(key(5).data()); }), KLUIS_INDEXCORRUPT);
}

TEST(KluisIndexPage, FreePageChainsArePerIndex) {
  TIndexDesc d = MakeSlotDesc(4, kcNone, true);
  TTreeFixture f(d);
  f.table->IndexFile().StoreIndexDesc(2, d);
  f.table->IndexFile().SetIndexCount(2);
  TByteCursor& c = *f.cursor;
  std::vector<int32_t> numbers;
  for (int i = 0; i < 9; ++i) {
    TPage* p = f.cache->AllocPage(&c);
    numbers.push_back(p->PageNumber());
    f.cache->ReleasePage(p);
  }
  EXPECT_EQ(numbers.front(), 1);
  auto release = [&](int32_t n) {
    TPage* p = nullptr;
    ASSERT_TRUE(f.cache->GetPage(&c, n, false, p));
    f.cache->FreePage(&c, p);
    f.cache->ReleasePage(p);
  };
  release(5);
  release(9);
  EXPECT_EQ(f.table->IndexFile().GetIndexDesc(1).FreePage(), 9);
  f.Flush();
  f.cache->DiscardPages(false);
  // Page 9 was written free with its link to 5 and no keys.
  uint8_t image[TPage::kPageSize];
  {
    TFileAccess access(f.table->IndexFile());
    f.table->IndexFile().Seek(0, 9 * 4096);
    f.table->IndexFile().Read(image, sizeof image, false);
  }
  EXPECT_EQ(GetU16(image, TPage::pKeyCount), 0);
  EXPECT_EQ(GetI32(image, TPage::pNext), 5);
  c.SetSlot(2);
  TPage* other = f.cache->AllocPage(&c);
  EXPECT_EQ(other->PageNumber(), 10);
  f.cache->ReleasePage(other);
  c.SetSlot(1);
  for (int32_t expected : {9, 5, 11}) {
    TPage* p = f.cache->AllocPage(&c);
    EXPECT_EQ(p->PageNumber(), expected);
    f.cache->ReleasePage(p);
  }
}

TEST(KluisIndexPage, DamagedPagesAndPageNumbersRaise8965) {
  TTreeFixture f(MakeSlotDesc(4, kcNone, true));
  TByteCursor& c = *f.cursor;
  TPage* p = nullptr;
  EXPECT_EQ(EngineCode([&] { f.cache->GetPage(&c, 0, false, p); }), KLUIS_INDEXCORRUPT);
  EXPECT_EQ(EngineCode([&] { f.cache->GetPage(&c, 7, false, p); }), KLUIS_INDEXCORRUPT);
  struct TImage {
    const char* name;
    uint8_t type;
    uint16_t count;
    uint8_t compression;
    uint8_t fill = 0x11;  // of the key area
  };
  for (const TImage& t : {TImage{"unknown page type", 9, 1, kcNone},
                          TImage{"more keys than fit", kptLeaf, 600, kcNone},
                          TImage{"compressed keys past the key area", kptLeaf, 900, kcFull},
                          TImage{"a negative subtree count", kptBranch, 1, kcNone, 0xF0},
                          TImage{"subtree counts summing past any count", kptBranch, 8, kcNone}}) {
    SCOPED_TRACE(t.name);
    TTreeFixture g(MakeSlotDesc(4, t.compression, true));
    uint8_t image[TPage::kPageSize] = {};
    image[0] = t.type;
    PutU16(image, 1, t.count);
    std::memset(image + TPage::pArea, t.fill, TPage::kAreaSize);
    TPage* q = g.cache->NewPageObject();
    q->Bind(1, 3, g.table->IndexFile().GetIndexDesc(1));
    EXPECT_EQ(EngineCode([&] { q->Load(image, false); }), KLUIS_INDEXCORRUPT);
    // Nothing of the damaged image stays behind in the object for its next use.
    q->Clear();
    q->SetPageType(kptData);
    const uint8_t* data = q->GetData();
    EXPECT_TRUE(std::all_of(data, data + TPage::kAreaSize, [](uint8_t b) { return b == 0; }));
    g.cache->DisposePageObject(q);
  }
  // A search on an empty page is damage too.
  TPage* empty = f.cache->NewPageObject();
  empty->Bind(1, 3, f.table->IndexFile().GetIndexDesc(1));
  int32_t pos = 0;
  EXPECT_EQ(EngineCode([&] {
              empty->FindKey(c, Bytes({1, 2, 3, 4}).data(), pos);
            }),
            KLUIS_INDEXCORRUPT);
  f.cache->DisposePageObject(empty);
}

// One page object takes image after image, as the cache's victims do: each
// stores back exactly as it came, nothing of a larger page before it left
// behind, and a damaged image after a full one leaves a clean object.
TEST(KluisIndexPage, AnObjectTakingImageAfterImageKeepsNothingOfTheOld) {
  TTreeFixture f(MakeSlotDesc(4, kcNone, true));
  auto image = [](uint8_t type, uint16_t count, int entrySize) {
    std::vector<uint8_t> im(TPage::kPageSize, 0);
    im[0] = type;
    PutU16(im.data(), 1, count);
    PutI32(im.data(), 3, 7);
    PutI32(im.data(), 7, 9);
    for (int i = 0; i < count; ++i) {
      uint8_t* e = im.data() + TPage::pArea + i * entrySize;
      for (int b = 0; b < entrySize; ++b)
        e[b] = static_cast<uint8_t>((i * 7 + b) % 251 + 1);
      if (entrySize == 12) PutI32(e, 8, 1);  // a branch's subtree count
    }
    return im;
  };
  const std::vector<uint8_t> fullBranch = image(kptBranch, 4083 / 12, 12),
                             fullLeaf = image(kptLeaf, 4083 / 8, 8),
                             smallLeaf = image(kptLeaf, 3, 8),
                             smallBranch = image(kptBranch, 2, 12);
  const std::vector<uint8_t> data = [&] {
    std::vector<uint8_t> im = image(kptData, 0, 0);
    std::memset(im.data() + TPage::pArea, 0x5A, TPage::kAreaSize);
    return im;
  }();
  TPage* q = f.cache->NewPageObject();
  q->Bind(1, 3, f.table->IndexFile().GetIndexDesc(1));
  uint8_t stored[TPage::kPageSize];
  for (const auto* im : {&fullBranch, &smallLeaf, &fullLeaf, &smallBranch, &data, &smallLeaf,
                         &fullLeaf, &data, &fullBranch}) {
    q->Load(im->data(), false);
    q->Store(stored);
    EXPECT_TRUE(std::equal(stored, stored + TPage::kPageSize, im->begin()));
  }
  q->Load(fullLeaf.data(), true);
  q->Store(stored);
  EXPECT_EQ(GetU16(stored, TPage::pKeyCount), 0);
  EXPECT_TRUE(std::all_of(stored + TPage::pArea, stored + TPage::kPageSize,
                          [](uint8_t b) { return b == 0; }));
  auto expectCleanWhenCleared = [&] {
    q->Clear();
    q->SetPageType(kptData);
    const uint8_t* area = q->GetData();
    EXPECT_TRUE(std::all_of(area, area + TPage::kPageSize, [](uint8_t b) { return b == 0; }));
    q->Bind(1, 3, f.table->IndexFile().GetIndexDesc(1));
  };
  std::vector<uint8_t> damaged = fullBranch, badType = smallLeaf;
  PutI32(damaged.data(), TPage::pArea + 8, -1);
  badType[0] = 9;
  for (const auto* before : {&fullBranch, &fullLeaf, &data}) {
    for (const auto* bad : {&damaged, &badType}) {
      q->Load(before->data(), false);
      EXPECT_EQ(EngineCode([&] { q->Load(bad->data(), false); }), KLUIS_INDEXCORRUPT);
      expectCleanWhenCleared();
    }
  }
  // A full page of longer keys, then the object is bound to this index again.
  f.table->IndexFile().StoreIndexDesc(2, MakeSlotDesc(12, kcNone, true));
  f.table->IndexFile().SetIndexCount(2);
  q->Bind(2, 3, f.table->IndexFile().GetIndexDesc(2));
  q->Load(image(kptLeaf, 4083 / 16, 16).data(), false);
  q->Bind(1, 3, f.table->IndexFile().GetIndexDesc(1));
  q->Load(smallLeaf.data(), false);
  q->Store(stored);
  EXPECT_TRUE(std::equal(stored, stored + TPage::kPageSize, smallLeaf.begin()));
  expectCleanWhenCleared();
  f.cache->DisposePageObject(q);
}

// A page whose entries no longer fit raises when it is packed, before a byte
// of the buffer is written: the buffer may be the page cache's own image.
TEST(KluisIndexPage, APackThatRaisesWritesNothing) {
  for (uint8_t compression : {kcNone, kcFull}) {
    SCOPED_TRACE(int(compression));
    TTreeFixture f(MakeSlotDesc(4, compression, true));
    TPage* p = f.cache->NewPageObject();
    p->Bind(1, 3, f.table->IndexFile().GetIndexDesc(1));
    p->SetPageType(kptLeaf);
    for (int32_t i = 0, pos = 0; i < 2000 && !p->IsOverfull(); ++i) {
      pos = i;
      p->InsertKeyAt(Bytes({i >> 8 | 0x10, i & 0xFF, 0x77, 0x55}).data(), pos);
      p->ComputePacking();
    }
    ASSERT_TRUE(p->IsOverfull());
    std::vector<uint8_t> buffer(TPage::kPageSize, 0xAB);
    EXPECT_EQ(EngineCode([&] { p->Store(buffer.data()); }), KLUIS_INDEXCORRUPT);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0xAB; }));
    f.cache->DisposePageObject(p);
  }
}

// A page that changes kind keeps its keys and record numbers; entries moved
// between pages of different kinds (a damaged tree's siblings) raise 8965.
TEST(KluisIndexPage, EntriesKeepTheirKeysAcrossAChangeOfKind) {
  for (uint8_t compression : {kcNone, kcFull}) {
    SCOPED_TRACE(int(compression));
    TTreeFixture f(MakeSlotDesc(6, compression, true));
    TPage* p = f.cache->NewPageObject();
    p->Bind(1, 3, f.table->IndexFile().GetIndexDesc(1));
    p->SetPageType(kptRootLeaf);
    int32_t pos = 0;
    for (int i = 0; i < 3; ++i) {
      p->InsertKeyAt(Bytes({1, 2, 3, i, 0, 0}).data(), pos);
      p->SetValue(pos, 100 + i);
    }
    p->SetPageType(kptRootBranch);
    for (int i = 1; i <= 3; ++i)
      p->SetSubtreeCount(i, 10 * i);
    p->SetPageType(kptLeaf);
    p->ComputePacking();
    p->SetPageType(kptBranch);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(TKey(p->GetKey(i), p->GetKey(i) + 6), Bytes({1, 2, 3, i - 1, 0, 0}));
      EXPECT_EQ(p->GetValue(i), 99 + i);
      EXPECT_EQ(p->GetSubtreeCount(i), compression == kcNone ? 0 : 10 * i);
    }
    TPage* leaf = f.cache->NewPageObject();
    leaf->Bind(1, 4, f.table->IndexFile().GetIndexDesc(1));
    leaf->SetPageType(kptLeaf);
    pos = 0;
    leaf->InsertKeyAt(Bytes({9, 9, 9, 9, 9, 9}).data(), pos);
    EXPECT_EQ(EngineCode([&] { leaf->BalanceWithLeft(*p); }), KLUIS_INDEXCORRUPT);
    EXPECT_EQ(leaf->KeyCount(), 1);
    EXPECT_EQ(p->KeyCount(), 3);
    f.cache->DisposePageObject(leaf);
    f.cache->DisposePageObject(p);
  }
}

// Keys with shared prefixes and zero tails, so that every compression has
// something to drop; not-unique keys end in a distinct tie-break.
TKey RandomKey(std::mt19937& rng, uint16_t keySize, bool unique, int32_t tieBreak) {
  TKey k(keySize, 0);
  const int body = unique ? keySize : keySize - 4;
  const int used = 2 + int(rng() % uint32_t(body - 2));
  for (int i = 0; i < used; ++i)
    k[size_t(i)] = static_cast<uint8_t>(i < 3 ? 'A' + rng() % 3 : rng() % 256);
  if (!unique) EncodeInt32(tieBreak, k.data() + body);
  return k;
}

struct TModelCase {
  uint8_t compression;
  bool unique;
};

class KluisIndexModel : public ::testing::TestWithParam<TModelCase> {};

TEST_P(KluisIndexModel, RandomInsertsAndDeletesMatchAModel) {
  const TModelCase mc = GetParam();
  const uint16_t keySize = 100;  // few keys per page: a deep tree soon
  TTreeFixture f(MakeSlotDesc(keySize, mc.compression, mc.unique));
  f.engine.session->IndexBufferMemory = 3 * 8192;  // a small cache: eviction runs
  f.cache->TrimCache();
  TByteCursor& c = *f.cursor;
  // One case searches pages through the cursor's comparison, the rest compare bytes there.
  c.askCompare = mc.compression == kcNone && mc.unique;
  std::mt19937 rng(1234 + mc.compression * 2 + (mc.unique ? 1 : 0));
  std::map<TKey, int32_t> model;
  TTreeChecker check(c);
  int32_t tie = 0;
  size_t depth = 0;
  for (int batch = 0; batch < 8; ++batch) {
    const bool growing = batch < 5;
    for (int op = 0; op < (growing ? 1500 : 2500); ++op) {
      const bool insert = model.empty() || (rng() % 100) < (growing ? 75u : 30u);
      if (insert) {
        TKey k = RandomKey(rng, keySize, mc.unique, ++tie);
        if (model.count(k)) continue;
        const int32_t rec = int32_t(rng() % 1000000) + 1;
        c.InsertKey(k.data(), rec);
        model[k] = rec;
      } else {
        auto it = model.begin();
        std::advance(it, rng() % model.size());
        c.DeleteKey(it->first.data());
        model.erase(it);
      }
    }
    check.Check();
    depth = std::max(depth, check.Depth());
    ASSERT_EQ(check.entries.size(), model.size()) << "batch " << batch;
    auto it = model.begin();
    for (size_t i = 0; i < check.entries.size(); ++i, ++it) {
      ASSERT_EQ(check.entries[i].first, it->first) << "batch " << batch << " entry " << i;
      ASSERT_EQ(check.entries[i].second, it->second);
    }
    for (int probe = 0; probe < 50; ++probe) {
      auto hit = model.begin();
      std::advance(hit, rng() % model.size());
      EXPECT_TRUE(c.KeyExists(hit->first.data(), hit->second));
      EXPECT_FALSE(c.KeyExists(hit->first.data(), hit->second + 1));
    }
    if (batch % 3 == 2) f.Flush();
  }
  if (mc.compression == kcNone) {
    EXPECT_GE(depth, 3u);
  }
  // Everything written reads back from the file the same.
  f.Flush();
  f.cache->DiscardPages(false);
  check.Check();
  ASSERT_EQ(check.entries.size(), model.size());
  auto it = model.begin();
  for (size_t i = 0; i < check.entries.size(); ++i, ++it)
    EXPECT_EQ(check.entries[i].first, it->first);
}

INSTANTIATE_TEST_SUITE_P(Compressions, KluisIndexModel,
                         ::testing::Values(TModelCase{kcNone, true}, TModelCase{kcNone, false},
                                           TModelCase{kcDupByte, true},
                                           TModelCase{kcDupByte, false},
                                           TModelCase{kcTrailByte, true},
                                           TModelCase{kcTrailByte, false}, TModelCase{kcFull, true},
                                           TModelCase{kcFull, false}));

// Every cached page of the slot is clean: nothing half-changed waits to be written.
bool AllClean(TTreeFixture& f) {
  return !f.cache->FlushPages(false);
}

TEST(KluisIndexPage, AFailedSplitLeavesTheIndexAsItWas) {
  for (uint8_t compression : {kcNone, kcFull}) {
    SCOPED_TRACE(int(compression));
    TTreeFixture f(MakeSlotDesc(24, compression, true));
    TByteCursor& c = *f.cursor;
    std::map<TKey, int32_t> model;
    std::mt19937 rng(7);
    for (int i = 0; i < 600; ++i) {
      TKey k = RandomKey(rng, 24, true, 0);
      if (model.count(k)) continue;
      c.InsertKey(k.data(), i + 1);
      model[k] = i + 1;
    }
    f.Flush();
    // No page can be added any more: the next split fails at its allocation.
    uint8_t* header = f.table->IndexFile().HeaderImage();
    const int32_t limit = TIndexPageCache::kMaxPageNumber + 1;
    PutI32(header, TIndexFile::hNextPage, limit);
    std::array<uint8_t, 4096> before;
    std::memcpy(before.data(), header, before.size());
    uint16_t code = 0;
    for (int i = 0; i < 2000 && code == 0; ++i) {
      TKey k = RandomKey(rng, 24, true, 0);
      if (model.count(k)) continue;
      code = EngineCode([&] { c.InsertKey(k.data(), 5000 + i); });
      if (code == 0) {
        model[k] = 5000 + i;
        f.cache->FlushPages(false);
        std::memcpy(before.data(), header, before.size());
      }
    }
    EXPECT_EQ(code, KLUIS_TABLEFULL);
    EXPECT_TRUE(AllClean(f));
    EXPECT_EQ(std::memcmp(before.data(), header, before.size()), 0);
    TTreeChecker check(c);
    check.Check();
    ASSERT_EQ(check.entries.size(), model.size());
  }
}

TEST(KluisIndexPage, AFailedMergeLeavesTheIndexAsItWas) {
  TTreeFixture f(MakeSlotDesc(40, kcNone, true));
  TByteCursor& c = *f.cursor;
  std::vector<TKey> keys;
  for (int i = 0; i < 400; ++i) {
    TKey k(40, 0);
    EncodeInt32(i, k.data());
    keys.push_back(k);
    c.InsertKey(k.data(), i + 1);
  }
  f.Flush();
  TTreeChecker check(c);
  check.Check();
  // Damage the second leaf on disk and drop every cached page: deleting in
  // the first leaf until it borrows from the second meets the damage.
  TPage* root = nullptr;
  ASSERT_TRUE(f.cache->GetPage(&c, f.cache->RootPage(1), false, root));
  const int32_t second = root->GetValue(2);
  f.cache->ReleasePage(root);
  f.cache->DiscardPages(false);
  uint8_t junk[TPage::kPageSize];
  std::memset(junk, 0xEE, sizeof junk);
  {
    TFileAccess access(f.table->IndexFile());
    f.table->IndexFile().Seek(0, int64_t(second) * 4096);
    f.table->IndexFile().Write(junk, sizeof junk);
  }
  uint16_t code = 0;
  size_t deleted = 0;
  while (code == 0 && deleted < 100) {
    code = EngineCode([&] { c.DeleteKey(keys[deleted].data()); });
    if (code == 0) {
      ++deleted;
      f.cache->FlushPages(false);
    }
  }
  EXPECT_EQ(code, KLUIS_INDEXCORRUPT);
  EXPECT_TRUE(AllClean(f));
  // The key whose delete failed is still there, with every count as before.
  EXPECT_TRUE(c.KeyExists(keys[deleted].data(), int32_t(deleted) + 1));
  ASSERT_TRUE(f.cache->GetPage(&c, f.cache->RootPage(1), false, root));
  EXPECT_EQ(root->GetTotalCount(), 400 - int32_t(deleted));
  f.cache->ReleasePage(root);
}

// The entries of the tree as the file has them, once its header is written
// (its pages written before) and every cached page dropped.
size_t EntriesReadBack(TTreeFixture& f) {
  f.table->IndexFile().WriteHeader(false);
  f.cache->DiscardPages(false);
  TTreeChecker check(*f.cursor);
  check.Check();
  return check.entries.size();
}

TEST(KluisIndexPage, PagesStayModifiedUntilTheirWriteSucceeded) {
  TTreeFixture f(MakeSlotDesc(8, kcNone, true));
  TByteCursor& c = *f.cursor;
  InsertCounting(c, 0, 1000);
  {
    TFaultyDisk disk;
    disk.failWrites = true;
    EXPECT_EQ(EngineCode([&] { f.cache->FlushPages(false); }), KLUIS_WRITEERR);
  }
  EXPECT_TRUE(f.cache->FlushPages(false));
  EXPECT_FALSE(f.cache->FlushPages(false));
  EXPECT_EQ(EntriesReadBack(f), 1000u);
}

// Making room writes nothing yet: the pages count as clean and are written
// when they leave the cache (a failed write leaves the page still to be
// written) or by the next flush, in use or not.
TEST(KluisIndexPage, WritesPutOffToMakeRoomReachTheFile) {
  TTreeFixture f(MakeSlotDesc(8, kcNone, true));
  f.engine.session->FilePageMemory = 0;  // every write reaches the disk
  f.engine.session->IndexBufferMemory = 2 * 8192;
  f.cache->TrimCache();
  TByteCursor& c = *f.cursor;
  InsertCounting(c, 0, 3000);
  auto cachedPages = [&] {
    std::vector<TPage*> pages;
    for (int32_t n = 1; n < f.table->IndexFile().GetNextPage(); ++n)
      if (TPage* p = f.cache->FindCached(1, n)) pages.push_back(p);
    return pages;
  };
  EXPECT_TRUE(f.cache->FlushPages(false, true));
  for (TPage* p : cachedPages())
    EXPECT_TRUE(p->WriteDue() && p->Modified());
  // Splits took the list past its capacity; trimming writes what it lets go.
  f.cache->TrimCache();
  const std::vector<TPage*> cached = cachedPages();
  ASSERT_EQ(cached.size(), 2u);
  ASSERT_EQ(f.cache->Capacity(1), 2u);
  // A page not cached takes the place of the older one, whose write fails.
  int32_t other = 1;
  while (f.cache->FindCached(1, other) != nullptr)
    ++other;
  TPage* got = nullptr;
  {
    TFaultyDisk disk;
    disk.failWrites = true;
    EXPECT_EQ(EngineCode([&] { f.cache->GetPage(&c, other, false, got); }), KLUIS_WRITEERR);
  }
  EXPECT_EQ(got, nullptr);
  for (TPage* p : cached) {
    EXPECT_EQ(f.cache->FindCached(1, p->PageNumber()), p);
    EXPECT_TRUE(p->WriteDue());
  }
  // The newer one stays in use through the flush, which writes it anyway.
  TPage* held = nullptr;
  ASSERT_TRUE(f.cache->GetPage(&c, cached[1]->PageNumber(), false, held));
  EXPECT_TRUE(f.cache->FlushPages(false));
  for (TPage* p : cached)
    EXPECT_FALSE(p->Modified());
  f.cache->ReleasePage(held);
  EXPECT_FALSE(f.cache->FlushPages(false));
  EXPECT_EQ(EntriesReadBack(f), 3000u);
}

// A page the session's page cache has whole is unpacked from there; when the
// write that makes room for it pushes it out of that cache first, it is read
// again rather than taken from where it was.
TEST(KluisIndexPage, APageLeavingThePageCacheWhileRoomIsMadeIsReadAgain) {
  TTreeFixture f(MakeSlotDesc(8, kcNone, true));
  f.engine.session->FilePageMemory = int32_t(TFilePageCache::kBytesPerPage);  // one page
  f.engine.session->IndexBufferMemory = 2 * 8192;
  f.cache->TrimCache();
  TByteCursor& c = *f.cursor;
  InsertCounting(c, 0, 3000);
  ASSERT_TRUE(f.cache->FlushPages(false, true));
  f.cache->TrimCache();
  int32_t other = 1;
  while (f.cache->FindCached(1, other) != nullptr)
    ++other;
  TIndexFile& file = f.table->IndexFile();
  std::vector<uint8_t> onDisk(static_cast<size_t>(TPage::kPageSize));
  file.ReadAt(int64_t(other) * TPage::kPageSize, onDisk.data(), onDisk.size(), false);
  ASSERT_NE(file.PageStillAt(int64_t(other) * TPage::kPageSize), nullptr);
  TPage* got = nullptr;
  {
    TFaultyDisk disk;
    ASSERT_TRUE(f.cache->GetPage(&c, other, false, got));
    EXPECT_GE(disk.reads, 1) << "the victim's write took the only page of the page cache";
  }
  std::vector<uint8_t> stored(static_cast<size_t>(TPage::kPageSize));
  TPage* copy = f.cache->NewPageObject();
  copy->Assign(*got);
  copy->Store(stored.data());
  f.cache->DisposePageObject(copy);
  EXPECT_EQ(stored, onDisk);
  f.cache->ReleasePage(got);
  EXPECT_TRUE(f.cache->FlushPages(false));
  EXPECT_EQ(EntriesReadBack(f), 3000u);
}

// A tree change that fails puts back each page's write state too: a page
// whose write was put off is again clean for the lists and still to be
// written, so the next victim is the one it would have been.
TEST(KluisIndexPage, AFailedChangeKeepsWritesPutOff) {
  TTreeFixture f(MakeSlotDesc(8, kcNone, true));
  f.engine.session->FilePageMemory = 0;
  f.engine.session->IndexBufferMemory = 256 * 8192;  // room for every page
  f.cache->TrimCache();
  TByteCursor& c = *f.cursor;
  auto insert = [&](int from, int to) { InsertCounting(c, from, to); };
  insert(0, 2000);
  ASSERT_TRUE(f.cache->FlushPages(false, true));
  std::vector<TPage*> due;
  for (int32_t n = 1; n < f.table->IndexFile().GetNextPage(); ++n)
    if (TPage* p = f.cache->FindCached(1, n)) due.push_back(p);
  ASSERT_GT(due.size(), 2u);
  f.cache->BeginChange();
  insert(2000, 2600);  // splits, counts and entries: every kind of saved state
  bool touched = false;
  for (TPage* p : due)
    touched = touched || !p->WriteDue();
  EXPECT_TRUE(touched);
  f.cache->EndChange(false);
  for (TPage* p : due) {
    EXPECT_EQ(f.cache->FindCached(1, p->PageNumber()), p);
    EXPECT_TRUE(p->WriteDue() && p->Modified() && !p->IsDirty()) << p->PageNumber();
  }
  EXPECT_TRUE(f.cache->FlushPages(false));
  EXPECT_EQ(EntriesReadBack(f), 2000u);
}

// A failed change puts the header image back as it was when the change
// began, whichever writer changed it and however deep the change nested;
// one that changed nothing of it leaves the last committed change's header.
TEST(KluisIndexPage, AFailedChangeRestoresTheHeaderItWrote) {
  TTreeFixture f(MakeSlotDesc(8, kcNone, true));
  TByteCursor& c = *f.cursor;
  TIndexFile& file = f.table->IndexFile();
  InsertCounting(c, 0, 50);
  f.Flush();
  auto image = [&] {
    const uint8_t* h = std::as_const(file).HeaderImage();
    return std::vector<uint8_t>(h, h + 4096);
  };
  const std::vector<uint8_t> before = image();
  const std::vector<std::function<void()>> writers = {
      [&] { InsertCounting(c, 50, 2000); },  // splits: next page, root page
      [&] { file.IncRecordCount(); },
      [&] { file.SetHeaderModified(); },
      // Counts kept on their own, before and after the whole image is.
      [&] {
        file.IncRecordCount();
        f.cache->SetDataRootPage(1, 7);
        file.DecRecordCount();
        file.DecRecordCount();
      },
      [&] {
        for (int k = 0; k < 20; ++k)
          file.DecRecordCount();
        f.cache->SetDataRootPage(1, 7);
      },
      [&] { f.cache->SetDataRootPage(1, 7); },
      [&] {
        TIndexDesc d = file.GetIndexDesc(1);
        d.SetFreePage(3);
        file.StoreIndexDesc(1, d);
      },
  };
  for (size_t i = 0; i < writers.size(); ++i) {
    SCOPED_TRACE(i);
    f.cache->BeginChange();
    f.cache->BeginChange();
    f.cache->EndChange(true);
    writers[i]();
    EXPECT_NE(image(), before);
    f.cache->EndChange(false);
    EXPECT_EQ(image(), before);
  }
  // A committed change's header stays through a later change that fails
  // without writing it.
  f.cache->BeginChange();
  file.IncRecordCount();
  f.cache->EndChange(true);
  const std::vector<uint8_t> committed = image();
  f.cache->BeginChange();
  InsertCounting(c, 50, 51);
  f.cache->EndChange(false);
  EXPECT_EQ(image(), committed);
  TTreeChecker check(c);
  check.Check();
  EXPECT_EQ(check.entries.size(), 50u);
}

// A replacement whose descent had its own upper pages pushed out of a cache
// of one page (each taken over by the page below it) still lowers the right
// counts: the pages are fetched again for that.
TEST(KluisIndexPage, ReplacedKeysKeepTheirCountsInATinyCache) {
  TTreeFixture f(MakeSlotDesc(8, kcNone, true));
  TByteCursor& c = *f.cursor;
  InsertCounting(c, 0, 3000);
  f.Flush();
  f.engine.session->IndexBufferMemory = 8192;
  auto key = [](int i) {
    TKey k(8, 0);
    EncodeInt32(i, k.data());
    return k;
  };
  for (int i = 0; i < 300; i += 3) {
    // Every page clean and one left cached: the descent's fetches take them.
    f.Flush();
    f.cache->TrimCache();
    ASSERT_TRUE(c.ReplaceKey(key(i).data(), key(5000 + i).data(), 9000 + i));
  }
  TTreeChecker check(c);
  check.Check();
  ASSERT_EQ(check.entries.size(), 3000u);
  EXPECT_TRUE(c.KeyExists(key(5000).data(), 9000));
  EXPECT_FALSE(c.KeyExists(key(0).data()));
}

TEST(KluisIndexPage, LeafSearchesAndBitmapRuns) {
  TTreeFixture f(MakeSlotDesc(4, kcNone, true));
  TByteCursor& c = *f.cursor;
  for (int i = 1; i <= 10; ++i) {
    TKey k(4, 0);
    EncodeInt32(i * 10, k.data());
    c.InsertKey(k.data(), i < 6 ? 100 + i : 200 + i);
  }
  TPage* p = nullptr;
  ASSERT_TRUE(f.cache->GetPage(&c, f.cache->RootPage(1), false, p));
  auto key = [](int v) {
    TKey k(4, 0);
    EncodeInt32(v, k.data());
    return k;
  };
  int32_t pos = 0, keyNo = 1;
  EXPECT_TRUE(p->FindKeyCounted(c, key(30).data(), false, pos, keyNo));
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(keyNo, 3);
  keyNo = 1;
  EXPECT_FALSE(p->FindKeyCounted(c, key(35).data(), true, pos, keyNo));
  EXPECT_EQ(pos, 4);  // nearest: the first above
  p->FindInsertPosition(c, key(5).data(), pos);
  EXPECT_EQ(pos, 0);
  keyNo = 1;
  p->FindFirstAtLeast(c, keyNo, key(200).data(), pos);
  EXPECT_EQ(pos, 10);  // none above: the last
  keyNo = 1;
  EXPECT_FALSE(p->FindKeyInRange(c, key(45).data(), true, pos, keyNo, key(80).data()));
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(keyNo, 5);
  EXPECT_EQ(p->CountConsecutive(20, true, 1), 5);
  EXPECT_EQ(p->CountConsecutive(3, true, 2), 3);
  EXPECT_EQ(p->CountConsecutive(20, false, 9), 4);
  TRecordsBitmap bits;
  bits.SetSize(300);
  bits.ClearAll();
  pos = 3;
  EXPECT_FALSE(p->MarkRangeInBitmap(c, key(60).data(), pos, bits));
  EXPECT_EQ(bits.CountBits(), 4);
  EXPECT_TRUE(bits.GetBit(103) && bits.GetBit(206) && !bits.GetBit(207));
  pos = 1;
  keyNo = 1;
  EXPECT_TRUE(p->NextInBitmap(keyNo, pos, bits));
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(keyNo, 3);
  f.cache->ReleasePage(p);
}

// Keys ordered as reversed bytes, which the page search compares itself too.
class TReversedCursor : public TByteCursor {
 public:
  using TByteCursor::TByteCursor;
  int CompareKeys(const uint8_t* a, const uint8_t* b, int length) const override {
    return -TByteCursor::CompareKeys(a, b, length);
  }
  int ByteOrder() const override { return -1; }
};

// A replace whose new key stays between the old one's neighbours takes its
// entry and leaves the branch pages alone (their counts stay); one that moves
// changes the counts above it. In both key orders, and through the cursor's
// comparison.
TEST(KluisIndexPage, AReplaceBetweenTheNeighboursTakesTheOldEntry) {
  for (int order : {1, -1, 0}) {
    SCOPED_TRACE(order);
    TTreeFixture f(MakeSlotDesc(8, kcNone, true));
    TReversedCursor reversed(*f.cache, 1);
    TByteCursor& c = order < 0 ? reversed : *f.cursor;
    c.askCompare = order == 0;
    auto key = [](int i) {
      TKey k(8, 0);
      EncodeInt32(i, k.data());
      return k;
    };
    for (int i = 0; i < 3000; ++i)
      c.InsertKey(key(2 * i).data(), i + 1);
    struct TCase {
      int from, to;
      bool inPlace;
    };
    for (const TCase& t : {TCase{1000, 1001, true}, TCase{2000, 1999, true},
                           TCase{1002, 5001, false}, TCase{0, 7000, false}}) {
      SCOPED_TRACE(t.from);
      f.Flush();
      ASSERT_TRUE(c.ReplaceKey(key(t.from).data(), key(t.to).data(), 9000 + t.from));
      TPage* root = nullptr;
      ASSERT_TRUE(f.cache->GetPage(&c, f.cache->RootPage(1), false, root));
      EXPECT_EQ(root->Modified(), !t.inPlace);
      f.cache->ReleasePage(root);
      EXPECT_TRUE(c.KeyExists(key(t.to).data(), 9000 + t.from));
      EXPECT_FALSE(c.KeyExists(key(t.from).data()));
    }
    if (order < 0) continue;  // the checker knows the plain order only
    TTreeChecker check(c);
    check.Check();
    EXPECT_EQ(check.entries.size(), 3000u);
  }
}

// The page search against a sorted list, for every key size the search reads
// in words of its own and the sizes around them, in both byte orders, in a
// leaf and in a branch (whose wider entries let more key sizes be read as
// words): keys of a few byte values.
TEST(KluisIndexPage, PageSearchesFindWhatASortedListFinds) {
  std::mt19937 rng(7);
  const uint8_t alphabet[] = {0, 1, 0x7F, 0x80, 0xFF};
  for (uint16_t keySize = 1; keySize <= 40; ++keySize) {
    TTreeFixture f(MakeSlotDesc(keySize, kcNone, true));
    TReversedCursor reversed(*f.cache, 1);
    TByteCursor* plain = f.cursor.get();
    const std::pair<TByteCursor*, uint8_t> cases[] = {{plain, kptRootLeaf},
                                                      {plain, kptRootBranch},
                                                      {&reversed, kptRootLeaf},
                                                      {&reversed, kptRootBranch}};
    for (const auto& [c, type] : cases) {
      SCOPED_TRACE(testing::Message() << "key size " << keySize << " order " << c->ByteOrder()
                                      << " type " << int(type));
      // Most keys differ from one key in one or two places only, so that
      // keys meet their neighbours at every place, the last one too.
      TKey base(keySize);
      for (uint8_t& b : base)
        b = alphabet[rng() % 5];
      auto randomKey = [&] {
        TKey k = base;
        if (rng() % 4 == 0) {
          for (uint8_t& b : k)
            b = alphabet[rng() % 5];
        } else {
          for (int changes = 1 + int(rng() % 2); changes > 0; --changes)
            k[rng() % keySize] = alphabet[rng() % 5];
        }
        return k;
      };
      auto before = [&, c = c](const TKey& a, const TKey& b) {
        return c->CompareKeys(a.data(), b.data(), keySize) < 0;
      };
      std::vector<TKey> keys;
      for (int i = 0; i < 60; ++i)
        keys.push_back(randomKey());
      std::sort(keys.begin(), keys.end(), before);
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      TPage* p = f.cache->NewPageObject();
      p->Bind(1, 3, f.table->IndexFile().GetIndexDesc(1));
      p->SetPageType(type);
      int32_t at = 0;
      for (const TKey& k : keys)
        p->InsertKeyAt(k.data(), at);
      std::vector<TKey> queries = keys;
      for (int i = 0; i < 100; ++i)
        queries.push_back(randomKey());
      for (const TKey& q : queries) {
        const auto lower = std::lower_bound(keys.begin(), keys.end(), q, before);
        const int32_t below = int32_t(lower - keys.begin());
        const bool present = lower != keys.end() && *lower == q;
        int32_t pos = -1;
        p->FindInsertPosition(*c, q.data(), pos);
        EXPECT_EQ(pos, present ? below + 1 : below);
        EXPECT_EQ(p->FindKey(*c, q.data(), pos), present && type == kptRootLeaf);
        EXPECT_EQ(pos, present ? below + 1 : std::max(below, 1));
      }
      f.cache->DisposePageObject(p);
    }
  }
}

}  // namespace
