// An input for a date that may also be absent: a date picker while there is a
// date, a label while there is none, and a button that sets ("kies datum") or
// clears ("reset datum") the date.
// Thread-safety: GUI thread only.
#pragma once

#include <QDateTimeEdit>
#include <QLabel>
#include <QWidget>

#include "All/zylDates.h"
#include "compon/datumEditU.h"
#include "compon/zylButtons.h"

class TDateSelector : public QWidget {
 public:
  explicit TDateSelector(QWidget* parent = nullptr);

  // A date whose whole day equals that of EmptyDate (1 January 1800) counts
  // as no date.
  void Setdate(TDateTime date);
  // EmptyDate when there is no date.
  TDateTime Getdate() const;
  bool HasDate() const { return hasDate_; }
  int DateWidthPerc() const { return dateWidthPerc_; }
  void SetDateWidthPerc(int percent);
  void SetLabelAlign(Qt::Alignment alignment) {
    label_->setAlignment(alignment | Qt::AlignVCenter);
  }
  // The button when it can take the focus, else the selector.
  void SetFocus();

  // The picker and the button side by side, the button wide enough for
  // either caption.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

  TDatumEdit* Picker() const { return picker_; }
  TZylBitButton* Button() const { return button_; }
  QLabel* NoDateLabel() const { return label_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ArrangeControls();
  void ButtonClick();
  // The design's 90 pixels, or what the wider caption needs.
  int ButtonWidth() const;

  TDatumEdit* picker_;
  TZylBitButton* button_;
  QLabel* label_;
  int dateWidthPerc_ = 52;
  bool hasDate_ = false;
};
