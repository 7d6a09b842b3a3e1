// The consumption prints of a project (the list 2012, per week 2015, per
// month 2016): project letters whose consumption-lines marker is replaced by
// tables of the bookings at purchase prices; and the question which bookings
// to include when the project has extra work (1138).
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QRadioButton>
#include <QTextCursor>
#include <string>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/printpreview/core/verbruikOverzichtU.h"
#include "UI/printpreview/printPreViewFormU.h"

// One choice among option texts, as radio buttons.
class TchoseOptionForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TchoseOptionForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TchoseOptionForm(QWidget* owner = nullptr);
  // defaultIndex -1: none given, the last choice is remembered instead.
  int Execute(const std::string& caption, const std::string& message, int defaultIndex,
              const std::vector<std::string>& options);
  // -1 when nothing is chosen.
  int GetChosenIndex() const;
  void actOkExecute() override;
  QRadioButton* Option(int i) const { return buttons_.at(i); }
  QLabel* MessageLabel() const { return lblMsg_; }

 private:
  QLabel* lblMsg_;
  std::vector<QRadioButton*> buttons_;
};

// "Verbruik en meerwerk": 0 without extra work, 1 extra work only, 2 both.
class TKiesVerbruikMeerwerkForm : public TchoseOptionForm {
  ZYL_FORM(TKiesVerbruikMeerwerkForm, TchoseOptionForm, 1138)
 public:
  using TchoseOptionForm::TchoseOptionForm;
  // Raises "Onbekende keuze. Foutcode: %d" for another index.
  int GetKeuze() const;
};

// Writes the tables at the cursor in the marker's font (its defaults before
// any marker), each table with a painter of its own.
void SchilderVerbruikTabellen(QTextCursor& at, const TCharAttr& marker,
                              const TVerbruikTabellen& tabellen);
// The consumption print of the project's bookings that the choice includes
// (0 work order, 1 extra work, 2 both) at the cursor.
void SchilderProjectVerbruik(QTextCursor& at, const TCharAttr& marker, TProject& project,
                             TVerbruikPrint print, int keuze);

class TPrintPrevBaseVerbruikForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TPrintPrevBaseVerbruikForm, TprintPrevBasePrjForm, -1)
 public:
  explicit TPrintPrevBaseVerbruikForm(QWidget* owner = nullptr);

  int Execute(TPrjComp* project, TBrief* brief) override;
  // Asks which bookings to include when the project has extra work.
  int CanShow() override;
  virtual void PaintConsumptionAtMarker(QTextCursor& at, const TCharAttr& marker);

  int Keuze() const { return keuze_; }
  void SetKeuze(int keuze) { keuze_ = keuze; }

 protected:
  // Paints at every consumption marker.
  void PaintAtMarkers() override;
  // Which print the form makes.
  virtual TVerbruikPrint Print() const = 0;

 private:
  TPrjComp* verbruikProject_ = nullptr;  // not owned
  int keuze_ = 0;
};

class TPrintPrevProjVerbruikForm : public TPrintPrevBaseVerbruikForm {
  ZYL_FORM(TPrintPrevProjVerbruikForm, TPrintPrevBaseVerbruikForm, 2012)
 public:
  using TPrintPrevBaseVerbruikForm::TPrintPrevBaseVerbruikForm;

 protected:
  TVerbruikPrint Print() const override { return TVerbruikPrint::Lijst; }
};

class TPrintPrevProjVerbruikGBWeekForm : public TPrintPrevBaseVerbruikForm {
  ZYL_FORM(TPrintPrevProjVerbruikGBWeekForm, TPrintPrevBaseVerbruikForm, 2015)
 public:
  using TPrintPrevBaseVerbruikForm::TPrintPrevBaseVerbruikForm;

 protected:
  TVerbruikPrint Print() const override { return TVerbruikPrint::PerWeek; }
};

class TPrintPrevProjVerbruikGBMaandForm : public TPrintPrevBaseVerbruikForm {
  ZYL_FORM(TPrintPrevProjVerbruikGBMaandForm, TPrintPrevBaseVerbruikForm, 2016)
 public:
  using TPrintPrevBaseVerbruikForm::TPrintPrevBaseVerbruikForm;

 protected:
  TVerbruikPrint Print() const override { return TVerbruikPrint::PerMaand; }
};
