/*
 * Writes the articles a full calculation needs at their marker in the quote, by way of a paragraph
 * model.
 */
#include "UI/printpreview/printPrevOffArtikelenU.h"

#include "UI/printpreview/alineaSchrijverU.h"
#include "UI/printpreview/core/offerteArtikelenU.h"
#include "classes/calcU.h"
#include "documents/macroHandlerU.h"

void TprintPrevOffArtikelenForm::PrepareMacros() {
  TprintPrevBaseOfferteForm::PrepareMacros();
  TMacrohandler& handler = Handler();
  // The class must match exactly, so a macro of a descendant class is not taken, and one already
  // listed is not added twice.
  for (int i = 0; i < handler.MacroCount(); ++i)
    if (handler.GetMacro(i)->ClassType() == TOfferteArtikelenMacro::StaticClass() &&
        Macros().IndexOf(handler.GetMacro(i)) < 0)
      Macros().Add(handler.GetMacro(i));
}

void TprintPrevOffArtikelenForm::PaintArticlesAtMarker() {
  TCalc* calc = GetFullCalc();
  if (calc == nullptr) return;
  TAlineaModel model;
  BouwOfferteArtikelen(*calc, model);
  // Without articles the editor's cursor stays where it was.
  if (model.IsLeeg()) return;
  QTextCursor at = Editor()->textCursor();
  SchrijfAlineas(at, MarkerAttr(), model);
  Editor()->setTextCursor(at);
}
