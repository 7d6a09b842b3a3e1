// Date ranges with their week and month numbers.
#include "All/dateRangeU.h"

#include <cmath>

#include "All/zylFormat.h"

namespace {

// Keeps a begin and an end with the begin never after the end, since SetRange swaps a reversed
// pair and the two single setters refuse one. The day walk behind the month and week numbers
// relies on that order. Captions are built from the stored ends and the collected week numbers.
const char* const kBeginAfterEnd = "Begindatum na einddatum";
const char* const kEndBeforeBegin = "Einddatum voor begindatum";

// The day of a moment is its whole part, also before day 0 where the
// fraction counts forward from midnight (-1.5 is 29 December 1899, 12:00).
double Day(TDateTime t) {
  return std::trunc(t);
}

// Calls f(dayDate) for every day of the range.
template <class F>
void ForEachDay(TDateTime begin, TDateTime end, F f) {
  // Times of day are dropped, so a period from 18:00 to 09:00 the next day visits both days.
  for (double d = Day(begin); d <= Day(end); d += 1)
    f(d);
}

}  // namespace

void TDateRange::SetRange(TDateTime begin, TDateTime end, std::string& message) {
  message.clear();
  // Whole moments are compared, so two times on the same day can be swapped too.
  if (begin > end) {
    std::swap(begin, end);
    message = kBeginAfterEnd;
  }
  begin_ = begin;
  end_ = end;
}

void TDateRange::SetRange(TDateTime begin, TDateTime end) {
  std::string ignored;
  SetRange(begin, end, ignored);
}

void TDateRange::SetBegindatum(TDateTime date, std::string& message) {
  message.clear();
  // Checked against the present end, so to move a period to later dates the end must be set first.
  if (date > end_) {
    message = kBeginAfterEnd;
    return;
  }
  begin_ = date;
}

void TDateRange::SetEinddatum(TDateTime date, std::string& message) {
  message.clear();
  if (date < begin_) {
    message = kEndBeforeBegin;
    return;
  }
  end_ = date;
}

void TDateRange::Assign(const TDateRange& source) {
  SetRange(source.begin_, source.end_);
}

void TDateRange::AssignRange(const TDateRange& source, std::string& message) {
  SetRange(source.begin_, source.end_, message);
}

void TDateRange::SetCurrentYear() {
  int year = CurrentYear();
  SetRange(EncodeDate(year, 1, 1), EncodeDate(year, 12, 31));
}

int TDateRange::DayCount() const {
  // The end day is not counted in: 1 to 3 January gives 2, and a single day gives 0.
  return static_cast<int>(Day(end_) - Day(begin_));
}

bool TDateRange::Contains(TDateTime dateTime) const {
  return Day(dateTime) >= Day(begin_) && Day(dateTime) <= Day(end_);
}

void TDateRange::MonthNumbers(TIntList& list) const {
  ForEachDay(begin_, end_, [&](double d) {
    int year = 0, month = 0, day = 0;
    // A period from November to February gives 11, 12, 1, 2: order of the days, not of the
    // numbers.
    if (TryDecodeDate(d, year, month, day) && list.IndexOf(month) < 0) list.Add(month);
  });
}

void TDateRange::WeekNumbers(TIntList& list) const {
  ForEachDay(begin_, end_, [&](double d) {
    int year = 0;
    int week = WeekNumber(d, year);
    if (list.IndexOf(week) < 0) list.Add(week);
  });
}

std::string TDateRange::Caption() const {
  return "van " + DateToDMYText(begin_) + " t/m " + DateToDMYText(end_);
}

std::string TDateRange::WeekNumbersText() const {
  TIntList weeks;
  WeekNumbers(weeks);
  std::string text;
  for (int i = 0; i < weeks.Count();) {
    // Extends the run while the next week is one higher. For 50, 51, 52, 1, 2 it stops at 52,
    // giving "50-52", and the next round adds ",1-2".
    int j = i;
    while (j + 1 < weeks.Count() && weeks[j + 1] == weeks[j] + 1)
      ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(weeks[i]);
    if (j > i) text += "-" + std::to_string(weeks[j]);
    i = j + 1;
  }
  return text;
}

std::string DateWeekCaption(TDateTime date) {
  int year = 0;
  return DateToDMYText(date) + " " + "(" + "weeknr. " + std::to_string(WeekNumber(date, year)) +
         ")";
}

std::string DateRangeWeekCaption(const TDateRange& range) {
  return Format("van %s  t/m %s", DateWeekCaption(range.GetBegindatum()),
                DateWeekCaption(range.GetEinddatum()));
}
