// The three levels of a calculation below the calculation itself: main
// project parts ("Schilderwerk"), project parts (a room, a façade) and lines,
// each line naming one catalogue building part. The bases of the project part
// and the line are shared with the quick calculations. Not thread-safe.
#pragma once

#include <string>
#include <vector>

#include "classes/calcElt.h"

class TBouwdeel;
class TBaseProjectDeel;
class TProjectDeelRegel;

// After the data layer read a group's children: those without owner become
// the parent's (no change is counted) and the group is sorted by order.
void AdoptLoadedChildren(TPrjComp& parent, int group);

// The project parts of a main part (items TBaseProjectDeel).
class TProjectdeelList : public TTypedListOf<TBaseProjectDeel, TCalcEltList> {
  ZYL_CLASS(TProjectdeelList, TCalcEltList)
};
class TprojectdeelListO : public TProjectdeelList {
  ZYL_CLASS(TprojectdeelListO, TProjectdeelList)
 public:
  TprojectdeelListO() { SetOwnsItem(true); }
};

class THoofdProjectdeel : public TCalcElt {
  ZYL_CLASS(THoofdProjectdeel, TCalcElt)
 public:
  // A new main part is named "Schilderwerk".
  THoofdProjectdeel();
  THoofdProjectdeel(int id, bool visible) : TCalcElt(id, visible) {}

  int ClassID() override { return 4004; }
  std::string GetXMLTag() override { return "hfdprjdl"; }
  std::string GetDescription() const override { return "hoofdprojectdeel"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  TClass ChildListClass(int group, bool owning) const override;
  int IndexInParent() const override;
  bool AcceptChildren(TVisitor& visitor) override;
  // In a quick calculation: its surcharges and its parts' totals with every
  // surcharge, times the quantity; otherwise the calculation element's sum.
  TMoney GetTotaalKosten(int kind, TToeslagFilter filter) override;
  // Name, description and quantity.
  void Assign(const TIDObject* other) override;
  void load() override;
  void savenew() override;
  void update() override;
  void Remove() override;
  void RemoveDB() override;

  // 32 when surcharges target it; with parts 2 and the bits of every part.
  virtual int GetVoortgang();

  using TCalcElt::GetProjectdeel;
  void AddProjectdeel(TBaseProjectDeel* deel, bool queueNew);
  void InsertProjectdeel(TBaseProjectDeel* deel, int index, bool queueNew);
  TBaseProjectDeel* GetProjectdeel(int i);
  int ProjectdeelCount();
  void MoveProjectdeel(int fromIndex, int toIndex);
  // Tells the project's listeners, then takes the part out; a part that is
  // not here raises "Kan projectdeel %s met id: %d niet wissen".
  void RemoveProjectdeel(TBaseProjectDeel* deel, bool queueDelete);
  bool HasProjectdelen() { return ProjectdeelCount() > 0; }
  bool HasProjectdeelMetAantal();
  // Some part has concrete operations.
  bool HasBewerkingen();
  // 1 + the parts' element counts.
  int ElementCount();
  // Appends every line of its parts, part by part.
  void CollectRegels(TPrjCompList& list);
};

ZYL_DECLARE_LISTS_FROM(THoofdProjectdeel, TCalcEltList)

// Base of the project parts of the full and of the quick calculations; child
// group 0 holds the lines.
class TBaseProjectDeel : public TCalcElt {
  ZYL_CLASS(TBaseProjectDeel, TCalcElt)
 public:
  TBaseProjectDeel() = default;
  TBaseProjectDeel(int id, bool visible) : TCalcElt(id, visible) {}

  std::string GetXMLTag() override { return "prjdl"; }
  std::string GetDescription() const override { return "projectdeel"; }
  int IndexInParent() const override;
  bool AcceptChildren(TVisitor& visitor) override;
  // A stored part: the listeners told, its lines removed, itself saved and
  // its row deleted.
  void Remove() override;

  // Appends clones of every line to the other part, queued for insertion.
  virtual void CopyRegelsTo(TBaseProjectDeel* other);
  virtual int RegelCount();
  // Unstored: clears the lines; stored: every line removed with its row
  // queued for deletion, then saved.
  virtual void RemoveAllRegels();
  // Index -1 appends.
  virtual void AddRegel(TCalcElt* regel, int index, bool queueNew);
  // Tells the project's listeners, then takes the line out.
  virtual void RemoveRegel(TCalcElt* regel, bool queueDelete);
  virtual void MoveRegel(int fromIndex, int toIndex);
  // The number of lines + 1.
  virtual int ElementCount() { return RegelCount() + 1; }
  virtual int GetVoortgang();
  virtual int IndexOfRegel(const TCalcElt* regel);

  TCalcElt* GetRegelElt(int i);
  // Appends the lines.
  void CollectRegels(TPrjCompList& list);

 protected:
  // The line classes a part of this kind accepts.
  virtual bool AcceptsRegel(const TCalcElt* regel) const { return regel != nullptr; }
};

// A project part of the full calculation.
class Tprojectdeel : public TBaseProjectDeel {
  ZYL_CLASS(Tprojectdeel, TBaseProjectDeel)
 public:
  using TBaseProjectDeel::TBaseProjectDeel;

  int ClassID() override { return 4003; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  TClass ChildListClass(int group, bool owning) const override;
  // The other part must be a Tprojectdeel; the clones count as read.
  void CopyRegelsTo(TBaseProjectDeel* other) override;
  void load() override;
  void savenew() override;
  void update() override;
  void RemoveDB() override;

  TProjectDeelRegel* GetRegel(int i);
  // Some line has concrete operations.
  bool HasBewerkingen();

 protected:
  bool AcceptsRegel(const TCalcElt* regel) const override;
};

// Base of the lines of the full and of the quick calculations: the catalogue
// building part the line is about. Lines carry no surcharges.
class TBaseProjectdeelRegel : public TCalcElt {
  ZYL_CLASS(TBaseProjectdeelRegel, TCalcElt)
 public:
  TBaseProjectdeelRegel() = default;
  TBaseProjectdeelRegel(int id, bool visible) : TCalcElt(id, visible) {}

  std::string GetXMLTag() override { return "prjdlrgl"; }
  std::string GetDescription() const override { return "bouwdeelsoort"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  TMoney GetToeslagBedragPerStuk(int kind) override { return (void)kind, 0; }
  // A change of owner is checked, then marks the line changed.
  void SetOwner(TObject* owner) override;
  // Name, building part and description.
  void Assign(const TIDObject* other) override;
  int IndexInParent() const override;

  // The content flags of the line.
  virtual int GetVoortgang() { return 0; }
  // Whether the line is empty; the quick lines answer their own test.
  virtual bool IsLeeg() { return false; }

  TBouwdeel* GetBouwdeel() const { return bouwdeel_; }
  // A different building part; an unnamed line is named after it.
  void SetBouwdeel(TBouwdeel* bouwdeel);

 protected:
  // The building part without the naming rule (for loading and copying).
  void SetBouwdeelRef(TBouwdeel* bouwdeel) { bouwdeel_ = bouwdeel; }

 private:
  TBouwdeel* bouwdeel_ = nullptr;
};

// A line of the full calculation. Child groups: 0 the concrete building parts
// with their measurement statements, 1 the concrete operations that came from
// systems, 2 the loose operations added by hand; each group is read on first
// access.
class TProjectDeelRegel : public TBaseProjectdeelRegel {
  ZYL_CLASS(TProjectDeelRegel, TBaseProjectdeelRegel)
 public:
  TProjectDeelRegel() : TProjectDeelRegel(-1, true) {}
  TProjectDeelRegel(int id, bool visible);
  ~TProjectDeelRegel() override;

  int ClassID() override { return 1099; }
  bool AcceptChildren(TVisitor& visitor) override;
  void SetOpenedDeep(bool flag) override;
  void savenew() override;
  void update() override;
  void Remove() override;
  void RemoveDB() override;
  int GetVoortgang() override;
  // Also true for queued building parts and, once read, a changed one.
  bool NeedsSaving() const override;

  bool IsGroepGeladen(int group) const { return groupLoaded_[group]; }
  void SetGroepGeladen(int group, bool flag) { groupLoaded_[group] = flag; }
  // Reads a group of a stored line on first access.
  void EnsureGroupLoaded(int group);
  bool HasConcrBouwdelen();
  // Operations from systems.
  bool HasBewerkingen();
  bool HasLosseBewerkingen();

 private:
  int GroupCount(int group);

  bool groupLoaded_[3] = {false, false, false};
};

ZYL_DECLARE_LISTS_FROM(TProjectDeelRegel, TCalcEltList)
