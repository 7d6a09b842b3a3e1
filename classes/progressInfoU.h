// Progress of long jobs, told without knowing who shows it: a job reports per
// cent of its own work, and the progress object maps that into the interval of
// the whole task its caller gave it, so nested jobs each count 0..100 while
// one window moves steadily. The windows that show it belong to the user
// interface, which derives from TBaseProgressInfo.
// Thread-safety: one thread at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "All/zylBase.h"
#include "All/zylFormat.h"

// A part of the window's 0..100 scale.
struct TJobInterval {
  float Start = 0;
  float End = 0;
  bool operator==(const TJobInterval&) const = default;
};
using TprogressIntervals = std::vector<TJobInterval>;

class TProgressInfoIntf : public TObject {
  ZYL_CLASS(TProgressInfoIntf, TObject)
 public:
  // Per cent of the current job.
  virtual void SetPosition(float percent) = 0;
  virtual void Reset() = 0;
};

// Raised for an interval whose start lies beyond its end.
class EProgressInterval : public EZylException {
  using EZylException::EZylException;
};

class TBaseProgressInfo : public TProgressInfoIntf {
  ZYL_CLASS(TBaseProgressInfo, TProgressInfoIntf)
 public:
  // Position 0, interval 0..100.
  TBaseProgressInfo() = default;

  // position := start + percent × (end − start) / 100, worked out in fixed
  // point with four decimals; positions are not limited.
  void SetPosition(float percent) override;
  // Position, start and end become 0: a job must set an interval again.
  void Reset() override;

  // The pause after each step of the window; none without a window.
  virtual int GetStepDelay() const { return 0; }
  virtual void SetStepDelay(int milliseconds) { (void)milliseconds; }

  // Sets the interval; a window becomes the per cent of the screen width and
  // is centred horizontally.
  virtual void StartJob(const std::string& text, float jobStart, float jobEnd, int widthPercent);
  // Shows the window (when there is one) with the text at once.
  virtual void SetMessage(const std::string& text);
  template <class... Args>
  void SetMessageFmt(std::string_view format, const Args&... args) {
    SetMessage(Format(format, args...));
  }
  virtual void HideWindow() {}

  // SetMessage, then SetPosition; always true (the start-up's progress
  // callback, which may also stop the loading).
  bool Report(const std::string& text, float percent);

  // A start beyond the end raises EProgressInterval and keeps the interval;
  // equal values are a job that moves nothing.
  void SetInterval(float start, float end);
  void SetIntervalRec(const TJobInterval& interval) { SetInterval(interval.Start, interval.End); }

  float Position() const { return position_; }
  float JobStart() const { return start_; }
  float JobEnd() const { return end_; }
  TJobInterval Interval() const { return {start_, end_}; }

 protected:
  // The window's part of StartJob and SetMessage; nothing without a window.
  virtual void PlaceWindow(int widthPercent) { (void)widthPercent; }
  virtual void ShowWindowNow() {}

 private:
  float position_ = 0;
  float start_ = 0;
  float end_ = 100;
};

// Splits the progress object's current interval into consecutive parts of the
// given percentages. One percentage gives the current interval whatever it
// says; more must add up to 100 (assertion "Het totale percentage is %d, maar
// moet 100 zijn"); none is an assertion failure.
void splitCurrJobProgress(const TBaseProgressInfo& progress, const std::vector<int>& percentages,
                          TprogressIntervals& intervals);
