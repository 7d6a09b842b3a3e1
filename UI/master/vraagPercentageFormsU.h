// The percentage questions of the price grid: by how much every purchase
// price goes up, and which margin every article gets. The last answer of
// each question is remembered (clamped to -1000 .. 10000 when shown).
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <string>

#include "All/zylMoney.h"
#include "UI/baseForms/baseDialogFormU.h"

class TbaseVraagPercentageForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TbaseVraagPercentageForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TbaseVraagPercentageForm(QWidget* owner = nullptr);
  // The modal result; the percentage is 0 when the text is no valid amount.
  int Execute(const std::string& caption, const std::string& vraag, TMoney& percentage);

  void LoadSettings() override;
  void SaveSettings() override;

  QLabel* lblVraag;
  QLineEdit* edPerc;

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TvraagInkoopPercentageForm : public TbaseVraagPercentageForm {
  ZYL_FORM(TvraagInkoopPercentageForm, TbaseVraagPercentageForm, 1092)
 public:
  explicit TvraagInkoopPercentageForm(QWidget* owner = nullptr);
  // With the question's own caption and text.
  int Vraag(TMoney& percentage);
};

class TvraagVerkoopPercentageForm : public TbaseVraagPercentageForm {
  ZYL_FORM(TvraagVerkoopPercentageForm, TbaseVraagPercentageForm, 1091)
 public:
  explicit TvraagVerkoopPercentageForm(QWidget* owner = nullptr);
  int Vraag(TMoney& percentage);
};
