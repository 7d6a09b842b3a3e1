// The three levels of a calculation below the calculation itself: main
// project parts ("Schilderwerk"), project parts (a room, a façade) and lines,
// each line naming one catalogue building part. The bases of the project part
// and the line are shared with the quick calculations. Not thread-safe.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcElt.h"
#include "classes/systeemU.h"

class TBouwDeelSoort;
class TconcrRuit;
class TconcrRuitList;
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
  // Over the full calculation's parts: their concrete building parts,
  // articles, calculation articles and operations of a catalogue operation.
  void CollectConcrBouwdelen(TConcrBouwdeelList& list);
  void CollectArtikelen(TArtikelList& list);
  void CollectConcrArtikelen(TConcrArtikelList& list);
  void CollectConcrBewerkingen(TBewerking* bewerking, TBouwdeel* bouwdeel,
                               TconcrBewerkingList& list);
  int ConcrBouwdeelCount();
  // A new part of the calculation's part class named naam, with a new line
  // of the calculation's line class for each building part, all queued;
  // answers the part.
  TBaseProjectDeel* AddProjectdeelMetRegels(const std::string& naam,
                                            const std::vector<int>& bouwdeelIds);

 private:
  // Every part of the full calculation.
  template <class F>
  void ForEachProjectdeel(F f);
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
  // A stored part reads its lines once.
  void load() override;
  void savenew() override;
  // A stored part: the listeners told, its lines removed, itself saved and
  // its row deleted.
  void Remove() override;
  void RemoveDB() override;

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
  // The data layer reads the stored lines into the list.
  virtual void ReadRegels(TPrjCompList& list);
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
  void update() override;

  TProjectDeelRegel* GetRegel(int i);
  // Some line has concrete operations.
  bool HasBewerkingen();
  // Quantity, name and origin, and copies of the lines; registered in the
  // session's copy record.
  std::unique_ptr<TIDObject> Clone() const override;

  void CollectConcrBouwdelen(TConcrBouwdeelList& list);
  void CollectArtikelen(TArtikelList& list);
  void CollectConcrArtikelen(TConcrArtikelList& list);
  void CollectConcrBewerkingen(TBewerking* bewerking, TBouwdeel* bouwdeel,
                               TconcrBewerkingList& list);
  int ConcrBouwdeelCount();
  bool HasConcrBouwdelen() { return ConcrBouwdeelCount() > 0; }
  void RemoveAllConcrBouwdelenOfLines(bool queueDelete);
  // The lines holding an article of the single- or double-glazing group.
  void CollectRegelsMetArtikelGroep5060(TPrjCompList& list);
  // Glazing lines: the panes sorted, a new line "Zetten met <pane>" for each
  // pane that differs from the one before, each pane a concrete building part
  // of its line, and on each new line a copy of every operation template (the
  // setting operation with the pane as its article and the norm book's norm)
  // and of every own-dimension template.
  void MaakZetRegels(const TconcrBewerkingList& sjablonen,
                     const TconcrBewerkingList& eigenSjablonen, TconcrRuitList& ruiten);

 protected:
  bool AcceptsRegel(const TCalcElt* regel) const override;
  // The lines, then what they hold through the line loader.
  void ReadRegels(TPrjCompList& list) override;

 private:
  // Every line, in order.
  template <class F>
  void ForEachRegel(F f);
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
// systems, 2 the loose operations added by hand; a stored line reads each
// group on first access. Its time, labour and material come from its
// operations, times its quantity.
class TProjectDeelRegel : public TBaseProjectdeelRegel, public TBouwdeelRegel {
  ZYL_CLASS(TProjectDeelRegel, TBaseProjectdeelRegel)
 public:
  TProjectDeelRegel() : TProjectDeelRegel(-1, true) {}
  TProjectDeelRegel(int id, bool visible);
  ~TProjectDeelRegel() override;

  // ---- Element protocol ----

  int ClassID() override { return 1099; }
  TClass ChildListClass(int group, bool owning) const override;
  bool AcceptChildren(TVisitor& visitor) override;
  void SetOpenedDeep(bool flag) override;
  // The line and every concrete building part.
  void SetNeedsSavingDeep() override;
  // Also true for queued building parts and, once read, a changed one.
  bool NeedsSaving() const override;
  // Drops the operations' cached dimensions.
  void SetAantal(int aantal) override;
  int GetVoortgang() override;
  std::unique_ptr<TIDObject> Clone() const override;
  void LoadDeep() override;
  void savenew() override;
  void update() override;
  void Remove() override;
  void RemoveDB() override;

  // ---- Totals ----

  // 0 without loose operations when there are no building parts or no system
  // operations; else the operations' minutes × the quantity.
  float GetTijd(TToeslagFilter filter) override;
  // The articles' material of the operations × the quantity.
  TMoney GetMatKosten(int kind) override;
  // Labour with every passed-on surcharge + material.
  TMoney GetTotaalKosten(int kind, TToeslagFilter filter) override;
  TMoney GetArbeidPlusMateriaal(int kind);
  TMoney GetArbeidPlusMateriaalPerStuk(int kind);
  std::string ArbeidPlusMateriaalPerStukAsString(int kind);

  // ---- TBouwdeelRegel ----

  TBouwdeel* GetBouwdeel() const override { return TBaseProjectdeelRegel::GetBouwdeel(); }
  int ConcrBouwdeelCount() override;
  TconcrBouwdeel* GetConcrBouwdeel(int i) override;
  int TotAfmetingCount() override;
  // Builds the totals anew and answers entry i.
  TTotAfmeting* GetTotAfmeting(int i) override;
  // Drops the dimension totals and, unless they are being built, the
  // operations' cached dimensions. The line calls it itself on every change
  // below it; the calculation editor after editing the measurements.
  void ResetAfmetingen() override;

  // ---- Building parts ----

  TBouwDeelSoort* GetBouwdeelSoort() const;
  // The first part fixes the line's building part; later ones must have it.
  void AddConcrBouwdeel(TconcrBouwdeel* deel, bool queueNew);
  void InsertConcrBouwdeel(int index, TconcrBouwdeel* deel);
  void RemoveConcrBouwdeel(TconcrBouwdeel* deel, bool queueDelete);
  void RemoveAllConcrBouwdelen(bool queueDelete);
  void MoveConcrBouwdeel(int fromIndex, int toIndex);
  // For a stored line the rows of its building parts are deleted; then the
  // group is emptied.
  void DeleteConcrBouwdelenDB();
  // A new concrete building part of the line's building part measuring the
  // pane: its count, width and height.
  TconcrBouwdeel* AddConcrBouwdeelVanRuit(const TconcrRuit* ruit, bool queueNew);

  // ---- Operations ----

  void AddBewerking(TconcrBewerking* bewerking, bool queueNew);
  TconcrBewerking* GetBewerking(int i);
  int BewerkingCount();
  void RemoveBewerking(TconcrBewerking* bewerking, bool queueDelete);
  // An operation with a formula must have its own dimension.
  void AddLosseBewerking(TconcrBewerking* bewerking, bool queueNew);
  TconcrBewerking* GetLosseBewerking(int i);
  int LosseBewerkingCount();
  void RemoveLosseBewerking(TconcrBewerking* bewerking, bool queueDelete);
  // In group 2 for an own-dimension operation, else in group 1.
  int IndexOfBewerking(TconcrBewerking* bewerking);
  void MoveBewerking(TconcrBewerking* bewerking, int toIndex);
  void RemoveAllBewerkingen(bool queueDelete);
  // Group 1 with the flag, group 2 always queued for deletion.
  void RemoveSysteemBewerkingen(bool queueDelete);
  // The articles of the operations, group 1 first (operations without one
  // are skipped).
  TConcrArtikel* GetConcrArtikel(int i);
  int ConcrArtikelCount();
  // The articles of groups 1 and 2 read in one request.
  void LoadConcrArtikelen();
  // New copies in an owning list, with their articles when asked.
  void CopyBewerkingen(TconcrBewerkingList& list, bool withArticles);
  void CopyLosseBewerkingen(TconcrBewerkingList& list, bool withArticles);

  // ---- Collectors ----

  void CollectArtikelen(TArtikelList& list);
  void CollectConcrArtikelen(TConcrArtikelList& list);
  void CollectConcrBouwdelen(TConcrBouwdeelList& list);
  // Groups 1 and 2.
  void CollectBewerkingen(TconcrBewerkingList& list);
  // The operations of a catalogue operation, when the line has the building
  // part.
  void CollectConcrBewerkingen(TBewerking* bewerking, TBouwdeel* bouwdeel,
                               TconcrBewerkingList& list);

  // ---- Systems ----

  void CollectSystemen(TSysteemList& list);
  TSysteem* FirstSysteem();
  bool HasSysteem() { return FirstSysteem() != nullptr; }
  // The catalogue operations added to and missing from the system on this
  // line; either list may be absent.
  void SysteemVerschil(TSysteem* systeem, TBewerkingList* added, TBewerkingList* removed);
  bool IsSysteemVolledig(TSysteem* systeem);
  // "+" for added, "-" for missing operations.
  std::string SysteemAfwijkingAsString(TSysteem* systeem);
  // 4 with loose operations, + 1 not complete, + 2 not all the same dimension.
  int SysteemStatus(TSysteem* systeem);
  std::string SystemenAsString();
  void SplitSystemen(TSysteemList& complete, TSysteemList& incomplete);
  // Every operation has the first one's dimension kind and a value within
  // 0.01 of its value; true without operations.
  bool AlleZelfdeAfmeting();

  // ---- Dimensions ----

  // nil without building parts; else from the building part's formulas (when
  // asked, or without system operations) or from the system operations. The
  // caller owns the list.
  std::unique_ptr<TTotAfmetinglistO> CreateTotAfmetingen(bool fromBouwdeel);
  // The building part's formula for the unit class summed over the concrete
  // building parts; -1.00 when there is nothing to sum.
  TMoney SumFormule(TClass unitClass);
  // Values × 10000.
  void GetAfmetingen(float& aantal, int64_t& omtrek, int64_t& oppervlak, bool& hasOppervlak,
                     bool& hasOmtrek);
  void AfmetingenAsStrings(std::string& aantal, std::string& omtrek, std::string& oppervlak);
  std::string TijdPerAfmetingAsString();
  std::string MatPerAfmetingAsString(int kind);
  std::string ArbeidPerAfmetingAsString(int kind);
  std::string PrijsPerAfmetingAsString(int kind);

  // ---- Tests ----

  // The project's IsCalcLocked.
  bool IsCalcLocked();
  bool HasConcrBouwdelen() { return ConcrBouwdeelCount() > 0; }
  // Operations from systems.
  bool HasBewerkingen() { return BewerkingCount() > 0; }
  bool HasLosseBewerkingen() { return LosseBewerkingCount() > 0; }
  bool HasNoBewerkingen() { return !HasBewerkingen() && !HasLosseBewerkingen(); }
  bool HasNoConcrBouwdelen() { return !HasConcrBouwdelen(); }
  // No building parts or no operations.
  bool IsOnvolledig() { return HasNoConcrBouwdelen() || HasNoBewerkingen(); }

  bool IsGroepGeladen(int group) const { return groupLoaded_[group]; }
  void SetGroepGeladen(int group, bool flag) { groupLoaded_[group] = flag; }
  // Reads a group of a stored line on first access.
  void EnsureGroupLoaded(int group);

 private:
  int GroupCount(int group);
  // Every operation of groups 1 and 2.
  template <class F>
  void ForEachBewerking(F f);
  // The text per dimension total: value / total for each total.
  std::string PerAfmetingAsString(bool skipNotPositive,
                                  const std::function<std::string(int64_t)>& text);

  bool busy_ = false;
  std::unique_ptr<TTotAfmetinglistO> totAfmetingen_;
  bool groupLoaded_[3] = {false, false, false};
};

ZYL_DECLARE_LISTS_FROM(TProjectDeelRegel, TCalcEltList)
