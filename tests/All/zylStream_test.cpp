// Streams: little-endian layout, short reads, memory and file streams.
#include "All/zylStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/tempFolder.h"
namespace {

using Bytes = std::vector<uint8_t>;

// Writes one value of each kind, compares the raw bytes, then reads back in the same order. A
// matching error in writing and reading would survive the round trip, but not the byte table.
TEST(Stream, WritesLittleEndianWhateverTheMachine) {
  TMemoryStream s;
  s.WriteByte(0xAB);
  s.WriteInt16(-2);
  s.WriteInt32(0x01020304);
  // In two's complement this is 0xFEFDFCFBFAF9F8F8, so the bytes start with F8 F8 and end with FE.
  s.WriteInt64(-0x0102030405060708LL);
  s.WriteSingle(1.0f);
  s.WriteDouble(-2.0);
  s.WriteText("ab");
  const Bytes expected = {0xAB,                                            // byte
                          0xFE, 0xFF,                                      // int16 -2
                          0x04, 0x03, 0x02, 0x01,                          // int32
                          0xF8, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE,  // int64
                          0x00, 0x00, 0x80, 0x3F,                          // single 1.0
                          0,    0,    0,    0,    0,    0,    0x00, 0xC0,  // double -2.0
                          'a',  'b'};
  EXPECT_EQ(s.Bytes(), expected);

  // Writing leaves the position at the end, so reading needs this step first.
  s.SetPosition(0);
  EXPECT_EQ(s.ReadByte(), 0xAB);
  EXPECT_EQ(s.ReadInt16(), -2);
  EXPECT_EQ(s.ReadInt32(), 0x01020304);
  EXPECT_EQ(s.ReadInt64(), -0x0102030405060708LL);
  EXPECT_EQ(s.ReadSingle(), 1.0f);
  EXPECT_EQ(s.ReadDouble(), -2.0);
  EXPECT_EQ(s.ReadChars(2), "ab");
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(Stream, ShortReadRaisesButPlainReadAnswersCount) {
  TMemoryStream s("abc");
  char buf[8];
  // Plain Read answers how many bytes it got, 3 of the 8 asked, and does not raise.
  EXPECT_EQ(s.Read(buf, 8), 3);
  // From position 1 only two bytes are left, too few for the four of an int32.
  s.SetPosition(1);
  try {
    s.ReadInt32();
    FAIL() << "no error";
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  s.SetPosition(0);
  EXPECT_THROW(s.ReadChars(4), EStreamError);
}

TEST(MemoryStream, SeekBeyondEndWritesZerosAndSetSizeClampsPosition) {
  TMemoryStream s;
  // Seeking past the end is allowed and the gap is filled on writing: three zeros, then the 7. A
  // position before the start is refused.
  s.Seek(3, soBeginning);
  s.WriteByte(7);
  EXPECT_EQ(s.Bytes(), (Bytes{0, 0, 0, 7}));
  EXPECT_EQ(s.Seek(-1, soEnd), 3);
  EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(s.Size(), 2);
}

TEST(MemoryStream, CopyFromZeroCopiesWholeSourceFromItsStart) {
  TMemoryStream src("hello"), dst(">");
  // The source stands at 4 on purpose: count 0 must rewind it and copy all five bytes, not just
  // the last one.
  src.SetPosition(4);
  // Without this the copy would start at position 0 and overwrite the ">".
  dst.Seek(0, soEnd);
  EXPECT_EQ(dst.CopyFrom(src, 0), 5);
  EXPECT_EQ(dst.DataString(), ">hello");
  // A count other than 0 copies from the current position, so 1 and 2 give "el". That leaves two
  // bytes, and asking for 10 raises.
  src.SetPosition(1);
  dst.CopyFrom(src, 2);
  EXPECT_EQ(dst.DataString(), ">helloel");
  EXPECT_THROW(dst.CopyFrom(src, 10), EStreamError);
}

class FileStreamTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return tmp_ / name; }
  TTempFolder tmp_;
};

// The int32 and three letters make 7 bytes. Cutting to 5 keeps position 4, so one letter can still
// be read and the next read raises. The inner blocks close the file before it is opened again.
TEST_F(FileStreamTest, CreateWriteReopenAndResize) {
  {
    TFileStream f(Path("a.bin"), fmCreate);
    f.WriteInt32(42);
    f.WriteText("xyz");
    EXPECT_EQ(f.Size(), 7);
  }
  {
    TFileStream f(Path("a.bin"), fmOpenReadWrite);
    EXPECT_EQ(f.ReadInt32(), 42);
    f.SetSize(5);
    EXPECT_EQ(f.Position(), 4);
    EXPECT_EQ(f.ReadChars(1), "x");
    EXPECT_THROW(f.ReadByte(), EStreamError);
  }
  TMemoryStream m;
  m.LoadFromFile(Path("a.bin"));
  EXPECT_EQ(m.Size(), 5);
  m.SaveToFile(Path("b.bin"));
  EXPECT_EQ(std::filesystem::file_size(Path("b.bin")), 5u);
}

TEST_F(FileStreamTest, OpenErrorsNameTheFile) {
  try {
    TFileStream f(Path("missing.bin"), fmOpenRead);
    FAIL() << "opened a missing file";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.bin"), std::string::npos);
  }
  // A file that can't be created raises another type than one that can't be opened; here the
  // folder is missing.
  EXPECT_THROW(TFileStream(Path("no/such/dir.bin"), fmCreate), EFCreateError);
  EXPECT_THROW(TMemoryStream().LoadFromFile(Path("missing.bin")), EFOpenError);
}

}  // namespace
