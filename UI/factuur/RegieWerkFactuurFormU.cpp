/*
 * Shows and edits the time and material invoices of a project on top of the general invoice form,
 * and lets the user choose which letter to print. Initialise fills the grid once the base has set
 * up the handler, then queues a warning about usage that is on no invoice. Actions that change the
 * invoices, such as a new one or dividing the usage, follow one pattern: change the data, refill
 * the grid, select the invoice again and refresh the project information. The small dialog at the
 * end turns two radio buttons into an index in the list of letters.
 */
#include "UI/factuur/RegieWerkFactuurFormU.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <algorithm>

#include "All/boolList.h"
#include "All/widgets/zylComponents.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/factuur/verdeelVerbruikOverFacturenFormU.h"
#include "classes/briefU.h"
#include "classes/factuurEditorRegelsU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/memento/memento.h"
#include "classes/orders.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"

TRegieWerkFactuurForm::TRegieWerkFactuurForm(QWidget* owner)
    : TbaseFacturenForm(owner), lblFactuurBedrag(new QLabel(TopPanel)) {
  setWindowTitle(QStringLiteral("Facturen voor regiewerk"));
  lblFactuurBedrag->setObjectName(QStringLiteral("lblFactuurBedrag"));
  // The amount is added only if the base form's top panel really has a grid layout; otherwise the
  // label exists without a place in it.
  if (auto* kop = qobject_cast<QGridLayout*>(TopPanel->layout())) {
    kop->addWidget(new QLabel(QStringLiteral("Factuurbedrag"), TopPanel), 0, 7);
    kop->addWidget(lblFactuurBedrag, 0, 8);
  }
  actShowVerbruikVerdeling = new QAction(QStringLiteral("Verdelen"), this);
  actShowVerbruikVerdeling->setObjectName(QStringLiteral("actShowVerbruikVerdeling"));
  actShowVerbruikVerdeling->setToolTip(
      QStringLiteral("Op elke factuur komt verbruik (uren, artikelen..) te staan.\nMet dit scherm "
                     "bepaal je welk verbruik er op welke factuur\nkomt te staan."));
  Guarded::connect(actShowVerbruikVerdeling, &QAction::triggered, this,
                   [this] { VerdeelVerbruik(); });
  KnopVoor(actShowVerbruikVerdeling, grpAlleFacturen)
      ->setObjectName(QStringLiteral("btnVerdeelVerbruik"));
  SetTag(grFacturen, 69);
}

std::vector<int> TRegieWerkFactuurForm::GetZichtbareKolommen() const {
  // SetupColumns gives its widths in this same order, so a column added here needs a width there
  // as well: fkCode gets 13, fkOmschrijving 42, and so on for all seven.
  return {fkCode, fkOmschrijving, fkVerstuurDatum, fkTotaal, fkBtw, fkTotaalIncl, fkVerstuurd};
}

void TRegieWerkFactuurForm::SetupColumns() {
  TbaseFacturenForm::SetupColumns();
  LaadKolommen({13, 42, 12, 8, 8, 8, 7});
}

void TRegieWerkFactuurForm::Initialise() {
  // The base goes first; handler_ is examined only after it.
  TbaseFacturenForm::Initialise();
  // Opened without a project (by name only) it shows nothing.
  if (handler_ == nullptr) return;
  LoadSettings();
  SetupColumns();
  VulGrid();
  SelecteerFactuur(selecteer_, fkCode);
  if (GetReadOnly()) {
    // Read-only use still shows the group with all invoices, but without the actions to clear and
    // to open the overview.
    grpAlleFacturen->show();
    actClear->setVisible(false);
    actFacturenOverzicht->setVisible(false);
  }
  UpdateActions();
  actShowVerbruikVerdeling->setEnabled(KanVerdelen());
  // Queued, so the message comes when the event loop runs again and doesn't hold up this method.
  // With the form as context, Qt drops the call if the form is destroyed first.
  QMetaObject::invokeMethod(
      this, [this] { ToonOngefactureerd(); }, Qt::QueuedConnection);
}

void TRegieWerkFactuurForm::ToonOngefactureerd() {
  // Stays silent for a project without invoices, where usage without an invoice is nothing
  // unusual.
  if (project_ == nullptr || !handler_->HeeftFacturen()) return;
  TBaseVerbruikList vrij;
  project_->GetOrder()->GetOngefactureerd(vrij);
  if (vrij.Count() == 0) return;
  auto* sessie = gSessionRoles.programSession;
  if (sessie == nullptr) return;
  // The text depends on the number of loose items and on whether an unsent invoice exists.
  sessie->CondWarnings().ShowCondWarningItems(
      "Verbruik zonder factuur",
      {OngefactureerdMelding(vrij.Count(), handler_->HeeftOnverstuurdeFacturen(0))}, this, 22);
}

void TRegieWerkFactuurForm::ShowProjectInfo() {
  TbaseFacturenForm::ShowProjectInfo();
  if (project_ != nullptr)
    lblFactuurBedrag->setText(QString::fromStdString(project_->ProjectPrijsAsString(true)));
  // The button depends on the number of invoices and on loose usage, so it is judged again at each
  // refresh.
  if (handler_ != nullptr) actShowVerbruikVerdeling->setEnabled(KanVerdelen());
}

bool TRegieWerkFactuurForm::KanVerdelen() const {
  if (handler_ == nullptr || project_ == nullptr) return false;
  const int aantal = handler_->AantalFacturen(0);
  // Dividing needs two places for the usage. Two invoices are enough; a single one counts only if
  // some usage is on no invoice yet, and without invoices the answer is false.
  return aantal > 1 || (aantal == 1 && project_->GetOrder()->HeeftOngefactureerd());
}

void TRegieWerkFactuurForm::BewaarKopie(TFactuurHandler& kopie) {
  // Along with the copy, the links between bookings and invoices are saved; HerstelKopie is the
  // counterpart that puts them back.
  kopie.BewaarBoekingKoppelingen();
}

void TRegieWerkFactuurForm::HerstelKopie(TFactuurHandler& kopie) {
  kopie.HerstelBoekingKoppelingen();
}

void TRegieWerkFactuurForm::NieuweFactuur() {
  // Remembered before the grid is refilled, so the user stays in the same column on the new row.
  const int col = grFacturen->Col();
  auto* factuur =
      dynamic_cast<TRegiewerkFactuur*>(handler_->NieuweFactuur(TRegiewerkFactuur::StaticClass()));
  if (factuur == nullptr) return;
  // The new invoice starts with the usage that was on no invoice so far, and with the project's
  // description. Both must be in place before VulGrid reads the invoice.
  factuur->KoppelOngefactureerd(true);
  factuur->SetOmschrijving(project_->GetOmschrijving());
  VulGrid();
  ShowProjectInfo();
  // The old column is limited to the last one present: with seven columns, 7 becomes 6.
  SelecteerFactuur(factuur, GetLogischeKolom(std::min(col, grFacturen->ColCount() - 1)));
  grFacturen->setFocus();
}

bool TRegieWerkFactuurForm::IsBewerkbaar(TFactuur& factuur, int kolom) {
  if (GetReadOnly()) return false;
  // The sent mark can be edited on a sent invoice too, while the description is locked once the
  // invoice is sent.
  if (kolom == fkVerstuurd) return true;
  return kolom == fkOmschrijving && !factuur.IsVerstuurd();
}

bool TRegieWerkFactuurForm::ValideerCel(TFactuur& factuur, int kolom, std::string& tekst) {
  // Only the description is taken from typed text; false tells the caller that nothing was stored.
  if (kolom != fkOmschrijving) return false;
  factuur.SetOmschrijving(tekst);
  return true;
}

void TRegieWerkFactuurForm::VerdeelVerbruik() {
  auto* factuur = dynamic_cast<TRegiewerkFactuur*>(GeselecteerdeFactuur());
  // Without a selected invoice of this kind the first one serves as the starting point.
  // KanVerdelen enables the action only when there is at least one invoice, which the assertion
  // below relies on.
  if (factuur == nullptr && handler_->AantalFacturen(0) > 0)
    factuur = dynamic_cast<TRegiewerkFactuur*>(handler_->GetFactuur(0));
  ZYL_ASSERT(factuur != nullptr, "verdelen zonder regiewerkfactuur");
  TverdeelVerbruikOverFacturenForm form(this);
  form.Execute(*factuur, GetReadOnly());
  // The dialog can move usage between invoices, so the amounts in the grid and above it are
  // fetched anew.
  VulGrid();
  SelecteerFactuur(factuur, fkCode);
  ShowProjectInfo();
}

void TRegieWerkFactuurForm::PrintSelected() {
  TFactuur* factuur = GeselecteerdeFactuur();
  if (factuur == nullptr) return;
  // The question comes before the letters are collected; any answer other than OK or yes ends the
  // printing.
  if (!IsOkOrYes(VraagFouten("Wilt U toch doorgaan met printen J/N"))) return;
  TIdList brieven;
  factuur->VulBriefList(brieven);
  if (brieven.Count() == 0) return;
  // A single letter is printed without asking. With more, the dialog sets the index, and -1 or a
  // cancel stops here.
  int index = 0;
  if (brieven.Count() > 1) {
    TKiesBriefRegiewerkFactuurForm kies(this);
    if (!IsOkOrYes(kies.Execute(brieven, index)) || index < 0) return;
  }
  ToonFactuurBrief(*brieven.Get(index), *factuur);
}

// ---- Choosing the letter ----

TKiesBriefRegiewerkFactuurForm::TKiesBriefRegiewerkFactuurForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      rbFirst(new QRadioButton(QStringLiteral("Normaal"), this)),
      rbSecond(new QRadioButton(QStringLiteral("Uitgebreid"), this)) {
  setWindowTitle(QStringLiteral("Kies factuur"));
  rbFirst->setObjectName(QStringLiteral("rbFirst"));
  rbSecond->setObjectName(QStringLiteral("rbSecond"));
  rbFirst->setChecked(true);
  // Above the bottom panel with OK and Afbreken.
  auto* inhoud = new QVBoxLayout(TopPanel());
  inhoud->addWidget(new QLabel(QStringLiteral("Welke soort factuur?"), TopPanel()));
  // Adding the buttons to this layout makes the top panel their parent, although they were created
  // on the form.
  inhoud->addWidget(rbFirst);
  inhoud->addWidget(rbSecond);
  inhoud->addStretch(1);
}

int TKiesBriefRegiewerkFactuurForm::Execute(TIdList& brieven, int& index) {
  QRadioButton* knoppen[] = {rbFirst, rbSecond};
  // The buttons take the names of the first two entries. An entry that is no TBrief, or is absent,
  // leaves the standard caption.
  for (int i = 0; i < std::min(2, brieven.Count()); ++i)
    if (auto* brief = dynamic_cast<TBrief*>(brieven.Get(i)))
      knoppen[i]->setText(QString::fromStdString(brief->GetName()));
  LoadSettings();
  const int result = ShowModal();
  // Saved before the result is looked at, so the chosen button and the bounds are remembered after
  // a cancel too.
  SaveSettings();
  // Position in the list of letters: 0 for the first button, 1 for the second, -1 when the dialog
  // wasn't confirmed.
  index = IsOkOrYes(result) ? (rbFirst->isChecked() ? 0 : 1) : -1;
  return result;
}

void TKiesBriefRegiewerkFactuurForm::LoadSettings() {
  TZylbaseDialogCancelOkForm::LoadSettings();
  TMemento* memento = Memento();
  if (memento == nullptr) return;
  LoadBounds();
  if (memento->BoolListCount() > 0 && memento->BoolList(0)->Count() > 0) {
    // One boolean is enough for two buttons: the second gets the opposite of the first. Without a
    // stored value, "Normaal" stays checked from the constructor.
    const bool eerste = memento->BoolList(0)->Get(0);
    rbFirst->setChecked(eerste);
    rbSecond->setChecked(!eerste);
  }
}

void TKiesBriefRegiewerkFactuurForm::SaveSettings() {
  TZylbaseDialogCancelOkForm::SaveSettings();
  TMemento* memento = Memento();
  if (memento == nullptr) return;
  SaveBounds();
  // Writes the single value in list 0 that LoadSettings reads back from its first position.
  SetMementoBoolList(*memento, 0, TBoolList{rbFirst->isChecked()});
}
