// Backup moments and their stored codes.
#include "All/backupTime.h"

#include "All/zylBase.h"
#include "All/zylFormat.h"

namespace {
// Converts backup moments to stored codes and captions by offset: btElkeDag is 2, so its code is
// 1002 and its caption is the third. The enum, the captions and kCount must therefore stay in
// step.
constexpr int kFirstCode = 1000;
const char* const kCaptions[] = {"Handmatig", "Na elk gebruik", "Elke dag", "Elke week"};
constexpr int kCount = 4;
}  // namespace

int backupTime2Integer(TBackupTime moment) {
  ZYL_ASSERT(moment >= 0 && moment < kCount, "fout in backupTime2Integer");
  return kFirstCode + moment;
}

TBackupTime Integer2BackupTime(int code) {
  // Checked before the cast, so no moment outside the captions can result.
  if (!IsBackupTimeCode(code))
    throw Exception(Format("Ongeldige codering voor wijze van backup maken: Codering: %d ", code));
  return static_cast<TBackupTime>(code - kFirstCode);
}

std::string BackupTimeText(TBackupTime moment) {
  ZYL_ASSERT(moment >= 0 && moment < kCount, Format("Ongeldig backupmoment: %d", int{moment}));
  return kCaptions[moment];
}

bool IsBackupTimeCode(int code) {
  return code >= kFirstCode && code < kFirstCode + kCount;
}
