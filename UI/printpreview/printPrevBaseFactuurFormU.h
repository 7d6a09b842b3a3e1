// The older invoice layout: a project letter with the running invoice number
// of the whole installation (the number after the last one issued, as the
// numbering gives it: FactuurNummering::VolgendOudNummer). The number is
// issued as the preview opens, under the numbering lock, so that no other
// program or workstation prints it too; the preview holds the project's
// edit lock meanwhile, as the invoice windows do. "Factuurnummering"
// changes the running number and the document then shows the number issued
// anew. When the preview closes other than by "Afbreken" the project keeps
// the number with what the letter billed (its invoice handler's
// OudeFacturen); "Afbreken" takes the number back while no later one was
// issued. The base of the quote invoice and the older partial invoice; and
// the dialog that sets the running number.
// Thread-safety: GUI thread only.
#pragma once

#include <QSpinBox>
#include <memory>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/printpreview/printPreViewFormU.h"

class TOudeFactuurUitgifte;
class TProject;
class TfactuurNummerCreater;

class TprintPrevBaseFactuurForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TprintPrevBaseFactuurForm, TprintPrevBasePrjForm, -1)
 public:
  explicit TprintPrevBaseFactuurForm(QWidget* owner = nullptr);
  ~TprintPrevBaseFactuurForm() override;

  // Takes the project's edit lock (none, with the message, while another
  // workstation edits it), asks what the letter asks first, issues the
  // running number for the project, then the project preview.
  int Execute(TPrjComp* project, TBrief* brief) override;
  void PrepareMacros() override;
  // The number dialog on the running number as it was before this letter's;
  // then the letter's number is issued anew and the document shows it.
  void Factuurnummering();
  // Fills the document again with the number as it is stored now.
  void VernieuwNummer();
  TfactuurNummerCreater* NummerCreater() const { return nummer_.get(); }
  bool Afgebroken() const { return afgebroken_; }
  bool Vernieuwen() const { return vernieuwen_; }
  void done(int result) override;

 protected:
  // What the letter asks before its number is issued (the older partial
  // invoice's percentage); anything but OK shows no letter.
  virtual int VraagVooraf(TProject& project) {
    (void)project;
    return mrOk;
  }
  void PaintAtMarkers() override;
  virtual void PaintRegieAtMarker() {}
  // The quote invoice paints its invoice here.
  virtual void PaintInvoiceAtMarker() {}
  // What the letter bills, excluding VAT and the VAT on it; false when it
  // bills nothing the program can name (the letter's text alone).
  virtual bool GefactureerdBedrag(TMoney& bedrag, TMoney& btw) {
    (void)bedrag;
    (void)btw;
    return false;
  }

 private:
  // The project keeps the number just issued with what the letter billed.
  void BewaarUitgegeven();
  void GeefNummerUit();

  std::unique_ptr<TOudeFactuurUitgifte> uitgifte_;
  std::unique_ptr<TfactuurNummerCreater> nummer_;
  TZylButtonBase* btnAfbreken_ = nullptr;
  TZylButtonBase* btnFactuurNummering_ = nullptr;
  bool vernieuwen_ = false;
  bool afgebroken_ = false;
};

// The base of the quote invoice.
class TPrintPrevBaseOfferteFactuurForm : public TprintPrevBaseFactuurForm {
  ZYL_FORM(TPrintPrevBaseOfferteFactuurForm, TprintPrevBaseFactuurForm, -1)
 public:
  using TprintPrevBaseFactuurForm::TprintPrevBaseFactuurForm;
  void PrepareMacros() override;
};

// "Wijzig factuurnummering": the number of the last invoice issued; on
// "Sluiten" the next invoice gets the number after it.
class TEditFactuurNummeringForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TEditFactuurNummeringForm, TZylbaseDialogCancelOkForm, 6000)
 public:
  explicit TEditFactuurNummeringForm(QWidget* owner = nullptr);
  int Execute();
  QSpinBox* Nummer() const { return seFactuurNummer_; }

 private:
  QSpinBox* seFactuurNummer_;
};

// The stored running number through the session's code store.
std::unique_ptr<TfactuurNummerCreater> NieuweFactuurNummerCreater();
