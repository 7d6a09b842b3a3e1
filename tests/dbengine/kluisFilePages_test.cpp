// The session's page cache below the table files' own caches: reads come from
// whole pages (short where the file ends), writes reach the file first and
// then the pages they cover, the budget bounds the pages kept, and another
// session's change is seen as soon as the record cache would see it.
#include "dbengine/kluisFilePages.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/tempFolder.h"
#include "dbengine/cursorFixture.h"
#include "dbengine/faultyDisk.h"
#include "dbengine/kluisFileHandler.h"
#include "dbengine/kluisIndexFile.h"
#include "kluis/kluisError.h"
#include "kluis/kluisTableMaintenance.h"

namespace {

constexpr int64_t kPage = int64_t(TFilePage::kSize);

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<uint8_t>(i * 7 + seed);
  return bytes;
}

// A file of 10,000 bytes and a cache of two pages over it.
struct TPagedFile {
  TPagedFile() {
    file.SetFileName(folder / "Pages.DAT");
    file.CreateFile();
    file.WriteAt(0, bytes.data(), bytes.size());
  }
  ~TPagedFile() {
    cache.Drop(set);
    file.Close();
  }
  std::vector<uint8_t> Read(int64_t offset, size_t count) {
    std::vector<uint8_t> out(count);
    out.resize(size_t(cache.Read(set, file, offset, out.data(), count)));
    return out;
  }
  void Write(int64_t offset, const std::vector<uint8_t>& data) {
    file.WriteAt(offset, data.data(), data.size());
    cache.Wrote(set, offset, data.data(), data.size());
    std::copy(data.begin(), data.end(), bytes.begin() + offset);
  }
  std::vector<uint8_t> Expected(int64_t offset, size_t count) const {
    const size_t end = std::min(bytes.size(), size_t(offset) + count);
    return std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + std::ptrdiff_t(end));
  }

  TTempFolder folder;
  TFileHandler file;
  std::vector<uint8_t> bytes = Pattern(10000, 3);
  int32_t budget = int32_t(2 * TFilePageCache::kBytesPerPage);
  TFilePageCache cache{budget};
  TFilePageSet set;
};

// A table of Id (the key) and Value with ids 1 to rows and Value id * factor,
// open exclusively.
TDataCursor& IdValueTable(TCursorFixture& f, const std::string& name, int rows, int factor) {
  TTableCreateArgs a;
  a.fields = {MakeField("Id", kdtInteger), MakeField("Value", kdtInteger)};
  a.indexes = {MakeIndex("", {1})};
  f.Create(name, a);
  TDataCursor& c = f.Open(name, true);
  TRow r(c);
  for (int id = 1; id <= rows; ++id) {
    r.Init();
    r.SetInt(1, id);
    r.SetInt(2, id * factor);
    c.AppendRecord(r.data());
  }
  return c;
}

// Id to Value of every record of the table, as another session reads them.
std::map<int, int> IdValues(const TCursorFixture& f, const std::string& name) {
  TDataSession other;
  TDataCursor check(other.OpenDatabase("", f.folder.Dir()));
  check.SetTableName(name);
  check.Open();
  TRow row(check);
  std::map<int, int> values;
  check.SetToBegin();
  while (check.GetNextRecord(row.data()))
    values[row.Int(1)] = row.Int(2);
  return values;
}

TEST(KluisFilePages, ReadsAndWritesGoThroughWholePages) {
  TPagedFile f;
  ASSERT_EQ(f.cache.Capacity(), 2u);
  TFaultyDisk disk;
  EXPECT_EQ(f.Read(4000, 200), f.Expected(4000, 200)) << "across pages 0 and 1";
  EXPECT_EQ(disk.reads, 1) << "one read for the run of missing pages";
  EXPECT_EQ(f.Read(100, 50), f.Expected(100, 50));
  EXPECT_EQ(disk.reads, 1) << "a cached page is not read again";
  EXPECT_EQ(f.cache.PageCount(), 2u);

  // The last page holds the end of the file: reads there come back short.
  EXPECT_EQ(f.Read(9990, 40), f.Expected(9990, 40));
  EXPECT_EQ(f.Read(10000, 5).size(), 0u);
  EXPECT_EQ(f.cache.PageCount(), 2u) << "the budget holds two pages";

  // A write reaches the file and the cached page it falls in; one past the
  // end of the file makes it longer.
  f.bytes.resize(10015);
  f.Write(9995, Pattern(20, 99));
  EXPECT_EQ(f.Read(9990, 40), f.Expected(9990, 40));
  f.Write(4090, Pattern(12, 50));
  EXPECT_EQ(f.Read(4080, 30), f.Expected(4080, 30));
  // A page written whole is kept without a read.
  const int readsBefore = disk.reads;
  f.Write(kPage, Pattern(size_t(kPage), 77));
  EXPECT_EQ(f.Read(kPage + 10, 100), f.Expected(kPage + 10, 100));
  EXPECT_EQ(disk.reads, readsBefore);

  // The file itself holds what the cache answers.
  std::vector<uint8_t> onDisk(f.bytes.size());
  f.file.TFileHandler::ReadAt(0, onDisk.data(), onDisk.size(), false);
  EXPECT_EQ(onDisk, f.bytes);

  // Cut back: the pages past the end go, the one holding it ends there.
  f.file.TruncateAt(5000);
  f.cache.Truncated(f.set, 5000);
  f.bytes.resize(5000);
  EXPECT_EQ(f.Read(4990, 40), f.Expected(4990, 40));
  EXPECT_EQ(f.Read(6000, 10).size(), 0u);
  f.cache.Drop(f.set);
  EXPECT_EQ(f.cache.PageCount(), 0u);
  EXPECT_EQ(f.set.count, 0u);
}

TEST(KluisFilePages, AWholeCachedPageIsHandedOutAsAReadWouldTakeIt) {
  TPagedFile f;
  TFaultyDisk disk;
  EXPECT_EQ(f.cache.WholePage(f.set, 0), nullptr) << "not cached: nothing read";
  EXPECT_EQ(disk.reads, 0);
  EXPECT_EQ(f.cache.PageCount(), 0u);
  f.Read(0, size_t(2 * kPage));
  const uint8_t* first = f.cache.WholePage(f.set, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(first, first + kPage), f.Expected(0, size_t(kPage)));
  // Taking page 0 made it the newest: page 1 makes room for the last page.
  f.Read(2 * kPage, 10);
  EXPECT_EQ(TFilePageCache::FindWholePage(f.set, 0), first);
  EXPECT_EQ(TFilePageCache::FindWholePage(f.set, 1), nullptr);
  // The page the file ends in is not whole.
  EXPECT_EQ(f.cache.WholePage(f.set, 2), nullptr);
  EXPECT_EQ(TFilePageCache::FindWholePage(f.set, 2), nullptr);
  EXPECT_EQ(disk.reads, 2);
}

TEST(KluisFilePages, AFailedWriteForgetsThePagesItCovers) {
  TPagedFile f;
  EXPECT_EQ(f.Read(0, 10), f.Expected(0, 10));
  {
    TFaultyDisk disk;
    disk.failWrites = true;
    const std::vector<uint8_t> data = Pattern(10, 1);
    EXPECT_EQ(EngineCode([&] { f.file.WriteAt(0, data.data(), data.size()); }), KLUIS_WRITEERR);
    f.cache.Forget(f.set, 0, data.size());
  }
  EXPECT_EQ(f.cache.PageCount(), 0u);
  EXPECT_EQ(f.Read(0, 10), f.Expected(0, 10));
}

// Held pages: read as the newest bytes, never evicted, left alone by a failed
// write, written in order by WriteHeld (a failed run stays held), and no
// longer held once a write covers them whole.
TEST(KluisFilePages, HeldPagesWaitForTheirWriteAndAreNeverEvicted) {
  TPagedFile f;
  f.budget = int32_t(4 * TFilePageCache::kBytesPerPage);
  f.bytes.resize(18000);
  f.Write(10000, Pattern(8000, 77));  // pages 0 to 4
  const std::vector<uint8_t> held = Pattern(size_t(2 * kPage), 50);
  f.budget = int32_t(6 * TFilePageCache::kBytesPerPage);
  EXPECT_TRUE(f.cache.CanHold(5));
  EXPECT_FALSE(f.cache.CanHold(6)) << "at most five sixths of the capacity is held";
  f.budget = int32_t(4 * TFilePageCache::kBytesPerPage);
  ASSERT_TRUE(f.cache.CanHold(2));
  f.cache.Hold(f.set, kPage, held.data(), held.size());
  EXPECT_TRUE(f.cache.CanHold(1));
  f.budget = int32_t(3 * TFilePageCache::kBytesPerPage);
  EXPECT_FALSE(f.cache.CanHold(1)) << "five sixths of three pages are two";
  f.budget = int32_t(4 * TFilePageCache::kBytesPerPage);
  EXPECT_EQ(f.set.held, 2u);

  auto onDisk = [&](int64_t offset, size_t count) {
    std::vector<uint8_t> out(count);
    out.resize(size_t(f.file.ReadAt(offset, out.data(), count, true)));
    return out;
  };
  EXPECT_EQ(onDisk(kPage, 10), f.Expected(kPage, 10)) << "the file waits";
  EXPECT_EQ(f.Read(kPage + 5, 10), std::vector<uint8_t>(held.begin() + 5, held.begin() + 15));
  // Reading the other pages again and again recycles only the clean ones.
  for (int round = 0; round < 3; ++round)
    for (int64_t at : {int64_t(0), 3 * kPage, 4 * kPage})
      EXPECT_EQ(f.Read(at, 10), f.Expected(at, 10));
  EXPECT_EQ(f.cache.PageCount(), 4u);
  EXPECT_EQ(f.set.held, 2u);
  f.budget = 0;
  EXPECT_EQ(f.Read(2 * kPage, 10),
            std::vector<uint8_t>(held.begin() + kPage, held.begin() + kPage + 10))
      << "a budget turned to nothing still reads the held pages";
  f.budget = int32_t(4 * TFilePageCache::kBytesPerPage);
  f.cache.Forget(f.set, 0, size_t(3 * kPage));
  EXPECT_EQ(f.set.held, 2u) << "a failed write forgets clean pages only";

  std::vector<int64_t> offsets;
  {
    TFaultyDisk disk;
    disk.failWrites = true;
    EXPECT_EQ(EngineCode([&] {
                f.cache.WriteHeld(f.set, f.file, [&](int64_t at, const osfile::TDiskPart* parts, size_t n) {
                  f.file.WritePartsAt(at, parts, n);
                });
              }),
              KLUIS_WRITEERR);
  }
  EXPECT_EQ(f.set.held, 2u) << "a run that failed stays held";
  EXPECT_TRUE(f.cache.WriteHeld(f.set, f.file, [&](int64_t at, const osfile::TDiskPart* parts, size_t n) {
    offsets.push_back(at);
    f.file.WritePartsAt(at, parts, n);
  }));
  EXPECT_EQ(offsets, std::vector<int64_t>{kPage}) << "one run of both pages";
  EXPECT_EQ(f.cache.HeldCount(), 0u);
  EXPECT_EQ(onDisk(kPage, size_t(2 * kPage)), held);
  EXPECT_FALSE(f.cache.WriteHeld(f.set, f.file, [](int64_t, const osfile::TDiskPart*, size_t) {}));

  // A write over a held page: whole, the page is clean; in part, it stays held.
  f.cache.Hold(f.set, kPage, held.data(), size_t(2 * kPage));
  const std::vector<uint8_t> whole = Pattern(size_t(kPage), 9);
  f.file.WriteAt(kPage, whole.data(), whole.size());
  f.cache.Wrote(f.set, kPage, whole.data(), whole.size());
  f.file.WriteAt(2 * kPage + 8, whole.data(), 8);
  f.cache.Wrote(f.set, 2 * kPage + 8, whole.data(), 8);
  EXPECT_EQ(f.set.held, 1u);
  // A cut takes held pages past the new end with it; the rest is written.
  f.cache.Hold(f.set, 3 * kPage, whole.data(), whole.size());
  f.file.TruncateAt(3 * kPage);
  f.cache.Truncated(f.set, 3 * kPage);
  EXPECT_EQ(f.set.held, 1u);
  offsets.clear();
  EXPECT_TRUE(f.cache.WriteHeld(f.set, f.file, [&](int64_t at, const osfile::TDiskPart* parts, size_t n) {
    offsets.push_back(at);
    f.file.WritePartsAt(at, parts, n);
  }));
  EXPECT_EQ(offsets, std::vector<int64_t>{2 * kPage});
  f.cache.Hold(f.set, kPage, held.data(), size_t(2 * kPage));
  f.cache.Drop(f.set);
  EXPECT_EQ(f.cache.HeldCount(), 0u) << "a discard drops held pages too";
  EXPECT_EQ(f.cache.PageCount(), 0u);
}

// Missing pages are read in one run only as far as the pages not held have
// room: a longer run would hand its first page's place to a later one.
TEST(KluisFilePages, ARunOfMissingPagesFitsTheRoomNotHeld) {
  TPagedFile f;
  f.budget = int32_t(6 * TFilePageCache::kBytesPerPage);
  f.bytes.resize(size_t(8 * kPage));
  for (int64_t page = 3; page < 8; ++page)  // pages unlike each other
    f.Write(page * kPage, Pattern(size_t(kPage), uint8_t(90 + page)));
  const std::vector<uint8_t> held = Pattern(size_t(5 * kPage), 50);
  f.cache.Hold(f.set, 0, held.data(), held.size());
  f.cache.Forget(f.set, 5 * kPage, size_t(3 * kPage));
  ASSERT_EQ(f.cache.PageCount(), 5u) << "one page of room left";
  EXPECT_EQ(f.Read(5 * kPage, size_t(3 * kPage)), f.Expected(5 * kPage, size_t(3 * kPage)));
  EXPECT_EQ(f.Read(6 * kPage + 7, 20), f.Expected(6 * kPage + 7, 20));
}

// Room is made from the held pages left alone longest: the mark covers a
// quarter of the held room, counted over every file's held pages, a page held
// again counts as new (the change is still coming back to it) where a read
// does not, and a page due takes along the held pages its write joins.
TEST(KluisFilePages, RoomIsMadeFromTheHeldPagesLeftAloneLongest) {
  TPagedFile f;
  f.budget = int32_t(12 * TFilePageCache::kBytesPerPage);  // ten held, two at a time
  TFilePageSet other;
  const std::vector<uint8_t> page = Pattern(size_t(kPage), 60);
  auto hold = [&](TFilePageSet& set, int32_t number) {
    f.cache.Hold(set, number * kPage, page.data(), page.size());
  };
  hold(f.set, 0);
  EXPECT_EQ(f.cache.HeldMark(), TFilePageCache::kAllHeld) << "fewer held than two";
  hold(other, 0);
  for (int32_t number : {10, 20, 30, 40, 31})
    hold(f.set, number);
  EXPECT_EQ(f.Read(20 * kPage, 10), std::vector<uint8_t>(page.begin(), page.begin() + 10));
  hold(f.set, 10);
  hold(f.set, 0);
  // Oldest first: the other file's page, then pages 20, 30, 40, 31, 10 and 0.
  std::vector<int64_t> offsets;
  auto write = [&](int64_t at, const osfile::TDiskPart* parts, size_t n) {
    offsets.push_back(at);
    f.file.WritePartsAt(at, parts, n);
  };
  EXPECT_TRUE(f.cache.WriteHeld(f.set, f.file, write, f.cache.HeldMark()));
  EXPECT_EQ(offsets, std::vector<int64_t>{20 * kPage});
  EXPECT_EQ(other.held, 1u) << "another file's pages are its own to write";
  f.cache.Drop(other);
  EXPECT_TRUE(f.cache.WriteHeld(f.set, f.file, write, f.cache.HeldMark()));
  EXPECT_EQ(offsets, (std::vector<int64_t>{20 * kPage, 30 * kPage, 40 * kPage}))
      << "30 and 40 due, 31 along with 30";
  EXPECT_EQ(f.set.held, 2u);
  offsets.clear();
  EXPECT_TRUE(f.cache.WriteHeld(f.set, f.file, write));
  EXPECT_EQ(offsets, (std::vector<int64_t>{0, 10 * kPage}));
  EXPECT_EQ(f.cache.HeldCount(), 0u);
}

// A page packed in place: nothing changes until it is held, and then it takes
// the place of the page cached for it, in its set and in the lists.
TEST(KluisFilePages, APageFilledInPlaceIsHeldWhereTheCachedOneWas) {
  TPagedFile f;
  f.budget = int32_t(3 * TFilePageCache::kBytesPerPage);
  f.Read(0, size_t(2 * kPage));
  std::fill_n(f.cache.SpareBytes(), kPage, uint8_t(0xEE));  // a fill that raised
  EXPECT_EQ(f.cache.HeldCount(), 0u);
  EXPECT_EQ(f.Read(kPage, 10), f.Expected(kPage, 10));

  auto holdPage = [&](int32_t number, const std::vector<uint8_t>& bytes) {
    std::copy(bytes.begin(), bytes.end(), f.cache.SpareBytes());
    f.cache.HoldSpare(f.set, number);
  };
  const std::vector<uint8_t> first = Pattern(size_t(kPage), 40), second = Pattern(size_t(kPage), 41);
  holdPage(1, first);
  EXPECT_EQ(f.Read(kPage, size_t(kPage)), first);
  holdPage(1, second);
  EXPECT_EQ(f.cache.PageCount(), 2u);
  EXPECT_EQ(f.set.held, 1u);
  // The other pages are recycled around it.
  for (int round = 0; round < 3; ++round)
    for (int64_t at : {int64_t(0), 2 * kPage})
      EXPECT_EQ(f.Read(at, 10), f.Expected(at, 10));
  EXPECT_EQ(f.cache.PageCount(), 3u);
  EXPECT_EQ(f.Read(kPage, size_t(kPage)), second);
  EXPECT_TRUE(f.cache.WriteHeld(f.set, f.file, [&](int64_t at, const osfile::TDiskPart* parts, size_t n) {
    f.file.WritePartsAt(at, parts, n);
  }));
  std::vector<uint8_t> onDisk(static_cast<size_t>(kPage));
  f.file.ReadAt(kPage, onDisk.data(), onDisk.size(), false);
  EXPECT_EQ(onDisk, second);

  // A page not cached joins the cache held.
  f.cache.Drop(f.set);
  holdPage(0, first);
  EXPECT_EQ(f.cache.PageCount(), 1u);
  EXPECT_EQ(f.set.held, 1u);
  EXPECT_EQ(f.Read(0, size_t(kPage)), first);

  // A fill that writes nothing unless it succeeds gets the cached page's own
  // bytes, or the spare's for a page not cached whole.
  const uint8_t* cached = TFilePageCache::FindWholePage(f.set, 0);
  EXPECT_EQ(f.cache.PageToFill(f.set, 0), cached);
  std::copy(second.begin(), second.end(), f.cache.PageToFill(f.set, 0));
  f.cache.HoldFilled(f.set, 0);
  EXPECT_EQ(TFilePageCache::FindWholePage(f.set, 0), cached) << "held where it was";
  EXPECT_EQ(f.Read(0, size_t(kPage)), second);
  EXPECT_EQ(f.Read(kPage, size_t(kPage)), second) << "written above";
  uint8_t* spare = f.cache.PageToFill(f.set, 2);
  EXPECT_NE(spare, TFilePageCache::FindWholePage(f.set, 1));
  std::copy(first.begin(), first.end(), spare);
  f.cache.HoldFilled(f.set, 2);
  EXPECT_EQ(f.cache.PageCount(), 3u);
  EXPECT_EQ(f.set.held, 2u);
  EXPECT_EQ(f.Read(2 * kPage, size_t(kPage)), first);
  EXPECT_EQ(f.Read(0, size_t(kPage)), second);
}

// Records and blocks are held inside pages the cache has with the file's
// bytes; the page the file ends in is written only as far as the file goes,
// and a page between two held ones is written with them, as the file has it.
TEST(KluisFilePages, UnitsAreHeldOnlyInCachedPagesAndWrittenAsFarAsTheFileGoes) {
  TPagedFile f;
  f.budget = int32_t(8 * TFilePageCache::kBytesPerPage);
  const std::vector<uint8_t> unit = Pattern(40, 91);
  auto onDisk = [&](int64_t offset, size_t count) {
    std::vector<uint8_t> out(count);
    out.resize(size_t(f.file.ReadAt(offset, out.data(), count, true)));
    return out;
  };
  EXPECT_FALSE(f.cache.HoldBytes(f.set, 100, unit.data(), unit.size())) << "page 0 not cached";
  EXPECT_EQ(f.Read(0, 10), f.Expected(0, 10));
  EXPECT_EQ(f.Read(9000, 10), f.Expected(9000, 10));  // page 2, the file ends in it
  EXPECT_FALSE(f.cache.HoldBytes(f.set, kPage - 20, unit.data(), unit.size()))
      << "page 1 is not cached: nothing is held";
  EXPECT_EQ(f.cache.HeldCount(), 0u);
  EXPECT_FALSE(f.cache.HoldBytes(f.set, 9980, unit.data(), unit.size())) << "past the file's end";
  ASSERT_TRUE(f.cache.HoldBytes(f.set, 100, unit.data(), unit.size()));
  ASSERT_TRUE(f.cache.HoldBytes(f.set, 9900, unit.data(), unit.size()));
  ASSERT_TRUE(f.cache.HoldBytes(f.set, 200, unit.data(), unit.size())) << "a held page again";
  EXPECT_EQ(f.cache.HeldCount(), 2u);
  EXPECT_EQ(onDisk(100, 40), f.Expected(100, 40)) << "the file waits";
  EXPECT_EQ(f.Read(100, 40), unit);
  EXPECT_EQ(f.Read(9900, 40), unit);

  std::vector<std::pair<int64_t, size_t>> writes;
  auto writeHeld = [&] {
    writes.clear();
    EXPECT_TRUE(
        f.cache.WriteHeld(f.set, f.file, [&](int64_t at, const osfile::TDiskPart* parts, size_t n) {
          writes.emplace_back(at, size_t(osfile::PartsBytes(parts, n)));
          f.file.WritePartsAt(at, parts, n);
        }));
  };
  writeHeld();
  // Page 1 is not cached: two writes, rather than a read of it to write it
  // again between them.
  using TWrites = std::vector<std::pair<int64_t, size_t>>;
  EXPECT_EQ(writes, (TWrites{{0, size_t(kPage)}, {2 * kPage, size_t(10000 - 2 * kPage)}}));
  EXPECT_EQ(f.file.GetFileSize(), 10000) << "the file keeps its length";
  for (int64_t at : {int64_t(100), int64_t(200), int64_t(9900)})
    std::copy(unit.begin(), unit.end(), f.bytes.begin() + at);
  EXPECT_EQ(onDisk(0, 10000), f.Expected(0, 10000)) << "each page whole, as the file had it";

  // With page 1 cached, pages 0 and 2 go in one write, page 1 between them
  // as the cache has the file's bytes.
  EXPECT_EQ(f.Read(kPage + 5, 10), f.Expected(kPage + 5, 10));
  const std::vector<uint8_t> other = Pattern(40, 17);
  ASSERT_TRUE(f.cache.HoldBytes(f.set, 300, other.data(), other.size()));
  ASSERT_TRUE(f.cache.HoldBytes(f.set, 9800, other.data(), other.size()));
  writeHeld();
  EXPECT_EQ(writes, (TWrites{{0, size_t(10000)}}));
  for (int64_t at : {int64_t(300), int64_t(9800)})
    std::copy(other.begin(), other.end(), f.bytes.begin() + at);
  EXPECT_EQ(onDisk(0, 10000), f.Expected(0, 10000));
}

// A read that fails leaves the cached pages as they were, and the page it
// was reading is read whole the next time.
TEST(KluisFilePages, AFailedReadLeavesTheCacheAsItWas) {
  TPagedFile f;
  EXPECT_EQ(f.Read(0, 10), f.Expected(0, 10));
  EXPECT_EQ(f.Read(kPage, 10), f.Expected(kPage, 10));
  struct TFailingReads : TFaultyDisk {
    int64_t ReadAt(osfile::TDiskHandle, void* buffer, size_t count, int64_t) override {
      ++reads;
      std::memset(buffer, 0xEE, count);  // what a torn transfer may leave
      errno = EIO;
      return -1;
    }
  };
  {
    TFailingReads disk;
    EXPECT_EQ(EngineCode([&] { f.Read(2 * kPage + 5, 10); }), KLUIS_READERR);
    EXPECT_EQ(f.cache.PageCount(), 2u);
    EXPECT_EQ(f.Read(0, 10), f.Expected(0, 10)) << "still cached: no read";
    EXPECT_EQ(f.Read(kPage, 10), f.Expected(kPage, 10));
    EXPECT_EQ(disk.reads, 1);
  }
  EXPECT_EQ(f.Read(2 * kPage, 100), f.Expected(2 * kPage, 100));
}

// Pages read ahead join the cache in one go: only those it lacks (a held
// page keeps its newer bytes), as far as the file goes (the last page short,
// one past the end left out), at most a quarter of the capacity at a time;
// reads that fail leave their pages out and raise nothing.
TEST(KluisFilePages, PagesReadAheadJoinTheCacheInOneGo) {
  TPagedFile f;
  f.budget = int32_t(12 * TFilePageCache::kBytesPerPage);
  const std::vector<uint8_t> tail = Pattern(30000, 5);  // ten pages, the last 3,136 bytes
  f.file.WriteAt(10000, tail.data(), tail.size());
  f.bytes.insert(f.bytes.end(), tail.begin(), tail.end());
  const std::vector<uint8_t> newer = Pattern(size_t(kPage), 9);
  f.cache.Hold(f.set, kPage, newer.data(), newer.size());
  EXPECT_EQ(f.Read(3 * kPage, 10), f.Expected(3 * kPage, 10));
  {
    TFaultyDisk disk;
    const int32_t numbers[] = {1, 3, 5, 9, 12};
    f.cache.ReadAhead(f.set, f.file, numbers, std::size(numbers));
    EXPECT_EQ(disk.reads, 3) << "pages 5, 9 and 12";
    EXPECT_EQ(f.cache.PageCount(), 4u);
    EXPECT_EQ(f.Read(5 * kPage, 4096), f.Expected(5 * kPage, 4096));
    EXPECT_EQ(f.Read(9 * kPage, 4096), f.Expected(9 * kPage, 4096));
    EXPECT_EQ(f.Read(kPage, 4096), newer);
    EXPECT_EQ(disk.reads, 3) << "all of them cached";
    const int32_t more[] = {0, 2, 4, 6, 7, 8};
    f.cache.ReadAhead(f.set, f.file, more, std::size(more));
    EXPECT_EQ(disk.reads, 6) << "a quarter of twelve pages";
    EXPECT_NE(TFilePageCache::FindWholePage(f.set, 4), nullptr);
    EXPECT_EQ(TFilePageCache::FindWholePage(f.set, 6), nullptr);
  }
  struct TFailingReads : TFaultyDisk {
    int64_t ReadAt(osfile::TDiskHandle, void* buffer, size_t count, int64_t) override {
      ++reads;
      std::memset(buffer, 0xEE, count);
      errno = EIO;
      return -1;
    }
  };
  {
    TFailingReads disk;
    const int32_t numbers[] = {6, 7};
    EXPECT_EQ(EngineCode([&] { f.cache.ReadAhead(f.set, f.file, numbers, 2); }), 0);
    EXPECT_EQ(disk.reads, 2);
    EXPECT_EQ(TFilePageCache::FindWholePage(f.set, 6), nullptr);
    EXPECT_EQ(TFilePageCache::FindWholePage(f.set, 7), nullptr);
  }
  EXPECT_EQ(f.Read(6 * kPage, 4096), f.Expected(6 * kPage, 4096));
  EXPECT_EQ(f.Read(kPage, 4096), newer) << "still held";
}

// Held pages cannot make room: reading ahead takes at most half of the rest,
// and the cache stays within its capacity.
TEST(KluisFilePages, ReadingAheadLeavesTheHeldPagesTheirRoom) {
  TPagedFile f;
  f.budget = int32_t(12 * TFilePageCache::kBytesPerPage);
  const std::vector<uint8_t> tail = Pattern(size_t(24 * kPage) - 10000, 5);
  f.file.WriteAt(10000, tail.data(), tail.size());
  const std::vector<uint8_t> held = Pattern(size_t(8 * kPage), 9);
  f.cache.Hold(f.set, 0, held.data(), held.size());
  TFaultyDisk disk;
  std::vector<int32_t> numbers;
  for (int32_t n = 10; n < 20; ++n)
    numbers.push_back(n);
  f.cache.ReadAhead(f.set, f.file, numbers.data(), numbers.size());
  EXPECT_EQ(disk.reads, 2) << "half of the four pages not held";
  EXPECT_EQ(f.cache.PageCount(), 10u);
  f.cache.ReadAhead(f.set, f.file, numbers.data() + 2, numbers.size() - 2);
  EXPECT_EQ(disk.reads, 4);
  EXPECT_EQ(f.cache.PageCount(), 12u) << "full, no further";
}

TEST(KluisFilePages, ABudgetOfNothingReadsTheFileItself) {
  TPagedFile f;
  f.budget = 0;
  EXPECT_EQ(f.Read(4000, 200), f.Expected(4000, 200));
  EXPECT_EQ(f.cache.PageCount(), 0u);
}

// Session A reads every record of a shared table (its record cache holds
// two, its page cache the rest); session B changes one. A's next read of it
// shows the change: the change check that drops A's records drops its pages.
TEST(KluisFilePages, AnotherSessionsChangeIsSeenThroughThePages) {
  TCursorFixture f;
  IdValueTable(f, "Shared", 200, 10);
  f.CloseAll();
  f.session->RecordBufferMemory = 2 * 19;  // two records
  TDataCursor& reader = f.Open("Shared");
  TRow row(reader);
  int64_t sum = 0;
  reader.SetToBegin();
  while (reader.GetNextRecord(row.data()))
    sum += row.Int(2);
  EXPECT_EQ(sum, 10 * 200 * 201 / 2);
  EXPECT_GT(reader.Table()->DataFile().CachedFilePages(), 0u);

  TDataSession other;
  TDataCursor writer(other.OpenDatabase("", f.folder.Dir()));
  writer.SetTableName("Shared");
  writer.Open();
  TRow key(writer);
  key.SetInt(1, 100);
  ASSERT_TRUE(writer.FindKey(key.data(), key.data()));
  key.SetInt(2, 4242);
  writer.ModifyRecord(key.data());
  writer.Close();

  row.SetInt(1, 100);
  ASSERT_TRUE(reader.FindKey(row.data(), row.data()));
  EXPECT_EQ(row.Int(2), 4242);
}

// Another program cuts a shared table's record file under a reader and
// writes the bytes back (a sync tool, a copy of a backup): a walk then meets
// the file as it is, with the read error where records are missing, never
// rows of zeros (a page the cut took from under the file's view, or the part
// of the page the file now ends in), and once the bytes are back the walk
// gives every record as it was.
TEST(KluisFilePages, AWalkOfARecordFileCutUnderItGivesAnErrorOrTheRightRows) {
  TCursorFixture f;
  constexpr int kRows = 3000;
  IdValueTable(f, "Gesneden", kRows, 10);
  f.CloseAll();
  f.session->RecordBufferMemory = 2 * 19;  // two records
  f.session->FilePageMemory = int32_t(2 * TFilePageCache::kBytesPerPage);
  TDataCursor& reader = f.Open("Gesneden");
  const std::string file = f.folder / "Gesneden.DAT";
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), size_t(8 * kPage));
  // Every row right, or the walk fails: never a row the table does not hold.
  const auto walk = [&] {
    TRow row(reader);
    std::map<int, int> rows;
    try {
      reader.SetToBegin();
      while (reader.GetNextRecord(row.data())) {
        EXPECT_EQ(row.Int(2), row.Int(1) * 10) << "id " << row.Int(1);
        EXPECT_TRUE(rows.emplace(row.Int(1), row.Int(2)).second) << "id " << row.Int(1) << " twice";
      }
    } catch (const EKluisEngineError& e) {
      EXPECT_EQ(e.ErrorCode, KLUIS_READERR);
      return false;
    }
    EXPECT_EQ(rows.size(), size_t(kRows));
    EXPECT_EQ(rows.begin()->first, 1);
    return true;
  };
  ASSERT_TRUE(walk());
  for (const int64_t cut : {4 * kPage, 4 * kPage + 1000}) {
    SCOPED_TRACE(cut);
    std::filesystem::resize_file(file, uintmax_t(cut));
    EXPECT_FALSE(walk()) << "records past the cut cannot be read";
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    EXPECT_TRUE(walk()) << "the bytes are back";
  }
}

// Records written to make room during a change wait in the page cache: the
// file gets them with the table's flush, every one, and its length stays.
TEST(KluisFilePages, RecordsWrittenToMakeRoomReachTheFileWithTheFlush) {
  TCursorFixture f;
  f.session->RecordBufferMemory = 8 * 19;  // eight records
  TDataCursor& c = IdValueTable(f, "Held", 400, 10);
  TRow r(c);
  c.Table()->FlushBuffers({});
  const std::string path = f.folder.Dir() + "Held.DAT";
  auto onDisk = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<char> before = onDisk();
  // Every other record, so that no two of them make one run.
  for (int id = 1; id <= 400; id += 2) {
    r.SetInt(1, id);
    ASSERT_TRUE(c.FindKey(r.data(), r.data()));
    r.SetInt(2, id * 10 + 1);
    c.ModifyRecord(r.data());
  }
  EXPECT_GT(c.Table()->DataFile().HeldFilePages(), 0u);
  EXPECT_EQ(onDisk(), before) << "an exclusive open's records wait for the flush";
  c.Table()->FlushBuffers({});
  EXPECT_EQ(c.Table()->DataFile().HeldFilePages(), 0u);
  EXPECT_EQ(onDisk().size(), before.size());
  f.CloseAll();
  const std::map<int, int> values = IdValues(f, "Held");
  EXPECT_EQ(values.size(), 400u);
  for (const auto& [id, value] : values)
    EXPECT_EQ(value, id * 10 + id % 2) << id;
}

// Records written to make room wait in their pages only where the page
// cache has those pages; what kept one out tells its writer whether writing
// held pages for room could let it in.
TEST(KluisFilePages, ARecordThatCannotWaitSaysWhetherRoomWouldLetItIn) {
  // A journal reads the old bytes through the pages: it would bring them in.
  kluis::SetTableJournals(false);
  struct TJournalsBack {
    ~TJournalsBack() { kluis::SetTableJournals(true); }
  } journalsBack;
  TCursorFixture f;
  f.session->FilePageMemory = int32_t(12 * TFilePageCache::kBytesPerPage);
  TDataCursor& c = IdValueTable(f, "Far", 20000, 10);
  c.Table()->FlushBuffers({});
  TDataFile& data = c.Table()->DataFile();
  const std::string path = f.folder.Dir() + "Far.DAT";
  TRow r(c);
  // Record id as the file has it (ids are record numbers here), its page
  // read into the cache first when asked.
  auto hold = [&](int id, bool readFirst, bool& noRoom) {
    if (readFirst) {
      r.SetInt(1, id);
      EXPECT_TRUE(c.FindKey(r.data(), r.data()));
    }
    std::vector<char> image(data.GetRecordSize());
    std::ifstream in(path, std::ios::binary);
    in.seekg(data.RecordOffset(id));
    in.read(image.data(), std::streamsize(image.size()));
    return data.HoldAt(data.RecordOffset(id), image.data(), image.size(), &noRoom);
  };
  // Records far apart wait in their pages until the held pages fill their
  // room (ten of twelve pages).
  bool noRoom = false;
  int id = 1;
  while (hold(id, true, noRoom)) {
    EXPECT_FALSE(noRoom);
    id += 1000;
    ASSERT_LT(id, 15000);
  }
  EXPECT_TRUE(noRoom) << id << ": the held pages fill their room";
  EXPECT_GE(data.HeldFilePages(), 9u);
  EXPECT_FALSE(hold(19000, false, noRoom)) << "its page is not cached";
  EXPECT_FALSE(noRoom);
  c.Table()->FlushBuffers({});
  EXPECT_EQ(data.HeldFilePages(), 0u);
  f.CloseAll();
  const std::map<int, int> values = IdValues(f, "Far");
  ASSERT_EQ(values.size(), 20000u);
  for (int k : {1, 5001, 9001, 19000})
    EXPECT_EQ(values.at(k), k * 10) << k;
}

// The bytes between regions written together: the pages the cache lacks
// are read in one go, from the first of them to the last, and the cached
// ones outside that stretch are copied. The file is changed behind the
// cache's back here, so each byte shows where it came from.
TEST(KluisFilePages, PagesBetweenComeFromOneReadOfTheMissingStretch) {
  TPagedFile f;
  f.budget = int32_t(16 * TFilePageCache::kBytesPerPage);
  const std::vector<uint8_t> old = Pattern(size_t(12 * kPage), 5);
  f.file.WriteAt(0, old.data(), old.size());
  for (int64_t page : {0, 1, 2, 6})
    f.cache.Read(f.set, f.file, page * kPage, std::vector<uint8_t>(10).data(), 10);
  const std::vector<uint8_t> fresh = Pattern(size_t(12 * kPage), 99);
  f.file.WriteAt(0, fresh.data(), fresh.size());

  const TTableJournal::TRegion own[] = {{100, 100}, {4 * kPage + 50, 30}, {9 * kPage + 10, 20}};
  std::vector<uint8_t> buffer(size_t(9 * kPage + 30 - 100), 0xEE);
  TFaultyDisk disk;
  TFilePageCache::FillBetween(f.set, f.file, own, 3, buffer.data());
  EXPECT_EQ(disk.reads, 1);
  for (int64_t at = 200; at < 9 * kPage + 10; ++at) {
    if (at >= own[1].offset && at < own[1].offset + int64_t(own[1].count)) continue;
    const uint8_t want = at < 3 * kPage ? old[size_t(at)] : fresh[size_t(at)];
    ASSERT_EQ(buffer[size_t(at - 100)], want) << at;
  }
}

// A flush writes index pages a few pages apart in one write, with the pages
// between them as the file has them: from the page cache when it holds them,
// read from the file when it does not. Either way the file ends up as the
// changes make it, page for page.
TEST(KluisFilePages, ScatteredIndexPagesAreWrittenWithThePagesBetweenThemUnchanged) {
  auto run = [](int32_t filePageMemory) {
    TCursorFixture f;
    f.session->FilePageMemory = filePageMemory;
    TTableCreateArgs a;
    a.fields = {MakeField("Id", kdtInteger), MakeField("Grp", kdtInteger),
                MakeField("Code", kdtString, 12)};
    a.indexes = {MakeIndex("", {1}), MakeIndex("ByGrp", {2}, false), MakeIndex("ByCode", {3})};
    f.Create("Spans", a);
    TDataCursor& c = f.Open("Spans", true);
    TRow r(c);
    // Keys in a scrambled order, so that the pages of the three indexes lie
    // mixed in the file.
    for (int i = 1; i <= 6000; ++i) {
      const int id = (i * 3571) % 6007;
      r.Init();
      r.SetInt(1, id);
      r.SetInt(2, id % 97);
      r.SetText(3, "C" + std::to_string(id * 7919 % 100003));
      c.AppendRecord(r.data());
    }
    c.Table()->FlushBuffers({});
    // A new group for every ninth record: pages of the group index change
    // all over the file, those of the other indexes stay as they are.
    for (int id = 9; id < 6007; id += 9) {
      r.SetInt(1, id);
      if (!c.FindKey(r.data(), r.data())) continue;
      r.SetInt(2, 500 - id % 97);
      c.ModifyRecord(r.data());
    }
    c.Table()->FlushBuffers({});
    f.CloseAll();
    std::ifstream in(f.folder.Dir() + "Spans.IDX", std::ios::binary);
    std::vector<char> idx((std::istreambuf_iterator<char>(in)), {});
    // The header's seal is drawn anew by each file.
    std::fill(idx.begin() + TIndexFile::hSeal, idx.begin() + TIndexFile::hSeal + 4, 0);

    // The group index walks in order over every record, with the new groups.
    TDataSession other;
    TDataCursor check(other.OpenDatabase("", f.folder.Dir()));
    check.SetTableName("Spans");
    check.Open();
    check.SetIndexName("ByGrp");
    TRow row(check);
    int count = 0, last = -1;
    check.SetToBegin();
    while (check.GetNextRecord(row.data())) {
      const int id = row.Int(1), grp = row.Int(2);
      EXPECT_EQ(grp, id % 9 == 0 ? 500 - id % 97 : id % 97) << id;
      EXPECT_GE(grp, last);
      last = grp;
      ++count;
    }
    EXPECT_EQ(count, 6000);
    return idx;
  };
  const std::vector<char> readBetween = run(0);
  EXPECT_EQ(run(8 << 20), readBetween) << "the pages between came from the page cache";
  EXPECT_EQ(run(int32_t(16 * TFilePageCache::kBytesPerPage)), readBetween) << "some of them";
}

// Records written together in one span with the file's bytes between them
// reach the file as the records say; a span whose write fails leaves every
// record of the write dirty, to be written at the next try.
TEST(KluisFilePages, RecordsWrittenInSpansStayDirtyWhenTheWriteFails) {
  for (const int32_t filePageMemory : {0, 1 << 20}) {
    SCOPED_TRACE(filePageMemory);
    TCursorFixture f;
    f.session->FilePageMemory = filePageMemory;
    TDataCursor& c = IdValueTable(f, "Spans", 2000, 1);
    TRow r(c);
    c.Table()->FlushBuffers({});
    for (int id = 7; id <= 2000; id += 13) {
      r.SetInt(1, id);
      ASSERT_TRUE(c.FindKey(r.data(), r.data()));
      r.SetInt(2, -id);
      c.ModifyRecord(r.data());
    }
    TDataFile& data = c.Table()->DataFile();
    {
      TFaultyDisk disk;
      disk.failWrites = true;
      EXPECT_EQ(EngineCode([&] { data.WriteDirtyRecords(); }), KLUIS_WRITEERR);
    }
    EXPECT_TRUE(data.WriteDirtyRecords()) << "still dirty: written at the next try";
    EXPECT_FALSE(data.WriteDirtyRecords());
    c.Table()->FlushBuffers({});
    f.CloseAll();
    const std::map<int, int> values = IdValues(f, "Spans");
    EXPECT_EQ(values.size(), 2000u);
    for (const auto& [id, value] : values)
      EXPECT_EQ(value, id % 13 == 7 ? -id : id) << id;
  }
}

// ---- pages kept from a table's close to its next open --------------------------------------

TEST(KluisFilePages, KeptPagesComeBackOnlyForTheSameFileState) {
  TPagedFile f;
  f.Read(0, 10);
  ASSERT_EQ(f.cache.PageCount(), 1u);
  auto keep = [&](const TKeptFileState& state) {
    auto set = std::make_unique<TFilePageSet>();
    f.cache.Read(*set, f.file, 0, f.bytes.data(), 10);
    f.cache.Keep(std::move(set), state);
  };
  TKeptFileState state;
  ASSERT_TRUE(f.file.Stamp(state.stamp));
  state.counters = {4, 5, 0};
  keep(state);
  ASSERT_TRUE(f.cache.HasKept());
  auto back = f.cache.TakeKept(state);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->count, 1u);
  EXPECT_FALSE(f.cache.HasKept());
  f.cache.Drop(*back);

  // Another counter, size or time of the same file: the pages go.
  TKeptFileState other = state;
  other.counters[1] = 6;
  TKeptFileState longer = state;
  longer.stamp.size += 1;
  TKeptFileState later = state;
  later.stamp.modified += 1;
  for (const TKeptFileState& now : {other, longer, later}) {
    keep(state);
    const size_t pages = f.cache.PageCount();
    EXPECT_EQ(f.cache.TakeKept(now), nullptr);
    EXPECT_EQ(f.cache.PageCount(), pages - 1);
    EXPECT_FALSE(f.cache.HasKept());
  }
  // A new file with the same device and inode: they go as well.
  keep(state);
  f.cache.ForgetKept(state.stamp);
  EXPECT_FALSE(f.cache.HasKept());
  // Kept pages age with the others: once the recency list let them go, so
  // does the list of kept files.
  keep(state);
  f.Read(kPage, 10);
  f.Read(2 * kPage, 10);
  EXPECT_EQ(f.cache.TakeKept(state), nullptr);
  EXPECT_FALSE(f.cache.HasKept());
}

// A shared table of 200 records whose values are id * 10 + delta, read
// whole by session A (two records in its record cache, the rest in pages).
struct TKeptTable {
  TKeptTable() {
    a.fields = {MakeField("Id", kdtInteger), MakeField("Value", kdtInteger)};
    a.indexes = {MakeIndex("", {1})};
    Fill("Shared", 0);
    f.session->RecordBufferMemory = 2 * 19;  // two records
  }
  void Fill(const std::string& name, int delta) {
    f.Create(name, a);
    TDataCursor& w = f.Open(name, true);
    TRow r(w);
    for (int id = 1; id <= 200; ++id) {
      r.Init();
      r.SetInt(1, id);
      r.SetInt(2, id * 10 + delta);
      w.AppendRecord(r.data());
    }
    f.CloseAll();
  }
  // Opens the table, sums its values and closes it again; disk reads the
  // sum itself took are added to scanReads.
  int64_t Sum(bool exclusive = false, const TFaultyDisk* disk = nullptr, int* scanReads = nullptr) {
    TDataCursor& c = f.Open("Shared", exclusive);
    const int before = disk != nullptr ? disk->reads : 0;
    TRow row(c);
    int64_t sum = 0;
    c.SetToBegin();
    while (c.GetNextRecord(row.data()))
      sum += row.Int(2);
    if (scanReads != nullptr) *scanReads += disk->reads - before;
    f.CloseAll();
    return sum;
  }
  std::string Path(const std::string& name, const char* extension) const {
    return f.folder.Dir() + name + extension;
  }
  TCursorFixture f;
  TTableCreateArgs a;
  static constexpr int64_t kSum = 10 * 200 * 201 / 2;
};

// Another session's or process's change of one value, in place: the file
// keeps its size, only its counters and times move.
void ChangeValue(const std::string& folder, int id, int value) {
  TDataSession other;
  TDataCursor writer(other.OpenDatabase("", folder));
  writer.SetTableName("Shared");
  writer.Open();
  TRow key(writer);
  key.SetInt(1, id);
  if (!writer.FindKey(key.data(), key.data())) throw std::runtime_error("no record");
  key.SetInt(2, value);
  writer.ModifyRecord(key.data());
  writer.Close();
}

TEST(KluisFilePages, AClosedTablesPagesServeItsNextOpen) {
  TKeptTable t;
  TFaultyDisk disk;
  int scanReads = 0;
  EXPECT_EQ(t.Sum(true, &disk, &scanReads), TKeptTable::kSum);
  EXPECT_GT(scanReads, 0);
  scanReads = 0;
  EXPECT_EQ(t.Sum(true, &disk, &scanReads), TKeptTable::kSum);
  EXPECT_EQ(scanReads, 0) << "the records came from the pages kept at the close";
  // A shared open takes them back too; its read locks check the counters.
  TDataCursor& c = t.f.Open("Shared");
  EXPECT_GT(c.Table()->DataFile().CachedFilePages(), 0u);
  EXPECT_GT(c.Table()->IndexFile().CachedFilePages(), 0u);
  t.f.CloseAll();
  EXPECT_EQ(t.Sum(), TKeptTable::kSum);
}

TEST(KluisFilePages, AChangeBetweenCloseAndOpenDropsTheKeptPages) {
  for (const bool otherProcess : {false, true}) {
    SCOPED_TRACE(otherProcess ? "another process" : "another session");
    TKeptTable t;
    EXPECT_EQ(t.Sum(), TKeptTable::kSum);
    if (otherProcess) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        try {
          ChangeValue(t.f.folder.Dir(), 100, 4242);
        } catch (...) {
          _exit(1);
        }
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
      ChangeValue(t.f.folder.Dir(), 100, 4242);
    }
    EXPECT_EQ(t.Sum(), TKeptTable::kSum - 1000 + 4242);
  }
}

// The table's files replaced by those of another table made the same way,
// so that counters and sizes agree and only the values differ.
TEST(KluisFilePages, AFileReplacedUnderTheSameNameIsReadAgain) {
  namespace fs = std::filesystem;
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "bytes copied over the file" : "another file renamed over it");
    TKeptTable t;
    t.Fill("Other", 1);
    EXPECT_EQ(t.Sum(), TKeptTable::kSum);
    for (const char* extension : {".DAT", ".IDX"}) {
      const std::string from = t.Path("Other", extension), to = t.Path("Shared", extension);
      ASSERT_EQ(fs::file_size(from), fs::file_size(to));
      if (!inPlace) {
        fs::rename(from, to);
        continue;
      }
      const auto written = fs::last_write_time(to);
      std::ifstream in(from, std::ios::binary);
      std::ofstream(to, std::ios::binary | std::ios::in | std::ios::out) << in.rdbuf();
      // As a later write's time would be, however coarse the file system's clock.
      fs::last_write_time(to, written + std::chrono::seconds(1));
    }
    EXPECT_EQ(t.Sum(), TKeptTable::kSum + 200);
  }
}

}  // namespace
