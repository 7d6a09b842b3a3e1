// Backup moments: stored codes both ways, captions and the refused codes.
#include "All/backupTime.h"

#include <gtest/gtest.h>

#include <tuple>

#include "All/zylBase.h"

namespace {

TEST(BackupTime, CodesAndCaptions) {
  const std::tuple<TBackupTime, int, const char*> cases[] = {
      {btHandmatig, 1000, "Handmatig"},
      {btNaElkGebruik, 1001, "Na elk gebruik"},
      {btElkeDag, 1002, "Elke dag"},
      {btElkeWeek, 1003, "Elke week"},
  };
  // Each row is checked in both directions, so a code changed on one side only shows up here. The
  // codes are stored values: renumbering them would change the meaning of saved settings.
  for (auto [moment, code, caption] : cases) {
    EXPECT_EQ(code, backupTime2Integer(moment));
    EXPECT_EQ(moment, Integer2BackupTime(code));
    EXPECT_EQ(caption, BackupTimeText(moment));
    EXPECT_TRUE(IsBackupTimeCode(code));
  }
  EXPECT_FALSE(IsBackupTimeCode(999));
  EXPECT_FALSE(IsBackupTimeCode(1004));
}

TEST(BackupTime, UnknownCodesAndMoments) {
  for (int code : {1004, 999, 0, -1000}) {
    try {
      Integer2BackupTime(code);
      // ADD_FAILURE lets the loop go on with the other codes, where FAIL would leave the test.
      ADD_FAILURE() << code;
    } catch (const Exception& e) {
      EXPECT_EQ(
          "Ongeldige codering voor wijze van backup maken: Codering: " + std::to_string(code) + " ",
          e.Message());
    }
  }
  try {
    backupTime2Integer(static_cast<TBackupTime>(4));
    ADD_FAILURE();
  } catch (const EZylAssertion& e) {
    // Position 0 means the message starts with this text; what follows it is left open.
    EXPECT_EQ(0u, e.Message().find("fout in backupTime2Integer"));
  }
  EXPECT_THROW(BackupTimeText(static_cast<TBackupTime>(-1)), EZylAssertion);
}

}  // namespace
