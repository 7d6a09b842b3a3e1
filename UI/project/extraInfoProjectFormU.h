// The editor of a project's free text ("Extra info bij project"): a
// rich-text memo with "Ok", "Afbreken" and "Wis alles"; a confirmed change
// is written back into the project's memo.
// Thread-safety: GUI thread only.
#pragma once

#include <QPushButton>
#include <QTextEdit>
#include <string>

#include "UI/baseForms/baseDialogFormU.h"

class TNamedIdObject;

class TextraInfoProjectForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TextraInfoProjectForm, TZylbaseDialogCancelOkForm, 1084)
 public:
  explicit TextraInfoProjectForm(QWidget* owner = nullptr);
  // Shows the object's memo; on 1 or 6 a changed text goes back into the
  // memo, which is then marked changed. The modal result.
  int EditMemo(TNamedIdObject& object, const std::string& caption, bool readOnly);
  QTextEdit* Editor() const { return editor_; }
  QPushButton* WisAllesButton() const { return btnWisAlles_; }

 private:
  QTextEdit* editor_;
  QPushButton* btnWisAlles_;
};
