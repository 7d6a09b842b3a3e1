// Numbered resources and zip entries read from memory.
#include "platform/resources.h"

#include <gtest/gtest.h>

#include "platform/zipFixture.h"

namespace {

// Covers two ways to get at bytes in memory: by number, once a registrar has announced them, and
// by entry name from a zip archive held in a string. ReadZipEntry answers with a result and fills
// the contents and an error text, and the tests check that these three agree.
TEST(Resources, RegisteredBytesAreFoundByNumber) {
  // Static like the registrar and made before it, so the bytes are still there when the registrar
  // is destroyed.
  static const std::string bytes = "abc";
  static platform::ResourceRegistrar reg(4711, bytes);
  ASSERT_TRUE(platform::FindResource(4711));
  EXPECT_EQ(*platform::FindResource(4711), "abc");
  EXPECT_FALSE(platform::FindResource(4712));
}

TEST(Resources, ZipEntriesAreFoundWithoutRegardToCaseOrSeparator) {
  const std::string zip = StoredZip({{"tekstSplash.rtf", "{\\rtf1 hallo}"}, {"map/b.txt", "bee"}});
  struct Case {
    std::string entry;
    platform::ZipEntryResult result;
    std::string contents;
  } cases[] = {
      {"tekstSplash.rtf", platform::ZipEntryResult::Found, "{\\rtf1 hallo}"},
      {"TEKSTSPLASH.RTF", platform::ZipEntryResult::Found, "{\\rtf1 hallo}"},
      {"map\\b.txt", platform::ZipEntryResult::Found, "bee"},
      {"c.txt", platform::ZipEntryResult::NotFound, ""},
  };
  for (const Case& c : cases) {
    // Starts with old text to show that a missing entry empties the contents; the error text stays
    // empty, since a missing entry is no damage.
    std::string contents = "old", error;
    EXPECT_EQ(platform::ReadZipEntry(zip, c.entry, contents, error), c.result) << c.entry;
    EXPECT_EQ(contents, c.contents) << c.entry;
    EXPECT_EQ(error, "");
  }
}

TEST(Resources, DamagedArchivesAreReported) {
  std::string zip = StoredZip({{"a.txt", "hello"}});
  std::string contents, error;
  EXPECT_EQ(platform::ReadZipEntry("no zip at all", "a.txt", contents, error),
            platform::ZipEntryResult::BadArchive);
  EXPECT_FALSE(error.empty());
  // The entry is stored uncompressed, so its text can be found and changed in place. "jello" has
  // the same length as "hello", which leaves only the checksum to tell.
  zip[zip.find("hello")] = 'j';  // the CRC no longer fits
  EXPECT_EQ(platform::ReadZipEntry(zip, "a.txt", contents, error),
            platform::ZipEntryResult::BadArchive);
  EXPECT_EQ(contents, "");
  // A zip's directory is located from a record at its end, which the first half lacks.
  EXPECT_EQ(platform::ReadZipEntry(zip.substr(0, zip.size() / 2), "a.txt", contents, error),
            platform::ZipEntryResult::BadArchive);
}

}  // namespace
