// The measurement lines of one calculation line: a row per measured item with
// its name, count and the dimensions the line's building part asks for, typed
// in the painter's length unit; the totals they come to; new, copied and
// removed rows, moving rows by dragging, the waste bin, and stepping to the
// next or previous line of the calculation. The rules without display are in
// classes/calcEditor/meetregels.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "classes/calcEditor/regelVensters.h"

class TPrjMenuInit;
class TSortGrid;
class TTrashForm;
class TProjectDeelRegel;
class TconcrBouwdeel;
class TIdList;

class TOfferteRegelForm : public TZylBaseForm, public TMeetstaatVenster {
  ZYL_FORM(TOfferteRegelForm, TZylBaseForm, -1)
 public:
  explicit TOfferteRegelForm(QWidget* owner = nullptr);
  ~TOfferteRegelForm() override;
  bool FillsWorkArea() override { return false; }
  int Execute(TProjectDeelRegel& regel, bool readOnly, TconcrBouwdeel* startDeel,
              TClass startAfmeting, TIdList& bezocht);
  int ExecuteMeetstaat(TProjectDeelRegel& regel, bool readOnly, TconcrBouwdeel* startDeel,
                       TClass startAfmeting, TIdList& bezocht) override {
    return Execute(regel, readOnly, startDeel, startAfmeting, bezocht);
  }
  void Initialise() override;
  bool GetModified() override;

  // The dimension class a column edits (nullptr for the name and the results).
  static TClass KolomKlasse(int col);
  static int KolomVan(TClass afmeting);

  void LoadRegel(bool naarEinde);
  void FillRows();
  void FillRow(int row);
  void ShowTotals();
  void NieuwConcrBouwdeel();
  void KopieerConcrBouwdeel();
  void VerwijderConcrBouwdeel();
  void WisAlleBouwdelen();
  void Volgende();
  void Vorige();
  // Moves the measurement line of row van to the position of row naar.
  void VerplaatsRij(int van, int naar);
  // What the grid does on Enter in the last cell.
  void EnterLastCell(int& nextCol, int& nextRow);
  void UpdateActions();

  TProjectDeelRegel* Regel() const { return regel_; }
  TconcrBouwdeel* HuidigDeel() const;
  TSortGrid* Grid() const { return grBouwdelen; }
  TTrashForm* Prullenbak() const { return trash_; }
  QAction* Actie(const std::string& naam) const;

  TSortGrid* grBouwdelen;
  QLabel* lblOmschrijving;
  QLabel* lblKlantnaam;
  QLabel* lblHoofdProjectdeel;
  QLabel* lblProjectdeel;
  QLabel* lblBouwdeelSoort;
  QLabel* lblOndergrond;
  QLabel* Label3;
  QLabel* lblTotAantal;
  QLabel* lblTotOpp;
  QLabel* lblTotLengte;
  QLabel* lblFactor;

 protected:
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ZetKoppen();
  // The header row takes 6.5 % of the grid's height (never less than a row).
  void ZetKopHoogte();
  void ValideerCel(int col, int row, const std::string& oud, std::string& nieuw, bool& geldig);
  // The check before a row is added; on a refusal the cursor goes to the
  // missing dimension of the row.
  bool ControleerRij(int row);
  void GaNaar(TProjectDeelRegel* ander);

  TProjectDeelRegel* regel_ = nullptr;
  TIdList* bezocht_ = nullptr;
  TconcrBouwdeel* startDeel_ = nullptr;
  TClass startAfmeting_ = nullptr;
  TconcrBouwdeel* gesleept_ = nullptr;
  TTrashForm* trash_ = nullptr;
  QMenuBar* menuBalk_ = nullptr;
  QMenu* bestandMenu_ = nullptr;
  std::unique_ptr<TPrjMenuInit> prjMenu_;
  bool kolommenGeladen_ = false;
  std::vector<QAction*> acties_;
};
