// The node of every stored tree (project, calculation and its parts,
// consumption handlers, systems): children in numbered child groups, each of
// which remembers the children to insert and to delete at the next save, so
// that saving needs no comparison with the database. Not thread-safe.
//
// Ownership: a group's children list owns its children, the removed queue owns
// the stored children waiting for deletion, the new queue only points. A child
// taken out with RemoveChild without queueDelete stays owned by its former
// component (never delete it yourself) until it is inserted into a group again
// or that component is destroyed; ExtractChild hands the child over to the
// caller instead.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "classes/IDObject.h"

class TVisitor;
class TProject;
class TBaseCalc;
class TOrder;
class TMeerWerk;
class TToeslagenHandler;
class TPrjComp;
class TChildGroup;

ZYL_DECLARE_LISTS_FROM(TPrjComp, TNamedIDlist)

using TPrjCompArr = std::vector<TPrjComp*>;
inline TPrjCompArr CopyToPrjCompArr(std::initializer_list<TPrjComp*> items) {
  return TPrjCompArr(items);
}

class TChildGroup : public TIDObject {
  ZYL_CLASS(TChildGroup, TIDObject)
 public:
  TChildGroup() = default;
  TChildGroup(TPrjComp* component, int index);
  ~TChildGroup() override;

  int GroupIndex() const { return index_; }
  TPrjComp* Component() const;

  // The three lists; nullptr when the component names no list class for the
  // group.
  TPrjCompList* Children();
  TPrjCompList* NewQueue();
  TPrjCompList* RemovedQueue();

  int Count();
  TPrjComp* GetChild(int i);
  int IndexOf(const TPrjComp* child);
  TPrjComp* FindByID(int id);
  TPrjComp* FindOfClass(TClass cls);
  void Insert(TPrjComp* child, int index, bool queueNew);
  bool Remove(TPrjComp* child, bool queueDelete);
  void RemoveOfClass(TClass cls, bool queueDelete);
  void RemoveAll(bool queueDelete);
  std::unique_ptr<TPrjComp> Extract(TPrjComp* child);
  void Move(int fromIndex, int toIndex);
  void Clear();
  void Renumber();
  void SortByOrder();
  bool HasNew();
  bool HasRemoved();
  void Save();
  void LoadChildrenDeep();
  // Copies the three lists of another group (the same children, not copies);
  // refused for owning lists by the typed-list copy.
  void Assign(const TIDObject* other) override;

 private:
  void MakeLists();
  // An unstored child leaves the new queue.
  void Unqueue(TPrjComp* child);

  int index_ = 0;
  bool listsMade_ = false;
  std::unique_ptr<TPrjCompList> children_;
  std::unique_ptr<TPrjCompList> new_;
  std::unique_ptr<TPrjCompList> removed_;
};

ZYL_DECLARE_LISTS_FROM(TChildGroup, TIdList)

class TPrjComp : public TNamedIdObject {
  ZYL_CLASS(TPrjComp, TNamedIdObject)
 public:
  TPrjComp() : TPrjComp(-1, true) {}
  TPrjComp(int id, bool visible);
  ~TPrjComp() override;

  // ---- Virtual operations ----

  // Whether a visitor descends into the children.
  virtual bool AcceptChildren(TVisitor& visitor);
  // Deletes the component's own row through the data layer.
  virtual void RemoveDB();
  // The list class (a TPrjCompList descendant) of a child group, owning or
  // not; nullptr when the group holds no children. Asked when a group first
  // needs its lists, after construction.
  virtual TClass ChildListClass(int group, bool owning) const;
  virtual void AddChild(int group, TPrjComp* child, bool queueNew);
  virtual TProject* GetProject();
  virtual TBaseCalc* GetCalc();
  virtual void Accept(TVisitor& visitor);
  virtual void LoadDeep();
  virtual TOrder* GetOrder();
  virtual TMeerWerk* GetMeerWerk();
  virtual TProject* GetProjectOf() { return GetProject(); }
  virtual TBaseCalc* GetCalcOf() { return GetCalc(); }
  virtual TToeslagenHandler* GetToeslagenHandler();

  // ---- Child groups ----

  void SetChildGroupCount(int count);
  int ChildGroupCount() const;
  TChildGroup* GetChildGroup(int group) const;
  TPrjCompList* GetChildList(int group) const;
  int ChildCount(int group) const;
  TPrjComp* GetChild(int group, int i) const;
  int IndexOfChild(int group, const TPrjComp* child) const;
  TPrjComp* FindChildByID(int group, int id) const;
  TPrjComp* FindChildOfClass(int group, TClass cls) const;
  // A negative index or the count appends; unsaved children are queued for
  // insertion when asked.
  void InsertChild(int group, TPrjComp* child, int index, bool queueNew);
  void MoveChild(int group, int fromIndex, int toIndex);
  // With queueDelete a stored child waits in the removed queue for the next
  // save; otherwise it is only taken out (see the ownership note above).
  bool RemoveChild(int group, TPrjComp* child, bool queueDelete);
  void RemoveChildrenOfClass(int group, TClass cls, bool queueDelete);
  void RemoveGroupChildren(int group, bool queueDelete);
  void RemoveAllChildren(bool queueDelete);
  // Takes the child out without queuing it; the caller owns it.
  std::unique_ptr<TPrjComp> ExtractChild(int group, TPrjComp* child);
  void ClearChildGroup(int group);
  void SortChildrenByOrder(int group);
  void RenumberChildGroup(int group);
  bool HasNewChildren(int group) const;
  bool NoNewChildren(int group) const { return !HasNewChildren(group); }
  bool HasRemovedChildren(int group) const;
  bool NoRemovedChildren(int group) const { return !HasRemovedChildren(group); }
  bool HasChildGroups() const { return ChildGroupCount() > 0; }
  // The component itself when it is of the class, else the same question to
  // its owner; nullptr at the top.
  TPrjComp* FindAncestor(TClass cls);
  void SaveChildGroup(int group);
  void SaveAllChildGroups();

 private:
  friend class TChildGroup;
  // A child taken out of a group without a new owner stays here.
  void KeepDetached(std::unique_ptr<TPrjComp> child);
  // Ends the keeping of a child that is put into a group again.
  void ReleaseFromHolder();

  std::unique_ptr<TChildGroupListO> groups_;
  std::vector<std::unique_ptr<TPrjComp>> detached_;
  TPrjComp* heldBy_ = nullptr;
};

// CreateWithOwner(id, owner) through a class reference: a new component of the
// class with the id, visible, owned by the owner; the caller owns the object.
TPrjComp* NewPrjCompWithOwner(TClass cls, int id, TPrjComp* owner);
