/*
 * Shows one profile at a time, picked in a combo box, with its lines in a four-column grid, and
 * lets the user make, copy, empty, delete and rename profiles or give a line another article.
 * Execute stores the handler and the shown profile, fills combo and grid, and runs the form
 * modally. The actions change the data through the handler or the profile and then refill through
 * VulCombo and VulRegels, which both end in UpdateActies. Grid rows hold bare pointers to the
 * lines, so the current line is read through HuidigeRegel, which checks the pointer against the
 * shown profile.
 */
#include "UI/kies/profielenFormU.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylLists.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/kies/core/profielKeuzeU.h"
#include "UI/kies/kiesBouwdeelFormsU.h"
#include "UI/kies/kiesIDObjectFormU.h"
#include "UI/kies/kiesSysteemBewerkingU.h"
#include "classes/bewerkingU.h"
#include "classes/normBoekU.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {

// Column numbers 0 to 3 of the grid. The captions in the constructor and the widths in Execute
// follow this same order, so a column moved here must move there too.
enum : int { kolBewerking, kolBouwdeel, kolOndergrond, kolArtikel };

// Ties the wait cursor to a scope. Qt stacks override cursors, so each set needs its own restore;
// the destructor gives it on an early return or an exception as well.
class TProfielWachtCursor {
 public:
  TProfielWachtCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TProfielWachtCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TprofielenForm::TprofielenForm(QWidget* owner)
    : TZylBaseForm(owner),
      cbProfielen(new QComboBox(this)),
      lblOmschrijving(new QLabel(this)),
      EditMenuName(new TZylBitButton(this)),
      EditOmschrijving(new TZylBitButton(this)),
      grProfielRegels(new TSortGrid(this)),
      lblNaam_(new QLabel(QStringLiteral("Naam"), this)),
      lblOmschrijvingKop_(new QLabel(QStringLiteral("Omschrijving"), this)),
      gbProfiel_(new QGroupBox(QStringLiteral("Profiel"), this)),
      gbProfielRegel_(new QGroupBox(QStringLiteral("Profielregel"), this)) {
  setWindowTitle(QStringLiteral("Profielen"));
  cbProfielen->setObjectName(QStringLiteral("cbProfielen"));
  for (TZylBitButton* b : {EditMenuName, EditOmschrijving}) {
    b->setText(QStringLiteral("Edit menu"));
    b->setToolTip(QStringLiteral("Bewerk de naam of de beschrijving van het profiel"));
    b->resize(90, 24);
  }
  Guarded::connect(EditMenuName, &QAbstractButton::clicked, this, [this] { BewerkProfiel(true); });
  Guarded::connect(EditOmschrijving, &QAbstractButton::clicked, this,
                   [this] { BewerkProfiel(false); });
  // The activated signal comes only from a choice by the user, so selecting an item from code, as
  // KiesProfiel itself does, doesn't come back in here. An item without a Tprofiel gives nullptr,
  // which KiesProfiel ignores.
  Guarded::connect(cbProfielen, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    KiesProfiel(dynamic_cast<Tprofiel*>(ComboItemObject(cbProfielen, index)), true);
  });
  // Makes an action and a button with the same object name. The parent decides the button's place:
  // resizeEvent stacks the buttons it finds in each group box, so a new button in a group needs no
  // layout code of its own.
  auto actie = [this](const char* naam, const char* caption, const char* hint,
                      std::function<void()> handler, QWidget* groep) {
    QAction* a = NamedAction(*this, acties_, naam, caption, hint, std::move(handler));
    auto* knop = new TZylBitButton(groep);
    knop->setObjectName(QString::fromUtf8(naam));
    knop->SetAction(a);
    knop->resize(100, 28);
    return a;
  };
  actie(
      "Nieuw", "Nieuw", "Maak een nieuw profiel", [this] { Nieuw(); }, gbProfiel_);
  actie(
      "Kopieer", "Kopieer", "Kopiëer een profiel inclusief zijn inhoud", [this] { Kopieer(); },
      gbProfiel_);
  actie(
      "VerwijderProfiel", "Verwijder", "Verwijder hele profiel", [this] { VerwijderProfiel(); },
      gbProfiel_);
  actie(
      "MaakLeeg", "Maak leeg", "Verwijder alle profielregels, maar laat het lege profiel staan",
      [this] { MaakLeeg(); }, gbProfiel_);
  actie(
      "VerwijderRegel", "Verwijder", "Verwijder deze regel van het profiel",
      [this] { VerwijderRegel(); }, gbProfielRegel_);
  QAction* sluiten = actie(
      "Sluiten", "Sluiten", "",
      [this] {
        // The handler is updated before the modal result ends the dialog.
        SlaHandlerOp();
        SetModalResult(mrOk);
      },
      this);
  sluiten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  // Added to the form itself so that Ctrl+W works wherever the focus is in the window.
  addAction(sluiten);

  toolbar_ = new QToolBar(this);
  for (const char* naam : {"Nieuw", "Kopieer", "VerwijderProfiel"})
    toolbar_->addAction(Actie(naam));
  menu_ = new QMenuBar(this);
  menu_->addMenu(QStringLiteral("Bestand"))->addAction(sluiten);
  QMenu* profielen = menu_->addMenu(QStringLiteral("Profielen"));
  for (const char* naam : {"Nieuw", "MaakLeeg", "VerwijderProfiel"})
    profielen->addAction(Actie(naam));
  menu_->addMenu(QStringLiteral("ProfielRegel"))->addAction(Actie("VerwijderRegel"));

  grProfielRegels->setObjectName(QStringLiteral("grProfielRegels"));
  SetTag(grProfielRegels, 19);
  grProfielRegels->SetReadOnlyColor(0xB0FFFF);
  grProfielRegels->SetColCount(4);
  const char* koppen[] = {"Bewerking", "Bouwdeel", "Ondergrond", "Artikel"};
  for (int c = 0; c < 4; ++c)
    grProfielRegels->SetCells(c, 0, koppen[c]);
  // Only the article cells of the line rows can be edited; row 0 holds the captions.
  grProfielRegels->OnIsEditable = [](QObject*, int col, int row, bool& canEdit) {
    canEdit = col == kolArtikel && row > 0;
  };
  grProfielRegels->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState,
                                            TFormatOptions& format, TEditorKind& kind) {
    if (row < 1) return;
    if (col == kolArtikel) kind = ekEllipsis;
    // The current line's article in white on the selection's colour, as the
    // selected cells are drawn: on the cell's own white it was unreadable.
    const bool huidig = col == kolArtikel && row == grProfielRegels->Row();
    format.Font.Color = huidig ? clWhiteColor : clBlack;
    if (huidig) format.Brush.Color = grProfielRegels->selColor();
  };
  grProfielRegels->OnSetEllipsis = [this](QObject*, int, int row) { KiesArtikel(row); };
  // Whether a line can be removed depends on the current row, so the actions are judged again
  // after a click.
  grProfielRegels->OnClick = [this](QObject*) { UpdateActies(); };
  // Comes last, when the menu, toolbar and buttons that resizeEvent places all exist.
  resize(760, 520);
}

// Execute unregisters too, but an exception on its way out would skip that; the observer's
// callbacks capture this form and must not outlive it.
TprofielenForm::~TprofielenForm() {
  if (auto* session = gSessionRoles.programSession) session->ArtikelObserver().Unregister(this);
}

// Finds an action by object name or by caption, the first match winning. Two actions share the
// caption "Verwijder", so use the object names for those. An unknown name gives nullptr, which
// UpdateActies doesn't check: rename an action there as well.
QAction* TprofielenForm::Actie(const std::string& naam) const {
  for (QAction* a : acties_)
    if (FromQString(a->objectName()) == naam || FromQString(a->text()) == naam) return a;
  return nullptr;
}

// A given profile is shown without being made the handler's active one; only KiesProfiel and Nieuw
// do that. The result is that of the modal run, mrOk after "Sluiten".
int TprofielenForm::Execute(TprofielHandler& handler, Tprofiel* profiel) {
  {
    TProfielWachtCursor wacht;
    // Article changes reported while the form is open refill the grid, as its cells hold copies of
    // the article names.
    if (auto* session = gSessionRoles.programSession)
      session->ArtikelObserver().Register(
          this, [this](TArtikel&) { VulRegels(); }, [this](TArtikel&) { VulRegels(); });
  }
  handler_ = &handler;
  profiel_ = profiel != nullptr ? profiel : handler.GetActiefProfiel();
  LoadSettings();
  // The order matters: the bounds give the form its size, the layout derives the grid's width from
  // that, and only then can the columns be set.
  if (MementoFloatShapeIs(*Memento(), {4})) LoadBounds();
  SchikVoorKolommen(*this);
  LoadGridColumns(grProfielRegels, {30, 25, 15, 30}, true);
  SetMenuImages(menu_);
  VulCombo();
  VulRegels();
  const int result = ShowModal();
  if (auto* session = gSessionRoles.programSession) session->ArtikelObserver().Unregister(this);
  SaveGridColumns(grProfielRegels);
  SaveBounds();
  return result;
}

// Rebuilds the combo from the handler's profiles, sorted by name in a list of its own. The blocker
// keeps the signals of clearing and adding from reaching the form's handlers.
void TprofielenForm::VulCombo() {
  const QSignalBlocker blok(cbProfielen);
  cbProfielen->clear();
  TNamedIDlist namen;
  for (int i = 0; i < handler_->AantalProfielen(); ++i)
    namen.Add(handler_->GetProfiel(i));
  namen.SortByName();
  for (TNamedIdObject* p : namen)
    AddComboItem(cbProfielen, p->GetName(), p);
  // Without a profile to show none is chosen (the combo would show its
  // first one as if it were).
  if (!SelectComboBoxObject(cbProfielen, profiel_)) cbProfielen->setCurrentIndex(-1);
  UpdateActies();
}

// Refills the grid and the description from profiel_; without a profile both become empty. It
// doesn't use the handler.
void TprofielenForm::VulRegels() {
  grProfielRegels->BeginUpdate();
  const int n = profiel_ != nullptr ? profiel_->AantalRegels() : 0;
  lblOmschrijving->setText(profiel_ != nullptr ? ToQString(profiel_->GetOmschrijving()) : "");
  // One caption row plus the lines, but at least two rows: 3 lines give 4 rows, 0 lines still give
  // 2. That spare row 1 would keep the text and pointer of an earlier profile, hence the clearing
  // before the loop.
  grProfielRegels->SetRowCount(std::max(2, n + 1));
  for (int c = 0; c < 4; ++c)
    grProfielRegels->SetCells(c, 1, "");
  grProfielRegels->SetRowObject(1, nullptr);
  for (int i = 0; i < n; ++i) {
    TProfielRegel* regel = profiel_->GetRegel(i);
    ZYL_ASSERT(regel->GetArtikel() != nullptr, "profielregel zonder artikel");
    grProfielRegels->SetRowObject(i + 1, regel);
    grProfielRegels->SetCells(kolBewerking, i + 1, regel->GetBewerking()->GetName());
    grProfielRegels->SetCells(kolBouwdeel, i + 1, regel->GetBouwdeel()->GetName());
    // A bouwdeel may have no ondergrond; its cell then stays empty.
    grProfielRegels->SetCells(kolOndergrond, i + 1,
                              regel->GetBouwdeel()->GetOndergrond() != nullptr
                                  ? regel->GetBouwdeel()->GetOndergrond()->GetName()
                                  : "");
    grProfielRegels->SetCells(kolArtikel, i + 1, regel->GetArtikel()->GetName());
  }
  grProfielRegels->EndUpdate();
  UpdateActies();
}

// Must run after each change of profile, lines or current row. An empty profile can be copied or
// deleted but not emptied.
void TprofielenForm::UpdateActies() {
  const bool gekozen = profiel_ != nullptr && cbProfielen->currentIndex() >= 0;
  EditMenuName->setVisible(gekozen);
  EditOmschrijving->setVisible(gekozen);
  Actie("Kopieer")->setEnabled(gekozen);
  Actie("VerwijderProfiel")->setEnabled(gekozen);
  Actie("MaakLeeg")->setEnabled(profiel_ != nullptr && profiel_->AantalRegels() > 0);
  Actie("VerwijderRegel")->setEnabled(HuidigeRegel() != nullptr);
}

TProfielRegel* TprofielenForm::HuidigeRegel() const {
  // Switching the active profile unloads the lines of the one before, so a
  // row may still name a line that is gone: only the shown profile's count.
  if (profiel_ == nullptr) return nullptr;
  // The row's pointer is only compared, never followed, so a line that has been unloaded does no
  // harm here.
  const TObject* object = grProfielRegels->GetRowObject(grProfielRegels->Row());
  for (int i = 0; object != nullptr && i < profiel_->AantalRegels(); ++i)
    if (profiel_->GetRegel(i) == object) return profiel_->GetRegel(i);
  return nullptr;
}

// Before Execute there is no handler, and saving does nothing.
void TprofielenForm::SlaHandlerOp() {
  if (handler_ != nullptr) handler_->update();
}

bool TprofielenForm::GetModified() {
  return handler_ != nullptr && handler_->NeedsSaving();
}

bool TprofielenForm::SaveData() {
  SlaHandlerOp();
  return true;
}

// Makes the profile active before the refill, because the switch decides which profile's lines are
// loaded. The warning is for a choice by the user; Kopieer passes false.
void TprofielenForm::KiesProfiel(Tprofiel* profiel, bool waarschuw) {
  if (profiel == nullptr) return;
  handler_->SetActiefProfiel(profiel);
  profiel_ = profiel;
  SelectComboBoxObject(cbProfielen, profiel_);
  VulRegels();
  if (waarschuw)
    if (auto* session = gSessionRoles.programSession)
      session->CondWarnings().ShowCondWarning(5, this);
}

// The new profile belongs to this method until the dialog is confirmed, so cancelling simply drops
// it.
void TprofielenForm::Nieuw() {
  if (handler_ == nullptr) return;
  auto nieuw = std::make_unique<Tprofiel>();
  const std::string naam = NieuweProfielNaam(*handler_);
  nieuw->SetName(naam);
  nieuw->SetOmschrijving("Omschrijving van " + naam);
  TeditProfielForm edit(this);
  const int antwoord = edit.Execute(true, false, *nieuw);
  if (antwoord != mrOk && antwoord != mrYes) return;
  SlaHandlerOp();
  // The raw pointer is taken before the move, which leaves nieuw empty; from then on the handler
  // owns the profile.
  Tprofiel* p = nieuw.get();
  handler_->AddProfiel(std::move(nieuw));
  p->savenew();
  profiel_ = p;
  handler_->SetActiefProfiel(p);
  VulCombo();
  VulRegels();
  if (auto* session = gSessionRoles.programSession)
    session->CondWarnings().ShowCondWarning(1, this);
}

void TprofielenForm::Kopieer() {
  if (profiel_ == nullptr) return;
  // The lines are loaded first so that AssignDynamic has them to copy.
  profiel_->LaadRegels();
  auto kopie = std::make_unique<Tprofiel>();
  kopie->AssignDynamic(profiel_);
  kopie->SetName(KopieProfielNaam(*handler_, profiel_->GetName()));
  kopie->SetOmschrijving("omschrijving");
  Tprofiel* p = kopie.get();
  handler_->AddProfiel(std::move(kopie));
  p->savenew();
  profiel_ = p;
  // The combo must contain the copy before KiesProfiel can select it.
  VulCombo();
  KiesProfiel(p, false);
}

// CanDelete can refuse and supplies the message to show; only after that is the user asked.
void TprofielenForm::VerwijderProfiel() {
  if (profiel_ == nullptr) return;
  std::string melding;
  if (!profiel_->CanDelete(melding)) {
    ShowMessageBeep(melding);
    return;
  }
  if (AskYesNo("Profiel verwijderen",
               Format("Weet zeker dat u het profiel %s wilt verwijderen?", profiel_->GetName()),
               mrNo) != mrYes)
    return;
  handler_->VerwijderProfiel(profiel_);
  // profiel_ still points at the removed profile, so it is replaced before anything is refilled.
  // If no active profile is left, the combo shows none and the grid is empty.
  profiel_ = handler_->GetActiefProfiel();
  VulCombo();
  VulRegels();
}

void TprofielenForm::MaakLeeg() {
  if (profiel_ == nullptr || profiel_->AantalRegels() == 0) return;
  if (AskYesNo("Profiel leeg maken", "U gaat nu alle profielregels wissen. Wilt u doorgaan?",
               mrNo) != mrYes)
    return;
  // Runs from the last line to the first because removal shifts the later ones down: with 3 lines
  // it removes 2, 1, 0, where counting up would skip lines.
  for (int i = profiel_->AantalRegels() - 1; i >= 0; --i)
    profiel_->VerwijderRegel(profiel_->GetRegel(i), true);
  VulRegels();
}

void TprofielenForm::VerwijderRegel() {
  TProfielRegel* regel = HuidigeRegel();
  if (regel == nullptr) return;
  profiel_->VerwijderRegel(regel, true);
  VulRegels();
}

// Exactly one of the dialog's two flags is set: true edits the name, false the description.
void TprofielenForm::BewerkProfiel(bool naam) {
  if (profiel_ == nullptr) return;
  TeditProfielForm edit(this);
  const int antwoord = edit.Execute(naam, !naam, *profiel_);
  if (antwoord != mrOk && antwoord != mrYes) return;
  SlaHandlerOp();
  // A new name can change the sort order, so the combo is rebuilt; the lines are untouched and the
  // grid stays as it is.
  VulCombo();
  lblOmschrijving->setText(ToQString(profiel_->GetOmschrijving()));
}

void TprofielenForm::KiesArtikel(int row) {
  // HuidigeRegel reads the grid's current row, so the row whose button was pressed has to become
  // that first.
  if (row != grProfielRegels->Row()) grProfielRegels->SetRow(row);
  TProfielRegel* regel = HuidigeRegel();
  if (regel == nullptr) return;
  TArtikelGroepList groepen;
  {
    // The block ends the wait cursor before the chooser opens.
    TProfielWachtCursor wacht;
    NormBoek().GetArtikelGroepen(regel->GetBouwdeel(), regel->GetBewerking(), groepen);
  }
  TKiesArtikelForm2 kiezer(this);
  const int antwoord = kiezer.Execute(profiel_, regel->GetBewerking()->GetName(), true, groepen,
                                      regel->GetBouwdeel()->GetName());
  if (antwoord != mrOk || kiezer.SelectedArtikel() == nullptr) return;
  regel->SetArtikel(kiezer.SelectedArtikel());
  grProfielRegels->SetCells(kolArtikel, row, regel->GetArtikel()->GetName());
}

// Places everything by hand from the top down. With a menu of 22, a toolbar of 28 and fields of 24
// high, the name row starts at 54, the description at 84 and the grid at 116.
void TprofielenForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  const int boven = menu_->sizeHint().height();
  menu_->setGeometry(0, 0, width(), boven);
  const int balk = std::max(28, toolbar_->sizeHint().height());
  toolbar_->setGeometry(0, boven, width(), balk);
  // "Naam" and "Omschrijving" before their fields, as wide as the wider.
  const int regel = std::max(24, cbProfielen->sizeHint().height());
  // Left edge of the fields: with labels 40 and 80 wide it is 10 + 80 + 10 = 100, and both labels
  // get kop - 20 = 80.
  const int kop =
      10 + std::max(lblNaam_->sizeHint().width(), lblOmschrijvingKop_->sizeHint().width()) + 10;
  const int y0 = boven + balk + 4, y1 = y0 + regel + 6;
  lblNaam_->setGeometry(10, y0, kop - 20, regel);
  cbProfielen->setGeometry(kop, y0, 250, regel);
  EditMenuName->move(kop + 260, y0 + (regel - EditMenuName->height()) / 2);
  lblOmschrijvingKop_->setGeometry(10, y1, kop - 20, regel);
  EditOmschrijving->move(width() - EditOmschrijving->width() - 10,
                         y1 + (regel - EditOmschrijving->height()) / 2);
  lblOmschrijving->setGeometry(kop, y1, EditOmschrijving->x() - kop - 10, regel);
  // The groups of buttons in a column right of the grid, "Sluiten" below.
  const int titel = gbProfiel_->fontMetrics().height() + 8;
  int kolom = 0;
  // First pass: stack each group's buttons, fit the box around them and keep the widest in kolom.
  // The second pass needs that final width to make both boxes equal.
  for (QGroupBox* groep : {gbProfiel_, gbProfielRegel_}) {
    int breedte = groep->fontMetrics().horizontalAdvance(groep->title()) + 24;
    int h = titel;
    for (TZylBitButton* knop : groep->findChildren<TZylBitButton*>()) {
      breedte = std::max(breedte, knop->width() + 20);
      knop->move(10, h);
      h += knop->height() + 6;
    }
    groep->resize(breedte, h + 4);
    kolom = std::max(kolom, breedte);
  }
  // In a form 760 wide with a column of 120, the buttons start at 630 and the grid is 610 wide
  // from x = 10, which leaves 10 between them.
  const int knoppenX = width() - kolom - 10;
  int y = y1 + regel + 8;
  for (QGroupBox* groep : {gbProfiel_, gbProfielRegel_}) {
    groep->setGeometry(knoppenX, y, kolom, groep->height());
    y += groep->height() + 8;
  }
  // The action has this object name too; asking for the button type finds the button.
  if (auto* sluiten = findChild<TZylBitButton*>(QStringLiteral("Sluiten")))
    sluiten->move(knoppenX + (kolom - sluiten->width()) / 2, y);
  grProfielRegels->setGeometry(10, y1 + regel + 8, knoppenX - 20, height() - (y1 + regel + 8) - 10);
}
