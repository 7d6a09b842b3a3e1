/*
 * Prints the measurement statements. Execute takes the calculation from the project before the
 * preview is made, and the marker callback then passes the editor's cursor and the marker's font
 * to the virtual PaintMeetstaat. Both statements share SchilderMeetstaat, which builds a paragraph
 * model first and then writes it at the cursor.
 */
#include "UI/printpreview/printPrevMeetStaatFormU.h"

#include "UI/printpreview/alineaSchrijverU.h"
#include "UI/printpreview/core/meetstaatOpbouwU.h"
#include "classes/calcU.h"
#include "classes/prjComp.h"
#include "documents/macroHandlerU.h"
#include "documents/rtfDocument.h"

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
  // Macros are compared by pointer. With A, B, A the pass at 0 finds the same macro at 2 and
  // deletes 0, which leaves B, A. The break is needed because the entries behind i have moved up.
  for (int i = macros.Count() - 1; i >= 0; --i)
    for (int j = i + 1; j < macros.Count(); ++j)
      if (macros.Get(j) == macros.Get(i)) {
        macros.Delete(i);
        break;
      }
}

void TPrintPrevBaseMeetStaatForm::PaintAtMarkers() {
  ReplaceMacroMarker(TMeetStaatmacro::StaticClass(), [this] {
    QTextCursor at = Editor()->textCursor();
    PaintMeetstaat(at, MarkerAttr());
    // The writing moved the local cursor, so the editor is put at its new position.
    Editor()->setTextCursor(at);
  });
}

void TPrintPrevBaseMeetStaatForm::PaintMeetstaat(QTextCursor& at, const TCharAttr& marker) {
  (void)at;
  SetMarkerAttr(marker);
}

void SchilderMeetstaat(QTextCursor& at, const TCharAttr& marker, TBaseCalc& calc, bool overzicht) {
  TAlineaModel model;
  if (overzicht)
    BouwMeetstaatOverzicht(calc, PasInLettertype(marker), model);
  else
    BouwGedetailleerdeMeetstaat(calc,
                                {PasInLettertype(marker), BreedteInLettertype(marker),
                                 PageLayoutOf(*at.document()).BodyWidth()},
                                model);
  SchrijfAlineas(at, marker, model);
}

void TPrintPrevMeetStaatForm::PaintMeetstaat(QTextCursor& at, const TCharAttr& marker) {
  TPrintPrevBaseMeetStaatForm::PaintMeetstaat(at, marker);
  // Without a calculation nothing is written at the marker.
  if (Calc() != nullptr) SchilderMeetstaat(at, marker, *Calc(), false);
}

void TPrintPrevMeetStaatForm2::PaintMeetstaat(QTextCursor& at, const TCharAttr& marker) {
  TPrintPrevBaseMeetStaatForm::PaintMeetstaat(at, marker);
  if (Calc() != nullptr) SchilderMeetstaat(at, marker, *Calc(), true);
}
