// The time sheets as the wizard's last step: a staff letter whose
// week-statement marker is replaced by the hours tables of the grouped
// entries: ungrouped (2006), per week (2007) or per month (2008). "Vorige"
// goes back to the subtotal step; "Sluit" finishes the wizard.
// Thread-safety: GUI thread only.
#pragma once

#include <memory>
#include <string>

#include "UI/baseForms/wizardU.h"
#include "UI/printpreview/printPrevLosBriefFormU.h"
#include "UI/weekstaat/core/weekstaatOpbouwU.h"

class TDateRange;
class TGewerktList;
class TZylBitButton;

class TprintPrevBaseWeekstaatForm : public TPrintPrevLosBriefForm, public TWizardStepForm {
  ZYL_FORM(TprintPrevBaseWeekstaatForm, TPrintPrevLosBriefForm, -1)
 public:
  explicit TprintPrevBaseWeekstaatForm(QWidget* owner = nullptr);
  ~TprintPrevBaseWeekstaatForm() override;
  TStepState* GetStepState() override { return &state_; }

  // Fills the letter for the grouped entries of the period (none owned) and
  // shows it; answers the modal result.
  int Execute(TBrief* brief, TGewerktList* groep, TDateRange* periode);
  virtual std::string GetReportTitle() { return "Gewerkt per week"; }
  // Which report the form makes.
  virtual int Soort() const { return wsWeek; }

  // The general macros, the week-statement table and the week numbers of
  // this form's period.
  void PrepareMacros() override;
  // The one-part template, merged, with the hours tables at its marker.
  void Fill() override;
  TDateRange* GetPeriode() const { return periode_; }
  TZylBitButton* VorigeButton() const { return btnVorige_; }
  void VorigeExecute();
  void done(int result) override;

 protected:
  void PaintAtMarkers() override;
  virtual void PaintHoursTable(const TCharAttr& marker);

 private:
  TStepState state_;
  TDateRange* periode_ = nullptr;
  TGewerktList* groep_ = nullptr;
  std::unique_ptr<TBaseMacro> weekNummers_;
  TZylBitButton* btnVorige_;
};

class TprintPrevWeekstaatNoneForm : public TprintPrevBaseWeekstaatForm {
  ZYL_FORM(TprintPrevWeekstaatNoneForm, TprintPrevBaseWeekstaatForm, 2006)
 public:
  explicit TprintPrevWeekstaatNoneForm(QWidget* owner = nullptr);
  std::string GetReportTitle() override { return WeekstaatRapportTitel(wsGeen); }
  int Soort() const override { return wsGeen; }
};

class TprintPrevWeekstaatWeekForm : public TprintPrevBaseWeekstaatForm {
  ZYL_FORM(TprintPrevWeekstaatWeekForm, TprintPrevBaseWeekstaatForm, 2007)
 public:
  explicit TprintPrevWeekstaatWeekForm(QWidget* owner = nullptr);
  std::string GetReportTitle() override { return WeekstaatRapportTitel(wsWeek); }
  int Soort() const override { return wsWeek; }
};

class TprintPrevWeekstaatMonthForm : public TprintPrevBaseWeekstaatForm {
  ZYL_FORM(TprintPrevWeekstaatMonthForm, TprintPrevBaseWeekstaatForm, 2008)
 public:
  explicit TprintPrevWeekstaatMonthForm(QWidget* owner = nullptr);
  std::string GetReportTitle() override { return WeekstaatRapportTitel(wsMaand); }
  int Soort() const override { return wsMaand; }
};
