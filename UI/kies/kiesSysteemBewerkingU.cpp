/*
 * Holds two choosers, one for a single system of a substrate and one for one or more bewerkingen,
 * with the helpers the chooser over all substrates shares. TKiesSysteemForm restores its memento,
 * fills the grid through SystemenVoorKeuze and blocks in ShowModal; the caller then reads
 * GetGekozen. TKiesBewerkingForm runs modal or modeless and answers through a callback that
 * Besluit calls before the form closes. The lists point at objects of the session or the caller
 * and own none of them.
 */
#include "UI/kies/kiesSysteemBewerkingU.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>

#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/widgets/zylLists.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/formRegistryU.h"
#include "classes/bewerkingU.h"
#include "classes/namedLiSearcher.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {

// Glass: its building parts go to the glass forms, never to a system.
constexpr int GlasOndergrondId = 8;

// Precondition for the callers: the session records are set. They use the reference without a
// check of their own.
TSessionRecords& KiesSysteemSessie() {
  auto* session = gSessionRoles.records;
  ZYL_ASSERT(session != nullptr, "geen catalogus voor de keuze");
  return *session;
}

// The two buttons side by side with the gap between them, centred in the
// form's width, on the bottom row.
void PlaatsKiesKnoppen(QWidget& form, QWidget* links, QWidget* rechts, int gap) {
  // With a form 380 wide, two buttons of 100 and a gap of 10, x is 85 and the right button starts
  // at 195.
  const int x = (form.width() - links->width() - rechts->width() - gap) / 2;
  links->move(x, form.height() - 42);
  rechts->move(x + links->width() + gap, form.height() - 42);
}

}  // namespace

// Runs the form's resizeEvent at once, even when it is hidden or its size did not change; Qt would
// otherwise hold the layout back until the form is shown. sendEvent is synchronous, so the event
// can live on the stack.
void SchikVoorKolommen(QWidget& form) {
  QResizeEvent schik(form.size(), form.size());
  QApplication::sendEvent(&form, &schik);
}

// Answers a reference to one shared value, so assigning to it changes the background of user-made
// systems in the grids that use KiesSysteemKleuren, from their next repaint.
TZylColor& GebruikersItemKleur() {
  static TZylColor kleur = 0xE0E0E0;
  return kleur;
}

// Finds the window by its registered name and speaks to it through an interface, so this code does
// not depend on the editor's class. Without a system nothing happens, and the focus stays where it
// is.
void ToonSysteemInfo(QWidget* owner, TSysteem* systeem, QWidget* grid) {
  if (systeem == nullptr) return;
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TeditSysteemForm"), owner);
  // The cast gives nullptr both when no form was created and when the created form lacks the
  // interface; either way the user gets the message.
  if (auto* info = dynamic_cast<IEditSysteemVenster*>(form.get()))
    info->ExecuteEditSysteem(*systeem, true);
  else
    ShowMessageBeep("Het scherm met de gegevens van het systeem is nog niet beschikbaar");
  GeefGridFocus(grid);
}

// Sets the focus only after the current event has been handled, so that a click or a closing
// window cannot take it away again. Whether the grid still exists, is visible and is enabled is
// therefore tested at that later moment.
void GeefGridFocus(QWidget* grid) {
  QPointer<QWidget> doel = grid;
  QMetaObject::invokeMethod(
      grid,
      [doel] {
        if (doel != nullptr && doel->isVisible() && doel->isEnabled()) doel->setFocus();
      },
      Qt::QueuedConnection);
}

// nullptr gives the systems of all substrates, glass included; the glass substrate itself gives an
// empty list. Substrates are compared by pointer, so the argument must be the session's own
// object. The order is that of the session.
std::vector<TSysteem*> SystemenVoorKeuze(Tondergrond* ondergrond) {
  TSessionRecords& session = KiesSysteemSessie();
  std::vector<TSysteem*> getoond;
  for (int i = 0; i < session.SysteemCount(); ++i) {
    TSysteem* s = session.GetSysteem(i);
    if (ondergrond == nullptr ||
        (s->GetOndergrond() == ondergrond && ondergrond->GetID() != GlasOndergrondId))
      getoond.push_back(s);
  }
  return getoond;
}

// Selection goes before origin: a selected user-made system gets the selection colour, not the
// user colour. The heading row is left as it is.
void KiesSysteemKleuren(TSortGrid* grid, int row, TGridDrawState state, TFormatOptions& format) {
  if (row < 1) return;
  auto* s = dynamic_cast<TSysteem*>(grid->GetRowObject(row));
  if ((state & gdSelected) != 0)
    format.Brush.Color = grid->selColor();
  else
    format.Brush.Color =
        s != nullptr && s->GetOrigin() == OriginGebruiker ? GebruikersItemKleur() : clWhiteColor;
}

// The parent owns the button. The name serves both as object name and as action name, and the
// handler hangs on the action. The size is a starting size that the caller may change.
TZylBitButton* KiesFormKnop(QWidget* parent, TActionList* actions, const char* name,
                            const char* caption, std::function<void()> handler) {
  auto* button = new TZylBitButton(parent);
  button->setObjectName(QString::fromUtf8(name));
  button->SetAction(actions->AddAction(name, caption, -1, std::move(handler)));
  button->resize(100, 30);
  return button;
}

// ---- TKiesSysteemForm ----

TKiesSysteemForm::TKiesSysteemForm(QWidget* owner)
    : TZylBaseForm(owner),
      grSystemen(new TSortGrid(this)),
      btnKies(KiesFormKnop(this, BaseActions(), "Kies", "Kies", [this] { SetModalResult(mrYes); })),
      btnAfbreken(KiesFormKnop(this, BaseActions(), "Afbreken", "Afbreken",
                               [this] { SetModalResult(mrCancel); })),
      btnInfo(KiesFormKnop(this, BaseActions(), "ExtraInfo", "Info",
                           [this] { ToonSysteemInfo(this, GetGekozen(), grSystemen); })),
      pnlZoek_(new QWidget(this)),
      zoek_(new TzoekForm(this, pnlZoek_, nullptr, TNamedListSearcher::StaticClass())) {
  setWindowTitle(QStringLiteral("Kies systeem"));
  zoek_->move(0, 0);
  zoek_->show();
  // The signal covers the whole application, so FocusVeranderd has to pick out the widgets of this
  // form.
  Guarded::connect(qApp, &QApplication::focusChanged, this,
                   [this](QWidget*, QWidget* nu) { FocusVeranderd(nu); });
  grSystemen->setObjectName(QStringLiteral("grSystemen"));
  SetTag(grSystemen, 22);
  grSystemen->OnGetCellFormat = [this](QObject*, int, int row, TGridDrawState state,
                                       TFormatOptions& format, TEditorKind&) {
    KiesSysteemKleuren(grSystemen, row, state, format);
  };
  grSystemen->SetOptions(grSystemen->Options() | goRowSelect);
  grSystemen->SetColCount(2);
  grSystemen->SetCells(0, 0, "code");
  grSystemen->SetCells(1, 0, "omschrijving");
  grSystemen->OnDblClick = [this](QObject*) { SetModalResult(mrYes); };
  // Enter ends with the same mrYes as a double click and btnKies, so the caller has one outcome to
  // test for.
  grSystemen->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) SetModalResult(mrYes);
  };
  SetMinTrackSize(500, 300);
  resize(560, 420);
}

// Each memento entry is brought into shape before it is read. With geenVoorkeuze, or when the
// remembered system is not in this substrate's list, the cursor starts at row 1.
int TKiesSysteemForm::Execute(Tondergrond* ondergrond, bool geenVoorkeuze) {
  ZYL_ASSERT(ondergrond != nullptr, "systeemkeuze zonder ondergrond");
  ondergrond_ = ondergrond;
  LoadSettings();
  TMemento& m = *Memento();
  if (MementoFloatShapeIs(m, {4}))
    ApplyScaledBounds(m.FloatList(0), this);
  else
    SetMementoFloatList(m, 0, *BoundsToScaledList(*this));
  // -1 stands for no remembered system, as done writes it.
  if (!MementoIntShapeIs(m, {1})) SetMementoIntArray(m, 0, {-1});
  // Remembers whether the search field, and not the grid, had the focus; the first time it is the
  // search field.
  if (m.BoolListCount() < 1 || m.BoolList(0)->Count() != 1)
    SetMementoBoolList(m, 0, TBoolList{true});
  const bool zoekFocus = m.BoolList(0)->Get(0);
  SchikVoorKolommen(*this);
  LoadGridColumns(grSystemen, {25, 75}, true);
  Vul();
  int rij = 1;
  if (!geenVoorkeuze)
    for (int r = 1; r < grSystemen->RowCount(); ++r) {
      auto* s = dynamic_cast<TSysteem*>(grSystemen->GetRowObject(r));
      if (s != nullptr && s->GetID() == m.IntList(0)->Get(0)) rij = r;
    }
  grSystemen->SetRow(rij);
  zoek_->StartSearch(grSystemen, "", 0x80FF80, clBlack, false);
  if (zoekFocus)
    zoek_->setFocus();
  else
    grSystemen->setFocus();
  // Set by hand, because FocusVeranderd ignores focus changes while the form is not yet visible.
  zoekFocus_ = zoekFocus;
  return ShowModal();
}

// A null widget means the application lost the focus, and the buttons match neither test, so in
// both cases the last value stands. Going from the search field to btnKies thus still remembers
// the search field.
void TKiesSysteemForm::FocusVeranderd(QWidget* nu) {
  if (nu == nullptr || !isVisible()) return;
  if (nu == zoek_ || zoek_->isAncestorOf(nu)) zoekFocus_ = true;
  if (nu == grSystemen || grSystemen->isAncestorOf(nu)) zoekFocus_ = false;
}

// Row 1 always exists, blank and without object when there are no systems. The cursor is not moved
// here; Execute places it after the fill.
void TKiesSysteemForm::Vul() {
  const std::vector<TSysteem*> getoond = SystemenVoorKeuze(ondergrond_);
  grSystemen->BeginUpdate();
  grSystemen->SetRowCount(std::max<int>(2, static_cast<int>(getoond.size()) + 1));
  grSystemen->SetRowObject(1, nullptr);
  grSystemen->SetCells(0, 1, "");
  grSystemen->SetCells(1, 1, "");
  for (size_t i = 0; i < getoond.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grSystemen->SetRowObject(r, getoond[i]);
    grSystemen->SetCells(0, r, getoond[i]->GetCode());
    grSystemen->SetCells(1, r, getoond[i]->GetName());
  }
  grSystemen->EndUpdate();
}

// nullptr on the blank row of an empty list, so mrYes alone does not promise a system.
TSysteem* TKiesSysteemForm::GetGekozen() {
  return dynamic_cast<TSysteem*>(grSystemen->GetRowObject(grSystemen->Row()));
}

// The result is not looked at: bounds, current system and focus are stored for a cancelled choice
// too. This happens before the base class finishes the dialog.
void TKiesSysteemForm::done(int result) {
  if (Memento() != nullptr) {
    SetMementoFloatList(*Memento(), 0, *BoundsToScaledList(*this));
    SetMementoIntArray(*Memento(), 0, {GetGekozen() != nullptr ? GetGekozen()->GetID() : -1});
    SetMementoBoolList(*Memento(), 0, TBoolList{zoekFocus_});
    SaveGridColumns(grSystemen);
  }
  TZylBaseForm::done(result);
}

void TKiesSysteemForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  pnlZoek_->setGeometry(8, 8, width() - 16, 32);
  zoek_->resize(pnlZoek_->width(), 30);
  // At a height of 420 the grid runs from 44 to 368, which leaves 10 above the buttons at 378.
  grSystemen->setGeometry(8, 44, width() - 16, height() - 96);
  btnKies->move(0, height() - 42);
  btnAfbreken->move(0, height() - 42);
  btnInfo->move(0, height() - 42);
  CenterRowHorizontally({btnKies, btnAfbreken, btnInfo}, 20);
}

// ---- TKiesBewerkingForm ----

TKiesBewerkingForm::TKiesBewerkingForm(QWidget* owner)
    : TZylBaseForm(owner),
      lblOndergrond(new QLabel(this)),
      lbBewerkingen(new QListWidget(this)),
      btnKies(KiesFormKnop(this, BaseActions(), "Sluiten", "Kies", [this] { Besluit(1); })),
      btnAfbreken(
          KiesFormKnop(this, BaseActions(), "Afbreken", "Afbreken", [this] { Besluit(2); })) {
  setWindowTitle(QStringLiteral("Kies bewerking"));
  auto* kop = new QLabel(QStringLiteral("Ondergrond:"), this);
  kop->setObjectName(QStringLiteral("lblOndergrondKop"));
  kop->setGeometry(8, 8, 80, 22);
  lbBewerkingen->setObjectName(QStringLiteral("lbBewerkingen"));
  lbBewerkingen->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbBewerkingen->setDragEnabled(true);
  Guarded::connect(lbBewerkingen, &QListWidget::itemDoubleClicked, this, [this] { Besluit(1); });
  // Guards the button only; double click and Enter bypass it, which is why Besluit tests the
  // selection again.
  Guarded::connect(lbBewerkingen, &QListWidget::itemSelectionChanged, this,
                   [this] { btnKies->setEnabled(!lbBewerkingen->selectedItems().isEmpty()); });
  lbBewerkingen->installEventFilter(this);
  resize(380, 460);
}

// Needs a list that is not empty, since the first bewerking supplies the substrate shown above the
// list. The callback runs while ShowModal is still busy, so before this method returns.
int TKiesBewerkingForm::Execute(const TIdList& bewerkingen, TCallback callback) {
  ZYL_ASSERT(bewerkingen.Count() > 0, "geen bewerkingen om uit te kiezen");
  LoadSettings();
  if (MementoFloatShapeIs(*Memento(), {4})) ApplyScaledBounds(Memento()->FloatList(0), this);
  lbBewerkingen->clear();
  // Starts as cancelled, so that only a decision through Besluit can turn it into 1.
  result_ = 2;
  callback_ = std::move(callback);
  auto* eerste = dynamic_cast<TBewerking*>(bewerkingen.Get(0));
  lblOndergrond->setText(eerste != nullptr && eerste->GetOndergrond() != nullptr
                             ? ToQString(eerste->GetOndergrond()->GetName())
                             : QString());
  for (TIDObject* b : bewerkingen) {
    // The list widget owns the item, while the object linked to it stays the caller's. Each object
    // must be a TNamedIdObject, because its name is read straight from the cast.
    auto* item =
        new QListWidgetItem(ToQString(dynamic_cast<TNamedIdObject*>(b)->GetName()), lbBewerkingen);
    SetItemObject(item, b);
  }
  // Nothing is selected after the fill; the selection made on activation enables the button again
  // through the signal.
  btnKies->setEnabled(false);
  const int result = ShowModal();
  SetMementoFloatList(*Memento(), 0, *BoundsToScaledList(*this));
  return result;
}

// Returns 1 at once, before the user has chosen; the answer comes through the callback alone. With
// nullptr the list shows the bewerkingen that have no substrate.
int TKiesBewerkingForm::ExecuteVoorOndergrond(Tondergrond* ondergrond, TCallback callback) {
  LoadSettings();
  lbBewerkingen->clear();
  result_ = 2;
  callback_ = std::move(callback);
  lblOndergrond->setText(ondergrond != nullptr ? ToQString(ondergrond->GetName()) : QString());
  TSessionRecords& session = KiesSysteemSessie();
  for (int i = 0; i < session.BewerkingCount(); ++i) {
    TBewerking* b = session.GetBewerking(i);
    if (b->GetOndergrond() != ondergrond) continue;
    auto* item = new QListWidgetItem(ToQString(b->GetName()), lbBewerkingen);
    SetItemObject(item, b);
  }
  setModal(false);
  show();
  activateWindow();
  return 1;
}

// For callers that do not know the form's class: the form argument is dropped, and an empty
// callback is allowed.
int TKiesBewerkingForm::ExecuteKeuze(const TIdList& bewerkingen, std::function<void()> callback) {
  return Execute(bewerkingen, [callback](TKiesBewerkingForm&) {
    if (callback) callback();
  });
}

// Adds to lijst without emptying it, in the order of the list and not in the order of clicking.
void TKiesBewerkingForm::GetGekozen(TIdList& lijst) {
  for (int i = 0; i < lbBewerkingen->count(); ++i)
    if (lbBewerkingen->item(i)->isSelected())
      lijst.Add(dynamic_cast<TIDObject*>(ItemObject(lbBewerkingen->item(i))));
}

// 1 is choose, 2 is cancel. Choosing without a selection does nothing and leaves the form open.
// The callback runs for a cancel too, with result_ already set.
void TKiesBewerkingForm::Besluit(int result) {
  if (result == 1 && lbBewerkingen->selectedItems().isEmpty()) return;
  result_ = result;
  // The caller reads the choice while the form still exists.
  if (callback_) callback_(*this);
  // A modeless form that the callback has already hidden gets no result any more.
  if (isModal() || isVisible()) SetModalResult(result == 1 ? mrOk : mrCancel);
}

bool TKiesBewerkingForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    PlaatsKiesKnoppen(*this, btnKies, btnAfbreken, 100);
    if (lbBewerkingen->selectedItems().isEmpty() && lbBewerkingen->count() > 0) {
      // Takes the topmost item in view, which in a scrolled list need not be the first; item 0
      // serves when there is none at that point.
      QListWidgetItem* top = lbBewerkingen->itemAt(1, 1);
      (top != nullptr ? top : lbBewerkingen->item(0))->setSelected(true);
    }
    lbBewerkingen->setFocus();
    if (!hintGetoond_) {
      // Set before the warning is shown, because closing a warning window activates this form
      // again and would otherwise ask for it a second time.
      hintGetoond_ = true;
      if (auto* session = gSessionRoles.programSession)
        session->CondWarnings().ShowCondWarning(11, this);
    }
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lbBewerkingen->hasFocus()) {
      Besluit(1);
      // Reports the key as handled, so that the base class does not act on the same Enter.
      return true;
    }
  }
  return TZylBaseForm::event(event);
}

void TKiesBewerkingForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  // The substrate right of its caption, whatever width the caption takes.
  int links = 92;
  if (auto* kop = findChild<QLabel*>(QStringLiteral("lblOndergrondKop")))
    links = std::max(links, kop->x() + kop->width() + 4);
  // The caption at 8 and 80 wide gives 92 as left edge, so a form 380 wide leaves 280 for the
  // substrate's name.
  lblOndergrond->setGeometry(links, 8, width() - links - 8, 22);
  lbBewerkingen->setGeometry(8, 36, width() - 16, height() - 36 - 52);
  PlaatsKiesKnoppen(*this, btnKies, btnAfbreken, 10);
}
