// "Kies tijdvak": a period chosen as a week number of a year (the years with
// booked staff hours) or as a start and end date; the chooser remembers its
// mode, week and dates. And its variant as a step of the time-sheet wizard.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <string>

#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/wizardU.h"
#include "UI/weekstaat/core/datumRangeKeuzeU.h"

class TZylBitButton;

class TbaseDatumrangeForm : public TZylBaseForm {
  ZYL_FORM(TbaseDatumrangeForm, TZylBaseForm, -1)
 public:
  explicit TbaseDatumrangeForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }

  // Shows the chooser under the caption; the chosen period and mode come
  // back whatever the answer. Answers the modal result.
  int Execute(const std::string& caption, TDateTime& start, bool& weekModus, TDateTime& eind);

  // Every year from the first to the last booked staff-hours date (the
  // current year when none is booked); the first selected.
  void FillYears();
  // "1" up to the current week in the current year, else up to "53"; the
  // selected index is kept, at most the last.
  void FillWeeks();
  void UpdateControls();
  void LoadSettings() override;
  void SaveSettings() override;
  // The chosen state as the pickers and boxes show it.
  TDatumRangeKeuze Keuze() const;
  int GeselecteerdJaar() const;
  int GeselecteerdeWeek() const;
  bool Cancelled() const { return cancelled_; }

  void SluitenExecute();
  void AfbrekenExecute();
  void done(int result) override;

  QGroupBox* gbSelectiemethode;
  QRadioButton* rbWeekNrs;
  QRadioButton* rbData;
  QGroupBox* gbTijdvak;
  QLabel* lblWeekNr;
  QComboBox* cbmWeekNrs;
  QComboBox* cbJaren;
  QLabel* lblStart;
  QDateTimeEdit* dtpStart;
  QLabel* lblEnd;
  QDateTimeEdit* dtpEnd;
  QWidget* pnlBottom;

 protected:
  // The pickers take the first and last day of the selected week.
  void ToonGekozenWeek();
  void cbmWeekNrsClick();
  bool cancelled_ = false;
};

class TDatumRangeWizardForm : public TbaseDatumrangeForm, public TWizardStepForm {
  ZYL_FORM(TDatumRangeWizardForm, TbaseDatumrangeForm, 1115)
 public:
  explicit TDatumRangeWizardForm(QWidget* owner = nullptr);
  TStepState* GetStepState() override { return &state_; }
  // The chooser's run as a step: 2 cancelled, 1 next, 0 back, else 3.
  int Execute(const std::string& caption, TDateTime& start, bool& weekModus, TDateTime& eind);

  void actPrevExecute();
  void actNextExecute();
  TZylBitButton* btnAfbreken;
  TZylBitButton* btnVorige;
  TZylBitButton* btnVolgende;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TStepState state_;
};
