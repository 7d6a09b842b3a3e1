// Why projects in execution do not count in the hours still to do: one row
// per refused project with the walker's reason.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

#include "UI/baseForms/baseDialogFormU.h"

class TProject;
class TSortGrid;

class TprojectenSelectieInfoForm : public TZylBaseDialogForm {
  ZYL_FORM(TprojectenSelectieInfoForm, TZylBaseDialogForm, 1095)
 public:
  explicit TprojectenSelectieInfoForm(QWidget* owner = nullptr);
  int Execute();
  // The empty first data row is used first.
  void AddProject(TProject& project, const std::string& reason);
  void Clear();
  TSortGrid* Grid() const { return grid_; }
  void SaveSettings() override;

 protected:
  void Initialise() override;

 private:
  TSortGrid* grid_;
};
