/*
 * Lets the user pick a start and an end date and keeps them in order: the date just changed wins
 * and the other one moves along. Changes by the user and by the year button are passed on through
 * the callback given to Execute.
 */
#include "UI/management/tijdvakFormU.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include "All/widgets/dateRangeWidgets.h"
#include "All/widgets/zylControls.h"
#include "compon/datumEditU.h"
#include "compon/guardedU.h"

TTijdVakForm::TTijdVakForm(QWidget* parent)
    : QWidget(parent),
      edStartDate_(NieuweDagKiezer(this, "edStartDate")),
      edEndDate_(NieuweDagKiezer(this, "edEndDate")),
      btnThisYear_(new QPushButton(QStringLiteral("Dit jaar"), this)) {
  btnThisYear_->setObjectName(QStringLiteral("btnThisYear"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edStartDate_, 0, Qt::AlignHCenter);
  layout->addWidget(edEndDate_, 0, Qt::AlignHCenter);
  layout->addWidget(btnThisYear_, 0, Qt::AlignHCenter);
  Guarded::connect(edStartDate_, &QDateTimeEdit::dateChanged, this, [this] { StartGewijzigd(); });
  Guarded::connect(edEndDate_, &QDateTimeEdit::dateChanged, this, [this] { EindGewijzigd(); });
  Guarded::connect(btnThisYear_, &QPushButton::clicked, this, [this] { DitJaar(); });
}

void TTijdVakForm::Execute(std::function<void()> onChange) {
  onChange_ = std::move(onChange);
  show();
}

void TTijdVakForm::SetPeriode(const TDateRange& range) {
  WritePickersSilently(range, edStartDate_, edEndDate_);
}

void TTijdVakForm::GetPeriode(TDateRange& range) const {
  range.SetRange(GetStartDatum(), GetEindDatum());
}

// Gives the date at midnight: Qt replaces the invalid QTime() by 00:00 when the date is valid.
TDateTime TTijdVakForm::GetStartDatum() const {
  return FromQDateTime(QDateTime(edStartDate_->date(), QTime()));
}

TDateTime TTijdVakForm::GetEindDatum() const {
  return FromQDateTime(QDateTime(edEndDate_->date(), QTime()));
}

void TTijdVakForm::DitJaar() {
  TDateRange jaar;
  jaar.SetCurrentYear();
  SetPeriode(jaar);
  // The pickers were written silently, so the callback is called here.
  if (onChange_) onChange_();
}

void TTijdVakForm::StartGewijzigd() {
  if (edStartDate_->date() > edEndDate_->date()) {
    // With the start set to 10 May and the end on 1 May, the end becomes 10 May. Blocking its
    // signal keeps EindGewijzigd from calling the callback a second time.
    const QSignalBlocker stil(edEndDate_);
    edEndDate_->setDate(edStartDate_->date());
  }
  if (onChange_) onChange_();
}

void TTijdVakForm::EindGewijzigd() {
  if (edEndDate_->date() < edStartDate_->date()) {
    const QSignalBlocker stil(edStartDate_);
    edStartDate_->setDate(edEndDate_->date());
  }
  if (onChange_) onChange_();
}
