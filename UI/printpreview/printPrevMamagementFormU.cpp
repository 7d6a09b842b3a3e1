/*
 * Builds the macro list of the management letters and passes each table marker on to
 * PaintManagementTable, which paints nothing until a descendant overrides it.
 */
#include "UI/printpreview/printPrevMamagementFormU.h"

TprintPrevManagementForm::TprintPrevManagementForm(QWidget* owner)
    : TPrintPrevLosBriefForm(owner) {}

void TprintPrevManagementForm::PrepareMacros() {
  TMacrohandler& handler = Handler();
  // Cleared first, so that a second call does not double the macros.
  Macros().Clear();
  handler.GetAlgemeneMacros(Macros());
  if (TBaseMacro* tabel = handler.FindMacroByClass(TManagementMacro::StaticClass()))
    Macros().Add(tabel);
}

void TprintPrevManagementForm::PaintManagementTable(const TCharAttr& marker) {
  (void)marker;
}

void TprintPrevManagementForm::PaintAtMarkers() {
  ReplaceMacroMarker(TManagementMacro::StaticClass(),
                     [this] { PaintManagementTable(MarkerAttr()); });
}
