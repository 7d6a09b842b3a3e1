// The crew's work orders and the site notes that go with them: the work
// order (2009) asks which staff members it is for and builds, at its
// markers, a table of them against the working days and a table of empty
// article lines; the extra/less-work order (2010) and the delivery note
// (2011) are plain project letters.
// Thread-safety: GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "UI/printpreview/printPreViewFormU.h"

class TPersoneelList;
struct TWerkbonTabel;

class TprintPrevBaseWerkbonForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TprintPrevBaseWerkbonForm, TprintPrevBasePrjForm, -1)
 public:
  explicit TprintPrevBaseWerkbonForm(QWidget* owner = nullptr);
  ~TprintPrevBaseWerkbonForm() override;

  // The staff members to print are chosen among the shown ones in service
  // first; without any, or with nobody chosen, the preview is not made and
  // the answer is cancel.
  int Execute(TPrjComp* project, TBrief* brief) override;
  // The project preview's macros and the work-order markers.
  void PrepareMacros() override;
  // The chosen staff members are the recipients.
  void PrepareEmail(const std::string& file) override;
  // At every quote-information marker; nothing here.
  virtual void PaintQuoteLines() {}

  TPersoneelList& GekozenPersoneel() { return *personeel_; }
  int DagKolommen() const { return dagKolommen_; }

 protected:
  void PaintAtMarkers() override;

 private:
  // At every marker of the macro class the table; a list without the
  // macro gives the message.
  void TabelBijMarkers(TClass macroClass, const char* zonderMacro, bool markerStijl,
                       const std::function<TWerkbonTabel()>& tabel);
  void SchrijfTabel(const TWerkbonTabel& tabel, bool markerStijl);

  int dagKolommen_ = 5;
  std::unique_ptr<TPersoneelList> personeel_;
};

class TprintPrevWerkbonForm : public TprintPrevBaseWerkbonForm {
  ZYL_FORM(TprintPrevWerkbonForm, TprintPrevBaseWerkbonForm, 2009)
 public:
  using TprintPrevBaseWerkbonForm::TprintPrevBaseWerkbonForm;
};

class TprintPrevMeerMinderWerkForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TprintPrevMeerMinderWerkForm, TprintPrevBasePrjForm, 2010)
 public:
  explicit TprintPrevMeerMinderWerkForm(QWidget* owner = nullptr);
};

class TprintPrevOpleveringBonForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TprintPrevOpleveringBonForm, TprintPrevBasePrjForm, 2011)
 public:
  using TprintPrevBasePrjForm::TprintPrevBasePrjForm;
};
