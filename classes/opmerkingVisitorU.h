// The internal remarks of a calculation: the description text of a main part,
// part or line, and a surcharge's text, with the main part, part and line
// under which it lies. Collected by walking the calculation.
// Thread-safety: not thread-safe (walks the project's model).
#pragma once

#include <string>
#include <vector>

#include "classes/visitorU.h"

class TCalcElt;
class THoofdProjectdeel;
class TBaseProjectDeel;
class TBaseProjectdeelRegel;

enum class TOpmerkingNiveau { Hoofdprojectdeel, Projectdeel, Regel, Toeslag };

struct TOpmerking {
  TCalcElt* element = nullptr;
  TOpmerkingNiveau niveau = TOpmerkingNiveau::Regel;
  std::string tekst;  // trimmed, never empty
  THoofdProjectdeel* hoofdProjectdeel = nullptr;
  TBaseProjectDeel* projectdeel = nullptr;
  TBaseProjectdeelRegel* regel = nullptr;
};

class TOpmerkingVisitor : public TVisitor {
  ZYL_CLASS(TOpmerkingVisitor, TVisitor)
 public:
  void VisitHoofdProjectdeel(TPrjDeelWrapper& wrapper) override;
  void VisitProjectdeel(TPrjDeelWrapper& wrapper) override;
  void VisitRegel(TPrjDeelWrapper& wrapper) override;
  void VisitSdUrenRegel(TPrjDeelWrapper& wrapper) override;
  void VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) override;
  void VisitToeslag(TToeslag* toeslag) override;

  bool HasRemarks() const { return !opmerkingen_.empty(); }
  // In the order of the walk.
  const std::vector<TOpmerking>& Opmerkingen() const { return opmerkingen_; }
  // The remark of the element; nullptr when it has none.
  const TOpmerking* FindByElement(const TCalcElt* element) const;

 private:
  void Neem(TCalcElt* element, TOpmerkingNiveau niveau, const std::string& tekst);
  std::vector<TOpmerking> opmerkingen_;
};
