// Replays the file-image fuzzer's corpus (seeds and every finding kept there)
// through the same harness, so a damaged file that once crashed the engine
// keeps raising its error instead. Beside the hand-made cases of
// kluisDamage_test.cpp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fileFuzzHarness.h"

namespace {

std::filesystem::path CorpusFolder() {
  const char* root = std::getenv("ZYL_TEST_SOURCE");
  std::filesystem::path source = root ? std::filesystem::path(root)
                                      : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
  return source / "fuzz" / "filecorpus";
}

void ExpectWalkedClean(const filefuzz::TRunResult& r, const std::string& what) {
  EXPECT_EQ(r.exclusiveError, 0) << what;
  EXPECT_EQ(r.sharedError, 0) << what;
  EXPECT_GT(r.records, 0) << what;
}

// Seeds are undamaged tables: they open and read through without an error,
// so the damaged inputs made from them reach as far as the damage allows.
TEST(FileFuzzCorpus, EveryInputRunsAndSeedsRunClean) {
  const std::filesystem::path dir = CorpusFolder();
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int inputs = 0, seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const filefuzz::TRunResult r = filefuzz::RunFileImageInput(data.str());
    if (name.starts_with("seed-")) {
      ExpectWalkedClean(r, name);
      ++seeds;
    }
    ++inputs;
  }
  EXPECT_GT(seeds, 0);
  EXPECT_GT(inputs, seeds);
}

// The seeds as the engine makes them today walk clean too, with and without
// the index file (rebuilt) and with small caches.
TEST(FileFuzzCorpus, FreshSeedsRunClean) {
  int64_t blobBytes = 0;
  for (const auto& [name, input] : filefuzz::MakeSeeds()) {
    filefuzz::TImages images = filefuzz::DecodeInput(input);
    for (uint8_t flags : {0, int(filefuzz::kNoIndexFile), int(filefuzz::kSmallBuffers)}) {
      images.flags = flags;
      const filefuzz::TRunResult r = filefuzz::RunImages(images);
      ExpectWalkedClean(r, name + " flags " + std::to_string(flags));
      blobBytes += r.blobBytes;
    }
  }
  EXPECT_GT(blobBytes, 0) << "the seeds' BLOBs are read";
}

}  // namespace
