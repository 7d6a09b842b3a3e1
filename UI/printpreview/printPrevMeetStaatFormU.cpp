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
  // A macro that came twice stays once, at its later place.
  TMacroList& macros = Macros();
  for (int i = macros.Count() - 1; i >= 0; --i)
    for (int j = i + 1; j < macros.Count(); ++j)
      if (macros.Get(j) == macros.Get(i)) {
        macros.Delete(i);
        break;
      }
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
