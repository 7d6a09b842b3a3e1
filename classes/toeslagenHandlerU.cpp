// Surcharge handlers: reading on first use, the kind check, the questions by
// target, replacing a surcharge by one of another kind, and the removal of the
// surcharges of an element that leaves the calculation.
#include "classes/toeslagenHandlerU.h"

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/surchargeStore.h"
#include "classes/calcU.h"
#include "classes/classIdU.h"
#include "classes/copyDataU.h"
#include "classes/projectU.h"
#include "classes/visitorU.h"

// ---- TToeslagenHandler ----

void TToeslagenHandler::CheckToeslagSoort(const TToeslag& toeslag, std::string& message) {
  // Cleared first, so the return inside the loop leaves an empty message, which is how acceptance
  // is reported.
  message.clear();
  TBaseCalc* calc = GetCalcOf();
  std::vector<TClass> kinds;
  // Without a calculation the kind list stays empty, so every surcharge gets the message, and the
  // calculation kind in it is then made from -1.
  int calcSoort = -1;
  if (calc != nullptr) {
    calc->ToeslagKinds(kinds);
    calcSoort = calc->GetCalcSoort();
  }
  for (TClass kind : kinds)
    if (toeslag.ClassType() == kind) return;
  message = Format("ongeldig soort (%s) toeslag (%s) voor dit type (%s) calculatie.",
                   SingleQuoted(ToeslagSoortOmschrijving(toeslag.ClassType())),
                   SingleQuoted(toeslag.GetName()), SingleQuoted(CalcSoortToString(calcSoort)));
}

// The loaded flag follows along: with true the handler counts as read although LoadToeslagen was
// not called, so a later load() does not fetch rows; with false the next use reads them.
void TToeslagenHandler::SetOpenedDeep(bool flag) {
  TPrjComp::SetOpenedDeep(flag);
  geladen_ = flag;
}

// The const_cast is needed because counting may trigger the first read; even this question can
// therefore go to the store.
bool TToeslagenHandler::IsEmpty() const {
  return const_cast<TToeslagenHandler*>(this)->ToeslagCount() == 0;
}

bool TToeslagenHandler::AcceptChildren(TVisitor& visitor) {
  const bool enters = visitor.AcceptsCalcNode(this);
  if (enters) visitor.VisitToeslagenHandler(this);
  return enters;
}

// Group 0 is the only group. The owning list type holds the handler's own surcharges, while the
// plain type is for lists that merely refer to them.
TClass TToeslagenHandler::ChildListClass(int group, bool owning) const {
  if (group != 0) return nullptr;
  return owning ? TToeslagListO::StaticClass() : TToeslagList::StaticClass();
}

void TToeslagenHandler::load() {
  if (!geladen_) {
    // Set before reading, because the accessors and AddToeslag call load() themselves; a call to
    // them during the read must find the flag set, or it would start reading again.
    geladen_ = true;
    LoadToeslagen();
    // AddToeslag marks the handler changed, so surcharges added that way while reading would
    // otherwise leave it looking modified.
    SetNeedsSaving(false);
  }
  TPrjComp::load();
}

void TToeslagenHandler::update() {
  // A group that was not read holds nothing to write, so saving does not force a read.
  if (geladen_) SaveChildGroup(0);
  TPrjComp::update();
}

int TToeslagenHandler::ToeslagCount() {
  load();
  return ChildCount(0);
}

TToeslag* TToeslagenHandler::GetToeslag(int i) {
  load();
  return static_cast<TToeslag*>(GetChild(0, i));
}

int TToeslagenHandler::IndexOfToeslag(const TToeslag* toeslag) {
  load();
  return IndexOfChild(0, toeslag);
}

TToeslag* TToeslagenHandler::FindToeslagByID(int id) {
  load();
  return static_cast<TToeslag*>(FindChildByID(0, id));
}

void TToeslagenHandler::AddToeslag(TToeslag* toeslag, bool queue) {
  load();
  SetNeedsSaving(true);
  AddChild(0, toeslag, queue);
  toeslag->SetOwner(this);
}

void TToeslagenHandler::InsertToeslag(int index, TToeslag* toeslag, bool queue) {
  load();
  InsertChild(0, toeslag, index, queue);
  toeslag->SetOwner(this);
}

void TToeslagenHandler::RemoveToeslag(TToeslag* toeslag, bool queue) {
  load();
  RemoveChild(0, toeslag, queue);
}

void TToeslagenHandler::RemoveAllToeslagen(bool queue) {
  // Counts down so that removing an entry does not shift the indexes still to be visited.
  for (int i = ToeslagCount() - 1; i >= 0; --i)
    RemoveToeslag(GetToeslag(i), queue);
}

void TToeslagenHandler::GetToeslagenVoor(const TCalcElt* element, TToeslagList& list) {
  for (int i = 0; i < ToeslagCount(); ++i) {
    TToeslag* t = GetToeslag(i);
    if (t->IsDoel(element)) list.Add(t);
  }
}

TMoney TToeslagenHandler::BedragPerStukVoor(const TCalcElt* element, TToeslagFilter filter,
                                            int kind) {
  // Must come before the list is gathered, since gathering reads the surcharges on first use.
  if (filter == GeenToeslagen) return 0;
  TToeslagList toeslagen;
  GetToeslagenVoor(element, toeslagen);
  // Filters the local, non-owning list; the surcharges themselves stay in the handler.
  toeslagen.FilterOp(filter);
  TMoney sum = 0;
  for (TToeslag* t : toeslagen)
    sum += t->GetBedragPerStukVanDoel(kind);
  return sum;
}

void TToeslagenHandler::GetToeslagenOnder(const TCalcElt* element, TToeslagList& list) {
  for (int i = 0; i < ToeslagCount(); ++i) {
    TToeslag* t = GetToeslag(i);
    // Tests the owner chain of the target, so for a main part this also finds surcharges on the
    // project parts below it, unlike GetToeslagenVoor, which wants the element itself.
    if (t->GetDoel() != nullptr && IsSelfOrOwnedBy(t->GetDoel(), element)) list.Add(t);
  }
}

void TToeslagenHandler::CollectDoelen(TPrjComp* tree, TPrjCompList& list) {
  TPrjCompVisitor visitor;
  tree->Accept(visitor);
  for (TPrjComp* comp : visitor.GetList())
    if (IsGeldigDoel(comp)) list.Add(comp);
}

// Descendants of a target class count too, whereas CheckToeslagSoort compares the exact class of
// the surcharge.
bool TToeslagenHandler::IsGeldigDoel(TPrjComp* component) {
  TBaseCalc* calc = component ? component->GetCalcOf() : nullptr;
  if (calc == nullptr) return false;
  std::vector<TClass> classes;
  calc->DoelClasses(classes);
  for (TClass cls : classes)
    if (component->InheritsFrom(cls)) return true;
  return false;
}

bool TToeslagenHandler::CopyToeslagen(TCalcElt* element, TCopyData& copyData) {
  TToeslagList onder;
  // Gathered into a separate list first, because AddToeslag below extends the group that would
  // otherwise be walked.
  GetToeslagenOnder(element, onder);
  if (onder.IsEmpty()) return false;
  for (TToeslag* t : onder) {
    auto* kopieDoel = dynamic_cast<TCalcElt*>(copyData.GetKopie(t->GetDoel()));
    // A target that the copy run did not copy gets no surcharge; the answer is still true, since
    // it tells whether surcharges were found, not whether copies were made.
    if (kopieDoel == nullptr) continue;
    std::unique_ptr<TIDObject> clone = t->Clone();
    auto* kopie = static_cast<TToeslag*>(clone.release());
    // Clone carries over the original target, so the copy has to be pointed at the copied element
    // before it is added.
    kopie->SetDoel(kopieDoel);
    AddToeslag(kopie, true);
    kopieDoel->update();
  }
  return true;
}

void TToeslagenHandler::Unload() {
  if (!geladen_) return;
  ClearChildGroup(0);
  geladen_ = false;
}

int TToeslagenHandler::TakeOut(TToeslag* old, const std::unique_ptr<TToeslag>& nieuw,
                               std::unique_ptr<TPrjComp>& taken) {
  ZYL_ASSERT(old != nullptr && nieuw != nullptr, "ReplaceToeslag zonder toeslag");
  ZYL_ASSERT(old->GetID() == nieuw->GetID(), "ReplaceToeslag: de ids verschillen");
  // The index is taken before the extraction, as the old surcharge can no longer be found
  // afterwards.
  const int index = IndexOfToeslag(old);
  ZYL_ASSERT(index >= 0, "ReplaceToeslag: de oude toeslag zit niet in de handler");
  // Ownership moves to the caller's pointer, so the old surcharge stays readable until that
  // pointer goes out of scope.
  taken = ExtractChild(0, old);
  return index;
}

// ---- TprojectToeslagenHandler ----

TprojectToeslagenHandler::TprojectToeslagenHandler(TPrjComp* calculation) {
  ZYL_ASSERT(calculation == nullptr || Is<TPrjComp>(calculation),
             "de eigenaar van een projecttoeslagenhandler moet een component zijn");
  SetOwner(calculation);
  if (calculation != nullptr) AttachToProject(calculation->GetProject());
}

TprojectToeslagenHandler::~TprojectToeslagenHandler() {
  // The listener captures this handler, so it has to be withdrawn before the handler disappears.
  // After ProjectGone there is no project left and this does nothing.
  AttachToProject(nullptr);
}

void TprojectToeslagenHandler::AttachToProject(TProject* project) {
  // Attaching to the same project twice must not register a second listener.
  if (project == project_) return;
  if (project_ != nullptr) project_->RemoveRemoveListeners(this);
  project_ = project;
  if (project_ != nullptr)
    project_->AddRemoveListener([this](TObject* element) { ElementVerwijderd(element); }, this);
}

void TprojectToeslagenHandler::load() {
  if (IsGeladen()) return;
  // Set before the owner is loaded, so that a call back into this handler in the meantime returns
  // at once. The owner loads before its surcharges are read.
  SetGeladen(true);
  if (auto* calc = dynamic_cast<TIDObject*>(GetOwner())) calc->load();
  LoadToeslagen();
  TPrjComp::load();
}

void TprojectToeslagenHandler::LoadToeslagen() {
  SetGeladen(true);
  // An unstored calculation has no rows to read.
  TBaseCalc* calc = GetCalcOf();
  if (calc != nullptr && calc->GetID() != -1) SurchargeStore().LoadProjectToeslagen(*this);
  SetNeedsSaving(false);
}

void TprojectToeslagenHandler::ReplaceToeslag(TToeslag* old, std::unique_ptr<TToeslag> nieuw) {
  std::unique_ptr<TPrjComp> taken;
  const int index = TakeOut(old, nieuw, taken);
  TToeslag* added = nieuw.release();
  // Inserted unqueued at the old position; the flag set next is what marks the new kind for
  // saving, under the id it shares with the old one.
  InsertToeslag(index, added, false);
  added->SetNeedsSaving(true);
}

void TprojectToeslagenHandler::DeleteAllToeslagen() {
  // Reading first ensures that stored surcharges not yet in memory have their rows deleted as
  // well.
  load();
  TBaseCalc* calc = GetCalcOf();
  if (calc != nullptr && calc->GetID() != -1)
    for (int i = 0; i < ChildCount(0); ++i)
      GetToeslag(i)->RemoveDB();
  ClearChildGroup(0);
  SetNeedsSaving(false);
}

void TprojectToeslagenHandler::ElementVerwijderd(TObject* element) {
  const auto* removed = dynamic_cast<TIDObject*>(element);
  if (removed == nullptr) return;
  for (int i = ToeslagCount() - 1; i >= 0; --i) {
    TToeslag* t = GetToeslag(i);
    // Relies on the owner chain being intact, so this has to run while the element is still
    // attached to the calculation.
    if (t->GetDoel() != nullptr && IsSelfOrOwnedBy(t->GetDoel(), removed)) RemoveToeslag(t, true);
  }
}

// ---- TSessionToeslagenHandler ----

TSessionToeslagenHandler::TSessionToeslagenHandler(TObject* session) {
  SetOwner(session);
}

void TSessionToeslagenHandler::LoadToeslagen() {
  SurchargeStore().LoadGebruikerToeslagen(*this);
}

void TSessionToeslagenHandler::ReplaceToeslag(TToeslag* old, std::unique_ptr<TToeslag> nieuw) {
  std::unique_ptr<TPrjComp> taken;
  const int index = TakeOut(old, nieuw, taken);
  TToeslag* added = nieuw.release();
  added->SetOwner(this);
  InsertToeslag(index, added, false);
  // The old surcharge is still alive here, held by the local pointer until the method returns.
  added->SetName(old->GetName());
  const TMoney value = old->GetWaarde();
  // A fixed amount may be any value, but a percentage must lie from 0 to 100. Changing a fixed 250
  // into a percentage gives 0, while a fixed 15 becomes 15 percent.
  if (!added->IsPercentage() || (value >= 0 && value <= 100 * MoneyScale))
    added->SetWaarde(value);
  else
    added->SetWaarde(0);
  added->SetNeedsSaving(true);
}
