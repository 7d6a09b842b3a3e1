// "Kies het project waarvan gekopieerd moet worden": the stored projects of
// the chosen calculation kind in a sortable grid.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/wizard/stapFormU.h"
#include "classes/projectU.h"

class TSortGrid;
class TzoekForm;

class TKiesProjectForm : public TNieuwProjectStapForm {
  ZYL_FORM(TKiesProjectForm, TNieuwProjectStapForm, 1039)
 public:
  explicit TKiesProjectForm(QWidget* owner = nullptr);
  // The summaries stay the caller's.
  int Execute(const std::string& caption, const TprojectNotOpenList& samenvattingen);
  // The summary of the current row; nullptr when none.
  TprojectNotOpen* GetChosen() const;

  TSortGrid* grProjecten;
  TzoekForm* Zoek() const { return zoek_; }
  void ArrangeControls() override;

 private:
  TzoekForm* zoek_;
};
