/*
 * Shows the session's systems in a grid and the operations of the selected one in a list, and lets
 * the user add, copy, move and delete them by button or by dragging. The selected grid row is the
 * one source of the current system: the row objects point at the session's systems, and the list
 * items at that system's operations. Whatever changes these must therefore refill the views, with
 * VulGrid for systems and VulBewerkingen for operations. Drags between the list, the pinboard, the
 * bin and the chooser pass through eventFilter or the bin's handlers, which hand the source widget
 * to a Drop method. Work that must wait until the running event is finished goes through Post, and
 * done() stores the systems when the form closes.
 */
#include "UI/systemen/systemenFormU.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "All/invoerU.h"
#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylLists.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/baseForms/hintFormU.h"
#include "UI/baseForms/trashFormU.h"
#include "UI/kies/kiesSysteemBewerkingU.h"
#include "UI/systemen/systeemDialogenU.h"
#include "classes/namedLiSearcher.h"
#include "classes/systeemU.h"
#include "compon/SortGrid.h"
#include "compon/controlDrag.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {

// The grid's columns in order; VulGrid and the column widths count on exactly these three.
enum : int { kolSysCode, kolSysOndergrond, kolSysInhoud };

// Called while the form's members are set up, so the form cannot be made without a session, and
// session_ can be a plain reference.
TSessionRecords& SystemenSessie() {
  auto* session = gSessionRoles.records;
  ZYL_ASSERT(session != nullptr, "geen catalogus voor de systemen");
  return *session;
}

// The pinboard drawn empty or with notes pinned on it.
QPixmap PrikbordPlaatje(bool vol) {
  QPixmap pm(48, 40);
  // A new pixmap holds undefined pixels, so it is cleared before the board is drawn.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(QColor(110, 70, 30), 2));
  p.setBrush(QColor(205, 160, 100));
  p.drawRect(3, 3, 42, 34);
  if (vol) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(255, 255, 170));
    p.drawRect(9, 8, 14, 12);
    p.setBrush(QColor(200, 230, 255));
    p.drawRect(25, 14, 14, 12);
    p.setBrush(Qt::red);
    // The pins are drawn last, over the notes, halfway their width: 9 + 14 / 2 = 16 and 25 + 14 /
    // 2 = 32.
    p.drawEllipse(QPoint(16, 9), 2, 2);
    p.drawEllipse(QPoint(32, 15), 2, 2);
  }
  return pm;
}

}  // namespace

TsystemenForm::TsystemenForm(QWidget* owner)
    : TZylBaseForm(owner),
      grSystemen(new TSortGrid(this)),
      lbBewerkingen(new QListWidget(this)),
      imgPrikbordLeeg(new QLabel(this)),
      imgPrikbordVol(new QLabel(this)),
      prullenbak(new TTrashForm(this)),
      prikbordHint(new THintform(this)),
      menu(new QMenuBar(this)),
      toolbar(new QToolBar(this)),
      session_(SystemenSessie()),
      pnlZoek_(new QWidget(this)),
      pnlPrikbord_(new QWidget(this)),
      gbBewerkingen_(new QGroupBox(QStringLiteral("Bewerkingen"), this)),
      gbBewerking_(new QGroupBox(QStringLiteral("Bewerking"), this)),
      gbSysteem_(new QGroupBox(QStringLiteral("Systeem"), this)) {
  zoek_ = new TzoekForm(this, pnlZoek_, nullptr, TNamedListSearcher::StaticClass());
  zoek_->move(0, 0);
  zoek_->show();

  grSystemen->setObjectName(QStringLiteral("grSystemen"));
  SetTag(grSystemen, 5);
  grSystemen->SetOptions(grSystemen->Options() | goRowSelect);
  grSystemen->SetColCount(3);
  grSystemen->SetDragMode(dmAutomatic);
  // Row 0 holds the headings and keeps its own format. Selection goes before origin, so a selected
  // user system looks like any other selected row; an empty row is white.
  grSystemen->OnGetCellFormat = [this](QObject*, int, int row, TGridDrawState state,
                                       TFormatOptions& format, TEditorKind&) {
    if (row < 1) return;
    auto* s = dynamic_cast<TSysteem*>(grSystemen->GetRowObject(row));
    if ((state & gdSelected) != 0) {
      format.Brush.Color = grSystemen->selColor();
      format.Font.Color = clWhiteColor;
    } else {
      format.Brush.Color =
          s != nullptr && s->GetOrigin() == OriginGebruiker ? GebruikersItemKleur() : clWhiteColor;
    }
  };
  grSystemen->OnRowSelected = [this](QObject*) { SysteemGekozen(); };
  grSystemen->OnDblClick = [this](QObject*) { ExtraInfo(); };
  grSystemen->OnEndDrag = [this](QObject*, QObject*, int, int) { prullenbak->ShowClosed(); };

  lbBewerkingen->setObjectName(QStringLiteral("lbBewerkingen"));
  lbBewerkingen->setParent(gbBewerkingen_);
  (new QVBoxLayout(gbBewerkingen_))->addWidget(lbBewerkingen);
  lbBewerkingen->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbBewerkingen->viewport()->setAcceptDrops(true);
  // An item view gets its mouse and drag events on its viewport, so the filter and the drop
  // setting belong there and not on the list itself.
  lbBewerkingen->viewport()->installEventFilter(this);

  imgPrikbordLeeg->setObjectName(QStringLiteral("imgPrikbordLeeg"));
  imgPrikbordVol->setObjectName(QStringLiteral("imgPrikbordVol"));
  imgPrikbordLeeg->setPixmap(PrikbordPlaatje(false));
  imgPrikbordVol->setPixmap(PrikbordPlaatje(true));
  // Only one of the two pictures is visible at a time, so both must take drops. Mouse tracking
  // brings moves without a pressed button, which the hint depends on.
  for (QLabel* img : {imgPrikbordLeeg, imgPrikbordVol}) {
    img->setParent(pnlPrikbord_);
    img->setAcceptDrops(true);
    img->setMouseTracking(true);
    img->installEventFilter(this);
  }
  // The bin is a form; the plain widget flag embeds it in the panel instead of leaving it a
  // window.
  prullenbak->setParent(pnlPrikbord_, Qt::Widget);
  // The bin takes every drag that hovers over it; DropInPrullenbak decides by the source whether
  // anything happens.
  prullenbak->SetDropHandlers([](QDragMoveEvent*) { return true; },
                              [this](QDropEvent* e) {
                                QObject* bron = ControlDragSource(e);
                                ControlDragTaken(e, prullenbak);
                                DropInPrullenbak(bron != nullptr ? bron : e->source());
                              });
  // The panel is watched as well, so that the hint disappears when the mouse leaves the picture
  // for the space around it.
  pnlPrikbord_->installEventFilter(this);
  pnlPrikbord_->setMouseTracking(true);
  prikbordHint->hide();

  // The names given here are keys: the toolbar, the menus, UpdateActies and the button lookups
  // below use them literally, and an unknown name gives a null pointer there.
  MaakActie("actNieuweBewerking", "Nieuw", "Nieuwe bewerking", [this] { NieuweBewerking(); });
  MaakActie("KopieerBewerking", "Kopiëer", "Kopiëer bewerking", [this] { KopieerBewerking(); });
  MaakActie("WisBewerking", "Verwijder", "Verwijder bewerking voor dit systeem",
            [this] { WisBewerking(); });
  MaakActie("NieuwSysteem", "Nieuw", "Nieuw systeem", [this] { NieuwSysteem(); });
  MaakActie("KopierSysteem", "Kopiëer", "Kopiëer systeem", [this] { KopieerSysteem(); });
  MaakActie("WisSysteem", "Verwijder", "Wis systeem", [this] { WisSysteem(); });
  MaakActie("ExtraInfo", "Extra info", "Extra informatie van huidig systeem",
            [this] { ExtraInfo(); });
  MaakActie("Afsluiten", "Sluit", "Dit scherm sluiten en wijzigingen opslaan", [this] {
    SetModalResult(mrOk);
  })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  addAction(Actie("Afsluiten"));
  for (const char* naam : {"NieuwSysteem", "KopierSysteem", "WisSysteem", "ExtraInfo",
                           "actNieuweBewerking", "KopieerBewerking", "WisBewerking"})
    toolbar->addAction(Actie(naam));
  // Each group's buttons under its caption, so that the two "Nieuw",
  // "Kopiëer" and "Verwijder" say what they act on.
  auto* bewerkingKnoppen = new QHBoxLayout(gbBewerking_);
  for (const char* naam : {"actNieuweBewerking", "KopieerBewerking", "WisBewerking"}) {
    // Action and button carry the same object name; the type in findChild picks the button.
    auto* knop = findChild<TZylBitButton*>(naam);
    knop->setParent(gbBewerking_);
    bewerkingKnoppen->addWidget(knop);
  }
  auto* systeemKnoppen = new QGridLayout(gbSysteem_);
  int plek = 0;
  for (const char* naam : {"NieuwSysteem", "KopierSysteem", "WisSysteem", "ExtraInfo"}) {
    auto* knop = findChild<TZylBitButton*>(naam);
    knop->setParent(gbSysteem_);
    // Two buttons a row: the fourth, with plek 3, lands in row 1, column 1.
    systeemKnoppen->addWidget(knop, plek / 2, plek % 2);
    ++plek;
  }
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  bestand->addAction(Actie("Afsluiten"));
  QMenu* systeem = menu->addMenu(QStringLiteral("Systeem"));
  for (const char* naam : {"NieuwSysteem", "KopierSysteem", "WisSysteem", "ExtraInfo"})
    systeem->addAction(Actie(naam));
  QMenu* bewerking = menu->addMenu(QStringLiteral("Bewerking"));
  for (const char* naam : {"actNieuweBewerking", "KopieerBewerking", "WisBewerking"})
    bewerking->addAction(Actie(naam));
  // The lambda is called on the spot, so help is the button it returns. The click handler copies
  // context, as it outlives the call.
  auto* help = [this](int context, const char* naam) {
    auto* knop = new TZylBitButton(pnlPrikbord_);
    knop->setObjectName(QString::fromUtf8(naam));
    knop->setText(QStringLiteral("?"));
    knop->resize(22, 22);
    Guarded::connect(knop, &QAbstractButton::clicked, this, [context] {
      if (auto* session = gSessionRoles.programSession) session->ShowHelp(context);
    });
    return knop;
  }(32, "btnHelpPrullenbak");
  help->move(140, 0);
  auto* helpPrikbord = new TZylBitButton(pnlPrikbord_);
  helpPrikbord->setObjectName(QStringLiteral("btnHelpPrikbord"));
  helpPrikbord->setText(QStringLiteral("?"));
  helpPrikbord->resize(22, 22);
  Guarded::connect(helpPrikbord, &QAbstractButton::clicked, this, [] {
    if (auto* session = gSessionRoles.programSession) session->ShowHelp(37);
  });
  helpPrikbord->move(200, 0);
  resize(900, 560);
}

TsystemenForm::~TsystemenForm() {
  // A chooser that is still open goes first, while the members its callback works with still
  // exist.
  if (kiezer_ != nullptr) delete kiezer_;
}

// Makes an action and a button bound to it under one name and keeps the action for Actie(). The
// button starts as a child of the form; the constructor moves it into a group, except for
// "Afsluiten", which resizeEvent places.
QAction* TsystemenForm::MaakActie(const char* naam, const char* caption, const char* hint,
                                  std::function<void()> handler) {
  QAction* a = BaseActions()->AddAction(naam, caption, -1, std::move(handler));
  a->setObjectName(QString::fromUtf8(naam));
  a->setToolTip(QString::fromUtf8(hint));
  acties_[naam] = a;
  auto* knop = new TZylBitButton(this);
  knop->setObjectName(QString::fromUtf8(naam));
  knop->SetAction(a);
  knop->resize(100, 28);
  return a;
}

QAction* TsystemenForm::Actie(const std::string& naam) const {
  auto it = acties_.find(naam);
  return it != acties_.end() ? it->second : nullptr;
}

int TsystemenForm::Execute(const std::string& caption) {
  setWindowTitle(ToQString(caption));
  Voorbereid();
  return ShowModal();
}

// Fills the form once. Both Execute and showEvent call it, so a form shown without Execute is
// filled too; the flag is set first, so a call from within the work returns at once.
void TsystemenForm::Voorbereid() {
  if (voorbereid_) return;
  voorbereid_ = true;
  LoadSettings();
  grSystemen->SetCells(kolSysCode, 0, "Code");
  grSystemen->SetCells(kolSysOndergrond, 0, "Ondergrond");
  grSystemen->SetCells(kolSysInhoud, 0, "Inhoud");
  SchikVoorKolommen(*this);
  LoadGridColumns(grSystemen, {15, 25, 60}, true);
  VulGrid(true);
  // One of the two pictures from the first paint on, not from activation.
  ToonPrikbord();
}

void TsystemenForm::showEvent(QShowEvent* event) {
  Voorbereid();
  TZylBaseForm::showEvent(event);
}

void TsystemenForm::Initialise() {
  SetMenuImages(menu);
  if (Memento() != nullptr && Memento()->FloatListCount() > 0 &&
      Memento()->FloatList(0)->Count() == 4)
    LoadBounds();
  grSystemen->setFocus();
}

// Runs each time the window becomes active, so also on the return from a dialog. The list is
// refilled then and loses its selection, which is why selections that must last are set through
// Post.
bool TsystemenForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    zoek_->StartSearch(grSystemen, "", 0x80FF80, clBlack, true);
    VulBewerkingen();
    ToonPrikbord();
    if (zoek_->isEnabled()) zoek_->setFocus();
  }
  return TZylBaseForm::event(event);
}

// Stores the systems whatever the result, so closing this form by any way keeps the changes. The
// chooser is closed first because its callback works on this form.
void TsystemenForm::done(int result) {
  if (kiezer_ != nullptr) kiezer_->close();
  SaveGridColumns(grSystemen);
  if (Memento() != nullptr) SaveBounds();
  SlaSystemenOp(session_);
  TZylBaseForm::done(result);
}

// Queues the call until the event loop runs again. The form is the receiver, so a call still
// waiting when the form is destroyed is dropped and the captured this stays valid.
void TsystemenForm::Post(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

// ---- Filling ----

void TsystemenForm::VulGrid(bool behoud) {
  // behoud must be false when the selected system has just been removed: the grid still holds its
  // pointer, and HuidigSysteem would look at it.
  TSysteem* huidig = behoud ? HuidigSysteem() : nullptr;
  const int top = grSystemen->TopRow();
  grSystemen->BeginUpdate();
  const int n = session_.SysteemCount();
  // The heading and at least one row: no systems give 2 rows, five give 6. With no systems row 1
  // stays blank, and its null object makes HuidigSysteem answer null.
  grSystemen->SetRowCount(std::max(2, n + 1));
  for (int c = 0; c < 3; ++c)
    grSystemen->SetCells(c, 1, "");
  grSystemen->SetRowObject(1, nullptr);
  for (int i = 0; i < n; ++i) {
    TSysteem* s = session_.GetSysteem(i);
    grSystemen->SetRowObject(i + 1, s);
    grSystemen->SetCells(kolSysCode, i + 1, s->GetCode());
    grSystemen->SetCells(
        kolSysOndergrond, i + 1,
        s->GetOndergrond() != nullptr ? s->GetOndergrond()->GetName() : "Onbekend");
    grSystemen->SetCells(kolSysInhoud, i + 1, s->GetName());
  }
  grSystemen->EndUpdate();
  // The system is looked up again because its row may have shifted. The scroll position is put
  // back after that, and only when that row still exists.
  if (huidig != nullptr) SelecteerSysteem(huidig, grSystemen->Col());
  if (top < grSystemen->RowCount()) grSystemen->SetTopRow(top);
  zoek_->SearchOrReset(false);
  // Needed for the case without a kept system, where nothing has refilled the list yet.
  VulBewerkingen();
}

TSysteem* TsystemenForm::HuidigSysteem() const {
  return dynamic_cast<TSysteem*>(grSystemen->GetRowObject(grSystemen->Row()));
}

// Selects the row that holds the system; a kolom outside the grid, such as -1, leaves the column
// alone. A system that is not in the grid leaves the selection as it was.
void TsystemenForm::SelecteerSysteem(TSysteem* systeem, int kolom) {
  for (int r = 1; r < grSystemen->RowCount(); ++r)
    if (grSystemen->GetRowObject(r) == systeem) {
      grSystemen->SetRow(r);
      if (kolom >= 0 && kolom < grSystemen->ColCount()) grSystemen->SetCol(kolom);
      break;
    }
  VulBewerkingen();
}

// The chooser was opened for the substrate of the previous system, so it closes when another one
// is selected.
void TsystemenForm::SysteemGekozen() {
  if (kiezer_ != nullptr) kiezer_->close();
  VulBewerkingen();
}

// List row i is operation i of the system, which deleting and moving rely on, so an entry without
// an operation still gets a row, with an empty text. The items hold plain pointers; refill the
// list after every removal.
void TsystemenForm::VulBewerkingen() {
  lbBewerkingen->clear();
  if (TSysteem* s = HuidigSysteem()) {
    const bool invoer = IsInvoerModus();
    for (int i = 0; i < s->SysteemBewerkingCount(); ++i) {
      TSysteemBewerking* sb = s->GetSysteemBewerking(i);
      TBewerking* b = sb->GetBewerking();
      const std::string naam = b != nullptr ? b->GetName() : "";
      // In the data-entry mode the ID stands before the name: ID 12 and "Verf" give "(12) Verf".
      const std::string tekst =
          invoer && b != nullptr ? "(" + std::to_string(b->GetID()) + ") " + naam : naam;
      SetItemObject(new QListWidgetItem(ToQString(tekst), lbBewerkingen), sb);
    }
  }
  UpdateActies();
}

// To be called after every change of the pinboard; it shows the matching picture and takes away a
// hint that has nothing left to tell.
void TsystemenForm::ToonPrikbord() {
  imgPrikbordVol->setVisible(!prikbord_.IsLeeg());
  imgPrikbordLeeg->setVisible(prikbord_.IsLeeg());
  if (prikbord_.IsLeeg()) prikbordHint->HideWindow();
}

// "NieuwSysteem" and "Afsluiten" are not in this list, as they need no selected system.
void TsystemenForm::UpdateActies() {
  const bool systeem = HuidigSysteem() != nullptr;
  for (const char* naam : {"actNieuweBewerking", "KopieerBewerking", "WisBewerking",
                           "KopierSysteem", "WisSysteem", "ExtraInfo"})
    Actie(naam)->setEnabled(systeem);
}

// The indexes come out ascending, as PlanVerwijderen expects them.
std::vector<int> TsystemenForm::GeselecteerdeIndexen() const {
  std::vector<int> indexen;
  for (int i = 0; i < lbBewerkingen->count(); ++i)
    if (lbBewerkingen->item(i)->isSelected()) indexen.push_back(i);
  return indexen;
}

// True means stop, and the user has then been told why. A null system answers false, so callers
// test for null themselves.
bool TsystemenForm::Beschermd(TSysteem* systeem) const {
  if (systeem == nullptr || MagSysteemWijzigen(*systeem)) return false;
  ToonSysteemBeschermd();
  return true;
}

// ---- Systems ----

void TsystemenForm::NieuwSysteem() {
  {
    TNieuwSysteemForm dialoog(this);
    if (dialoog.Execute("Vul onderstaande gegevens in voor het nieuwe systeem",
                        CodeBestaatIn(session_)) == mrOk) {
      auto* s = new TSysteem();
      s->SetOndergrond(dialoog.GetOndergrond());
      s->SetCode(dialoog.GetCode());
      s->SetName(dialoog.GetOmschrijving());
      // A system made in the data-entry mode belongs to the program, any other to the user; the
      // grid colours the user's systems by this.
      s->SetOrigin(IsInvoerModus() ? OriginProgramma : OriginGebruiker);
      s->EnsureBewerkingenGeladen();
      session_.AddSysteem(s);
      s->savenew();
      VulGrid(true);
      const int kolom = grSystemen->Col();
      // VulGrid(true) has put the selection back on the old system; the posted call moves it to
      // the new one after the waiting events, in the same column.
      Post([this, s, kolom] { SelecteerSysteem(s, kolom); });
    }
  }
  grSystemen->setFocus();
}

void TsystemenForm::KopieerSysteem() {
  TSysteem* bron = HuidigSysteem();
  if (bron == nullptr) return;
  // Held by the unique_ptr until the dialog ends with Ok, so a cancel frees the unused system.
  auto nieuw = std::make_unique<TSysteem>();
  nieuw->SetOrigin(IsInvoerModus() ? OriginProgramma : OriginGebruiker);
  TkopieerSysteemForm dialoog(this);
  if (dialoog.Execute("Wat wilt u kopiëren?", *bron, CodeBestaatIn(session_), *nieuw) != mrOk)
    return;
  TSysteem* s = nieuw.release();
  s->savenew();
  s->update();
  session_.AddSysteem(s);
  VulGrid(true);
  bool gevonden = false;
  for (int r = 1; r < grSystemen->RowCount(); ++r)
    gevonden = gevonden || grSystemen->GetRowObject(r) == s;
  ZYL_ASSERT(gevonden, "het gekopieerde systeem staat niet in de lijst");
  SelecteerSysteem(s, -1);
}

// Refuses in order: no selection, a protected system, a "no" to the question, and use in a
// project. Only then is anything changed. The pinboard forgets the system before it is removed,
// because its copies still name it.
void TsystemenForm::WisSysteem() {
  TSysteem* s = HuidigSysteem();
  if (s == nullptr) {
    ShowMessageBeep("Selecteer eerst een systeem");
    return;
  }
  if (Beschermd(s)) return;
  if (!IsOkOrYes(AskYesNo("Wissen van een systeem",
                          Format("U wilt systeem %s wissen. Ok J/N?", s->GetCode()), mrNo)))
    return;
  TCatalogueUseStore* kluis = gDataStores.catalogueUse;
  // Use in projects is asked only for a system with an ID of 0 or more and when there is a store
  // to ask.
  if (s->GetID() >= 0 && kluis != nullptr && kluis->SysteemInGebruik(*s)) {
    ShowMessageBeep("Dit systeem wordt in een project nog gebruikt");
    return;
  }
  // Its operations go with it; the session then only lets it go.
  prikbord_.VergeetSysteem(s);
  s->VerwijderSysteem();
  s->SetID(-1);
  session_.RemoveSysteem(s);
  // The removed system must not be looked up again, hence no kept selection.
  VulGrid(false);
}

// The dialog opens read-only when the system may not be changed. It cannot change the substrate,
// so only the code and name cells are rewritten; after a cancel they get the same values again.
void TsystemenForm::ExtraInfo() {
  TSysteem* s = HuidigSysteem();
  if (s == nullptr) return;
  TeditSysteemForm dialoog(this);
  dialoog.Execute(*s, !MagSysteemWijzigen(*s), CodeBestaatIn(session_));
  for (int r = 1; r < grSystemen->RowCount(); ++r)
    if (grSystemen->GetRowObject(r) == s) {
      grSystemen->SetCells(kolSysCode, r, s->GetCode());
      grSystemen->SetCells(kolSysInhoud, r, s->GetName());
      grSystemen->InvalidateRow(r);
    }
}

// ---- Operations ----

void TsystemenForm::NieuweBewerking() {
  TSysteem* s = HuidigSysteem();
  // The chooser offers operations for a substrate, so a system without one has nothing to choose
  // from.
  if (s == nullptr || s->GetOndergrond() == nullptr) return;
  if (Beschermd(s)) return;
  // A chooser that is still open is used again. It is a window of its own and frees itself on
  // closing, so kiezer_ has to be tested before every use.
  if (kiezer_ == nullptr) {
    kiezer_ = new TKiesBewerkingForm(this);
    kiezer_->setWindowFlag(Qt::Window);
    kiezer_->setAttribute(Qt::WA_DeleteOnClose);
  }
  kiezer_->ExecuteVoorOndergrond(s->GetOndergrond(),
                                 [this](TKiesBewerkingForm&) { BewerkingenGekozen(); });
  kiezer_->setFocus();
}

// Adds to the system that is selected now. That is the one the chooser was opened for, since
// SysteemGekozen closes the chooser when another row is selected.
void TsystemenForm::BewerkingenGekozen() {
  TSysteem* s = HuidigSysteem();
  if (kiezer_ == nullptr || s == nullptr || kiezer_->GetResult() != 1) return;
  TIdList gekozen;
  kiezer_->GetGekozen(gekozen);
  for (TIDObject* o : gekozen) {
    auto* sb = new TSysteemBewerking();
    sb->SetBewerking(dynamic_cast<TBewerking*>(o));
    s->AddSysteemBewerking(sb, true);
  }
  s->update();
  VulBewerkingen();
}

// Replaces what was on the pinboard, so copying without a selection empties it.
void TsystemenForm::KopieerBewerking() {
  std::vector<TSysteemBewerking*> gekozen;
  for (int i : GeselecteerdeIndexen())
    gekozen.push_back(dynamic_cast<TSysteemBewerking*>(ItemObject(lbBewerkingen->item(i))));
  prikbord_.Vul(gekozen);
  ToonPrikbord();
}

// Removes from the last selected operation backwards until a protected one stops it. With 1, 3 and
// 4 selected and 3 protected, only 4 goes; 1 stays although it is not protected.
void TsystemenForm::WisBewerking() {
  TSysteem* s = HuidigSysteem();
  if (s == nullptr) return;
  const std::vector<int> geselecteerd = GeselecteerdeIndexen();
  if (geselecteerd.empty()) {
    ShowMessageBeep("Selecteer eerst de bewerkingen die u wil verwijderen bij dit systeem");
    return;
  }
  // The pointers are collected before anything is removed, so the plan's indexes keep pointing at
  // the right operations.
  std::vector<TSysteemBewerking*> items;
  for (int i = 0; i < lbBewerkingen->count(); ++i)
    items.push_back(dynamic_cast<TSysteemBewerking*>(ItemObject(lbBewerkingen->item(i))));
  const TVerwijderPlan plan = PlanVerwijderen(
      geselecteerd, [&](int i) { return MagSysteemBewerkingWeg(*items[static_cast<size_t>(i)]); });
  for (int i : plan.weg)
    s->RemoveChild(0, items[static_cast<size_t>(i)], true);
  // Also shown when some operations were removed before the protected one was met.
  if (plan.beschermd) ToonSysteemBeschermd();
  if (plan.weg.empty()) return;
  VulBewerkingen();
  // With 3 and 4 removed from a list of five, three remain and the first index 3 is capped at 2.
  const int selectie = SelectieNaVerwijderen(geselecteerd, lbBewerkingen->count());
  Post([this, selectie] {
    // Tested again, since the list may have been refilled between posting and running.
    if (selectie >= 0 && selectie < lbBewerkingen->count()) {
      lbBewerkingen->clearSelection();
      lbBewerkingen->item(selectie)->setSelected(true);
      lbBewerkingen->setCurrentRow(selectie);
    }
    lbBewerkingen->setFocus();
  });
}

// ---- Drag and drop ----

bool TsystemenForm::AccepteerOpLijst(QObject* bron) const {
  return bron != nullptr &&
         (bron == lbBewerkingen || bron == imgPrikbordLeeg || bron == imgPrikbordVol ||
          (kiezer_ != nullptr && bron == kiezer_->lbBewerkingen));
}

// Handles three sources: the pinboard and the chooser add operations, the list itself moves one.
// doelIndex is used only for the move, where -1 means dropped below the last item.
void TsystemenForm::DropOpLijst(QObject* bron, int doelIndex) {
  TSysteem* s = HuidigSysteem();
  if (s == nullptr || !AccepteerOpLijst(bron)) return;
  if (Beschermd(s)) return;
  TSysteemBewerkingen dropLijst;
  if (bron == imgPrikbordLeeg || bron == imgPrikbordVol) {
    dropLijst = prikbord_.DropLijst(*s);
  } else if (bron == lbBewerkingen) {
    const std::vector<int> geselecteerd = GeselecteerdeIndexen();
    const std::string fout = VerplaatsFout(static_cast<int>(geselecteerd.size()));
    if (!fout.empty()) {
      ShowMessageBeep(fout);
      return;
    }
    const int van = geselecteerd.front();
    // The drop is handled while the drag from this same list is still running, so the move, which
    // refills the list, waits until that is over.
    Post([this, van, doelIndex] { Verplaats(van, doelIndex); });
    return;
  } else {
    TIdList gekozen;
    // kiezer_ is not null here: AccepteerOpLijst lets no other source through to this branch.
    kiezer_->GetGekozen(gekozen);
    for (TIDObject* o : gekozen) {
      auto sb = std::make_unique<TSysteemBewerking>();
      sb->SetBewerking(dynamic_cast<TBewerking*>(o));
      // The entries are owned by the system before they are added, just like those the pinboard
      // delivers.
      sb->SetOwnerUnchecked(s);
      dropLijst.push_back(std::move(sb));
    }
  }
  // Takes over the drop list, so entries that are not added are freed. Of three entries with one
  // double, an unticked double leaves two added, and a ticked one comes after the other two; one
  // wrong substrate leaves none added.
  const TDropUitkomst uitkomst = VoegDropToe(
      *s, std::move(dropLijst),
      [this](const std::vector<std::string>& namen, std::vector<bool>& vinkjes) {
        TcheckItemsForm lijst(this);
        return lijst.Execute("Welke bewerkingen moet toch gekopieerd worden?", namen, vinkjes) ==
               mrOk;
      },
      rapport_);
  // The warning waits until the drop has been handled. The report is a member because the posted
  // call reads it after this method has returned.
  if (uitkomst == TDropUitkomst::VerkeerdeOndergrond)
    Post([this] { WarningDlgLines("", {rapport_, "Alle kopieeracties worden geannuleerd"}); });
  VulBewerkingen();
}

void TsystemenForm::Verplaats(int van, int naar) {
  TSysteem* s = HuidigSysteem();
  if (s == nullptr || van == naar) return;
  // A negative target means the end: with four operations -1 becomes 3. Moving the last one there
  // then changes nothing, as both indexes are equal.
  if (naar < 0) naar = s->SysteemBewerkingCount() - 1;
  if (!VerplaatsSysteemBewerking(*s, van, naar)) return;
  lbBewerkingen->setFocus();
  // Refilled before the selection is set, as refilling clears it.
  VulBewerkingen();
  if (naar < lbBewerkingen->count()) {
    lbBewerkingen->item(naar)->setSelected(true);
    lbBewerkingen->setCurrentRow(naar);
  }
}

bool TsystemenForm::AccepteerOpPrikbord(QObject* bron) const {
  return bron == lbBewerkingen || bron == grSystemen;
}

// From the list the selected operations are copied, from the grid all those of the selected
// system. A system without operations empties the pinboard.
void TsystemenForm::DropOpPrikbord(QObject* bron) {
  if (bron == lbBewerkingen) {
    KopieerBewerking();
  } else if (bron == grSystemen) {
    if (TSysteem* s = HuidigSysteem()) {
      std::vector<TSysteemBewerking*> alle;
      for (int i = 0; i < s->SysteemBewerkingCount(); ++i)
        alle.push_back(s->GetSysteemBewerking(i));
      prikbord_.Vul(alle);
      ToonPrikbord();
    }
  }
}

// Operations from the list go through WisBewerking, with its protection. The full pinboard is
// emptied, which touches no system. Any other source only closes the bin.
void TsystemenForm::DropInPrullenbak(QObject* bron) {
  if (bron == lbBewerkingen) {
    WisBewerking();
  } else if (bron == imgPrikbordVol) {
    prikbord_.Leeg();
    ToonPrikbord();
  }
  prullenbak->ShowClosed();
}

void TsystemenForm::ToonPrikbordHint(const QPoint& global) {
  if (prikbord_.IsLeeg()) return;
  // The caption is set before the width and height are used to place the hint.
  prikbordHint->SetCaption(ToQString(prikbord_.HintTekst()));
  const QPoint plek = mapFromGlobal(global);
  // Left of the mouse and centred on its height: with the mouse at (700, 400) a hint of 200 by 60
  // comes at (492, 370).
  prikbordHint->move(plek.x() - prikbordHint->width() - 8, plek.y() - prikbordHint->height() / 2);
  prikbordHint->raise();
  prikbordHint->ShowNoActivate();
}

void TsystemenForm::StartLijstDrag() {
  prikbordHint->HideWindow();
  RunControlDrag(lbBewerkingen);
  prullenbak->ShowClosed();
}

// Handles the drags and mouse events of the list's viewport, the two pictures and the panel. True
// ends the event here, so the widget does not handle it as well; everything else goes on to the
// base.
bool TsystemenForm::eventFilter(QObject* watched, QEvent* event) {
  const bool isPrikbord = watched == imgPrikbordLeeg || watched == imgPrikbordVol;
  const bool isLijst = watched == lbBewerkingen->viewport();
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (isLijst || isPrikbord) {
        auto* e = static_cast<QDragMoveEvent*>(event);
        QObject* bron = ControlDragSource(e);
        if (bron == nullptr) bron = e->source();
        // The two targets accept different sources: systems can go to the pinboard but not to the
        // list.
        if (isLijst ? AccepteerOpLijst(bron) : AccepteerOpPrikbord(bron))
          e->acceptProposedAction();
        else
          e->ignore();
        return true;
      }
      break;
    case QEvent::Drop:
      if (isLijst || isPrikbord) {
        auto* e = static_cast<QDropEvent*>(event);
        QObject* bron = ControlDragSource(e);
        if (bron == nullptr) bron = e->source();
        // The drop is reported for the list, not for its viewport, which is only the widget being
        // watched.
        ControlDragTaken(e, isLijst ? static_cast<QObject*>(lbBewerkingen) : watched);
        e->acceptProposedAction();
        if (isLijst) {
          QListWidgetItem* onder = lbBewerkingen->itemAt(e->position().toPoint());
          DropOpLijst(bron, onder != nullptr ? lbBewerkingen->row(onder) : -1);
        } else {
          DropOpPrikbord(bron);
        }
        return true;
      }
      break;
    case QEvent::MouseButtonPress:
      if (isLijst) {
        auto* e = static_cast<QMouseEvent*>(event);
        // The press is only remembered, as a drag starts after some movement. The event goes on,
        // so the list can still select the item.
        drukLinks_ = e->button() == Qt::LeftButton;
        drukPunt_ = e->position().toPoint();
        // Shown at most once in the life of the form, and only with two or more operations, as a
        // single one cannot be moved.
        if (drukLinks_ && !waarschuwing12_ && lbBewerkingen->count() >= 2) {
          waarschuwing12_ = true;
          if (auto* session = gSessionRoles.programSession)
            session->CondWarnings().ShowCondWarning(12, this);
        }
      } else if (isPrikbord && watched == imgPrikbordVol) {
        // The pinboard has nothing to select, so its drag starts at the press itself.
        prikbordHint->HideWindow();
        RunControlDrag(imgPrikbordVol);
        prullenbak->ShowClosed();
        return true;
      }
      break;
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      // With a drag distance of 10, a move from (20, 20) to (26, 25) counts 6 + 5 = 11 and starts
      // the drag; a smaller one remains a click.
      if (isLijst && drukLinks_ && (e->buttons() & Qt::LeftButton) &&
          (e->position().toPoint() - drukPunt_).manhattanLength() >=
              QApplication::startDragDistance()) {
        // Cleared before the drag, so that a later move cannot start a second one from the same
        // press.
        drukLinks_ = false;
        StartLijstDrag();
        return true;
      }
      if (watched == imgPrikbordVol)
        ToonPrikbordHint(e->globalPosition().toPoint());
      else if (watched == pnlPrikbord_ || isLijst)
        prikbordHint->HideWindow();
      break;
    }
    case QEvent::MouseButtonRelease:
      if (isLijst) drukLinks_ = false;
      break;
    default:
      break;
  }
  return TZylBaseForm::eventFilter(watched, event);
}

// Places everything by hand: the grid left in 68 percent of the width, the operations, buttons and
// pinboard stacked on the right. At a width of 900, links is 612, the grid 596 wide and the right
// column 280.
void TsystemenForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  const int boven = menu->sizeHint().height();
  menu->setGeometry(0, 0, width(), boven);
  toolbar->setGeometry(0, boven, width(), 30);
  const int y0 = boven + 34;
  const int links = width() * 68 / 100;
  pnlZoek_->setGeometry(8, y0, links - 16, 32);
  zoek_->resize(pnlZoek_->width(), 30);
  grSystemen->setGeometry(8, y0 + 34, links - 16, height() - y0 - 42);
  const int rechts = width() - links - 8;
  const TFontScale& s = DesignScale();
  // Below the operations the two groups of buttons at the height they
  // need, the pinboard under them and "Sluit" at the bottom.
  const int knoppenHoogte = gbBewerking_->sizeHint().height() + gbSysteem_->sizeHint().height();
  // The height left for the operations after all that stands below them. With a height of 560,
  // scale 1 and 150 for the buttons this is 278; with y0 at 56 the list group becomes 278 - 4 - 56
  // = 218 high. A low window still gives it the scaled 80.
  const int onder = height() - 48 - s.Y(84) - knoppenHoogte;
  gbBewerkingen_->setGeometry(links, y0, rechts, std::max(s.Y(80), onder - 4 - y0));
  // QRect's bottom() is the last row inside the rectangle, so + 5 leaves four pixels free and the
  // + 1 further on puts the groups directly against each other.
  int y = gbBewerkingen_->geometry().bottom() + 5;
  gbBewerking_->setGeometry(links, y, rechts, gbBewerking_->sizeHint().height());
  y = gbBewerking_->geometry().bottom() + 1;
  gbSysteem_->setGeometry(links, y, rechts, gbSysteem_->sizeHint().height());
  y = gbSysteem_->geometry().bottom() + 5;
  pnlPrikbord_->setGeometry(links, y, rechts, s.Y(80));
  prullenbak->setGeometry(0, 0, s.X(132), s.Y(73));
  // Both pictures share one place, as ToonPrikbord shows one of them at a time.
  imgPrikbordLeeg->setGeometry(s.X(170), s.Y(24), s.X(48), s.Y(40));
  imgPrikbordVol->setGeometry(s.X(170), s.Y(24), s.X(48), s.Y(40));
  // The close button is in no group, so it is placed here, centred under the right column.
  if (auto* sluit = findChild<TZylBitButton*>("Afsluiten"))
    sluit->setGeometry(links + (rechts - 100) / 2, height() - 40, 100, 30);
}
