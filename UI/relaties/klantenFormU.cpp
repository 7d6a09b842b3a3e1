// The customer file's window.
#include "UI/relaties/klantenFormU.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>

#include "All/widgets/zylControls.h"
#include "DataAccess/programSessionU.h"
#include "UI/relaties/askExportKindFormU.h"
#include "classes/klantExportU.h"
#include "classes/klantU.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/SortGrid.h"
#include "platform/folderRights.h"

namespace {

// Adds to the shared customer grid what its two windows need: export and clean-up on closing for
// the customer file, and the forward and back answers for the wizard step. Both read customers
// from the row objects of grKlanten, where row 0 is the heading and a row may hold no customer.
// The export takes the rows shown, asks for a kind and a file, and then writes with a progress
// display. The wizard step records the pressed button in stepState_ before it closes, because
// CanClose decides by that flag.
std::string VraagExportBestand(QWidget* owner, const std::string& map, const std::string& naam,
                               const std::string& extensie, const std::string& filter) {
  QFileDialog dialog(owner, QString(), QString::fromStdString(map), QString::fromStdString(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets this one: "klanten" becomes "klanten.xlsx" for the
  // Excel kind.
  dialog.setDefaultSuffix(QString::fromStdString(extensie));
  dialog.selectFile(QString::fromStdString(naam));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString bestand = dialog.selectedFiles().first();
  // A file in a folder that does not exist gives the same empty answer as a cancel, so the export
  // ends without a message.
  if (!QFileInfo(bestand).absoluteDir().exists()) return {};
  return bestand.toStdString();
}

}  // namespace

TKlantenForm::TKlantenForm(QWidget* owner)
    : TbaseKlantenForm(owner),
      VraagBestand(VraagExportBestand),
      sluitenPanel(new QGroupBox(this)),
      btnSluiten(new TZylBitButton(sluitenPanel)) {
  exportKlanten = BaseActions()->AddAction("exportKlanten", "Exporteren", -1,
                                           [this] { exportKlantenExecute(); });
  // Places the export just above Sluiten. Both the menu and that action come from the base, whose
  // constructor has already run.
  mnuBestand->insertAction(Sluiten, exportKlanten);
  btnSluiten->SetAction(Sluiten);
  btnSluiten->resize(110, 30);
}

bool TKlantenForm::NeedsValidation(const TKlant& klant) {
  return !klant.GetName().empty();
}

void TKlantenForm::ArrangeButtons() {
  const QRect k = knoppenPanel->geometry();
  // The strip is 48 high and starts 56 above the bottom, which leaves 8 free. In a window 600 high
  // it starts at 544; a button panel at y 40 then gets 544 - 40 - 8 = 496. That panel is never
  // made lower than 100.
  sluitenPanel->setGeometry(k.x(), height() - 56, k.width(), 48);
  btnSluiten->move((sluitenPanel->width() - btnSluiten->width()) / 2,
                   (sluitenPanel->height() - btnSluiten->height()) / 2);
  knoppenPanel->resize(k.width(), std::max(100, sluitenPanel->y() - k.y() - 8));
  SpreadButtons(5);
}

void TKlantenForm::UpdateActions() {
  TbaseKlantenForm::UpdateActions();
  // Looking at row 1 is enough to tell an empty grid, which can still have a row without a
  // customer.
  exportKlanten->setEnabled(grKlanten->RowCount() > 1 && grKlanten->GetRowObject(1) != nullptr);
}

void TKlantenForm::exportKlantenExecute() {
  TKlantList klanten;
  // Only the customers in the grid are exported, in the order of its rows.
  for (int r = 1; r < grKlanten->RowCount(); ++r)
    if (auto* k = dynamic_cast<TKlant*>(grKlanten->GetRowObject(r))) klanten.Add(k);
  if (klanten.Count() == 0) return;
  int soort = 0;
  {
    // The block ends the life of this dialog before the file dialog opens. Kind 0 means Excel, and
    // another value means dBase.
    TAskExportKindForm vraag(this);
    if (!IsOkOrYes(vraag.Execute(soort))) return;
  }
  const bool excel = soort == 0;
  TProgramSession* sessie = Session();
  std::string map = sessie != nullptr ? sessie->GetKlantenOverzichtDir() : std::string();
  std::error_code ec;
  if (!map.empty()) platform::MakeFolders(map, ec);  // a failure shows at the save
  const std::string extensie = excel ? "xlsx" : "dbf";
  const std::string bestand =
      VraagBestand ? VraagBestand(this, map, "klanten." + extensie, extensie,
                                  excel ? "Excel bestand (*.xlsx)" : "Dbase bestand (*.dbf)")
                   : std::string();
  if (bestand.empty()) return;
  ShowProgress(std::string("exporteren klantgegevens naar ") + (excel ? "Excel" : "Dbase"), 60);
  const auto voortgang = [this](const std::string& tekst, int procent) {
    StepProgress(tekst, static_cast<float>(procent));
  };
  try {
    if (excel)
      ExporteerKlantenExcel(klanten, bestand, voortgang);
    else
      ExporteerKlantenDbf(klanten, bestand, voortgang);
  } catch (const std::exception& e) {
    // The progress display closes before the message on this path as well as after a successful
    // export.
    CloseProgress();
    ShowMessageBeep(ErrorMessageText(e));
    return;
  }
  CloseProgress();
  ShowMessageBeep("Klanten geexporteerd en opgeslagen in \n" + bestand);
}

void TKlantenForm::done(int result) {
  if (!GetReadOnly()) {
    // Empty customers go, from the bottom up; one in use by a project stays.
    for (int r = grKlanten->RowCount() - 1; r >= 1; --r) {
      auto* k = dynamic_cast<TKlant*>(grKlanten->GetRowObject(r));
      if (k != nullptr && k->GetName().empty()) CheckDeleteKlant(r);
    }
  }
  TbaseKlantenForm::done(result);
}

// ---- TNieuwOfKiesKlantForm ----

TNieuwOfKiesKlantForm::TNieuwOfKiesKlantForm(QWidget* owner)
    : TbaseKlantenForm(owner),
      bottomPanel(new QWidget(this)),
      btnNext(new TZylBitButton(bottomPanel)),
      btnPrev(new TZylBitButton(bottomPanel)) {
  Next = BaseActions()->AddAction("Next", "Volgende >>", -1, [this] { NextExecute(); });
  Prev = BaseActions()->AddAction("Prev", "Afbreken", -1, [this] { PrevExecute(); });
  btnNext->SetAction(Next);
  btnPrev->SetAction(Prev);
  for (TZylBitButton* b : {btnNext, btnPrev})
    b->resize(110, 30);
  grKlanten->OnDblClick = [this](QObject*) { SetModalResult(1); };
  resize(860, 560);
}

void TNieuwOfKiesKlantForm::BeforeRun() {
  // Clears the answer of an earlier run, so that an old BackPressed cannot make CanClose skip the
  // checks.
  ClearStepState(stepState_);
}

// A close refused by the checks leaves the flag set: the other button's
// flag goes, so the last button pressed is the answer.
void TNieuwOfKiesKlantForm::NextExecute() {
  stepState_.BackPressed = false;
  stepState_.NextPressed = true;
  SetModalResult(1);
}

void TNieuwOfKiesKlantForm::PrevExecute() {
  stepState_.NextPressed = false;
  stepState_.BackPressed = true;
  SetModalResult(1);
}

void TNieuwOfKiesKlantForm::ToonExtraInfoExecute() {
  TbaseKlantenForm::ToonExtraInfoExecute();
  // Closes with result 1 after the base's action but leaves both flags alone, as a double click on
  // the grid does.
  SetModalResult(1);
}

bool TNieuwOfKiesKlantForm::CanClose() {
  // Only the way back skips the base's checks; the other ways of closing must pass them.
  if (!stepState_.BackPressed) return TbaseKlantenForm::CanClose();
  // Leaving: a new customer that is still empty goes instead of being refused.
  TProgramSession* sessie = Session();
  for (int r = grKlanten->RowCount() - 1; r >= 1; --r) {
    auto* k = dynamic_cast<TKlant*>(grKlanten->GetRowObject(r));
    if (sessie != nullptr && k != nullptr && k->GetID() == -1 && k->GetName().empty()) {
      // The row lets go of the customer before the session deletes it, so the grid keeps no
      // pointer to it. An ID of -1 together with an empty name selects the new, unfilled
      // customers.
      grKlanten->SetRowObject(r, nullptr);
      sessie->DeleteKlant(*k);
    }
  }
  return true;
}

void TNieuwOfKiesKlantForm::ArrangeControls() {
  const int onder = 46;
  bottomPanel->setGeometry(0, height() - onder, width(), onder);
  TbaseKlantenForm::ArrangeControls();
  // The grid and the panels end above the bottom row.
  for (QWidget* w : {static_cast<QWidget*>(grKlanten), ZoekPanel, knoppenPanel}) {
    // The base has laid these out for the full height, so they are pulled up here. With a height
    // of 560 the bottom row starts at 514, the grid ends at 470 at most and the button panel at
    // 508. A search panel 30 high starts at 480. std::min leaves a widget that already ends higher
    // as it is.
    QRect g = w->geometry();
    if (w == ZoekPanel)
      g.moveTop(height() - onder - g.height() - 4);
    else
      g.setBottom(std::min(g.bottom(), height() - onder - (w == grKlanten ? 44 : 6)));
    w->setGeometry(g);
  }
  // Comes last because the button positions are worked out from the new size of bottomPanel.
  ArrangeButtons();
}

void TNieuwOfKiesKlantForm::ArrangeButtons() {
  SpreadButtons(1);
  const int y = (bottomPanel->height() - btnNext->height()) / 2;
  btnNext->move(bottomPanel->width() - btnNext->width() - 10, y);
  btnPrev->move(10, y);
}
