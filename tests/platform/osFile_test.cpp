// The engine's operating-system file services: files, errors and byte-range
// locks that exclude per handle, between handles and processes.
#include "platform/osFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "common/childProcess.h"
#include "common/tempFolder.h"

using namespace osfile;

namespace {

// An open mode is one byte made of an access part and a sharing part. These two differ only in the
// sharing part, so a refusal in the tests comes down to sharing.
constexpr uint8_t kSharedRW = kAccessReadWrite | kShareDenyNone;
constexpr uint8_t kExclusiveRW = kAccessReadWrite | kShareExclusive;

// Uses a plain stream, not the services under test, so the file exists without any open or lock
// known to that layer. An existing file is replaced.
void WriteFile(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

// A file of one byte and two shared opens of it, closed at the end.
struct TTwoOpens {
  TTwoOpens() {
    WriteFile(name, "x");
    a = OpenDiskFile(name, kSharedRW, false);
    b = OpenDiskFile(name, kSharedRW, false);
  }
  // The body runs before the members are destroyed, so both handles are closed while the folder
  // still exists.
  ~TTwoOpens() {
    CloseFileHandle(a);
    CloseFileHandle(b);
  }
  TTempFolder tmp;
  // Has to come after tmp, from which it is built.
  const std::string name = tmp / "T.DAT";
  TDiskHandle a = kInvalidHandle, b = kInvalidHandle;
};

TEST(OsFile, ReadWriteSeekTruncateAndDates) {
  TTempFolder tmp;
  const std::string name = tmp / "T.DAT";
  TDiskHandle h = CreateDiskFile(name, false);
  ASSERT_NE(h, kInvalidHandle);
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  // The mask leaves out the group's read bit and keeps all other rights of group and others: mode
  // 0640 gives 0 and passes, 0644 gives 4 and fails.
  EXPECT_EQ(st.st_mode & 0077 & ~0040, 0u) << "new table files are not world-readable";
  EXPECT_EQ(WriteDiskFile(h, "abcdefgh", 8), 8);
  // The last argument is the offset; the one before it says where it counts from, 0 being the
  // start and 2 the end. The answer is the new position, so a seek to the end with offset 0 tells
  // the size.
  EXPECT_EQ(SeekDiskFile(h, 2, 0), 8);
  EXPECT_EQ(SeekDiskFile(h, 0, 3), 3);
  char buf[16] = {0};
  // From position 3 of 8 only 5 bytes are left, although 16 are asked for. The zero-filled buffer
  // supplies the terminator for the text comparison.
  EXPECT_EQ(ReadDiskFile(h, buf, 16), 5) << "a read at the end comes back short";
  EXPECT_STREQ(buf, "defgh");
  EXPECT_EQ(SeekDiskFile(h, 0, 4), 4);
  // The cut is made at the handle's current position, here 4, which the seek to the end then
  // confirms.
  EXPECT_TRUE(TruncateDiskFile(h));
  EXPECT_EQ(SeekDiskFile(h, 2, 0), 4);
  EXPECT_TRUE(FlushDiskFile(h));
  EXPECT_TRUE(CloseFileHandle(h));
  EXPECT_NE(GetFileDate(name), -1);
  EXPECT_TRUE(FileExistsOnDisk(name));
  EXPECT_EQ(GetDiskFileAttributes(name), kAttrNormal);
  // A directory and a missing file are no files.
  EXPECT_EQ(GetFileDate(tmp.Dir()), -1);
  EXPECT_FALSE(FileExistsOnDisk(tmp.Dir()));
  EXPECT_EQ(GetFileDate(tmp / "missing"), -1);
  EXPECT_FALSE(FileExistsOnDisk(tmp / "missing"));
  EXPECT_EQ(GetDiskFileAttributes(tmp / "missing"), -1);
  // Only the directory bit is compared, so other attributes may be set beside it.
  EXPECT_EQ(GetDiskFileAttributes(tmp.Dir()) & kAttrDirectory, kAttrDirectory);
}

// Parts from many places land one after another, more of them than one
// call takes, empty ones among them, or a single one; a failed write
// answers -1.
TEST(OsFile, PartsAreWrittenOneAfterAnotherAtTheirOffset) {
  TTempFolder tmp;
  TDiskHandle h = CreateDiskFile(tmp / "T.DAT", false);
  ASSERT_NE(h, kInvalidHandle);
  std::vector<std::string> texts;
  // The lengths run from 1 to 5 with every seventh part empty: part 3 is empty and part 4 is
  // "eeeee". Uneven lengths make a skipped or misplaced part show in the comparison.
  for (int i = 0; i < 150; ++i)
    texts.push_back(i % 7 == 3 ? std::string()
                               : std::string(size_t(i % 5 + 1), char('a' + i % 26)));
  std::vector<TDiskPart> parts;
  // Starts with the two bytes written separately at offset 0, so that expected mirrors the whole
  // file and the parts begin at offset 2.
  std::string expected = "12";
  for (const std::string& t : texts) {
    // A part only points at its text. The texts are complete by now; adding more could move the
    // strings and leave these pointers dangling.
    parts.push_back({t.data(), t.size()});
    expected += t;
  }
  EXPECT_EQ(WriteDiskFileAt(h, "12", 2, 0), 2);
  EXPECT_EQ(WriteDiskFilePartsAt(h, parts.data(), parts.size(), 2), int64_t(expected.size() - 2));
  // Eight bytes more than expected are asked for, so bytes written past the last part would raise
  // the count that comes back.
  std::string back(expected.size() + 8, '\0');
  EXPECT_EQ(ReadDiskFileAt(h, back.data(), back.size(), 0), int64_t(expected.size()));
  back.resize(expected.size());
  EXPECT_EQ(back, expected);
  // No parts at all is a success of 0 bytes, not a failure.
  EXPECT_EQ(WriteDiskFilePartsAt(h, parts.data(), 0, 0), 0);
  // One part alone, over bytes already there.
  const TDiskPart one{"XYZ", 3};
  // Offset 1 lies inside the "12" at the front: the "1" stays, and the three bytes from the "2" on
  // are replaced.
  EXPECT_EQ(WriteDiskFilePartsAt(h, &one, 1, 1), 3);
  expected.replace(1, 3, "XYZ");
  back.assign(expected.size(), '\0');
  EXPECT_EQ(ReadDiskFileAt(h, back.data(), back.size(), 0), int64_t(expected.size()));
  EXPECT_EQ(back, expected);
  EXPECT_TRUE(CloseFileHandle(h));
  TDiskHandle readOnly = OpenDiskFile(tmp / "T.DAT", kAccessRead | kShareDenyNone, false);
  ASSERT_NE(readOnly, kInvalidHandle);
  // Many parts and a single one are both tried, as each must report the refused write with -1.
  EXPECT_EQ(WriteDiskFilePartsAt(readOnly, parts.data(), parts.size(), 0), -1);
  EXPECT_EQ(WriteDiskFilePartsAt(readOnly, &one, 1, 0), -1);
  EXPECT_TRUE(CloseFileHandle(readOnly));
}

// Reads from many places at once, more than one batch takes, find each
// place's bytes, in batches and one by one alike: a read across the file's
// end comes back short, one past it and an empty one read nothing, and a
// handle that is not open answers -1 for every place.
TEST(OsFile, ScatteredReadsFindEachPlace) {
  TTempFolder tmp;
  TDiskHandle h = CreateDiskFile(tmp / "T.DAT", false);
  ASSERT_NE(h, kInvalidHandle);
  // 300 pages and 100 bytes, so the file does not end on a page boundary.
  std::string bytes(300 * 1024 + 100, '\0');
  // i * 7 alone repeats every 256 bytes and would make all pages alike. Adding the page number
  // sets the pages used here apart, so a read from the wrong page is noticed.
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char(i * 7 + i / 4096);
  ASSERT_EQ(WriteDiskFileAt(h, bytes.data(), bytes.size(), 0), int64_t(bytes.size()));
  const int64_t size = int64_t(bytes.size());
  struct TPlace {
    int64_t offset;
    size_t count;
  };
  std::vector<TPlace> places;
  // Hops through the first 73 pages, 35 further each time, with shifted starts and shorter counts
  // mixed in. For i = 1 the offset is 35 * 4096 + 1 = 143361 and the count 3996.
  for (int i = 0; i < 150; ++i)
    places.push_back({int64_t(i * 7919 % 73) * 4096 + i % 3, size_t(4096 - i % 3 * 100)});
  // The special cases: a read of which only 50 bytes exist, one wholly past the end, and an empty
  // one.
  places.push_back({size - 50, 4096});
  places.push_back({size + 4096, 4096});
  places.push_back({12, 0});
  for (bool batches : {true, false}) {
    UseReadBatches(batches);
    // Gets its full size at once, because the reads below keep pointers into these strings.
    std::vector<std::string> out(places.size());
    std::vector<TDiskRead> reads;
    for (size_t k = 0; k < places.size(); ++k) {
      out[k].assign(places[k].count, '\0');
      // done starts at 99, a value no place should end with, so an entry the call leaves untouched
      // is caught.
      reads.push_back({out[k].data(), places[k].count, places[k].offset, 99});
    }
    ReadDiskFileScattered(h, reads.data(), reads.size());
    for (size_t k = 0; k < places.size(); ++k) {
      // A start past the end is pulled back to the end, which makes the expected count 0: for the
      // offset size + 4096, from is size and n is min(4096, 0).
      const int64_t from = std::min(places[k].offset, size);
      const int64_t n = std::min<int64_t>(int64_t(places[k].count), size - from);
      ASSERT_EQ(reads[k].done, n) << k << (batches ? " batched" : " one by one");
      EXPECT_EQ(out[k].substr(0, size_t(n)), bytes.substr(size_t(from), size_t(n))) << k;
    }
  }
  // The choice of method stays in force after the call, so batches are turned on again for the
  // tests that follow.
  UseReadBatches(true);
  EXPECT_TRUE(CloseFileHandle(h));
  char buffer[2][16];
  TDiskRead refused[2] = {{buffer[0], 16, 0, 0}, {buffer[1], 16, 4096, 0}};
  ReadDiskFileScattered(9999, refused, 2);
  EXPECT_EQ(refused[0].done, -1);
  EXPECT_EQ(refused[1].done, -1);
}

// A child process reads with a ring of its own, not its parent's: both read
// right, the parent after the child as before it.
TEST(OsFile, AChildProcessReadsScatteredPlacesOnItsOwn) {
  TTempFolder tmp;
  TDiskHandle h = CreateDiskFile(tmp / "T.DAT", false);
  ASSERT_NE(h, kInvalidHandle);
  std::string bytes(64 * 1024, '\0');
  // Adding the page number shifts the pattern by one for each page, so no two of the 16 pages are
  // equal.
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char(i / 4096 + i);
  ASSERT_EQ(WriteDiskFileAt(h, bytes.data(), bytes.size(), 0), int64_t(bytes.size()));
  // Reads all 16 pages in one call, out of order: 5 and 16 share no factor, so k * 5 % 16 gives 0,
  // 5, 10, 15, 4 and so on, each page once.
  auto readsRight = [&] {
    std::vector<std::string> out(16, std::string(4096, '\0'));
    std::vector<TDiskRead> reads;
    for (size_t k = 0; k < out.size(); ++k)
      reads.push_back({out[k].data(), 4096, int64_t((k * 5) % 16) * 4096, 0});
    ReadDiskFileScattered(h, reads.data(), reads.size());
    for (size_t k = 0; k < out.size(); ++k)
      if (reads[k].done != 4096 || out[k] != bytes.substr(size_t(reads[k].offset), 4096))
        return false;
    return true;
  };
  // Reading before the fork means that whatever the layer sets up for reading already exists when
  // the child is made.
  ASSERT_TRUE(readsRight());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool right = true;
    // The read stands before the && so that it still takes place after an earlier one went wrong;
    // all 2000 rounds run while the parent reads too.
    for (int i = 0; i < 2000; ++i)
      right = readsRight() && right;
    // _exit ends the child without running destructors or the rest of the test program; otherwise
    // it would delete the folder the parent is still using.
    _exit(right ? 0 : 1);
  }
  for (int i = 0; i < 2000; ++i)
    EXPECT_TRUE(readsRight());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(readsRight());
  EXPECT_TRUE(CloseFileHandle(h));
}

TEST(OsFile, FailuresAnswerTheirValuesAndMapToEngineCodes) {
  TTempFolder tmp;
  EXPECT_EQ(OpenDiskFile(tmp / "missing.DAT", kSharedRW, false), kInvalidHandle);
  // Asked for straight after the failed call, before another system call can change the last
  // error.
  EXPECT_EQ(MapLastOSError(), 11010);
  EXPECT_EQ(OpenDiskFile(tmp / "nodir/x.DAT", kSharedRW, false), kInvalidHandle);
  EXPECT_EQ(MapLastOSError(), 11010);
  // A folder is refused even for reading, with the code that a denied access gives.
  EXPECT_EQ(OpenDiskFile(tmp.Dir(), kAccessRead | kShareDenyNone, false), kInvalidHandle);
  EXPECT_EQ(MapLastOSError(), 11013);
  char buf[4];
  EXPECT_EQ(ReadDiskFile(9999, buf, 4), -1);
  EXPECT_EQ(WriteDiskFile(9999, buf, 4), -1);
  EXPECT_EQ(MapLastOSError(), 11014);
  struct Case {
    int error;
    uint16_t code;
  };
  // Several system errors share one engine code, and a value with no entry of its own, such as 0
  // or EDOM, falls to 11047.
  const Case cases[] = {{ENOENT, 11010}, {ENOTDIR, 11010}, {EMFILE, 11012}, {ENFILE, 11012},
                        {EACCES, 11013}, {EAGAIN, 11013},  {EBADF, 11014},  {ENOMEM, 11016},
                        {ENODEV, 11023}, {EXDEV, 11025},   {0, 11047},      {EDOM, 11047}};
  for (const Case& c : cases)
    EXPECT_EQ(MapOSError(c.error), c.code) << c.error;
}

// A table file left under the name is emptied; a new one is made empty.
TEST(OsFile, CreatingOverAFileLeftBehindEmptiesIt) {
  TTempFolder tmp;
  const std::string name = tmp / "T.DAT";
  WriteFile(name, "left by an earlier table");
  TDiskHandle h = CreateDiskFile(name, false);
  ASSERT_NE(h, kInvalidHandle);
  // The end lies at 0, so nothing of the earlier text is left before the first write.
  EXPECT_EQ(SeekDiskFile(h, 2, 0), 0);
  EXPECT_EQ(WriteDiskFile(h, "new", 3), 3);
  EXPECT_TRUE(CloseFileHandle(h));
  h = CreateDiskFile(tmp / "U.DAT", false);
  ASSERT_NE(h, kInvalidHandle);
  EXPECT_EQ(SeekDiskFile(h, 2, 0), 0);
  EXPECT_TRUE(CloseFileHandle(h));
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 3);
}

// A view shows the file's bytes and every later write, and reads zeros
// (instead of ending the process) where another handle cut the file under it.
TEST(OsFile, AViewShowsWritesAndReadsZerosWhereTheFileWasCut) {
  TTempFolder tmp;
  const std::string name = tmp / "T.DAT";
  TDiskHandle h = CreateDiskFile(name, false);
  ASSERT_NE(h, kInvalidHandle);
  const std::string pages(3 * 4096, 'x');
  ASSERT_EQ(WriteDiskFileAt(h, pages.data(), pages.size(), 0), int64_t(pages.size()));
  // The view spans four pages over a file of three. Only bytes inside the file are read before the
  // cut.
  const uint8_t* view = MapDiskFile(h, 4 * 4096);  // room past the end
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[2 * 4096 + 10], 'x');
  // Written through the handle, not the view, which is read-only to the caller.
  ASSERT_EQ(WriteDiskFileAt(h, "y", 1, 2 * 4096 + 10), 1);
  EXPECT_EQ(view[2 * 4096 + 10], 'y') << "a write shows at once";
  EXPECT_FALSE(ViewLost(view));
  // Kept to compare with later, since the count need not be zero when this test starts.
  const uint64_t lostBefore = LostViews();
  // Opened with the plain system call, so the layer under test does not learn of the cut
  // beforehand.
  const int other = open(name.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(ftruncate(other, 4096), 0);
  close(other);
  EXPECT_EQ(view[100], 'x');
  // Linux raises SIGBUS when a mapped page wholly past the end of the file is touched. Here the
  // read has to return 0 and the view be marked lost, while the first page above still shows its
  // data.
  EXPECT_EQ(view[2 * 4096 + 10], 0) << "the page the cut took reads zeros";
  EXPECT_TRUE(ViewLost(view));
  EXPECT_GT(LostViews(), lostBefore);
  // Takes the same length as the mapping, not the length of the file that is left.
  UnmapDiskFile(view, 4 * 4096);
  EXPECT_TRUE(CloseFileHandle(h));
}

TEST(OsFile, ExclusiveOpensExcludeEveryOtherOpen) {
  TTempFolder tmp;
  const std::string name = tmp / "T.DAT";
  WriteFile(name, "x");
  TDiskHandle a = OpenDiskFile(name, kSharedRW, false);
  TDiskHandle b = OpenDiskFile(name, kSharedRW, false);
  ASSERT_NE(a, kInvalidHandle);
  ASSERT_NE(b, kInvalidHandle) << "shared opens coexist";
  // The refusal comes from the two shared opens of this same process, so opens are weighed per
  // handle and not just per process.
  EXPECT_EQ(OpenDiskFile(name, kExclusiveRW, false), kInvalidHandle);
  EXPECT_EQ(MapLastOSError(), 11013);
  EXPECT_EQ(CreateDiskFile(name, false), kInvalidHandle) << "an open file is not re-created";
  // With a and b still open, removing and renaming are refused as well.
  EXPECT_FALSE(DeleteDiskFile(name));
  EXPECT_FALSE(RenameDiskFile(name, tmp / "U.DAT"));
  CloseFileHandle(a);
  CloseFileHandle(b);
  // Another process holding the file open keeps an exclusive open out too.
  TChildProcess child([&](TChildChannel& ch) {
    TDiskHandle h = OpenDiskFile(name, kSharedRW, false);
    ch.Send(h == kInvalidHandle ? 'E' : 'o');
    ch.Receive();
    return 0;
  });
  ASSERT_EQ(child.Receive(), 'o');
  EXPECT_EQ(OpenDiskFile(name, kExclusiveRW, false), kInvalidHandle);
  child.Send('q');
  child.Wait();
  // Comes after Wait, because only the child's end is sure to have released its open.
  TDiskHandle x = OpenDiskFile(name, kExclusiveRW, false);
  EXPECT_NE(x, kInvalidHandle) << "the holder is gone";
  EXPECT_EQ(OpenDiskFile(name, kSharedRW, false), kInvalidHandle);
  CloseFileHandle(x);
  EXPECT_TRUE(RenameDiskFile(name, tmp / "U.DAT"));
  WriteFile(name, "y");
  // The target exists again, so the call answers false. The plain POSIX rename would silently
  // replace it.
  EXPECT_FALSE(RenameDiskFile(tmp / "U.DAT", name)) << "a rename never replaces a file";
  EXPECT_TRUE(DeleteDiskFile(name));
}

// Every pair of the engine's four open modes (and a create) between two
// processes: two opens coexist only when both are shared, whether the
// exclusive one reads only or also writes.
TEST(OsFile, SharingBetweenProcessesForEveryOpenMode) {
  TTempFolder tmp;
  const std::string name = tmp / "T.DAT";
  WriteFile(name, "x");
  // Lies outside the range of uint8_t, so it cannot coincide with a real mode.
  constexpr int kCreate = -1;  // not a mode: CreateDiskFile
  struct TMode {
    int mode;
    const char* text;
    bool shared;
  };
  const TMode modes[] = {{kAccessRead | kShareDenyNone, "read shared", true},
                         {kAccessRead | kShareExclusive, "read exclusive", false},
                         {kSharedRW, "read-write shared", true},
                         {kExclusiveRW, "read-write exclusive", false},
                         {kCreate, "create", false}};
  // Hides the system's open within this test and gives a create and an open the same form, so that
  // both can stand on either side of a pair.
  auto open = [&name](int mode) {
    return mode == kCreate ? CreateDiskFile(name, false)
                           : OpenDiskFile(name, static_cast<uint8_t>(mode), false);
  };
  for (const TMode& holder : modes) {
    for (const TMode& opener : modes) {
      // Each pair gets a new child, which holds the file from its report until the parent sends
      // 'q'.
      TChildProcess child([&](TChildChannel& ch) {
        TDiskHandle h = open(holder.mode);
        ch.Send(h == kInvalidHandle ? 'E' : 'o');
        ch.Receive();
        return 0;
      });
      ASSERT_EQ(child.Receive(), 'o') << holder.text;
      TDiskHandle h = open(opener.mode);
      const bool granted = h != kInvalidHandle;
      if (!granted) {
        EXPECT_EQ(MapLastOSError(), 11013) << holder.text << " / " << opener.text;
      } else {
        // Closed at once, so that the delete tried below can be refused only because of the
        // child's open.
        CloseFileHandle(h);
      }
      // A create counts as exclusive on both sides: it keeps out every other open and is itself
      // kept out by a shared one.
      EXPECT_EQ(granted, holder.shared && opener.shared)
          << "held " << holder.text << " in another process, opened " << opener.text;
      EXPECT_FALSE(DeleteDiskFile(name)) << "held " << holder.text;
      child.Send('q');
      EXPECT_EQ(child.Wait(), 0);
    }
  }
  // With every holder gone, a delete sees no open.
  EXPECT_TRUE(DeleteDiskFile(name));
}

TEST(OsFile, TemporaryFilesArePrivateAndGoWithTheirHandle) {
  TTempFolder tmp;
  const std::string name = tmp / "12345.TMP";
  TDiskHandle h = CreateDiskFile(name, true);
  ASSERT_NE(h, kInvalidHandle);
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  CloseFileHandle(h);
  // Closing the handle that created the file did not remove it, so this second create meets an
  // existing name and is refused.
  EXPECT_EQ(CreateDiskFile(name, true), kInvalidHandle) << "a temporary name must be new";
  ASSERT_EQ(symlink((tmp / "target").c_str(), (tmp / "link.TMP").c_str()), 0);
  // The link points to a file that does not exist. Following it would create that file, so the
  // create must fail on the link itself, and the check below sees that no target appeared.
  EXPECT_EQ(CreateDiskFile(tmp / "link.TMP", true), kInvalidHandle);
  EXPECT_FALSE(FileExistsOnDisk(tmp / "target"));
  // Only a handle opened with the temporary flag removes the file on closing.
  h = OpenDiskFile(name, kExclusiveRW, true);
  ASSERT_NE(h, kInvalidHandle);
  CloseFileHandle(h);
  EXPECT_FALSE(FileExistsOnDisk(name)) << "opened temporary: deleted when closed";
  const std::string dir = GetTempDir();
  ASSERT_FALSE(dir.empty());
  // The trailing slash lets a caller append a file name directly.
  EXPECT_EQ(dir.back(), '/');
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
  // A second call gives the same folder again, not a new one each time.
  EXPECT_EQ(GetTempDir(), dir);
}

TEST(OsFile, RangesConflictBetweenHandlesAndThroughTheSameHandle) {
  TTempFolder tmp;
  const std::string name = tmp / "T.IDX";
  WriteFile(name, "x");
  TDiskHandle a = OpenDiskFile(name, kSharedRW, false);
  TDiskHandle b = OpenDiskFile(name, kSharedRW, false);
  // The locks lie just below 4 GiB, far past the single byte in the file. The system allows locks
  // beyond the end, so they never touch real data.
  const uint64_t top = 0xFFFFFFFFull;
  EXPECT_TRUE(LockDiskRange(a, 1, top - 5));
  EXPECT_FALSE(LockDiskRange(a, 1, top - 5)) << "a second lock through the same handle fails";
  EXPECT_FALSE(LockDiskRange(b, 1, top - 5));
  // The first number is the length, the second the start. These 65536 bytes run from 0xFFFEFFFF up
  // to 0xFFFFFFFE and so include a's byte at 0xFFFFFFFA.
  EXPECT_FALSE(LockDiskRange(b, 65536, 0xFFFEFFFFull)) << "any overlap fails";
  EXPECT_TRUE(LockDiskRange(b, 1, top - 6));
  EXPECT_FALSE(UnlockDiskRange(b, 1, top - 5)) << "only the locking handle unlocks";
  // These two bytes are top - 6, held by b, and top - 5, held by a; no single lock has this start
  // and length.
  EXPECT_FALSE(UnlockDiskRange(a, 2, top - 6)) << "an unlock must match a locked range";
  EXPECT_TRUE(UnlockDiskRange(a, 1, top - 5));
  EXPECT_FALSE(UnlockDiskRange(a, 1, top - 5));
  EXPECT_TRUE(LockDiskRange(a, 1, top - 5));
  CloseFileHandle(a);  // its locks go with it
  EXPECT_TRUE(LockDiskRange(b, 1, top - 5));
  EXPECT_FALSE(LockDiskRange(b, 0, 10)) << "an empty range is refused";
  // Holds top - 40 to top - 25. The calls below try one byte inside it, a stretch from top - 50 to
  // top - 19 across it, the byte right after it at top - 24, and the ten bytes ending at top - 41.
  EXPECT_TRUE(LockDiskRange(b, 16, top - 40));
  EXPECT_FALSE(LockDiskRange(b, 1, top - 30)) << "a range inside a held one fails";
  EXPECT_FALSE(LockDiskRange(b, 32, top - 50)) << "a range reaching into a held one fails";
  EXPECT_TRUE(LockDiskRange(b, 1, top - 24)) << "the byte after a held range is free";
  EXPECT_TRUE(LockDiskRange(b, 10, top - 50)) << "the bytes before it too";
  CloseFileHandle(b);
}

TEST(OsFile, ASpanLetsGoOfTheRangesThatCoverItExactly) {
  TTwoOpens f;
  const TDiskHandle a = f.a, b = f.b;
  const uint64_t top = 0xFFFFFFFFull;
  // Handle a now holds top - 3, top - 4 and the pair top - 6 to top - 5 as three locks; b holds
  // top - 7 just before them.
  ASSERT_TRUE(LockDiskRange(a, 1, top - 3));
  ASSERT_TRUE(LockDiskRange(a, 1, top - 4));
  ASSERT_TRUE(LockDiskRange(a, 2, top - 6));
  ASSERT_TRUE(LockDiskRange(b, 1, top - 7));
  EXPECT_FALSE(UnlockDiskSpan(a, 5, top - 7)) << "another handle's range inside";
  // The span runs to top - 2, which nobody holds.
  EXPECT_FALSE(UnlockDiskSpan(a, 5, top - 6)) << "a byte not held inside";
  // Begins at top - 5, in the middle of the pair, and a range is released whole or not at all.
  EXPECT_FALSE(UnlockDiskSpan(a, 3, top - 5)) << "a range reaching out of the span";
  EXPECT_FALSE(LockDiskRange(b, 1, top - 3)) << "a failed span releases nothing";
  // Covers top - 6 to top - 3, exactly the three locks of a, which all go in one call.
  EXPECT_TRUE(UnlockDiskSpan(a, 4, top - 6));
  EXPECT_FALSE(UnlockDiskRange(a, 1, top - 3));
  // Another description of the file sees the system's locks gone too.
  EXPECT_TRUE(LockDiskRange(b, 4, top - 6));
  // The span may join ranges of different lengths: b's single byte at top - 7 and the four bytes
  // after it.
  EXPECT_TRUE(UnlockDiskSpan(b, 5, top - 7));
}

// Bytes locked together are each a lock of their own: let go one by one,
// within any span (also one that cuts through them), the rest stays held.
TEST(OsFile, BytesLockedTogetherAreLetGoAsIfLockedAlone) {
  TTwoOpens f;
  const TDiskHandle a = f.a, b = f.b;
  const uint64_t base = 0xFFFF0000ull;  // bytes base .. base + 9 locked through a
  // Makes eight locks, base to base + 7, while the call below makes one lock of two bytes at base
  // + 8. The checks rest on that difference.
  ASSERT_TRUE(LockDiskBytes(a, 8, base));
  ASSERT_TRUE(LockDiskRange(a, 2, base + 8));
  EXPECT_FALSE(LockDiskBytes(b, 2, base + 7)) << "a held byte inside";
  EXPECT_FALSE(UnlockDiskRange(a, 2, base + 2)) << "two bytes are two locks";
  EXPECT_FALSE(UnlockDiskRange(b, 1, base + 2)) << "another handle's";
  EXPECT_TRUE(UnlockDiskRange(a, 1, base + 2));
  EXPECT_FALSE(UnlockDiskRange(a, 1, base + 2));
  // Covers base + 1 to base + 3, of which base + 2 was let go above. Nothing is released, so the
  // bytes on either side still show as held further on.
  EXPECT_FALSE(UnlockDiskSpan(a, 3, base + 1)) << "a byte not held inside";
  // Ends at base + 8, the first half of the two-byte range.
  EXPECT_FALSE(UnlockDiskSpan(a, 4, base + 5)) << "the range at 8 reaches out";
  EXPECT_TRUE(UnlockDiskSpan(a, 2, base + 4)) << "through the middle of the bytes";
  EXPECT_TRUE(UnlockDiskSpan(a, 4, base + 6)) << "the last bytes and the range";
  // What is still held, seen from the other handle: bytes 0, 1 and 3.
  std::string held;
  for (uint64_t n = 0; n < 10; ++n) {
    const bool free = LockDiskRange(b, 1, base + n);
    held += free ? '.' : 'x';
    // A lock gained by probing is given back at once; otherwise it would stand in the way of b's
    // own lock over all ten bytes at the end.
    if (free) UnlockDiskRange(b, 1, base + n);
  }
  EXPECT_EQ(held, "xx.x......");
  EXPECT_TRUE(UnlockDiskSpan(a, 2, base));
  EXPECT_TRUE(UnlockDiskRange(a, 1, base + 3));
  // Succeeds only when none of the ten bytes is held any more, since any overlap would refuse it.
  EXPECT_TRUE(LockDiskRange(b, 10, base));
}

// A closed handle's number comes back for the next open, here one made
// outside this layer: its locks must belong to the file now open under it,
// with that open's access.
TEST(OsFile, AHandleNumberOpenedAgainLocksItsNewFile) {
  TTempFolder tmp;
  const std::string x = tmp / "X.DAT", y = tmp / "Y.DAT";
  WriteFile(x, "x");
  WriteFile(y, "y");
  const uint64_t byte = 0xFFFFFF00ull;
  TDiskHandle first = OpenDiskFile(x, kAccessRead | kShareDenyNone, false);
  ASSERT_TRUE(LockDiskRange(first, 1, byte));
  CloseFileHandle(first);
  // The system hands out the lowest free number, so this open gets the one just closed. The layer
  // sees neither this open nor its access, and must not go by what it knew of the number before.
  TDiskHandle again = open(y.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(again, first);
  ASSERT_TRUE(LockDiskRange(again, 1, byte));
  TDiskHandle other = OpenDiskFile(x, kSharedRW, false);
  // Would be refused if the lock made through the reused number were still counted for X.DAT.
  EXPECT_TRUE(LockDiskRange(other, 1, byte)) << "the same byte of another file";
  TChildProcess child([&](TChildChannel& ch) {
    // The first open was read-only and the present one can write. Judged by the old access, the
    // lock could be a shared one that lets another reader in, so a read-only open is used to tell
    // the difference.
    TDiskHandle h = OpenDiskFile(y, kAccessRead | kShareDenyNone, false);
    ch.Send(LockDiskRange(h, 1, byte) ? 'L' : 'F');
    return 0;
  });
  EXPECT_EQ(child.Receive(), 'F') << "a write lock keeps out a reader";
  child.Wait();
  CloseFileHandle(other);
  CloseFileHandle(again);
}

TEST(OsFile, RangesConflictBetweenProcessesUntilReleased) {
  TTempFolder tmp;
  const std::string name = tmp / "T.DAT";
  WriteFile(name, "x");
  const uint64_t recordOne = 0xFFFFFFFDull;
  // The child goes through three stages, each ended by a byte from the parent: holding the lock,
  // lock released with the file still open, and gone.
  TChildProcess child([&](TChildChannel& ch) {
    TDiskHandle h = OpenDiskFile(name, kSharedRW, false);
    bool locked = LockDiskRange(h, 1, recordOne);
    ch.Send(locked ? 'L' : 'F');
    ch.Receive();  // hold until told
    bool unlocked = UnlockDiskRange(h, 1, recordOne);
    ch.Send(unlocked ? 'U' : 'F');
    ch.Receive();
    return 0;
  });
  ASSERT_EQ(child.Receive(), 'L');
  TDiskHandle h = OpenDiskFile(name, kSharedRW, false);
  EXPECT_FALSE(LockDiskRange(h, 1, recordOne));
  EXPECT_EQ(MapLastOSError(), 11013);
  // The range starts at 0xF4143DFD and its 200000001 bytes end at 0xFFFFFFFD, so its last byte is
  // exactly recordOne.
  EXPECT_FALSE(LockDiskRange(h, 200000001, 0xF4143DFDull)) << "the all-records range overlaps";
  EXPECT_TRUE(LockDiskRange(h, 1, recordOne - 1)) << "other records are free";
  child.Send('u');
  // Waits for the child's report, since trying the lock any sooner could still meet the old one.
  ASSERT_EQ(child.Receive(), 'U');
  // The child has only unlocked and still has the file open, so it is the unlock that frees the
  // byte, not a close.
  EXPECT_TRUE(LockDiskRange(h, 1, recordOne));
  child.Send('q');
  EXPECT_EQ(child.Wait(), 0);
  CloseFileHandle(h);
}

TEST(OsFile, ReadOnlyHandlesStillExcludeWriters) {
  TTempFolder tmp;
  const std::string name = tmp / "T.IDX";
  WriteFile(name, "x");
  TDiskHandle reader = OpenDiskFile(name, kAccessRead | kShareDenyNone, false);
  ASSERT_NE(reader, kInvalidHandle);
  // The system grants no write lock through a read-only descriptor, yet the lock has to succeed
  // and keep a writer in another process out.
  ASSERT_TRUE(LockDiskRange(reader, 1, 0xFFFFFF00ull));
  TChildProcess child([&](TChildChannel& ch) {
    TDiskHandle h = OpenDiskFile(name, kSharedRW, false);
    // This range runs from 0xFFFEFFFF to 0xFFFFFFFE and takes in the reader's byte at 0xFFFFFF00.
    ch.Send(LockDiskRange(h, 65536, 0xFFFEFFFFull) ? 'L' : 'F');
    return 0;
  });
  EXPECT_EQ(child.Receive(), 'F');
  child.Wait();
  CloseFileHandle(reader);
}

TEST(OsFile, SystemFacts) {
  EXPECT_FALSE(GetCurrentDir().empty());
  // The host name, cut to the 15 characters a machine name may have.
  const std::string machine = GetMachineName();
  EXPECT_FALSE(machine.empty());
  EXPECT_LE(machine.size(), 15u);
  // Zero-filled and offered one byte short, so the name is terminated even if the system cuts it
  // off.
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(machine, std::string(host).substr(0, 15));
  EXPECT_GT(GetOSVersion(), 10000);
  EXPECT_EQ(GetOSPlatform(), 2);
}

}  // namespace
