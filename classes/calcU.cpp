// The calculation: its main parts and surcharges, the building-site factors,
// VAT and the totals, reading on first use, saving, closing and removal; the
// full calculation; the calculation kinds.
#include "classes/calcU.h"

#include "All/xmlU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/btwU.h"
#include "classes/classIdU.h"
#include "classes/glasCalculatorU.h"
#include "classes/ports/lineStore.h"
#include "classes/ports/projectStore.h"
#include "classes/prijsVergelijkingU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectdeelNorm.h"
#include "classes/sdCalcU.h"
#include "classes/visitorU.h"

namespace {

const char* const kHeleCalculatie = "Hele calculatie";

// Each factor is a whole percentage between min and max; laag and hoog are the captions of the two
// ends. The nine are added and compared with 100: with all at their minimum the sum is 59, a
// deduction of 41 percent, and with all at their maximum it is 136, an addition of 36 percent.
struct TFactorInfo {
  const char* naam;
  const char* laag;
  const char* hoog;
  int min, standaard, max;
};

// The defaults add up to 100: a new calculation has no site-factor surcharge.
const TFactorInfo kFactoren[BouwplaatsFactorCount] = {
    {"Kwaliteitseisen", "lagere", "hogere", 7, 15, 23},
    {"Moeilijkheidsgraad", "lagere", "hogere", 3, 8, 11},
    {"Onderbreking uitvoering", "kleine", "grote", 7, 10, 12},
    {"Overgang werkplek", "weinig", "veel", 10, 13, 15},
    {"Loopafstand keet-werkplek", "klein", "groot", 6, 8, 11},
    {"Organisatie opdrachtgever", "goed", "minder", 6, 11, 14},
    {"Seriegrootte", "groot", "klein", 6, 11, 17},
    {"Seizoensinvloed", "klein", "groot", 6, 8, 11},
    {"Weersgevoeligheid", "klein", "groot", 8, 16, 22},
};

const TFactorInfo& Factor(int i) {
  // The one bounds check for factor indexes. The getters below and the methods for reading and
  // setting a factor go through it.
  ZYL_ASSERT(i >= 0 && i < BouwplaatsFactorCount, Format("bouwplaatsfactor %d bestaat niet", i));
  return kFactoren[i];
}

// Collects every component of a walk, children before their parents.
class TAllComponentsVisitor : public TVisitor {
 public:
  // Filled in the order of the walk, so the calculation itself, which Accept visits last, stands
  // at the end.
  TPrjCompList list;
  void VisitComponent(TPrjComp* component) override { list.Add(component); }
};

}  // namespace

int GetFactorMin(int i) {
  return Factor(i).min;
}

int GetFactorDefault(int i) {
  return Factor(i).standaard;
}

int GetFactorMax(int i) {
  return Factor(i).max;
}

std::string GetFactorNaam(int i) {
  return Factor(i).naam;
}

std::string GetFactorLaag(int i) {
  return Factor(i).laag;
}

std::string GetFactorHoog(int i) {
  return Factor(i).hoog;
}

void FillDefaultFactors(TBouwplaatsFactoren& values) {
  for (int i = 0; i < BouwplaatsFactorCount; ++i)
    values[i] = kFactoren[i].standaard;
}

// ---- TBaseCalc ----

TBaseCalc::TBaseCalc(int id, TProject* project) : TProjectPart(id, true) {
  SetName(kHeleCalculatie);
  // The handler must exist before SetOwner is called below, because SetOwner attaches it to the
  // project.
  toeslagenHandler_ = std::make_unique<TprojectToeslagenHandler>(this);
  FillDefaultFactors(factoren_);
  // Makes the first save write the default factors, since SaveBouwplaatsFactoren skips unchanged
  // ones. Reading a stored calculation's factors clears the flag again.
  factorsChanged_ = true;
  // Within a constructor this runs the SetOwner of TBaseCalc itself, not that of a derived class.
  if (project != nullptr) SetOwner(project);
}

TBaseCalc::~TBaseCalc() = default;

void TBaseCalc::StoreTotalsInProject() {
  if (TProject* project = GetProject()) project->StoreCalcTotals(*this);
}

TMoney TBaseCalc::GetBouwplaatsBasis(int kind) {
  return GetTotaalKosten(kind, AlleToeslagen);
}

TMoney TBaseCalc::GetBtwBedrag(int kind) {
  return BtwBedrag(GetTotaalExclBtw(kind), GetBtwPerc());
}

TMoney TBaseCalc::GetTotaalExclBtw(int kind) {
  return GetTotaalKosten(kind, BedragToeslagen);
}

TMoney TBaseCalc::GetTotaalInclBtw(int kind) {
  // The leading :: picks the free function; the member InclBtw with one argument would otherwise
  // hide it.
  return ::InclBtw(GetTotaalExclBtw(kind), GetBtwPerc());
}

TMoney TBaseCalc::GetExtraBedrag(int kind) {
  // Can be negative. Example: surcharges 500, site factors -200 and a discount of 400 give -100.
  return ToeslagBedrag(kind) + BouwplaatsToeslag(kind) - GetKorting();
}

void TBaseCalc::CloseCalc(bool save) {
  // Asks the base class, because the IsOpened of this class also wants the factors to be loaded; a
  // calculation opened without them must still be closed.
  if (!TProjectPart::IsOpened()) return;
  // Saving comes first, while the main parts are still in memory.
  if (save) update();
  // The main parts are read again on the next use.
  ClearChildGroup(0);
  // Without this reset LoadHoofdProjectdelen would take the emptied group for a calculation
  // without main parts.
  mainPartsLoaded_ = false;
  if (gDataStores.lines != nullptr) gDataStores.lines->RecreateMemTablePool();
  SetOpened(false);
  SetLoaded(false);
  toeslagenHandler_->Unload();
}

bool TBaseCalc::HasToeslagen() {
  // Answers for the whole calculation, whatever the target; HasToeslagOpCalc looks for surcharges
  // on the calculation itself.
  return toeslagenHandler_->HasToeslagen();
}

TCalcElt* TBaseCalc::FindDoel(TClass cls, int id, std::string& message) {
  message.clear();
  if (cls == THoofdProjectdeel::StaticClass()) return FindHoofdProjectdeelByID(id);
  // The id is not compared here: the class alone leads to this calculation. An unknown or null
  // class gives nullptr with an empty message.
  if (cls == ClassType()) return this;
  if (cls != nullptr && cls->InheritsFrom(TToeslag::StaticClass()))
    return toeslagenHandler_->FindToeslagByID(id);
  return nullptr;
}

TClass TBaseCalc::ChildListClass(int group, bool owning) const {
  // The main parts in group 0 are the one child group here.
  if (group != 0) return nullptr;
  return owning ? THoofdProjectdeelListO::StaticClass() : THoofdProjectdeelList::StaticClass();
}

void TBaseCalc::SetOwner(TObject* owner) {
  TProjectPart::SetOwner(owner);
  // An owner that is no project reaches the handler as nullptr.
  toeslagenHandler_->AttachToProject(dynamic_cast<TProject*>(owner));
}

void TBaseCalc::SetID(int id) {
  // Uses ChildCount and not HoofdProjectdeelCount, so giving an id does not trigger a read from
  // the store. The main parts already in memory are marked, so that the next save includes them
  // under the new id.
  for (int i = 0; i < ChildCount(0); ++i)
    GetChild(0, i)->SetNeedsSaving(true);
  TProjectPart::SetID(id);
}

bool TBaseCalc::IsOpened() const {
  return TProjectPart::IsOpened() && factorsLoaded_;
}

void TBaseCalc::SetOpenedDeep(bool flag) {
  TProjectPart::SetOpenedDeep(flag);
  // With true the factors in memory count as loaded and still to be written; with false they are
  // read again on the next use and pending changes are dropped.
  factorsLoaded_ = flag;
  factorsChanged_ = flag;
}

bool TBaseCalc::AcceptChildren(TVisitor& visitor) {
  TCalcWrapper wrapper(this);
  visitor.VisitCalc(wrapper);
  return true;
}

void TBaseCalc::Accept(TVisitor& visitor) {
  load();
  // A derived class that answers false here ends the walk before the parts, the surcharges and the
  // calculation itself are visited.
  if (!AcceptChildren(visitor)) return;
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    GetHoofdProjectdeel(i)->Accept(visitor);
  toeslagenHandler_->Accept(visitor);
  visitor.VisitComponent(this);
}

void TBaseCalc::load() {
  // Set before anything is read: LoadHoofdProjectdelen calls load on a calculation that is not
  // open, so a read that comes back through it would otherwise start over.
  SetOpened(true);
  TProject* project = GetProject();
  // An unstored calculation has no row; its project's row names another.
  if (GetID() != -1 && project != nullptr && project->GetID() != -1)
    ProjectStore().LoadProjectWerkmateriaal(*project);
  TProjectPart::load();
}

void TBaseCalc::savenew() {
  ZYL_ASSERT(GetID() == -1, "savenew van een opgeslagen calculatie");
  // The row is made first because it supplies the id, which SaveBouwplaatsFactoren insists on.
  ProjectStore().SaveNewWerkmateriaal(*this);
  ZYL_ASSERT(GetID() != -1, "calculatie heeft geen id na het opslaan");
  SaveBouwplaatsFactoren();
  SetOpened(true);
  TProjectPart::savenew();
}

void TBaseCalc::update() {
  // The main parts and surcharges are saved under this calculation's id, so a new one gets its row
  // first and then continues with the normal update. Its factors were written by savenew, which
  // leaves the later call nothing to do.
  if (GetID() == -1) savenew();
  SaveChildGroup(0);
  toeslagenHandler_->update();
  SaveBouwplaatsFactoren();
  SetOpened(true);
  ProjectStore().UpdateCalc(*this);
  TProjectPart::update();
  // Comes last, when the parts, surcharges and factors that make up the totals have been saved.
  StoreTotalsInProject();
}

void TBaseCalc::RemoveDB() {
  ProjectStore().DeleteWerkmateriaal(*this);
}

// ---- Main project parts ----

void TBaseCalc::LoadHoofdProjectdelen() {
  if (mainPartsLoaded_) return;
  // Set before reading, because load can come back here: TCalc::load asks for the main parts
  // itself. With the flag up that inner call returns at once, and the parts are read once, below.
  mainPartsLoaded_ = true;
  // A calculation that was not stored has its main parts in memory only.
  if (GetID() == -1) return;
  // Reading the tree opens the calculation, so that the project's next save
  // writes what is changed in it.
  if (!TProjectPart::IsOpened()) load();
  ProjectStore().LoadHoofdProjectdelen(*this, *GetChildList(0));
  AdoptLoadedChildren(*this, 0);
}

THoofdProjectdeel* TBaseCalc::GetHoofdProjectdeel(int i) {
  // The accessors for main parts load first, so callers need not open the calculation themselves.
  LoadHoofdProjectdelen();
  return static_cast<THoofdProjectdeel*>(GetChild(0, i));
}

int TBaseCalc::HoofdProjectdeelCount() {
  LoadHoofdProjectdelen();
  return ChildCount(0);
}

int TBaseCalc::IndexOfHoofdProjectdeel(const THoofdProjectdeel* deel) {
  LoadHoofdProjectdelen();
  return IndexOfChild(0, deel);
}

void TBaseCalc::InsertHoofdProjectdeel(THoofdProjectdeel* deel, int index, bool queueNew) {
  LoadHoofdProjectdelen();
  InsertChild(0, deel, index, queueNew);
}

void TBaseCalc::AddHoofdProjectdeel(THoofdProjectdeel* deel, bool queueNew) {
  // Index -1 stands for appending at the end.
  InsertHoofdProjectdeel(deel, -1, queueNew);
}

void TBaseCalc::MoveHoofdProjectdeel(int fromIndex, int toIndex) {
  MoveChild(0, fromIndex, toIndex);
}

void TBaseCalc::RemoveHoofdProjectdeel(THoofdProjectdeel* deel, bool queueDelete) {
  // The project is told while the part is still in the calculation, so it can let go of it before
  // the removal.
  if (TProject* project = GetProject()) project->NotifyRemoved(deel);
  RemoveChild(0, deel, queueDelete);
}

THoofdProjectdeel* TBaseCalc::FindHoofdProjectdeelByID(int id) {
  LoadHoofdProjectdelen();
  return static_cast<THoofdProjectdeel*>(FindChildByID(0, id));
}

void TBaseCalc::CollectRegels(TPrjCompList* list) {
  ZYL_ASSERT(list != nullptr, "CollectRegels zonder lijst");
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    GetHoofdProjectdeel(i)->CollectRegels(*list);
}

namespace {

TCalcElt* NeighbourRegel(TBaseCalc& calc, TCalcElt* regel, int step) {
  TPrjCompList regels;
  calc.CollectRegels(&regels);
  const int index = regels.IndexOf(regel);
  // A line of another calculation is a programming fault and not a reason to answer nullptr.
  ZYL_ASSERT(index >= 0, "de regel hoort niet bij deze calculatie");
  const int count = regels.Count();
  if (count < 2) return nullptr;
  // Adding count keeps the left side from going negative, as % in C++ keeps the sign. Example: of
  // 5 lines, the one before index 0 is (0 - 1 + 5) % 5 = 4. A lone line has no neighbour and gives
  // nullptr above.
  return static_cast<TCalcElt*>(regels.Get((index + step + count) % count));
}

}  // namespace

TCalcElt* TBaseCalc::NextRegel(TCalcElt* regel) {
  return NeighbourRegel(*this, regel, 1);
}

TCalcElt* TBaseCalc::PrevRegel(TCalcElt* regel) {
  return NeighbourRegel(*this, regel, -1);
}

void TBaseCalc::CollectProjectdelen(TPrjCompList& list) {
  for (int i = 0; i < HoofdProjectdeelCount(); ++i) {
    THoofdProjectdeel* hoofd = GetHoofdProjectdeel(i);
    for (int j = 0; j < hoofd->ProjectdeelCount(); ++j)
      list.Add(hoofd->GetProjectdeel(j));
  }
}

TBaseProjectDeel* TBaseCalc::FindProjectdeelByID(int id) {
  TPrjCompList delen;
  CollectProjectdelen(delen);
  // The cast holds because the list was filled with project parts alone.
  return static_cast<TBaseProjectDeel*>(delen.FindByID(id));
}

bool TBaseCalc::HasProjectdelen() {
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    if (GetHoofdProjectdeel(i)->HasProjectdelen()) return true;
  return false;
}

int TBaseCalc::ElementCount() {
  // Starts at 1 for the calculation itself. Example: main parts counting 5 and 7 elements plus 3
  // surcharges give 1 + 12 + 3 = 16.
  int count = 1;
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    count += GetHoofdProjectdeel(i)->ElementCount();
  return count + ToeslagCount();
}

void TBaseCalc::CollectOwnerClassElements(TPrjComp* element, TPrjCompList& list) {
  auto* owner = dynamic_cast<TPrjComp*>(element ? element->GetOwner() : nullptr);
  if (owner == nullptr) return;
  const TClass cls = owner->ClassType();
  TAllComponentsVisitor visitor;
  // Walks the whole calculation, loading it first, so parts that were not read yet are found as
  // well. The element's present owner can be among the results.
  Accept(visitor);
  for (TPrjComp* comp : visitor.list) {
    if (!comp->InheritsFrom(cls)) continue;
    // InheritsFrom also lets derived classes through; such a component is reported as a fault and
    // not skipped, so the list holds exactly one class.
    ZYL_ASSERT(comp->ClassType() == cls,
               "element van een andere class gevonden: " + comp->ClassName());
    list.Add(comp);
  }
}

TBaseProjectDeel* TBaseCalc::CreateProjectdeel() {
  // The derived calculation decides which class is made. The new part has id -1, meaning not
  // stored, and is not yet attached to a main part.
  TClass cls = ProjectdeelClass();
  ZYL_ASSERT(cls != nullptr, "calculatie zonder projectdeelclass");
  return static_cast<TBaseProjectDeel*>(NewIdObject(cls, -1, true));
}

TCalcElt* TBaseCalc::CreateRegel() {
  TClass cls = RegelClass();
  ZYL_ASSERT(cls != nullptr, "calculatie zonder regelclass");
  return static_cast<TCalcElt*>(NewIdObject(cls, -1, true));
}

void TBaseCalc::CollectArtikelen(TArtikelList& list) {
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    GetHoofdProjectdeel(i)->CollectArtikelen(list);
}

void TBaseCalc::CollectConcrBouwdelen(TConcrBouwdeelList& list) {
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    GetHoofdProjectdeel(i)->CollectConcrBouwdelen(list);
}

void TBaseCalc::CollectConcrBewerkingen(TBewerking* bewerking, TBouwdeel* bouwdeel,
                                        TconcrBewerkingList& list) {
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    GetHoofdProjectdeel(i)->CollectConcrBewerkingen(bewerking, bouwdeel, list);
}

// ---- Surcharges ----

bool TBaseCalc::HasToeslagOpCalc() {
  for (int i = 0; i < ToeslagCount(); ++i)
    if (GetToeslag(i)->IsDoel(this)) return true;
  return false;
}

void TBaseCalc::CreateToeslagenHandler() {
  toeslagenHandler_ = std::make_unique<TprojectToeslagenHandler>(this);
}

// ---- Project values ----

TMoney TBaseCalc::GetBtwPerc() {
  // The VAT rate, the discount and its reason live in the project. A calculation without a project
  // reads them as 0 or empty, and setting them does nothing.
  TProject* project = GetProject();
  return project ? project->GetBtwPerc() : 0;
}

bool TBaseCalc::IsLocked() {
  TProject* project = GetProject();
  // A project state other than 0 locks the calculation, and so does the archive. Without a project
  // it is not locked.
  return project != nullptr && (project->GetProjectState() != 0 || project->IsInArchief());
}

TMoney TBaseCalc::GetKorting() {
  TProject* project = GetProject();
  return project ? project->GetKorting() : 0;
}

void TBaseCalc::SetKorting(TMoney korting) {
  if (TProject* project = GetProject()) project->SetKorting(korting);
}

std::string TBaseCalc::GetRedenKorting() {
  TProject* project = GetProject();
  return project ? project->GetRedenKorting() : "";
}

void TBaseCalc::SetRedenKorting(const std::string& reden) {
  if (TProject* project = GetProject()) project->SetRedenKorting(reden);
}

TMoney TBaseCalc::InclBtw(TMoney amount) {
  return ::InclBtw(amount, GetBtwPerc());
}

// ---- Building-site factors ----

int TBaseCalc::GetBouwplaatsFactor(int i) {
  // Called for its bounds check; the result is not needed.
  Factor(i);
  LoadBouwplaatsFactoren();
  return factoren_[i];
}

void TBaseCalc::SetBouwplaatsFactor(int i, int percent) {
  Factor(i);
  // Loading must come before the assignment, or a later first read would overwrite the new value
  // with the stored one. It also makes the comparison below run against the stored value.
  LoadBouwplaatsFactoren();
  if (factoren_[i] == percent) return;
  factoren_[i] = percent;
  factorsChanged_ = true;
}

float TBaseCalc::SomBouwplaatsFactoren() {
  // Answers a fraction: the default sum of 100 gives 1.0, a sum of 107 gives 1.07.
  return static_cast<float>(BouwplaatsFactorTotaal()) / (100 * MoneyScale);
}

int64_t TBaseCalc::BouwplaatsFactorTotaal() {
  int64_t sum = 0;
  for (int i = 0; i < BouwplaatsFactorCount; ++i)
    sum += GetBouwplaatsFactor(i);
  // Converts whole percents to money units: a sum of 107 becomes 1070000.
  return sum * MoneyScale;
}

TMoney TBaseCalc::BouwplaatsToeslag(int kind) {
  // Just the part above 100 is charged. Example: a sum of 107 on a basis of 20000 gives 7 percent,
  // or 1400; a sum of 95 gives a deduction of 1000.
  return MoneyPercentage(GetBouwplaatsBasis(kind), BouwplaatsFactorTotaal() - 100 * MoneyScale);
}

void TBaseCalc::LoadBouwplaatsFactoren() {
  // An unstored calculation keeps its defaults, as there is no row to read.
  if (factorsLoaded_ || GetID() == -1) return;
  // Set before the read, so that a store that fills in the factors through SetBouwplaatsFactor
  // does not end up here again.
  factorsLoaded_ = true;
  factorsChanged_ = false;
  ProjectStore().LoadWerkmateriaal(*this);
}

void TBaseCalc::SaveBouwplaatsFactoren() {
  ZYL_ASSERT(GetID() != -1, "bouwplaatsfactoren van een calculatie zonder id");
  if (!factorsChanged_) return;
  // Must precede the write. A calculation that has just received its id has not loaded its factors
  // yet, so a store asking for them through GetBouwplaatsFactor would otherwise first read the row
  // over the values to be saved.
  factorsLoaded_ = true;
  factorsChanged_ = false;
  ProjectStore().UpdateWerkmateriaal(*this);
}

void TBaseCalc::CopyBouwplaatsFactoren(TBaseCalc& other) {
  for (int i = 0; i < BouwplaatsFactorCount; ++i)
    SetBouwplaatsFactor(i, other.GetBouwplaatsFactor(i));
}

// ---- Lookups by class id ----

TCalcElt* TBaseCalc::FindDoelByClassID(int classId, int id, std::string& message) {
  TClass cls = FindIdClass(classId);
  // An unknown class id gets its own message; for a known class, any message comes from FindDoel.
  if (cls == nullptr) {
    message = "Kan soort doel niet vinden";
    return nullptr;
  }
  return FindDoel(cls, id, message);
}

std::unique_ptr<TProjectPrijzenStandardPrijzen> TBaseCalc::CreatePrijsVergelijking() {
  return std::make_unique<TProjectPrijzenStandardPrijzen>(GetProject());
}

TCalcElt* TBaseCalc::FindElement(int id, int classId) {
  TClass cls = FindIdClass(classId);
  if (cls == nullptr) return nullptr;
  // For a calculation class the id is ignored and this calculation is the answer. Lines and
  // surcharges are not looked up here and give nullptr.
  if (IsCalcClass(cls)) return this;
  if (cls == THoofdProjectdeel::StaticClass()) return FindHoofdProjectdeelByID(id);
  if (cls->InheritsFrom(TBaseProjectDeel::StaticClass())) return FindProjectdeelByID(id);
  return nullptr;
}

// ---- TCalc ----

TCalc::TCalc(int id, TProject* project)
    : TBaseCalc(id, project),
      projectNormen_(std::make_unique<TProjectNormHandler>(this)),
      glasCalculator_(std::make_unique<TGlasCalculator>()) {
  extraArtMarge_ = 0;
  // Comes last, so that setting the name and owner during construction does not leave a new
  // calculation marked as changed.
  SetNeedsSaving(false);
}

TCalc::~TCalc() = default;

bool TCalc::HasRegels() {
  for (int i = 0; i < HoofdProjectdeelCount(); ++i) {
    THoofdProjectdeel* hoofd = GetHoofdProjectdeel(i);
    for (int j = 0; j < hoofd->ProjectdeelCount(); ++j)
      if (hoofd->GetProjectdeel(j)->RegelCount() > 0) return true;
  }
  return false;
}

bool TCalc::HasBewerkingen() {
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    if (GetHoofdProjectdeel(i)->HasBewerkingen()) return true;
  return false;
}

bool TCalc::HasRegelMetBouwdeel() {
  TPrjCompList regels;
  CollectRegels(&regels);
  // The cast relies on CollectRegels delivering lines of TBaseProjectdeelRegel and nothing else.
  for (TPrjComp* regel : regels)
    if (static_cast<TBaseProjectdeelRegel*>(regel)->GetBouwdeel() != nullptr) return true;
  return false;
}

void TCalc::ToeslagKinds(std::vector<TClass>& classes) const {
  // The order matters: ToeslagSoortenVoor passes it on, and the surcharge dialog chooses by index
  // in it. The kind for all costs is not offered here.
  classes = {TToeslagArbKosten::StaticClass(), TToeslagMatKosten::StaticClass(),
             TToeslagArbMatkosten::StaticClass(), TToeslagVastBedrag::StaticClass()};
}

void TCalc::DoelClasses(std::vector<TClass>& classes) const {
  classes = {THoofdProjectdeel::StaticClass(), Tprojectdeel::StaticClass(), TCalc::StaticClass()};
}

int TCalc::GetVoortgang() {
  // Bits 1 to 16 build on each other: a step counts only if the earlier ones are reached. Bit 32
  // for surcharges stands apart. Example: main parts, project parts and lines with a building
  // part, no operations, but a surcharge: 1 + 2 + 4 + 8 + 32 = 47.
  int bits = 0;
  if (HoofdProjectdeelCount() > 0) {
    bits |= 1;
    if (HasProjectdelen()) {
      bits |= 2;
      if (HasRegelMetBouwdeel()) {
        bits |= 4;
        if (HasRegels()) {
          bits |= 8;
          if (HasBewerkingen()) bits |= 16;
        }
      }
    }
  }
  if (HasToeslagen()) bits |= 32;
  return bits;
}

TCalcElt* TCalc::FindDoel(TClass cls, int id, std::string& message) {
  // The base class goes first and clears the message, so a text set below belongs to this search.
  // A class that none of the branches know gives nullptr without a message.
  if (TCalcElt* found = TBaseCalc::FindDoel(cls, id, message)) return found;
  if (cls == Tprojectdeel::StaticClass()) {
    if (TBaseProjectDeel* deel = FindProjectdeelByID(id)) return deel;
    message = Format("Kan projectdeel met id %d niet vinden", id);
  } else if (cls == TProjectDeelRegel::StaticClass()) {
    if (TCalcElt* regel = FindRegelByID(id)) return regel;
    message = Format("Kan projectdeelregel met id %d niet vinden", id);
  }
  return nullptr;
}

void TCalc::load() {
  // Asks the base class, so a calculation whose factors were not read yet still counts as open and
  // is not loaded twice.
  if (TProjectPart::IsOpened() || GetID() == -1) return;
  TBaseCalc::load();
  ProjectStore().LoadCalc(*this);
  LoadBouwplaatsFactoren();
  // Returns at once when this load was itself started by LoadHoofdProjectdelen; the loop below
  // then finds no parts yet, as they are read after the return.
  LoadHoofdProjectdelen();
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    GetHoofdProjectdeel(i)->load();
  TBaseCalc::load();
}

void TCalc::Remove() {
  // An unstored calculation has nothing to delete from the store.
  if (GetID() == -1) return;
  // The surcharges go first, while the main parts and project parts they are aimed at still exist.
  ProjectToeslagenHandler().DeleteAllToeslagen();
  if (TProject* project = GetProject()) project->NotifyRemoved(this);
  projectNormen_->RemoveAll();
  // Runs backwards so that a removal does not shift the parts still to come.
  for (int i = HoofdProjectdeelCount() - 1; i >= 0; --i)
    RemoveHoofdProjectdeel(GetHoofdProjectdeel(i), true);
  // Carries out the queued deletions of the main parts; the calculation's own row follows after
  // that.
  update();
  RemoveDB();
}

TMoney TCalc::BerekenTotaal(int kind, bool plusToeslagen, bool plusBouwplaats, bool minKorting) {
  // The labour includes the passed-on hours, and the switches add the rest. Example: labour 1000,
  // material 500, surcharges 150, site factors -30 and discount 20 give 1600 with all three on.
  TMoney total = GetArbeidsKosten(kind, DoorberekendeToeslagen) + GetMatKosten(kind);
  if (plusToeslagen) total += ToeslagBedrag(kind);
  if (plusBouwplaats) total += BouwplaatsToeslag(kind);
  if (minKorting) total -= GetKorting();
  return total;
}

void TCalc::SetExtraArtMarge(TMoney percent) {
  SetIfChangedCurr(percent, extraArtMarge_, this);
}

std::string TCalc::ExtraArtMargeAsString() const {
  return MoneyToStrDec(true, 1, extraArtMarge_);
}

void TCalc::ApplyExtraArtMarge() {
  TExtraArtMargeVisitor visitor;
  // Accept loads the calculation before walking it, so the margin visitor also reaches parts that
  // were not read before.
  Accept(visitor);
}

std::unique_ptr<TProjectPrijzenStandardPrijzen> TCalc::CreatePrijsVergelijking() {
  return std::make_unique<TFullProjectPrijzenStandardPrijzen>(GetProject());
}

TGlasCalculator* TCalc::GetGlasCalculator() {
  // Bound again at each request, so the calculator handed out works on this calculation.
  glasCalculator_->Bind(this);
  return glasCalculator_.get();
}

const TGlasLocatie& TCalc::GetGlasLocatie() const {
  return glasCalculator_->GetLocatie();
}

void TCalc::SetGlasLocatie(const TGlasLocatie& locatie) {
  const TGlasLocatie& oud = glasCalculator_->GetLocatie();
  // An unchanged location returns early, so looking at it without editing does not mark the
  // calculation for saving.
  if (oud.hoogte == locatie.hoogte && oud.regio == locatie.regio && oud.bebouwd == locatie.bebouwd)
    return;
  glasCalculator_->SetLocatie(locatie);
  SetNeedsSaving(true);
}

bool TCalc::HasHoofdProjectdeelMetAantal() {
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    if (GetHoofdProjectdeel(i)->GetAantal() > 0) return true;
  return false;
}

TCalcElt* TCalc::FindRegelByID(int id) {
  TPrjCompList regels;
  CollectRegels(&regels);
  return static_cast<TCalcElt*>(regels.FindByID(id));
}

void TCalc::CollectSystemen(TSysteemList& list) {
  TPrjCompList regels;
  CollectRegels(&regels);
  for (TPrjComp* regel : regels)
    static_cast<TProjectDeelRegel*>(regel)->CollectSystemen(list);
}

void TCalc::CollectConcrArtikelen(TConcrArtikelList& list) {
  for (int i = 0; i < HoofdProjectdeelCount(); ++i)
    GetHoofdProjectdeel(i)->CollectConcrArtikelen(list);
}

void TCalc::CollectBouwdelenMetFormules(TBouwdeelList& bouwdelen,
                                        TformuleAfmetingListListO& formuleLijsten) {
  TConcrBouwdeelList gemeten;
  CollectConcrBouwdelen(gemeten);
  // Backwards, because Delete moves the later entries down.
  for (int i = gemeten.Count() - 1; i >= 0; --i)
    if (gemeten.Get(i)->IsLeeg()) gemeten.Delete(i);
  if (gemeten.IsEmpty()) return;
  // The grouping below depends on this: it compares neighbours, so entries of one building part
  // must be adjacent or that part would be added more than once.
  gemeten.Sort();
  int start = 0;
  while (start < gemeten.Count()) {
    TBouwdeel* bouwdeel = gemeten.Get(start)->GetBouwdeel();
    TConcrBouwdeelList reeks;
    int end = start;
    // Extends the run while the building part stays the same. Example: sorted as A, A, B the first
    // run is 0 to 2 and the second 2 to 3, with end just past the run.
    for (; end < gemeten.Count() && gemeten.Get(end)->GetBouwdeel() == bouwdeel; ++end)
      reeks.Add(gemeten.Get(end));
    if (std::unique_ptr<TFormuleAfmetingListO> som = reeks.SomFormuleAfmetingen()) {
      // Both lists grow together, so index i in one belongs to index i in the other. A building
      // part without a sum is left out of both.
      bouwdelen.Add(bouwdeel);
      formuleLijsten.Add(som.release());
    }
    start = end;
  }
}

std::string TCalc::BouwplaatsFactorXMLNaam(int i) {
  std::string name = LowerCaseText(TrimText(GetFactorNaam(i)));
  // Spaces are not allowed in XML names. Example: "Onderbreking uitvoering" becomes
  // "onderbreking_uitvoering"; the hyphen in "keet-werkplek" stays. Changing a name in kFactoren
  // therefore changes the XML as well.
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

void TCalc::WriteBouwplaatsFactorenXML(TXmlWriter& writer) {
  std::vector<std::string> names, values;
  for (int i = 0; i < BouwplaatsFactorCount; ++i) {
    // Names and values are matched by position, so both must be added in the same pass.
    names.push_back(BouwplaatsFactorXMLNaam(i));
    values.push_back(std::to_string(GetBouwplaatsFactor(i)));
  }
  writer.OpenElementWith("bouwplaatsfactoren", names, values);
  writer.CloseElement();
}

void TCalc::WriteXML(TXmlWriter& writer) {
  TBaseCalc::WriteXML(writer);
  WriteBouwplaatsFactorenXML(writer);
}

// ---- Calculation kinds ----

int CalcSoortToClassID(int kind) {
  return GetCalcSoortClassID(kind);
}

int CalcClassToSoort(TClass cls) {
  // Compares exact classes; TBaseCalc itself has no kind number, although IsCalcClass accepts it.
  if (cls == TCalc::StaticClass()) return 0;
  if (cls == TSdUrenCalc::StaticClass()) return 1;
  if (cls == TsdPrijsPerEenhCalc::StaticClass()) return 2;
  ZYL_ASSERT(false, "Onbekende calcClass");
  return 0;
}

bool IsCalcClass(TClass cls) {
  return cls == TCalc::StaticClass() || cls == TSdUrenCalc::StaticClass() ||
         cls == TsdPrijsPerEenhCalc::StaticClass() || cls == TBaseCalc::StaticClass();
}

std::unique_ptr<TBaseCalc> CreateCalc(int classId, int id, TProject* project) {
  std::unique_ptr<TBaseCalc> calc;
  switch (classId) {
    case 4002:
      calc = std::make_unique<TCalc>(id, project);
      break;
    case 4007:
      calc = std::make_unique<TSdUrenCalc>(id, project);
      break;
    case 4008:
      calc = std::make_unique<TsdPrijsPerEenhCalc>(id, project);
      break;
    default:
      // An unknown class id leaves calc empty, so callers must test for nullptr.
      break;
  }
  return calc;
}

TBaseCalc* CreateCalcVanSoort(TProject* project, int kind, int id) {
  std::unique_ptr<TBaseCalc> calc = CreateCalc(CalcSoortToClassID(kind), id, project);
  if (calc == nullptr) return nullptr;
  // Kept before the move, since the project owns the calculation afterwards. For an unknown kind
  // the project keeps the calculation it had.
  TBaseCalc* made = calc.get();
  project->SetCalc(std::move(calc));
  return made;
}
