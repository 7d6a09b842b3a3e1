// The printed hours still to do (2033): the management letter whose table
// marker becomes the table of the hours window's rows, in the window's
// order, under a two-line header underlined once.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/printpreview/printPrevMamagementFormU.h"

class TBaseProjectOverzichtList;

class TprintPrevOverzUrenTedoenForm : public TprintPrevManagementForm {
  ZYL_FORM(TprintPrevOverzUrenTedoenForm, TprintPrevManagementForm, 2033)
 public:
  explicit TprintPrevOverzUrenTedoenForm(QWidget* owner = nullptr);

  // Fills the letter for the records (not owned; each a
  // TProjectOpenStaandeUrenOverzicht) and shows it; answers the modal result.
  int Execute(TBrief* brief, TBaseProjectOverzichtList* lijst);
  void PaintManagementTable(const TCharAttr& marker) override;

 private:
  TBaseProjectOverzichtList* lijst_ = nullptr;
};
