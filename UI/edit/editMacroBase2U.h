// The base of the letter-template editors: the total design (the whole
// letter) above and, for letters that repeat a line per item, the line
// design below; the macro chooser inserts merge fields where the cursor
// last was, and the letter's settings are edited in the data-entry mode.
//
// The letter's menu name, file name and flags are edited on the form and
// put back on the letter only by saving, so a cancelled editor leaves the
// letter as it was.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSplitter>
#include <QTextEdit>
#include <memory>

#include "UI/printpreview/printPreViewBaseFormU.h"

class TKiesMacroForm;
class TLiniaal;

class TEditMacroBase2Form : public TPrintPreviewBaseForm {
  ZYL_FORM(TEditMacroBase2Form, TPrintPreviewBaseForm, -1)
 public:
  explicit TEditMacroBase2Form(QWidget* owner = nullptr);
  ~TEditMacroBase2Form() override;

  virtual bool AcceptsMacroInLine(TBaseMacro*) { return true; }
  virtual bool AcceptsMacroInTotal(TBaseMacro*) { return true; }
  // Deletes the user's copy of the letter and loads the program's version.
  virtual void RestoreProgramDefault();
  virtual void AfterFill() {}
  virtual void ShowVoorIeder();
  int Execute(const std::string& caption, const std::string& totalLabel, TMacroList& macros,
              bool singlePart, TBrief* brief, const std::string& lineLabel);
  // Only the total design, without texts.
  virtual int ExecuteSimple(TBrief& brief, TMacroList& macros);
  int ExecuteOnLetter(TBrief& brief, TMacroList& macros) override {
    return ExecuteSimple(brief, macros);
  }

  void Fill() override;
  bool Save() override;
  bool GetModified() override;
  void SetModified(bool value) override;

  // ---- Macros ----
  // The chooser's callback: a field at the target editor's cursor. Answers
  // false, so the chooser stays open.
  bool InsertMacro(TBaseMacro* macro);
  // Drops the macro into the editor (its own acceptance asked).
  bool DropMacro(QTextEdit* editor, const std::string& code, int position);
  void ShowMacroChooser();
  // Removes the field at the total design's cursor.
  void VerwijderMacro();
  // The description of the macro whose field is at the editor's position.
  QString MacroHint(QTextEdit* editor, int position) const;
  void SetShowPercent(bool on);
  // After "Pagina opmaak": the other design takes the focused one's page.
  void CopyPageLayout();
  // The format dialogs work on the editor last used.
  QTextEdit* OpmaakEditor() override { return target_ != nullptr ? target_.data() : Editor(); }
  void AfterPageLayout() override { CopyPageLayout(); }
  bool ShowPercent() const { return showPercent_; }

  // ---- Parts ----
  QTextEdit* TotalEditor() const { return Editor(); }
  QTextEdit* LineEditor() const { return RegelRT_; }
  QTextEdit* TargetEditor() const { return target_; }
  void SetTargetEditor(QTextEdit* editor) { target_ = editor; }
  TKiesMacroForm* Chooser() const { return chooser_.get(); }
  QLabel* TotalLabel() const { return lblPrintPreview_; }
  QLabel* LineLabel() const { return lblRegel_; }
  QWidget* LinePanel() const { return BottomPanel_; }
  QLineEdit* MenuEdit() const { return edMenu_; }
  QLineEdit* FileNameEdit() const { return edDefaultbestandNaam_; }
  QCheckBox* PageBreakBox() const { return cbPageBreak_; }
  QCheckBox* PercentBox() const { return cbMacroProcent_; }
  QRadioButton* ForAllItem(int i) const { return i == 0 ? rbVraag_ : rbGeen_; }
  QGroupBox* SettingsPanel() const { return gbInstellingen_; }
  TLiniaal* Ruler(int i) const { return i == 0 ? rulerTotal_ : rulerLine_; }
  // The letter's settings as they will be saved.
  const std::string& MenuNaam() const { return menuNaam_; }
  const std::string& BestandNaam() const { return bestandNaam_; }
  bool VoorIeder() const { return voorIeder_; }
  bool NieuwePagina() const { return nieuwePagina_; }
  void SetVoorIeder(bool on) { voorIeder_ = on; }
  void SetNieuwePagina(bool on) { nieuwePagina_ = on; }
  void SetMenuNaam(const std::string& naam) { menuNaam_ = naam; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Click handlers the customer editor extends.
  virtual void ForAllClicked();
  virtual void MenuChanged();
  virtual void PageBreakClicked();
  void SetLineVisible(bool on);
  bool ShowMacroRefusal(const std::vector<std::string>& lines);

 private:
  void HerstelDefault();
  void WisAlles();
  static void WisEditor(QTextEdit* editor);
  QTextEdit* EditorOf(QObject* watched) const;

  QSplitter* splitter_;
  QWidget* totalPanel_;
  QLabel* lblPrintPreview_;
  QWidget* BottomPanel_;
  QLabel* lblRegel_;
  QTextEdit* RegelRT_;
  TLiniaal* rulerTotal_;
  TLiniaal* rulerLine_;
  QGroupBox* gbInstellingen_;
  QLineEdit* edMenu_;
  QLabel* lblNieuwePagina_;
  QCheckBox* cbPageBreak_;
  QLineEdit* edDefaultbestandNaam_;
  QRadioButton* rbVraag_;
  QRadioButton* rbGeen_;
  QCheckBox* cbMacroProcent_;
  TZylButtonBase* btnAfbreken_;
  QPointer<QTextEdit> target_;
  // A window of this form's own (its Qt child), freed with the members
  // before the form's children.
  std::unique_ptr<TKiesMacroForm> chooser_;
  bool singlePart_ = true;
  bool showPercent_ = true;
  bool firstShow_ = true;
  std::string menuNaam_;
  std::string bestandNaam_;
  bool voorIeder_ = false;
  bool nieuwePagina_ = false;
};
