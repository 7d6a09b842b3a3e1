// The visitor's forwarding visits and the collecting visitor.
#include "classes/visitorU.h"

#include "classes/prjComp.h"
#include "classes/prjDeelWrapper.h"
#include "classes/verbruikU.h"

// Brings several visits together in one place: the three booking visits end in VisitVerbruik, so a
// visitor that overrides only that one receives all three kinds, and the collecting visitor's
// visits go through Collect, which appends to one list in the order of arrival.
void TVisitor::VisitVerbruikPersoneel(TVerbruikPersoneel* verbruik) {
  VisitVerbruik(verbruik);
}

void TVisitor::VisitVerbruikAlgemeen(TVerbruikAlgemeen* verbruik) {
  VisitVerbruik(verbruik);
}

void TVisitor::VisitVerbruikArtikel(TVerbruikArtikel* verbruik) {
  VisitVerbruik(verbruik);
}

TPrjCompVisitor::TPrjCompVisitor() : list_(std::make_unique<TPrjCompList>()) {}

// Defined here because the header only forward-declares TPrjCompList, and unique_ptr needs the
// complete type to delete it.
TPrjCompVisitor::~TPrjCompVisitor() = default;

void TPrjCompVisitor::Collect(TPrjDeelWrapper& wrapper) {
  list_->Add(wrapper.GetElement());
}

void TPrjCompVisitor::VisitCalc(TPrjDeelWrapper& wrapper) {
  Collect(wrapper);
}

void TPrjCompVisitor::VisitHoofdProjectdeel(TPrjDeelWrapper& wrapper) {
  Collect(wrapper);
}

void TPrjCompVisitor::VisitProjectdeel(TPrjDeelWrapper& wrapper) {
  Collect(wrapper);
}

void TPrjCompVisitor::VisitRegel(TPrjDeelWrapper& wrapper) {
  Collect(wrapper);
}

void TPrjCompVisitor::VisitSdUrenRegel(TPrjDeelWrapper& wrapper) {
  Collect(wrapper);
}

void TPrjCompVisitor::VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) {
  Collect(wrapper);
}
