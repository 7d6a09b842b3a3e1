// Stored sizes of the settings record per version.
#include "All/settingsVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsVersion, RecordSizes) {
  const std::pair<int64_t, int> cases[] = {
      {100, 752},  {149, 752},   {150, 768},  // 1.5 rounds to 2
      {200, 768},  {250, 768},                // 2.5 rounds to 2 as well
      {300, 1088}, {400, 1096},  {500, 1097}, {600, 1104},  {800, 1104},
      {900, 1112}, {1000, 1112}, {0, 1112},   {-100, 1112}, {INT64_MAX, 1112},
  };
  for (auto [version, size] : cases)
    EXPECT_EQ(size, SettingsRecordSize(version)) << version;
  EXPECT_EQ(1112, SettingsRecordSize(CurrentSettingsVersion));
}

}  // namespace
