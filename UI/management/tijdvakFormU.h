// The period chooser embedded in the results windows: a start and an end
// date that never cross, and "Dit jaar".
// Thread-safety: GUI thread only.
#pragma once

#include <QDateTimeEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "All/dateRangeU.h"

class TTijdVakForm : public QWidget {
 public:
  explicit TTijdVakForm(QWidget* parent);

  // Keeps the callback (may be empty), called after every change.
  void Execute(std::function<void()> onChange);
  void SetPeriode(const TDateRange& range);
  void GetPeriode(TDateRange& range) const;
  TDateTime GetStartDatum() const;
  TDateTime GetEindDatum() const;
  void DitJaar();

  QDateTimeEdit* StartPicker() const { return edStartDate_; }
  QDateTimeEdit* EindPicker() const { return edEndDate_; }

 private:
  void StartGewijzigd();
  void EindGewijzigd();

  QDateTimeEdit* edStartDate_;
  QDateTimeEdit* edEndDate_;
  QPushButton* btnThisYear_;
  std::function<void()> onChange_;
};
