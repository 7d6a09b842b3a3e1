// The hours page of the consumption window: one staff-hours booking per row,
// and the dialog that books the same time for several staff members over a
// range of days at once ("Nieuw" on the page opens it).
// Thread-safety: GUI thread only.
#pragma once

#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/verbruik/baseVerbruikFormU.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TMonthCalendar;
class Tpersoneel;
class TVerbruikPersoneel;

class TUurVerbruikMeerPersoneelForm : public TZylBaseDialogForm {
  ZYL_FORM(TUurVerbruikMeerPersoneelForm, TZylBaseDialogForm, 1068)
 public:
  explicit TUurVerbruikMeerPersoneelForm(QWidget* owner = nullptr);

  // On return the list holds the checked staff members. Cancel without a
  // dialog when nobody is in service (after offering the staff window).
  int Execute(std::vector<Tpersoneel*>& personeel);
  double TijdPerDag() const;  // minutes
  TDateTime Datum() const;
  // The days to book, weekends left out as ticked.
  std::vector<int> GetDagen() const;

  void LoadSettings() override;
  void SaveSettings() override;
  void Initialise() override;

  QListWidget* PersoneelLijst() const { return lbPersoneel; }
  TMonthCalendar* Calendar() const { return calendar; }
  QCheckBox* Zaterdag() const { return cbZaterdag; }
  QCheckBox* Zondag() const { return cbZondag; }
  QLineEdit* Uren() const { return edUren; }
  QLineEdit* Minuten() const { return edMinuten; }
  QLabel* Weeknummers() const { return lblWeeknrs; }
  void Ok();
  void Afbreken();
  void ToonWeeknummers();

 private:
  // The message of the first time field at fault (focus put there); empty
  // when both are valid.
  bool CheckTijd();
  std::vector<Tpersoneel*> Aangevinkt() const;

  bool cancelled_ = false;
  QListWidget* lbPersoneel;
  TMonthCalendar* calendar;
  QCheckBox* cbZaterdag;
  QCheckBox* cbZondag;
  QLineEdit* edUren;
  QLineEdit* edMinuten;
  QLabel* lblWeeknrs;
};

class TVerbruikPersoneelForm : public TbaseVerbruikForm {
  ZYL_FORM(TVerbruikPersoneelForm, TbaseVerbruikForm, -1)
 public:
  explicit TVerbruikPersoneelForm(QWidget* owner = nullptr);

  TSortStyle GetSortStyleRegie(int col) override;
  TSortStyle GetSortStyle(int col) override;
  void SetupColumns() override;
  void ShowRow(int row) override;
  TBaseVerbruik* CreateVerbruik() override;
  int GetDateColumn() override { return IsRegie() ? 2 : 1; }
  int NewRowColumn() override { return IsRegie() ? 1 : 2; }
  TFloatList getDefaultColWidths() override;
  void Fill() override;
  // Books through the multi-staff dialog; the last booking made.
  TBaseVerbruik* NewVerbruik() override;

  TVerbruikPersoneel* RowBooking(int row) const;

 private:
  // Checks and stores a typed cell; false refuses the edit.
  bool ValidateCell(int col, int row, std::string& text);
};
