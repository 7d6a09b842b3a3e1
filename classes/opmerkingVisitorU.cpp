/*
 * Collects the remarks of a calculation while its parts are visited. Each visit method hands an
 * element's description and level to Neem, which drops blank texts and stores the rest with the
 * surrounding levels. FindByElement then searches what has been collected.
 */
#include "classes/opmerkingVisitorU.h"

#include "All/zylText.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectdeelU.h"
#include "classes/toeslagU.h"

void TOpmerkingVisitor::Neem(TCalcElt* element, TOpmerkingNiveau niveau, const std::string& tekst) {
  const std::string opmerking = TrimText(tekst);
  if (element == nullptr || opmerking.empty()) return;
  TOpmerking o;
  o.element = element;
  o.niveau = niveau;
  o.tekst = opmerking;
  // The levels around it, found up the owners (a surcharge has no wrapper).
  for (TObject* eigenaar = element; eigenaar != nullptr;) {
    // The walk starts at the element itself, so a line is also its own regel. The first match per
    // level is kept, which makes the nearest owner win.
    if (auto* h = dynamic_cast<THoofdProjectdeel*>(eigenaar); h && !o.hoofdProjectdeel)
      o.hoofdProjectdeel = h;
    else if (auto* d = dynamic_cast<TBaseProjectDeel*>(eigenaar); d && !o.projectdeel)
      o.projectdeel = d;
    else if (auto* r = dynamic_cast<TBaseProjectdeelRegel*>(eigenaar); r && !o.regel)
      o.regel = r;
    // An owner that isn't an id object has no further owner to ask, so the walk ends there.
    auto* object = dynamic_cast<TIDObject*>(eigenaar);
    eigenaar = object != nullptr ? object->GetOwner() : nullptr;
  }
  opmerkingen_.push_back(std::move(o));
}

void TOpmerkingVisitor::VisitHoofdProjectdeel(TPrjDeelWrapper& wrapper) {
  TCalcElt* e = wrapper.GetElement();
  if (e != nullptr) Neem(e, TOpmerkingNiveau::Hoofdprojectdeel, e->GetBeschrijving());
}

void TOpmerkingVisitor::VisitProjectdeel(TPrjDeelWrapper& wrapper) {
  TCalcElt* e = wrapper.GetElement();
  if (e != nullptr) Neem(e, TOpmerkingNiveau::Projectdeel, e->GetBeschrijving());
}

void TOpmerkingVisitor::VisitRegel(TPrjDeelWrapper& wrapper) {
  TCalcElt* e = wrapper.GetElement();
  if (e != nullptr) Neem(e, TOpmerkingNiveau::Regel, e->GetBeschrijving());
}

// Recorded at the same level as an ordinary line.
void TOpmerkingVisitor::VisitSdUrenRegel(TPrjDeelWrapper& wrapper) {
  VisitRegel(wrapper);
}

void TOpmerkingVisitor::VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) {
  VisitRegel(wrapper);
}

void TOpmerkingVisitor::VisitToeslag(TToeslag* toeslag) {
  if (toeslag != nullptr) Neem(toeslag, TOpmerkingNiveau::Toeslag, toeslag->GetBeschrijving());
}

// Gives the first remark in visiting order; an element with a blank description has none and gives
// nullptr.
const TOpmerking* TOpmerkingVisitor::FindByElement(const TCalcElt* element) const {
  for (const TOpmerking& o : opmerkingen_)
    if (o.element == element) return &o;
  return nullptr;
}
