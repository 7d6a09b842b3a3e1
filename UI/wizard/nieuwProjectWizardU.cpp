// The new-project wizard.
#include "UI/wizard/nieuwProjectWizardU.h"

#include <QApplication>
#include <set>

#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/condwizardFormU.h"
#include "UI/formRegistryU.h"
#include "UI/projectFormsU.h"
#include "UI/relaties/klantenFormU.h"
#include "UI/wizard/ChoseWerkMateriaalKindFormU.h"
#include "UI/wizard/KiesProjectFormU.h"
#include "UI/wizard/WantProjectCopyFormU.h"
#include "UI/wizard/choseWhatToCopyPrijzenFormU.h"
#include "UI/wizard/werkadresformU.h"
#include "UI/wizard/whatToCopyPrevNextFormU.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/scopeGuard.h"

namespace {

// The hourglass while it lives.
class TWizardWachtCursor {
 public:
  // Qt stacks override cursors, so each set needs exactly one restore; tying both to the object's
  // life keeps them paired on an early return or exception too.
  TWizardWachtCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWizardWachtCursor() { QApplication::restoreOverrideCursor(); }
};

// The run functions are registered by form class, so the current form should be of type F;
// anything else trips the assert.
template <class F>
F* StapForm(TZylBaseForm* form) {
  auto* f = dynamic_cast<F*>(form);
  ZYL_ASSERT(f != nullptr, "de stap heeft een ander formulier");
  return f;
}

}  // namespace

// The wizard shows forms and the model decides. Each run function shows the current form, hands
// its answers to model_ and returns a step result; Next then asks model_ for the following step
// and goes to that step's form.
TNieuwProjectwizard::TNieuwProjectwizard(QObject* owner, TProgramSession& session)
    : Twizard(owner), session_(session), model_(session) {}

TNieuwProjectwizard::~TNieuwProjectwizard() = default;

// StapVan reads this mapping backwards, so every step needs a form class of its own; with a shared
// class the first step in the enum would win. Klaar has no form and gives nullptr.
TFormClass TNieuwProjectwizard::FormClassOf(TNieuwProjectStap stap) {
  using S = TNieuwProjectStap;
  switch (stap) {
    case S::Waarschuwing:
      return TcondWizardForm::StaticFormClass();
    case S::Klant:
      return TNieuwOfKiesKlantForm::StaticFormClass();
    case S::WerkAdres:
      return TwerkAdresForm::StaticFormClass();
    case S::CalcSoort:
      return TChoseWerkmateriaalKindForm::StaticFormClass();
    case S::WilKopieren:
      return TwantProjectCopyForm::StaticFormClass();
    case S::KiesProject:
      return TKiesProjectForm::StaticFormClass();
    case S::WatKopieren:
      return TwhatToCopyPrevNextForm::StaticFormClass();
    case S::PrijsItems:
      return TchoseWhatToCopyPrijsItemsForm::StaticFormClass();
    case S::ProjectInfo:
      // The information forms are looked up by name in the form registry, so their classes need
      // not be known here.
      return FindFormClassByName("TprojectInfoForm");
    case S::SdProjectInfo:
      return FindFormClassByName("TsdProjectInfoForm");
    case S::Klaar:
      break;
  }
  return nullptr;
}

// Tries the steps from 0 up to Klaar, which therefore has to stay the last value of the enum; a
// step placed after it would never be found.
TNieuwProjectStap TNieuwProjectwizard::StapVan(const TZylBaseForm* form) const {
  for (int s = 0; s < static_cast<int>(TNieuwProjectStap::Klaar); ++s) {
    const auto stap = static_cast<TNieuwProjectStap>(s);
    if (form->FormClass() == FormClassOf(stap)) return stap;
  }
  ZYL_ASSERT(false, Format("geen stap van de wizard: %s", form->FormClass()->Name));
  return TNieuwProjectStap::Klaar;
}

void TNieuwProjectwizard::SetUp() {
  AddRunFunction(TcondWizardForm::StaticFormClass(), [this] { return RunWaarschuwing(); });
  AddRunFunction(TNieuwOfKiesKlantForm::StaticFormClass(), [this] { return RunKlant(); });
  AddRunFunction(TwerkAdresForm::StaticFormClass(), [this] { return RunWerkAdres(); });
  AddRunFunction(TChoseWerkmateriaalKindForm::StaticFormClass(), [this] { return RunCalcSoort(); });
  AddRunFunction(TwantProjectCopyForm::StaticFormClass(), [this] { return RunWilKopieren(); });
  AddRunFunction(TKiesProjectForm::StaticFormClass(), [this] { return RunKiesProject(); });
  AddRunFunction(TwhatToCopyPrevNextForm::StaticFormClass(), [this] { return RunWatKopieren(); });
  AddRunFunction(TchoseWhatToCopyPrijsItemsForm::StaticFormClass(),
                 [this] { return RunPrijsItems(); });
  // Both information steps share one run function; it adapts to the form it finds.
  AddRunFunction(FormClassOf(TNieuwProjectStap::ProjectInfo), [this] { return RunProjectInfo(); });
  AddRunFunction(FormClassOf(TNieuwProjectStap::SdProjectInfo),
                 [this] { return RunProjectInfo(); });
}

int TNieuwProjectwizard::Execute(int state) {
  // Must come before Restart, which picks the first form by the state set here.
  model_.Begin(state);
  auto afbreken = platform::OnFailure([this] {
    // Nothing half made stays behind.
    model_.Afbreken();
  });
  Restart();
  Run();
  // Afbreken clears the model's project, so a cancelled run answers 2 and a run that kept its
  // project answers 1.
  return model_.GetProject() != nullptr ? 1 : 2;
}

void TNieuwProjectwizard::Restart() {
  Twizard::Restart();
  AddForm(FormClassOf(model_.EersteStap()));
  RemoveSkippedForms();
  // When the only form was the warning and it was skipped, the list is empty; the customer step
  // then becomes the first.
  if (FormCount() == 0) AddForm(FormClassOf(TNieuwProjectStap::Klant));
  SetCurrentIndex(0);
}

void TNieuwProjectwizard::Next() {
  TNieuwProjectStap volgende;
  {
    const TWizardWachtCursor wacht;
    // Volgende may query the earlier projects, load the source's calculation or compare prices,
    // hence the hourglass. The block ends it before the wizard moves to the next form.
    volgende = model_.Volgende(StapVan(CurrentForm()));
  }
  if (volgende == TNieuwProjectStap::Klaar)
    Finish();
  else
    GotoForm(FormClassOf(volgende));
  RemoveSkippedForms();
}

// Besides removing the stored project and the run's own customers, this makes Execute answer 2.
void TNieuwProjectwizard::Cancelled() {
  model_.Afbreken();
}

// ---- The run functions: each answers the step result ----

int TNieuwProjectwizard::RunWaarschuwing() {
  auto* form = StapForm<TcondWizardForm>(CurrentForm());
  return StepResultOfForm(form->Prepare(NieuwProjectWaarschuwing), form);
}

int TNieuwProjectwizard::RunKlant() {
  auto* form = StapForm<TNieuwOfKiesKlantForm>(CurrentForm());
  const TKlant* eerder = model_.GetKlant();
  // The model holds a copy, while the form gets the session's own customer, so it is looked up by
  // id.
  TKlant* huidig = eerder != nullptr ? session_.GetKlantById(eerder->GetID()) : nullptr;
  // The ids are noted before the form opens. With 3 and 5 noted, a chosen customer 8 was made in
  // the form and counts as the run's own.
  std::set<int> bestaand;
  for (TKlant* k : session_.Klanten())
    bestaand.insert(k->GetID());
  TKlant* gekozen = form->Execute(
      Format("%s. Kies een bestaande klant of voer een nieuwe klant in voor dit nieuwe project",
             StepCaption()),
      huidig);
  const int r = StepResultOfForm(form->LastResult(), form);
  // A double click chose without a button: the same step again.
  if (r == srNone) return srNone;
  // "Afbreken" (or a cancel) on the first real step ends the wizard.
  if (r != srNext || gekozen == nullptr) return srCancel;
  // Made in this run: the wizard's own, gone again when it is cancelled.
  model_.ZetKlant(*gekozen, bestaand.count(gekozen->GetID()) == 0);
  // Needs the customer from ZetKlant, and creates the project that the following steps fill in.
  model_.SlaProjectOp();
  return srNext;
}

int TNieuwProjectwizard::RunWerkAdres() {
  auto* form = StapForm<TwerkAdresForm>(CurrentForm());
  TWerkAdresGegevens gegevens;
  const int r = form->Execute(Format("%s. Vul werkadres en projectomschrijving in.", StepCaption()),
                              model_.GetKlant(), gegevens);
  if (r == 2) return srCancel;
  // Also reached when going back, so the typed address is kept on the project; only a cancel drops
  // it.
  model_.ZetWerkAdres(gegevens);
  return StepResultOfForm(r, form);
}

int TNieuwProjectwizard::RunCalcSoort() {
  auto* form = StapForm<TChoseWerkmateriaalKindForm>(CurrentForm());
  int kind = model_.GetCalcSoort();
  const int r = form->Execute(Format("%s. Kies het soort calculatie", StepCaption()), kind);
  if (r == 2) return srCancel;
  // Also runs when going back. Each pass clears the list of earlier projects and the chosen
  // summary, even if the kind did not change.
  model_.ZetCalcSoort(kind);
  return StepResultOfForm(r, form);
}

int TNieuwProjectwizard::RunWilKopieren() {
  auto* form = StapForm<TwantProjectCopyForm>(CurrentForm());
  const int r =
      form->Execute(Format("%s: Wilt u iets kopiëren van eerdere projecten?", StepCaption()));
  if (r == 2) return srCancel;
  model_.ZetWilKopieren(form->WantsCopy());
  return StepResultOfForm(r, form);
}

// The chosen summary belongs to the model's list, which must stay as it is while the model points
// to it. The source is loaded on "Volgende" only; going back leaves an earlier source in place.
int TNieuwProjectwizard::RunKiesProject() {
  auto* form = StapForm<TKiesProjectForm>(CurrentForm());
  const int r =
      form->Execute(Format("%s. Kies het project waarvan gekopieerd moet worden", StepCaption()),
                    model_.Samenvattingen());
  TprojectNotOpen* gekozen = form->GetChosen();
  if (r == 2 || gekozen == nullptr) return srCancel;
  const int stap = StepResultOfForm(r, form);
  if (stap == srNext) {
    const TWizardWachtCursor wacht;
    model_.KiesBron(*gekozen);
  }
  return stap;
}

int TNieuwProjectwizard::RunWatKopieren() {
  auto* form = StapForm<TwhatToCopyPrevNextForm>(CurrentForm());
  TProject* bron = model_.GetBron();
  ZYL_ASSERT(bron != nullptr, "wat kopiëren zonder bronproject");
  // Starts empty on each visit; the form gets the source's levels separately, through GetInhoud.
  uint8_t wat = 0;
  int r;
  {
    // The arrow while the user chooses, whatever the steps around it show.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    r = form->Execute(
        Format("%s. Wat kopiëren?", StepCaption()),
        Format("Kies de onderdelen die u wilt kopiëren van project %s", bron->GetOmschrijving()),
        model_.GetInhoud(), wat);
    // Takes off only the arrow, so the cursor that was set before it shows again.
    QApplication::restoreOverrideCursor();
  }
  if (r == 2) return srCancel;
  model_.ZetWat(wat);
  return StepResultOfForm(r, form);
}

int TNieuwProjectwizard::RunPrijsItems() {
  auto* form = StapForm<TchoseWhatToCopyPrijsItemsForm>(CurrentForm());
  // Starts from the earlier answer, so coming back to this step keeps the choice. The comparison
  // was made by Volgende on leaving the previous step.
  TVerschilSoorten items = model_.GetPrijsItems();
  const int r = form->Execute(model_.GetVergelijking(), *model_.GetBron(), items);
  if (r == 2) return srCancel;
  model_.ZetPrijsItems(items);
  return StepResultOfForm(r, form);
}

int TNieuwProjectwizard::RunProjectInfo() {
  TZylBaseForm* form = CurrentForm();
  const std::string caption = Format("%s.Aanvullende informatie voor het project", StepCaption());
  {
    const TWizardWachtCursor wacht;
    // Before the form opens, so that it works on a project that already has the copied parts; on a
    // second visit the model does not copy again.
    model_.KopieerVoorInfo();
  }
  ZYL_ASSERT(model_.GetProject() != nullptr, "projectinformatie zonder project");
  int r;
  if (auto* info = dynamic_cast<TProjectInfoFormIntf*>(form)) {
    r = info->ExecuteInfo(caption, *model_.GetProject(), false, true, 1);
  } else {
    // A form that is no wizard step (the placeholder): its "Ok" goes on.
    form->setWindowTitle(ToQString(caption));
    r = form->ShowModal();
  }
  if (r == 2) return srCancel;
  // Without step buttons only the dialog result counts: "Ok" or "Yes" goes on, any other result
  // left here gives srNone.
  if (dynamic_cast<TWizardStepForm*>(form) == nullptr) return IsOkOrYes(r) ? srNext : srNone;
  return StepResultOfForm(r, form);
}

// ---- The starter the main window opens by name ----

TFormClass TNieuwProjectwizardStarter::StaticFormClass() {
  // Registered under the wizard's name, not the starter's, so opening "TNieuwProjectwizard"
  // creates the starter. Being static, the info keeps one address for the whole program.
  static const TFormClassInfo info{"TNieuwProjectwizard", TZylBaseForm::StaticFormClass(), -1,
                                   &zyl_detail::CreateForm<TNieuwProjectwizardStarter>};
  return &info;
}

TNieuwProjectwizardStarter::TNieuwProjectwizardStarter(QWidget* owner) : TWizardStarter(owner, 2) {}

// The state comes in through a property of the form; when it is not set, toInt gives 0. The wizard
// lives only for this call, so whether a source was chosen is saved in a property before it goes.
int TNieuwProjectwizardStarter::RunWizard() {
  TNieuwProjectwizard wizard(this, ProgramSession());
  const int result = wizard.Execute(property(StatusProperty).toInt());
  setProperty(GekopieerdProperty, wizard.HasSourceProject());
  return result;
}
