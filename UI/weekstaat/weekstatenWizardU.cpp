/*
 * Leads the user from a period through staff and subtotal kind to the printed time sheet. Each
 * step function runs its form, stores the answer in the wizard's members and, on going on, adds
 * the form of the next step. The period step loads the hours and finds who worked, the staff step
 * narrows that to the chosen members, and the subtotal step picks the letter, reloads the hours
 * and groups them for the report. Later steps rely on the members filled by earlier ones, so the
 * order of the steps is fixed by the forms they add.
 */
#include "UI/weekstaat/weekstatenWizardU.h"

#include <QApplication>

#include "All/zylFormat.h"
#include "DataAccess/programSessionU.h"
#include "UI/formRegistryU.h"
#include "UI/weekstaat/baseDatumRangeFormU.h"
#include "UI/weekstaat/core/datumRangeKeuzeU.h"
#include "UI/weekstaat/core/weekstaatOpbouwU.h"
#include "UI/weekstaat/printPrevWeekstaatFormU.h"
#include "UI/weekstaat/weekstaatStappenU.h"
#include "classes/briefU.h"
#include "classes/ports/baseSessionUIu.h"

namespace {

TProgramSession* WeekstaatSessie() {
  return gSessionRoles.programSession;
}

// The letters of the kinds and their previews' class ids.
constexpr int kWeekstaatBriefIds[] = {306, 307, 308};
// Both tables are indexed by subtotal kind, so their order must stay that of TWeekstaatSoort: kind
// 2 gives letter 308 and window 2008.
constexpr int kWeekstaatVensterIds[] = {2006, 2007, 2008};

}  // namespace

TWeekstatenwizard::TWeekstatenwizard(QObject* owner) : Twizard(owner) {}

TWeekstatenwizard::~TWeekstatenwizard() = default;

int TWeekstatenwizard::Execute() {
  TProgramSession* sessie = WeekstaatSessie();
  // Without staff the wizard does not start at all; the answer is 1 in both cases, so it does not
  // tell whether a report was made.
  if (sessie == nullptr || sessie->Personeel().Count() == 0) {
    ShowMessageBeep("Er is geen personeel om een overzicht te kunnen maken");
    return 1;
  }
  Restart();
  Run();
  return 1;
}

void TWeekstatenwizard::SetUp() {
  AddRunFunction(TKiesPersoneelWizardForm::StaticFormClass(), [this] { return StaffStep(); });
  AddRunFunction(TDatumRangeWizardForm::StaticFormClass(), [this] { return PeriodStep(); });
  AddRunFunction(TkiesTijdVakWizardForm::StaticFormClass(), [this] { return SubtotalStep(); });
  // Bound to the base preview, whereas SubtotalStep adds one of its descendants; one function
  // serves all report kinds.
  AddRunFunction(TprintPrevBaseWeekstaatForm::StaticFormClass(), [this] { return ReportStep(); });
}

void TWeekstatenwizard::Restart() {
  Twizard::Restart();
  // The period form is added after the inherited restart and is the sole starting step; the others
  // are added as the answers come in.
  AddForm(TDatumRangeWizardForm::StaticFormClass());
  First();
}

void TWeekstatenwizard::Back() {
  const int voor = FormCount();
  Twizard::Back();
  // The steps add one form at a time, so going back has to drop exactly one to stay in line with
  // them.
  ZYL_ASSERT(FormCount() == voor - 1, "terug in de weekstaten moet precies een stap laten vallen");
}

void TWeekstatenwizard::LoadHours() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TCursor {
    // The destructor restores the cursor on every way out, including the early return below.
    ~TCursor() { QApplication::restoreOverrideCursor(); }
  } cursor;
  // Cleared before the session is checked, so without open data the list is empty instead of
  // holding the previous period's hours.
  uren_.Clear();
  TProgramSession* sessie = WeekstaatSessie();
  if (sessie == nullptr || !sessie->DataOpen()) return;
  TIdList personeel;
  // Hours are loaded for the whole staff; narrowing to the chosen members happens later, in
  // SubtotalStep.
  for (Tpersoneel* p : sessie->Personeel())
    personeel.Add(p);
  ConsumptionStore().LoadGewerkteUren(personeel, uren_, periode_.GetBegindatum(),
                                      periode_.GetEinddatum());
}

void TWeekstatenwizard::CollectStaffWithHours() {
  metUren_.Clear();
  // Entries of A, B, A give the list A, B: each member once, in order of first appearance, and
  // rows without a member are passed over.
  for (TGewerkt* rij : uren_)
    if (rij->GetPersoneel() != nullptr && metUren_.IndexOf(rij->GetPersoneel()) < 0)
      metUren_.Add(rij->GetPersoneel());
}

int TWeekstatenwizard::PeriodStep() {
  auto* stap = dynamic_cast<TDatumRangeWizardForm*>(CurrentForm());
  ZYL_ASSERT(stap != nullptr, "de periodestap zonder zijn venster");
  int result;
  // The chooser comes back until the period has hours or the user cancels, so the steps after it
  // can count on at least one member.
  do {
    TDateTime start = 0, eind = 0;
    bool week = true;
    result = stap->Execute("Kies tijdvak voor dit overzicht", start, week, eind);
    periode_.SetRange(start, eind);
    LoadHours();
    CollectStaffWithHours();
    if (result != srCancel && metUren_.IsEmpty())
      ShowMessageBeep("Er zijn voor deze periode geen gewerkte uren bijgehouden");
  } while (result != srCancel && metUren_.IsEmpty());
  if (result != srNext) return result;
  // With a single member there is nothing to choose: he is taken at once and the staff step is
  // left out.
  if (metUren_.Count() == 1) {
    gekozen_.Clear();
    gekozen_.Add(metUren_.Get(0));
    AddForm(TkiesTijdVakWizardForm::StaticFormClass());
  } else {
    AddForm(TKiesPersoneelWizardForm::StaticFormClass());
  }
  return result;
}

int TWeekstatenwizard::StaffStep() {
  auto* stap = dynamic_cast<TKiesPersoneelWizardForm*>(CurrentForm());
  ZYL_ASSERT(stap != nullptr, "de personeelsstap zonder zijn venster");
  TIntList gekozen;
  const TIntList vooraf;
  const int modal = stap->Execute("Kies personeel", &metUren_, &gekozen, &vooraf);
  // Cancelling is settled from the modal result before the step flags are consulted.
  if (modal == mrCancel || modal == mrAbort) return srCancel;
  const int result = QueryStepState(stap);
  gekozen_.Clear();
  // The form answers indexes into metUren_, not members: 0 and 2 mean its first and third. The
  // list must therefore not change between offering and this loop.
  for (int i = 0; i < gekozen.Count(); ++i)
    gekozen_.Add(metUren_.Get(gekozen.Get(i)));
  if (result == srNext) AddForm(TkiesTijdVakWizardForm::StaticFormClass());
  return result;
}

void TWeekstatenwizard::ChooseLetter(int soort) {
  TProgramSession* sessie = WeekstaatSessie();
  brief_ = sessie != nullptr ? sessie->Brieven().FindBriefById(kWeekstaatBriefIds[soort]) : nullptr;
}

int TWeekstatenwizard::SubtotalStep() {
  auto* stap = dynamic_cast<TkiesTijdVakWizardForm*>(CurrentForm());
  ZYL_ASSERT(stap != nullptr, "de stap van de subtotalen zonder zijn venster");
  toegestaan_ = ToegestaneSubtotaalSoorten(periode_);
  int soort = 1;
  const int result = stap->Execute(toegestaan_, soort);
  if (result != srNext) return result;
  ChooseLetter(soort);
  // Without the letter there is nothing to preview, so no form is added and srNone is answered,
  // neither next nor back.
  if (brief_ == nullptr) {
    ShowMessageBeep(Format("Brief %d niet gevonden", kWeekstaatBriefIds[soort]));
    return srNone;
  }
  // The report is the letter's preview; the kind's own when the letter
  // names none that is registered.
  TFormClass venster = FindFormClass(kWeekstaatVensterIds[soort]);
  // The letter's own viewer counts just when it is registered and descends from the base preview,
  // since ReportStep casts the form to that class and asserts on it.
  if (TFormClass eigen = brief_->GetViewerForm() != nullptr
                             ? FindFormClass(FormClassID(brief_->GetViewerForm()))
                             : nullptr;
      eigen != nullptr &&
      FormClassInheritsFrom(eigen, TprintPrevBaseWeekstaatForm::StaticFormClass()))
    venster = eigen;
  ZYL_ASSERT(venster != nullptr, "geen weekstaat geregistreerd");
  AddForm(venster);
  // Loaded anew because the filter below deletes rows from uren_. After going back and choosing
  // other members, their hours would be missing from the list left by the previous pass.
  LoadHours();
  std::vector<Tpersoneel*> gekozen(gekozen_.begin(), gekozen_.end());
  HoudGekozenPersoneelUren(uren_, gekozen);
  // Grouping comes after the filter, so the summed entries and the grand total cover just the
  // chosen members.
  GroepeerUren(uren_, soort, groep_);
  return result;
}

int TWeekstatenwizard::ReportStep() {
  auto* stap = dynamic_cast<TprintPrevBaseWeekstaatForm*>(CurrentForm());
  ZYL_ASSERT(stap != nullptr, "de weekstaat zonder zijn venster");
  // The form gets pointers to the wizard's own group and period, which stay alive while it is
  // shown.
  const int modal = stap->Execute(brief_, &groep_, &periode_);
  if (modal == mrCancel) return srCancel;
  const int result = QueryStepState(stap);
  // Next on the last step means the report was closed normally, which ends the wizard; "Vorige"
  // passes its result on without finishing.
  if (result == srNext) Finish();
  return result;
}

// ---- TWeekstatenwizardStarter ----

TFormClass TWeekstatenwizardStarter::StaticFormClass() {
  // Static, so the address handed out stays valid and is the same at each call.
  static const TFormClassInfo info{"TWeekstatenwizard", TZylBaseForm::StaticFormClass(), -1,
                                   &zyl_detail::CreateForm<TWeekstatenwizardStarter>};
  return &info;
}

TWeekstatenwizardStarter::TWeekstatenwizardStarter(QWidget* owner) : TWizardStarter(owner, 1) {}

int TWeekstatenwizardStarter::RunWizard() {
  // The wizard lives just for this call, and its loaded hours and choices go with it; a next start
  // begins from nothing.
  TWeekstatenwizard wizard(this);
  return wizard.Execute();
}
