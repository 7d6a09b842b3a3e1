// "Projectprijzen of standaardprijzen?": for each price item in which the
// earlier project differs from today's standard, the user keeps the
// project's value or takes the standard; "?" explains the difference in a
// text window.
// Thread-safety: GUI thread only.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/wizard/stapFormU.h"
#include "classes/prijsVergelijkingU.h"

class TProject;

// A text shown in a memo with "Ok".
class TBigInfoForm : public TZylBaseForm {
  ZYL_FORM(TBigInfoForm, TZylBaseForm, -1)
 public:
  explicit TBigInfoForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  int Execute(const std::string& caption, const std::string& text);
  QPlainTextEdit* Memo;
  TZylBitButton* btnOk;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class TchoseWhatToCopyPrijsItemsForm : public TNieuwProjectStapForm {
  ZYL_FORM(TchoseWhatToCopyPrijsItemsForm, TNieuwProjectStapForm, 1127)
 public:
  explicit TchoseWhatToCopyPrijsItemsForm(QWidget* owner = nullptr);
  // One row per differing item; the items in the set start on the source's
  // side. Out: the items left on the source's side after a close with
  // modal result 1 or 6, else none. The source gives the project's values.
  int Execute(TProjectPrijzenStandardPrijzen* vergelijking, TProject& bron,
              TVerschilSoorten& items);

  // The rows, in their order: the panel's item and its three controls.
  struct TPrijsRij {
    int item;
    QWidget* paneel;
    QRadioButton* bron;
    QRadioButton* standaard;
    QPushButton* uitleg;  // nullptr for items without an explanation
  };
  const std::vector<TPrijsRij>& Rijen() const { return rijen_; }
  // The text "?" shows for the item.
  std::string UitlegTekst(int item) const;
  void ToonUitleg(int item);
  void ArrangeControls() override;

 private:
  void BouwRijen(TProject& bron, TVerschilSoorten items);
  TVerschilSoorten Gekozen() const;

  TProjectPrijzenStandardPrijzen* vergelijking_ = nullptr;
  QWidget* koppen_;
  QWidget* rijPaneel_;
  std::vector<TPrijsRij> rijen_;
};
