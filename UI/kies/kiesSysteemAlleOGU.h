// The modeless system chooser over all substrates that the calculation
// editor keeps beside its grid: the system current here is applied to a
// line when the user clicks the line's yellow system cell.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <functional>

#include "UI/baseForms/baseFrm.h"
#include "UI/kies/kiesSysteemBewerkingU.h"

class TkiesSysteemAlleOndergrondenForm : public TZylBaseForm {
  ZYL_FORM(TkiesSysteemAlleOndergrondenForm, TZylBaseForm, 1064)
 public:
  using TBijKeuze = std::function<void(TkiesSysteemAlleOndergrondenForm& form)>;
  using TBijSluiten = std::function<void()>;
  explicit TkiesSysteemAlleOndergrondenForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  // Shows the form modeless; ondergrond nullptr keeps the remembered one.
  void Execute(Tondergrond* ondergrond, TBijKeuze bijKeuze, TBijSluiten bijSluiten);
  // The system of the current row; nullptr when none.
  TSysteem* GetGekozen() const;
  Tondergrond* Ondergrond() const { return ondergrond_; }
  // A substrate picked in the combo (nullptr: "Alle").
  void KiesOndergrond(Tondergrond* ondergrond);

  QComboBox* cbOndergrond;
  QLabel* lblUitleg;
  TSortGrid* grSystemen;
  TZylBitButton* btnInfo;
  TZylBitButton* btnSluit;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void VulCombo();
  void Vul();
  void MeldKeuze();
  void CentreerSluit();

  Tondergrond* ondergrond_ = nullptr;
  TBijKeuze bijKeuze_;
  TBijSluiten bijSluiten_;
  QWidget* pnlZoek_;
  QLabel* lblOndergrond_;
};
