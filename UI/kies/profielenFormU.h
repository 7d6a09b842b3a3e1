// The work profiles and their lines: choose the active profile, make, copy,
// empty and remove profiles, edit their name and description, pick a line's
// article.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QLabel>

#include "classes/calcEditor/regelVensters.h"
#include "UI/baseForms/baseFrm.h"
#include "classes/profielU.h"

class TSortGrid;
class QMenuBar;
class QToolBar;

class QGroupBox;

class TprofielenForm : public TZylBaseForm, public TProfielenVenster {
  ZYL_FORM(TprofielenForm, TZylBaseForm, 1012)
 public:
  explicit TprofielenForm(QWidget* owner = nullptr);
  ~TprofielenForm() override;
  bool FillsWorkArea() override { return false; }
  // profiel nullptr: the handler's active profile is shown first.
  int Execute(TprofielHandler& handler, Tprofiel* profiel);
  int ToonProfielen(TprofielHandler& handler, Tprofiel* profiel) override {
    return Execute(handler, profiel);
  }

  Tprofiel* Getoond() const { return profiel_; }
  TSortGrid* Grid() const { return grProfielRegels; }
  QAction* Actie(const std::string& naam) const;
  bool GetModified() override;
  bool SaveData() override;

  void Nieuw();
  void Kopieer();
  void VerwijderProfiel();
  void MaakLeeg();
  void VerwijderRegel();
  // The edit dialog for the name or the description of the shown profile.
  void BewerkProfiel(bool naam);
  // The article chooser for the line of the row.
  void KiesArtikel(int row);
  void KiesProfiel(Tprofiel* profiel, bool waarschuw);

  QComboBox* cbProfielen;
  QLabel* lblOmschrijving;
  TZylBitButton* EditMenuName;
  TZylBitButton* EditOmschrijving;
  TSortGrid* grProfielRegels;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void VulCombo();
  void VulRegels();
  void UpdateActies();
  void SlaHandlerOp();
  // The line of the current row, when it is one of the shown profile's.
  TProfielRegel* HuidigeRegel() const;

  QMenuBar* menu_;
  QToolBar* toolbar_;
  QLabel* lblNaam_;
  QLabel* lblOmschrijvingKop_;
  QGroupBox* gbProfiel_;
  QGroupBox* gbProfielRegel_;
  TprofielHandler* handler_ = nullptr;
  Tprofiel* profiel_ = nullptr;
  std::vector<QAction*> acties_;
};
