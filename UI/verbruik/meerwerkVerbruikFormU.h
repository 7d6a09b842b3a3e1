// The consumption window opened on a project's extra work: on top of the
// pages it records whether the extra work is billed as time and material or
// was accepted for a fixed amount, and then that amount and its invoice line.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "UI/verbruik/verbruikFormU.h"

class TmeerwerkVerbruikForm : public TregieWerkVerbruikForm {
  ZYL_FORM(TmeerwerkVerbruikForm, TregieWerkVerbruikForm, 1036)
 public:
  explicit TmeerwerkVerbruikForm(QWidget* owner = nullptr);

  void Initialise() override;

  // Whether the top panel is folded to its drop-down list.
  bool Collapsed() const { return collapsed_; }
  // Lays the top panel out and shows the project's fields (posted once at a
  // time, like the window's other messages).
  void PostToonAangenomen();
  void ToonAangenomen();

  QWidget* pnlMwAangenomen;
  QComboBox* cbMwAangenomen;
  QLabel* imgAangenomenUpDown;
  QLineEdit* edMwAangenomenRegel;
  QLineEdit* edMwAangenomenBedrag;

 protected:
  // Accepted extra work needs an amount of 0.02 or more and an invoice text
  // before the window closes; then the project takes both and is saved.
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AangenomenGekozen(int index);
  void BedragGewijzigd();

  bool collapsed_ = true;
  bool toonGepost_ = false;
};
