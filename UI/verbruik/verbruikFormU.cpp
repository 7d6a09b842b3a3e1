/*
 * Runs the consumption window, in which hours, articles and general costs are booked on three
 * pages above a folding results panel. One handler, an order or a project's extra work, feeds both
 * the current page and the results; the pages come from makers registered per slot. Prepare loads
 * the handler, settings and project list once, Begin places the page when the window is shown or
 * the project changes, and done saves the handler and settings. Focus, totals and the results
 * window go through a queue of posted messages, so they run after the current event. A timer
 * slides the panel open or shut.
 */
#include "UI/verbruik/verbruikFormU.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "All/invoerU.h"
#include "All/zylFormat.h"
#include "DataAccess/programSessionU.h"
#include "UI/brieven/prjMenuInitU.h"
#include "UI/calc/kortingFormU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/prjMenuModelU.h"
#include "UI/verbruik/resultatenFormU.h"
#include "classes/briefU.h"
#include "classes/klantU.h"
#include "classes/orders.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "classes/resultatenU.h"
#include "classes/verbruikRegelsU.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"

namespace {

// A static inside a function is made at its first use, so pages can register during static
// initialisation in whatever order the files come.
std::map<int, TVerbruikPaginaMaker>& VerbruikPaginaMakers() {
  static std::map<int, TVerbruikPaginaMaker> makers;
  return makers;
}

// A slot whose page is not registered: an empty grid.
class TLegeVerbruikPagina : public TbaseVerbruikForm {
 public:
  using TbaseVerbruikForm::TbaseVerbruikForm;
  TSortStyle GetSortStyleRegie(int) override { return ssAutomatic; }
  TSortStyle GetSortStyle(int) override { return ssAutomatic; }
  void SetupColumns() override { grVerbruik->SetColCount(1); }
  void ShowRow(int) override {}
  TBaseVerbruik* CreateVerbruik() override { return nullptr; }
  TFloatList getDefaultColWidths() override { return TFloatList{100}; }
  void Fill() override { FillRows({}); }
};

// The icons of New, Delete and Copy per page slot (articles, hours, general).
constexpr int kVerbruikPaginaIconen[3][3] = {{143, 34, 51}, {120, 121, 122}, {123, 124, 125}};
// The first value of the edit field, and what WinstPercentage falls back on when the text is not a
// valid amount.
constexpr int kStandaardWinstPercentage = 20;

// Rounding to hundredths first drops the noise of the remembered float: 12.499999 becomes 1250 and
// then 125000 as TMoney.
std::string PercentageAlsTekst(double value) {
  // Two decimals, trailing zeros and the separator stripped.
  return MoneyToStrDec(true, 2, static_cast<TMoney>(std::llround(value * 100)) * 100);
}

}  // namespace

// A second registration for a slot replaces the first. Windows that are already open keep their
// pages, since CreatePages runs in the constructor.
void RegisterVerbruikPagina(TVerbruikPagina slot, TVerbruikPaginaMaker maker) {
  VerbruikPaginaMakers()[slot] = std::move(maker);
}

// ---- Building ----

TverbruikForm::TverbruikForm(QWidget* owner) : TZylBaseForm(owner) {
  setWindowTitle("Verbruik");
  resize(1000, 700);
  // The actions are made first because the menu, toolbar and buttons below look them up through
  // Actie, which asserts that the name exists.
  auto actie = [this](const char* naam, const char* tekst, const char* hint,
                      std::function<void()> handler) {
    QAction* a = BaseActions()->AddAction(naam, tekst, -1, std::move(handler));
    // Actie searches by this object name.
    a->setObjectName(naam);
    if (*hint) a->setToolTip(QString::fromUtf8(hint));
    addAction(a);
    return a;
  };
  actie("NieuwVerbruik", "Nieuw", "Nieuw verbruik", [this] { NieuwVerbruik(); });
  actie("VerwijderVerbruik", "Verwijder", "Verwijder verbruik", [this] { VerwijderVerbruik(); });
  actie("KopieerVerbruik", "Kopiëer", "Kopiëer verbruik", [this] { KopieerVerbruik(); });
  actie("ToonKlant", "Klant", "", [this] {
    if (TProject* p = Project(); p != nullptr && p->GetKlant() != nullptr && gSessionUI)
      gSessionUI->ShowKlantGegevens(*p->GetKlant(), GetReadOnly(), false, this);
  });
  actie("ToonProject", "Project", "", [this] { ShowProjectInfo(); });
  actie("actToonResultaten", "Resultaten", "Vergelijk gecalculeerde met werkelijke kosten",
        [this] { PostBericht(1025); });
  actie("actHerberekenWinstPerc", "Herbereken", "", [this] { HerberekenWinstPerc(); });
  actie("Sluiten", "Sluit", "", [this] { Sluiten(); });
  actie("editKorting", "Korting", "", [this] { EditKorting(); });

  auto* menu = new QMenuBar(this);
  bestandMenu = menu->addMenu("Bestand");
  bestandMenu->addAction(Actie("Sluiten"));
  QMenu* verbruik = menu->addMenu("Verbruik");
  for (const char* naam : {"NieuwVerbruik", "VerwijderVerbruik", "KopieerVerbruik"})
    verbruik->addAction(Actie(naam));
  verbruik->addAction(Actie("editKorting"));
  QMenu* extra = menu->addMenu("Extra info");
  extra->addAction(Actie("ToonKlant"));
  extra->addAction(Actie("ToonProject"));

  toolbar = new QToolBar(this);
  for (const char* naam : {"NieuwVerbruik", "VerwijderVerbruik", "KopieerVerbruik"})
    toolbar->addAction(Actie(naam));

  // Header: customer and project.
  auto* header = new QWidget(this);
  header->setObjectName("Panel3");
  auto* hl = new QHBoxLayout(header);
  hl->addWidget(new QLabel("Klant", header));
  lblHeaderKlant = new QLabel(header);
  lblHeaderKlant->setObjectName("lblHeaderKlant");
  hl->addWidget(lblHeaderKlant, 1);
  // Makes a button that mirrors an action: a click triggers it, and the action's changed signal
  // copies the enabled state. UpdateActies therefore sets the actions only. The text is copied
  // once and does not follow a later change.
  auto knop = [this](QWidget* parent, const char* naam) {
    auto* b = new QPushButton(Actie(naam)->text(), parent);
    QAction* a = Actie(naam);
    Guarded::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    Guarded::connect(a, &QAction::changed, b, [b, a] { b->setEnabled(a->isEnabled()); });
    return b;
  };
  hl->addWidget(knop(header, "ToonKlant"));
  hl->addWidget(new QLabel("Project", header));
  cbProjecten = new QComboBox(header);
  cbProjecten->setObjectName("cbProjecten");
  hl->addWidget(cbProjecten, 2);
  hl->addWidget(knop(header, "ToonProject"));

  // Right panel.
  auto* rechts = new QWidget(this);
  auto* rl = new QVBoxLayout(rechts);
  auto* gbVerbruik = new QGroupBox("Verbruik", rechts);
  auto* vl = new QVBoxLayout(gbVerbruik);
  for (const char* naam : {"NieuwVerbruik", "VerwijderVerbruik", "KopieerVerbruik"})
    vl->addWidget(knop(gbVerbruik, naam));
  rbPersoneel = new QRadioButton("Uren", gbVerbruik);
  rbArtikelen = new QRadioButton("Artikelen", gbVerbruik);
  rbAlgemeen = new QRadioButton("Algemeen", gbVerbruik);
  rbArtikelen->setChecked(true);
  for (QRadioButton* rb : {rbPersoneel, rbArtikelen, rbAlgemeen}) {
    vl->addWidget(rb);
    // clicked fires for the user's clicks and not for setChecked, so LoadSettings can set the
    // buttons without switching pages.
    Guarded::connect(rb, &QRadioButton::clicked, this, [this] { PaginaGekozen(); });
  }
  rl->addWidget(gbVerbruik);
  gbWinstPercentage = new QGroupBox("Winstpercentage", rechts);
  gbWinstPercentage->setObjectName("gbWinstPercentage");
  auto* wl = new QVBoxLayout(gbWinstPercentage);
  auto* pl = new QHBoxLayout;
  edWinstPerc = new QLineEdit(QString::number(kStandaardWinstPercentage), gbWinstPercentage);
  edWinstPerc->setObjectName("edWinstPerc");
  pl->addWidget(edWinstPerc);
  pl->addWidget(new QLabel("%", gbWinstPercentage));
  wl->addLayout(pl);
  cbAutoWinstPerc = new QCheckBox(gbWinstPercentage);
  auto* al = new QHBoxLayout;
  al->addWidget(cbAutoWinstPerc);
  auto* autoLabel = new QLabel("Automatische winst op nieuwe algemene kosten", gbWinstPercentage);
  autoLabel->setWordWrap(true);
  al->addWidget(autoLabel, 1);
  wl->addLayout(al);
  wl->addWidget(knop(gbWinstPercentage, "actHerberekenWinstPerc"));
  // Stays hidden until ApplyWinstPercentageRule finds a page that uses it.
  gbWinstPercentage->hide();
  rl->addWidget(gbWinstPercentage);
  rl->addStretch();
  rl->addWidget(knop(rechts, "Sluiten"));
  // A wrong text is reported but does not stop the box from going on: the field has to be enabled
  // for the user to correct it.
  Guarded::connect(cbAutoWinstPerc, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      const std::string melding = CheckMoneyText(edWinstPerc->text().toStdString());
      if (!melding.empty()) {
        ShowMessageBeep(melding);
        cbAutoWinstPerc->setFocus();
      }
    }
    edWinstPerc->setEnabled(on);
    Actie("actHerberekenWinstPerc")->setEnabled(on);
  });
  Guarded::connect(edWinstPerc, &QLineEdit::editingFinished, this, [this] {
    const std::string melding = CheckMoneyText(edWinstPerc->text().toStdString());
    if (!melding.empty()) {
      ShowMessageBeep(melding);
      edWinstPerc->setFocus();
    }
  });

  // Pages and results.
  gridPanel = new QWidget(this);
  gridPanel->setObjectName("gridPanel");
  auto* gl = new QVBoxLayout(gridPanel);
  gl->setContentsMargins(0, 0, 0, 0);
  pnlResultaten = new QWidget(this);
  pnlResultaten->setObjectName("pnlResultaten");
  auto* resLayout = new QVBoxLayout(pnlResultaten);
  resLayout->setContentsMargins(0, 0, 0, 0);
  resLayout->setSpacing(0);
  auto* top = new QWidget(pnlResultaten);
  auto* tl = new QHBoxLayout(top);
  tl->setContentsMargins(4, 2, 4, 2);
  topPnl = new QLabel("Resultaten tot nu toe van het project", top);
  topPnl->setObjectName("topPnl");
  imgUpDown = new QLabel(top);
  imgUpDown->setObjectName("imgUpDown");
  imgUpDown->setCursor(Qt::PointingHandCursor);
  imgUpDown->installEventFilter(this);
  tl->addWidget(topPnl, 1);
  tl->addWidget(imgUpDown);
  top->setFixedHeight(24);
  resLayout->addWidget(top);
  gbResultaten = new QGroupBox(pnlResultaten);
  gbResultaten->setObjectName("gbResultaten");
  // The results follow the group's size as the layout gives it.
  gbResultaten->installEventFilter(this);
  resLayout->addWidget(gbResultaten, 1);
  pnlResultaten->hide();
  // The panel takes no room until CreateResultaten gives it a height.
  pnlResultaten->setFixedHeight(0);
  resultatenTimer = new QTimer(this);
  resultatenTimer->setInterval(20);
  // PanelTick answers false once the height has reached its target; the timer then rests until the
  // panel's state changes.
  Guarded::connect(resultatenTimer, &QTimer::timeout, this, [this] {
    if (!PanelTick()) resultatenTimer->stop();
  });

  auto* links = new QVBoxLayout;
  links->addWidget(header);
  links->addWidget(gridPanel, 1);
  links->addWidget(pnlResultaten);
  auto* midden = new QHBoxLayout;
  midden->addLayout(links, 1);
  midden->addWidget(rechts);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addWidget(toolbar);
  layout->addLayout(midden, 1);

  Guarded::connect(cbProjecten, &QComboBox::currentIndexChanged, this,
                   [this](int index) { ProjectGekozen(index); });
  CreatePages();
  // The whole application is watched because a mouse move outside this window also has to take the
  // hint away.
  qApp->installEventFilter(this);
  UpdateActies();
}

// Taken off before the members go, so that events during the teardown no longer reach this
// window's filter.
TverbruikForm::~TverbruikForm() {
  qApp->removeEventFilter(this);
}

// Fills all three slots, so other code can index pages_ without testing for null. A slot without a
// maker, or whose maker returns nullptr, gets the empty page.
void TverbruikForm::CreatePages() {
  for (int slot = 0; slot < 3; ++slot) {
    auto it = VerbruikPaginaMakers().find(slot);
    TbaseVerbruikForm* page =
        it != VerbruikPaginaMakers().end() && it->second ? it->second(gridPanel) : nullptr;
    if (page == nullptr) page = new TLegeVerbruikPagina(gridPanel);
    page->setParent(gridPanel);
    // A page is a form in its own right; as a plain widget it sits in the layout and does not open
    // as a window.
    page->setWindowFlags(Qt::Widget);
    gridPanel->layout()->addWidget(page);
    page->hide();
    pages_[slot] = page;
    // Delete and copy depend on the selected row, so their state follows each selection.
    page->Grid()->OnRowSelected = [this](QObject*) { UpdateActies(); };
  }
}

QAction* TverbruikForm::Actie(const std::string& name) const {
  auto* a = findChild<QAction*>(QString::fromStdString(name));
  ZYL_ASSERT(a != nullptr, "onbekende actie " + name);
  return a;
}

TProject* TverbruikForm::Project() const {
  return handler_ != nullptr ? handler_->GetProject() : nullptr;
}

// Says nothing about read-only: it is false for a fixed project or extra work, the same two cases
// in which FillProjecten locks the project list.
bool TverbruikForm::IsEditable() {
  if (fixedProject_) return false;
  return property("meerwerk").toBool() ? false : true;
}

// ---- Opening and closing ----

int TverbruikForm::Execute(TBaseVerbruikHandler* handler, bool readOnly, bool fixedProject,
                           TBaseVerbruik* booking, int column) {
  // All fields are set before Prepare, which reads them: LoadSettings lets the booking decide the
  // page, and FillProjecten looks at the fixed project and the read-only state.
  handler_ = handler;
  SetReadOnly(readOnly);
  fixedProject_ = fixedProject;
  showBooking_ = booking;
  showColumn_ = column;
  Prepare();
  return ShowModal();
}

// Runs once, at whichever comes first of Execute, Initialise and showEvent. If the window is
// already visible it goes straight on to Begin; otherwise showEvent does that later.
void TverbruikForm::Prepare() {
  if (prepared_) return;
  if (handler_ == nullptr) {
    // Opened by name: the session's current project, its extra work when
    // the opener asked for it.
    auto* sessie = gSessionRoles.programSession;
    TProject* project = sessie != nullptr ? sessie->GetHuidigProject() : nullptr;
    ZYL_ASSERT(project != nullptr, "verbruik zonder project");
    if (property("meerwerk").toBool())
      handler_ = project->GetMeerWerk();
    else
      handler_ = project->GetOrder();
  }
  ZYL_ASSERT(handler_ != nullptr && handler_->GetProject() != nullptr,
             "verbruik zonder order of project");
  // Set before the loading, so a call that comes back here meanwhile returns at once.
  prepared_ = true;
  handler_->load();
  LoadSettings();
  AddReadOnlySuffix();
  FillProjecten();
  if (isVisible()) Begin();
}

// Expects a loaded handler. It runs at the first show and again from ProjectGekozen, so it may not
// assume that the page or header is still empty.
void TverbruikForm::Begin() {
  begun_ = true;
  // The page's grid takes its column shares of its real width.
  if (layout() != nullptr) layout()->activate();
  TProject* project = Project();
  lblHeaderKlant->setText(project != nullptr && project->GetKlant() != nullptr
                              ? QString::fromStdString(project->GetKlant()->GetVolledigeNaam())
                              : QString());
  PlacePages(true);
  FollowPageIcons();
  PostBericht(1024);
  // The 1 asks RunBericht to select the opener's column and booking as well as set the focus.
  PostBericht(1026, 1);
}

void TverbruikForm::Initialise() {
  TZylBaseForm::Initialise();
  Prepare();
  SetMenuImages(findChild<QMenuBar*>());
  // Made once; a later change of project reaches the existing menu through SetProject.
  if (!menuInit_) menuInit_ = MaakProjectDocumentMenu(bestandMenu, Project(), IsInvoerModus());
}

void TverbruikForm::done(int result) {
  if (!closed_ && prepared_) {
    // However often done is called, the saving below happens once.
    closed_ = true;
    // The order matters: a value still in the cell editor has to reach its booking, and empty rows
    // have to go, before the handler is updated.
    CommitGridEdit();
    if (current_ != nullptr) current_->RemoveEmptyRows();
    if (TProject* project = Project()) {
      if (!GetReadOnly()) {
        // The project's extra work is saved along with the order. When it is the handler itself it
        // is skipped here, as the next update writes it.
        if (TMeerWerk* mw = project->GetMeerWerk(); mw != nullptr && mw != handler_) mw->update();
        handler_->update();
      }
    }
    SaveSettings();
  }
  resultatenTimer->stop();
  TZylBaseForm::done(result);
}

void TverbruikForm::Sluiten() {
  SetModalResult(mrOk);
}

// ---- Remembered state ----

void TverbruikForm::LoadSettings() {
  TZylBaseForm::LoadSettings();
  TMemento* m = Memento();
  // The shape is checked before a list is indexed; a memento of another shape is replaced by the
  // current bounds and the default percentage. The second list holds the profit percentage.
  if (MementoFloatShapeIs(*m, {4, 1})) {
    LoadBounds();
    edWinstPerc->setText(QString::fromStdString(PercentageAlsTekst(m->FloatList(1)->Get(0))));
  } else {
    SaveBounds();
    SetMementoFloatList(*m, 1, TFloatList{static_cast<float>(kStandaardWinstPercentage)});
    edWinstPerc->setText(QString::number(kStandaardWinstPercentage));
  }
  // The three lists hold the chosen page as three flags (articles, hours, general), whether the
  // results panel is open, and the automatic profit box.
  if (MementoBoolShapeIs(*m, {3, 1, 1})) {
    if (showBooking_ == nullptr) {
      const TBoolList& r = *m->BoolList(0);
      QSignalBlocker b1(rbArtikelen), b2(rbPersoneel), b3(rbAlgemeen);
      if (r.Get(0)) rbArtikelen->setChecked(true);
      if (r.Get(1)) rbPersoneel->setChecked(true);
      if (r.Get(2)) rbAlgemeen->setChecked(true);
    }
    expandedSetting_ = m->BoolList(1)->Get(0);
    // Blocked so that loading does not run the toggled handler with its message and beep; the end
    // of this method sets the enabled states instead.
    QSignalBlocker b(cbAutoWinstPerc);
    cbAutoWinstPerc->setChecked(m->BoolList(2)->Get(0));
  } else {
    m->SetBoolListCount(0);
    SetMementoBoolArray(
        *m, 0, {rbArtikelen->isChecked(), rbPersoneel->isChecked(), rbAlgemeen->isChecked()});
    SetMementoBoolArray(*m, 1, {true});
    SetMementoBoolArray(*m, 2, {cbAutoWinstPerc->isChecked()});
    expandedSetting_ = true;
  }
  // The booking to show decides the page, also before anything was
  // remembered: else its row could not be selected.
  if (showBooking_ != nullptr) {
    switch (TBaseVerbruikHandler::GetVerbruikGroep(showBooking_)) {
      case 0:
        rbPersoneel->setChecked(true);
        break;
      case 2:
        rbAlgemeen->setChecked(true);
        break;
      default:
        rbArtikelen->setChecked(true);
        break;
    }
  }
  FollowPageIcons();
  edWinstPerc->setEnabled(cbAutoWinstPerc->isChecked());
  Actie("actHerberekenWinstPerc")->setEnabled(cbAutoWinstPerc->isChecked());
}

void TverbruikForm::SaveSettings() {
  TMemento* m = Memento();
  if (m == nullptr) return;
  SaveBounds();
  // WinstPercentage gives scaled money, so the division stores a plain number such as 12.5, which
  // LoadSettings turns back into text. An invalid text is remembered as 20.
  SetMementoFloatList(
      *m, 1, TFloatList{static_cast<float>(static_cast<double>(WinstPercentage()) / MoneyScale)});
  SetMementoBoolArray(
      *m, 0, {rbArtikelen->isChecked(), rbPersoneel->isChecked(), rbAlgemeen->isChecked()});
  // The panel's state is only known once the panel was made.
  if (resultaten_ != nullptr) SetMementoBoolArray(*m, 1, {panelState_ == 2});
  SetMementoBoolArray(*m, 2, {cbAutoWinstPerc->isChecked()});
  // Without a current page no grid was given a handler yet, so there is no user's layout to keep.
  if (current_ != nullptr)
    for (TbaseVerbruikForm* page : pages_)
      page->SaveGridSettings();
}

// ---- Pages ----

TVerbruikPagina TverbruikForm::CheckedPagina() const {
  if (rbPersoneel->isChecked()) return vpPersoneel;
  if (rbAlgemeen->isChecked()) return vpAlgemeen;
  // Also the answer when no button is checked, so there is a page in each case.
  return vpArtikelen;
}

// Shows the chosen page and hides the others. With activate the page also becomes current_ and
// gets the read-only state and the handler again, which is how a page that was hidden during a
// change of project comes to the new one.
void TverbruikForm::PlacePages(bool activate) {
  const TVerbruikPagina gekozen = CheckedPagina();
  for (int slot = 0; slot < 3; ++slot)
    pages_[slot]->setVisible(slot == gekozen);
  if (activate && handler_ != nullptr) {
    current_ = pages_[gekozen];
    current_->SetReadOnly(GetReadOnly());
    current_->SetHandler(handler_);
  }
  UpdateActies();
}

void TverbruikForm::FollowPageIcons() {
  // The page number is the index, so the table's rows have to stay in the order of
  // TVerbruikPagina.
  const int* iconen = kVerbruikPaginaIconen[CheckedPagina()];
  SetActionImageIndex(Actie("NieuwVerbruik"), iconen[0]);
  SetActionImageIndex(Actie("VerwijderVerbruik"), iconen[1]);
  SetActionImageIndex(Actie("KopieerVerbruik"), iconen[2]);
}

// The empty rows are removed while current_ is still the page being left; PlacePages then moves
// it. The focus message goes without the 1, so the opener's booking is not selected again.
void TverbruikForm::PaginaGekozen() {
  if (current_ != nullptr) current_->RemoveEmptyRows();
  PlacePages(true);
  FollowPageIcons();
  PostBericht(1026);
}

void TverbruikForm::KiesPagina(TVerbruikPagina slot) {
  QRadioButton* rb = slot == vpPersoneel  ? rbPersoneel
                     : slot == vpAlgemeen ? rbAlgemeen
                                          : rbArtikelen;
  rb->setChecked(true);
  // setChecked does not fire clicked, so the switch is made by hand.
  PaginaGekozen();
}

// Works out the states of the booking actions from scratch, so it can be called after any change
// of page, selection, handler or read-only state.
void TverbruikForm::UpdateActies() {
  const bool nieuw = current_ != nullptr && !GetReadOnly();
  // nieuw is tested first and implies that there is a current page, so current_ is not used while
  // null.
  const bool gekozen = nieuw && current_->SelectedVerbruik() != nullptr;
  Actie("NieuwVerbruik")->setEnabled(nieuw);
  Actie("VerwijderVerbruik")->setEnabled(gekozen);
  Actie("KopieerVerbruik")->setEnabled(gekozen);
  Actie("actToonResultaten")->setEnabled(Project() != nullptr);
  Actie("editKorting")->setEnabled(handler_ != nullptr && handler_->IsProjectRegiewerk());
}

void TverbruikForm::EditKorting() {
  // The discount belongs to an order; with another handler the cast gives nullptr and nothing
  // happens.
  auto* order = dynamic_cast<TOrder*>(handler_);
  if (order == nullptr || !order->IsProjectRegiewerk()) return;
  TkortingForm dialoog(this);
  // The dialog works on these copies. The order changes only after it closes without a cancel and
  // outside read-only.
  TMoney korting = order->GetKorting();
  std::string reden = order->GetRedenKorting();
  const int result = dialoog.Execute(GetReadOnly() ? 1 : 0, korting, reden,
                                     static_cast<double>(order->GetBtwPercentage()) / MoneyScale,
                                     order->GetTotaalKosten(1));
  if (result == mrCancel || GetReadOnly()) return;
  order->SetKorting(korting);
  order->SetRedenKorting(reden);
  ShowTotals();
}

// ---- New, copy, delete ----

void TverbruikForm::NieuwVerbruik() {
  if (current_ == nullptr || GetReadOnly()) return;
  // NewVerbruik may fill the grid again, so a value still being typed has to be in its booking
  // first.
  CommitGridEdit();
  if (current_->NewVerbruik() == nullptr) return;
  current_->Grid()->Resort();
  RefreshResultaten();
  // The new booking is saved at once and does not wait for the window to close.
  handler_->update();
  UpdateActies();
}

void TverbruikForm::KopieerVerbruik() {
  if (current_ == nullptr || GetReadOnly()) return;
  CommitGridEdit();
  TBaseVerbruik* kopie = current_->CopySelected();
  if (kopie == nullptr) return;
  // The copy needs a row in the grid before it can be selected, so the page gets its handler again
  // first.
  current_->SetHandler(handler_);
  current_->SelectVerbruik(kopie);
  RefreshResultaten();
  UpdateActies();
}

void TverbruikForm::VerwijderVerbruik() {
  if (current_ == nullptr || GetReadOnly()) return;
  TSortGrid* grid = current_->Grid();
  // Saved before the deletion and put back after the page got its handler again, so the user keeps
  // his place in the grid.
  grid->SaveState();
  const bool gewist = current_->DeleteSelected();
  current_->SetHandler(handler_);
  grid->RestoreState();
  // The restored row may lie past the end. With a header and four bookings, deleting the one in
  // row 4 leaves a RowCount of 4, and min(4, 3) gives row 3. With only the header left, max keeps
  // the answer at 1, as row 0 is the header.
  if (gewist) grid->SetRow(std::max(1, std::min(grid->Row(), grid->RowCount() - 1)));
  RefreshResultaten();
  UpdateActies();
}

// ---- Profit percentage of general costs ----

TMoney TverbruikForm::WinstPercentage() const {
  const std::string tekst = edWinstPerc->text().toStdString();
  // The check comes before StrToMoney, so a half-typed text counts as 20 percent and is not
  // converted.
  if (!CheckMoneyText(tekst).empty()) return kStandaardWinstPercentage * MoneyScale;
  return StrToMoney(tekst);
}

bool TverbruikForm::AutoWinstPercentage() const {
  return cbAutoWinstPerc->isChecked();
}

// The group shows for a page that uses the percentage, unless the project's extra work was
// accepted for a fixed amount.
void TverbruikForm::ApplyWinstPercentageRule() {
  TProject* project = Project();
  const bool aangenomen = project != nullptr && project->GetMwAangenomen();
  gbWinstPercentage->setVisible(current_ != nullptr && current_->ShowsWinstPercentage() &&
                                !aangenomen);
}

// Overwrites the kind 1 total of each general booking with its kind 0 total plus the percentage:
// at 20 percent, 100 becomes 120. Amounts set by hand are lost, hence the question first.
void TverbruikForm::HerberekenWinstPerc() {
  if (handler_ == nullptr) return;
  const int aantal = handler_->AantalVerbruikAlgemeen();
  const int antwoord = AskYesNoLines(
      "Winst op algemeen verbruik herberekenen",
      {Format("Weet u zeker dat u voor alle (%d) algemeenverbruikregels", aantal),
       Format(" het winstpercentage op %s%% wilt zetten J/N?", edWinstPerc->text().toStdString())},
      mrOk);
  if (antwoord != mrOk && antwoord != mrYes) return;
  const TMoney percentage = WinstPercentage();
  for (int i = 0; i < aantal; ++i) {
    TVerbruikAlgemeen* v = handler_->GetVerbruikAlgemeen(i);
    v->SetTotaleKosten(1, AddPercentageMoney(percentage, v->GetTotaleKosten(0)));
  }
  // The results are worked out from the project, so its totals are stored before ShowTotals.
  handler_->StoreTotalsInProject();
  if (current_ != nullptr) current_->Fill();
  ShowTotals();
}

// ---- Projects ----

void TverbruikForm::FillProjecten() {
  // Clearing and refilling the list changes its index, which would otherwise reach ProjectGekozen
  // as a choice by the user.
  QSignalBlocker blok(cbProjecten);
  cbProjecten->clear();
  TProject* huidig = Project();
  if (fixedProject_) {
    cbProjecten->addItem(QString::fromStdString(huidig->GetOmschrijving()),
                         QVariant::fromValue(static_cast<void*>(huidig)));
    cbProjecten->setCurrentIndex(0);
  } else if (auto* sessie = gSessionRoles.programSession) {
    const int state = GetReadOnly() ? 2 : 1;
    for (int i = 0; i < sessie->ProjectCount(); ++i) {
      TProject* p = sessie->GetProject(i);
      // Read-only lists projects in state 2, otherwise those in state 1, and they need an order.
      // The current project passes whatever its state, so that it can be the selected item.
      if (p != huidig && (p->GetProjectState() != state || p->GetOrder() == nullptr)) continue;
      // Stored as void*, and ProjectGekozen has to read it back as exactly that type.
      cbProjecten->addItem(QString::fromStdString(p->GetOmschrijving()),
                           QVariant::fromValue(static_cast<void*>(p)));
      if (p == huidig) cbProjecten->setCurrentIndex(cbProjecten->count() - 1);
    }
  }
  cbProjecten->setEnabled(!fixedProject_ && !property("meerwerk").toBool());
}

void TverbruikForm::ProjectGekozen(int index) {
  auto* project = static_cast<TProject*>(cbProjecten->itemData(index).value<void*>());
  // An index of -1 has no item data and ends here, as does choosing the project that is already
  // shown.
  if (project == nullptr || project == Project()) return;
  // The old handler is finished first: its empty rows go and it is saved before handler_ points to
  // the new project.
  if (current_ != nullptr) current_->RemoveEmptyRows();
  if (!GetReadOnly()) handler_->update();
  handler_ = property("meerwerk").toBool()
                 ? static_cast<TBaseVerbruikHandler*>(project->GetMeerWerk())
                 : project->GetOrder();
  handler_->load();
  if (auto* sessie = gSessionRoles.programSession) sessie->SetHuidigProject(project);
  // The results window keeps a pointer to the old project, and the new one may need another kind.
  // The totals message that Begin posts makes it again.
  if (resultaten_ != nullptr) {
    delete resultaten_;
    resultaten_ = nullptr;
  }
  if (menuInit_) menuInit_->SetProject(project);
  Begin();
}

void TverbruikForm::ShowProjectInfo() {
  TProject* project = Project();
  if (project == nullptr || gSessionUI == nullptr) return;
  const bool readOnly = GetReadOnly() || !project->IsRegiewerk();
  bool changed = false;
  const int result = gSessionUI->ShowProjectInfo(*project, readOnly, false, this, changed);
  // The dialog may have changed the description that the list shows.
  if (!readOnly && (result == mrOk || result == mrYes)) FillProjecten();
}

// ---- Messages ----

void TverbruikForm::PostBericht(int message, int param) {
  // A message that is already waiting is not queued twice, and the higher parameter wins: 1026
  // with 1 followed by 1026 with 0 still selects the opener's booking.
  for (auto& [m, p] : berichten_)
    if (m == message) {
      p = std::max(p, param);
      return;
    }
  berichten_.emplace_back(message, param);
  // Each entry in the list has one queued call, which takes the entry at the front, so messages
  // run in the order of posting. With this as context, Qt drops the calls when the window is
  // destroyed.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (berichten_.empty()) return;
        const auto [m, p] = berichten_.front();
        // Removed before it runs, so that RunBericht can lead to the same message being posted
        // again.
        berichten_.erase(berichten_.begin());
        RunBericht(m, p);
      },
      Qt::QueuedConnection);
}

void TverbruikForm::RunBericht(int message, int param) {
  switch (message) {
    case 1024:
      ShowTotals();
      break;
    case 1025:
      // Handling the pending events may change the window, so the project is asked for afterwards.
      QApplication::processEvents();
      if (TProject* p = Project(); p != nullptr && gSessionUI != nullptr)
        gSessionUI->ShowResultaten(*p);
      break;
    case 1026:
      if (current_ == nullptr) break;
      current_->Grid()->setFocus();
      if (param == 1) {
        if (showColumn_ >= 0) current_->Grid()->SetCol(showColumn_);
        if (showBooking_ != nullptr) current_->SelectVerbruik(showBooking_);
      }
      UpdateActies();
      break;
    default:
      break;
  }
}

// ---- Results panel ----

void TverbruikForm::CreateResultaten() {
  TProject* project = Project();
  if (project == nullptr) return;
  const TResultatenPaneel paneel = KiesResultatenPaneel(*project, true);
  TFormClass cls = ResultatenPaneelFormClass(paneel);
  if (cls == nullptr) return;
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, gbResultaten);
  auto* view = dynamic_cast<TResultatenForm*>(form.get());
  if (view == nullptr) return;
  // Until here the unique_ptr would free a form of the wrong class on return; from here
  // gbResultaten owns the view as its parent.
  form.release();
  resultaten_ = view;
  // RefreshResultaten compares this name to see whether the project now needs another kind of
  // panel.
  resultatenNaam_ = ResultatenPaneelNaam(paneel);
  view->setParent(gbResultaten);
  view->setWindowFlags(Qt::Widget);
  // Comes before ContentHeight, because embedding hides the parts that the height should not
  // count.
  view->Execute(*project, true);
  view->setGeometry(10, 0, std::max(100, gbResultaten->width() - 20), view->ContentHeight());
  SetPanelState(expandedSetting_ ? 2 : 1);
  // A new panel takes its full height at once; the sliding is for a later change of state.
  pnlResultaten->setFixedHeight(PanelTargetHeight());
  pnlResultaten->show();
  view->show();
  resultatenTimer->start();
}

// Makes the panel at its first use. A panel that is not visible is left as it was.
void TverbruikForm::ShowTotals() {
  if (resultaten_ == nullptr) CreateResultaten();
  if (resultaten_ != nullptr && pnlResultaten->isVisible()) resultaten_->ShowResults();
}

// The kind is chosen anew, since a change in the bookings can call for another panel. Each kind is
// a class of its own, so the old view is deleted and a new one made.
void TverbruikForm::RefreshResultaten() {
  TProject* project = Project();
  if (project == nullptr) return;
  const char* naam = ResultatenPaneelNaam(KiesResultatenPaneel(*project, true));
  if (resultaten_ == nullptr || resultatenNaam_ != naam) {
    delete resultaten_;
    resultaten_ = nullptr;
    CreateResultaten();
  } else {
    resultaten_->ShowResults();
  }
}

// Folded, only the title bar remains; open, the table and 30 pixels are added. With the bar of 24
// and a table of 200 that gives 24 or 254.
int TverbruikForm::PanelTargetHeight() const {
  if (resultaten_ == nullptr) return 0;
  const int top = topPnl->parentWidget()->height();
  if (panelState_ == 1) return top;
  return resultaten_->ContentHeight() + top + 30;
}

// State 1 is folded and 2 is open. Only the target and the arrow change here; the timer then moves
// the height.
void TverbruikForm::SetPanelState(int state) {
  panelState_ = state;
  const QStyle::StandardPixmap pm = state == 1 ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown;
  imgUpDown->setPixmap(style()->standardIcon(pm).pixmap(16, 16));
  resultatenTimer->start();
}

// One step of the slide. ResultatenPaneelStap gives the next height, and a height that no longer
// changes ends the timer.
bool TverbruikForm::PanelTick() {
  const int hoogte = pnlResultaten->height();
  const int nieuw = ResultatenPaneelStap(hoogte, PanelTargetHeight(), panelState_ == 2);
  LayOutResultaten();
  topPnl->setText("Resultaten tot nu toe van het project");
  if (nieuw == hoogte) return false;
  pnlResultaten->setFixedHeight(nieuw);
  return true;
}

void TverbruikForm::SetPanelInterval(int ms) {
  resultatenTimer->setInterval(ms);
}

// With 400 by 100 inside the group and a table that needs 220, the view becomes 380 wide and
// max(220, 86) = 220 high, and the group clips the rest.
void TverbruikForm::LayOutResultaten() {
  if (resultaten_ == nullptr) return;
  const QRect r = gbResultaten->contentsRect();
  // Never lower than its table, so that a half-open panel clips the labels
  // instead of squeezing them.
  resultaten_->setGeometry(r.left() + 10, 7, std::max(50, r.width() - 20),
                           std::max(resultaten_->sizeHint().height(), r.height() - 14));
}

void TverbruikForm::showEvent(QShowEvent* event) {
  TZylBaseForm::showEvent(event);
  Prepare();
  // When Prepare does its work in this event the window is already visible and it calls Begin
  // itself; begun_ prevents a second run, also when the window is shown again later.
  if (!begun_) Begin();
}

void TverbruikForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  LayOutResultaten();
}

bool TverbruikForm::eventFilter(QObject* watched, QEvent* event) {
  // The group is resized at each step of the slide, after which the view has to be fitted again.
  if (watched == gbResultaten && event->type() == QEvent::Resize) LayOutResultaten();
  if (watched == imgUpDown && event->type() == QEvent::MouseButtonRelease) {
    SetPanelState(panelState_ == 1 ? 2 : 1);
    // The click on the arrow is used up here.
    return true;
  }
  // Through the filter on the application this sees moves over other windows too. The event is
  // only looked at and still goes on to its receiver.
  if (event->type() == QEvent::MouseMove && gSessionUI != nullptr) {
    // Over an item of an open drop-down list the hint stays; anywhere else
    // it goes.
    bool overItem = false;
    auto* me = static_cast<QMouseEvent*>(event);
    QWidget* onder = QApplication::widgetAt(me->globalPosition().toPoint());
    // Climbs from the widget under the mouse to a list view whose window is a popup, and asks
    // whether the position hits an item. An ordinary list in a window does not count, nor does the
    // blank part of a drop-down list.
    for (QWidget* w = onder; w != nullptr && !overItem; w = w->parentWidget())
      if (auto* view = qobject_cast<QAbstractItemView*>(w);
          view != nullptr && view->window() != nullptr &&
          (view->window()->windowFlags() & Qt::Popup) == Qt::Popup)
        overItem = view->indexAt(view->viewport()->mapFromGlobal(me->globalPosition().toPoint()))
                       .isValid();
    if (!overItem) gSessionUI->HideHintForm();
  }
  return TZylBaseForm::eventFilter(watched, event);
}

// ---- Variants ----

TOfferteVerbruikForm::TOfferteVerbruikForm(QWidget* owner) : TverbruikForm(owner) {
  // Replaces the title that the base constructor has set.
  setWindowTitle("Verbruik (op basis van een offerte)");
}

TregieWerkVerbruikForm::TregieWerkVerbruikForm(QWidget* owner) : TverbruikForm(owner) {
  setWindowTitle("Verbruik (regiewerk)");
}
