// Project components and their child groups: queued inserts and deletes, the
// save order (deepest deletes first, renumbering before saving), upward
// navigation and the visitor walk.
#include "classes/prjComp.h"

#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/calcU.h"
#include "classes/orders.h"
#include "classes/projectU.h"
#include "classes/visitorU.h"

// ---- TChildGroup ----

TChildGroup::TChildGroup(TPrjComp* component, int index) : index_(index) {
  SetOwner(component);
}

TChildGroup::~TChildGroup() = default;

TPrjComp* TChildGroup::Component() const {
  return static_cast<TPrjComp*>(GetOwner());
}

// Waits for the first use because ChildListClass is virtual: the constructor of TPrjComp already
// creates its groups, and at that moment a call would not yet reach the override of the
// descendant.
void TChildGroup::MakeLists() {
  if (listsMade_) return;
  // Set before the component is asked, so a group without a list class asks once and from then on
  // answers with null lists.
  listsMade_ = true;
  TPrjComp* component = Component();
  if (component == nullptr) return;
  auto make = [&](bool owning, bool ownsItems) -> std::unique_ptr<TPrjCompList> {
    TClass cls = component->ChildListClass(index_, owning);
    if (cls == nullptr) return nullptr;
    // The static_cast below checks nothing itself, so a wrong class has to be stopped here.
    ZYL_ASSERT(cls->InheritsFrom(TPrjCompList::StaticClass()),
               std::string("ChildListClass geeft geen lijst van componenten: ") + cls->name);
    std::unique_ptr<TPrjCompList> list(static_cast<TPrjCompList*>(cls->CreateInstance()));
    ZYL_ASSERT(list != nullptr, std::string("lijst kan niet aangemaakt worden: ") + cls->name);
    list->SetOwnsItem(ownsItems);
    return list;
  };
  children_ = make(true, true);
  // The other methods test only the children list and then use new_ and removed_ untested. A
  // component that names an owning list class for a group must therefore name a non-owning one as
  // well.
  if (children_ == nullptr) return;
  removed_ = make(true, true);
  new_ = make(false, false);
}

TPrjCompList* TChildGroup::Children() {
  MakeLists();
  return children_.get();
}

TPrjCompList* TChildGroup::NewQueue() {
  MakeLists();
  return new_.get();
}

TPrjCompList* TChildGroup::RemovedQueue() {
  MakeLists();
  return removed_.get();
}

int TChildGroup::Count() {
  TPrjCompList* c = Children();
  return c ? c->Count() : 0;
}

TPrjComp* TChildGroup::GetChild(int i) {
  TPrjCompList* c = Children();
  ZYL_ASSERT(c != nullptr, Format("groep %d van %s heeft geen kinderen", index_,
                                  Component() ? Component()->ClassName() : std::string("?")));
  return c->Get(i);
}

int TChildGroup::IndexOf(const TPrjComp* child) {
  TPrjCompList* c = Children();
  return c ? c->IndexOf(child) : -1;
}

TPrjComp* TChildGroup::FindByID(int id) {
  TPrjCompList* c = Children();
  return c ? static_cast<TPrjComp*>(c->FindByID(id)) : nullptr;
}

TPrjComp* TChildGroup::FindOfClass(TClass cls) {
  TPrjCompList* c = Children();
  if (c == nullptr) return nullptr;
  for (TPrjComp* child : *c)
    if (child->InheritsFrom(cls)) return child;
  return nullptr;
}

void TChildGroup::Insert(TPrjComp* child, int index, bool queueNew) {
  TPrjCompList* c = Children();
  ZYL_ASSERT(c != nullptr, Format("groep %d heeft geen kinderen", index_));
  ZYL_ASSERT(child != nullptr, "Insert zonder kind");
  // Everything that may refuse the child comes before anything changes hands.
  c->CheckItemClass(child);
  // The extra one admits the position just behind the last child: with 3 children the indexes 0 to
  // 3 pass, and 3 appends.
  if (index >= 0) CheckListIndex(index, c->Count() + 1);
  if (c->OwnsItem()) child->SetOwner(Component());
  if (index < 0 || index == c->Count())
    c->Add(child);
  else
    c->Insert(index, child);
  // A child that Remove took out earlier is still held by a unique_ptr of its former component.
  // That hold has to end once the list has the child, or two owners would delete the same object.
  child->ReleaseFromHolder();
  Renumber();
  // The id -1 marks a child without a stored row. A stored child that is put back needs no insert,
  // so it stays out of the queue.
  if (queueNew && child->GetID() == -1) new_->Add(child);
}

// The new queue holds bare pointers, so a child that leaves the group has to leave it too.
// Otherwise the next Save would still store the child, or follow a pointer to an object that is
// gone.
void TChildGroup::Unqueue(TPrjComp* child) {
  if (child->GetID() != -1) return;
  const int i = new_->IndexOf(child);
  if (i >= 0) new_->Delete(i);
}

// What happens depends on the child: a stored one moves to the removed queue when deletion is
// asked, while one without a row has nothing to delete and is merely detached, whatever
// queueDelete says.
bool TChildGroup::Remove(TPrjComp* child, bool queueDelete) {
  TPrjCompList* c = Children();
  if (c == nullptr) return false;
  Unqueue(child);
  if (queueDelete && child->GetID() != -1) {
    TPrjComp* taken = c->ExtractItem(child);
    if (taken == nullptr) return false;
    removed_->Add(taken);
    return true;
  }
  // The component keeps the child alive, so pointers to it that are still in use elsewhere remain
  // valid after the removal.
  if (TPrjComp* taken = c->ExtractItem(child))
    Component()->KeepDetached(std::unique_ptr<TPrjComp>(taken));
  return true;
}

void TChildGroup::RemoveOfClass(TClass cls, bool queueDelete) {
  // Runs backwards because Remove shortens the list: taking out child 2 leaves 0 and 1 at their
  // places, while a forward walk would skip the child that moves up.
  for (int i = Count() - 1; i >= 0; --i) {
    TPrjComp* child = GetChild(i);
    if (child->InheritsFrom(cls)) Remove(child, queueDelete);
  }
}

void TChildGroup::RemoveAll(bool queueDelete) {
  for (int i = Count() - 1; i >= 0; --i)
    Remove(GetChild(i), queueDelete);
}

// A child that is not in the group gives an empty pointer. A stored child leaves without a trace
// in the removed queue, so its row survives the next Save.
std::unique_ptr<TPrjComp> TChildGroup::Extract(TPrjComp* child) {
  TPrjCompList* c = Children();
  if (c == nullptr) return nullptr;
  Unqueue(child);
  return std::unique_ptr<TPrjComp>(c->ExtractItem(child));
}

void TChildGroup::Move(int fromIndex, int toIndex) {
  if (fromIndex == toIndex) return;
  TPrjCompList* c = Children();
  ZYL_ASSERT(c != nullptr, Format("groep %d heeft geen kinderen", index_));
  c->Move(fromIndex, toIndex);  // an id list renumbers after moving
}

void TChildGroup::Clear() {
  MakeLists();
  if (children_ == nullptr) return;
  // Goes first because its pointers refer to children that the next line destroys. Emptying the
  // removed queue as well means that deletions still waiting there are dropped, not carried out.
  new_->Clear();
  children_->Clear();
  removed_->Clear();
}

void TChildGroup::Renumber() {
  if (TPrjCompList* c = Children()) c->Renumber();
}

void TChildGroup::SortByOrder() {
  if (TPrjCompList* c = Children()) c->SortByOrder();
}

bool TChildGroup::HasNew() {
  TPrjCompList* n = NewQueue();
  return n != nullptr && n->NotEmpty();
}

bool TChildGroup::HasRemoved() {
  TPrjCompList* r = RemovedQueue();
  return r != nullptr && r->NotEmpty();
}

void TChildGroup::Save() {
  TPrjCompList* c = Children();
  if (c == nullptr) return;
  // New children first, in the order they were added.
  new_->SaveAll();
  // Removed children: their own stored children go before them, deepest first.
  for (int i = 0; i < removed_->Count(); ++i) {
    TPrjComp* child = removed_->Get(i);
    if (child->GetID() == -1) continue;
    // Moves the stored grandchildren into the removed queues of the child, so that the update
    // below can deal with them while the row of the child still exists. For a removed part with
    // two stored lines, the lines are queued first and the row of the part goes last.
    child->RemoveAllChildren(true);
    if (child->HasChildGroups()) child->update();
    child->RemoveDB();
  }
  // Both queues are emptied only after all inserts and deletes went through. An exception on the
  // way leaves them filled, so the work is still known at the next Save. Clearing the removed
  // queue also destroys the children it owns.
  new_->Clear();
  removed_->Clear();
  // Insert renumbers at once but Remove does not call Renumber, so the order is put right here,
  // before SaveAll writes the children.
  c->Renumber();
  c->SaveAll();
}

void TChildGroup::LoadChildrenDeep() {
  TPrjCompList* c = Children();
  if (c == nullptr) return;
  for (int i = 0; i < c->Count(); ++i)
    c->Get(i)->LoadDeep();
}

void TChildGroup::Assign(const TIDObject* other) {
  const auto* group = dynamic_cast<const TChildGroup*>(other);
  ZYL_ASSERT(group != nullptr, "TChildGroup.Assign met een " + other->ClassName());
  // The const has to go because Children() may still have to create the lists of the source. The
  // test below makes that call before new_ and removed_ of the source are read.
  auto* src = const_cast<TChildGroup*>(group);
  MakeLists();
  if (children_ == nullptr || src->Children() == nullptr) return;
  children_->Assign(*src->children_);
  new_->Assign(*src->new_);
  removed_->Assign(*src->removed_);
}

// ---- TPrjComp ----

TPrjComp::TPrjComp(int id, bool visible) : TNamedIdObject(id, visible) {
  SetChildGroupCount(1);
}

TPrjComp::~TPrjComp() = default;

bool TPrjComp::AcceptChildren(TVisitor&) {
  return true;
}

void TPrjComp::RemoveDB() {
  ShowMessageFmtBeep("RemoveDB is niet geïmplementeerd voor %s", ClassName());
}

TClass TPrjComp::ChildListClass(int, bool) const {
  return nullptr;
}

void TPrjComp::AddChild(int group, TPrjComp* child, bool queueNew) {
  InsertChild(group, child, -1, queueNew);
}

TProject* TPrjComp::GetProject() {
  return static_cast<TProject*>(FindAncestor(TProject::StaticClass()));
}

TBaseCalc* TPrjComp::GetCalc() {
  return static_cast<TBaseCalc*>(FindAncestor(TBaseCalc::StaticClass()));
}

// An order among the owners goes before the one the project gives.
TOrder* TPrjComp::GetOrder() {
  if (TPrjComp* order = FindAncestor(TOrder::StaticClass())) return static_cast<TOrder*>(order);
  TProject* project = GetProject();
  // The project answers its own work order; asking it here would go round.
  if (project == nullptr || static_cast<TPrjComp*>(project) == this) return nullptr;
  return project->GetOrder();
}

TMeerWerk* TPrjComp::GetMeerWerk() {
  return static_cast<TMeerWerk*>(FindAncestor(TMeerWerk::StaticClass()));
}

TToeslagenHandler* TPrjComp::GetToeslagenHandler() {
  TBaseCalc* calc = GetCalc();
  // When the calculation itself ends up in this base version, asking it again would recurse
  // without end, so the answer is null.
  if (calc == nullptr || static_cast<TPrjComp*>(calc) == this) return nullptr;
  return calc->GetToeslagenHandler();
}

// Visits depth first: the children come before the component itself. When AcceptChildren refuses,
// VisitComponent is skipped too, so a visitor then sees neither the children nor this component
// through this method.
void TPrjComp::Accept(TVisitor& visitor) {
  load();
  if (!AcceptChildren(visitor)) return;
  for (int g = 0; g < ChildGroupCount(); ++g)
    for (int i = 0; i < ChildCount(g); ++i)
      GetChild(g, i)->Accept(visitor);
  visitor.VisitComponent(this);
}

void TPrjComp::LoadDeep() {
  // Comes before the groups are walked, so that children which loading adds are loaded deep as
  // well.
  load();
  for (int g = 0; g < ChildGroupCount(); ++g)
    GetChildGroup(g)->LoadChildrenDeep();
}

void TPrjComp::SetChildGroupCount(int count) {
  // Replaces the whole set, and the old groups go together with the children they own. Call it
  // before any child is inserted, as the constructor does; descendants that need another number of
  // groups can call it again in theirs.
  groups_ = std::make_unique<TChildGroupListO>();
  for (int i = 0; i < count; ++i)
    groups_->Add(new TChildGroup(this, i));
}

int TPrjComp::ChildGroupCount() const {
  return groups_ ? groups_->Count() : 0;
}

TChildGroup* TPrjComp::GetChildGroup(int group) const {
  ZYL_ASSERT(group >= 0 && group < ChildGroupCount(),
             Format("%s heeft geen kindgroep %d", ClassName(), group));
  return groups_->Get(group);
}

TPrjCompList* TPrjComp::GetChildList(int group) const {
  return GetChildGroup(group)->Children();
}

int TPrjComp::ChildCount(int group) const {
  return GetChildGroup(group)->Count();
}

TPrjComp* TPrjComp::GetChild(int group, int i) const {
  return GetChildGroup(group)->GetChild(i);
}

int TPrjComp::IndexOfChild(int group, const TPrjComp* child) const {
  return GetChildGroup(group)->IndexOf(child);
}

TPrjComp* TPrjComp::FindChildByID(int group, int id) const {
  return GetChildGroup(group)->FindByID(id);
}

TPrjComp* TPrjComp::FindChildOfClass(int group, TClass cls) const {
  return GetChildGroup(group)->FindOfClass(cls);
}

void TPrjComp::InsertChild(int group, TPrjComp* child, int index, bool queueNew) {
  GetChildGroup(group)->Insert(child, index, queueNew);
}

void TPrjComp::MoveChild(int group, int fromIndex, int toIndex) {
  GetChildGroup(group)->Move(fromIndex, toIndex);
}

bool TPrjComp::RemoveChild(int group, TPrjComp* child, bool queueDelete) {
  return GetChildGroup(group)->Remove(child, queueDelete);
}

void TPrjComp::RemoveChildrenOfClass(int group, TClass cls, bool queueDelete) {
  GetChildGroup(group)->RemoveOfClass(cls, queueDelete);
}

void TPrjComp::RemoveGroupChildren(int group, bool queueDelete) {
  GetChildGroup(group)->RemoveAll(queueDelete);
}

void TPrjComp::RemoveAllChildren(bool queueDelete) {
  for (int g = 0; g < ChildGroupCount(); ++g)
    RemoveGroupChildren(g, queueDelete);
}

std::unique_ptr<TPrjComp> TPrjComp::ExtractChild(int group, TPrjComp* child) {
  return GetChildGroup(group)->Extract(child);
}

void TPrjComp::ClearChildGroup(int group) {
  GetChildGroup(group)->Clear();
}

void TPrjComp::SortChildrenByOrder(int group) {
  GetChildGroup(group)->SortByOrder();
}

void TPrjComp::RenumberChildGroup(int group) {
  GetChildGroup(group)->Renumber();
}

bool TPrjComp::HasNewChildren(int group) const {
  return GetChildGroup(group)->HasNew();
}

bool TPrjComp::HasRemovedChildren(int group) const {
  return GetChildGroup(group)->HasRemoved();
}

TPrjComp* TPrjComp::FindAncestor(TClass cls) {
  // The dynamic_cast ends the walk at the first owner that is not a component, just as a missing
  // owner does.
  for (TPrjComp* c = this; c != nullptr; c = dynamic_cast<TPrjComp*>(c->GetOwner()))
    if (c->InheritsFrom(cls)) return c;
  return nullptr;
}

void TPrjComp::SaveChildGroup(int group) {
  GetChildGroup(group)->Save();
}

void TPrjComp::SaveAllChildGroups() {
  for (int g = 0; g < ChildGroupCount(); ++g)
    SaveChildGroup(g);
}

void TPrjComp::KeepDetached(std::unique_ptr<TPrjComp> child) {
  // Remembers the holder in the child, so that a later Insert into any group can find and end this
  // hold.
  child->heldBy_ = this;
  detached_.push_back(std::move(child));
}

void TPrjComp::ReleaseFromHolder() {
  if (heldBy_ == nullptr) return;
  auto& kept = heldBy_->detached_;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->get() == this) {
      // The pointer must be released before the erase, which would otherwise delete the child that
      // its new list has just taken over.
      it->release();
      kept.erase(it);
      break;
    }
  }
  heldBy_ = nullptr;
}

TPrjComp* NewPrjCompWithOwner(TClass cls, int id, TPrjComp* owner) {
  ZYL_ASSERT(cls != nullptr && cls->InheritsFrom(TPrjComp::StaticClass()),
             "NewPrjCompWithOwner: geen componentclass");
  TPrjComp* comp = static_cast<TPrjComp*>(NewIdObject(cls, id, true));
  // This only makes upward navigation work, such as GetProject and GetCalc. The component is in no
  // child group until it is inserted, so a save of the owner's groups does not reach it yet.
  comp->SetOwner(owner);
  return comp;
}
