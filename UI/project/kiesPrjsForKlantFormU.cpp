// The choice of projects that take over a customer's changed data.
#include "UI/project/kiesPrjsForKlantFormU.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "classes/klantU.h"
#include "compon/guardedU.h"

// Lets the user tick projects in a grid and keeps the caller's result list in step with the ticks.
// Execute borrows both lists, fills the result with every candidate and has FillGrid draw the rows
// from them. After that a tick adds or removes one project, while the two select actions rewrite
// the list and redraw the grid. Row i stands for candidate i, so neither the rows nor the
// candidates may be reordered while the dialog is open.
TkiesPrjsForKlantForm::TkiesPrjsForKlantForm(QWidget* owner)
    : TZylBaseForm(owner), lblKlant(new QLabel(this)), grProjecten(new QTableWidget(this)) {
  setWindowTitle(QStringLiteral("Welke projecten bijwerken met nieuwe klantgegevens?"));
  // The customer's name is typed by users; as plain text, markup in it is shown literally instead
  // of being rendered.
  lblKlant->setTextFormat(Qt::PlainText);
  lblKlant->setFrameShape(QFrame::Box);
  // Needed for the white Window colour below to be painted at all.
  lblKlant->setAutoFillBackground(true);
  QPalette wit = lblKlant->palette();
  wit.setColor(QPalette::Window, Qt::white);
  lblKlant->setPalette(wit);
  auto* klantRij = new QHBoxLayout;
  klantRij->addWidget(new QLabel(QStringLiteral("Klant:"), this));
  klantRij->addWidget(lblKlant, 1);

  // Fixed texts of the program; nothing of the user's goes into this label.
  auto* hulp = new QLabel(this);
  hulp->setTextFormat(Qt::RichText);
  hulp->setWordWrap(true);
  hulp->setText(QStringLiteral(
      "<p style=\"font-family:Arial; font-size:10pt\">U heeft de klantgegevens van bovenstaande "
      "klant gewijzigd.</p><p style=\"font-family:Arial; font-size:10pt\">Als u wilt dat de "
      "wijziging van de klantgegevens doorgevoerd wordt in een project, dan kunt u dit project "
      "hieronder aanvinken.</p><p style=\"font-family:Arial; font-size:10pt\"><span "
      "style=\"color:red\">N.B.</span> Projecten uit het archief staan hieronder niet vermeld en "
      "worden niet gewijzigd.</p>"));

  grProjecten->setColumnCount(5);
  grProjecten->setHorizontalHeaderLabels({QStringLiteral("Gekozen"), QStringLiteral("Code"),
                                          QStringLiteral("Aanbesteding"), QStringLiteral("status"),
                                          QStringLiteral("Omschrijving")});
  grProjecten->setSelectionBehavior(QAbstractItemView::SelectRows);
  grProjecten->horizontalHeader()->setStretchLastSection(true);
  actSelectAll = BaseActions()->AddAction("actSelectAll", "Selecteer alles", -1,
                                          [this] { actSelectAllExecute(); });
  actDeselectAll = BaseActions()->AddAction("actDeselectAll", "Selecteer niks", -1,
                                            [this] { actDeselectAllExecute(); });
  actOk = BaseActions()->AddAction("actOk", "Ok", 64, [this] { SetModalResult(1); });
  actAfbreken =
      BaseActions()->AddAction("actAfbreken", "Afbreken", 65, [this] { SetModalResult(2); });
  auto* groep = new QGroupBox(QStringLiteral("Projecten"), this);
  auto* groepLayout = new QVBoxLayout(groep);
  for (QAction* a : {actSelectAll, actDeselectAll}) {
    auto* b = new TZylBitButton(groep);
    b->SetAction(a);
    b->setMinimumSize(110, 28);
    groepLayout->addWidget(b);
  }
  groepLayout->addStretch();
  auto* midden = new QHBoxLayout;
  midden->addWidget(grProjecten, 1);
  midden->addWidget(groep);

  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch();
  for (QAction* a : {actOk, actAfbreken}) {
    auto* b = new TZylBitButton(this);
    b->SetAction(a);
    b->setMinimumSize(100, 30);
    knoppen->addWidget(b);
  }
  knoppen->setSpacing(20);
  knoppen->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(klantRij);
  layout->addWidget(hulp);
  layout->addLayout(midden, 1);
  layout->addLayout(knoppen);
  resize(640, 420);

  Guarded::connect(grProjecten, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // FillGrid's own changes raise this signal too and are skipped through filling_. Only column 0
    // carries a check box, and outside Execute there is no result list to update.
    if (filling_ || item->column() != 0 || gekozen_ == nullptr) return;
    auto* project = dynamic_cast<TProject*>(kandidaten_->Get(item->row()));
    // The signal comes for any change of the cell, not just for the tick, so membership is
    // compared with the box first; a project is then never added twice.
    const bool aan = item->checkState() == Qt::Checked;
    const bool in = gekozen_->IndexOf(project) >= 0;
    if (aan && !in) gekozen_->Add(project);
    if (!aan && in) gekozen_->Remove(project);
    UpdateActions();
  });
}

int TkiesPrjsForKlantForm::Execute(TKlant& klant, TProjectList& kandidaten, TProjectList& gekozen) {
  kandidaten_ = &kandidaten;
  gekozen_ = &gekozen;
  LoadSettings();
  LoadBounds();
  lblKlant->setText(ToQString(klant.GetVolledigeNaam()));
  gekozen.Clear();
  // Every candidate is chosen before the grid is filled, because FillGrid takes the ticks from
  // this list.
  for (TProject* p : kandidaten)
    gekozen.Add(p);
  FillGrid();
  const int result = ShowModal();
  SaveBounds();
  // Closing the window in another way also ends here, so the caller can go through the list
  // without looking at the result.
  if (result != 1) gekozen.Clear();
  // The list belongs to the caller; from here on the tick handler and UpdateActions do nothing.
  gekozen_ = nullptr;
  return result;
}

void TkiesPrjsForKlantForm::FillGrid() {
  filling_ = true;
  const int n = kandidaten_->Count();
  // With no candidates one blank row remains, without a check box, so there is nothing to tick in
  // it.
  grProjecten->setRowCount(std::max(1, n));
  grProjecten->clearContents();
  for (int i = 0; i < n; ++i) {
    TProject* p = kandidaten_->Get(i);
    auto* keuze = new QTableWidgetItem;
    keuze->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    keuze->setCheckState(gekozen_->IndexOf(p) >= 0 ? Qt::Checked : Qt::Unchecked);
    grProjecten->setItem(i, 0, keuze);
    const std::string teksten[] = {p->GetCode(), DateToDMYText(p->GetAanbestedingDatum()),
                                   p->ProjectStateAsString(), p->GetOmschrijving()};
    // Text c goes into column c + 1, since column 0 holds the box: the status, text 2, lands in
    // column 3. The flags leave out editing, so these cells are read-only.
    for (int c = 0; c < 4; ++c) {
      auto* cel = new QTableWidgetItem(ToQString(teksten[c]));
      cel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      grProjecten->setItem(i, c + 1, cel);
    }
  }
  filling_ = false;
  UpdateActions();
}

// With three candidates and two chosen both actions are enabled; with three chosen only
// deselecting is left, with none only selecting.
void TkiesPrjsForKlantForm::UpdateActions() {
  if (kandidaten_ == nullptr || gekozen_ == nullptr) return;
  actSelectAll->setEnabled(gekozen_->Count() < kandidaten_->Count());
  actDeselectAll->setEnabled(gekozen_->Count() > 0);
}

void TkiesPrjsForKlantForm::actSelectAllExecute() {
  // Emptied first, or the projects already chosen would be in the list twice.
  gekozen_->Clear();
  for (TProject* p : *kandidaten_)
    gekozen_->Add(p);
  FillGrid();
}

void TkiesPrjsForKlantForm::actDeselectAllExecute() {
  gekozen_->Clear();
  // The redraw unticks the boxes, as FillGrid finds no project in the list any more, and updates
  // the actions as well.
  FillGrid();
}
