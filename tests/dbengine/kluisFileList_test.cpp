// The engine's file layer: shared file objects, memory files, conflicts within
// the process, copies, and the handler's errors.
#include "dbengine/kluisFileHandler.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/tempFolder.h"
#include "dbengine/faultyDisk.h"
#include "dbengine/tableFixture.h"
#include "kluis/kluisError.h"

namespace {

void MakeFile(const std::string& name, size_t size) {
  std::ofstream out(name, std::ios::binary);
  std::string bytes(size, 'k');
  out << bytes;
}

TEST(KluisFileList, MissingFilesRaise11010NamingTheFile) {
  TTempFolder tmp;
  for (bool memory : {false, true}) {
    TFileHandler h;
    h.SetInMemory(memory);
    h.SetFileName(memory ? "Nergens.DAT" : tmp / "Nergens.DAT");
    try {
      h.Open();
      FAIL();
    } catch (const EKluisEngineError& e) {
      EXPECT_EQ(e.ErrorCode, KLUIS_OSENOENT);
      EXPECT_EQ(e.ErrorTableName, h.FileName());
    }
  }
}

TEST(KluisFileList, OpensShareOneFileAndConflictsAreRefused) {
  TTempFolder tmp;
  const std::string name = tmp / "Orders.DAT";
  MakeFile(name, 10);
  const size_t before = EngineFileList().Count();
  TFileHandler a, b, x;
  a.SetFileName(name);
  b.SetFileName(tmp.Dir() + "ORDERS.dat ");  // another spelling of the same file
  a.Open();
  b.Open();
  EXPECT_EQ(EngineFileList().Count(), before + 1);
  x.SetFileName(name);
  x.SetExclusive(true);
  EXPECT_EQ(EngineCode([&] { x.Open(); }), KLUIS_OSEACCES);
  EXPECT_EQ(EngineCode([&] { x.CreateFile(); }), KLUIS_OSEACCES);
  EXPECT_EQ(EngineCode([&] { x.DeleteFile(); }), KLUIS_OSEACCES);
  EXPECT_EQ(EngineCode([&] { x.RenameFile(tmp / "Other.DAT"); }), KLUIS_OSEACCES);
  a.Close();
  b.Close();
  EXPECT_EQ(EngineFileList().Count(), before) << "a disk file object goes with its last handle";
  x.Open();
  EXPECT_EQ(EngineCode([&] { a.Open(); }), KLUIS_OSEACCES) << "held exclusively";
  x.Close();
  // Names resolve on disk regardless of case and separators.
  TFileHandler c;
  c.SetFileName(tmp.Dir() + "\\orders.dat");
  c.Open();
  EXPECT_EQ(c.GetFileSize(), 10);
  c.Close();
  c.RenameFile(tmp / "Renamed.DAT");
  EXPECT_TRUE(c.FileExists());
  c.DeleteFile();
  EXPECT_FALSE(c.FileExists());
}

TEST(KluisFileList, MemoryFilesKeepTheirContentsUnlessTemporary) {
  TFileHandler h;
  h.SetInMemory(true);
  h.SetFileName("MemTable.DAT");
  h.CreateFile();
  h.Seek(0, 5000);
  h.Write("abc", 3);
  EXPECT_EQ(h.GetFileSize(), 5003);
  h.Close();
  h.Open();
  char buf[8] = {1, 1, 1};
  h.Seek(0, 0);
  EXPECT_EQ(h.Read(buf, 3, false), 3);
  EXPECT_EQ(buf[0], 0) << "the gap before a write past the end is zero";
  h.Seek(0, 5001);
  EXPECT_EQ(h.Read(buf, 8, true), 2);
  h.Seek(0, 9000);
  EXPECT_EQ(h.Read(buf, 8, true), 0);
  EXPECT_EQ(EngineCode([&] { h.Read(buf, 8, false); }), KLUIS_READERR);
  h.Seek(0, 100);
  h.Write(nullptr, 0);
  EXPECT_EQ(h.GetFileSize(), 100);
  h.Close();
  h.DeleteFile();
  EXPECT_EQ(EngineCode([&] { h.Open(); }), KLUIS_OSENOENT);

  TFileHandler t;
  t.SetInMemory(true);
  t.SetTemporary(true);
  t.SetFileName("Scratch.DAT");
  t.CreateFile();
  t.Write("x", 1);
  t.Close();
  EXPECT_EQ(EngineCode([&] { t.Open(); }), KLUIS_OSENOENT)
      << "temporary: gone with its last handle";
}

TEST(KluisFileList, MemoryLocksAreEmulatedForEveryHandle) {
  TFileHandler a, b;
  for (TFileHandler* h : {&a, &b}) {
    h->SetInMemory(true);
    h->SetFileName("Locked.DAT");
  }
  a.CreateFile();
  a.Close();
  a.Open();
  b.Open();
  EXPECT_TRUE(a.LockRange(true, 10, 100));
  EXPECT_FALSE(b.LockRange(true, 1, 109)) << "overlaps the last byte";
  EXPECT_TRUE(b.LockRange(true, 1, 110));
  EXPECT_FALSE(a.LockRange(false, 5, 100)) << "an unlock needs the same start and length";
  EXPECT_TRUE(b.LockRange(false, 10, 100));
  EXPECT_TRUE(a.LockRange(true, 1, 105));
  // Bytes locked at once are each a lock of their own.
  EXPECT_FALSE(a.LockBytes(3, 108)) << "overlaps a held byte";
  EXPECT_TRUE(a.LockBytes(3, 111));
  EXPECT_TRUE(a.LockRange(false, 1, 112));
  EXPECT_TRUE(a.UnlockSpan(2, 110));
  EXPECT_TRUE(a.LockRange(false, 1, 113));
  EXPECT_TRUE(a.LockRange(true, 1, 108)) << "nothing of the refused bytes was taken";
  a.Close();
  b.Close();
  a.DeleteFile();
}

TEST(KluisFileList, CopiesMoveWholeBlocksAndReportProgress) {
  TTempFolder tmp;
  TFaultyDisk disk;
  MakeFile(tmp / "Src.IDX", 65536);
  TFileHandler src;
  src.SetFileName(tmp / "Src.IDX");
  src.Open();
  std::vector<int> reported;
  disk.reads = 0;
  src.CopyToFile(
      tmp / "Src.IBK", [&](int p) { reported.push_back(p); }, 5);
  EXPECT_EQ(disk.reads, 2) << "a full block is followed by one read of 0 bytes";
  EXPECT_EQ(reported, std::vector<int>{100});
  src.Seek(0, 0);
  src.Write("XY", 2);
  src.CopyFromFile(tmp / "Src.IBK");
  char buf[2];
  src.Seek(0, 0);
  src.Read(buf, 2, false);
  EXPECT_EQ(std::string(buf, 2), "kk");
  src.Close();
}

TEST(KluisFileList, ReadOnlyFilesAndFailingWrites) {
  TTempFolder tmp;
  TFaultyDisk disk;
  MakeFile(tmp / "T.DAT", 4);
  TFileHandler h;
  h.SetFileName(tmp / "T.DAT");
  disk.readOnlyAttribute = true;
  h.Open();
  EXPECT_TRUE(h.ReadOnly());
  EXPECT_TRUE(h.ReadOnlyAttribute());
  h.Close();
  disk.readOnlyAttribute = false;
  disk.failReadWriteOpen = true;
  h.Open();
  EXPECT_TRUE(h.ReadOnly()) << "falls back to reading only";
  EXPECT_FALSE(h.ReadOnlyAttribute());
  h.Close();
  disk.failReadWriteOpen = false;
  h.Open();
  disk.failWrites = true;
  EXPECT_EQ(EngineCode([&] { h.Write("abc", 3); }), KLUIS_WRITEERR);
  disk.failWrites = false;
  disk.failTruncate = true;
  h.Seek(0, 2);
  EXPECT_EQ(EngineCode([&] { h.Write(nullptr, 0); }), KLUIS_WRITEERR)
      << "a zero-length write that cannot cut the file is reported";
  disk.failTruncate = false;
  disk.shortReadBy = 1;
  h.Seek(0, 0);
  EXPECT_EQ(EngineCode([&] { h.Read(nullptr, 0, false); }), 0);
  char buf[4];
  EXPECT_EQ(EngineCode([&] { h.Read(buf, 4, false); }), KLUIS_READERR);
  h.Close();
}

// Each positioned write: where, and how many bytes.
class TWriteLogDisk : public TFaultyDisk {
 public:
  std::vector<std::pair<int64_t, int64_t>> log;
  int failAt = 0;  // the write with this number (from 1) fails
  int64_t WriteAt(osfile::TDiskHandle h, const void* buffer, size_t count,
                  int64_t offset) override {
    return Note(offset, count) ? TFaultyDisk::WriteAt(h, buffer, count, offset) : -1;
  }
  int64_t WritePartsAt(osfile::TDiskHandle h, const osfile::TDiskPart* parts, size_t count,
                       int64_t offset) override {
    return Note(offset, size_t(osfile::PartsBytes(parts, count)))
               ? TFaultyDisk::WritePartsAt(h, parts, count, offset)
               : -1;
  }

 private:
  bool Note(int64_t offset, size_t count) {
    log.emplace_back(offset, int64_t(count));
    return int(log.size()) != failAt;
  }
};

// Pages new to a file are written one per call (the system then keeps each
// in a unit of its own, which later page writes find cheaper); writes within
// the file as they come, and the bytes land as one write would put them.
TEST(KluisFileList, WritesPastTheEndGoOutAPageAtATime) {
  using TLog = std::vector<std::pair<int64_t, int64_t>>;
  TTempFolder tmp;
  const std::string name = tmp / "Groei.IDX";
  MakeFile(name, 10);
  TWriteLogDisk disk;
  TFileHandler h;
  h.SetFileName(name);
  h.Open();
  std::string expect = ReadWholeFile(name);
  const auto put = [&](int64_t at, const std::string& bytes) {
    if (expect.size() < size_t(at) + bytes.size()) expect.resize(size_t(at) + bytes.size(), 0);
    expect.replace(size_t(at), bytes.size(), bytes);
  };
  std::string run(3 * 4096, 0);
  for (size_t i = 0; i < run.size(); ++i)
    run[i] = char('a' + i % 23);
  h.WriteAt(6, run.data(), run.size());
  put(6, run);
  EXPECT_EQ(disk.log, (TLog{{6, 4090}, {4096, 4096}, {8192, 4096}, {12288, 6}}));
  disk.log.clear();
  h.WriteAt(100, run.data(), 2 * 4096);  // within the file now
  put(100, run.substr(0, 2 * 4096));
  EXPECT_EQ(disk.log, (TLog{{100, 8192}}));
  // Parts are cut where the pages end, one part spread over two pages.
  disk.log.clear();
  const std::string a(5000, 'x'), b(300, 'y'), c(4000, 'z');
  const osfile::TDiskPart parts[] = {
      {a.data(), a.size()}, {b.data(), b.size()}, {c.data(), c.size()}};
  h.WritePartsAt(14000, parts, 3);
  put(14000, a + b + c);
  EXPECT_EQ(disk.log, (TLog{{14000, 2384}, {16384, 4096}, {20480, 2820}}));
  h.Close();
  EXPECT_EQ(ReadWholeFile(name), expect);
  // A piece that fails fails the write, which says so.
  h.Open();
  disk.log.clear();
  disk.failAt = 2;
  EXPECT_EQ(EngineCode([&] { h.WriteAt(19000, run.data(), run.size()); }), KLUIS_WRITEERR);
  EXPECT_EQ(disk.log.size(), 2u);
  h.Close();
}

// A temporary file opened exclusively with a hold limit (a statement's own
// result) keeps its bytes in memory: nothing reaches the disk until the file
// passes the limit or is forced out; then the disk file holds exactly the
// bytes written, the file goes on there, and its close deletes it.
TEST(KluisFileList, HeldFilesReachTheDiskOnlyPastTheirLimit) {
  TTempFolder tmp;
  TWriteLogDisk disk;
  for (bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "forced out" : "past the limit");
    const std::string name = tmp / "Uitkomst.DAT";
    MakeFile(name, 10);
    disk.log.clear();
    TFileHandler h;
    h.SetFileName(name);
    h.SetTemporary(true);
    h.SetExclusive(true);
    h.SetHoldBytes(8192);
    h.Open();
    std::string expect = ReadWholeFile(name);
    const auto put = [&](int64_t at, const std::string& bytes) {
      if (expect.size() < size_t(at) + bytes.size()) expect.resize(size_t(at) + bytes.size(), 0);
      expect.replace(size_t(at), bytes.size(), bytes);
    };
    h.WriteAt(4, "abc", 3);
    put(4, "abc");
    h.Seek(0, 6000);
    h.Write("staart", 6);
    put(6000, "staart");
    const std::string a(300, 'x'), b(200, 'y');
    const osfile::TDiskPart parts[] = {{a.data(), a.size()}, {b.data(), b.size()}};
    h.WritePartsAt(5800, parts, 2);
    put(5800, a + b);
    h.TruncateAt(5990);
    expect.resize(5990);
    char buf[8] = {};
    h.Seek(0, 3);
    EXPECT_EQ(h.Read(buf, 5, false), 5);
    EXPECT_EQ(std::string(buf, 5), expect.substr(3, 5));
    EXPECT_EQ(h.ReadAt(5985, buf, 8, true), 5);
    EXPECT_EQ(h.GetFileSize(), 5990);
    EXPECT_TRUE(disk.log.empty());
    EXPECT_EQ(ReadWholeFile(name), std::string(10, 'k')) << "the disk file as it was";
    if (forced) {
      h.Flush();
    } else {
      const std::string c(3000, 'q');
      h.WriteAt(5500, c.data(), c.size());
      put(5500, c);
    }
    EXPECT_FALSE(disk.log.empty());
    EXPECT_EQ(ReadWholeFile(name), expect);
    EXPECT_EQ(h.GetFileSize(), int64_t(expect.size()));
    h.TruncateAt(100);
    expect.resize(100);
    EXPECT_EQ(ReadWholeFile(name), expect) << "on disk from then on";
    h.Close();
    EXPECT_FALSE(std::filesystem::exists(name)) << "temporary: deleted at its close";
  }
}

// Another program cuts a file the engine reads through a view and writes
// the bytes back (a sync tool, a copy of a backup): a read meets the file as
// it is, short where it was cut, as a read of the file itself would be, and
// never zeros for bytes the file no longer has, neither on a page the cut
// took nor past the new end within the page it ends in. Once the bytes are
// back, reads give them.
TEST(KluisFileList, AReadOfAFileCutUnderItsViewIsShortWhereTheFileEnds) {
  TTempFolder tmp;
  const std::string name = tmp / "Gesneden.DAT";
  std::string bytes(5 * 4096 + 100, 0);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char(1 + i % 251);  // no zero anywhere
  {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }
  TFileHandler h;
  h.SetFileName(name);
  h.Open();
  std::string page(4096, 0);
  ASSERT_EQ(h.ReadAt(0, page.data(), page.size(), false), 4096);  // the view is made
  const int other = open(name.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // Reads of a page, or of what the file had of it.
  const auto asked = [&](int64_t offset) {
    return std::min<int64_t>(4096, int64_t(bytes.size()) - offset);
  };
  const auto expect = [&](int64_t offset, const std::string& got) {
    const int64_t size = lseek(other, 0, SEEK_END);
    const int64_t has = std::clamp<int64_t>(size - offset, 0, asked(offset));
    return got.size() == size_t(has) && got == bytes.substr(size_t(offset), size_t(has));
  };
  const auto read = [&](int64_t offset) {
    std::string got(size_t(asked(offset)), 0);
    const int64_t n = h.ReadAt(offset, got.data(), got.size(), true);
    got.resize(size_t(std::max<int64_t>(n, 0)));
    return got;
  };
  // At a page's start, within a page, within the last page.
  for (const int64_t cut : {2 * 4096, 2 * 4096 + 1000, 5 * 4096 + 50}) {
    SCOPED_TRACE(cut);
    ASSERT_EQ(ftruncate(other, cut), 0);
    for (const int64_t offset : {0, 2 * 4096, 3 * 4096, 5 * 4096})
      EXPECT_TRUE(expect(offset, read(offset))) << "at " << offset;
    std::vector<std::string> pages;
    std::vector<osfile::TDiskRead> reads;
    for (int64_t offset = 4096; offset < int64_t(bytes.size()); offset += 4096)
      pages.emplace_back(size_t(asked(offset)), 0);
    for (size_t k = 0; k < pages.size(); ++k)
      reads.push_back({pages[k].data(), pages[k].size(), int64_t(k + 1) * 4096, 0});
    h.ReadScattered(reads.data(), reads.size());
    for (size_t k = 0; k < reads.size(); ++k) {
      pages[k].resize(size_t(std::max<int64_t>(reads[k].done, 0)));
      EXPECT_TRUE(expect(reads[k].offset, pages[k])) << "scattered at " << reads[k].offset;
    }
    ASSERT_EQ(pwrite(other, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    for (const int64_t offset : {2 * 4096, 4 * 4096, 5 * 4096})
      EXPECT_EQ(read(offset), bytes.substr(size_t(offset), size_t(asked(offset))))
          << "written back, at " << offset;
  }
  close(other);
  h.Close();
}

}  // namespace
