// The operations, systems and articles of one calculation line: the grid of
// its operations, the grid of those with their own dimensions, the grid of
// their articles, the line's dimensions and what the work costs per piece,
// metre and square metre. Operations are added and systems applied by the
// operations adder, whose notifications become queued calls in the order
// sent; a changed norm, consumption, price or article is offered to the like
// operations of the project. The rules without display are in
// classes/calcEditor (bewerkingenRegel, andereBewerkingen).
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "classes/bewerkingenToevoeger.h"
#include "classes/calcEditor/andereBewerkingen.h"
#include "classes/calcEditor/regelVensters.h"

class TPrjMenuInit;
class TSortGrid;
class TTrashForm;
class TProject;
class TProjectDeelRegel;
class TconcrBewerking;
class TConcrArtikel;

// The three choosers that ask which like operations take a new value, found
// by their registered names; a chooser that is not there changes nothing.
class TAndereBewerkingenVensters : public TAndereBewerkingenKeuze {
 public:
  explicit TAndereBewerkingenVensters(QWidget* owner) : owner_(owner) {}
  int KiesNormVerbruik(TconcrBewerkingList& aangeboden, TconcrBewerkingList& gekozen, double nieuw,
                       double oud) override;
  int KiesPrijs(TconcrBewerkingList& aangeboden, TconcrBewerkingList& gekozen, TMoney nieuw,
                TMoney oud) override;
  int KiesArtikel(TconcrBewerking& bewerking, TconcrBewerkingList& aangeboden,
                  TconcrBewerkingList& gekozen, TArtikel* nieuw, TArtikel* oud) override;

 private:
  QWidget* owner_;
};

class TBewerkingenSystemenForm : public TZylBaseForm,
                                 public TBewerkingenVenster,
                                 public TToevoegerEigenaar {
  ZYL_FORM(TBewerkingenSystemenForm, TZylBaseForm, 1046)
 public:
  explicit TBewerkingenSystemenForm(QWidget* owner = nullptr);
  ~TBewerkingenSystemenForm() override;
  bool FillsWorkArea() override { return false; }
  int Execute(bool readOnly, bool alsDialoog, TProjectDeelRegel& regel, TObject* focusObject,
              TObject* focusAfmeting);
  int ExecuteBewerkingen(bool readOnly, bool alsDialoog, TProjectDeelRegel& regel,
                         TObject* focusObject, TObject* focusAfmeting) override {
    return Execute(readOnly, alsDialoog, regel, focusObject, focusAfmeting);
  }
  void Initialise() override;

  // ---- TToevoegerEigenaar ----
  void ToevoegerMelding(TToevoegerMelding melding, TconcrBewerking* bewerking) override;
  QWidget* ToevoegerVenster() override { return this; }

  // ---- What the window shows ----
  void VernieuwAlles();
  void ToonRegelInfo();
  void ToonAfmetingen();
  void VulBewerkingen();
  void VulLosseBewerkingen();
  void VulArtikelen();
  // The operations panel and the own-dimension panel share the height.
  void HerverdeelHoogte();

  // ---- Actions ----
  void VoegBewerkingenToe();
  void VoegSysteemToe();
  void VerwijderBewerking();
  void VerwijderLosseBewerking();
  void VerwijderAlleBewerkingen();
  void VerwijderArtikel();
  void UpdateActions();

  // The cell edits as the grids validate them.
  void ValideerBewerking(int col, int row, const std::string& oud, std::string& nieuw,
                         bool& geldig);
  void ValideerLosseBewerking(int col, int row, const std::string& oud, std::string& nieuw,
                              bool& geldig);
  void ValideerArtikel(int col, int row, const std::string& oud, std::string& nieuw, bool& geldig);
  // The ellipsis of an article's name: another article.
  void WijzigArtikel(int row);
  // Moves the operation of row van of the grid to the position of row naar.
  void VerplaatsBewerking(TSortGrid* grid, int van, int naar);

  TProjectDeelRegel* Regel() const { return regel_; }
  TconcrBewerking* HuidigeBewerking() const;
  TconcrBewerking* HuidigeLosseBewerking() const;
  TConcrArtikel* HuidigArtikel() const;
  QAction* Actie(const std::string& naam) const;
  // The hint of the article grid's cell: the packaging over an article's
  // "eenheid"; empty elsewhere.
  std::string ArtikelHint(int col, int row) const;
  // The colour of a grid's norm cell, for tests and the grab.
  TZylColor NormCelKleur(TSortGrid* grid, int row) const;

  TSortGrid* grBewerkingen;
  TSortGrid* grLosseBewerkingen;
  TSortGrid* grArtikelen;
  QLabel* lblAantal;
  QLabel* lblOmtrek;
  QLabel* lblOpp;
  QLabel* lblProjectdeel;
  QLabel* lblBouwdeelSoort;
  QLabel* lblOndergrond;
  QComboBox* cbProfiel;
  QLabel* lblSysteem;
  QListWidget* lbSystemen;
  QGroupBox* gbTotalen;
  QLabel* lblTotLoon;
  QLabel* lblTotMat;
  QLabel* lblNettoTotKosten;
  QWidget* pnlBewerkingen;
  QWidget* pnlLosseBewerkingen;
  // Per piece, per metre, per square metre: labour, material, total.
  QLabel* lblPer[3][3];
  QLabel* lblPerKop[3];

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void VulBewerkingRij(TSortGrid* grid, int row, TconcrBewerking* o);
  void VulArtikelRij(int row, TConcrArtikel* a);
  void SelecteerArtikelVan(TconcrBewerking* o);
  void Post(std::function<void()> call);
  std::unique_ptr<TBewerkingenToevoeger> NieuweToevoeger();
  bool Vergrendeld() const;

  bool alsDialoog_ = false;
  std::unique_ptr<TBewerkingenToevoeger> toevoeger_;
  QMenuBar* menuBalk_ = nullptr;
  QMenu* bewerkMenu_ = nullptr;
  std::unique_ptr<TPrjMenuInit> prjMenu_;
  TProjectDeelRegel* regel_ = nullptr;
  TProject* project_ = nullptr;
  TconcrBewerking* gesleept_ = nullptr;
  TObject* focusObject_ = nullptr;
  TObject* focusAfmeting_ = nullptr;
  bool bijSelectie_ = false;
  TTrashForm* trash_ = nullptr;
  TZylBitButton* btnSluit_ = nullptr;
  TZylBitButton* btnAfbreken_ = nullptr;
  std::vector<QAction*> acties_;
};
