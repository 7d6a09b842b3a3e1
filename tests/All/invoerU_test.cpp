// The data-entry marker file: only an exact first line switches the mode on.
#include "All/invoerU.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/tempFolder.h"
namespace fs = std::filesystem;

namespace {

// Writes the marker file in a scratch folder and checks whether InitInvoerModus switches the mode
// on. The mode is global and is decided only in that call, so a test calls it again after each
// change of the marker, and TearDown switches the mode off with an empty access text.
class InvoerModus : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(dir_ / "invoer"); }
  void TearDown() override { InitInvoerModus(dir_, ""); }
  void WriteMarker(const std::string& content) {
    std::ofstream(dir_ / "invoer" / "invoer.dat", std::ios::binary) << content;
  }
  TTempFolder tmp_;
  fs::path dir_{tmp_.Path()};
};

const char* const kAccess = "3x9=27";

TEST_F(InvoerModus, FirstLineMustEqualTheAccessText) {
  const std::pair<std::string, bool> cases[] = {
      {"3x9=27", true},
      {"3x9=27\n", true},
      {"3x9=27\r\nmeer", true},
      {"3x9=27 ", false},
      {" 3x9=27", false},
      {"3X9=27", false},
      {"3x9=2", false},
      {"\n3x9=27", false},
      {"", false},
      {"3x9=27" + std::string(100000, 'x'), false},
  };
  // Either line ending closes the first line, but a space or a change of case makes it different.
  // The last row begins with the right text and runs on, so matching a prefix is not enough.
  for (const auto& [content, on] : cases) {
    WriteMarker(content);
    InitInvoerModus(dir_, kAccess);
    EXPECT_EQ(on, IsInvoerModus()) << content.substr(0, 20);
    EXPECT_EQ(!on, IsNotInvoerModus());
  }
}

TEST_F(InvoerModus, AccessTextComesFromTheCaller) {
  WriteMarker("ander\n");
  InitInvoerModus(dir_, "ander");
  EXPECT_TRUE(IsInvoerModus());
  InitInvoerModus(dir_, kAccess);
  EXPECT_FALSE(IsInvoerModus());
  // A missing setting never opens the catalogue, not even for an empty line.
  WriteMarker("\n");
  InitInvoerModus(dir_, "");
  EXPECT_FALSE(IsInvoerModus());
}

TEST_F(InvoerModus, MissingOrUnreadableMarkerLeavesTheModeOff) {
  WriteMarker(kAccess);
  InitInvoerModus(dir_, kAccess);
  ASSERT_TRUE(IsInvoerModus());
  // The mode is on at this point, so a failed lookup must switch it off, not leave it as it was.
  InitInvoerModus(dir_ / "elders", kAccess);
  EXPECT_FALSE(IsInvoerModus());
  fs::remove(dir_ / "invoer" / "invoer.dat");
  // A folder with the marker's name exists but cannot be read as a file.
  fs::create_directory(dir_ / "invoer" / "invoer.dat");
  InitInvoerModus(dir_, kAccess);
  EXPECT_FALSE(IsInvoerModus());
}

}  // namespace
