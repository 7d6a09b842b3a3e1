// The time-sheet wizard: a period with booked staff hours, the staff members
// (skipped when only one has hours), the kind of subtotals the period
// allows, and the report as a preview of the kind's letter. The staff window
// and the main menu open it by its name through the form registry.
// Thread-safety: GUI thread only.
#pragma once

#include <cstdint>

#include "All/dateRangeU.h"
#include "UI/baseForms/wizardU.h"
#include "classes/gewerktU.h"
#include "classes/personeelU.h"

class TBrief;

class TWeekstatenwizard : public Twizard {
 public:
  explicit TWeekstatenwizard(QObject* owner = nullptr);
  ~TWeekstatenwizard() override;

  // Runs the wizard when the session has staff; otherwise says there is
  // none. Answers 1.
  int Execute();
  void SetUp() override;
  void Restart() override;
  // Going back drops exactly one step form.
  void Back() override;

  int PeriodStep();
  int StaffStep();
  int SubtotalStep();
  int ReportStep();
  // Every session staff member's hours in the period, into the cleared list.
  void LoadHours();
  // The distinct staff members of the loaded hours, in order of appearance.
  void CollectStaffWithHours();
  // The letter of the kind (306 none, 307 week, 308 month).
  void ChooseLetter(int soort);

  const TDateRange& Periode() const { return periode_; }
  const TPersoneelList& PersoneelMetUren() const { return metUren_; }
  const TPersoneelList& GekozenPersoneel() const { return gekozen_; }
  const TGroupByPersProjTijdVak& Groep() const { return groep_; }
  uint8_t ToegestaneSoorten() const { return toegestaan_; }
  TBrief* Brief() const { return brief_; }

 private:
  TDateRange periode_;
  TPersoneelList metUren_;
  TPersoneelList gekozen_;
  TGewerktListO uren_;
  TGroupByPersProjTijdVakO groep_;
  uint8_t toegestaan_ = 0;
  TBrief* brief_ = nullptr;
};

// The registry's "TWeekstatenwizard": a window never seen that runs the
// wizard once shown modally and ends with its answer.
class TWeekstatenwizardStarter : public TWizardStarter {
 public:
  static TFormClass StaticFormClass();
  TFormClass FormClass() const override { return StaticFormClass(); }
  explicit TWeekstatenwizardStarter(QWidget* owner = nullptr);

 protected:
  int RunWizard() override;
};
