/*
 * Asks for the fields of a new, edited or copied system and for the doubles to copy after all,
 * each in a modal dialog whose Execute fills the widgets, shows the form and hands back the
 * result. The three system dialogs check the input in done(): on a refusal they show the message
 * and return without calling the base, so the dialog stays open with what was typed. The lookup
 * for existing codes is passed to Execute and kept in a member, because done() and the change
 * handlers need it while the dialog is showing. Nothing is written to the caller's system or ticks
 * before the modal loop has ended.
 */
#include "UI/systemen/systeemDialogenU.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLists.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/baseForms/contextPopUp.h"
#include "UI/printpreview/opmaakDialogenU.h"
#include "classes/systeemU.h"
#include "classes/veldRegels.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"

namespace {

// Bounds (float list 0) loaded with the settings, when they have the shape.
void LaadDialoogBounds(TZylBaseForm& form) {
  // The settings must be loaded first, as the memento is looked at right after; a first float list
  // that does not hold exactly four values leaves the form at its design size.
  form.LoadSettings();
  if (form.Memento() != nullptr && form.Memento()->FloatListCount() > 0 &&
      form.Memento()->FloatList(0)->Count() == 4)
    form.LoadBounds();
}

}  // namespace

// ---- TcheckItemsForm ----

TcheckItemsForm::TcheckItemsForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), scroll_(new QScrollArea(TopPanel())) {
  auto* kop1 = new QLabel(
      QStringLiteral("Meestal mag in een systeem een bewerking maar één keer voorkomen!"),
      TopPanel());
  auto* kop2 = new QLabel(
      QStringLiteral("Geef hier onder aan welke bewerking toch gekopiëerd moeten worden."),
      TopPanel());
  kop1->setGeometry(10, 8, 420, 20);
  kop2->setGeometry(10, 30, 420, 20);
  scroll_->setObjectName(QStringLiteral("sbItems"));
  scroll_->setWidgetResizable(true);
  scroll_->setGeometry(10, 56, 420, 180);
  SetDesign(440, 290, 41);
}

// The rows are built anew for each call and removed again afterwards, so the same form can ask
// several questions in turn. With any result but mrOk the caller's ticks stay as they were passed
// in.
int TcheckItemsForm::Execute(const std::string& caption, const std::vector<std::string>& teksten,
                             std::vector<bool>& vinkjes) {
  // Both vectors are walked with one index, so a shorter tick list would be read past its end.
  ZYL_ASSERT(teksten.size() == vinkjes.size(), "zoveel teksten als vinkjes");
  setWindowTitle(ToQString(caption));
  rijen_ = new QWidget();
  auto* layout = new QVBoxLayout(rijen_);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  const QScreen* scherm = QApplication::primaryScreen();
  // A row is a fortieth of the screen height but at least 18 pixels: 1080 gives 27, 600 gives 18
  // instead of 15, and without a screen 800 / 40 gives 20.
  const int hoogte = std::max(18, (scherm != nullptr ? scherm->size().height() : 800) / 40);
  vakjes_.clear();
  for (size_t i = 0; i < teksten.size(); ++i) {
    auto* vak = new QCheckBox(ToQString(teksten[i]), rijen_);
    vak->setChecked(vinkjes[i]);
    vak->setFixedHeight(hoogte);
    layout->addWidget(vak);
    vakjes_.push_back(vak);
  }
  // The stretch takes up the spare height, so a few rows stay together at the top.
  layout->addStretch();
  scroll_->setWidget(rijen_);
  const int result = ShowModal();
  if (result == mrOk)
    for (size_t i = 0; i < vakjes_.size(); ++i)
      vinkjes[i] = vakjes_[i]->isChecked();
  // The boxes are children of rijen_ and die with it, so the pointers to them are dropped first.
  // takeWidget hands the widget back to the caller, which is why it is deleted here.
  vakjes_.clear();
  delete scroll_->takeWidget();
  rijen_ = nullptr;
  return result;
}

// Clears the boxes before the base handles the cancel. This shows only in the boxes themselves,
// since Execute copies them back on mrOk alone.
void TcheckItemsForm::actCancelExecute() {
  for (QCheckBox* vak : vakjes_)
    vak->setChecked(false);
  TZylbaseDialogCancelOkForm::actCancelExecute();
}

// ---- TNieuwSysteemForm ----

TNieuwSysteemForm::TNieuwSysteemForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      edNieuwBouw(new QLineEdit(TopPanel())),
      edCode(new QLineEdit(TopPanel())),
      rbNieuwbouw(new QRadioButton(QStringLiteral("Nieuwbouw"), TopPanel())),
      rbOudbouw(new QRadioButton(QStringLiteral("Oudbouw"), TopPanel())),
      edOmschrijving(new QLineEdit(TopPanel())),
      lbOndergrond(new QListWidget(TopPanel())) {
  auto label = [this](const char* tekst, int y) {
    auto* l = new QLabel(QString::fromUtf8(tekst), TopPanel());
    l->setGeometry(10, y, 150, 22);
  };
  label("Systeemcode", 10);
  edNieuwBouw->setObjectName(QStringLiteral("edNieuwBouw"));
  edNieuwBouw->setReadOnly(true);
  edNieuwBouw->setGeometry(160, 10, 30, 24);
  edCode->setObjectName(QStringLiteral("edCode"));
  edCode->setGeometry(195, 10, 150, 24);
  // The code is stored behind its one-letter prefix; a longer one is
  // refused whole when the dialog closes.
  GeefKolomGrens(edCode, {"Systeem.code"}, 1);
  GeefKolomLengte(edOmschrijving, {"Systeem.kortTekst"});
  auto* groep = new QGroupBox(QStringLiteral("Nieuwbouw/Oudbouw"), TopPanel());
  groep->setGeometry(160, 40, 185, 60);
  // Side by side, each as wide as its caption.
  auto* keuzes = new QHBoxLayout(groep);
  keuzes->addWidget(rbNieuwbouw);
  keuzes->addWidget(rbOudbouw);
  // Set before the signals are connected, so the prefix field is still empty after construction;
  // Execute fills it through PasPrefixToe.
  rbNieuwbouw->setChecked(true);
  label("Systeemomschrijving", 110);
  edOmschrijving->setObjectName(QStringLiteral("edOmschrijving"));
  edOmschrijving->setGeometry(160, 110, 260, 24);
  label("Ondergrond", 142);
  lbOndergrond->setObjectName(QStringLiteral("lbOndergrond"));
  lbOndergrond->setGeometry(160, 142, 260, 150);
  // Switching makes both radio buttons emit toggled, so PasPrefixToe runs twice and writes the
  // same letter each time.
  for (QRadioButton* rb : {rbNieuwbouw, rbOudbouw})
    Guarded::connect(rb, &QRadioButton::toggled, this, [this] { PasPrefixToe(); });
  // A change of either field cleans edCode; the prefix field itself is never rewritten by it.
  for (QLineEdit* e : {edNieuwBouw, edCode})
    Guarded::connect(e, &QLineEdit::textChanged, this, [this] { SchoonCodeOp(edCode); });
  SetDesign(440, 300, 41);
}

void TNieuwSysteemForm::PasPrefixToe() {
  edNieuwBouw->setText(rbNieuwbouw->isChecked() ? QStringLiteral("N") : QStringLiteral("O"));
}

// Rewrites the field only when cleaning changes something, so ordinary typing keeps its caret and
// undo history. Typing "ab c" with the caret at 4 gives "ABC" with the caret at 3, the new end.
void TNieuwSysteemForm::SchoonCodeOp(QLineEdit* edit) {
  const std::string schoon = CodeZonderBlanco(FromQString(edit->text()));
  if (ToQString(schoon) == edit->text()) return;
  // Read before setText, which moves the caret to the end. The blocker keeps the new text from
  // calling this handler again.
  const int caret = edit->cursorPosition();
  const QSignalBlocker blok(edit);
  edit->setText(ToQString(schoon));
  edit->setCursorPosition(CaretNaOpschonen(caret, FromQString(edit->text())));
}

// Resets the fields of an earlier use, then lists the session's substrates by name with the first
// one selected. The answers are not returned but read from the widgets by the getters, so the
// caller must ask for them while the dialog still exists.
int TNieuwSysteemForm::Execute(const std::string& caption, TCodeBestaat codeBestaat) {
  codeBestaat_ = std::move(codeBestaat);
  PasPrefixToe();
  edOmschrijving->clear();
  edCode->clear();
  setWindowTitle(ToQString(caption));
  lbOndergrond->clear();
  // Without a session the list stays empty and GetOndergrond answers null.
  if (auto* session = gSessionRoles.records) {
    TNamedIDlist ondergronden;
    for (int i = 0; i < session->OndergrondCount(); ++i)
      ondergronden.Add(session->GetOndergrond(i));
    ondergronden.SortByName();
    for (TNamedIdObject* o : ondergronden)
      SetItemObject(new QListWidgetItem(ToQString(o->GetName()), lbOndergrond), o);
  }
  if (lbOndergrond->count() > 0) lbOndergrond->setCurrentRow(0);
  LaadDialoogBounds(*this);
  const int result = ShowModal();
  // The bounds are kept after a cancel too.
  SaveBounds();
  return result;
}

// The prefix letter stands directly before the typed code: "N" and "12A" give "N12A".
std::string TNieuwSysteemForm::GetCode() const {
  return FromQString(edNieuwBouw->text() + edCode->text());
}

std::string TNieuwSysteemForm::GetOmschrijving() const {
  return TrimText(FromQString(edOmschrijving->text()));
}

Tondergrond* TNieuwSysteemForm::GetOndergrond() const {
  QListWidgetItem* item = lbOndergrond->currentItem();
  return item != nullptr ? dynamic_cast<Tondergrond*>(ItemObject(item)) : nullptr;
}

// Every refusal is shown, one message after the other, before the dialog returns to the user.
// Without a lookup no code counts as existing, so the other checks still run.
void TNieuwSysteemForm::done(int result) {
  if (!Cancelled() && result != 0) {
    const auto fouten = NieuwSysteemFouten(
        FromQString(edNieuwBouw->text()), FromQString(edCode->text()),
        FromQString(edOmschrijving->text()),
        codeBestaat_ ? codeBestaat_ : [](const std::string&) { return false; },
        KolomLengte(edCode));
    for (const std::string& fout : fouten)
      ShowMessageBeep(fout);
    if (!fouten.empty()) return;
  }
  TZylbaseDialogCancelOkForm::done(result);
}

// ---- TeditSysteemForm ----

TeditSysteemForm::TeditSysteemForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      edCode(new QLineEdit(TopPanel())),
      edOmschrijving(new QLineEdit(TopPanel())),
      pnlWaarschuwing(new QWidget(TopPanel())),
      lblWaarschuwing(new QLabel(pnlWaarschuwing)),
      reLangtekst(new QTextEdit(TopPanel())),
      menu(new QMenuBar(this)) {
  auto* lblCode = new QLabel(QStringLiteral("Code"), TopPanel());
  auto* lblOms = new QLabel(QStringLiteral("Omschrijving"), TopPanel());
  lblCode->setGeometry(10, 30, 90, 22);
  lblOms->setGeometry(10, 58, 90, 22);
  edCode->setObjectName(QStringLiteral("edCode"));
  edOmschrijving->setObjectName(QStringLiteral("edOmschrijving"));
  GeefKolomGrens(edCode, {"Systeem.code"});
  GeefKolomLengte(edOmschrijving, {"Systeem.kortTekst"});
  edCode->setGeometry(100, 30, 150, 24);
  edOmschrijving->setGeometry(100, 58, 420, 24);
  pnlWaarschuwing->setObjectName(QStringLiteral("pnlWaarschuwing"));
  pnlWaarschuwing->setGeometry(260, 30, 260, 24);
  lblWaarschuwing->setGeometry(4, 2, 252, 20);
  lblWaarschuwing->setStyleSheet(QStringLiteral("color: red"));
  pnlWaarschuwing->hide();
  reLangtekst->setObjectName(QStringLiteral("reLangtekst"));
  reLangtekst->setGeometry(10, 90, 510, 280);
  Guarded::connect(edCode, &QLineEdit::textChanged, this, [this] { CodeGewijzigd(); });

  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  // Printing takes the document from the editor, so edits that are not yet stored are printed as
  // well.
  bestand
      ->addAction(QStringLiteral("Print"), this,
                  [this] { PrintDocument(this, *reLangtekst->document()); })
      ->setShortcut(QKeySequence::Print);
  bestand->addAction(QStringLiteral("Printvoorbeeld op scherm"), this,
                     [this] { PrintDocumentPreview(this, *reLangtekst->document()); });
  bestand->addSeparator();
  // Closing by the menu or Ctrl+W runs the Ok action, so it goes through the code check in done()
  // and does not drop the edits.
  QAction* sluiten =
      bestand->addAction(QStringLiteral("Sluiten"), this, [this] { actOkExecute(); });
  sluiten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  addAction(sluiten);
  QMenu* bewerken = menu->addMenu(QStringLiteral("Bewerken"));
  bewerken->addAction(QStringLiteral("Kopiëren"), reLangtekst, &QTextEdit::copy);
  bewerken->addAction(QStringLiteral("Knippen"), reLangtekst, &QTextEdit::cut);
  bewerken->addAction(QStringLiteral("Alles selecteren"), reLangtekst, &QTextEdit::selectAll);
  bewerken->addAction(QStringLiteral("Plakken"), reLangtekst, &QTextEdit::paste);
  // The menus collected here change the text and are hidden by Execute in a read-only view;
  // "Bestand" is left out, so printing and closing remain possible.
  bewerkMenus_.push_back(bewerken);
  QMenu* invoegen = menu->addMenu(QStringLiteral("Invoegen"));
  invoegen->addAction(QStringLiteral("Symbool..."), this,
                      [this] { SymboolDialoog(this, reLangtekst); });
  invoegen->addAction(QStringLiteral("Plaatje van bestand"), this,
                      [this] { PlaatjeVanBestand(this, reLangtekst, QString()); });
  invoegen->addAction(QStringLiteral("Tabel"), this, [this] { TabelDialoog(this, reLangtekst); });
  bewerkMenus_.push_back(invoegen);
  QMenu* format = menu->addMenu(QStringLiteral("Format"));
  format->addAction(QStringLiteral("Font..."), this,
                    [this] { LettertypeDialoog(this, reLangtekst); });
  VoegOpmaakDialogenToe(format, this, [this] { return reLangtekst; });
  bewerkMenus_.push_back(format);
  (new TContextPopUp(this))->Attach(reLangtekst, nullptr);
  SetDesign(530, 380, 41);
}

// Works on a clone and assigns it back over the system only after an Ok in a writable dialog, so a
// cancel leaves the original untouched. The clone is given the system's own ID, because the whole
// object is assigned back.
int TeditSysteemForm::Execute(TSysteem& systeem, bool readOnly, TCodeBestaat codeBestaat) {
  codeBestaat_ = std::move(codeBestaat);
  std::unique_ptr<TSysteem> kopie(static_cast<TSysteem*>(systeem.Clone().release()));
  kopie->SetID(systeem.GetID());
  SetReadOnly(readOnly);
  CancelButton()->setVisible(!readOnly);
  edCode->setReadOnly(readOnly);
  edOmschrijving->setReadOnly(readOnly);
  reLangtekst->setReadOnly(readOnly);
  for (QMenu* m : bewerkMenus_)
    m->menuAction()->setVisible(!readOnly);
  // The code the system came in with, kept so that CodeGewijzigd does not warn about the system's
  // own code.
  startCode_ = TrimUpper(kopie->GetCode());
  {
    // Filling the fields must not count as typing: without the blockers CodeGewijzigd would run on
    // the stored code. The caption it would have set is therefore set by hand below.
    const QSignalBlocker b1(edCode), b2(edOmschrijving);
    edCode->setText(ToQString(kopie->GetCode()));
    edOmschrijving->setText(ToQString(kopie->GetName()));
    try {
      ShowRtfTextQuiet(reLangtekst, kopie->GetLangtekst());
    } catch (const ERtfError&) {
      // A long text that cannot be read as RTF is shown as plain text; after an Ok it is stored as
      // RTF like any other.
      reLangtekst->setPlainText(ToQString(kopie->GetLangtekst()));
    }
  }
  ZetCaption();
  LaadDialoogBounds(*this);
  const int result = ShowModal();
  SaveBounds();
  if (!Cancelled() && !readOnly) {
    kopie->SetCode(FromQString(edCode->text()));
    kopie->SetName(FromQString(edOmschrijving->text()));
    kopie->SetLangtekst(WriteRtf(*reLangtekst->document()));
    systeem.Assign(kopie.get());
  }
  return result;
}

// Only the field's own rules can refuse the Ok here, and a read-only view or a cancel skips them.
// A code that another system already has is no refusal; CodeGewijzigd warns of it while typing.
void TeditSysteemForm::done(int result) {
  if (!Cancelled() && result == mrOk && !GetReadOnly()) {
    // A code longer than its column holds stays in the field to be mended.
    const std::string fout =
        CheckCodeVeld(TrimUpper(FromQString(edCode->text())), KolomLengte(edCode));
    if (!fout.empty()) {
      ShowMessageBeep(fout);
      edCode->setFocus();
      return;
    }
  }
  TZylbaseDialogCancelOkForm::done(result);
}

void TeditSysteemForm::ZetCaption() {
  const std::string code = TrimUpper(FromQString(edCode->text()));
  setWindowTitle(ToQString(code.empty() ? std::string("Bewerken van onbekend systeem")
                                        : Format("Bewerken van systeem %s", code)));
  // The title has just been set afresh, so the suffix has to be added again on every call.
  if (GetReadOnly()) AddReadOnlySuffix();
}

// Runs on every change of the code, so it beeps at each change that still leaves another system's
// code in the field. Without a lookup the warning never shows.
void TeditSysteemForm::CodeGewijzigd() {
  const bool bestaat =
      codeBestaat_ && EditCodeBestaatAl(FromQString(edCode->text()), startCode_, codeBestaat_);
  if (bestaat) {
    lblWaarschuwing->setText(QStringLiteral("Er is al een systeem met deze code"));
    SessionBeep();
  }
  pnlWaarschuwing->setVisible(bestaat);
  ZetCaption();
}

// ---- TkopieerSysteemForm ----

TkopieerSysteemForm::TkopieerSysteemForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      edCode(new QLineEdit(TopPanel())),
      edBeschrijving(new QLineEdit(TopPanel())),
      cbBewerkingen(new QCheckBox(QStringLiteral("kopiëer bewerkingen"))),
      cbLangtekst(new QCheckBox(QStringLiteral("kopieer langtekst"))) {
  auto* lblCode = new QLabel(QStringLiteral("Code"), TopPanel());
  auto* lblBeschr = new QLabel(QStringLiteral("Beschrijving"), TopPanel());
  lblCode->setGeometry(10, 10, 90, 22);
  lblBeschr->setGeometry(10, 40, 90, 22);
  edCode->setObjectName(QStringLiteral("edCode"));
  edBeschrijving->setObjectName(QStringLiteral("edBeschrijving"));
  GeefKolomGrens(edCode, {"Systeem.code"});
  GeefKolomLengte(edBeschrijving, {"Systeem.kortTekst"});
  edCode->setGeometry(100, 10, 150, 24);
  edBeschrijving->setGeometry(100, 40, 300, 24);
  auto* groep = new QGroupBox(QStringLiteral("Kopiëren"), TopPanel());
  groep->setGeometry(100, 72, 300, 70);
  auto* layout = new QVBoxLayout(groep);
  // Both boxes were made without a parent; adding them to the group's layout gives them one, and
  // with it an owner.
  layout->addWidget(cbBewerkingen);
  layout->addWidget(cbLangtekst);
  QAction* sluit = new QAction(this);
  sluit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  Guarded::connect(sluit, &QAction::triggered, this, [this] { actOkExecute(); });
  addAction(sluit);
  SetDesign(420, 160, 41);
}

// Fills doel from bron according to the two ticks, and only after mrOk; until then doel is
// untouched. Substrate, name and code are always set, the operations and the long text only when
// ticked.
int TkopieerSysteemForm::Execute(const std::string& caption, TSysteem& bron,
                                 TCodeBestaat codeBestaat, TSysteem& doel) {
  codeBestaat_ = std::move(codeBestaat);
  edBeschrijving->setText(ToQString(bron.GetName()));
  // The proposal is the source's code with a marker behind it, so "N12" shows as "N12..?".
  edCode->setText(ToQString(bron.GetCode() + "..?"));
  setWindowTitle(ToQString(caption));
  LaadDialoogBounds(*this);
  TMemento& m = *Memento();
  // The two ticks live in the first bool list of the settings, operations first and long text
  // second. A missing list or one of another length is replaced by both on.
  if (m.BoolListCount() < 1 || m.BoolList(0)->Count() != 2)
    SetMementoBoolList(m, 0, TBoolList{true, true});
  cbBewerkingen->setChecked(m.BoolList(0)->Get(0));
  cbLangtekst->setChecked(m.BoolList(0)->Get(1));
  const int result = ShowModal();
  SaveBounds();
  // The ticks are remembered before the result is looked at, so a cancelled dialog keeps them too.
  SetMementoBoolList(m, 0, TBoolList{cbBewerkingen->isChecked(), cbLangtekst->isChecked()});
  if (result != mrOk) return result;
  doel.SetCode(TrimUpper(FromQString(edCode->text())));
  doel.SetOndergrond(bron.GetOndergrond());
  doel.SetName(FromQString(edBeschrijving->text()));
  // doel is emptied before the copies go in, so it ends up with the source's operations or with
  // none.
  doel.RemoveAllBewerkingen(false);
  doel.EnsureBewerkingenGeladen();
  if (cbBewerkingen->isChecked())
    for (int i = 0; i < bron.SysteemBewerkingCount(); ++i) {
      // Each operation is cloned, since both systems need an object of their own; the clone is
      // pointed at doel before it is added.
      auto* kopie = static_cast<TSysteemBewerking*>(bron.GetSysteemBewerking(i)->Clone().release());
      kopie->SetOwnerUnchecked(&doel);
      doel.AddSysteemBewerking(kopie, true);
    }
  if (cbLangtekst->isChecked()) doel.SetLangtekst(bron.GetLangtekst());
  return result;
}

void TkopieerSysteemForm::done(int result) {
  if (!Cancelled() && result == mrOk) {
    const std::string fout = KopieSysteemFout(
        FromQString(edCode->text()),
        codeBestaat_ ? codeBestaat_ : [](const std::string&) { return false; },
        KolomLengte(edCode));
    if (!fout.empty()) {
      ShowMessageBeep(fout);
      edCode->setFocus();
      return;
    }
  }
  TZylbaseDialogCancelOkForm::done(result);
}
