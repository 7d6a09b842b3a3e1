// Update-check moments and their stored codes.
#include "All/checkUpdateTime.h"

#include "All/zylBase.h"
#include "All/zylFormat.h"

namespace {
constexpr int kFirstCode = 1000;
const char* const kCaptions[] = {"Handmatig", "Bij elk gebruik", "Elke dag", "Elke week",
                                 "Elke maand"};
constexpr int kCount = 5;
}  // namespace

int updateTime2Integer(TUpdateTime moment) {
  ZYL_ASSERT(moment >= 0 && moment < kCount, "Fout in updateTime2Integer");
  return kFirstCode + moment;
}

TUpdateTime Integer2UpdateTime(int code) {
  // A damaged setting falls back to a weekly check rather than stopping.
  return IsUpdateTimeCode(code) ? static_cast<TUpdateTime>(code - kFirstCode) : utElkeWeek;
}

std::string UpdateTimeText(TUpdateTime moment) {
  ZYL_ASSERT(moment >= 0 && moment < kCount, Format("Ongeldig updatemoment: %d", int{moment}));
  return kCaptions[moment];
}

bool IsUpdateTimeCode(int code) {
  return code >= kFirstCode && code < kFirstCode + kCount;
}
