// Walks over a project tree: one visit operation per node class, each empty in
// the base, so a concrete visitor overrides only what it needs; and the
// visitor that collects the elements of a calculation tree.
#pragma once

#include <memory>
#include <string>

#include "All/zylBase.h"

class TPrjComp;
class TPrjCompList;
class TProject;
class TOrder;
class TMeerWerk;
class TPrjDeelWrapper;
class TconcrBewerking;
class TConcrArtikel;
class TconcrBouwdeel;
class TToeslag;
class TToeslagenHandler;
class TBaseVerbruik;
class TVerbruikPersoneel;
class TVerbruikAlgemeen;
class TVerbruikArtikel;
class TFactuurHandler;
class TFactuur;
class TmeerWerkFactuur;

class TVisitor : public TObject {
  ZYL_CLASS(TVisitor, TObject)
 public:
  TVisitor() = default;
  TVisitor(const TVisitor&) = delete;
  TVisitor& operator=(const TVisitor&) = delete;

  // Asked by projects, work orders, extra work, bookings, invoice handlers
  // and invoices before they visit themselves.
  virtual bool AcceptsNode(TPrjComp* node) { return (void)node, true; }
  // Asked by lines and surcharge handlers before they visit themselves.
  virtual bool AcceptsCalcNode(TPrjComp* node) { return (void)node, true; }
  virtual void VisitOrder(TOrder* order) { (void)order; }
  // The extra work has loaded its whole tree when it is visited.
  virtual void VisitMeerWerk(TMeerWerk* meerwerk) { (void)meerwerk; }
  // Result-collecting visitors append what they found.
  virtual void CopyResults(TPrjCompList& list) { (void)list; }
  virtual int ResultCount() { return 0; }
  virtual void VisitProject(TProject* project) { (void)project; }
  // The calculation levels come through a wrapper (owned by the caller).
  virtual void VisitCalc(TPrjDeelWrapper& wrapper) { (void)wrapper; }
  virtual void VisitHoofdProjectdeel(TPrjDeelWrapper& wrapper) { (void)wrapper; }
  // Project parts, also those of the quick calculations.
  virtual void VisitProjectdeel(TPrjDeelWrapper& wrapper) { (void)wrapper; }
  virtual void VisitRegel(TPrjDeelWrapper& wrapper) { (void)wrapper; }
  virtual void VisitSdUrenRegel(TPrjDeelWrapper& wrapper) { (void)wrapper; }
  virtual void VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) { (void)wrapper; }
  // Concrete operations, own-dimension operations included.
  virtual void VisitConcrBewerking(TconcrBewerking* op) { (void)op; }
  virtual void VisitConcrArtikel(TConcrArtikel* artikel) { (void)artikel; }
  virtual void VisitConcrBouwdeel(TconcrBouwdeel* bouwdeel) { (void)bouwdeel; }
  virtual void VisitToeslag(TToeslag* toeslag) { (void)toeslag; }
  virtual void VisitToeslagenHandler(TToeslagenHandler* handler) { (void)handler; }
  // Once per archived document of the project (file name without folder).
  virtual void VisitDocument(TProject* project, const std::string& fileName) {
    (void)project, (void)fileName;
  }
  virtual void VisitVerbruik(TBaseVerbruik* verbruik) { (void)verbruik; }
  // The three booking visits forward to VisitVerbruik.
  virtual void VisitVerbruikPersoneel(TVerbruikPersoneel* verbruik);
  virtual void VisitVerbruikAlgemeen(TVerbruikAlgemeen* verbruik);
  virtual void VisitVerbruikArtikel(TVerbruikArtikel* verbruik);
  virtual void VisitFactuurHandler(TFactuurHandler* handler) { (void)handler; }
  // Invoices and time-and-material invoices.
  virtual void VisitFactuur(TFactuur* factuur) { (void)factuur; }
  virtual void VisitMeerwerkFactuur(TmeerWerkFactuur* factuur) { (void)factuur; }
  // Every component at the end of its Accept, after its children.
  virtual void VisitComponent(TPrjComp* component) { (void)component; }
  // Empties what the visitor collected, before it is used again.
  virtual void Reset() {}
};

// Collects the elements of a calculation tree in visiting order: the
// calculation, then each main part followed by its project parts and their
// lines.
class TPrjCompVisitor : public TVisitor {
  ZYL_CLASS(TPrjCompVisitor, TVisitor)
 public:
  TPrjCompVisitor();
  ~TPrjCompVisitor() override;

  void VisitCalc(TPrjDeelWrapper& wrapper) override;
  void VisitHoofdProjectdeel(TPrjDeelWrapper& wrapper) override;
  void VisitProjectdeel(TPrjDeelWrapper& wrapper) override;
  void VisitRegel(TPrjDeelWrapper& wrapper) override;
  void VisitSdUrenRegel(TPrjDeelWrapper& wrapper) override;
  void VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) override;

  // The collected elements (not owned by the list).
  TPrjCompList& GetList() { return *list_; }

 private:
  void Collect(TPrjDeelWrapper& wrapper);
  std::unique_ptr<TPrjCompList> list_;
};
