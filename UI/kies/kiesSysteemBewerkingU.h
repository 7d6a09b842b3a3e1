// The modal system chooser for one substrate and the operation chooser,
// both also reached through the session's user interface.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <functional>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/zylSessionUIu.h"
#include "classes/catalogusSoortenU.h"
#include "classes/systeemU.h"
#include "compon/SortGrid.h"

class TSortGrid;
class TActionList;
class TZylBitButton;
class TzoekForm;
class QComboBox;

// Lays the form's controls out for its size now, so that a grid's column
// widths can be set before the form is first shown.
void SchikVoorKolommen(QWidget& form);

// The row colour of a user's own item in the system lists.
TZylColor& GebruikersItemKleur();

// The edit-system dialog of the systems editor as the choosers' "Info" opens
// it (found in the registry by name): read-only, without a code check.
class IEditSysteemVenster {
 public:
  virtual ~IEditSysteemVenster() = default;
  virtual int ExecuteEditSysteem(TSysteem& systeem, bool readOnly) = 0;
};
// Opens the registered edit-system dialog read-only for the system; the
// chooser's grid gets the focus back afterwards.
void ToonSysteemInfo(QWidget* owner, TSysteem* systeem, QWidget* grid);
// Gives the grid the focus once pending events are done, when it can take
// it then (shown and enabled): a chooser's combo or dialog has had it.
void GeefGridFocus(QWidget* grid);

// A chooser's button for a new action of the list, 100 by 30.
TZylBitButton* KiesFormKnop(QWidget* parent, TActionList* actions, const char* name,
                            const char* caption, std::function<void()> handler);

class TKiesSysteemForm : public TZylBaseForm, public IKiesSysteemKeuze {
  ZYL_FORM(TKiesSysteemForm, TZylBaseForm, 1010)
 public:
  explicit TKiesSysteemForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  // 6 (mrYes) for "Kies", 2 for "Afbreken".
  int Execute(Tondergrond* ondergrond, bool geenVoorkeuze);
  int ExecuteKeuze(Tondergrond* ondergrond, bool geenVoorkeuze) override {
    return Execute(ondergrond, geenVoorkeuze);
  }
  // The system of the current row; nullptr when none.
  TSysteem* GetGekozen() override;
  TSortGrid* Grid() const { return grSystemen; }

  TzoekForm* Zoek() const { return zoek_; }
  // Whether the search box had the focus last (remembered).
  bool ZoekHadFocus() const { return zoekFocus_; }

  TSortGrid* grSystemen;
  TZylBitButton* btnKies;
  TZylBitButton* btnAfbreken;
  TZylBitButton* btnInfo;

 protected:
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Vul();
  void FocusVeranderd(QWidget* nu);
  Tondergrond* ondergrond_ = nullptr;
  QWidget* pnlZoek_;
  TzoekForm* zoek_;
  bool zoekFocus_ = true;
};

// The systems of a substrate for the grid (all substrates without one); the
// glass substrate's systems are never offered for it.
std::vector<TSysteem*> SystemenVoorKeuze(Tondergrond* ondergrond);
// The grid's colours: the selected row, a user's system, the others white.
void KiesSysteemKleuren(TSortGrid* grid, int row, TGridDrawState state, TFormatOptions& format);

class TKiesBewerkingForm : public TZylBaseForm, public IKiesBewerkingKeuze {
  ZYL_FORM(TKiesBewerkingForm, TZylBaseForm, 1005)
 public:
  using TCallback = std::function<void(TKiesBewerkingForm& form)>;
  explicit TKiesBewerkingForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  int Execute(const TIdList& bewerkingen, TCallback callback);
  // All operations of the substrate, modeless; answers 1.
  int ExecuteVoorOndergrond(Tondergrond* ondergrond, TCallback callback);
  int ExecuteKeuze(const TIdList& bewerkingen, std::function<void()> callback) override;
  // 1 chosen, 2 cancelled.
  int GetResult() override { return result_; }
  void GetGekozen(TIdList& lijst) override;

  QLabel* lblOndergrond;
  QListWidget* lbBewerkingen;
  TZylBitButton* btnKies;
  TZylBitButton* btnAfbreken;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Besluit(int result);
  TCallback callback_;
  int result_ = 2;
  bool hintGetoond_ = false;
};
