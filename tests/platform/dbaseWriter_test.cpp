// dBase III tables read back byte by byte, and files replaced only when
// complete.
#include "platform/dbaseWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/tempFolder.h"
#include "platform/replaceFile.h"

namespace {

// Binary mode keeps each byte as it was written, line ends included. A file that cannot be opened
// reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A char may be signed, so without the cast a byte from 0x80 up could come out negative. An index
// past the end throws.
int Byte(const std::string& s, size_t i) {
  return static_cast<unsigned char>(s.at(i));
}

}  // namespace

TEST(DbfWriter, HeaderDescriptorsRecordsAndEndMarks) {
  TTempFolder tmp;
  platform::DbfWriter dbf({{"code", 5}, {"VollNaam", 6}}, {2024, 3, 9});
  dbf.AddRecord({"K1", "van Dijk"});
  dbf.AddRecord({"K22222", "Jé"});
  const std::string path = tmp / "klanten.dbf";
  dbf.Finish(path);
  const std::string f = ReadAll(path);

  // 32 bytes of header, 32 for each of the two fields and one end mark: 97.
  const size_t header = 32 + 2 * 32 + 1;
  // Two records of 12 bytes and the closing byte follow: 97 + 24 + 1 = 122.
  ASSERT_EQ(f.size(), header + 2 * 12 + 1);
  EXPECT_EQ(Byte(f, 0), 0x03);
  EXPECT_EQ(Byte(f, 1), 124);  // 2024 - 1900
  EXPECT_EQ(Byte(f, 2), 3);
  EXPECT_EQ(Byte(f, 3), 9);
  // The counts are stored with the lowest byte first, so they are put together by hand, whatever
  // the machine's byte order.
  EXPECT_EQ(Byte(f, 4) | Byte(f, 5) << 8 | Byte(f, 6) << 16 | Byte(f, 7) << 24, 2);
  EXPECT_EQ(Byte(f, 8) | Byte(f, 9) << 8, static_cast<int>(header));
  EXPECT_EQ(Byte(f, 10) | Byte(f, 11) << 8, 12);  // flag + 5 + 6
  for (size_t i = 12; i < 32; ++i)
    EXPECT_EQ(Byte(f, i), 0) << i;
  // Field descriptors: the name padded with NUL to 11 bytes, 'C', the width.
  EXPECT_EQ(f.substr(32, 11), std::string("code\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(f[32 + 11], 'C');
  EXPECT_EQ(Byte(f, 32 + 16), 5);
  EXPECT_EQ(Byte(f, 32 + 17), 0);
  // The length 11 is needed: without it the string would stop at the first NUL and the padding
  // would not be compared.
  EXPECT_EQ(f.substr(64, 11), std::string("VollNaam\0\0\0", 11));
  EXPECT_EQ(Byte(f, 64 + 16), 6);
  EXPECT_EQ(Byte(f, header - 1), 0x0D);
  // Records: a blank deletion flag, then the fields padded or cut (never
  // inside a character).
  EXPECT_EQ(f.substr(header, 12), " K1   van Di");
  // "K22222" is cut to its five bytes. "Jé" takes three bytes in UTF-8, so three blanks fill the
  // field of six.
  EXPECT_EQ(f.substr(header + 12, 12), " K2222J\xC3\xA9   ");
  EXPECT_EQ(Byte(f, f.size() - 1), 0x1A);
}

TEST(DbfWriter, FieldsTheFormatCannotHoldAreRefused) {
  EXPECT_THROW(platform::DbfWriter({}, {2024, 1, 1}), std::invalid_argument);
  // The name has 11 letters, which would leave no room for a closing NUL in the 11 bytes of the
  // descriptor.
  EXPECT_THROW(platform::DbfWriter({{"elfletters1", 5}}, {2024, 1, 1}), std::invalid_argument);
  EXPECT_THROW(platform::DbfWriter({{"code", 0}}, {2024, 1, 1}), std::invalid_argument);
  // The year is stored as a byte counted from 1900, so 1899 would be -1.
  EXPECT_THROW(platform::DbfWriter({{"code", 5}}, {1899, 1, 1}), std::invalid_argument);
  platform::DbfWriter dbf({{"code", 5}}, {2024, 1, 1});
  EXPECT_THROW(dbf.AddRecord({"a", "b"}), std::invalid_argument);
}

TEST(ReplacingFile, AFileAppearsOnlyWhenCommittedAndAFailureLeavesNothing) {
  TTempFolder tmp;
  const std::string path = tmp / "uit.txt";
  tmp.WriteFile("uit.txt", "oud");
  {
    platform::TReplacingFile file(path);
    file.Write("nieuw");
    // Until Commit the new text is kept apart from the target, and a reader still sees the old
    // file.
    EXPECT_EQ(ReadAll(path), "oud");
  }  // dropped without commit
  EXPECT_EQ(ReadAll(path), "oud");
  // Only uit.txt is left: the dropped object removed its temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 1);
  {
    platform::TReplacingFile file(path);
    file.Write("nieuw");
    file.Commit();
  }
  EXPECT_EQ(ReadAll(path), "nieuw");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 1);

  // Missing folders are not made, and the error comes at construction, before anything is written.
  EXPECT_THROW(platform::TReplacingFile(tmp / "geen/map/uit.txt"), platform::EFileWriteError);
  platform::DbfWriter dbf({{"code", 5}}, {2024, 1, 1});
  EXPECT_THROW(dbf.Finish(tmp / "geen/uit.dbf"), platform::EFileWriteError);
  // A target that is a folder: the rename fails and the temporary file goes.
  tmp.MakeDir("map.dbf");
  EXPECT_THROW(dbf.Finish(tmp / "map.dbf"), platform::EFileWriteError);
  // The two entries are uit.txt and the folder map.dbf, so the failed Finish left no third one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 2);
}
