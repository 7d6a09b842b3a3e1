// Surcharge handlers: the set of surcharges of a calculation (the project
// handler) or the user's surcharge templates (the session handler), read on
// first use, and the questions which of them concern an element. Not
// thread-safe.
#pragma once

#include <memory>
#include <string>

#include "classes/toeslagU.h"

class TCopyData;
class TProject;

class TToeslagenHandler : public TPrjComp {
  ZYL_CLASS(TToeslagenHandler, TPrjComp)
 public:
  TToeslagenHandler() = default;

  // ---- Virtual operations of a handler ----

  // An empty message when the surcharge's kind is one its calculation offers
  // (exact class), else the Dutch message naming kind, surcharge and
  // calculation kind.
  virtual void CheckToeslagSoort(const TToeslag& toeslag, std::string& message);
  // Reads the surcharges.
  virtual void LoadToeslagen() = 0;
  // Puts a surcharge of another kind in the place of the one with the same id;
  // the handler takes the new one over and drops the old one.
  virtual void ReplaceToeslag(TToeslag* old, std::unique_ptr<TToeslag> nieuw) = 0;

  // ---- Overrides ----

  void GetXMLFields(std::vector<std::string>& names) override { names.clear(); }
  void GetXMLValues(std::vector<std::string>& values) override { values.clear(); }
  void SetOpenedDeep(bool flag) override;
  bool IsEmpty() const override;
  std::string GetXMLTag() override { return "toeslagen"; }
  bool AcceptChildren(TVisitor& visitor) override;
  // Group 0 holds the surcharges.
  TClass ChildListClass(int group, bool owning) const override;
  void load() override;
  // Saves group 0 once the surcharges have been read.
  void update() override;

  // ---- Plain operations (each reads the surcharges first) ----

  int ToeslagCount();
  TToeslag* GetToeslag(int i);
  bool HasToeslagen() { return ToeslagCount() > 0; }
  int IndexOfToeslag(const TToeslag* toeslag);
  TToeslag* FindToeslagByID(int id);
  // Appends to group 0 (queued for insertion when asked) and marks the
  // handler changed; the handler owns the surcharge. A kind the calculation
  // does not offer is not refused (ask CheckToeslagSoort first).
  void AddToeslag(TToeslag* toeslag, bool queue);
  void InsertToeslag(int index, TToeslag* toeslag, bool queue);
  // With queue a stored surcharge's row is deleted at the next save.
  void RemoveToeslag(TToeslag* toeslag, bool queue);
  void RemoveAllToeslagen(bool queue);
  // Appends, in handler order, every surcharge whose target is the element.
  void GetToeslagenVoor(const TCalcElt* element, TToeslagList& list);
  // The sum of GetBedragPerStukVanDoel over the surcharges that target the
  // element and fit the filter; 0 for no surcharges, without reading them.
  TMoney BedragPerStukVoor(const TCalcElt* element, TToeslagFilter filter, int kind);
  // Appends every surcharge whose target is the element or lies below it.
  void GetToeslagenOnder(const TCalcElt* element, TToeslagList& list);
  // Appends, in tree order, every element of the tree a surcharge may target.
  void CollectDoelen(TPrjComp* tree, TPrjCompList& list);
  // The component lies in a calculation and is of one of its target classes.
  bool IsGeldigDoel(TPrjComp* component);
  // Copies the surcharges on and below the element onto the copies the copy
  // run made of their targets; answers whether any lay on or below it.
  bool CopyToeslagen(TCalcElt* element, TCopyData& copyData);
  bool IsGeladen() const { return geladen_; }
  void SetGeladen(bool flag) { geladen_ = flag; }
  // Drops the surcharges from memory (no row is touched); the next use reads
  // them again.
  void Unload();

 protected:
  // Takes the old surcharge out of group 0 (unqueued) and answers its index.
  int TakeOut(TToeslag* old, const std::unique_ptr<TToeslag>& nieuw,
              std::unique_ptr<TPrjComp>& taken);

 private:
  bool geladen_ = false;
};

// The surcharges of one calculation (its owner).
class TprojectToeslagenHandler : public TToeslagenHandler {
  ZYL_CLASS(TprojectToeslagenHandler, TToeslagenHandler)
 public:
  TprojectToeslagenHandler() : TprojectToeslagenHandler(nullptr) {}
  // The calculation (nil or a project component) becomes the owner.
  explicit TprojectToeslagenHandler(TPrjComp* calculation);
  ~TprojectToeslagenHandler() override;

  void LoadToeslagen() override;
  void ReplaceToeslag(TToeslag* old, std::unique_ptr<TToeslag> nieuw) override;
  void load() override;

  // Every surcharge deletes its row (when the calculation is stored); then
  // the handler is emptied and needs no saving.
  void DeleteAllToeslagen();
  // Before an element is removed from the calculation: the surcharges on it
  // or below it are removed, their rows queued for deletion.
  void ElementVerwijderd(TObject* element);
  // Listens to the project's removals (the calculation's project, or none).
  void AttachToProject(TProject* project);
  // The project is being destroyed: nothing to tell it any more.
  void ProjectGone() { project_ = nullptr; }

 private:
  TProject* project_ = nullptr;
};

// The user's surcharge templates; owned by the session.
class TSessionToeslagenHandler : public TToeslagenHandler {
  ZYL_CLASS(TSessionToeslagenHandler, TToeslagenHandler)
 public:
  TSessionToeslagenHandler() : TSessionToeslagenHandler(nullptr) {}
  explicit TSessionToeslagenHandler(TObject* session);

  void CheckToeslagSoort(const TToeslag& toeslag, std::string& message) override {
    (void)toeslag, message.clear();
  }
  void LoadToeslagen() override;
  // The new kind keeps the old name; a percentage kind keeps the old value
  // only when it lies from 0 to 100.
  void ReplaceToeslag(TToeslag* old, std::unique_ptr<TToeslag> nieuw) override;
};
