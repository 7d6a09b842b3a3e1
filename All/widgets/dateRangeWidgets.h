// The date range on screen: a month calendar in which a period can be picked
// (click a day, shift-click the last day), and the range read from it or
// written into two date pickers without their change handlers.
// Thread-safety: GUI thread only.
#pragma once

#include <QCalendarWidget>
#include <QDateTimeEdit>

#include "All/dateRangeU.h"

class TMonthCalendar : public QCalendarWidget {
 public:
  explicit TMonthCalendar(QWidget* parent = nullptr);

  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  // The picked period: Date() to EndDate() (one day without multi-select).
  QDate Date() const { return first_; }
  QDate EndDate() const { return multiSelect_ ? last_ : first_; }
  void SelectRange(QDate first, QDate last);

 private:
  void Pick(QDate date);
  void PaintRange();

  bool multiSelect_ = false;
  QDate first_, last_;
  QDate paintedFirst_, paintedLast_;
};

// Takes the period picked in a multi-select calendar (assertions).
void ReadCalendar(TDateRange& range, const TMonthCalendar* calendar);
// Both put the dates into the pickers with their change handlers detached.
void WritePickers(const TDateRange& range, QDateTimeEdit* beginPicker, QDateTimeEdit* endPicker);
void WritePickersSilently(const TDateRange& range, QDateTimeEdit* beginPicker,
                          QDateTimeEdit* endPicker);
