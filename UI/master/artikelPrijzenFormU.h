// The last step of the price-change wizard ("Artikelprijzen", class id
// 1034): the chosen articles in a grid whose purchase price and margin can
// be edited cell by cell (stored at once) or in bulk for every row (a raise
// by a percentage, one margin), bulk changes being undone group by group.
// Leaving the step with "<< Vorige" or "Afbreken" while bulk changes stand
// asks whether to take them back; every article is stored on leaving.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <string>

#include "DataAccess/zylUndoU.h"
#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/wizardU.h"
#include "classes/artikelU.h"

class TSortGrid;
class TZylBitButton;

class TArtikelPrijzenForm : public TZylBaseForm, public TWizardStepForm {
  ZYL_FORM(TArtikelPrijzenForm, TZylBaseForm, 1034)
 public:
  enum : int { kolNaam, kolFabrikant, kolInkoop, kolEenheid, kolMarge, kolVerkoop, kolAantal };

  explicit TArtikelPrijzenForm(QWidget* owner = nullptr);
  ~TArtikelPrijzenForm() override;
  bool FillsWorkArea() override { return false; }
  TStepState* GetStepState() override { return &state_; }

  // The list stays the caller's; "Uit selectie" takes articles out of it.
  int Execute(const std::string& caption, TArtikelList& artikelen);

  void WijzigInkoopprijzenExecute();
  void actWijzigMargeExecute();
  void VerwijderArtikelUitSelectieExecute();
  void actUndoExecute();
  void UpdateActions();
  // The check of a committed cell: the price or margin is set and the
  // article stored; false (with the message shown) for an invalid text.
  bool ValideerCel(int col, int row, std::string& tekst);
  // The undo factory of the price changes (the session's).
  TSessionUndoFactory& Undo();
  void FillGrid();
  void ToonRij(int row);

  TSortGrid* grArtikelen;
  QWidget* pnlVoortgang;
  QProgressBar* pbVoortgang;
  QAction *WijzigInkoopprijzen, *actWijzigMarge, *VerwijderArtikelUitSelectie, *actUndo, *Prev,
      *Next, *actCancel;
  QMenuBar* menu;
  QToolBar* toolbar;
  TZylBitButton *btnCancel, *btnPrev, *btnNext;

 protected:
  void done(int result) override;

 private:
  void SlaAllesOp();
  TArtikelList* artikelen_ = nullptr;
  // Taken out of the selection while the grid is open: their prices may
  // have been changed already, so they are stored with the others.
  TArtikelList uitSelectie_;
  TStepState state_;
  TSessionUndoFactory eigenUndo_;
  bool busy_ = false;
  bool afgebroken_ = false;
};
