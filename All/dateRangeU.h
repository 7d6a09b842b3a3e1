// TDateRange: a period from a begin date to an end date as the user picks it
// for reports and time sheets, with its week and month numbers and captions.
// Both ends belong to the period ("van ... t/m ..."). The pickers and the
// calendar it is read from or written to are handled in All/widgets.
// Not thread-safe: one object per thread.
#pragma once

#include <string>

#include "All/Intlist.h"
#include "All/zylDates.h"

class TDateRange : public TObject {
  ZYL_CLASS(TDateRange, TObject)
 public:
  TDateRange() = default;
  TDateRange(TDateTime begin, TDateTime end) { SetRange(begin, end); }

  TDateTime GetBegindatum() const { return begin_; }
  TDateTime GetEinddatum() const { return end_; }

  // A begin after the end is stored swapped with the message
  // "Begindatum na einddatum"; otherwise the message is empty.
  void SetRange(TDateTime begin, TDateTime end, std::string& message);
  void SetRange(TDateTime begin, TDateTime end);
  // Refused (range unchanged, "Begindatum na einddatum") when after the end.
  void SetBegindatum(TDateTime date, std::string& message);
  // Refused (range unchanged, "Einddatum voor begindatum") when before the begin.
  void SetEinddatum(TDateTime date, std::string& message);
  virtual void Assign(const TDateRange& source);
  void AssignRange(const TDateRange& source, std::string& message);
  // 1 January to 31 December of the current year.
  void SetCurrentYear();

  // Whole days from the begin to the end.
  int DayCount() const;
  // Whether the moment falls on a day from the begin day up to and including
  // the end day.
  bool Contains(TDateTime dateTime) const;
  // Appends the month numbers, or ISO week numbers, of every day of the
  // period that the list does not hold yet, in the order of the days.
  void MonthNumbers(TIntList& list) const;
  void WeekNumbers(TIntList& list) const;

  // "van dd-mm-yyyy t/m dd-mm-yyyy".
  std::string Caption() const;
  // The week numbers in runs: 52,1-2 or 50-52,1-2.
  std::string WeekNumbersText() const;

 private:
  TDateTime begin_ = 0;
  TDateTime end_ = 0;
};

// "dd-mm-yyyy (weeknr. N)".
std::string DateWeekCaption(TDateTime date);
// "van <begin>  t/m <end>" with the week captions of both ends.
std::string DateRangeWeekCaption(const TDateRange& range);
