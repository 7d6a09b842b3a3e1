// Previews that turn a letter template into a document: the template's
// parts loaded, every merge field filled through the macros, the merge
// marks released; the concrete previews then paint their tables at the
// markers. And the base of every document about one project: its customer
// and project macros, its folder, mailing it as PDF and its extra work.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <memory>
#include <string>

#include "classes/ports/baseSessionUIu.h"
#include "UI/baseForms/baseDialogFormU.h"
#include "UI/printpreview/printPreViewBaseFormU.h"
#include "UI/sessionFormInterfacesU.h"
#include "documents/ZylhufuRich.h"

class TBaseCalc;
class TProject;
class TPrjComp;
class TKlant;
class TProjectEmailSenderOneFile;

class TPrintPreviewForm : public TPrintPreviewBaseForm {
  ZYL_FORM(TPrintPreviewForm, TPrintPreviewBaseForm, -1)
 public:
  explicit TPrintPreviewForm(QWidget* owner = nullptr);

  // The letter's two parts into the document and the second editor, every
  // field filled, then AfterFill (also after an error).
  void Fill() override;
  // In the data-entry mode every field reads "<invoerversie>".
  TMergeValue MailMergeGetText(const QString& code) override;
  // Releases the merge marks of the whole document.
  virtual void AfterFill();
  // One-part letters: part 0 into the cleared document.
  void LoadTemplate();
  virtual int Reselect() { return 1; }
  // Run before an invoice is shown; nothing here.
  virtual void BeforeShowInvoice() {}
  // The statement check of a calculation before it is shown: every line of
  // every part is walked; answers whether the preview may go on (always).
  virtual bool CheckCalculationLines(const std::string& caption, TBaseCalc* calc, bool keepLists);
  // The editor's document, read again as a whole, appended to the result
  // lines as a new paragraph; a letter that starts every piece on a new
  // page has that paragraph start one unless withoutPageBreak.
  virtual void AppendToResultLines(QTextEdit* editor, bool withoutPageBreak);
  QTextEdit* ResultaatRegels() const { return resultaatRegelsRT_; }

  // ---- Markers ----
  // Each marker of the first macro of the class (or a descendant) in the
  // form's macro list is removed; the editor's cursor stands in its place
  // and its attributes are kept (MarkerAttr) while paint writes there.
  // Answers how many markers were painted.
  int ReplaceMacroMarker(TClass cls, const std::function<void()>& paint);
  // The marker's size, and bold and italic, into the painter.
  void ApplyMarkerFont(TTablePainter& painter) const;
  // The marker's font name, size and colours into a paragraph's character
  // format, not its bold or italic (those stay as the format has them).
  void SetMarkerCharAttr(QTextCharFormat& format) const;

  QCheckBox* BewerkbaarBox() const { return cbBewerkbaar_; }
  QLabel* BewerkbaarLabel() const { return lblBewerkbaar_; }
  // The character attributes of the last marker found: the tables painted
  // in its place take its font.
  const TCharAttr& MarkerAttr() const { return markerAttr_; }
  void SetMarkerAttr(const TCharAttr& attr) { markerAttr_ = attr; }
  std::string GetMarkerFontName() const { return markerAttr_.fontName.toStdString(); }

 protected:
  // The fill's own markers, painted after the merge and before the merge
  // marks are released and the document is laid out for the screen.
  virtual void PaintAtMarkers() {}

 private:
  TCharAttr markerAttr_;
  QCheckBox* cbBewerkbaar_;
  QLabel* lblBewerkbaar_;
  QTextEdit* resultaatRegelsRT_;
};

class TprintPrevBasePrjForm : public TPrintPreviewForm, public TBriefVenster {
  ZYL_FORM(TprintPrevBasePrjForm, TPrintPreviewForm, -1)
 public:
  explicit TprintPrevBasePrjForm(QWidget* owner = nullptr);
  ~TprintPrevBasePrjForm() override;

  // Fills the letter for the project and shows it modally; the macro
  // sources go back to the handler's own afterwards. Answers the result.
  virtual int Execute(TPrjComp* project, TBrief* brief);
  // Run from a letter menu: for the object when it is a project part, else
  // for the session's current project.
  int ExecuteBrief(TBrief& brief, TIDObject* object) override;
  // Whether the preview may show; mrOk here.
  virtual int CanShow() { return mrOk; }
  virtual TPrjComp* GetMacroProject() { return project_; }
  virtual TKlant* GetMacroKlant();

  void PrepareMacros() override;
  // The project's checks; an invoice is shown only when they pass.
  void BeforeShowInvoice() override;
  // The project's document folder (not created here).
  std::string DocumentFolder() override;
  // Keeps the sender when it mails this file, else makes one for it.
  virtual void PrepareEmail(const std::string& file);
  // Saves the document when it has no file yet (asking first), exports it as
  // PDF beside its file and mails the PDF.
  virtual void SendEmail();
  // The customer's discount label: its own, or "Korting"/"Afronding".
  std::string GetKortingLabel();
  // The VAT question; its answer stays in the form.
  int AskVat();

  // ---- Extra work ----
  virtual bool ShowsExtraWork() { return false; }
  virtual bool ShowExtraWorkVat() { return true; }
  virtual void PaintExtraWorkTitle() {}
  virtual void FormatTableHeader();
  virtual void SetupHoursTable();
  virtual void SetupArticlesTable();
  virtual void SetupCostsTable();
  virtual void PaintExtraWorkTotals();
  // The project's extra work at the cursor: a fixed amount as one line, else
  // the staff, article and cost bookings and the totals. Answers whether a
  // booking table was painted.
  virtual bool PaintExtraWork();
  // The last marker's font name, size and styles into the painter.
  void ApplyMarkerCharAttr(TRtfTablePainter& painter);
  bool BtwTonen() const { return btwTonen_; }
  bool Mailing() const { return mailing_; }
  TPrjComp* Project() const { return project_; }
  TProjectEmailSenderOneFile* EmailSender() const { return sender_.get(); }

  void done(int result) override;

 protected:
  // Invoices show VAT without asking.
  void SetBtwTonen(bool value) { btwTonen_ = value; }
  // Asked after the first fill: false ends Execute with cancel before the
  // preview shows (a question asked while filling was cancelled).
  virtual bool MayShowAfterFill() { return true; }
  // The mail sender a preview made for its own recipients.
  void SetEmailSender(std::unique_ptr<TProjectEmailSenderOneFile> sender);

 private:
  TPrjComp* project_ = nullptr;
  bool mailing_ = false;
  bool btwTonen_ = false;
  std::unique_ptr<TProjectEmailSenderOneFile> sender_;
};

// "BTW tonen?": whether amounts are shown with VAT.
class TAskBTWForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TAskBTWForm, TZylbaseDialogCancelOkForm, 1124)
 public:
  explicit TAskBTWForm(QWidget* owner = nullptr);
  // The box's state is returned whatever the answer.
  int Execute(bool& showVat);
  QCheckBox* BtwBox() const { return cbBTW_; }

 private:
  QCheckBox* cbBTW_;
};
