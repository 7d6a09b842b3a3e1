// The copy target: the user picks the element (a main part for a project
// part, a project part for a line) into which a copied element goes. Only
// elements of the class of the copied element's own owner are valid; the
// list shows the others for orientation and the keys and clicks skip them.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"

class TCalcElt;

class TChosePrjdeelForm : public TZylBaseDialogForm {
  ZYL_FORM(TChosePrjdeelForm, TZylBaseDialogForm, 1109)
 public:
  explicit TChosePrjdeelForm(QWidget* owner = nullptr);

  // Shows the candidates with the remembered target (or else the element's
  // own owner) selected; answers the modal result.
  int Execute(TCalcElt* element, const std::vector<TCalcElt*>& kandidaten);
  // The selected candidate; nullptr when none.
  TCalcElt* GetGekozen() const;

  void actOkExecute() { SetModalResult(1); }
  void actCancelExecute() { SetModalResult(2); }

  QListWidget* lbPrjdelen;
  QLabel* wpTargetHelp;
  // "Van:": the headers and the values of main part, part and building part.
  QLabel* lblKop[3];
  QLabel* lblWaarde[3];
  TZylBitButton* btnOk;
  TZylBitButton* btnCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<bool> GeldigeDoelen() const;
  void KlikOp(int rij);

  std::vector<TCalcElt*> kandidaten_;
  TCalcElt* element_ = nullptr;
  QWidget* pnlVan_;
  QWidget* pnlNaar_;
};
