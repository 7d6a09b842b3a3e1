/*
 * Keeps one system current beside the calculation: the combo narrows the grid to a substrate and
 * the grid's current row is the choice. Execute restores bounds and substrate from the memento,
 * fills combo and grid, reports the first row and returns without waiting for the user. Later
 * combo picks, clicks and key releases report through MeldKeuze, which calls bijKeuze_.
 * ondergrond_ is both the filter Vul applies and the value closeEvent remembers; nullptr stands
 * for all substrates.
 */
#include "UI/kies/kiesSysteemAlleOGU.h"

#include <QCloseEvent>

#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/widgets/zylLists.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {

// Kept out of the combo and refused as starting substrate, whether it comes from the caller or
// from the memento.
constexpr int GlasOndergrondIdAlleOG = 8;

}  // namespace

TkiesSysteemAlleOndergrondenForm::TkiesSysteemAlleOndergrondenForm(QWidget* owner)
    : TZylBaseForm(owner),
      cbOndergrond(new QComboBox(this)),
      lblUitleg(new QLabel(this)),
      grSystemen(new TSortGrid(this)),
      btnInfo(KiesFormKnop(this, BaseActions(), "ExtraInfo", "",
                           [this] { ToonSysteemInfo(this, GetGekozen(), grSystemen); })),
      btnSluit(nullptr),
      pnlZoek_(new QWidget(this)) {
  setWindowTitle(QStringLiteral("Kies systeem"));
  // Made here and not in the initialiser list because its parent pnlZoek_ is declared, and so
  // constructed, after btnSluit.
  btnSluit = KiesFormKnop(pnlZoek_, BaseActions(), "actSluit", "Sluit", [this] { close(); });
  btnSluit->setToolTip(QStringLiteral("Sluit"));
  btnInfo->setText(QStringLiteral("i"));
  btnInfo->resize(30, 30);
  lblOndergrond_ = new QLabel(QStringLiteral("Ondergrond"), this);
  lblOndergrond_->setGeometry(8, 8, 80, 24);
  cbOndergrond->setObjectName(QStringLiteral("cbOndergrond"));
  lblUitleg->setObjectName(QStringLiteral("lblUitleg"));
  lblUitleg->setWordWrap(true);
  lblUitleg->setText(QStringLiteral(
      "Het gekozen systeem wordt toegepast op het bouwdeel, als u klikt in de gele kolom "
      "'systemen'."));
  grSystemen->setObjectName(QStringLiteral("grSystemen"));
  SetTag(grSystemen, 43);
  grSystemen->SetOptions(grSystemen->Options() | goRowSelect);
  grSystemen->SetColCount(1);
  grSystemen->SetCells(0, 0, "code");
  grSystemen->OnGetCellFormat = [this](QObject*, int, int row, TGridDrawState state,
                                       TFormatOptions& format, TEditorKind&) {
    // The shared colouring sets the background first; the text colour then follows the current
    // row, white on it and black elsewhere. Row 0, the heading, keeps its own format.
    KiesSysteemKleuren(grSystemen, row, state, format);
    if (row > 0) format.Font.Color = row == grSystemen->Row() ? clWhiteColor : clBlack;
  };
  // The choice is reported before the information is shown, so the caller already has the system
  // the user is looking at.
  grSystemen->OnDblClick = [this](QObject*) {
    MeldKeuze();
    ToonSysteemInfo(this, GetGekozen(), grSystemen);
  };
  grSystemen->OnRowSelected = [this](QObject*) { MeldKeuze(); };
  // Mouse events arrive at the viewport and not at the grid itself, so the filter has to sit
  // there. Clicking the current row again also reports, so bijKeuze must stand repeated calls for
  // the same system.
  grSystemen->viewport()->installEventFilter(this);
  grSystemen->OnKeyUp = [this](QObject*, int&, Qt::KeyboardModifiers) { MeldKeuze(); };
  // The activated signal fires on user action only, so the SelectComboBoxObject call in
  // KiesOndergrond does not come back here. "Alle" carries nullptr, which lifts the filter.
  Guarded::connect(cbOndergrond, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    KiesOndergrond(dynamic_cast<Tondergrond*>(ComboItemObject(cbOndergrond, index)));
    GeefGridFocus(grSystemen);
  });
  SetMinTrackSize(300, 300);
  resize(300, 460);
}

// "Alle" must stay at index 0, because Execute falls back to that index. The substrates follow
// sorted by name, and the blocker keeps the refill from looking like a change of choice.
void TkiesSysteemAlleOndergrondenForm::VulCombo() {
  const QSignalBlocker blok(cbOndergrond);
  cbOndergrond->clear();
  AddComboItem(cbOndergrond, "Alle", nullptr);
  auto* session = gSessionRoles.records;
  if (session == nullptr) return;
  TNamedIDlist ondergronden;
  for (int i = 0; i < session->OndergrondCount(); ++i)
    if (session->GetOndergrond(i)->GetID() != GlasOndergrondIdAlleOG)
      ondergronden.Add(session->GetOndergrond(i));
  ondergronden.SortByName();
  for (TNamedIdObject* o : ondergronden)
    AddComboItem(cbOndergrond, o->GetName(), o);
}

// A substrate given by the caller wins over the remembered one, but glass counts as not given.
// With 3 remembered, a caller's 5 gives 5, while a caller's 8 or nullptr leaves 3.
void TkiesSysteemAlleOndergrondenForm::Execute(Tondergrond* ondergrond, TBijKeuze bijKeuze,
                                               TBijSluiten bijSluiten) {
  bijSluiten_ = std::move(bijSluiten);
  LoadSettings();
  TMemento& m = *Memento();
  if (MementoFloatShapeIs(m, {4})) ApplyScaledBounds(m.FloatList(0), this);
  // A missing or misshapen entry becomes 0, the same value closeEvent writes for "Alle".
  if (!MementoIntShapeIs(m, {1})) SetMementoIntArray(m, 0, {0});
  VulCombo();
  Tondergrond* onthouden = nullptr;
  if (auto* session = gSessionRoles.records)
    onthouden = session->GetOndergrondById(m.IntList(0)->Get(0));
  ondergrond_ =
      onthouden != nullptr && onthouden->GetID() != GlasOndergrondIdAlleOG ? onthouden : nullptr;
  if (ondergrond != nullptr && ondergrond->GetID() != GlasOndergrondIdAlleOG)
    ondergrond_ = ondergrond;
  SelectComboBoxObject(cbOndergrond, ondergrond_);
  if (cbOndergrond->currentIndex() < 0) cbOndergrond->setCurrentIndex(0);
  bijKeuze_ = std::move(bijKeuze);
  // The grid must have its width before its columns are loaded, and the form may not have been
  // shown yet.
  SchikVoorKolommen(*this);
  LoadGridColumns(grSystemen, {100}, true);
  Vul();
  MeldKeuze();
  show();
  GeefGridFocus(grSystemen);
  // Queued, so the button is centred once more after the events already waiting have been handled;
  // the call lapses if the form is destroyed first.
  QMetaObject::invokeMethod(
      this, [this] { CentreerSluit(); }, Qt::QueuedConnection);
}

void TkiesSysteemAlleOndergrondenForm::KiesOndergrond(Tondergrond* ondergrond) {
  ondergrond_ = ondergrond;
  SelectComboBoxObject(cbOndergrond, ondergrond_);
  Vul();
  MeldKeuze();
}

// Row 0 is the heading and system i stands in row i + 1. At least two rows remain: 3 systems give
// 4 rows, 0 systems give 2, with row 1 blank.
void TkiesSysteemAlleOndergrondenForm::Vul() {
  const std::vector<TSysteem*> getoond = SystemenVoorKeuze(ondergrond_);
  grSystemen->BeginUpdate();
  grSystemen->SetRowCount(std::max<int>(2, static_cast<int>(getoond.size()) + 1));
  // Clears what an earlier fill left in row 1, so that GetGekozen answers nullptr when the new
  // list is empty.
  grSystemen->SetRowObject(1, nullptr);
  grSystemen->SetCells(0, 1, "");
  for (size_t i = 0; i < getoond.size(); ++i) {
    grSystemen->SetRowObject(static_cast<int>(i) + 1, getoond[i]);
    grSystemen->SetCells(0, static_cast<int>(i) + 1, getoond[i]->GetCode());
  }
  grSystemen->EndUpdate();
  grSystemen->SetRow(1);
}

TSysteem* TkiesSysteemAlleOndergrondenForm::GetGekozen() const {
  return dynamic_cast<TSysteem*>(grSystemen->GetRowObject(grSystemen->Row()));
}

// Repaints as well, since the text colour of a row depends on which row is current.
void TkiesSysteemAlleOndergrondenForm::MeldKeuze() {
  grSystemen->InvalidateGrid();
  if (bijKeuze_) bijKeuze_(*this);
}

bool TkiesSysteemAlleOndergrondenForm::eventFilter(QObject* watched, QEvent* event) {
  // The editor marks the lines the current system fits after every click.
  if (watched == grSystemen->viewport() && event->type() == QEvent::MouseButtonRelease) MeldKeuze();
  return TZylBaseForm::eventFilter(watched, event);
}

void TkiesSysteemAlleOndergrondenForm::closeEvent(QCloseEvent* event) {
  if (Memento() != nullptr) {
    SetMementoFloatList(*Memento(), 0, *BoundsToScaledList(*this));
    SetMementoIntArray(*Memento(), 0, {ondergrond_ != nullptr ? ondergrond_->GetID() : 0});
  }
  SaveGridColumns(grSystemen);
  TZylBaseForm::closeEvent(event);
  // Moved out and emptied before the call, so a second close, or a new Execute from inside the
  // callback, does not run the old one again.
  if (bijSluiten_) {
    TBijSluiten sluiten = std::move(bijSluiten_);
    bijSluiten_ = nullptr;
    sluiten();
  }
}

void TkiesSysteemAlleOndergrondenForm::CentreerSluit() {
  btnSluit->move((pnlZoek_->width() - btnSluit->width()) / 2,
                 (pnlZoek_->height() - btnSluit->height()) / 2);
}

void TkiesSysteemAlleOndergrondenForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  // The explanation as high as its lines need, the list under it.
  const int links = std::max(90, lblOndergrond_->x() + lblOndergrond_->width() + 2);
  cbOndergrond->setGeometry(links, 8, width() - links - 8,
                            std::max(24, cbOndergrond->sizeHint().height()));
  const int uitleg = std::max(40, lblUitleg->heightForWidth(width() - 16));
  lblUitleg->setGeometry(8, 36, width() - 16, uitleg);
  // At 300 by 460 with an explanation 40 high, the list runs from 80 to 410, just above the button
  // panel at 414.
  grSystemen->setGeometry(8, 40 + uitleg, width() - 16, height() - 40 - uitleg - 50);
  btnInfo->move(8, height() - 40);
  pnlZoek_->setGeometry(46, height() - 46, width() - 54, 42);
  CentreerSluit();
}
