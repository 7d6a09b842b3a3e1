// The history of installed updates ("Updates"): the history file shown as
// bounded plain text, at most 80 % of the screen.
// Thread-safety: GUI thread only.
#pragma once

#include <QPlainTextEdit>
#include <string>

#include "UI/baseForms/baseFrm.h"

class TupdateHistoryForm : public TZylBaseForm {
  ZYL_FORM(TupdateHistoryForm, TZylBaseForm, 1117)
 public:
  explicit TupdateHistoryForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  // Shows the file; answers the modal result.
  int Execute(const std::string& fileName);
  // The text shown (after Execute or Laad).
  void Laad(const std::string& fileName);
  QPlainTextEdit* RT;
};
