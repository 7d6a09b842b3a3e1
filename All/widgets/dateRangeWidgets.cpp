// Range-picking month calendar and the date range's pickers.
#include "All/widgets/dateRangeWidgets.h"

#include <QApplication>
#include <QTextCharFormat>

#include "All/widgets/zylControls.h"

// Lets a period be picked in a month calendar and carries it into a TDateRange, and from there
// into two date pickers. Clicks and activation go through Pick to SelectRange, the same path that
// callers use, which stores the period and has PaintRange colour it.
TMonthCalendar::TMonthCalendar(QWidget* parent) : QCalendarWidget(parent) {
  first_ = last_ = selectedDate();
  connect(this, &QCalendarWidget::clicked, this, [this](QDate d) { Pick(d); });
  connect(this, &QCalendarWidget::activated, this, [this](QDate d) { Pick(d); });
}

void TMonthCalendar::SetMultiSelect(bool value) {
  multiSelect_ = value;
  // A change of mode, either way, falls back to the first day.
  last_ = first_;
  PaintRange();
}

void TMonthCalendar::SelectRange(QDate first, QDate last) {
  // Keeps first_ <= last_. With the 10th picked, a shift-click on the 5th gives 5 to 10, and the
  // next shift-click extends from the 5th.
  if (last < first) std::swap(first, last);
  first_ = first;
  last_ = multiSelect_ ? last : first;
  setSelectedDate(first_);
  PaintRange();
}

void TMonthCalendar::Pick(QDate date) {
  if (multiSelect_ && (QApplication::keyboardModifiers() & Qt::ShiftModifier))
    SelectRange(first_, date);
  else
    SelectRange(date, date);
}

void TMonthCalendar::PaintRange() {
  // The old colours go first, while the painted dates still hold the previous period. Before the
  // first painting these are invalid and the loop does nothing.
  for (QDate d = paintedFirst_; d.isValid() && d <= paintedLast_; d = d.addDays(1))
    setDateTextFormat(d, QTextCharFormat());
  paintedFirst_ = first_;
  paintedLast_ = EndDate();
  QTextCharFormat marked;
  marked.setBackground(palette().highlight());
  marked.setForeground(palette().highlightedText());
  for (QDate d = paintedFirst_; d.isValid() && d <= paintedLast_; d = d.addDays(1))
    setDateTextFormat(d, marked);
}

void ReadCalendar(TDateRange& range, const TMonthCalendar* calendar) {
  ZYL_ASSERT(calendar != nullptr, "ReadCalendar zonder kalender");
  ZYL_ASSERT(calendar->MultiSelect(), "ReadCalendar vraagt een kalender met meervoudige selectie");
  range.SetRange(FromQDateTime(calendar->Date().startOfDay()),
                 FromQDateTime(calendar->EndDate().startOfDay()));
}

void WritePickers(const TDateRange& range, QDateTimeEdit* beginPicker, QDateTimeEdit* endPicker) {
  SetDateSilently(beginPicker, range.GetBegindatum());
  SetDateSilently(endPicker, range.GetEinddatum());
}

void WritePickersSilently(const TDateRange& range, QDateTimeEdit* beginPicker,
                          QDateTimeEdit* endPicker) {
  WritePickers(range, beginPicker, endPicker);
}
