#include "UI/kies/kiesRegistratieU.h"

#include <QApplication>
#include <QPointer>

#include "All/widgets/zylComponents.h"
#include "UI/calc/calcFormU.h"
#include "UI/formRegistryU.h"
#include "UI/kies/kiesBouwdeelFormsU.h"
#include "UI/kies/kiesConcrBewerkingenU.h"
#include "UI/kies/kiesIDObjectFormU.h"
#include "UI/kies/kiesSysteemAlleOGU.h"
#include "UI/kies/kiesSysteemBewerkingU.h"
#include "UI/kies/profielenFormU.h"
#include "compon/guardedU.h"

namespace {

// The calculation editor's "Nieuw bouwdeelsoort": one modeless chooser per
// editor, kept open beside it; "Kies" hands the chosen parts over, "Sluit"
// tells it so and closes the chooser.
void OpenBouwdeelKiezerNaastCalc(TbaseCalcForm& calcForm, TbaseCalcForm::TBouwdeelKeuze keuze) {
  // By its C++ class: the editor owns other dialogs too (the notice it shows
  // on opening), and findChild would take any of them for the chooser.
  auto* kiezer = FindChildOfClass<TKiesBouwdeelSoortCBForm>(&calcForm, Qt::FindDirectChildrenOnly);
  if (kiezer == nullptr) {
    kiezer = new TKiesBouwdeelSoortCBForm(&calcForm);
    kiezer->setWindowFlag(Qt::Window);
  }
  kiezer->Execute([keuze](TKiesBouwdeelSoortCBForm& form) {
    std::vector<int> ids;
    if (!form.Cancelled()) {
      std::vector<TBouwdeel*> gekozen;
      form.GetGekozen(gekozen);
      for (TBouwdeel* b : gekozen)
        ids.push_back(b->GetID());
    }
    keuze(form.Cancelled(), ids);
    if (form.Cancelled()) form.close();
  });
}

// The calculation editor's "Selecteer systeem": the chooser as a window of
// the editor; its current system is the editor's chosen one until it closes.
QWidget* OpenSysteemKiezerNaastCalc(TbaseCalcForm& calcForm, Tondergrond* ondergrond,
                                    std::function<void()> gesloten) {
  auto* kiezer = new TkiesSysteemAlleOndergrondenForm(&calcForm);
  kiezer->setWindowFlag(Qt::Window);
  kiezer->setAttribute(Qt::WA_DeleteOnClose);
  // Out of sight while the program is not the active one.
  Guarded::connect(qApp, &QGuiApplication::applicationStateChanged, kiezer,
                   [kiezer](Qt::ApplicationState staat) {
                     if (staat == Qt::ApplicationActive) {
                       if (kiezer->property("verborgenBijInactief").toBool()) kiezer->show();
                       kiezer->setProperty("verborgenBijInactief", false);
                     } else if (kiezer->isVisible()) {
                       kiezer->setProperty("verborgenBijInactief", true);
                       kiezer->hide();
                     }
                   });
  QPointer<TbaseCalcForm> calc(&calcForm);
  kiezer->Execute(
      ondergrond,
      [calc](TkiesSysteemAlleOndergrondenForm& form) {
        if (calc == nullptr) return;
        calc->ZetGekozenSysteem(form.GetGekozen() != nullptr ? form.GetGekozen()->GetCode() : "");
        calc->Grid()->InvalidateGrid();
      },
      [calc, gesloten = std::move(gesloten)] {
        if (calc != nullptr) gesloten();
      });
  return kiezer;
}

}  // namespace

void RegisterKiesForms() {
  for (TFormClass cls :
       {TKiesArtikelForm2::StaticFormClass(), TartOmsForm::StaticFormClass(),
        TkiesBouwdeelSoortForm::StaticFormClass(), TKiesBouwdeelSoortCBForm::StaticFormClass(),
        TKiesProfielForm::StaticFormClass(), TprofielenForm::StaticFormClass(),
        TKiesSysteemForm::StaticFormClass(), TKiesBewerkingForm::StaticFormClass(),
        TKiesConcrBewerkingenForm::StaticFormClass(),
        TKiesConcrBewerkingArtikelForm::StaticFormClass(),
        TKiesConcrBewerkingArtikelPrijsForm::StaticFormClass(),
        TKiesConcrBewerkingenNewArtForm::StaticFormClass(),
        TkiesSysteemAlleOndergrondenForm::StaticFormClass()})
    RegisterFormClass(cls);
  TbaseCalcForm::SetBouwdeelKiezer(&OpenBouwdeelKiezerNaastCalc);
  TbaseCalcForm::SetSysteemKiezer(&OpenSysteemKiezerNaastCalc);
}
