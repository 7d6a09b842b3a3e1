/*
 * Turns a letter template into a filled document that is shown and mailed. Fill loads the letter's
 * parts, replaces the merge fields through the form's macro list, lets the derived preview paint
 * at its markers, then releases the merge marks and lays the document out for the screen. For a
 * project document, Execute sets the project and the letter first, because macros, folder and
 * painting read them, then fills and shows the form modally. The attributes of the last marker
 * found are shared state: tables painted later take their font from it. Extra work goes through
 * the current table painter, set up again for each kind of booking.
 */
#include "UI/printpreview/printPreViewFormU.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <filesystem>

#include "All/invoerU.h"
#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/printpreview/core/emailSenderU.h"
#include "UI/printpreview/core/previewBestandU.h"
#include "classes/artikelU.h"
#include "classes/briefU.h"
#include "classes/btwU.h"
#include "classes/calcU.h"
#include "classes/errorVisitorU.h"
#include "classes/klantU.h"
#include "classes/memento/memento.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/prjComp.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"
#include "documents/ZylhufuRich.h"
#include "documents/macroMerge.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"
#include "documents/sessieMacrosU.h"
#include "documents/textFinder.h"
#include "platform/scopeGuard.h"

namespace fs = std::filesystem;

// ---- TPrintPreviewForm ----

TPrintPreviewForm::TPrintPreviewForm(QWidget* owner)
    : TPrintPreviewBaseForm(owner),
      cbBewerkbaar_(new QCheckBox(QStringLiteral("Gebruiker kan bewerken"), BottomPanel())),
      lblBewerkbaar_(new QLabel(QStringLiteral("Gebruiker kan ontwerpen"), BottomPanel())),
      resultaatRegelsRT_(new QTextEdit(this)) {
  resultaatRegelsRT_->setObjectName(QStringLiteral("resultaatRegelsRT"));
  resultaatRegelsRT_->hide();
  SetAskOnClose(true);
  cbBewerkbaar_->setObjectName(QStringLiteral("cbBewerkbaar"));
  lblBewerkbaar_->setObjectName(QStringLiteral("lblBewerkbaar"));
  // The mode is read once, when the form is made: outside data entry the box and its label stay
  // hidden.
  cbBewerkbaar_->setVisible(IsInvoerModus());
  lblBewerkbaar_->setVisible(IsInvoerModus());
  Guarded::connect(cbBewerkbaar_, &QCheckBox::toggled, this, [this](bool on) {
    // The form exists before SetBrief is called, so there may be no letter yet to write the choice
    // to.
    if (Brief() != nullptr) Brief()->SetBewerkbaar(on);
  });
  QAction* ontwerpen = BestandMenu()->addAction(QStringLiteral("Ontwerpen"));
  ontwerpen->setObjectName(QStringLiteral("Ontwerpen1"));
  Guarded::connect(ontwerpen, &QAction::triggered, this, [this] { EditTemplate(); });
  // The lambda makes a virtual call when the action runs, so a derived preview's own Reselect is
  // reached although the action is made here.
  QAction* reselect = AddActie("actReselect", "Wijzig selectie", [this] { Reselect(); });
  reselect->setToolTip(QStringLiteral("Wijzig de selectie"));
}

// In data-entry mode the macros are not asked at all, so a template can be filled without data
// behind its fields.
TMergeValue TPrintPreviewForm::MailMergeGetText(const QString& code) {
  if (IsInvoerModus()) return TMergeValue::Text("<invoerversie>");
  return MacroToText(code);
}

void TPrintPreviewForm::Fill() {
  PrepareMacros();
  // Declared before the other guard and so destroyed last: the marks are released and the document
  // laid out after the merge and the painting, also when one of them raises. An error in
  // PrepareMacros comes before this guard, and then neither step runs.
  struct TAfterFill {
    TPrintPreviewForm* form;
    ~TAfterFill() {
      form->AfterFill();
      form->ShowFilledDocument();
    }
  } after{this};
  QTextEdit* editor = Editor();
  // No repainting while the text is half filled. The guard below turns updates on again on every
  // way out, before AfterFill and ShowFilledDocument run.
  editor->setUpdatesEnabled(false);
  struct TUpdates {
    QTextEdit* editor;
    ~TUpdates() { editor->setUpdatesEnabled(true); }
  } updates{editor};
  ZYL_ASSERT(Brief() != nullptr, "een voorbeeld zonder brief");
  // Part 0 is the document itself, part 1 goes to the second editor. Any other number of parts is
  // a programming error; letters of one part use LoadTemplate.
  const std::vector<std::string> delen = Brief()->CopyTeksten();
  ZYL_ASSERT(delen.size() == 2, Format("de brief %s heeft %d delen, verwacht 2",
                                       Brief()->GetMenuNaam(), int(delen.size())));
  SetRtfTextQuiet(editor, delen[0]);
  SetRtfTextQuiet(SecondEditor(), delen[1]);
  resultaatRegelsRT_->clear();
  // Only the main document is merged. PaintAtMarkers has to follow, because the markers it looks
  // for are left by this merge.
  MergeFields(*Document(), [this](const QString& code) { return MailMergeGetText(code); });
  PaintAtMarkers();
  // The document was just made and is not saved yet, which GetModified counts as modified even if
  // the user changes nothing.
  SetModified(true);
}

bool TPrintPreviewForm::CheckCalculationLines(const std::string&, TBaseCalc* calc, bool) {
  // Nothing is reported yet: the walk only reads every line once.
  if (calc == nullptr) return true;
  TPrjCompList regels;
  calc->CollectRegels(&regels);
  return true;
}

void TPrintPreviewForm::AppendToResultLines(QTextEdit* editor, bool withoutPageBreak) {
  // Written and read again, so the piece comes as a formatted whole.
  QTextDocument stuk;
  ReadRtf(stuk, WriteRtf(*editor->document()));
  QTextDocument* result = resultaatRegelsRT_->document();
  QTextCursor c(result);
  c.movePosition(QTextCursor::End);
  // The first piece opens the result: no empty page before it.
  const bool eerste = result->isEmpty();
  if (!eerste) c.insertBlock();
  // Taken after insertBlock, so it is the start of the new paragraph: with "AB" in the result the
  // end is position 2, the new paragraph starts at 3, and the page break is later set there.
  const int begin = c.position();
  c.insertFragment(QTextDocumentFragment(&stuk));
  // After the insert: the piece's own first paragraph format would replace it.
  if (!eerste && Brief() != nullptr && Brief()->IsNieuwePagina() && !withoutPageBreak) {
    QTextCursor start(result);
    start.setPosition(begin);
    QTextBlockFormat f;
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // Merging changes only the page-break policy; the alignment, indents and other properties that
    // came with the piece stay.
    start.mergeBlockFormat(f);
  }
}

// The leading :: calls the free function, which the member of the same name would otherwise hide.
// It finds the markers; this method links them to the editor, so that paint can simply write at
// the editor's cursor.
int TPrintPreviewForm::ReplaceMacroMarker(TClass cls, const std::function<void()>& paint) {
  return ::ReplaceMacroMarker(*Document(), Macros(), cls,
                              [&](QTextCursor& at, const TCharAttr& marker) {
                                // Kept before paint runs, because the painting reads its font from
                                // here. It stays set after the last marker, so later tables take
                                // the same font.
                                markerAttr_ = marker;
                                Editor()->setTextCursor(at);
                                paint();
                                // Hands back where the painting ended; without this the caller's
                                // cursor would not know how far paint moved the editor's.
                                at = Editor()->textCursor();
                              });
}

void TPrintPreviewForm::ApplyMarkerFont(TTablePainter& painter) const {
  // A size of 0 means no marker has been found yet; the painter then keeps its own font.
  if (markerAttr_.fontSize > 0) ::ApplyMarkerFont(painter, markerAttr_);
}

void TPrintPreviewForm::SetMarkerCharAttr(QTextCharFormat& format) const {
  if (markerAttr_.fontSize > 0) SetParColor(markerAttr_, format);
}

void TPrintPreviewForm::AfterFill() {
  ReleaseMergeMarks(*Document(), nullptr);
}

// Only loads the text: unlike Fill it merges no fields, releases no marks and does not set the
// modified state, so the caller does what is needed of that.
void TPrintPreviewForm::LoadTemplate() {
  ZYL_ASSERT(Brief() != nullptr && Brief()->GetPartCount() == 1,
             "LoadTemplate: een brief met precies een deel verwacht");
  const std::vector<std::string> delen = Brief()->CopyTeksten();
  SetRtfTextQuiet(Editor(), delen.empty() ? std::string() : delen[0]);
}

// ---- TprintPrevBasePrjForm ----

TprintPrevBasePrjForm::TprintPrevBasePrjForm(QWidget* owner) : TPrintPreviewForm(owner) {
  QAction* mail = AddActie("actEmail", "Emailen", [this] { SendEmail(); });
  auto* btnMail = new TZylBitButton(BottomPanel());
  btnMail->setObjectName(QStringLiteral("btnMail"));
  btnMail->SetAction(mail);
  btnMail->resize(100, 26);
  // A virtual call in a constructor goes no further than this class, so a derived form that lays
  // out the panel differently has to call its own version itself.
  LayoutBottomPanel();
}

// Defined here and not in the header, because destroying the unique_ptr needs the complete sender
// class, which the header only declares.
TprintPrevBasePrjForm::~TprintPrevBasePrjForm() = default;

TKlant* TprintPrevBasePrjForm::GetMacroKlant() {
  TProject* project = project_ != nullptr ? project_->GetProject() : nullptr;
  return project != nullptr ? project->GetKlant() : nullptr;
}

// Fills the form's list with the general, project and customer macros. The sources are lambdas on
// this form, asked when a macro needs its object, so they must not outlive the form; Execute
// resets them.
void TprintPrevBasePrjForm::PrepareMacros() {
  TMacrohandler& handler = Handler();
  Macros().Clear();
  handler.SetKlantSource([this]() -> TObject* { return GetMacroKlant(); });
  handler.SetProjectSource([this]() -> TObject* { return GetMacroProject(); });
  TMacroList alle;
  handler.GetAlgemeneMacros(alle);
  handler.GetProjectMacros(alle);
  handler.GetKlantMacros(alle);
  // A macro that came twice stays once, at its later place.
  for (int i = 0; i < alle.Count(); ++i) {
    bool later = false;
    // Looks for the same macro further on, compared by what Get returns. From A, B, A the first A
    // is skipped and the list becomes B, A.
    for (int j = i + 1; j < alle.Count() && !later; ++j)
      later = alle.Get(j) == alle.Get(i);
    if (!later) Macros().Add(alle.Get(i));
  }
}

void TprintPrevBasePrjForm::BeforeShowInvoice() {
  if (TProject* project = project_ != nullptr ? project_->GetProject() : nullptr) {
    TCheckResultaat resultaat;
    project->CheckProject(0, resultaat);
  }
}

// Without a project the folder is empty, and SendEmail then mails the PDF by its full path.
std::string TprintPrevBasePrjForm::DocumentFolder() {
  TProject* project = project_ != nullptr ? project_->GetProject() : nullptr;
  return project != nullptr ? project->GetProjectMap(false) : std::string();
}

std::string TprintPrevBasePrjForm::GetKortingLabel() {
  TProject* project = project_ != nullptr ? project_->GetProject() : nullptr;
  if (project == nullptr) return "Korting";
  std::string label, bedrag, teken;
  project->KortingTexts(label, bedrag, teken);
  return label;
}

int TprintPrevBasePrjForm::Execute(TPrjComp* project, TBrief* brief) {
  const int kan = CanShow();
  if (!IsOkOrYes(kan)) return kan;
  ZYL_ASSERT(project != nullptr, "een projectvoorbeeld zonder project");
  // Set before PrepareMacros and Fill, since the macro sources and the painting reach the project
  // through this field.
  project_ = project;
  SetBrief(brief);
  // Resets the macro sources on every way out from here: a cancelled fill, an error, or the end of
  // the modal show.
  struct TBronnen {
    ~TBronnen() {
      TMacrohandler& handler = Handler();
      handler.ResetFactuurBedragSource();
      handler.ResetKlantSource();
      handler.ResetProjectSource();
    }
  } bronnen;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    // The block ends before the questions and the window, so the user does not get the wait cursor
    // there; an error while filling restores it too.
    auto restoreCursor = platform::OnExit([] { QApplication::restoreOverrideCursor(); });
    PrepareMacros();
    if (IsInvoerModus()) OntwerpButton()->show();
    SetCaptionAndLayout(brief->GetMenuNaam());
    Fill();
  }
  if (!MayShowAfterFill()) return mrCancel;
  return ShowModal();
}

// An object that is null or not a project part falls back to the session's current project;
// without that either, the user is told and the answer is mrCancel.
int TprintPrevBasePrjForm::ExecuteBrief(TBrief& brief, TIDObject* object) {
  auto* project = dynamic_cast<TPrjComp*>(object);
  if (project == nullptr)
    if (auto* sessie = gSessionRoles.programSession) project = sessie->GetHuidigProject();
  if (project == nullptr) {
    ShowMessageBeep("Er is geen project gekozen om de brief voor te maken");
    return mrCancel;
  }
  return Execute(project, &brief);
}

void TprintPrevBasePrjForm::done(int result) {
  TPrintPreviewForm::done(result);
  // Closing can be refused, and then the form is still visible and needs its source. Handler() is
  // only used while the session has a macro handler.
  if (!isVisible() && SessionMacroHandler() != nullptr) Handler().ResetFactuurBedragSource();
}

void TprintPrevBasePrjForm::PrepareEmail(const std::string& file) {
  const std::string naam = fs::path(file).filename().string();
  // Compares the name without its folder. A sender set through SetEmailSender is kept as well when
  // its first file has this name; SendEmail settles the folder afterwards.
  if (sender_ != nullptr && sender_->FirstFile() == naam) return;
  sender_ = std::make_unique<TProjectEmailSenderOneFile>(project_, naam);
}

void TprintPrevBasePrjForm::SetEmailSender(std::unique_ptr<TProjectEmailSenderOneFile> sender) {
  sender_ = std::move(sender);
}

void TprintPrevBasePrjForm::SendEmail() {
  std::string file = DocumentFile().empty() ? DocumentFileName() : DocumentFile();
  struct TMailing {
    bool& flag;
    ~TMailing() { flag = false; }
  } mailing{mailing_ = true};
  // With an error code is_regular_file answers false instead of throwing, so a file that was
  // removed or cannot be reached leads to the save question.
  std::error_code ec;
  if (DocumentFile().empty() || !fs::is_regular_file(file, ec)) {
    const int answer = AskYesNoCancelText(
        "Opslaan?",
        Format("Voordat u kunt mailen moet het bestand %s eerst opgeslagen worden. Opslaan J/N",
               SingleQuoted(file)),
        mrYes);
    if (!IsOkOrYes(answer)) return;
    if (!SaveTo(file)) return;
    // Read again, because saving can go through the save dialog, where the user may choose another
    // folder or name.
    file = DocumentFile();
  }
  // The customer gets the document as PDF, which every program opens; it is
  // made from what is on screen, beside the saved document.
  const std::string pdf = ExportPdfBeside(file);
  if (pdf.empty()) return;
  PrepareEmail(pdf);
  // A document saved outside the project's folder is mailed from where it is
  // (the folder ends in a separator, so its path's parent is the folder).
  const std::string folder = DocumentFolder();
  // For "/p/12/" the parent is "/p/12", the same as that of "/p/12/a.pdf". The comparison is on
  // the text of the paths. Both branches set the choice, since a kept sender may still hold that
  // of an earlier mailing.
  if (folder.empty() || fs::path(pdf).parent_path() != fs::path(folder).parent_path())
    sender_->SetChosenFile(pdf);
  else
    sender_->SetChosenFile("");
  sender_->Send();
}

int TprintPrevBasePrjForm::AskVat() {
  TAskBTWForm form(this);
  return form.Execute(btwTonen_);
}

// ---- TAskBTWForm ----

TAskBTWForm::TAskBTWForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      cbBTW_(new QCheckBox(QStringLiteral("BTW tonen"), TopPanel())) {
  setWindowTitle(QStringLiteral("BTW tonen?"));
  cbBTW_->setObjectName(QStringLiteral("cbBTW"));
  auto* layout = new QHBoxLayout(TopPanel());
  layout->addStretch();
  layout->addWidget(cbBTW_);
  layout->addStretch();
  SetDesign(240, 60, 41);
}

int TAskBTWForm::Execute(bool& showVat) {
  LoadSettings();
  // Stored settings of another shape, or none, are ignored; the box then keeps its state,
  // unchecked in a new form.
  if (Memento()->BoolListCount() == 1 && Memento()->BoolList(0)->Count() == 1)
    cbBTW_->setChecked(Memento()->BoolList(0)->Get(0));
  const int result = ShowModal();
  // Stored as list 0 with one value, the shape the check above accepts. This happens after a
  // cancelled dialog too.
  SetMementoBoolArray(*Memento(), 0, {cbBTW_->isChecked()});
  showVat = cbBTW_->isChecked();
  return result;
}

// ---- Extra work ----

namespace {

TProject* ProjectOf(TPrjComp* component) {
  return component != nullptr ? component->GetProject() : nullptr;
}

}  // namespace

void TprintPrevBasePrjForm::ApplyMarkerCharAttr(TRtfTablePainter& painter) {
  // Before any marker was found the painter keeps its defaults.
  if (MarkerAttr().fontSize > 0) ApplyCharAttrToPainter(painter, MarkerAttr(), *Document());
}

// Needs SetHeaders first, which supplies the heading row. The left alignment is for the whole
// table, so the setups give single columns their own alignment after this call.
void TprintPrevBasePrjForm::FormatTableHeader() {
  TRtfTablePainter* p = GetTablePainter();
  ZYL_ASSERT(p->RowCount() > 0, "een tabel zonder kopregel");
  p->SetHasHeader(true);
  p->SetAlignment(taLeftJustify);
}

// Clear empties more than the rows, so the width and the marker's font are set again; the article
// and cost tables use ClearRows and do without that.
void TprintPrevBasePrjForm::SetupHoursTable() {
  TRtfTablePainter* p = GetTablePainter();
  p->Clear();
  p->FitToPage();
  ApplyMarkerCharAttr(*p);
  p->SetHeaders({"Personeelslid", "", "Datum", "Uren", "Uurloon", "Totaal"});
  FormatTableHeader();
  // The widths are percentages times MoneyScale and add up to 100, here 30 + 30 + 10 + 10 + 10 +
  // 10.
  p->SetColPercentages({30 * MoneyScale, 30 * MoneyScale, 10 * MoneyScale, 10 * MoneyScale,
                        10 * MoneyScale, 10 * MoneyScale});
  p->GetHeaderCell(1)->SetAlignment(taLeftJustify);
  p->GetHeaderCell(2)->SetAlignment(taRightJustify);
  // Columns count from 0: of the date only the heading goes right, of the hours the column.
  p->GetCol(3)->SetAlignment(taRightJustify);
  p->SetMoneyCols({4, 5});
}

void TprintPrevBasePrjForm::SetupArticlesTable() {
  TRtfTablePainter* p = GetTablePainter();
  p->ClearRows();
  p->SetHeaders({"Aantal", "Artikel", "", "Kleurnummer", "Prijs/eenh.", "Totaal"});
  FormatTableHeader();
  p->SetColPercentages({7 * MoneyScale, 35 * MoneyScale, 20 * MoneyScale, 15 * MoneyScale,
                        10 * MoneyScale, 13 * MoneyScale});
  p->SetColAlignments(
      {taLeftJustify, taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify, taRightJustify});
  p->SetMoneyCols({4, 5});
}

void TprintPrevBasePrjForm::SetupCostsTable() {
  TRtfTablePainter* p = GetTablePainter();
  p->ClearRows();
  p->SetHeaders({"Aantal", "Omschrijving", "Prijs/st.", "Totaal"});
  FormatTableHeader();
  p->SetColPercentages({8 * MoneyScale, 72 * MoneyScale, 10 * MoneyScale, 10 * MoneyScale});
  p->SetColAlignments({taLeftJustify, taLeftJustify, taLeftJustify, taLeftJustify});
  p->SetMoneyCols({3});
  p->FormatHeader();
}

void TprintPrevBasePrjForm::PaintExtraWorkTotals() {
  TProject* project = ProjectOf(project_);
  if (project == nullptr) return;
  TRtfTablePainter* p = GetTablePainter();
  p->Clear();
  p->FitToPage();
  ApplyMarkerCharAttr(*p);
  p->SetColCount(2);
  p->SetHasHeader(false);
  p->SetColPercentages({90 * MoneyScale, 10 * MoneyScale});
  p->GetCol(0)->SetAlignment(taRightJustify);
  p->SetMoneyCols({1});
  // Rounded before the VAT is worked out, so the VAT is over the amount as printed: 100.004 counts
  // as 100.00, and at 21 percent the rows read 100.00, 21.00 and 121.00.
  const TMoney totaal = RoundMoneyToCents(project->GetMeerWerk()->GetTotaalNaKorting(1));
  if (totaal != 0) p->AddRow({"Totale kosten meerwerk", MoneyToStr(totaal)});
  if (ShowExtraWorkVat()) {
    const TMoney btw = BtwBedrag(totaal, project->GetBtwPerc());
    const int rij = p->AddRow({BTWText(project->GetBtwPerc()), MoneyToStr(btw)});
    // The VAT amount is the one underlined, right above the total.
    p->GetCell(1, rij)->IncludeFontStyle(fsUnderline);
    p->AddRow(
        {"Totaal meerwerk inclusief BTW", MoneyToStr(InclBtw(totaal, project->GetBtwPerc()))});
  }
  PaintTable(true);
}

bool TprintPrevBasePrjForm::PaintExtraWork() {
  TProject* project = ProjectOf(project_);
  if (!ShowsExtraWork() || project == nullptr || !project->HasMeerwerk()) return false;
  TRtfTablePainter* p = GetTablePainter();
  p->FitToPage();
  ApplyMarkerCharAttr(*p);
  // A fixed amount replaces the bookings: one row with its text and amount, without title or
  // totals. The answer is false because no booking table was painted.
  if (project->GetMwAangenomen()) {
    p->Clear();
    p->FitToPage();
    p->SetHasHeader(false);
    p->SetColCount(2);
    p->SetColPercentages({90 * MoneyScale, 10 * MoneyScale});
    p->SetMoneyCols({1});
    p->AddRow({project->GetMwAangenomenRgl(), project->MwAangenomenBedragAsString()});
    PaintTable(true);
    return false;
  }
  PaintExtraWorkTitle();
  p->SetHasHeader(true);
  TMeerWerk* mw = project->GetMeerWerk();
  bool geschilderd = false;
  // Every booking table ends in an empty row, painted and cleared.
  auto tabelKlaar = [&] {
    p->AddEmptyRow();
    PaintTable(true);
    geschilderd = true;
  };
  if (const int n = mw->AantalVerbruikPersoneel(); n > 0) {
    // The setup fetches the current painter itself while the rows below go to p, so an override
    // must not make another painter current.
    SetupHoursTable();
    for (int i = 0; i < n; ++i) {
      TVerbruikPersoneel* v = mw->GetVerbruikPersoneel(i);
      p->AddRow({v->GetPersoneel() != nullptr ? v->GetPersoneel()->GetVolledigeNaam() : "",
                 v->GetOmschrijving(), v->GetDatumTekst(), v->GetTijdTekst(),
                 v->GetKostenPerEenheidTekst(1), v->GetTotaleKostenTekst(1)});
    }
    // A single booking is its own total, so the total row comes from two bookings on. The
    // underlining must precede AddRow, because it works on the last row, which is still the last
    // booking.
    if (n > 1) {
      p->UnderlineLastCell();
      p->GetCell(3, p->LastRow())->IncludeFontStyle(fsUnderline);
      const int rij = p->AddRow({"", "", "Totaal", MinutesToHMText(mw->GetTotaalMinuten()), "",
                                 MoneyToStr(mw->GetTotaalPersoneel(1))});
      p->GetCell(2, rij)->SetAlignment(taRightJustify);
      p->GetCell(3, rij)->SetAlignment(taRightJustify);
    }
    tabelKlaar();
  }
  if (const int n = mw->AantalVerbruikArtikel(); n > 0) {
    SetupArticlesTable();
    for (int i = 0; i < n; ++i) {
      TVerbruikArtikel* v = mw->GetVerbruikArtikel(i);
      p->AddRow({v->GetAantalTekst(), v->GetArtikel() != nullptr ? v->GetArtikel()->GetName() : "",
                 v->GetOmschrijving(), v->GetKleurNr(), v->GetKostenPerEenheidTekst(1),
                 v->GetTotaleKostenTekst(1)});
    }
    if (n > 1) {
      p->UnderlineLastCell();
      p->AddRow({"", "", "", "", "Totaal:", MoneyToStr(mw->GetTotaalArtikel(1))});
    }
    tabelKlaar();
  }
  if (const int n = mw->AantalVerbruikAlgemeen(); n > 0) {
    SetupCostsTable();
    for (int i = 0; i < n; ++i) {
      TVerbruikAlgemeen* v = mw->GetVerbruikAlgemeen(i);
      p->AddRow({v->GetAantalTekst(), v->GetOmschrijving(), v->GetKostenPerEenheidTekst(1),
                 v->GetTotaleKostenTekst(1)});
    }
    if (n > 1) {
      p->UnderlineLastCell();
      const int rij = p->AddRow({"", "", "Totaal", MoneyToStr(mw->GetTotaalAlgemeen(1))});
      // The price column is left-aligned, so this cell with the word "Totaal" is set right on its
      // own, next to the amount.
      p->GetCell(2, rij)->SetAlignment(taRightJustify);
    }
    tabelKlaar();
  }
  // Comes last because it clears the painter. It also runs when there were no booking tables; the
  // answer then stays false.
  PaintExtraWorkTotals();
  return geschilderd;
}
