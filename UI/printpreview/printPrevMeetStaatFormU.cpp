#include "UI/printpreview/printPrevMeetStaatFormU.h"

#include "DataAccess/macroHandlerU.h"
#include "UI/printpreview/alineaSchrijverU.h"
#include "UI/printpreview/core/meetstaatOpbouwU.h"
#include "classes/calcU.h"
#include "classes/prjComp.h"
#include "documents/macroMerge.h"

TPrintPrevBaseMeetStaatForm::TPrintPrevBaseMeetStaatForm(QWidget* owner)
    : TprintPrevBasePrjForm(owner) {}

int TPrintPrevBaseMeetStaatForm::Execute(TPrjComp* project, TBrief* brief) {
  calc_ = project != nullptr ? project->GetCalcOf() : nullptr;
  return TprintPrevBasePrjForm::Execute(project, brief);
}

void TPrintPrevBaseMeetStaatForm::PrepareMacros() {
  TprintPrevBasePrjForm::PrepareMacros();
  Handler().GetMeetstaatMacros(Macros());
  RemoveMacrosOfClasses({TPrjVerbruikRegels::StaticClass()});
  Macros().RemoveDoubles();
}

void TPrintPrevBaseMeetStaatForm::AfterFill() {
  ReplaceMacroMarker(*Document(), Macros(), TMeetStaatmacro::StaticClass(),
                     [this](QTextCursor& at, const TCharAttr& marker) {
                       SetMarkerAttr(marker);
                       PaintMeetstaat(at, marker);
                     });
  TprintPrevBasePrjForm::AfterFill();
}

void TPrintPrevBaseMeetStaatForm::PaintMeetstaat(QTextCursor& at, const TCharAttr& marker) {
  (void)at;
  SetMarkerAttr(marker);
}

void TPrintPrevMeetStaatForm::PaintMeetstaat(QTextCursor& at, const TCharAttr& marker) {
  TPrintPrevBaseMeetStaatForm::PaintMeetstaat(at, marker);
  if (Calc() == nullptr) return;
  TAlineaModel model;
  BouwGedetailleerdeMeetstaat(*Calc(), PasInLettertype(marker), model);
  SchrijfAlineas(at, marker, model);
}

void TPrintPrevMeetStaatForm2::PaintMeetstaat(QTextCursor& at, const TCharAttr& marker) {
  TPrintPrevBaseMeetStaatForm::PaintMeetstaat(at, marker);
  if (Calc() == nullptr) return;
  TAlineaModel model;
  BouwMeetstaatOverzicht(*Calc(), PasInLettertype(marker), model);
  SchrijfAlineas(at, marker, model);
}
