/*
 * Shows the errors a visitor finds in a project's calculation and order, and lets the user jump to
 * each one to mend it. FillErrors is the centre: it runs the visitor again, leaves out what the
 * filters ignore and rebuilds the list, both at the start and after a visit to an error or a
 * change of filters. List items carry bare pointers to the visitor's errors, so these are good
 * only until the next run. The second dialog edits a copy of the filters and hands it back only
 * when confirmed.
 */
#include "UI/management/projectPartErrorFormU.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "classes/calcU.h"
#include "classes/klantU.h"
#include "classes/orders.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "compon/guardedU.h"

namespace {

// Item data under this role holds the TBaseError pointer that FoutVan reads back.
constexpr int kFoutRol = Qt::UserRole + 1;

QColor ErrorColour(int soort) {
  switch (soort) {
    case 0:
      return QColor(196, 255, 196);
    case 1:
      return QColor(255, 192, 192);
    default:
      return QColor(Qt::red);
  }
}

// The calculation's description in the caption; a quick calculation has none.
std::string FoutenDeelNamen(const TProject& project, int parts) {
  std::vector<std::string> namen;
  if (parts & CheckCalculatie)
    namen.push_back(project.GetCalcSoort() == 1 || project.GetCalcSoort() == 2 ? "" : "calculatie");
  if (parts & CheckVerbruik) namen.push_back("verbruik");
  // With both parts and a calculation that has a name, the result is "calculatie en verbruik".
  std::string tekst;
  for (size_t i = 0; i < namen.size(); ++i)
    tekst += (i == 0 ? "" : " en ") + namen[i];
  return tekst;
}

}  // namespace

// ---- TprojectPartErrorForm ----

TprojectPartErrorForm::TprojectPartErrorForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblErrorCnt_(new QLabel(TopPanel())),
      lbErrors_(new QListWidget(TopPanel())),
      btnIgnoreError_(new QPushButton(QStringLiteral("Waarop controleren?"), BottomPanel())) {
  lblErrorCnt_->setObjectName(QStringLiteral("lblErrorCnt"));
  lbErrors_->setObjectName(QStringLiteral("lbErrors"));
  btnIgnoreError_->setToolTip(QStringLiteral("Te negeren fouten"));
  auto* kop = new QWidget(TopPanel());
  // Without this the yellow from the palette would not be painted.
  kop->setAutoFillBackground(true);
  QPalette geel = kop->palette();
  geel.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));
  kop->setPalette(geel);
  auto* kopLayout = new QVBoxLayout(kop);
  auto* aantal = new QHBoxLayout();
  aantal->addWidget(new QLabel(QStringLiteral("Aantal 'fouten':"), kop));
  aantal->addWidget(lblErrorCnt_);
  aantal->addStretch();
  kopLayout->addLayout(aantal);
  auto* hoe =
      new QLabel(QStringLiteral("Dubbelklik op een fout om het probleem op te lossen"), kop);
  hoe->setObjectName(QStringLiteral("lblHowToSolve"));
  hoe->setAlignment(Qt::AlignCenter);
  kopLayout->addWidget(hoe);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(kop);
  layout->addWidget(lbErrors_, 1);
  QPalette selectie = lbErrors_->palette();
  selectie.setColor(QPalette::Highlight, QColor(0, 0, 0x80));
  selectie.setColor(QPalette::HighlightedText, Qt::white);
  lbErrors_->setPalette(selectie);
  // Each error is read whole: a long one wraps within the list's width.
  lbErrors_->setWordWrap(true);
  lbErrors_->setTextElideMode(Qt::ElideNone);
  // Lays the items out again when the list is resized, so the wrapping follows the new width.
  lbErrors_->setResizeMode(QListView::Adjust);
  lbErrors_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets eventFilter treat Enter in the list like a double click.
  lbErrors_->installEventFilter(this);
  Guarded::connect(lbErrors_, &QListWidget::itemDoubleClicked, this, [this] { GaNaarFout(); });
  Guarded::connect(btnIgnoreError_, &QPushButton::clicked, this, [this] { TeNegerenFouten(); });
  SetDesign(560, 360, 41);
  btnIgnoreError_->adjustSize();
  setWindowTitle(QStringLiteral("Fouten in het project"));
}

void TprojectPartErrorForm::resizeEvent(QResizeEvent* event) {
  // The base class goes first, so that the position of the Cancel button is read after it has
  // handled the resize.
  TZylbaseDialogCancelOkForm::resizeEvent(event);
  // Keeps 20 pixels between the buttons without leaving the panel. With Cancel at 460 and a width
  // of 130 the button goes to 310; with Cancel at 100 the sum gives -50, which becomes 0.
  btnIgnoreError_->move(std::max(0, CancelButton()->x() - 20 - btnIgnoreError_->width()),
                        CancelButton()->y());
}

TprojectPartErrorForm::~TprojectPartErrorForm() = default;

// Visitor and project are borrowed and must stay alive as long as the dialog is shown. The parts
// decide only whether it opens at all and what the title says; which parts are checked is asked of
// the project in FillErrors. Cancel shows in mode 1 only, and mode 0 turns OK into a plain close
// button.
int TprojectPartErrorForm::ExecuteFouten(TErrorVisitor& visitor, TProject& project, int mode,
                                         int parts) {
  if (parts == 0) return mrOk;
  visitor_ = &visitor;
  project_ = &project;
  filters_ = visitor.createErrorFilterList();
  const TKlant* klant = project.GetKlant();
  setWindowTitle(ToQString(Format("Fouten gevonden in project %s: %s (%s, %s)",
                                  FoutenDeelNamen(project, parts),
                                  "'" + project.GetOmschrijving() + "'", project.GetCode(),
                                  klant == nullptr ? std::string() : klant->GetVolledigeNaam())));
  CancelButton()->setVisible(mode == 1);
  if (mode == 0) OkButton()->setText(QStringLiteral("Sluiten"));
  FillErrors();
  LoadSettings();
  LoadBounds();
  const int result = ShowModal();
  SaveBounds();
  return result;
}

void TprojectPartErrorForm::Initialise() {
  // Selecting the first error makes Enter work at once, without a click.
  if (lbErrors_->count() > 0) lbErrors_->setCurrentRow(0);
  lbErrors_->setFocus();
}

// Answers null for an index without an item, including the -1 of a list with no current row.
TBaseError* TprojectPartErrorForm::FoutVan(int item) const {
  QListWidgetItem* i = lbErrors_->item(item);
  return i == nullptr ? nullptr : static_cast<TBaseError*>(i->data(kFoutRol).value<void*>());
}

void TprojectPartErrorForm::FillErrors() {
  lbErrors_->setUpdatesEnabled(false);
  // The old items go before the visitor is reset, so none of them is left with a pointer from the
  // previous run.
  lbErrors_->clear();
  if (visitor_ != nullptr && project_ != nullptr) {
    visitor_->Reset();
    // Asked again on each fill, so a change made to the project from this list counts straight
    // away.
    const int scope = project_->CheckScope();
    if (scope & CheckCalculatie)
      if (TBaseCalc* calc = project_->GetCalcOf()) calc->Accept(*visitor_);
    if (scope & CheckVerbruik)
      if (TOrder* order = project_->GetOrder()) order->Accept(*visitor_);
    for (int i = 0; i < visitor_->ErrorCount(); ++i) {
      TBaseError* fout = visitor_->GetError(i);
      // Ignored errors get no item, and the label below counts items: five errors of which two are
      // filtered show as 3.
      if (filters_ != nullptr && filters_->IsGefilterd(fout)) continue;
      auto* item = new QListWidgetItem(ToQString(fout->GetTekst()), lbErrors_);
      item->setData(kFoutRol, QVariant::fromValue(static_cast<void*>(fout)));
      item->setBackground(ErrorColour(fout->GetSoort()));
      item->setForeground(QColor(0, 0, 0x80));
    }
  }
  lbErrors_->setUpdatesEnabled(true);
  lblErrorCnt_->setText(QString::number(lbErrors_->count()));
}

void TprojectPartErrorForm::GaNaarFout() {
  const int index = lbErrors_->currentRow();
  TBaseError* fout = FoutVan(index);
  if (fout == nullptr) {
    SessionBeep();
    return;
  }
  // Position and scroll offset are kept, because FillErrors rebuilds the list from nothing.
  const int top = lbErrors_->verticalScrollBar()->value();
  std::unique_ptr<TObject> locator = fout->CreateUISearcher();
  if (auto* searcher = dynamic_cast<TBaseUISearcher*>(locator.get())) {
    // A fix confirmed in the locator's window is saved at once, so that
    // nothing mended from this list is lost when the project is not saved
    // afterwards.
    if (searcher->goToSpot() && project_ != nullptr) project_->update();
    // The locator was made from the old error, so it is released before FillErrors resets the
    // visitor. From there on fout must not be used either.
    locator.reset();
    FillErrors();
  }
  // Staying at the same index brings up the next error once this one is solved. If the last of
  // five was solved, index 4 is capped to 3.
  if (lbErrors_->count() > 0) lbErrors_->setCurrentRow(std::min(index, lbErrors_->count() - 1));
  // Comes after selecting the row, since that may scroll the list by itself.
  lbErrors_->verticalScrollBar()->setValue(top);
}

void TprojectPartErrorForm::TeNegerenFouten() {
  if (filters_ == nullptr) return;
  TCalcIgnoreErrorsForm kies(this);
  // After a cancel the filters are unchanged, so the list can stay as it is.
  if (IsOkOrYes(kies.Execute(*filters_))) FillErrors();
}

bool TprojectPartErrorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbErrors_ && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      GaNaarFout();
      // The key release is consumed here; other keys and events go on to the base class.
      return true;
    }
  }
  return TZylbaseDialogCancelOkForm::eventFilter(watched, event);
}

// ---- TCalcIgnoreErrorsForm ----

TCalcIgnoreErrorsForm::TCalcIgnoreErrorsForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), lbFilters_(new QListWidget(TopPanel())) {
  setWindowTitle(QStringLiteral("Waarop controleren"));
  lbFilters_->setObjectName(QStringLiteral("lbFilters"));
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lbFilters_);
  Guarded::connect(lbFilters_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // The row number doubles as index into werkKopie_, because Execute adds the items in the order
    // of the filters.
    const int i = lbFilters_->row(item);
    if (i >= 0 && i < werkKopie_.Count())
      werkKopie_.Get(i)->SetActief(item->checkState() != Qt::Checked);
  });
  SetDesign(400, 300, 41);
}

int TCalcIgnoreErrorsForm::Execute(TErrorFilterList& filters) {
  // The user works on a copy, so cancelling leaves the caller's filters untouched.
  werkKopie_.Assign(filters);
  LoadSettings();
  LoadBounds();
  {
    // Filling would otherwise fire itemChanged. For an inactive filter, setFlags would report an
    // item without a tick yet, the handler would make the filter active, and the line that sets
    // the tick would then read the wrong state.
    const QSignalBlocker stil(lbFilters_);
    lbFilters_->clear();
    for (TbaseErrorFilter* filter : werkKopie_) {
      auto* item = new QListWidgetItem(ToQString(filter->GetOmschrijving()), lbFilters_);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(filter->IsActief() ? Qt::Unchecked : Qt::Checked);
    }
  }
  const int result = ShowModal();
  SaveBounds();
  if (IsOkOrYes(result)) {
    // Only a confirmed choice is copied back and then stored.
    filters.Assign(werkKopie_);
    filters.BewaarInstellingen();
  }
  return result;
}
