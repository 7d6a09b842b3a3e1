// The article window ("Artikelen", class id 1044): main groups, groups and
// articles in three lists with a search bar, and the editor of the selected
// article beside them (the glass-pane editor for a pane, the ordinary one
// otherwise). New, copy, delete and reset of articles and the price-change
// wizard. An article that fails its check holds the selection: the lists
// snap back and the check's message is shown.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <string>

#include "UI/baseForms/baseFrm.h"

class TArtikel;
class TArtikelGroep;
class THoofdArtikelGroep;
class TBaseArtikelForm;
class TNamedIDlist;
class TNamedIdObject;
class TSessionRecords;
class TzoekNamedObjectForm;

class TArtikelenForm : public TZylBaseForm {
  ZYL_FORM(TArtikelenForm, TZylBaseForm, 1044)
 public:
  explicit TArtikelenForm(QWidget* owner = nullptr);
  ~TArtikelenForm() override;

  // Runs modally; the modal result. The first showing loads the
  // descriptions, registers with the article observer (until the window
  // closes) and lists the first main group.
  int Execute();
  void Initialise() override;
  // Lists the first main group with its first group and articles.
  void Prepare();

  void LoadSettings() override;
  void SaveSettings() override;

  // The remembered article passes its check; else the lists go back to it
  // and the message is shown.
  bool CurrentArtikelValid();
  void HoofdgroepGekozen(int index);
  void GroepGekozen(int index);
  void ArtikelGekozen(int index);
  void actNieuwArtikelExecute();
  void actKopieerArtikelExecute();
  void actVerwijderArtikelExecute();
  void actResetExecute();
  void WijzigPrijzenExecute();
  void cbAllArtikelenClick();
  void UpdateActions();
  // The search's list: every article in display order.
  void ZoekLijst(TNamedIDlist& lijst);
  void ArtikelGevonden(TNamedIdObject* object);

  TArtikel* SelectedArtikel() const;
  TArtikelGroep* SelectedGroep() const;
  THoofdArtikelGroep* SelectedHoofdgroep() const;
  TBaseArtikelForm* Editor() const { return editor_; }
  // The list text of an article.
  static std::string ArtikelTekst(const TArtikel& artikel);

  QListWidget* lbHoofdArtikelgroepen;
  QListWidget* lbArtikelGroepen;
  QListWidget* lbArtikelen;
  QSplitter* splitter;
  QWidget* Panel7;
  QWidget* Panel4;
  QWidget* pnlArtInfo;
  QWidget* ZoekPanel;
  TzoekNamedObjectForm* zoek;
  QGroupBox* gbArtikel;
  QCheckBox* cbAllArtikelen;
  QGroupBox* gbColors;
  QLabel *lblOnzichtbaar, *shpOnzichtbaar, *lblGewijzigd, *shpGewijzigd, *lblOngewijzigd,
      *shpOngewijzigd;
  QAction *actNieuwArtikel, *actVerwijderArtikel, *actKopieerArtikel, *WijzigPrijzen, *actReset,
      *SlaOpArtikelGroep, *Afsluiten, *Opslaan, *Afbreken, *Sluiten;
  QMenuBar* menu;
  QToolBar* toolbar;

 protected:
  void done(int result) override;

 private:
  TSessionRecords& Session() const;
  void FillHoofdgroepen();
  void FillGroepen(THoofdArtikelGroep* hoofdgroep);
  void FillArtikelen(TArtikelGroep* groep, TArtikel* select);
  void SelectObject(QListWidget* list, const void* object);
  void UpdateEditor();
  void FreeEditor();
  void Afmelden();
  void NaamGewijzigd(TArtikel* artikel);
  void ToonLegenda();
  // Gives the search bar its provider (the list is built anew).
  void KoppelZoeker();
  void Onthoud();

  TBaseArtikelForm* editor_ = nullptr;
  THoofdArtikelGroep* curHoofdgroep_ = nullptr;
  TArtikelGroep* curGroep_ = nullptr;
  TArtikel* curArtikel_ = nullptr;
  bool vullen_ = false;
  bool aangemeld_ = false;
};
