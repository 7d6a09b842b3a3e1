// The question dialog in the program's own voice: a body of lines and the
// answers Ja (1), Nee (7) and Afbreken (2), with the focus on the button the
// caller names. It can only be closed by its buttons.
// Thread-safety: GUI thread only.
#pragma once

#include <QTextBrowser>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"

class TwarnForm : public TZylBaseForm {
  ZYL_FORM(TwarnForm, TZylBaseForm, -1)
 public:
  explicit TwarnForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }

  // The lines are shown as plain text ("<leeg>" when there are none); the
  // answer is the modal result of the button pressed.
  virtual int AskLines(const std::string& caption, const std::vector<std::string>& lines,
                       bool showNee, bool showAfbreken, int defaultResult);
  // The same with a body of program-authored rich text.
  virtual int AskRich(const std::string& caption, const std::string& richText, bool showNee,
                      bool showAfbreken, int defaultResult);
  // The same body shown without waiting; each button closes the form.
  virtual void ShowLines(const std::string& caption, const std::vector<std::string>& lines,
                         bool showNee, bool showAfbreken);

  bool Modal() const { return modal_; }
  TZylBitButton* JaButton() const { return btnJa_; }
  TZylBitButton* NeeButton() const { return btnNee_; }
  TZylBitButton* AfbrekenButton() const { return btnAfbreken_; }
  QTextBrowser* Viewer() const { return viewer_; }
  QWidget* BottomPanel() const { return pnlBottom_; }
  void ArrangeControls() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Prepare(const std::string& caption, bool showNee, bool showAfbreken);
  void FocusDefault(int defaultResult);
  void GrowToText();
  void Answer(int result);

  bool modal_ = false;
  bool closingByButton_ = false;
  QWidget* panel1_;
  QTextBrowser* viewer_;
  QWidget* pnlBottom_;
  TZylBitButton* btnAfbreken_;
  TZylBitButton* btnNee_;
  TZylBitButton* btnJa_;
};
