#include "UI/printpreview/printPrevOfferteUrenFormU.h"

#include "UI/printpreview/urenOfferteSchrijverU.h"
#include "classes/calcU.h"

namespace {

// Each hook writes at the editor's cursor and leaves it after what it wrote.
template <class F>
void MetUrenSchrijver(TprintPrevOfferteUrenForm& form, F f) {
  if (form.GetCalc() == nullptr) return;
  QTextCursor at = form.Editor()->textCursor();
  TUrenOfferteSchrijver schrijver(at, form.MarkerAttr(), *form.GetCalc(), form.Percentage());
  f(schrijver);
  form.Editor()->setTextCursor(at);
}

}  // namespace

TprintPrevOfferteUrenForm::TprintPrevOfferteUrenForm(QWidget* owner)
    : TprintPrevBaseOfferteUrenForm(owner) {}

void TprintPrevOfferteUrenForm::PaintQuoteLines() {
  MetUrenSchrijver(*this, [](TUrenOfferteSchrijver& s) { s.Body(); });
}

void TprintPrevOfferteUrenForm::PaintHoofdProjectdeel(THoofdProjectdeel* deel) {
  MetUrenSchrijver(*this, [deel](TUrenOfferteSchrijver& s) { s.HoofdProjectdeel(deel); });
}

void TprintPrevOfferteUrenForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  MetUrenSchrijver(*this, [deel](TUrenOfferteSchrijver& s) { s.Projectdeel(deel); });
}

void TprintPrevOfferteUrenForm::PaintColumnHeader() {
  MetUrenSchrijver(*this, [](TUrenOfferteSchrijver& s) { s.KolomKop(); });
}

void TprintPrevOfferteUrenForm::PaintProjectdeelTotal(TBaseProjectDeel* deel) {
  MetUrenSchrijver(*this, [deel](TUrenOfferteSchrijver& s) { s.ProjectdeelTotaal(deel); });
}

void TprintPrevOfferteUrenForm::PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) {
  MetUrenSchrijver(*this, [deel](TUrenOfferteSchrijver& s) { s.HoofdProjectdeelTotaal(deel); });
}

void TprintPrevOfferteUrenForm::PaintGrandTotal() {
  MetUrenSchrijver(*this, [](TUrenOfferteSchrijver& s) { s.GrandTotal(); });
}
