// The chooser of the project's concrete operations that take a changed norm
// time: one ticked row each, the user unticks those that keep their norm.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QTextEdit>

#include "UI/baseForms/baseFrm.h"
#include "UI/zylSessionUIu.h"
#include "classes/calcElt.h"

class TSortGrid;

class TKiesConcrBewerkingenForm : public TZylBaseForm, public IKiesConcrKeuze {
  ZYL_FORM(TKiesConcrBewerkingenForm, TZylBaseForm, 1072)
 public:
  explicit TKiesConcrBewerkingenForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  int Execute(TPrjCompList& aangeboden, TPrjCompList& gekozen, int64_t nieuw, int64_t oud);
  int ExecuteKeuze(TPrjCompList& aangeboden, TPrjCompList& gekozen, int64_t nieuw,
                   int64_t oud) override {
    return Execute(aangeboden, gekozen, nieuw, oud);
  }
  TSortGrid* Grid() const { return grBewerkingen; }

  QTextEdit* reUitleg;
  QLabel* lblBewerking;
  QLabel* lblBouwdeel;
  QLabel* lblNieuw;
  TSortGrid* grBewerkingen;
  TZylBitButton* btnOk;
  TZylBitButton* btnAfbreken;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TPrjCompList* aangeboden_ = nullptr;
  TPrjCompList* gekozen_ = nullptr;
};
