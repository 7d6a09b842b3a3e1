// The word-processor window every document of the program is shown, edited,
// saved, printed, exported and opened in the desktop's word processor from.
// It owns the document editor, the table painters of the document and the
// list of macros the document may use, and resolves the document's merge
// fields. The previews and the template editors derive from it.
//
// The editor shows the document laid out for the screen; saving, printing
// and PDF work on a copy in twips (documents/rtfDocument.h).
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QString>
#include <QTextEdit>
#include <QToolBar>
#include <memory>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/printpreview/opmaakDialogenU.h"
#include "documents/macroHandlerU.h"
#include "documents/mailMerge.h"
#include "documents/pdfRender.h"
#include "documents/rtfTablePainter.h"
#include "documents/tablePainter.h"

class TLiniaal;
class TBrief;
class TContextPopUp;
class TZylButtonBase;

class TPrintPreviewBaseForm : public TZylBaseForm {
  ZYL_FORM(TPrintPreviewBaseForm, TZylBaseForm, -1)
 public:
  explicit TPrintPreviewBaseForm(QWidget* owner = nullptr);
  ~TPrintPreviewBaseForm() override;

  // ---- The previews' operations ----
  // The document folder with a separator, the letter's default file name and
  // ".rtf"; only the name without a folder.
  virtual std::string DocumentFileName();
  // On close: may ask "Gewijzigde gegevens"; canClose false keeps it open.
  virtual void AskSaveChanges(bool& canClose);
  // Closes with Ok; the document is then saved and opened with the
  // desktop's word processor.
  virtual void OpenInWord();
  // The caret's place in the status bar.
  virtual void ShowStatus();
  // Where the document is saved; empty here.
  virtual std::string DocumentFolder() { return ""; }
  // The save dialog in the folder with the name; on Ok the document is
  // written there and becomes the document's file. Answers whether it was
  // saved.
  virtual bool SaveAs(const std::string& folder, const std::string& name);
  virtual void LayoutBottomPanel();
  virtual bool CanEditTemplate() { return true; }
  // Runs the letter's editor; on Ok (or Yes) the document is filled again.
  virtual void EditTemplate();
  virtual void AfterPageLayout() {}
  // SaveAs in the document folder with the letter's default file name.
  bool SaveAsDefault();
  // What the field of the code becomes (see PreviewMacroValue).
  virtual TMergeValue MacroToText(const QString& code);
  virtual void Fill() {}
  // SaveTo(DocumentFileName()).
  virtual bool Save();
  // The folder is created when missing; a document that has a file is saved
  // there, otherwise through SaveAs. A failure shows its reason and answers
  // false; the document stays modified then.
  virtual bool SaveTo(const std::string& fileName);
  // The form's macro list: the general macros.
  virtual void PrepareMacros();
  // Asked for every merge field while the document is filled.
  virtual TMergeValue MailMergeGetText(const QString& code);
  virtual void SetCaptionAndLayout(const std::string& caption);
  // Run by a letter's editor form on the letter and the macros; the base
  // only shows the form.
  virtual int ExecuteOnLetter(TBrief& brief, TMacroList& macros);

  // Modified: changed by the user since the form was shown, or made by the
  // form and not yet saved.
  bool GetModified() override;
  void SetModified(bool value) override;
  // Changed by the user since the form was shown (what the close asks about).
  bool GewijzigdSindsGetoond();

  // ---- Tables ----
  TRtfTablePainter* GetTablePainter();
  TRtfTablePainter* NewTablePainter();
  int RemoveLastTablePainter();
  // The current painter's table at the cursor, unless it has no columns or
  // only a header without rows; then its rows are cleared when asked.
  void PaintTable(bool clearAfterwards);
  void PaintTitle(const std::string& text, const std::string& fontName, int fontSize,
                  TFontStyles styles, int emptyRows);
  void RemoveMacrosOfClasses(const std::vector<TClass>& classes);
  void RemoveMacrosOfKinds(const std::vector<TClass>& classes);
  // ---- Letter parts, tab stops and fitted texts ----
  // The parts of the program's letter progId (the user's copy when there is
  // one) into the editors, one part each; the form becomes modified.
  void LoadTemplateParts(const std::vector<QTextEdit*>& editors, int progId);
  // The tab stops of the cursor's paragraph.
  static void SetTabStops(QTextCursor& at, const std::vector<int>& positions,
                          const std::vector<TTabKind>& kinds);
  // At most kMaxParTabs tab stops into a paragraph format (more is a
  // programming error); the format's other stops go.
  static constexpr int kMaxParTabs = 6;
  static void SetParTabs(QTextBlockFormat& format, const std::vector<int>& positions,
                         const std::vector<TTabKind>& kinds);
  // The text fitted to the width (twips) in the font written at the cursor.
  static QString FitText(const QTextCursor& at, const QString& text, int widthTwips);
  // The text's width (twips, rounded up) in the font written at the cursor.
  static int TextWidth(const QTextCursor& at, const QString& text);
  // The same in the width less that of the amount's integer part with its
  // decimal separator, so that the amount still fits after it; an empty
  // text stays empty.
  static QString FitTextBeforeAmount(const QTextCursor& at, const QString& text, int widthTwips,
                                     const QString& amount);
  // Indents of the selected paragraphs: 1 and 2 the two indent styles, any
  // other tag none.
  void Indent(int tag);
  // A page-number field at the cursor: 0 page, 1 next, 2 previous, 3 count.
  void InsertPageNumber(int tag);
  void InsertPageBreak();
  // The document as PDF (page footer included); raises EZylException.
  void ExportPdf(const std::string& fileName);
  // The document as PDF beside the saved document file, for mailing; its
  // path, or empty after the reason was shown.
  std::string ExportPdfBeside(const std::string& documentFile);

  // ---- Parts ----
  QTextEdit* Editor() const { return printPreviewRT_; }
  // The ruler above the editor (a window that lays the editor out itself
  // takes it along).
  TLiniaal* Liniaal() const { return liniaal_; }
  // The editor the format dialogs work on.
  virtual QTextEdit* OpmaakEditor() { return Editor(); }
  QTextDocument* Document() const { return printPreviewRT_->document(); }
  QTextEdit* SecondEditor() const { return WPRichText1_; }
  // The file the document was loaded from or saved to; empty when none.
  const std::string& DocumentFile() const { return documentFile_; }
  void SetDocumentFile(const std::string& file) { documentFile_ = file; }
  TMacroList& Macros() { return macros_; }
  TBrief* Brief() const { return brief_; }
  void SetBrief(TBrief* brief) { brief_ = brief; }
  bool AskOnClose() const { return askOnClose_; }
  void SetAskOnClose(bool value) { askOnClose_ = value; }
  bool OpenInWordFlag() const { return openInWord_; }
  QAction* Actie(const std::string& name) const;
  QMenuBar* Menu() const { return menu_; }
  QLabel* StatusPanel() const { return statusPanel_; }
  QGroupBox* BottomPanel() const { return gbBottomPanel_; }
  TZylButtonBase* SluitButton() const { return btnSluit_; }
  TZylButtonBase* OntwerpButton() const { return btnOntwerp_; }
  TContextPopUp* ContextPopUp() const { return popup_; }
  // The document's macro handler (the session's).
  static TMacrohandler& Handler();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Lays out a document just filled in twips for the editor's screen.
  void ShowFilledDocument();
  void AddToMenu(QMenu* menu, QAction* action);
  QMenu* BestandMenu() const { return mnuBestand_; }
  QAction* AddActie(const std::string& name, const std::string& caption,
                    std::function<void()> handler);

 private:
  void BuildMenus();
  void ApplyViewSettings();
  void Print();
  void PrintPreview();
  void InsertPicture();
  void ChooseFont();
  void WriteDocument(const std::string& fileName);
  void Knippen();
  void Kopieer();
  void Wissen();

  QMenuBar* menu_;
  QToolBar* WPToolBar1_;
  QTextEdit* printPreviewRT_;
  TLiniaal* liniaal_;
  QTextEdit* WPRichText1_;
  QStatusBar* editorStatus_;
  QLabel* statusPanel_;
  QGroupBox* gbBottomPanel_;
  TZylButtonBase* btnSluit_;
  TZylButtonBase* btnOntwerp_;
  QMenu* mnuBestand_ = nullptr;
  TActionList* actions_;
  TContextPopUp* popup_;
  std::unique_ptr<TRtfTablePainterContainer> painters_;
  TMacroList macros_;
  TBrief* brief_ = nullptr;
  std::string documentFile_;
  bool openInWord_ = false;
  bool askOnClose_ = false;
  bool closing_ = false;
  bool nietOpgeslagen_ = false;  // made for the user and not saved since
  bool basisGenomen_ = false;    // first shown: what the filling did is taken
  void NeemGetoondAlsBasis();
};
