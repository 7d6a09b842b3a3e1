/*
 * Keeps a rich-text document on screen in an editor with menu, toolbar, ruler and button panel,
 * and saves it as RTF, prints it or turns it into PDF. Named actions go into one list first;
 * menus, toolbar and buttons then share them. A form that fills the document collects macros with
 * PrepareMacros, paints titles and tables at the editor's cursor, and lays the result out with
 * ShowFilledDocument. Two kinds of change are kept apart: what the user did since the first
 * showing, which closing asks about, and what filling did, which merely counts as unsaved. Closing
 * runs through done(), which also carries out the saving and starting of Word that OpenInWord asks
 * for.
 */
#include "UI/printpreview/printPreViewBaseFormU.h"
#include "UI/printpreview/liniaalU.h"
#include "UI/printpreview/opmaakDialogenU.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "All/invoerU.h"
#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/baseForms/contextPopUp.h"
#include "UI/baseForms/iconsU.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/formRegistryU.h"
#include "UI/printpreview/core/previewBestandU.h"
#include "classes/briefU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/zylSettingsU.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"
#include "documents/ZylhufuRich.h"
#include "documents/macroMerge.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"
#include "documents/sessieMacrosU.h"
#include "platform/folderRights.h"

namespace fs = std::filesystem;

namespace {

constexpr double kCmPerInch = 2.54;

// Pictures the editor takes: what the RTF layer keeps (PNG, JPEG) and BMP,
// which goes in as PNG.

bool SessionFlag(size_t offset, bool absent) {
  // Without a session the caller's own default counts: the view options pass false, the logo
  // passes true.
  return gSessionRoles.programSession != nullptr
             ? gSessionRoles.programSession->Settings().GetFlag(offset)
             : absent;
}

// The preview's editor: the document's paragraph borders drawn over what
// Qt draws of it, as they print.
class TVoorbeeldEditor : public QTextEdit {
 public:
  using QTextEdit::QTextEdit;

 protected:
  // The base paints first, so the borders come on top of the text. The painter is shifted by the
  // scroll position so that drawing happens in document coordinates, and the exposed rectangle is
  // shifted the other way to match: scrolled down 300 pixels, a strip at 0 to 50 in the viewport
  // is 300 to 350 in the document.
  void paintEvent(QPaintEvent* event) override {
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scroll);
    DrawParagraphBorders(painter, *document(), QRectF(event->rect()).translated(scroll),
                         QRectF(QPointF(0, 0), document()->size()));
  }
};

}  // namespace

// Several initialisers use earlier members: the ruler and the table painters need the editor, the
// status label its bar, the buttons their panel. C++ initialises in the order of declaration in
// the class, so that order has to stay the same as here.
TPrintPreviewBaseForm::TPrintPreviewBaseForm(QWidget* owner)
    : TZylBaseForm(owner),
      menu_(new QMenuBar(this)),
      WPToolBar1_(new QToolBar(this)),
      printPreviewRT_(new TVoorbeeldEditor(this)),
      liniaal_(new TLiniaal(printPreviewRT_, this)),
      WPRichText1_(new QTextEdit(this)),
      editorStatus_(new QStatusBar(this)),
      statusPanel_(new QLabel(editorStatus_)),
      gbBottomPanel_(new QGroupBox(this)),
      btnSluit_(new TZylBitButton(gbBottomPanel_)),
      btnOntwerp_(new TZylBitButton(gbBottomPanel_)),
      actions_(new TActionList(this, dmIcons().icons)),
      popup_(new TContextPopUp(this)),
      painters_(std::make_unique<TRtfTablePainterContainer>(printPreviewRT_->document())) {
  setWindowFlags(Qt::Window);
  printPreviewRT_->setObjectName(QStringLiteral("printPreviewRT"));
  WPRichText1_->setObjectName(QStringLiteral("WPRichText1"));
  // This second editor is in no layout; left visible it would lie loose over the form's top left
  // corner.
  WPRichText1_->hide();
  printPreviewRT_->setAcceptRichText(true);
  // Lines wrap at a fixed width and not at the window's edge, so resizing the window does not move
  // the line breaks.
  printPreviewRT_->setLineWrapMode(QTextEdit::FixedPixelWidth);
  PrepareDocument(*printPreviewRT_->document());
  LayOutForScreen(*printPreviewRT_->document(), printPreviewRT_);
  // The body width is in twips and the scale is pixels per twip. At 96 dots per inch the scale is
  // 1/15, so a body of 9000 twips wraps at 600 pixels.
  printPreviewRT_->setLineWrapColumnOrWidth(
      static_cast<int>(PageLayoutOf(*Document()).BodyWidth() * ScreenScale(*Document())));

  // These actions must exist before BuildMenus, the buttons and the toolbar below, which look them
  // up by name through Actie.
  AddActie("actOntwerp", "Ontwerp", [this] { EditTemplate(); });
  AddActie("Afbreken", "Afbreken", [this] { SetModalResult(mrCancel); });
  AddActie("actSluit", "Sluit", [this] { SetModalResult(mrOk); });
  AddActie("actSave", "Opslaan", [this] { Save(); });
  AddActie("showViewOptions", "Beeldopties", [this] { ApplyViewSettings(); });
  AddActie("actPageBreak", "Pagina einde", [this] { InsertPageBreak(); });
  AddActie("actSaveAs", "Opslaan als", [this] { SaveAsDefault(); });
  AddActie("actStartWord", "Openen in Word", [this] { OpenInWord(); });
  AddActie("actHelp", "Help", [] {
    ShowMessageBeep("Er is nog geen help bij de tekstverwerker");
  })->setToolTip(QStringLiteral("Help bij de tekstverwerker"));
  AddActie("ToonMacroHelp", "Toon macro's", {});
  Actie("actSave")->setShortcut(QKeySequence::Save);
  BuildMenus();

  btnSluit_->setObjectName(QStringLiteral("btnSluit"));
  btnSluit_->SetAction(Actie("actSluit"));
  btnOntwerp_->setObjectName(QStringLiteral("btnOntwerp"));
  btnOntwerp_->SetAction(Actie("actOntwerp"));
  // Set before LayoutBottomPanel runs at the end of the constructor, since a hidden button gets no
  // place there and lowers the panel's minimum height.
  btnOntwerp_->setVisible(IsInvoerModus());
  btnSluit_->resize(100, 26);
  btnOntwerp_->resize(100, 26);

  statusPanel_->setFixedWidth(200);
  editorStatus_->addWidget(statusPanel_);
  editorStatus_->setObjectName(QStringLiteral("editorStatus"));
  WPToolBar1_->setObjectName(QStringLiteral("WPToolBar1"));
  for (const char* name : {"actSave", "actPageBreak", "actStartWord"})
    WPToolBar1_->addAction(Actie(name));
  WPToolBar1_->addSeparator();
  // Makes a checkable toolbar button for one character property: zet writes it into a format, is
  // reads it back. Both functions are copied into the connections, because those outlive this
  // constructor.
  auto stijl = [this](const char* caption, std::function<void(QTextCharFormat&, bool)> zet,
                      std::function<bool(const QTextCharFormat&)> is) {
    QAction* a = WPToolBar1_->addAction(QString::fromUtf8(caption));
    a->setCheckable(true);
    Guarded::connect(a, &QAction::triggered, this, [this, zet](bool on) {
      // The format starts empty and gets one property, so merging it over a mixed selection leaves
      // fonts, sizes and the other styles as they were.
      QTextCharFormat f;
      zet(f, on);
      printPreviewRT_->mergeCurrentCharFormat(f);
    });
    // The button follows the text at the cursor. setChecked does not emit triggered, so moving the
    // cursor cannot change the text through the connection above.
    Guarded::connect(printPreviewRT_, &QTextEdit::currentCharFormatChanged, a,
                     [a, is](const QTextCharFormat& f) { a->setChecked(is(f)); });
  };
  // Weights above Bold also show the button as pressed; switching it off sets the weight to
  // Normal.
  stijl(
      "Vet", [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); },
      [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
  stijl(
      "Cursief", [](QTextCharFormat& f, bool on) { f.setFontItalic(on); },
      [](const QTextCharFormat& f) { return f.fontItalic(); });
  stijl(
      "Onderstrepen", [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); },
      [](const QTextCharFormat& f) { return f.fontUnderline(); });

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(WPToolBar1_);
  auto* midden = new QHBoxLayout;
  auto* editorKolom = new QVBoxLayout;
  editorKolom->setSpacing(0);
  editorKolom->addWidget(liniaal_);
  editorKolom->addWidget(printPreviewRT_, 1);
  midden->addLayout(editorKolom, 1);
  midden->addWidget(gbBottomPanel_, 0, Qt::AlignBottom);
  gbBottomPanel_->setFixedWidth(130);
  layout->addLayout(midden, 1);
  layout->addWidget(editorStatus_);

  popup_->Attach(printPreviewRT_, dmIcons().wpToolsIcons);
  ApplyViewSettings();
  Guarded::connect(printPreviewRT_, &QTextEdit::cursorPositionChanged, this,
                   [this] { ShowStatus(); });
  LayoutBottomPanel();
}

TPrintPreviewBaseForm::~TPrintPreviewBaseForm() = default;

QAction* TPrintPreviewBaseForm::AddActie(const std::string& name, const std::string& caption,
                                         std::function<void()> handler) {
  return actions_->AddAction(name, caption, -1, std::move(handler));
}

// Searches by object name, and an unknown name fails the assertion. Menu items made by the item
// helper in BuildMenus are not in this list and cannot be found here.
QAction* TPrintPreviewBaseForm::Actie(const std::string& name) const {
  for (QAction* a : actions_->Actions())
    if (a->objectName() == ToQString(name)) return a;
  ZYL_ASSERT(false, "onbekende actie " + name);
  return nullptr;
}

void TPrintPreviewBaseForm::AddToMenu(QMenu* menu, QAction* action) {
  menu->addAction(action);
}

// Two sorts of entries: AddToMenu places a shared action from the list, so its shortcut and state
// are the same wherever it appears, while item makes an action of the menu's own. An item without
// a handler is not connected.
void TPrintPreviewBaseForm::BuildMenus() {
  auto item = [this](QMenu* menu, const char* name, const char* caption,
                     std::function<void()> handler) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromUtf8(name));
    if (handler) Guarded::connect(a, &QAction::triggered, this, std::move(handler));
    return a;
  };
  mnuBestand_ = menu_->addMenu(QStringLiteral("Bestand"));
  AddToMenu(mnuBestand_, Actie("actSave"));
  item(mnuBestand_, "VoegBestandIn", "Voeg bestand in", [this] {
    const QString file =
        ChooseOpenFile(this, ToQString(DocumentFolder()), QStringLiteral("RTF-bestanden (*.rtf)"));
    if (file.isEmpty()) return;
    std::ifstream in(file.toStdString(), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is read into a document of its own first. When ReadRtf fails halfway, the user gets
    // the message and the open document has not been touched.
    QTextDocument ingevoegd;
    try {
      ReadRtf(ingevoegd, data);
    } catch (const ERtfError& e) {
      ShowMessageBeep(ErrorMessageText(e));
      return;
    }
    printPreviewRT_->textCursor().insertFragment(QTextDocumentFragment(&ingevoegd));
  });
  // "Openen in Word" is the third item.
  AddToMenu(mnuBestand_, Actie("actStartWord"));
  mnuBestand_->addSeparator();
  item(mnuBestand_, "Print", "Print", [this] { Print(); })->setShortcut(QKeySequence::Print);
  item(mnuBestand_, "Printvoorbeeld", "Printvoorbeeld op scherm", [this] { PrintPreview(); });
  AddToMenu(mnuBestand_, Actie("actSaveAs"));
  AddToMenu(mnuBestand_, Actie("showViewOptions"));
  AddToMenu(mnuBestand_, Actie("actSluit"));
  mnuBestand_->addSeparator();

  QMenu* bewerken = menu_->addMenu(QStringLiteral("Bewerken"));
  item(bewerken, "Knippen", "Knippen (Ctrl+X)", [this] { Knippen(); });
  item(bewerken, "Kopieer", "Kopiëer (Ctrl+c)", [this] { Kopieer(); });
  item(bewerken, "Plakken", "Plakken (Ctrl+v)", [this] { printPreviewRT_->paste(); });
  item(bewerken, "Wissen", "Wissen", [this] { Wissen(); });
  item(bewerken, "SelecteerAlles", "Selecteer alles", [this] { printPreviewRT_->selectAll(); });

  QMenu* invoegen = menu_->addMenu(QStringLiteral("Invoegen"));
  item(invoegen, "PlaatjeVanBestand", "Plaatje van bestand", [this] { InsertPicture(); });
  QMenu* nummer = invoegen->addMenu(QStringLiteral("Nummer"));
  const char* nummers[] = {"Pagina", "Volgende pagina", "Vorige pagina", "Aantal pagina's"};
  // The tag is the index into nummers and also into the kinds array of InsertPageNumber, so both
  // lists must keep the same order: tag 1 is "Volgende pagina" here and NextPage there.
  for (int tag = 0; tag < 4; ++tag)
    item(nummer, Format("Nummer%d", tag).c_str(), nummers[tag],
         [this, tag] { InsertPageNumber(tag); });
  AddToMenu(invoegen, Actie("actPageBreak"));

  QMenu* format = menu_->addMenu(QStringLiteral("Format"));
  AddToMenu(format, Actie("showViewOptions"));
  item(format, "Font", "Font...", [this] { ChooseFont(); });
  // The editor is passed as a function, so OpmaakEditor() is asked when a dialog needs it and not
  // once while the menu is built.
  VoegOpmaakDialogenToe(
      format, this, [this] { return OpmaakEditor(); }, [this] { AfterPageLayout(); });
  QMenu* inspringen = format->addMenu(QStringLiteral("Inspringen"));
  const char* stijlen[] = {"Niet inspringen", "Inspringen stijl 1", "Inspringen stijl 2"};
  // Indent takes the same tags: 0 removes the indentation, 1 and 2 are the two styles.
  for (int tag = 0; tag < 3; ++tag)
    item(inspringen, Format("Inspringen%d", tag).c_str(), stijlen[tag],
         [this, tag] { Indent(tag); });

  QMenu* help = menu_->addMenu(QStringLiteral("Help"));
  AddToMenu(help, Actie("actHelp"));
}

// Reads the four flags from the session's settings anew at each call, so the menu item that calls
// it brings the editor in line with the settings as they are then. Without a session all four are
// off.
void TPrintPreviewBaseForm::ApplyViewSettings() {
  TRichTextViewSettings settings;
  settings.SpaceAsDot = SessionFlag(settingsoffset::RtfSpaties, false);
  settings.ShowTabs = SessionFlag(settingsoffset::RtfTabs, false);
  settings.ShowCR = SessionFlag(settingsoffset::RtfRegeleinden, false);
  settings.ShowPageNrInGap = SessionFlag(settingsoffset::RtfPaginanummers, false);
  SetRichTextViewOptions(printPreviewRT_, settings);
}

// ---- Names, saving and closing ----

std::string TPrintPreviewBaseForm::DocumentFileName() {
  const std::string naam = brief_ != nullptr ? brief_->GetDefaultBestandnaam() : std::string();
  return AddTrailingBackslash(DocumentFolder()) + naam + ".rtf";
}

bool TPrintPreviewBaseForm::Save() {
  return SaveTo(DocumentFileName());
}

bool TPrintPreviewBaseForm::SaveAsDefault() {
  return SaveAs(DocumentFolder(), brief_ != nullptr ? brief_->GetDefaultBestandnaam() : "");
}

void TPrintPreviewBaseForm::WriteDocument(const std::string& fileName) {
  // The RTF text is complete before the file is opened, because opening with trunc empties an
  // existing file. An exception while writing the RTF thus leaves the earlier file whole.
  const std::string rtf = WriteRtf(*Document());
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (out) out.write(rtf.data(), static_cast<std::streamsize>(rtf.size()));
  // Buffered data may reach the disk only at closing, so a full disk can show up here; that is why
  // the stream is tested after close and not just after write.
  if (out) out.close();
  if (!out)
    throw EZylException(
        Format("Kan %s niet opslaan. Fout: %s", SingleQuoted(fileName), std::strerror(errno)));
  // In the project's folder the other workstations write their letters too.
  (void)platform::GiveRightsTo(fileName);
  // Reached only after a successful write. From now on Save writes to this file without asking,
  // and all three marks of change are cleared; after a failure the document still counts as
  // changed.
  documentFile_ = fileName;
  Document()->setModified(false);
  TZylBaseForm::SetModified(false);
  nietOpgeslagen_ = false;
}

// Makes the document folder when needed, then overwrites the file the document already has.
// Without such a file the user chooses one, and fileName serves only to propose its name. Errors
// are shown here and answered with false.
bool TPrintPreviewBaseForm::SaveTo(const std::string& fileName) {
  const std::string folder = DocumentFolder();
  try {
    if (!folder.empty()) {
      std::error_code ec;
      // The overload with an error code does not throw: a folder that cannot be examined counts as
      // absent, and MakeFolders then reports the reason.
      if (!fs::is_directory(folder, ec)) {
        if (!platform::MakeFolders(folder, ec))
          throw EZylException(
              Format("Kan de map %s niet aanmaken. Fout: %s", SingleQuoted(folder), ec.message()));
      }
    }
    if (!documentFile_.empty()) {
      WriteDocument(documentFile_);
      return true;
    }
  } catch (const std::exception& e) {
    ShowMessageBeep(ErrorMessageText(e));
    return false;
  }
  return SaveAs(folder, fs::path(fileName).stem().string());
}

// False means that nothing was saved, by cancelling as well as by an error; only the error gets a
// message. AskSaveChanges uses the answer to decide whether the form may close.
bool TPrintPreviewBaseForm::SaveAs(const std::string& folder, const std::string& name) {
  const QString file = ChooseSaveFile(this, ToQString(folder), ToQString(name),
                                      QStringLiteral("RTF-bestanden (*.rtf)"));
  if (file.isEmpty()) return false;
  try {
    WriteDocument(FromQString(file));
  } catch (const std::exception& e) {
    ShowMessageBeep(ErrorMessageText(e));
    return false;
  }
  return true;
}

// True also for a document that was filled but not yet saved. AskSaveChanges looks only at the
// user's changes, so such a document can answer true here and still close without a question.
bool TPrintPreviewBaseForm::GetModified() {
  return GewijzigdSindsGetoond() || nietOpgeslagen_;
}

// True raises only the form's own flag; false has to clear the document's flag and nietOpgeslagen_
// as well, or GetModified would go on answering true.
void TPrintPreviewBaseForm::SetModified(bool value) {
  TZylBaseForm::SetModified(value);
  if (!value) {
    Document()->setModified(false);
    nietOpgeslagen_ = false;
  }
}

// Changes come from two sides: the form's flag, set from code, and the flag Qt sets on the
// document when its text is edited.
bool TPrintPreviewBaseForm::GewijzigdSindsGetoond() {
  return TZylBaseForm::GetModified() || Document()->isModified();
}

void TPrintPreviewBaseForm::NeemGetoondAlsBasis() {
  // The document as it was made for the user is not his change: it is only
  // not yet saved (which mailing still asks about).
  if (!GewijzigdSindsGetoond()) return;
  // The change moves from the flags of GewijzigdSindsGetoond to nietOpgeslagen_, so GetModified
  // stays true while closing has nothing to ask. The return above keeps an unchanged document from
  // being marked as unsaved.
  nietOpgeslagen_ = true;
  TZylBaseForm::SetModified(false);
  Document()->setModified(false);
}

// Expects canClose to be true on entry and changes it only for cancel or for a save that did not
// succeed; answering no closes without saving. On the way to Word there is no question, since
// done() saves the document itself.
void TPrintPreviewBaseForm::AskSaveChanges(bool& canClose) {
  // Asked only after a change the user made: printing, a dialog he cancelled
  // or closing at once leave nothing to save.
  if (openInWord_ || !GewijzigdSindsGetoond() || !askOnClose_) return;
  const int answer =
      AskYesNoLines("Gewijzigde gegevens", {"Wilt u eerst de gegevens opslaan J/N"}, mrYes);
  if (answer == mrCancel)
    canClose = false;
  else if (IsOkOrYes(answer))
    // A save that was cancelled or failed keeps the document on screen.
    canClose = Save();
}

void TPrintPreviewBaseForm::OpenInWord() {
  // Only notes the wish and closes the form; done() does the saving and starting. The flag must be
  // set before SetModalResult so that done() can see it.
  openInWord_ = true;
  SetModalResult(mrOk);
}

void TPrintPreviewBaseForm::done(int result) {
  // A second call that arrives while the base is closing the form is ignored; otherwise the
  // question and the steps for Word could run twice.
  if (closing_) return;
  bool canClose = true;
  AskSaveChanges(canClose);
  if (!canClose) return;
  closing_ = true;
  TZylBaseForm::done(result);
  closing_ = false;
  if (openInWord_) {
    openInWord_ = false;
    // Save sets documentFile_, so the session gets a path only after a successful save. A document
    // without a file still brings up the save dialog here, after the form has closed.
    if (Save() && gSessionRoles.programSession != nullptr)
      gSessionRoles.programSession->OpenInWord(documentFile_, true);
  }
}

// ---- Fields and macros ----

TMacrohandler& TPrintPreviewBaseForm::Handler() {
  TMacrohandler* handler = SessionMacroHandler();
  ZYL_ASSERT(handler != nullptr, "de macro's van de sessie zijn niet geregistreerd");
  return *handler;
}

void TPrintPreviewBaseForm::PrepareMacros() {
  // Emptied first, so filling the document again does not add the general macros a second time.
  macros_.Clear();
  Handler().GetAlgemeneMacros(macros_);
}

TMergeValue TPrintPreviewBaseForm::MacroToText(const QString& code) {
  return PreviewMacroValue(Handler(), macros_, code,
                           SessionFlag(settingsoffset::LogoInDocumenten, true));
}

// Answers Unchanged for each field, whatever its name.
TMergeValue TPrintPreviewBaseForm::MailMergeGetText(const QString&) {
  return TMergeValue::Unchanged();
}

// Removes macros whose class is exactly one of those given; a derived class stays, unlike in
// RemoveMacrosOfKinds. It runs from the back because a deletion moves later macros down: deleting
// index 1 of three puts old index 2 at 1, and that one has already been checked.
void TPrintPreviewBaseForm::RemoveMacrosOfClasses(const std::vector<TClass>& classes) {
  for (int i = macros_.Count() - 1; i >= 0; --i)
    for (TClass cls : classes)
      if (macros_.Get(i)->ClassType() == cls) {
        macros_.Delete(i);
        // Index i now holds another macro or lies past the end, so it may not be compared with the
        // remaining classes.
        break;
      }
}

// Also removes macros of classes derived from the given ones. The backward loop and the break are
// needed for the same reasons as in RemoveMacrosOfClasses.
void TPrintPreviewBaseForm::RemoveMacrosOfKinds(const std::vector<TClass>& classes) {
  for (int i = macros_.Count() - 1; i >= 0; --i)
    for (TClass cls : classes)
      if (macros_.Get(i)->InheritsFrom(cls)) {
        macros_.Delete(i);
        break;
      }
}

// To be called after filling: the document may then have another page layout than in the
// constructor, so both the layout and the wrap width are worked out again.
void TPrintPreviewBaseForm::ShowFilledDocument() {
  LayOutForScreen(*Document(), printPreviewRT_);
  printPreviewRT_->setLineWrapColumnOrWidth(
      static_cast<int>(PageLayoutOf(*Document()).BodyWidth() * ScreenScale(*Document())));
}

// ---- The template editor ----

int TPrintPreviewBaseForm::ExecuteOnLetter(TBrief&, TMacroList&) {
  // Ignores the letter and its macros and just shows the form. EditTemplate calls it on any editor
  // of this family, so a template editor can override it to work on the letter it is given.
  return ShowModal();
}

// Does nothing without a letter or an editor class, nor in input mode for a letter that may not be
// edited. After OK or yes the document is filled again from the changed template; any other result
// leaves it as it is.
void TPrintPreviewBaseForm::EditTemplate() {
  if (brief_ == nullptr || brief_->GetEditorForm() == nullptr) return;
  if (IsInvoerModus() && !brief_->IsBewerkbaar()) return;
  std::unique_ptr<TZylBaseForm> editor = CreateFormOfClass(brief_->GetEditorForm(), this);
  if (editor == nullptr) return;
  int result;
  if (auto* templateEditor = dynamic_cast<TPrintPreviewBaseForm*>(editor.get()))
    result = templateEditor->ExecuteOnLetter(*brief_, macros_);
  else
    result = editor->ShowModal();
  // The template editor is destroyed before Fill, so it no longer exists while the document is
  // rebuilt.
  editor.reset();
  if (IsOkOrYes(result)) Fill();
}

// ---- Layout and status ----

void TPrintPreviewBaseForm::SetCaptionAndLayout(const std::string& caption) {
  // ExportPdf uses this window title as the title of the PDF.
  setWindowTitle(ToQString(caption));
  LayoutBottomPanel();
}

void TPrintPreviewBaseForm::LayoutBottomPanel() {
  // isHidden tells whether a control was hidden on purpose. isVisible would be false for all of
  // them until the window is on screen, and the constructor already calls this.
  const bool ontwerp = !btnOntwerp_->isHidden();
  std::vector<QWidget*> zichtbaar;
  for (QWidget* w : gbBottomPanel_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) zichtbaar.push_back(w);
  const int n = static_cast<int>(zichtbaar.size());
  // Each control as large as its caption needs, the panel as wide as the
  // widest.
  int breedste = 0, hoogste = 26;
  for (QWidget* w : zichtbaar) {
    w->resize(w->size().expandedTo(w->minimumSizeHint()));
    breedste = std::max(breedste, w->width());
    hoogste = std::max(hoogste, w->height());
  }
  // The panel only grows: from its initial 130, a button of 140 wide makes it 150, and it keeps
  // that width afterwards.
  if (breedste + 10 > gbBottomPanel_->width()) gbBottomPanel_->setFixedWidth(breedste + 10);
  // A preview's own buttons (Mail) get room of their own.
  gbBottomPanel_->setFixedHeight(std::max(ontwerp ? 96 : 60, 4 + n * (hoogste + 6)));
  // Without visible controls the division below would be by zero.
  if (n == 0) return;
  const int ruimte = (gbBottomPanel_->height() - 4) / n;
  for (int i = 0; i < n; ++i) {
    QWidget* w = zichtbaar[i];
    w->move((gbBottomPanel_->width() - w->width()) / 2,
            4 + i * ruimte + (ruimte - w->height()) / 2);
  }
}

void TPrintPreviewBaseForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  LayoutBottomPanel();
}

void TPrintPreviewBaseForm::showEvent(QShowEvent* event) {
  TZylBaseForm::showEvent(event);
  printPreviewRT_->setFocus();
  LayoutBottomPanel();
  // A spontaneous event comes from the window system, for instance on restoring a minimised
  // window, and is not the first showing.
  if (event->spontaneous() || basisGenomen_) return;
  // What the filling did, also in the events it posted, is no change of the
  // user's. Taken when the form is first shown: a later showing keeps what
  // the user changed.
  basisGenomen_ = true;
  NeemGetoondAlsBasis();
  // Runs once the event loop is back, after the events already waiting. With this as context, Qt
  // drops the call if the form is destroyed first.
  QTimer::singleShot(0, this, [this] { NeemGetoondAlsBasis(); });
}

// Shows the cursor's place in centimetres from the paper's edge. At scale 1/15 a centimetre is 96
// / 2.54 = 37.8 pixels and 567 twips, so a cursor 378 pixels into the text with a left margin of
// 1134 twips is at 10.0 + 2.0 = 12.0 cm. The scroll positions are added because cursorRect counts
// from the visible part.
void TPrintPreviewBaseForm::ShowStatus() {
  const double scale = ScreenScale(*Document());
  const TPageLayout page = PageLayoutOf(*Document());
  const QRect rect = printPreviewRT_->cursorRect();
  const double pixelsPerCm = scale > 0 ? scale * kTwipsPerInch / kCmPerInch : 1440 / kCmPerInch;
  const double x = (rect.left() + printPreviewRT_->horizontalScrollBar()->value()) / pixelsPerCm +
                   page.marginLeft / (kTwipsPerInch / kCmPerInch);
  const double y = (rect.top() + printPreviewRT_->verticalScrollBar()->value()) / pixelsPerCm +
                   page.marginTop / (kTwipsPerInch / kCmPerInch);
  const QTextCursor c = printPreviewRT_->textCursor();
  // Counts paragraphs: a paragraph wrapped over several lines keeps one number, and the column
  // runs on through it.
  const int regel = c.blockNumber() + 1;
  const int kolom = c.positionInBlock() + 1;
  statusPanel_->setText(ToQString(Format("Op %3.1f x %3.1f cm Rg %d Ko: %d ", x, y, regel, kolom)));
}

// ---- Editing ----

void TPrintPreviewBaseForm::Knippen() {
  printPreviewRT_->cut();
}

void TPrintPreviewBaseForm::Kopieer() {
  printPreviewRT_->copy();
}

// Deletes the selection without putting it on the clipboard, unlike Knippen.
void TPrintPreviewBaseForm::Wissen() {
  QTextCursor c = printPreviewRT_->textCursor();
  if (c.hasSelection()) c.removeSelectedText();
}

// ---- Letter parts, tab stops and fitted texts ----

void TPrintPreviewBaseForm::LoadTemplateParts(const std::vector<QTextEdit*>& editors, int progId) {
  ZYL_ASSERT(gSessionRoles.programSession != nullptr, "briefdelen laden zonder sessie");
  // The session's letter stands for the user's copy when there is one.
  TBrief* brief = gSessionRoles.programSession->Brieven().FindBriefById(progId);
  ZYL_ASSERT(brief != nullptr, Format("brief %d bestaat niet", progId));
  const std::vector<std::string> delen = brief->CopyTeksten();
  // Part i goes into editor i. Editors beyond the last part are emptied, so no old text stays
  // behind; parts beyond the last editor are not loaded.
  for (size_t i = 0; i < editors.size(); ++i)
    SetRtfTextQuiet(editors[i], i < delen.size() ? delen[i] : std::string());
  // Before the first showing this mark is turned into "not yet saved" by NeemGetoondAlsBasis;
  // afterwards it counts as a change of the user's.
  SetModified(true);
}

void TPrintPreviewBaseForm::SetTabStops(QTextCursor& at, const std::vector<int>& positions,
                                        const std::vector<TTabKind>& kinds) {
  SetParagraphTabs(at, positions, kinds);
}

// Sets the stops on a format that the caller still has to apply; SetTabStops works at a cursor
// instead. Positions and kinds belong together by index, so they must be equally long, with at
// most kMaxParTabs entries.
void TPrintPreviewBaseForm::SetParTabs(QTextBlockFormat& format, const std::vector<int>& positions,
                                       const std::vector<TTabKind>& kinds) {
  ZYL_ASSERT(positions.size() == kinds.size(), "aantal tabposities en tabsoorten verschillen");
  ZYL_ASSERT(positions.size() <= static_cast<size_t>(kMaxParTabs),
             Format("maximaal %d tabs in een alinea", kMaxParTabs));
  // Only a decimal stop carries the separator, so amounts line up on the character they are
  // formatted with; the other kinds get a null character.
  const QChar decimal(FormatSettings().DecimalSeparator);
  std::vector<TTabStop> stops;
  for (size_t i = 0; i < positions.size(); ++i)
    stops.push_back({positions[i], kinds[i], kinds[i] == TTabKind::Decimal ? decimal : QChar()});
  twips::SetTabStops(format, stops);
}

namespace {

// What the character format sets itself wins and the document's default font supplies the rest: a
// format with only bold gets its family and size from the document. A cursor without a document
// falls back to the application's font.
QFont FontAtPreviewCursor(const QTextCursor& at) {
  QFont font = at.document() != nullptr ? at.document()->defaultFont() : QFont();
  return at.charFormat().font().resolve(font);
}

}  // namespace

QString TPrintPreviewBaseForm::FitText(const QTextCursor& at, const QString& text, int widthTwips) {
  return FitTextToWidth(FontAtPreviewCursor(at), text, widthTwips);
}

// Rounded up to whole twips, so a column of this width is not a fraction too narrow for the text.
int TPrintPreviewBaseForm::TextWidth(const QTextCursor& at, const QString& text) {
  return text.isEmpty() ? 0
                        : static_cast<int>(std::ceil(TextWidthTwips(FontAtPreviewCursor(at), text)));
}

// Reserves room only for the part of the amount up to and including the decimal separator. With a
// comma as separator, "1.234,56" reserves the width of "1.234,": if that is 600 twips, 3400 of
// 4000 remain for the text. An amount without a separator is reserved whole.
QString TPrintPreviewBaseForm::FitTextBeforeAmount(const QTextCursor& at, const QString& text,
                                                   int widthTwips, const QString& amount) {
  if (text.isEmpty()) return text;
  const qsizetype comma = amount.indexOf(QChar(FormatSettings().DecimalSeparator));
  const QString integerPart = comma < 0 ? amount : amount.left(comma + 1);
  const QFont font = FontAtPreviewCursor(at);
  return FitTextToWidth(font, text,
                        widthTwips - static_cast<int>(TextWidthTwips(font, integerPart)));
}

void TPrintPreviewBaseForm::Indent(int tag) {
  int left = 0, first = 0, right = 0;
  // Style 1 hangs: the first line starts at 360 - 360 = 0 and the others at 360. Style 2 puts all
  // lines at 360. Any other tag leaves the zeros, which removes the indentation.
  if (tag == 1 || tag == 2) {
    left = 360;
    first = tag == 1 ? -360 : 0;
    right = 720;
  }
  // Margins are set in screen units: at scale 1/15, 360 twips become 24 pixels. A scale of zero
  // would wipe out the indentation, hence the fallback to 1.
  const double scale = ScreenScale(*Document()) > 0 ? ScreenScale(*Document()) : 1.0;
  QTextCursor c = printPreviewRT_->textCursor();
  QTextBlockFormat f;
  f.setLeftMargin(left * scale);
  f.setTextIndent(first * scale);
  f.setRightMargin(right * scale);
  // Merging changes these three properties in the selected paragraphs and keeps the rest, such as
  // their tab stops.
  c.mergeBlockFormat(f);
}

void TPrintPreviewBaseForm::InsertPageNumber(int tag) {
  const TDocFieldKind kinds[] = {TDocFieldKind::Page, TDocFieldKind::NextPage,
                                 TDocFieldKind::PrevPage, TDocFieldKind::PageCount};
  if (tag < 0 || tag > 3) return;
  QTextCursor c = printPreviewRT_->textCursor();
  QTextCharFormat f = c.charFormat();
  SetField(f, kinds[tag]);
  // Qt joins neighbouring text of equal format into one fragment; a number of its own keeps two
  // fields of the same kind side by side apart.
  SetFieldInstance(f, NewFieldInstance());
  // The "1" is only a carrier: the field sits in its character format.
  c.insertText(QStringLiteral("1"), f);
}

void TPrintPreviewBaseForm::InsertPageBreak() {
  QTextCursor c = printPreviewRT_->textCursor();
  // The paragraph is split first, and the new one, with the text after the cursor, gets the break
  // before it. Its format is read after the split, so only the break policy differs from what it
  // took over.
  c.insertBlock();
  QTextBlockFormat f = c.blockFormat();
  f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  c.setBlockFormat(f);
}

void TPrintPreviewBaseForm::InsertPicture() {
  PlaatjeVanBestand(this, printPreviewRT_, ToQString(DocumentFolder()));
}

void TPrintPreviewBaseForm::ChooseFont() {
  LettertypeDialoog(this, printPreviewRT_);
}

// ---- Tables ----

TRtfTablePainter* TPrintPreviewBaseForm::GetTablePainter() {
  // The first request makes a painter, so callers need not call NewTablePainter for a single
  // table.
  if (painters_->Current() == nullptr) painters_->AddPainter();
  TRtfTablePainter* painter = painters_->Current();
  ZYL_ASSERT(painter != nullptr, "geen tabel om te tekenen");
  return painter;
}

TRtfTablePainter* TPrintPreviewBaseForm::NewTablePainter() {
  return painters_->AddPainter();
}

int TPrintPreviewBaseForm::RemoveLastTablePainter() {
  return painters_->RemoveLast();
}

// The painter starts at the editor's cursor and hands back where it ended, so the next table or
// title follows on. Without clearAfterwards the rows stay with the painter and a next call paints
// them again.
void TPrintPreviewBaseForm::PaintTable(bool clearAfterwards) {
  TRtfTablePainter* painter = GetTablePainter();
  // Rows beyond the header row: a header alone is no table.
  if (painter->ColCount() == 0 || (painter->HasHeader() && painter->RowCount() <= 1)) return;
  painter->SetCursor(printPreviewRT_->textCursor());
  painter->Paint();
  printPreviewRT_->setTextCursor(painter->Cursor());
  if (clearAfterwards) painter->ClearRows();
}

// Uses a painter of its own on top of the current one and removes it at the end, so a table that
// was being built is not mixed with the title. The empty rows come below the title text.
void TPrintPreviewBaseForm::PaintTitle(const std::string& text, const std::string& fontName,
                                       int fontSize, TFontStyles styles, int emptyRows) {
  TRtfTablePainter* painter = NewTablePainter();
  painter->FitToPage();
  painter->SetFontName(fontName);
  painter->SetHeaders({text});
  painter->SetHasHeader(true);
  painter->FormatHeader();
  TCell* kop = painter->GetHeaderCell(0);
  // Size and styles are set after FormatHeader, so that the title's own values are the last ones
  // applied.
  kop->SetFontSize(fontSize);
  kop->SetFontStyles(styles);
  kop->SetUnderlineTabs(false);
  for (int i = 0; i < emptyRows; ++i)
    painter->AddEmptyRow();
  // A title is its header alone, which PaintTable would take for no table.
  painter->SetCursor(printPreviewRT_->textCursor());
  painter->Paint();
  printPreviewRT_->setTextCursor(painter->Cursor());
  painter->ClearRows();
  RemoveLastTablePainter();
}

// ---- Output ----

void TPrintPreviewBaseForm::ExportPdf(const std::string& fileName) {
  TPdfOptions options;
  options.onPage = PageNumberFooter();
  options.title = windowTitle();
  RenderPdf(*Document(), ToQString(fileName), options);
}

// Answers the path of the PDF, or an empty string after a failure that the user has already been
// told about.
std::string TPrintPreviewBaseForm::ExportPdfBeside(const std::string& documentFile) {
  const std::string pdf = PdfBesideDocument(documentFile);
  try {
    ExportPdf(pdf);
  } catch (const std::exception& e) {
    ShowMessageBeep(
        Format("Kan %s niet opslaan. Fout: %s", SingleQuoted(pdf), std::string(e.what())));
    return std::string();
  }
  return pdf;
}

void TPrintPreviewBaseForm::Print() {
  PrintDocument(this, *Document());
}

void TPrintPreviewBaseForm::PrintPreview() {
  PrintDocumentPreview(this, *Document());
}
