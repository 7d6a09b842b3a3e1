// The interval arithmetic of progress objects.
#include "classes/progressInfoU.h"

#include <cmath>
#include <numeric>

#include "All/zylMoney.h"

namespace {

// The class library's Round: to the nearest integer, halves to even.
int64_t RoundToInt(double x) {
  // std::llrint follows the current rounding mode, which by default sends halves to the even
  // neighbour: 2.5 gives 2 and 3.5 gives 4.
  return std::llrint(x);
}

}  // namespace

// Scales both the percentage and the interval's width to fixed point, takes the percentage there,
// and returns to float only after adding the start. With interval 20..60, 50 per cent gives 20 of
// the width 40, so the position becomes 40.
void TBaseProgressInfo::SetPosition(float percent) {
  const TMoney part = MoneyPercentage(RoundToInt(static_cast<double>(percent) * MoneyScale),
                                      RoundToInt((static_cast<double>(end_) - start_) * MoneyScale),
                                      TPercentageAfronding::Opslag);
  position_ = static_cast<float>(
      static_cast<double>(RoundToInt(static_cast<double>(start_) * MoneyScale) + part) /
      MoneyScale);
}

void TBaseProgressInfo::Reset() {
  position_ = 0;
  start_ = 0;
  // The end becomes 0 here, not the 100 of a new object, so until an interval is set each
  // percentage maps to position 0.
  end_ = 0;
}

void TBaseProgressInfo::StartJob(const std::string& text, float jobStart, float jobEnd,
                                 int widthPercent) {
  (void)text;
  // Set before the window is placed: a rejected interval raises here and leaves the window as it
  // was. The position keeps its old value until the next SetPosition.
  SetInterval(jobStart, jobEnd);
  PlaceWindow(widthPercent);
}

void TBaseProgressInfo::SetMessage(const std::string& text) {
  (void)text;
  ShowWindowNow();
}

bool TBaseProgressInfo::Report(const std::string& text, float percent) {
  SetMessage(text);
  SetPosition(percent);
  return true;
}

void TBaseProgressInfo::SetInterval(float start, float end) {
  if (start > end)
    throw EProgressInterval(
        Format("Het begin van de voortgang (%.2f) ligt na het einde (%.2f)", start, end));
  start_ = start;
  end_ = end;
}

void splitCurrJobProgress(const TBaseProgressInfo& progress, const std::vector<int>& percentages,
                          TprogressIntervals& intervals) {
  ZYL_ASSERT(!percentages.empty(),
             "Er moet minimaal een percentage meegegeven worde nin splitCurrJobProgress");
  intervals.clear();
  if (percentages.size() == 1) {
    intervals.push_back(progress.Interval());
    return;
  }
  const int total = std::accumulate(percentages.begin(), percentages.end(), 0);
  ZYL_ASSERT(total == 100, Format("Het totale percentage is %d, maar moet 100 zijn", total));
  // Each end is carried over as the next start, so the parts join without gaps. Interval 20..60
  // with 25 and 75 has width 40 and gives 20..30 and 30..60.
  const float width = progress.JobEnd() - progress.JobStart();
  float start = progress.JobStart();
  for (int percentage : percentages) {
    const float end = start + width * static_cast<float>(percentage) / 100;
    intervals.push_back({start, end});
    start = end;
  }
}
