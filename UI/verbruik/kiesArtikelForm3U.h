// The article chooser of the consumption pages: the articles of the project's
// calculation, all articles or the ones chosen most often before, narrowed by
// a search text, a supplier and a main article group; several may be chosen.
// Each use counts its chosen articles in the remembered last chosen list.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "UI/kies/kiesIDObjectFormU.h"
#include "classes/artikelU.h"

class TBaseVerbruikHandler;

class TKiesArtikelForm3 : public TKiesIDObjectForm {
  ZYL_FORM(TKiesArtikelForm3, TKiesIDObjectForm, 1037)
 public:
  explicit TKiesArtikelForm3(QWidget* owner = nullptr);

  // Answers the modal result; the chosen articles are read afterwards.
  int Execute(TBaseVerbruikHandler* handler, bool several);
  // Appends the articles of the selected items.
  void GetSelectedArtikelen(TArtikelList& list) const;

  void LoadSettings() override;
  void SaveSettings() override;
  // The chooser keeps its own state in LoadSettings and SaveSettings.
  void RestoreSelection() override {}
  void StoreSelection() override {}
  // Builds the offered list from the source and the filters and shows it.
  void ClearItems() override;

  const TartikelGekozenList& LaatstGekozen() const { return laatstGekozen_; }
  TartikelGekozenList& LaatstGekozen() { return laatstGekozen_; }

  QWidget* pnlTop;
  QGroupBox* gbArtikelen;
  QRadioButton* rbJustInOfferte;
  QRadioButton* rbAllemaal;
  QRadioButton* rbLaatstGekozen;
  TZylBitButton* btnEditLastChosen;
  QAction* actEditLastChosen;
  QGroupBox* gbFilteren;
  QLabel* lblZoek;
  QLineEdit* edZoek;
  QCheckBox* cbFilterHfdArtGroep;
  QComboBox* cmbHfdArtGroepen;
  QCheckBox* cbFilterProducent;
  QComboBox* cmbProducenten;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillFilterLists();
  void BronArtikelen(TArtikelList& bron);
  void FilterBoxClicked();
  void BronClicked(QRadioButton* button);
  void ZoekEntered();
  void EditLastChosenExecute();
  void UpdateLastChosenAction();
  void ClearSearchSilently();
  void UncheckFiltersSilently();

  TBaseVerbruikHandler* handler_ = nullptr;
  TArtikelList aanbod_;
  TartikelGekozenListO laatstGekozen_;
};
