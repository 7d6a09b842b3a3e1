// The macro chooser: the macros a letter may use by caption, with their
// codes; the chosen one goes to the form that opened it, which decides
// whether the chooser closes. It stays open beside the editor (not modal),
// a window of the editor's own: the editor runs modally, and a window
// without it as owner would take no click or key.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QTableWidget>
#include <functional>

#include "UI/baseForms/baseFrm.h"
#include "documents/macroHandlerU.h"

class TZylButtonBase;

// The drag of a macro from the chooser carries its code under this type.
inline constexpr const char* kMacroMimeType = "application/x-palentor-macro";

class TKiesMacroForm : public TZylBaseForm {
  ZYL_FORM(TKiesMacroForm, TZylBaseForm, 1066)
 public:
  // Answers true when the chooser may close.
  using TKiesCallback = std::function<bool(TBaseMacro*)>;

  explicit TKiesMacroForm(QWidget* owner = nullptr);

  // Sorted by caption (case-insensitive), one row each; shown, not waited for.
  void Show(const TMacroList& list, TKiesCallback callback);
  // The macro of the selected row to the callback ("Kies", double click, Enter).
  void Kies();
  TBaseMacro* MacroOfRow(int row) const;
  QTableWidget* Grid() const { return grMacros_; }
  int RowOf(const std::string& code) const;
  void SetStayOnTop(bool on);
  // A small window beside the editor, at the size the user left it.
  bool FillsWorkArea() override { return false; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Remembers the size and the column widths.
  void hideEvent(QHideEvent* event) override;

 private:
  bool gemeten_ = false;
  QTableWidget* grMacros_;
  TZylButtonBase* btnKies_;
  TZylButtonBase* btnSluit_;
  std::vector<TBaseMacro*> macros_;
  TKiesCallback callback_;
};

// How rich texts are shown: the four view settings of the session.
class TshowViewOptionsForm : public TZylBaseForm {
  ZYL_FORM(TshowViewOptionsForm, TZylBaseForm, -1)
 public:
  explicit TshowViewOptionsForm(QWidget* owner = nullptr);
  // Unless cancelled the settings take the boxes; answers the modal result.
  int Execute();
  QCheckBox* Box(int i) const { return boxes_[i]; }

 private:
  QCheckBox* boxes_[4];
};
