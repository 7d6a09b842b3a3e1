// Quick calculations: the totals by hours and by price per unit, their
// project part with its lines, the lines' minutes and prices, lookups by id,
// storage and removal.
#include "classes/sdCalcU.h"

#include <cmath>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "classes/copyDataU.h"
#include "classes/eenheidU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/projectStore.h"
#include "classes/prijsU.h"
#include "classes/prijsVergelijkingU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/visitorU.h"

namespace {

const char* const kFotoTypeFout = "Het type projectdeel waarnaar de foto verwijst is niet correct";

// Matches the two concrete line classes exactly; the shared base TSdProjectdeelRegel itself does
// not count as a line class here.
bool IsSdRegelClass(TClass cls) {
  return cls == TsdUrenRegel::StaticClass() || cls == TsdPrijsPerEenhRegel::StaticClass();
}

}  // namespace

// ---- TSdBaseCalc ----

TClass TSdBaseCalc::ProjectdeelClass() const {
  return TSdProjectDeel::StaticClass();
}

// Assigning replaces whatever the vector held, so a caller that gathers classes from several
// sources has to merge them itself.
void TSdBaseCalc::ToeslagKinds(std::vector<TClass>& classes) const {
  classes = {TToeslagArbMatkosten::StaticClass(), TToeslagVastBedrag::StaticClass()};
}

void TSdBaseCalc::DoelClasses(std::vector<TClass>& classes) const {
  classes = {TSdBaseCalc::StaticClass(), THoofdProjectdeel::StaticClass(),
             TSdProjectDeel::StaticClass()};
}

// A part or line class is settled here: a miss returns nullptr with its own message and does not
// go on to TBaseCalc. Other classes go to the base lookup.
TCalcElt* TSdBaseCalc::FindDoel(TClass cls, int id, std::string& message) {
  message.clear();
  if (cls == TSdProjectDeel::StaticClass()) {
    if (TBaseProjectDeel* deel = FindProjectdeelByID(id)) return deel;
    message = Format("Kan projectdeel met id %d niet vinden in sigarendooscalculatie", id);
    return nullptr;
  }
  if (IsSdRegelClass(cls)) {
    if (TSdProjectdeelRegel* regel = FindRegelByID(id)) return regel;
    message = Format("Kan projectdeelregel met id %d niet vinden in sigarendooscalculatie", id);
    return nullptr;
  }
  TCalcElt* found = TBaseCalc::FindDoel(cls, id, message);
  // Replaces any text the base lookup left, so a miss on another class gives the photo message.
  if (found == nullptr) message = kFotoTypeFout;
  return found;
}

// Gathers the lines of the calculation into a temporary list and searches that, so each lookup
// costs a pass over them. The cast relies on TSdProjectDeel::AcceptsRegel letting in no other kind
// of line.
TSdProjectdeelRegel* TSdBaseCalc::FindRegelByID(int id) {
  TPrjCompList regels;
  CollectRegels(&regels);
  return static_cast<TSdProjectdeelRegel*>(regels.FindByID(id));
}

void TSdBaseCalc::load() {
  // The qualified name bypasses any override and asks TProjectPart's own flag. A second call
  // returns here, so the site factors and main parts are not read twice.
  if (TProjectPart::IsOpened()) return;
  TBaseCalc::load();
  LoadBouwplaatsFactoren();
  LoadHoofdProjectdelen();
}

void TSdBaseCalc::Remove() {
  // The surcharges go first, as for the full calculation: told of the
  // removal first, the handler would drop those on the calculation without
  // their rows.
  ProjectToeslagenHandler().DeleteAllToeslagen();
  if (TProject* project = GetProject()) project->NotifyRemoved(this);
  // Counting down keeps the indexes still to come valid while the list shrinks.
  for (int i = HoofdProjectdeelCount() - 1; i >= 0; --i)
    RemoveHoofdProjectdeel(GetHoofdProjectdeel(i), true);
  // An id of -1 means the calculation was never stored, so there is no row to delete.
  if (GetID() == -1) return;
  update();
  RemoveDB();
}

// ---- TSdUrenCalc ----

TClass TSdUrenCalc::RegelClass() const {
  return TsdUrenRegel::StaticClass();
}

// Material is not entered in an hours calculation but derived from labour, surcharges included:
// labour of 1000.00 at 5 percent gives 50.00. Without a project there is no percentage to read and
// the result is 0.
TMoney TSdUrenCalc::GetMatKosten(int kind) {
  TProject* project = GetProject();
  if (project == nullptr) return 0;
  // In cents: the quote prints it beside the labour it is a percentage of,
  // and the total is their sum.
  return MoneyPercentage(GetArbeidsKosten(kind, AlleToeslagen), project->GetPercMatKosten());
}

TMoney TSdUrenCalc::GetTotaalExclBtw(int kind) {
  return GetTotaalKosten(kind, BedragToeslagen) + BouwplaatsToeslag(kind) - GetKorting();
}

// What comes on top of labour: the same site-factor surcharge and discount as in GetTotaalExclBtw,
// but without the labour itself. A discount larger than the other three amounts makes it negative.
TMoney TSdUrenCalc::GetExtraBedrag(int kind) {
  return GetMatKosten(kind) + ToeslagBedrag(kind) + BouwplaatsToeslag(kind) - GetKorting();
}

std::unique_ptr<TProjectPrijzenStandardPrijzen> TSdUrenCalc::CreatePrijsVergelijking() {
  return std::make_unique<TSdUrenProjectPrijzenStandardPrijzen>(GetProject());
}

// The base class does the whole search; after a miss this override just words the message anew,
// without naming the kind of calculation.
TCalcElt* TSdUrenCalc::FindDoel(TClass cls, int id, std::string& message) {
  if (TCalcElt* found = TSdBaseCalc::FindDoel(cls, id, message)) return found;
  if (cls == TSdProjectDeel::StaticClass())
    message = Format("Kan projectdeel met id %d niet vinden", id);
  else if (IsSdRegelClass(cls))
    message = Format("Kan projectdeelregel met id %d niet vinden", id);
  else
    message = kFotoTypeFout;
  return nullptr;
}

// ---- TsdPrijsPerEenhCalc ----

TClass TsdPrijsPerEenhCalc::RegelClass() const {
  return TsdPrijsPerEenhRegel::StaticClass();
}

// A price per unit is not split into labour and material, so the labour share is 0 for either kind
// and any filter.
TMoney TsdPrijsPerEenhCalc::GetArbeidsKosten(int, TToeslagFilter) {
  return 0;
}

// The filter applies just to the surcharges on the calculation itself. The main parts are summed
// with all of theirs, whatever the caller asked for.
TMoney TsdPrijsPerEenhCalc::GetTotaalKosten(int kind, TToeslagFilter filter) {
  TMoney sum = GetToeslagenHandler()->BedragPerStukVoor(this, filter, kind);
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    sum += GetHoofdProjectdeel(i)->GetTotaalKosten(kind, AlleToeslagen);
  return sum;
}

std::unique_ptr<TProjectPrijzenStandardPrijzen> TsdPrijsPerEenhCalc::CreatePrijsVergelijking() {
  return std::make_unique<TSdPrijsPerEenheidProjectPrijzenStandardPrijzen>(GetProject());
}

TMoney TsdPrijsPerEenhCalc::GetTotaalExclBtw(int kind) {
  return GetTotaalKosten(kind, BedragToeslagen) - GetKorting();
}

// The kind asked for is ignored: the basis is the sale total, before the discount that
// GetTotaalExclBtw takes off.
TMoney TsdPrijsPerEenhCalc::GetBouwplaatsBasis(int) {
  // Only the extras beside the total use it; the total itself has no
  // site-factor surcharge.
  return GetTotaalKosten(1, BedragToeslagen);
}

// ---- TSdProjectDeel ----

TClass TSdProjectDeel::ChildListClass(int group, bool owning) const {
  // Lines are the single child group of a part, which is why counting, saving and renumbering
  // below all pass group 0.
  if (group != 0) return nullptr;
  return owning ? TSigarenDoosRegelListO::StaticClass() : TSigarenDoosRegelList::StaticClass();
}

bool TSdProjectDeel::AcceptsRegel(const TCalcElt* regel) const {
  return Is<TSdProjectdeelRegel>(regel);
}

int TSdProjectDeel::RegelCount() {
  load();
  return ChildCount(0);
}

TSdProjectdeelRegel* TSdProjectDeel::GetRegel(int i) {
  return static_cast<TSdProjectdeelRegel*>(GetRegelElt(i));
}

void TSdProjectDeel::InsertRegel(TSdProjectdeelRegel* regel, int index, bool queue) {
  AddRegel(regel, index, queue);
}

void TSdProjectDeel::CopyRegelsNaar(TBaseProjectDeel* other) {
  ZYL_ASSERT(Is<TSdProjectDeel>(other), "regels kopieren naar een " + other->ClassName());
  CopyRegelsTo(other);
}

// Loads first, so that stored lines are removed too and not just those in memory.
void TSdProjectDeel::RemoveAllRegels() {
  load();
  for (int i = ChildCount(0) - 1; i >= 0; --i)
    RemoveRegel(GetRegelElt(i), true);
  // update() would insert a part whose id is -1, so emptying a part that was never stored must not
  // call it.
  if (GetID() != -1) update();
}

TMoney TSdProjectDeel::GetTotaalKosten(int kind, TToeslagFilter filter) {
  TBaseCalc* calc = GetCalcOf();
  // Kind 2 is the price-per-unit calculation. A part outside a calculation or in another kind
  // follows the general rule of the base class.
  if (calc == nullptr || calc->GetCalcSoort() != 2)
    return TBaseProjectDeel::GetTotaalKosten(kind, filter);
  // Only the sale price per unit of a price line is stored: the part sums at
  // the sale price whatever kind it is asked.
  const TMoney toeslagen = filter != GeenToeslagen ? GetToeslagBedragPerStuk(1) : 0;
  TMoney regels = 0;
  for (int i = 0; i < RegelCount(); ++i)
    regels += GetRegel(i)->GetTotaalKosten(1, AlleToeslagen);
  // The surcharge is per piece, so the part's count multiplies it together with the lines: 3
  // pieces with a surcharge of 10.00 and lines of 25.00 and 15.00 give 3 × 50.00 = 150.00.
  return GetAantal() * (toeslagen + regels);
}

void TSdProjectDeel::ReadRegels(TPrjCompList& list) {
  ProjectStore().LoadSdProjectdeelRegels(*this, list);
}

void TSdProjectDeel::update() {
  if (GetID() == -1) {
    ProjectStore().SaveNewProjectdeel(*this);
    // The lines of a new part are already in memory, so it counts as opened from here on.
    SetOpened(true);
  } else if (NeedsSaving()) {
    ProjectStore().UpdateProjectdeel(*this);
  }
  // Runs even when the part's own row needed no saving, since a line can change without its part.
  // The part's row is written before its lines.
  SaveChildGroup(0);
  RenumberChildGroup(0);
  TBaseProjectDeel::update();
}

// ---- TSdProjectdeelRegel ----

void TSdProjectdeelRegel::SetBewerking(const std::string& text) {
  SetIfChangedStr(text, bewerking_, this);
}

// Accepts every line; the price line overrides this to demand a unit.
bool TSdProjectdeelRegel::CheckRegel(std::string& message) {
  message.clear();
  return true;
}

void TSdProjectdeelRegel::Assign(const TIDObject* other) {
  TBaseProjectdeelRegel::Assign(other);
  if (const auto* regel = dynamic_cast<const TSdProjectdeelRegel*>(other))
    SetBewerking(regel->bewerking_);
}

std::unique_ptr<TIDObject> TSdProjectdeelRegel::Clone() const {
  // Makes an object of the same concrete class with id -1, so a later update() inserts it as a new
  // row. The virtual Assign below then brings over the minutes or the dimension and price.
  std::unique_ptr<TIDObject> clone(NewIdObject(ClassType(), -1, true));
  auto* regel = static_cast<TSdProjectdeelRegel*>(clone.get());
  regel->SetName(GetName());
  regel->SetOrigin(GetOrigin());
  regel->Assign(this);
  // A copy is counted as often as the original, as a full calculation's line.
  regel->SetAantal(GetAantal());
  // Must follow the setters, since these can mark the copy as changed; here it takes over the
  // original's state.
  regel->SetNeedsSaving(NeedsSaving());
  if (gSessionRoles.catalogue != nullptr)
    if (TCopyData* copyData = gSessionRoles.catalogue->GetCopyData())
      copyData->AddKopie(const_cast<TSdProjectdeelRegel*>(this), regel);
  return clone;
}

void TSdProjectdeelRegel::savenew() {
  ProjectStore().SaveNewSdUrenRegel(*this);
  TBaseProjectdeelRegel::savenew();
}

void TSdProjectdeelRegel::update() {
  if (GetID() == -1) {
    // A new line is inserted whether or not it is marked as changed.
    savenew();
    return;
  }
  if (NeedsSaving()) {
    ProjectStore().UpdateSdUrenRegel(*this);
    TBaseProjectdeelRegel::update();
  }
}

void TSdProjectdeelRegel::RemoveDB() {
  ProjectStore().DeleteSdProjectdeelRegel(*this);
}

// ---- TsdUrenRegel ----

bool TsdUrenRegel::AcceptChildren(TVisitor& visitor) {
  // The wrapper lives on the stack for the length of the visit, so a visitor must not keep a
  // reference to it.
  TProjectdeelRegelWrapper wrapper(this);
  visitor.VisitSdUrenRegel(wrapper);
  return true;
}

void TsdUrenRegel::Assign(const TIDObject* other) {
  TSdProjectdeelRegel::Assign(other);
  if (const auto* regel = dynamic_cast<const TsdUrenRegel*>(other)) SetMinuten(regel->minuten_);
}

// In minutes, not hours: 3 times 90 minutes gives 270.
float TsdUrenRegel::GetTijd(TToeslagFilter) {
  return static_cast<float>(GetAantal()) * static_cast<float>(minuten_);
}

TMoney TsdUrenRegel::GetArbeidsKosten(int kind, TToeslagFilter) {
  TProject* project = GetProject();
  ZYL_ASSERT(project != nullptr, "urenregel zonder project");
  // Widening the count first keeps the product from overflowing an int, and multiplying before
  // dividing leaves a single rounding. At an hourly wage of 40.00, 3 times 90 minutes gives 40.00
  // × 270 / 60 = 180.00.
  return MulDivToCents(project->GetUurloon(kind), int64_t{GetAantal()} * minuten_, 60);
}

// An hours line holds labour alone; material is added for the calculation as a whole in
// TSdUrenCalc::GetMatKosten.
TMoney TsdUrenRegel::GetTotaalKosten(int kind, TToeslagFilter) {
  return GetArbeidsKosten(kind, GeenToeslagen);
}

void TsdUrenRegel::SetMinuten(int minuten) {
  SetIfChangedInt(minuten, minuten_, this);
}

int TsdUrenRegel::GetUrenDeel() {
  EnsureLoaded();
  return minuten_ / 60;
}

int TsdUrenRegel::GetMinutenDeel() const {
  return minuten_ % 60;
}

std::string TsdUrenRegel::MinutenAsString() const {
  return MinutesToHMText(minuten_);
}

void TsdUrenRegel::SetUrenDeel(int uren) {
  // This comparison also loads the line, so the minutes part read below is the stored one.
  if (uren == GetUrenDeel()) return;
  SetMinuten(uren * 60 + GetMinutenDeel());
}

void TsdUrenRegel::SetMinutenDeel(int minuten) {
  if (minuten == GetMinutenDeel()) return;
  // Minutes above 59 carry over: 2 hours with 75 minutes is stored as 195 and reads back as 3
  // hours and 15 minutes.
  SetMinuten(GetUrenDeel() * 60 + minuten);
}

void TsdUrenRegel::SetUrenDeelAsString(const std::string& text) {
  SetUrenDeel(StrToInt(text));
}

void TsdUrenRegel::SetMinutenDeelAsString(const std::string& text) {
  SetMinutenDeel(StrToInt(text));
}

// ---- TsdPrijsPerEenhRegel ----

TsdPrijsPerEenhRegel::TsdPrijsPerEenhRegel(int id, bool visible)
    : TSdProjectdeelRegel(id, visible), prijs_(std::make_unique<TPrijsPerEenheid>()) {
  prijs_->SetOwner(this);
}

// Defined here, where the price's class is complete, because the unique_ptr needs that to delete
// it.
TsdPrijsPerEenhRegel::~TsdPrijsPerEenhRegel() = default;

bool TsdPrijsPerEenhRegel::AcceptChildren(TVisitor& visitor) {
  TProjectdeelRegelWrapper wrapper(this);
  visitor.VisitSdPrijsPerEenhRegel(wrapper);
  return true;
}

void TsdPrijsPerEenhRegel::Assign(const TIDObject* other) {
  TSdProjectdeelRegel::Assign(other);
  if (const auto* regel = dynamic_cast<const TsdPrijsPerEenhRegel*>(other)) {
    SetAfmetingEenheid(regel->GetAfmetingEenheid());
    SetAfmeting(regel->afmeting_);
    prijs_->Assign(regel->prijs_.get());
  }
}

// Just the unit is required; a dimension or price of 0 passes.
bool TsdPrijsPerEenhRegel::CheckRegel(std::string& message) {
  message.clear();
  if (GetAfmetingEenheid() != nullptr) return true;
  message = "Geen eenheid (m/m2/stuks) ingevuld";
  return false;
}

// SetPrijsPerEenheid changes the price object without marking the line. Without the second test,
// update() would skip a line of which just the price changed.
bool TsdPrijsPerEenhRegel::NeedsSaving() const {
  return TSdProjectdeelRegel::NeedsSaving() || prijs_->NeedsSaving();
}

void TsdPrijsPerEenhRegel::update() {
  TSdProjectdeelRegel::update();
  // The price keeps its own flag; left set, it would make NeedsSaving() stay true and the line be
  // written again at each update.
  prijs_->SetNeedsSaving(false);
}

TMoney TsdPrijsPerEenhRegel::GetTotaalKosten(int kind, TToeslagFilter) {
  // The dimension as the line shows and prints it, times the price and the
  // count, worked out exactly: halves of a cent go up as a customer
  // recomputing the printed line rounds them.
  return MulDivToCents(GetPrijsPerEenheid(kind), int64_t{GetAantal()} * GetAfmetingWaarde(),
                       MoneyScale);
}

// The unit is kept in the price object and not in the line, so the two cannot name different
// units.
TUnit* TsdPrijsPerEenhRegel::GetAfmetingEenheid() const {
  return prijs_->GetEenheid();
}

void TsdPrijsPerEenhRegel::SetAfmetingEenheid(TUnit* unit) {
  if (unit == prijs_->GetEenheid()) return;
  prijs_->SetEenheid(unit);
  SetNeedsSaving(true);
}

std::string TsdPrijsPerEenhRegel::EenheidAsString() const {
  TUnit* unit = GetAfmetingEenheid();
  return unit ? unit->GetName() : "";
}

void TsdPrijsPerEenhRegel::SetAfmeting(float afmeting) {
  if (afmeting == afmeting_) return;
  afmeting_ = afmeting;
  SetNeedsSaving(true);
}

TMoney TsdPrijsPerEenhRegel::GetAfmetingWaarde() const {
  // Rounding undoes the float's error: 2.3 is held as about 2.29999995 and would lose its last
  // digit if it were cut off.
  return static_cast<TMoney>(std::llround(double{afmeting_} * MoneyScale));
}

std::string TsdPrijsPerEenhRegel::AfmetingAsString() const {
  return NumberText(GetAfmetingWaarde(), 2, 4);
}

bool TsdPrijsPerEenhRegel::SetAfmetingAsString(const std::string& text) {
  bool afgerond = false;
  const TMoney getypt = StrToMoneyAfgerond(text, 1, 1, afgerond);
  SetAfmeting(static_cast<float>(static_cast<double>(getypt) / MoneyScale));
  // True tells the caller that the line does not hold what was typed, either because the text was
  // rounded or because a float cannot hold the number: 16777217 would be kept as 16777216.
  return afgerond || GetAfmetingWaarde() != getypt;
}

TMoney TsdPrijsPerEenhRegel::GetPrijsPerEenheid(int kind) const {
  return prijs_->GetPrijs(kind);
}

std::string TsdPrijsPerEenhRegel::PrijsPerEenheidAsString(int kind) const {
  return MoneyToStr2(GetPrijsPerEenheid(kind));
}

void TsdPrijsPerEenhRegel::SetPrijsPerEenheid(int kind, TMoney amount) {
  prijs_->SetPrijs(kind, amount);
}

void TsdPrijsPerEenhRegel::SetPrijsPerEenheidAsString(int kind, const std::string& text) {
  SetPrijsTekst(*prijs_, kind, text);
}
