// Consumption bookings: their visits.
#include "classes/verbruikU.h"

#include "classes/visitorU.h"

bool TVerbruikPersoneel::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitVerbruikPersoneel(this);
  return true;
}

bool TVerbruikArtikel::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitVerbruikArtikel(this);
  return true;
}

bool TVerbruikAlgemeen::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitVerbruikAlgemeen(this);
  return true;
}
