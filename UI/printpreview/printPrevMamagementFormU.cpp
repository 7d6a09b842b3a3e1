#include "UI/printpreview/printPrevMamagementFormU.h"

#include "DataAccess/zylSessionU.h"
#include "UI/printpreview/briefMapU.h"
#include "classes/briefU.h"

TprintPrevManagementForm::TprintPrevManagementForm(QWidget* owner) : TPrintPreviewForm(owner) {}

void TprintPrevManagementForm::PrepareMacros() {
  TMacrohandler& handler = Handler();
  Macros().Clear();
  handler.GetAlgemeneMacros(Macros());
  if (TBaseMacro* tabel = handler.FindMacroByClass(TManagementMacro::StaticClass()))
    Macros().Add(tabel);
}

std::string TprintPrevManagementForm::DocumentFolder() {
  return BriefDocumentFolder(Brief());
}

void TprintPrevManagementForm::PaintManagementTable(const TCharAttr& marker) {
  (void)marker;
}

void TprintPrevManagementForm::PaintAtMarkers() {
  ReplaceMacroMarker(TManagementMacro::StaticClass(),
                     [this] { PaintManagementTable(MarkerAttr()); });
}
