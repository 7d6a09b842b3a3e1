/*
 * Runs a modal editor on a letter template: a total design, a repeated line design and the
 * letter's settings. Execute takes over the macros and the letter, Fill copies texts and settings
 * into editors and members, and Save carries them back. A macro comes from the chooser or from a
 * drop; both end in DropMacro, which asks the virtual acceptance methods before it inserts a merge
 * field. The event filter keeps the last focused editor in target_, on which insertion and page
 * layout copying depend. The line document has its own modified flag, which GetModified and
 * SetModified join to the inherited state.
 */
#include "UI/edit/editMacroBase2U.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QToolTip>
#include <QVBoxLayout>

#include "All/invoerU.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "classes/ports/letterStore.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/baseForms/contextPopUp.h"
#include "UI/baseForms/iconsU.h"
#include "UI/edit/kiesMacroFormU.h"
#include "UI/edit/mergeVeldenU.h"
#include "UI/printpreview/liniaalU.h"
#include "UI/printpreview/opmaakDialogenU.h"
#include "classes/briefU.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"
#include "documents/ZylhufuRich.h"
#include "documents/rtfDocument.h"

namespace {

// The box layout under top (top itself included) that holds the widget or
// the layout as a direct item; nullptr when none.
template <class T>
QBoxLayout* LayoutHolding(QBoxLayout& top, T* item) {
  // Direct items are tested before the search goes deeper, so the answer is the immediate holder
  // and not an ancestor. Nested layouts other than box layouts are not searched.
  if (top.indexOf(item) >= 0) return &top;
  for (int i = 0; i < top.count(); ++i)
    if (auto* child = qobject_cast<QBoxLayout*>(top.itemAt(i)->layout()))
      if (QBoxLayout* found = LayoutHolding(*child, item)) return found;
  return nullptr;
}

// Adding to the panel's layout also makes the panel the parent of label, ruler and editor, so
// hiding the panel hides all three. Only the editor has a stretch factor and takes the spare
// height.
QWidget* MetLabel(QWidget* parent, QLabel* label, TLiniaal* ruler, QTextEdit* editor) {
  auto* panel = new QWidget(parent);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(label);
  layout->addWidget(ruler);
  layout->addWidget(editor, 1);
  return panel;
}

// Lines wrap at the page's body width in screen pixels, not at the window's width, so resizing the
// window does not change the line breaks. The cast drops the fraction of a pixel.
void LayOutEditor(QTextEdit* editor) {
  LayOutForScreen(*editor->document(), editor);
  editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
  editor->setLineWrapColumnOrWidth(static_cast<int>(PageLayoutOf(*editor->document()).BodyWidth() *
                                                    ScreenScale(*editor->document())));
}

}  // namespace

// Members are initialised in the order of their declaration in the class, so RegelRT_ must stay
// declared before rulerLine_, and gbInstellingen_ before the fields that take it as parent.
// BottomPanel() is an inherited call; the member BottomPanel_ is still unset at that point.
TEditMacroBase2Form::TEditMacroBase2Form(QWidget* owner)
    : TPrintPreviewBaseForm(owner),
      splitter_(new QSplitter(Qt::Vertical, this)),
      lblPrintPreview_(new QLabel(QStringLiteral("Totaal ontwerp"), this)),
      lblRegel_(new QLabel(QStringLiteral("Ontwerp regel die steeds herhaald wordt"), this)),
      RegelRT_(new QTextEdit(this)),
      rulerTotal_(Liniaal()),
      rulerLine_(new TLiniaal(RegelRT_, this)),
      gbInstellingen_(new QGroupBox(this)),
      edMenu_(new QLineEdit(gbInstellingen_)),
      lblNieuwePagina_(new QLabel(gbInstellingen_)),
      cbPageBreak_(new QCheckBox(gbInstellingen_)),
      edDefaultbestandNaam_(new QLineEdit(gbInstellingen_)),
      rbVraag_(new QRadioButton(QStringLiteral("Vraag om selectie"), gbInstellingen_)),
      rbGeen_(new QRadioButton(QStringLiteral("Geen selectie"), gbInstellingen_)),
      cbMacroProcent_(new QCheckBox(QStringLiteral("Toonmacro %-teken"), gbInstellingen_)),
      btnAfbreken_(new TZylBitButton(BottomPanel())) {
  lblPrintPreview_->setObjectName(QStringLiteral("lblPrintPreview"));
  lblRegel_->setObjectName(QStringLiteral("lblRegel"));
  RegelRT_->setObjectName(QStringLiteral("RegelRT"));
  RegelRT_->setAcceptRichText(true);
  PrepareDocument(*RegelRT_->document());
  LayOutEditor(RegelRT_);

  // The total design and the line design share the place of the editor's
  // column (the ruler over the editor).
  auto* top = static_cast<QBoxLayout*>(layout());
  // The column's index is read before it is taken out, so the splitter lands in the same place
  // among its neighbours. Deleting a layout leaves its widgets alive; MetLabel gives the ruler and
  // the editor their new place below. If the column is not found, the layout stays as it was.
  if (QBoxLayout* kolom = LayoutHolding(*top, Editor()); kolom != nullptr)
    if (QBoxLayout* midden = LayoutHolding(*top, kolom); midden != nullptr) {
      const int plaats = midden->indexOf(kolom);
      midden->takeAt(plaats);
      delete kolom;
      midden->insertWidget(plaats, splitter_, 1);
    }
  totalPanel_ = MetLabel(splitter_, lblPrintPreview_, rulerTotal_, Editor());
  BottomPanel_ = MetLabel(splitter_, lblRegel_, rulerLine_, RegelRT_);
  BottomPanel_->setObjectName(QStringLiteral("BottomPanel"));
  splitter_->addWidget(totalPanel_);
  splitter_->addWidget(BottomPanel_);

  // The letter's settings, edited in the data-entry mode only.
  gbInstellingen_->setObjectName(QStringLiteral("gbInstellingen"));
  edMenu_->setObjectName(QStringLiteral("edMenu"));
  lblNieuwePagina_->setObjectName(QStringLiteral("lblNieuwePagina"));
  lblNieuwePagina_->setText(QStringLiteral("Elke %s start op een nieuwe pagina"));
  cbPageBreak_->setObjectName(QStringLiteral("cbPageBreak"));
  edDefaultbestandNaam_->setObjectName(QStringLiteral("edDefaultbestandNaam"));
  cbMacroProcent_->setObjectName(QStringLiteral("cbMacroProcent"));
  // Checked before its signal is connected, so SetShowPercent does not run during construction;
  // the first showEvent applies the state.
  cbMacroProcent_->setChecked(true);
  auto* rgForAll = new QGroupBox(QStringLiteral("Standaard geselecteerd"), gbInstellingen_);
  rgForAll->setObjectName(QStringLiteral("rgForAll"));
  auto* rgLayout = new QVBoxLayout(rgForAll);
  // The layout moves both radio buttons from gbInstellingen_ to rgForAll. As siblings there they
  // exclude each other, which ForAllClicked and ShowVoorIeder rely on.
  rgLayout->addWidget(rbVraag_);
  rgLayout->addWidget(rbGeen_);
  auto* instellingen = new QHBoxLayout(gbInstellingen_);
  auto* namen = new QVBoxLayout;
  auto* menuRegel = new QHBoxLayout;
  auto* lblMenu = new QLabel(QStringLiteral("Menu"), gbInstellingen_);
  lblMenu->setObjectName(QStringLiteral("lblMenu"));
  menuRegel->addWidget(lblMenu);
  menuRegel->addWidget(edMenu_, 1);
  namen->addLayout(menuRegel);
  auto* bestandRegel = new QHBoxLayout;
  auto* lblBestand =
      new QLabel(QStringLiteral("Default bestandnaam (geen extensie)"), gbInstellingen_);
  lblBestand->setObjectName(QStringLiteral("lblDefaultBestandNaam"));
  bestandRegel->addWidget(lblBestand);
  bestandRegel->addWidget(edDefaultbestandNaam_, 1);
  namen->addLayout(bestandRegel);
  auto* pagina = new QHBoxLayout;
  pagina->addWidget(cbPageBreak_);
  pagina->addWidget(lblNieuwePagina_, 1);
  namen->addLayout(pagina);
  instellingen->addLayout(namen, 1);
  instellingen->addWidget(rgForAll);
  instellingen->addWidget(cbMacroProcent_);
  top->insertWidget(1, gbInstellingen_);
  gbInstellingen_->setVisible(IsInvoerModus());

  // The lambdas call virtual methods, so a derived editor's override runs without a connection of
  // its own.
  Guarded::connect(edMenu_, &QLineEdit::textChanged, this, [this] { MenuChanged(); });
  Guarded::connect(edDefaultbestandNaam_, &QLineEdit::textChanged, this, [this](const QString& t) {
    bestandNaam_ = FromQString(t);
    // The qualified call passes over this class's SetModified, so a changed setting marks the form
    // but leaves the line document's own flag alone.
    TZylBaseForm::SetModified(true);
  });
  // clicked comes from the user only, so setting these boxes from code does not run the handlers.
  // The percent box below uses toggled and does react to code.
  Guarded::connect(cbPageBreak_, &QCheckBox::clicked, this, [this] { PageBreakClicked(); });
  Guarded::connect(rbVraag_, &QRadioButton::clicked, this, [this] { ForAllClicked(); });
  Guarded::connect(rbGeen_, &QRadioButton::clicked, this, [this] { ForAllClicked(); });
  Guarded::connect(cbMacroProcent_, &QCheckBox::toggled, this,
                   [this](bool on) { SetShowPercent(on); });

  // Actions and menus.
  Actie("actSave")->setText(QStringLiteral("Sla op"));
  OntwerpButton()->hide();
  btnAfbreken_->setObjectName(QStringLiteral("btnAfbreken"));
  // Ask-on-close, which the end of this constructor turns on, is off again before the modal result
  // is set.
  QAction* afbreken = AddActie("btnAfbreken", "Afbreken", [this] {
    SetAskOnClose(false);
    SetModalResult(mrCancel);
  });
  btnAfbreken_->SetAction(afbreken);
  btnAfbreken_->resize(100, 26);
  AddActie("actHerstelProgrammaDefault", "Herstel programma-instelling",
           [this] { RestoreProgramDefault(); });
  AddActie("WisAlles", "Wis alles", [this] { WisAlles(); });
  AddActie("WisRegel", "Wis onderste vak", [this] {
    WisEditor(RegelRT_);
  })->setToolTip(QStringLiteral("Wis de regel (onderste vak)"));
  AddActie("actVerwijderMacro", "Verwijder macro", [this] { VerwijderMacro(); });
  AddActie("actKiesMacro", "Macro", [this] { ShowMacroChooser(); });
  // Starts disabled; the cursor handler below enables it once the total design's cursor is at a
  // field.
  Actie("actVerwijderMacro")->setEnabled(false);
  // The menus are recognised by their visible title, and submenus are passed over. A menu that
  // gets another title silently loses its extra entries here.
  for (QMenu* menu : Menu()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    const QString titel = menu->title();
    if (titel == QStringLiteral("Bestand")) {
      QAction* herstel = menu->addAction(QStringLiteral("Herstellen default"));
      herstel->setObjectName(QStringLiteral("HerstellenDefault"));
      Guarded::connect(herstel, &QAction::triggered, this, [this] { HerstelDefault(); });
    } else if (titel == QStringLiteral("Bewerken")) {
      menu->addSeparator();
      menu->addAction(Actie("WisAlles"));
      menu->addAction(Actie("WisRegel"));
      menu->addAction(Actie("actVerwijderMacro"));
    } else if (titel == QStringLiteral("Invoegen")) {
      menu->addAction(Actie("actKiesMacro"));
    }
  }
  auto* toolBar = findChild<QToolBar*>(QStringLiteral("WPToolBar1"));
  if (toolBar != nullptr) {
    toolBar->addSeparator();
    toolBar->addAction(Actie("actKiesMacro"));
    toolBar->addAction(Actie("actVerwijderMacro"));
  }

  // Follows the total design's cursor only, with the same lookup as VerwijderMacro, so the action
  // is enabled just when that method has something to remove.
  Guarded::connect(Editor(), &QTextEdit::cursorPositionChanged, this, [this] {
    Actie("actVerwijderMacro")
        ->setEnabled(MergeVeldBijCursor(*Document(), Editor()->textCursor().position()).Geldig());
  });
  auto* popup = new TContextPopUp(this);
  popup->Attach(RegelRT_, dmIcons().wpToolsIcons);
  // The filter sits on both editor and viewport, because Qt sends key and focus events to the
  // editor itself but tooltip and drag events to its viewport.
  for (QTextEdit* editor : {Editor(), RegelRT_}) {
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    editor->viewport()->setAcceptDrops(true);
    HoudVeldenDicht(editor);
  }
  SetAskOnClose(true);
  LayoutBottomPanel();
}

// Defined here because the header only declares TKiesMacroForm, and the unique_ptr needs the
// complete type to delete it.
TEditMacroBase2Form::~TEditMacroBase2Form() = default;

// ---- Running ----

int TEditMacroBase2Form::Execute(const std::string& caption, const std::string& totalLabel,
                                 TMacroList& macros, bool singlePart, TBrief* brief,
                                 const std::string& lineLabel) {
  setWindowTitle(ToQString(IsInvoerModus() ? caption + " (invoer)" : caption));
  // Cleared first, so running the same form again does not pile up the macros of an earlier
  // letter.
  Macros().Clear();
  for (int i = 0; i < macros.Count(); ++i)
    Macros().Add(macros.Get(i));
  singlePart_ = singlePart;
  SetLineVisible(!singlePart);
  lblPrintPreview_->setText(ToQString(totalLabel));
  lblRegel_->setText(ToQString(lineLabel));
  ZYL_ASSERT(brief != nullptr, "een sjablooneditor zonder brief");
  // The letter must be set before Fill, which reads it through Brief(). The modified state is
  // reset after AfterFill, so what a derived editor changes in that hook does not count as the
  // user's edit.
  SetBrief(brief);
  Fill();
  AfterFill();
  SetModified(false);
  return ShowModal();
}

int TEditMacroBase2Form::ExecuteSimple(TBrief& brief, TMacroList& macros) {
  return Execute("", "", macros, true, &brief, "");
}

// Only the visibility changes. The text of a hidden line design stays, and Save still writes it
// for a letter with two or more parts.
void TEditMacroBase2Form::SetLineVisible(bool on) {
  BottomPanel_->setVisible(on);
}

void TEditMacroBase2Form::Fill() {
  TBrief* brief = Brief();
  ZYL_ASSERT(brief != nullptr, "een sjablooneditor zonder brief");
  menuNaam_ = brief->GetMenuNaam();
  bestandNaam_ = brief->GetDefaultBestandnaam();
  voorIeder_ = brief->IsVoorIeder();
  nieuwePagina_ = brief->IsNieuwePagina();
  {
    // Without the blockers, setText would run MenuChanged. The customer editor's override then
    // reads the radio buttons, which still show the previous state until ShowVoorIeder runs, and
    // would overwrite voorIeder_.
    const QSignalBlocker a(edMenu_), b(edDefaultbestandNaam_), c(cbPageBreak_);
    edMenu_->setText(ToQString(menuNaam_));
    edDefaultbestandNaam_->setText(ToQString(bestandNaam_));
    cbPageBreak_->setChecked(nieuwePagina_);
  }
  ShowVoorIeder();
  // Text 0 is the total design and text 1 the line design. The line is loaded only if the letter
  // has two parts and a second text exists: with a part count of 1 and two stored texts, the line
  // design stays empty.
  const std::vector<std::string> delen = brief->CopyTeksten();
  SetRtfTextQuiet(Editor(), delen.empty() ? std::string() : delen[0]);
  SetRtfTextQuiet(RegelRT_,
                  brief->GetPartCount() >= 2 && delen.size() >= 2 ? delen[1] : std::string());
  ToonMergeVelden(*Document(), showPercent_);
  ToonMergeVelden(*RegelRT_->document(), showPercent_);
  ShowFilledDocument();
  LayOutEditor(RegelRT_);
  SetModified(false);
}

bool TEditMacroBase2Form::Save() {
  TBrief* brief = Brief();
  ZYL_ASSERT(brief != nullptr, "een sjablooneditor zonder brief");
  try {
    // Starts from the stored texts, so those beyond the edited designs survive: with three texts
    // and two designs, 0 and 1 are replaced and 2 is kept. With one text and two designs the list
    // first grows to two.
    std::vector<std::string> delen = brief->CopyTeksten();
    std::vector<const QTextDocument*> docs{Document()};
    if (brief->GetPartCount() >= 2) docs.push_back(RegelRT_->document());
    // The designs are converted before the first setter is called, so an exception here leaves the
    // letter unchanged.
    const std::vector<std::string> nieuw = SaveDocumentsToStreams(docs);
    if (delen.size() < nieuw.size()) delen.resize(nieuw.size());
    std::copy(nieuw.begin(), nieuw.end(), delen.begin());
    // The settings edited on the form reach the letter only now.
    if (brief->GetMenuNaam() != menuNaam_) brief->SetName(menuNaam_);
    if (brief->GetDefaultBestandnaam() != bestandNaam_) brief->SetDefaultBestandnaam(bestandNaam_);
    if (brief->IsVoorIeder() != voorIeder_) brief->SetVoorIeder(voorIeder_);
    if (brief->IsNieuwePagina() != nieuwePagina_) brief->SetNieuwePagina(nieuwePagina_);
    brief->SetStreams(delen);
    brief->update();
  } catch (const std::exception& e) {
    // The modified state is not reset on this path, so the form still counts as changed after a
    // failed save.
    ShowMessageBeep(ErrorMessageText(e));
    return false;
  }
  SetModified(false);
  return true;
}

void TEditMacroBase2Form::RestoreProgramDefault() {
  // The copy must go before Fill, which reads the letter again. Fill also overwrites unsaved
  // settings and texts on the form.
  LetterStore().DeleteBriefKopie(*Brief());
  Fill();
  SetModified(false);
}

void TEditMacroBase2Form::HerstelDefault() {
  // The refusal and the question live here and not in RestoreProgramDefault, which acts at once
  // for whoever calls it.
  if (IsInvoerModus()) {
    ShowMessageBeep("Niet bij invoer");
    return;
  }
  if (IsOkOrYes(AskYesNo("Waarschuwing",
                         "U overschrijft hiermee uw eigen wijzigingen. Doorgaan J/N", mrNo)))
    RestoreProgramDefault();
}

void TEditMacroBase2Form::CopyPageLayout() {
  // Both designs print on the same page.
  QTextEdit* bron = target_ != nullptr ? target_.data() : Editor();
  QTextEdit* ander = bron == RegelRT_ ? Editor() : RegelRT_;
  SetPageLayout(*ander->document(), PageLayoutOf(*bron->document()));
  LayOutEditor(ander);
  SetModified(true);
}

void TEditMacroBase2Form::WisEditor(QTextEdit* editor) {
  // The text goes, the page layout stays.
  QTextCursor cursor(editor->document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void TEditMacroBase2Form::WisAlles() {
  WisEditor(Editor());
  WisEditor(RegelRT_);
  SetModified(true);
}

bool TEditMacroBase2Form::GetModified() {
  return TPrintPreviewBaseForm::GetModified() || RegelRT_->document()->isModified();
}

void TEditMacroBase2Form::SetModified(bool value) {
  TPrintPreviewBaseForm::SetModified(value);
  // GetModified also looks at this flag, so without resetting it the form would still report
  // changes after a successful save.
  RegelRT_->document()->setModified(value);
}

void TEditMacroBase2Form::showEvent(QShowEvent* event) {
  TPrintPreviewBaseForm::showEvent(event);
  // The percent box is applied at the first show only; later changes come through its toggled
  // signal.
  if (!firstShow_) return;
  firstShow_ = false;
  SetShowPercent(cbMacroProcent_->isChecked());
}

// ---- The letter's settings ----

void TEditMacroBase2Form::ShowVoorIeder() {
  // Checking one button unchecks the other, so a single call sets the pair.
  const QSignalBlocker a(rbVraag_), b(rbGeen_);
  (voorIeder_ ? rbVraag_ : rbGeen_)->setChecked(true);
}

void TEditMacroBase2Form::ForAllClicked() {
  voorIeder_ = rbVraag_->isChecked();
  TZylBaseForm::SetModified(true);
}

void TEditMacroBase2Form::MenuChanged() {
  menuNaam_ = FromQString(edMenu_->text());
  TZylBaseForm::SetModified(true);
}

void TEditMacroBase2Form::PageBreakClicked() {
  nieuwePagina_ = cbPageBreak_->isChecked();
  TZylBaseForm::SetModified(true);
}

// ---- Macros ----

void TEditMacroBase2Form::ShowMacroChooser() {
  // Made at first use and kept, so later calls show the same window with the current macros.
  if (chooser_ == nullptr) chooser_ = std::make_unique<TKiesMacroForm>(this);
  chooser_->Show(Macros(), [this](TBaseMacro* macro) { return InsertMacro(macro); });
}

bool TEditMacroBase2Form::ShowMacroRefusal(const std::vector<std::string>& lines) {
  // No lines means no refusal. True means that the user has seen the warning, so callers can turn
  // the result straight into an answer.
  if (lines.empty()) return false;
  // The warning must not hide behind the chooser.
  struct TOnTop {
    TKiesMacroForm* chooser;
    ~TOnTop() {
      if (chooser != nullptr) chooser->SetStayOnTop(true);
    }
  } onTop{chooser_.get()};
  if (chooser_ != nullptr) {
    chooser_->SetStayOnTop(false);
    chooser_->lower();
  }
  WarningDlgLines("Waarschuwing", lines);
  return true;
}

bool TEditMacroBase2Form::InsertMacro(TBaseMacro* macro) {
  if (macro == nullptr) return false;
  // Without a target there is no place to insert. The user gets the hint only for a macro the line
  // design accepts; otherwise nothing is shown.
  if (target_ == nullptr) {
    if (AcceptsMacroInLine(macro)) {
      if (chooser_ != nullptr) chooser_->SetStayOnTop(false);
      ShowMessageBeep("Wijs eerst de plaats aan waar de macro terecht moet komen");
      if (chooser_ != nullptr) chooser_->SetStayOnTop(true);
    }
    return false;
  }
  DropMacro(target_, macro->GetMacroCode(), target_->textCursor().position());
  return false;
}

bool TEditMacroBase2Form::DropMacro(QTextEdit* editor, const std::string& code, int position) {
  // The form's own list goes before the handler's, so a macro given to Execute wins over another
  // with the same code.
  TBaseMacro* macro = TMacrohandler::FindMacroIn(Macros(), code);
  if (macro == nullptr) macro = Handler().FindMacro(code);
  if (macro == nullptr || editor == nullptr) return false;
  // Set before the acceptance test, so an editor that refuses the macro still becomes the target
  // for the next insertion.
  target_ = editor;
  const bool accepted = editor == RegelRT_ ? AcceptsMacroInLine(macro) : AcceptsMacroInTotal(macro);
  if (!accepted) return false;
  // textCursor() returns a copy; the editor's visible cursor moves only when setTextCursor hands
  // it back.
  QTextCursor cursor = editor->textCursor();
  cursor.setPosition(position);
  VoegMergeVeldIn(cursor, ToQString(code), showPercent_);
  editor->setTextCursor(cursor);
  return true;
}

void TEditMacroBase2Form::VerwijderMacro() {
  const TVeldBereik veld = MergeVeldBijCursor(*Document(), Editor()->textCursor().position());
  if (!veld.Geldig()) return;
  VerwijderMergeVeld(*Document(), veld);
  SetModified(true);
}

// An empty answer means no field at the position or no macro known to the handler; the event
// filter then hides the tooltip.
QString TEditMacroBase2Form::MacroHint(QTextEdit* editor, int position) const {
  const TVeldBereik veld = MergeVeldOp(*editor->document(), position);
  if (!veld.Geldig()) return {};
  TBaseMacro* macro = Handler().FindMacro(FromQString(veld.code));
  return macro != nullptr ? ToQString(macro->GetDescription()) : QString();
}

void TEditMacroBase2Form::SetShowPercent(bool on) {
  // Kept as well as applied, because Fill and DropMacro use it for fields that come later.
  showPercent_ = on;
  ToonMergeVelden(*Document(), on);
  ToonMergeVelden(*RegelRT_->document(), on);
}

QTextEdit* TEditMacroBase2Form::EditorOf(QObject* watched) const {
  for (QTextEdit* editor : {Editor(), RegelRT_})
    if (watched == editor || watched == editor->viewport()) return editor;
  return nullptr;
}

// Returning true ends the event here, while break passes it on to the inherited filter.
bool TEditMacroBase2Form::eventFilter(QObject* watched, QEvent* event) {
  QTextEdit* editor = EditorOf(watched);
  if (editor == nullptr) return TPrintPreviewBaseForm::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      // The target stays when the focus moves on to the chooser, which is how InsertMacro still
      // knows where to insert.
      target_ = editor;
      break;
    case QEvent::KeyPress: {
      // A field goes as a whole, never a character of its code.
      auto* key = static_cast<QKeyEvent*>(event);
      const QTextCursor cursor = editor->textCursor();
      // A selection is removed by the editor's normal editing, and a read-only editor must not
      // lose a field.
      if (cursor.hasSelection() || editor->isReadOnly()) break;
      int at = -1;
      // Delete looks at the character after the cursor and Backspace at the one before: with the
      // cursor at 5 these are 5 and 4. Backspace at 0 gives -1, as do other keys, and goes on as
      // normal.
      if (key->key() == Qt::Key_Delete) at = cursor.position();
      if (key->key() == Qt::Key_Backspace) at = cursor.position() - 1;
      if (at < 0) break;
      const TVeldBereik veld = MergeVeldOp(*editor->document(), at);
      if (!veld.Geldig()) break;
      VerwijderMergeVeld(*editor->document(), veld);
      return true;
    }
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      const QString hint = MacroHint(editor, editor->cursorForPosition(help->pos()).position());
      if (hint.isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(help->globalPos() + QPoint(4, 0), hint, editor->viewport());
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves both. They
      // must be accepted here, or Qt sends no drop.
      auto* drag = static_cast<QDropEvent*>(event);
      if (!drag->mimeData()->hasFormat(QString::fromLatin1(kMacroMimeType))) break;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QByteArray code = drop->mimeData()->data(QString::fromLatin1(kMacroMimeType));
      // A drop without a macro code, such as plain text, is left to the normal handling.
      if (code.isEmpty()) break;
      const int position = editor->cursorForPosition(drop->position().toPoint()).position();
      if (DropMacro(editor, code.toStdString(), position)) drop->acceptProposedAction();
      // Also true when the macro is refused, so that the editor does not handle the drop itself.
      return true;
    }
    default:
      break;
  }
  return TPrintPreviewBaseForm::eventFilter(watched, event);
}
