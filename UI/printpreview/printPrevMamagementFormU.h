// The base of the management documents: a two-part letter filled with the
// general macros and the management table macro, whose marker a descendant
// replaces by its table.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

#include "UI/printpreview/printPrevLosBriefFormU.h"

class TprintPrevManagementForm : public TPrintPrevLosBriefForm {
  ZYL_FORM(TprintPrevManagementForm, TPrintPrevLosBriefForm, -1)
 public:
  explicit TprintPrevManagementForm(QWidget* owner = nullptr);

  // The general macros, then the session's management table macro.
  void PrepareMacros() override;
  // Paints the table at a management marker; nothing here.
  virtual void PaintManagementTable(const TCharAttr& marker);

 protected:
  void PaintAtMarkers() override;
};
