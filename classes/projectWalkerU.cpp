// The project walkers and the hours still to do.
#include "classes/projectWalkerU.h"

#include <algorithm>
#include <cmath>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/projectStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/calcU.h"
#include "classes/klantU.h"
#include "classes/orders.h"

namespace {

// The refusals of the hours walker, each starting with a blank: the window
// puts the project before them.
constexpr const char* kUrenNogGeenOrder = " is nog geen order. De uren zijn dus nog onzeker.";
constexpr const char* kUrenOpgeleverd = " is een factuur en het project is dus al helemaal klaar.";
constexpr const char* kUrenRegiewerk = " is regiewerk. De hoeveelheid uren is daarom onbekend.";
constexpr const char* kUrenPrijsPerEenheid =
    " is sigarendoosmethode projecte, met meters en prijzen zonder uren";
constexpr const char* kWalkerLeesFout =
    "Er is een fout opgetreden bij het lezen van project (%s): %s. \r\nFoutmelding: %s";

}  // namespace

// ---- Overview records ----

TBaseProjectOverzicht* TBaseProjectOverzichtList::FindProject(const TProject* project) const {
  // A record matches on the project's id and not on the pointer, so another object of the same
  // stored project finds it too. Null finds nothing.
  if (project == nullptr) return nullptr;
  for (TBaseProjectOverzicht* record : *this)
    if (record->GetProject() != nullptr && record->GetProject()->GetID() == project->GetID())
      return record;
  return nullptr;
}

// Needs a project in each record, as AddOverzicht gives it: the comparison asks both projects for
// their day without a test for null.
void TBaseProjectOverzichtList::SortByUitvoerDatum() {
  Sort([](TBaseProjectOverzicht* a, TBaseProjectOverzicht* b) {
    return CompareDays(a->GetProject()->GetUitvoerDatum(), b->GetProject()->GetUitvoerDatum());
  });
}

float TProjectOpenStaandeUrenOverzicht::Resterend() const {
  return std::max(0.0f, Gecalculeerd - Gewerkt);
}

std::string TProjectOpenStaandeUrenOverzicht::GecalculeerdText() const {
  return HoursToHMText(Gecalculeerd);
}
std::string TProjectOpenStaandeUrenOverzicht::GewerktText() const {
  return HoursToHMText(Gewerkt);
}
std::string TProjectOpenStaandeUrenOverzicht::ResterendText() const {
  return HoursToHMText(Resterend());
}

// Rounds both figures before adding them and counts worked hours up to the calculated ones. Two
// projects, 8 calculated with 10 worked and 5 calculated with 2 worked, give 13 and 8 + 2 = 10, so
// 3 remain; without the cap it would be 1.
void TUrenTeDoenTotalen::TelOp(const TProjectOpenStaandeUrenOverzicht& record) {
  const double c = RoundHoursToMinutes(record.Gecalculeerd);
  const double w = RoundHoursToMinutes(record.Gewerkt);
  gecalculeerd += c;
  gewerkt += std::min(w, c);
}

// ---- The walker ----

TBaseProjectWalker::TBaseProjectWalker() = default;
TBaseProjectWalker::~TBaseProjectWalker() = default;

bool TBaseProjectWalker::Run() {
  if (busy_) return false;
  // Clears what the previous walk left behind, so an Abort given before Run does not stop the new
  // walk.
  aborted_ = false;
  done_ = false;
  busy_ = true;
  // Clears busy_ however Run is left, also when collecting or a callback throws; otherwise later
  // calls would be refused for good.
  struct BusyGuard {
    bool& flag;
    ~BusyGuard() { flag = false; }
  } guard{busy_};
  CollectProjects();
  WalkProjects();
  return true;
}

TKlant* TBaseProjectWalker::CurrentKlant() const {
  return current_ == nullptr ? nullptr : current_->GetKlant();
}

void TBaseProjectWalker::SetReason(const std::string& text) {
  reason_ = text;
  if (OnReason) OnReason(*this);
}

void TBaseProjectWalker::ProcessMessages() {
  if (OnProcessMessages) OnProcessMessages();
}

void TBaseProjectWalker::CollectProjects() {
  if (aborted_) HandleAbort();
}

void TBaseProjectWalker::AddOverzicht(TProject* project) {
  std::unique_ptr<TBaseProjectOverzicht> record = NewOverzicht();
  record->SetProject(project);
  overzichten_.Add(record.release());
}

void TBaseProjectWalker::AddOpenProjects() {
  TSessionProjects& session = SessionProjects();
  // The flag is tested at each step because ProcessMessages lets the window call Abort while the
  // list is still being built.
  for (int i = 0; i < session.OpenProjectCount() && !aborted_; ++i) {
    AddOverzicht(session.GetOpenProject(i));
    ProcessMessages();
  }
}

void TBaseProjectWalker::AddAllProjects() {
  // The archived projects are kept in projecten_ because the records only point at them: they must
  // stay as long as the records do.
  projecten_.Clear();
  ProjectStore().LoadProjecten(projecten_, true);
  for (int i = 0; i < projecten_.Count() && !aborted_; ++i)
    AddOverzicht(projecten_.Get(i));
}

void TBaseProjectWalker::HandleAbort() {
  if (OnAborted) OnAborted(*this);
  // The records go now: the window was told above, so no row reads them.
  current_ = nullptr;
  // A descendant lets go of its pointers before the records themselves are cleared.
  ForgetResults();
  overzichten_.Clear();
  projecten_.Clear();
  busy_ = false;
}

void TBaseProjectWalker::WalkProjects() {
  // Fixed before the loop, since an abort half way empties the list; the loop then ends on
  // aborted_ before it asks for another record.
  const int n = overzichten_.Count();
  for (int i = 0; i < n && !aborted_; ++i) {
    TProject* project = overzichten_.Get(i)->GetProject();
    current_ = project;
    // The percentage is the share done before this project: 0, 33 and 67 for three projects.
    // ProcessProject reports 100 itself after the last one.
    ProcessProject(*project, static_cast<int>(std::lround(i * 100.0 / n)), i == n - 1);
  }
  done_ = true;
  if (OnDone) OnDone(*this);
}

void TBaseProjectWalker::ProcessProject(TProject& project, int percentage, bool last) {
  ProcessMessages();
  // Window events were handled just above, so an abort is noticed before the project is read.
  // HandleAbort clears the project list, so project must not be used after it.
  if (aborted_) {
    HandleAbort();
    return;
  }
  const TKlant* klant = project.GetKlant();
  const std::string text =
      project.GetOmschrijving() + " " +
      Parenthesized(klant == nullptr ? std::string() : klant->GetVolledigeNaam());
  if (OnProgress) OnProgress(text, percentage);
  if (AcceptProject(project)) {
    try {
      ComputeProject(project);
    } catch (const Exception& e) {
      // An Exception from one project is shown and ends only that project; the walk goes on with
      // the next.
      ShowPlainMessage(
          Format(kWalkerLeesFout, project.GetCode(), project.GetOmschrijving(), e.Message()));
      return;
    }
  }
  ProcessMessages();
  if (last && OnProgress) OnProgress(text, 100);
}

void TprojectWalker::CollectProjects() {
  TBaseProjectWalker::CollectProjects();
  // Starts from an empty list, so a second Run does not walk the same projects twice.
  OverzichtList().Clear();
  AddOpenProjects();
}

void TAllProjectWalker::CollectProjects() {
  TBaseProjectWalker::CollectProjects();
  AddOpenProjects();
  AddAllProjects();
}

// ---- Hours still to do ----

void TUrenTeGaanWalker::CollectProjects() {
  TprojectWalker::CollectProjects();
  // Sorting comes after collecting, because the walk follows the order of this list.
  OverzichtList().SortByUitvoerDatum();
}

// Takes the first reason that fits: a project in state 0 that is also regiewerk is refused as not
// yet an order. The reason is cleared first, so an accepted project leaves Reason empty.
bool TUrenTeGaanWalker::AcceptProject(TProject& project) {
  ClearReason();
  const char* reden = nullptr;
  if (project.GetProjectState() == 0)
    reden = kUrenNogGeenOrder;
  else if (project.GetProjectState() == 2)
    reden = kUrenOpgeleverd;
  else if (project.IsRegiewerk())
    reden = kUrenRegiewerk;
  else if (project.GetCalcSoort() == 2)
    reden = kUrenPrijsPerEenheid;
  if (reden == nullptr) return true;
  SetReason(reden);
  return false;
}

void TUrenTeGaanWalker::ComputeProject(TProject& project) {
  // The cast holds because NewOverzicht of this walker makes records of this class.
  auto* record = static_cast<TProjectOpenStaandeUrenOverzicht*>(OverviewOf(&project));
  ZYL_ASSERT(record != nullptr, "urenoverzicht zonder record voor het project");
  record->SetProject(&project);
  TBaseCalc* calc = project.GetCalcOf();
  // Four decimals, as the calculation gives its hours.
  record->Gecalculeerd =
      calc == nullptr
          ? 0.0f
          : static_cast<float>(static_cast<double>(calc->GetUren(tfDoorberekend)) / MoneyScale);
  // Makes an order when the project has none, since the next step asks the order for its minutes.
  // The walk can therefore add an order to a project it only reports on.
  if (project.GetOrder() == nullptr) project.CreateOrder();
  record->Gewerkt = static_cast<float>(project.GetOrder()->GetTotaalMinuten() / 60);
  if (OnProjectComputed) OnProjectComputed(*this);
}
