// Main project parts, project parts and lines: their children, reading on
// first use, the save protocol, removal with the project's listeners told,
// the quick calculation's totals of a main part and the progress bits.
#include "classes/projectdeelU.h"

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/ZylData.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectU.h"
#include "classes/toeslagenHandlerU.h"
#include "classes/visitorU.h"

void AdoptLoadedChildren(TPrjComp& parent, int group) {
  TPrjCompList* list = parent.GetChildList(group);
  for (int i = 0; i < list->Count(); ++i) {
    TPrjComp* child = list->Get(i);
    // Read children become the parent's without counting as a change.
    if (child->GetOwner() == nullptr) child->SetOwnerUnchecked(&parent);
  }
  parent.SortChildrenByOrder(group);
}

namespace {

int IndexInOwnerGroup(const TPrjComp* element) {
  auto* owner = dynamic_cast<TPrjComp*>(element->GetOwner());
  return owner ? owner->IndexOfChild(0, element) : -1;
}

void TellRemoved(TPrjComp& element) {
  if (TProject* project = element.GetProject()) project->NotifyRemoved(&element);
}

bool IsQuickCalc(TPrjComp& element) {
  TBaseCalc* calc = element.GetCalcOf();
  return calc != nullptr && calc->IsSigarendoos();
}

}  // namespace

// ---- THoofdProjectdeel ----

THoofdProjectdeel::THoofdProjectdeel() {
  SetName("Schilderwerk");
}

void THoofdProjectdeel::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam", "aantal", "datum"};
}

void THoofdProjectdeel::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(), GetName(), AantalAsString(), DateToDMYText(Today())};
}

TClass THoofdProjectdeel::ChildListClass(int group, bool owning) const {
  if (group != 0) return nullptr;
  return owning ? TprojectdeelListO::StaticClass() : TProjectdeelList::StaticClass();
}

int THoofdProjectdeel::IndexInParent() const {
  return IndexInOwnerGroup(this);
}

bool THoofdProjectdeel::AcceptChildren(TVisitor& visitor) {
  THoofdProjectdeelWrapper wrapper(this);
  visitor.VisitHoofdProjectdeel(wrapper);
  return true;
}

TMoney THoofdProjectdeel::GetTotaalKosten(int kind, TToeslagFilter filter) {
  if (!IsQuickCalc(*this)) return TCalcElt::GetTotaalKosten(kind, filter);
  TMoney sum = 0;
  if (filter != GeenToeslagen) {
    TToeslagList toeslagen;
    if (TToeslagenHandler* handler = GetToeslagenHandler())
      handler->GetToeslagenVoor(this, toeslagen);
    toeslagen.FilterOp(filter);
    for (TToeslag* t : toeslagen)
      sum += t->GetBedragPerStukVanDoel(kind);
  }
  for (int i = 0; i < ProjectdeelCount(); ++i)
    sum += GetProjectdeel(i)->GetTotaalKosten(kind, AlleToeslagen);
  return sum * GetAantal();
}

void THoofdProjectdeel::Assign(const TIDObject* other) {
  TCalcElt::Assign(other);
  if (const auto* deel = dynamic_cast<const THoofdProjectdeel*>(other)) {
    SetBeschrijving(deel->GetBeschrijving());
    SetAantal(deel->GetAantal());
  }
}

void THoofdProjectdeel::load() {
  if (!IsOpened()) {
    SetOpened(true);
    if (GetID() != -1) {
      if (IsQuickCalc(*this))
        ZylData().LoadSdProjectdelen(*this, *GetChildList(0));
      else
        ZylData().LoadProjectdelen(*this, *GetChildList(0));
      AdoptLoadedChildren(*this, 0);
    }
  }
  TCalcElt::load();
}

void THoofdProjectdeel::savenew() {
  ZYL_ASSERT(GetID() == -1, "savenew van een opgeslagen hoofdprojectdeel");
  ZylData().SaveNewHoofdProjectdeel(*this);
  TCalcElt::savenew();
}

void THoofdProjectdeel::update() {
  if (GetID() == -1)
    ZylData().SaveNewHoofdProjectdeel(*this);
  else if (NeedsSaving())
    ZylData().UpdateHoofdProjectdeel(*this);
  SaveChildGroup(0);
  TCalcElt::update();
}

void THoofdProjectdeel::Remove() {
  TellRemoved(*this);
  for (int i = ProjectdeelCount() - 1; i >= 0; --i)
    GetProjectdeel(i)->Remove();
  if (TBaseCalc* calc = GetCalc()) calc->RemoveHoofdProjectdeel(this, true);
}

void THoofdProjectdeel::RemoveDB() {
  ZylData().DeleteHoofdProjectdeel(*this);
}

int THoofdProjectdeel::GetVoortgang() {
  int bits = HasToeslagen() ? 32 : 0;
  if (HasProjectdelen()) {
    bits |= 2;
    for (int i = 0; i < ProjectdeelCount(); ++i)
      bits |= GetProjectdeel(i)->GetVoortgang();
  }
  return bits;
}

void THoofdProjectdeel::AddProjectdeel(TBaseProjectDeel* deel, bool queueNew) {
  InsertProjectdeel(deel, -1, queueNew);
}

void THoofdProjectdeel::InsertProjectdeel(TBaseProjectDeel* deel, int index, bool queueNew) {
  EnsureLoaded();
  InsertChild(0, deel, index, queueNew);
}

TBaseProjectDeel* THoofdProjectdeel::GetProjectdeel(int i) {
  load();
  auto* deel = static_cast<TBaseProjectDeel*>(GetChild(0, i));
  ZYL_ASSERT(deel->GetOwner() == this, "projectdeel hoort niet bij dit hoofdprojectdeel");
  return deel;
}

int THoofdProjectdeel::ProjectdeelCount() {
  load();
  return ChildCount(0);
}

void THoofdProjectdeel::MoveProjectdeel(int fromIndex, int toIndex) {
  MoveChild(0, fromIndex, toIndex);
}

void THoofdProjectdeel::RemoveProjectdeel(TBaseProjectDeel* deel, bool queueDelete) {
  if (IndexOfChild(0, deel) < 0)
    throw EZylException(
        Format("Kan projectdeel %s met id: %d niet wissen", deel->GetName(), deel->GetID()));
  TellRemoved(*deel);
  RemoveChild(0, deel, queueDelete);
}

bool THoofdProjectdeel::HasProjectdeelMetAantal() {
  for (int i = 0; i < ProjectdeelCount(); ++i)
    if (GetProjectdeel(i)->GetAantal() > 0) return true;
  return false;
}

bool THoofdProjectdeel::HasBewerkingen() {
  for (int i = 0; i < ProjectdeelCount(); ++i)
    if (auto* deel = dynamic_cast<Tprojectdeel*>(GetProjectdeel(i)); deel && deel->HasBewerkingen())
      return true;
  return false;
}

int THoofdProjectdeel::ElementCount() {
  int count = 1;
  for (int i = 0; i < ProjectdeelCount(); ++i)
    count += GetProjectdeel(i)->ElementCount();
  return count;
}

void THoofdProjectdeel::CollectRegels(TPrjCompList& list) {
  for (int i = 0; i < ProjectdeelCount(); ++i)
    GetProjectdeel(i)->CollectRegels(list);
}

// ---- TBaseProjectDeel ----

int TBaseProjectDeel::IndexInParent() const {
  return IndexInOwnerGroup(this);
}

bool TBaseProjectDeel::AcceptChildren(TVisitor& visitor) {
  TProjectdeelWrapper wrapper(this);
  visitor.VisitProjectdeel(wrapper);
  return true;
}

void TBaseProjectDeel::CopyRegelsTo(TBaseProjectDeel* other) {
  for (int i = 0; i < RegelCount(); ++i) {
    std::unique_ptr<TIDObject> clone = GetRegelElt(i)->Clone();
    auto* regel = dynamic_cast<TCalcElt*>(clone.get());
    ZYL_ASSERT(regel != nullptr, "kopie van een regel is geen calculatie-element");
    clone.release();
    other->AddRegel(regel, -1, true);
  }
}

int TBaseProjectDeel::RegelCount() {
  EnsureLoaded();
  return ChildCount(0);
}

void TBaseProjectDeel::RemoveAllRegels() {
  if (GetID() == -1) {
    ClearChildGroup(0);
    return;
  }
  load();
  for (int i = ChildCount(0) - 1; i >= 0; --i)
    RemoveRegel(GetRegelElt(i), true);
  update();
}

void TBaseProjectDeel::AddRegel(TCalcElt* regel, int index, bool queueNew) {
  ZYL_ASSERT(AcceptsRegel(regel), "regel van de verkeerde soort voor " + ClassName());
  load();
  InsertChild(0, regel, index, queueNew);
}

void TBaseProjectDeel::RemoveRegel(TCalcElt* regel, bool queueDelete) {
  TellRemoved(*regel);
  RemoveChild(0, regel, queueDelete);
}

void TBaseProjectDeel::MoveRegel(int fromIndex, int toIndex) {
  MoveChild(0, fromIndex, toIndex);
}

int TBaseProjectDeel::GetVoortgang() {
  int bits = HasToeslagen() ? 32 : 0;
  for (int i = 0; i < RegelCount(); ++i) {
    auto* regel = dynamic_cast<TProjectDeelRegel*>(GetRegelElt(i));
    if (regel == nullptr) continue;
    if (regel->HasConcrBouwdelen()) bits |= 8;
    if (regel->HasBewerkingen() || regel->HasLosseBewerkingen()) bits |= 16;
  }
  if (RegelCount() > 0) bits |= 4;
  return bits;
}

int TBaseProjectDeel::IndexOfRegel(const TCalcElt* regel) {
  load();
  return IndexOfChild(0, regel);
}

TCalcElt* TBaseProjectDeel::GetRegelElt(int i) {
  load();
  return static_cast<TCalcElt*>(GetChild(0, i));
}

void TBaseProjectDeel::CollectRegels(TPrjCompList& list) {
  for (int i = 0; i < RegelCount(); ++i)
    list.Add(GetRegelElt(i));
}

// ---- Tprojectdeel ----

void Tprojectdeel::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam", "opmerking", "aantal"};
}

void Tprojectdeel::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(), GetName(), GetBeschrijving(), AantalAsString()};
}

TClass Tprojectdeel::ChildListClass(int group, bool owning) const {
  if (group != 0) return nullptr;
  return owning ? TProjectDeelRegelListO::StaticClass() : TProjectDeelRegelList::StaticClass();
}

void Tprojectdeel::CopyRegelsTo(TBaseProjectDeel* other) {
  ZYL_ASSERT(Is<Tprojectdeel>(other), "regels kopieren naar een " + other->ClassName());
  for (int i = 0; i < RegelCount(); ++i) {
    std::unique_ptr<TIDObject> clone = GetRegel(i)->Clone();
    auto* regel = dynamic_cast<TProjectDeelRegel*>(clone.get());
    ZYL_ASSERT(regel != nullptr, "kopie van een regel is geen regel");
    clone.release();
    regel->SetGroepGeladen(0, true);
    regel->SetGroepGeladen(1, true);
    other->AddRegel(regel, -1, true);
  }
}

bool Tprojectdeel::AcceptsRegel(const TCalcElt* regel) const {
  return Is<TProjectDeelRegel>(regel);
}

void Tprojectdeel::load() {
  if (!IsOpened()) {
    SetOpened(true);
    if (GetID() != -1) {
      ZylData().LoadProjectdeelRegels(*this, *GetChildList(0));
      AdoptLoadedChildren(*this, 0);
    }
  }
  TBaseProjectDeel::load();
}

void Tprojectdeel::savenew() {
  ZylData().SaveNewProjectdeel(*this);
  TBaseProjectDeel::savenew();
}

void Tprojectdeel::update() {
  ZYL_ASSERT(GetID() != 0, "projectdeel met id 0");
  if (GetID() == -1)
    savenew();
  else if (NeedsSaving())
    ZylData().UpdateProjectdeel(*this);
  if (IsOpened() || HasNewChildren(0) || HasRemovedChildren(0)) SaveChildGroup(0);
  TBaseProjectDeel::update();
}

void TBaseProjectDeel::Remove() {
  if (GetID() == -1) return;
  TellRemoved(*this);
  RemoveAllRegels();
  update();
  RemoveDB();
}

void Tprojectdeel::RemoveDB() {
  ZylData().DeleteProjectdeel(*this);
}

TProjectDeelRegel* Tprojectdeel::GetRegel(int i) {
  return static_cast<TProjectDeelRegel*>(GetRegelElt(i));
}

bool Tprojectdeel::HasBewerkingen() {
  for (int i = 0; i < RegelCount(); ++i)
    if (GetRegel(i)->HasBewerkingen() || GetRegel(i)->HasLosseBewerkingen()) return true;
  return false;
}

// ---- TBaseProjectdeelRegel ----

void TBaseProjectdeelRegel::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam", "bwdlsrt"};
}

void TBaseProjectdeelRegel::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(), GetName(), std::to_string(IdOf(bouwdeel_))};
}

void TBaseProjectdeelRegel::Assign(const TIDObject* other) {
  TCalcElt::Assign(other);
  if (const auto* regel = dynamic_cast<const TBaseProjectdeelRegel*>(other)) {
    SetIfChanged(regel->bouwdeel_, bouwdeel_, this);
    SetBeschrijving(regel->GetBeschrijving());
  }
}

void TBaseProjectdeelRegel::SetBouwdeel(TBouwdeel* bouwdeel) {
  if (bouwdeel == bouwdeel_) return;
  bouwdeel_ = bouwdeel;
  if (GetName().empty()) {
    if (bouwdeel == nullptr) {
      SetName(LowerFirst("Onbekend"));
    } else {
      TBouwDeelSoort* soort = bouwdeel->GetBouwdeelSoort();
      SetName("(" + (soort ? soort->GetName() : std::string()) + ") " + bouwdeel->GetName());
    }
  }
  SetNeedsSaving(true);
}

void TBaseProjectdeelRegel::SetOwner(TObject* owner) {
  if (owner == GetOwner()) return;
  TCalcElt::SetOwner(owner);
  SetNeedsSaving(true);
}

int TBaseProjectdeelRegel::IndexInParent() const {
  return IndexInOwnerGroup(this);
}

// ---- TProjectDeelRegel ----

TProjectDeelRegel::TProjectDeelRegel(int id, bool visible) : TBaseProjectdeelRegel(id, visible) {
  SetChildGroupCount(3);
}

TProjectDeelRegel::~TProjectDeelRegel() = default;

bool TProjectDeelRegel::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsCalcNode(this)) return false;
  TProjectdeelRegelWrapper wrapper(this);
  visitor.VisitRegel(wrapper);
  return true;
}

void TProjectDeelRegel::SetOpenedDeep(bool flag) {
  TBaseProjectdeelRegel::SetOpenedDeep(flag);
  for (bool& loaded : groupLoaded_)
    loaded = flag;
}

void TProjectDeelRegel::savenew() {
  ZylData().SaveNewProjectdeelRegel(*this);
  TBaseProjectdeelRegel::savenew();
}

void TProjectDeelRegel::update() {
  if (GetID() == -1) {
    savenew();
  } else {
    ZYL_ASSERT(GetID() >= 1, "regel met een ongeldig id");
    if (NeedsSaving()) ZylData().UpdateProjectdeelRegel(*this);
  }
  SaveChildGroup(0);
  if (groupLoaded_[1]) SaveChildGroup(1);
  if (groupLoaded_[2]) SaveChildGroup(2);
  TBaseProjectdeelRegel::update();
}

void TProjectDeelRegel::Remove() {
  if (GetID() == -1) return;
  for (int g = 0; g < 3; ++g)
    EnsureGroupLoaded(g);
  RemoveAllChildren(true);
  if (auto* deel = dynamic_cast<TBaseProjectDeel*>(GetOwner())) deel->RemoveRegel(this, true);
}

void TProjectDeelRegel::RemoveDB() {
  ZylData().DeleteProjectdeelRegel(*this);
}

int TProjectDeelRegel::GetVoortgang() {
  int bits = HasConcrBouwdelen() ? 8 : 0;
  TProjectdeelRegelWrapper wrapper(this);
  if (wrapper.HasToeslagen()) bits |= 32;
  if (HasBewerkingen()) bits |= 16;
  return bits;
}

bool TProjectDeelRegel::NeedsSaving() const {
  if (TBaseProjectdeelRegel::NeedsSaving()) return true;
  if (HasNewChildren(0) || HasRemovedChildren(0)) return true;
  if (!groupLoaded_[0]) return false;
  for (int i = 0; i < ChildCount(0); ++i)
    if (GetChild(0, i)->NeedsSaving()) return true;
  return false;
}

void TProjectDeelRegel::EnsureGroupLoaded(int group) {
  if (groupLoaded_[group]) return;
  groupLoaded_[group] = true;
  // An unstored line has nothing stored to read; what it holds stays.
  if (GetID() == -1) return;
  TZylData& data = ZylData();
  if (group == 0) {
    ClearChildGroup(0);
    data.LoadConcrBouwdelen(*this, *GetChildList(0));
    AdoptLoadedChildren(*this, 0);
    for (int i = 0; i < ChildCount(0); ++i)
      GetChild(0, i)->SetNeedsSaving(false);
  } else {
    if (group == 1)
      data.LoadConcrBewerkingen(*this);
    else
      data.LoadLosseBewerkingen(*this);
    AdoptLoadedChildren(*this, group);
  }
}

int TProjectDeelRegel::GroupCount(int group) {
  EnsureGroupLoaded(group);
  return ChildCount(group);
}

bool TProjectDeelRegel::HasConcrBouwdelen() {
  return GroupCount(0) > 0;
}

bool TProjectDeelRegel::HasBewerkingen() {
  return GroupCount(1) > 0;
}

bool TProjectDeelRegel::HasLosseBewerkingen() {
  return GroupCount(2) > 0;
}
