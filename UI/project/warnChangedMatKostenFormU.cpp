// The extra article margin's warning and details.
#include "UI/project/warnChangedMatKostenFormU.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTextCursor>
#include <QTextTable>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "UI/project/core/cmdChangeArtikelMargePerc.h"
#include "classes/klantU.h"
#include "classes/projectU.h"

namespace {

// Written into the text and searched for through this one constant, so the two cannot drift apart.
// It is gone again before BouwMargeWaarschuwing returns.
const char kMargeTabelMarker[] = "[tbl_wijzigingen]";

// Looks up the marker, takes it out and builds the table at the spot that is left: a header row
// and a row per changed cost item.
void VervangDoorMargeTabel(QTextDocument& doc, const TCmdChangeArtikelMargePerc& cmd) {
  QTextCursor marker = doc.find(QString::fromLatin1(kMargeTabelMarker));
  // A document without the marker is left as it is, since find then gives a null cursor.
  if (marker.isNull()) return;
  // find leaves the marker selected, so removing the selection also puts the cursor where the
  // table has to come.
  marker.removeSelectedText();
  const std::vector<TMargeWijziging> regels = MargeWijzigingRegels(cmd);
  QTextTableFormat formaat;
  formaat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  // The four shares add up to the full table width: 40 + 20 + 20 + 20 = 100.
  formaat.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 40),
                                     QTextLength(QTextLength::PercentageLength, 20),
                                     QTextLength(QTextLength::PercentageLength, 20),
                                     QTextLength(QTextLength::PercentageLength, 20)});
  formaat.setCellPadding(2);
  // The extra row holds the captions: three changes give four rows, and regels[0] lands in table
  // row 1.
  QTextTable* tabel = marker.insertTable(static_cast<int>(regels.size()) + 1, 4, formaat);
  const char* kop[] = {"Kostenpost", "oud", "nieuw", "verschil"};
  for (int c = 0; c < 4; ++c)
    tabel->cellAt(0, c).firstCursorPosition().insertText(QString::fromUtf8(kop[c]));
  for (size_t r = 0; r < regels.size(); ++r) {
    const TMargeWijziging& w = regels[r];
    const std::string teksten[] = {w.kostenpost, w.oud, w.nieuw, w.verschil};
    for (int c = 0; c < 4; ++c)
      tabel->cellAt(static_cast<int>(r) + 1, c)
          .firstCursorPosition()
          .insertText(ToQString(teksten[c]));
  }
}

}  // namespace

// Clears the document first, so the same one can be filled again for another command. The text is
// written from front to back with the marker in it, and the marker is exchanged for the table as
// the last step.
void BouwMargeWaarschuwing(QTextDocument& doc, const TCmdChangeArtikelMargePerc& cmd) {
  doc.clear();
  // Index 0 asks the command for the margin before the change, index 1 for the one after it.
  const QString oud = ToQString(PercentageText(false, cmd.GetMarge(0)));
  const QString nieuw = ToQString(PercentageText(false, cmd.GetMarge(1)));
  // Every value goes in as plain text: nothing of it is read as markup.
  QTextCursor cursor(&doc);
  cursor.insertText(
      QStringLiteral("U wilt de extra-artikelmarge voor deze calculatie veranderen van "));
  cursor.insertText(oud);
  cursor.insertText(QStringLiteral(" naar "));
  cursor.insertText(nieuw);
  cursor.insertText(QStringLiteral(". De onderstaande kostenposten kunnen hierdoor veranderen:"));
  // The marker gets a paragraph to itself, so the table that replaces it stands between the two
  // texts and not within a sentence.
  cursor.insertBlock();
  cursor.insertText(QString::fromLatin1(kMargeTabelMarker));
  cursor.insertBlock();
  cursor.insertText(
      QStringLiteral("Als u op \"Ok\" klikt zullen de prijzen van de artikelen aan "
                     "de nieuwe extra-artikelmarge "));
  cursor.insertText(nieuw);
  cursor.insertText(QStringLiteral(" aangepast worden."));
  VervangDoorMargeTabel(doc, cmd);
}

// ---- TWarnChangedMatKostenForm ----

TWarnChangedMatKostenForm::TWarnChangedMatKostenForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      rtfText_(new QTextEdit(TopPanel())),
      btnCancel_(new TZylBitButton(BottomPanel())),
      btnOk_(new TZylBitButton(BottomPanel())),
      btnDetails_(new TZylBitButton(BottomPanel())) {
  setWindowTitle(QStringLiteral("Gewijzigde materiaalkosten voor het project"));
  rtfText_->setReadOnly(true);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(rtfText_);
  // "Afbreken" ends the dialog with 2 and "Ok" with 1, which Execute passes on to its caller.
  // "Details" sets no result, so the warning stays open behind the details.
  btnCancel_->SetAction(
      BaseActions()->AddAction("actCancel", "Afbreken", 10, [this] { SetModalResult(2); }));
  btnOk_->SetAction(BaseActions()->AddAction("actOk", "Ok", 64, [this] { SetModalResult(1); }));
  btnDetails_->SetAction(
      BaseActions()->AddAction("actDetails", "Details", -1, [this] { actDetailsExecute(); }));
  for (TZylBitButton* b : {btnCancel_, btnOk_, btnDetails_})
    b->resize(100, 30);
  SetDesign(560, 300, 46);
}

// The command is borrowed, not owned. The pointer stays set after the return, so the command has
// to live for as long as the details can be asked for.
int TWarnChangedMatKostenForm::Execute(TCmdChangeArtikelMargePerc& cmd) {
  cmd_ = &cmd;
  BouwMargeWaarschuwing(*rtfText_->document(), cmd);
  return ShowModal();
}

void TWarnChangedMatKostenForm::actDetailsExecute() {
  // actDetailsExecute is public and can be called before Execute has supplied a command; then
  // there is nothing to show.
  if (cmd_ == nullptr) return;
  // The details dialog lives on the stack and is gone before its parent. Its result is dropped:
  // closing it either way neither accepts nor cancels the margin change.
  TartikelenVoorExtraMargeForm details(this);
  details.Execute(*cmd_);
}

// The base class handles the new size first; the buttons are centred afterwards.
void TWarnChangedMatKostenForm::resizeEvent(QResizeEvent* event) {
  TZylBaseDialogForm::resizeEvent(event);
  CenterControlsInParent({btnCancel_, btnOk_, btnDetails_}, 10);
}

// ---- TartikelenVoorExtraMargeForm ----

TartikelenVoorExtraMargeForm::TartikelenVoorExtraMargeForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblKlant_(new QLabel(TopPanel())),
      lblProject_(new QLabel(TopPanel())),
      lblHuidig_(new QLabel(TopPanel())),
      lblNieuw_(new QLabel(TopPanel())),
      lblMatHuidig_(new QLabel(TopPanel())),
      lblMatNieuw_(new QLabel(TopPanel())),
      grArtikelen_(new QTableWidget(TopPanel())) {
  setWindowTitle(QStringLiteral("Wijzig marge op alle artikelen in een project "));
  auto* grid = new QGridLayout(TopPanel());
  const char* koppen[] = {"Klant",
                          "Project",
                          "Huidige extra-artikelmarge",
                          "Nieuwe extra-artikelmarge",
                          "Materiaalkosten (huidig)",
                          "Materiaalkosten (nieuw)"};
  // Runs parallel to koppen: the caption and the value with the same index share a grid row, so
  // both arrays must keep the same order and length.
  QLabel* waarden[] = {lblKlant_, lblProject_, lblHuidig_, lblNieuw_, lblMatHuidig_, lblMatNieuw_};
  for (int i = 0; i < 6; ++i) {
    auto* kop = new QLabel(QString::fromUtf8(koppen[i]), TopPanel());
    // Customer and project names are free text. A label left on automatic detection would render a
    // name that looks like markup instead of showing it literally.
    waarden[i]->setTextFormat(Qt::PlainText);
    grid->addWidget(kop, i, 0);
    grid->addWidget(waarden[i], i, 1);
  }
  // Row 6 lies just below the six label rows 0 to 5, and the table spans both the caption and the
  // value column.
  grid->addWidget(grArtikelen_, 6, 0, 1, 2);
  grArtikelen_->setColumnCount(9);
  grArtikelen_->setHorizontalHeaderLabels(
      {QStringLiteral("artikel"), QStringLiteral("brutoprijs\nleverancier"),
       QStringLiteral("marge"), QStringLiteral("huidige extra-\nartikelmarge"),
       QStringLiteral("huidige\ntotale marge"), QStringLiteral("huidige\nverkoopprijs"),
       QStringLiteral("nieuwe\ntotale marge"), QStringLiteral("nieuwe\nverkoopprijs"),
       QStringLiteral("opmerking")});
  grArtikelen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grArtikelen_->setSelectionBehavior(QAbstractItemView::SelectRows);
  SetDesign(900, 460, 46);
}

// Fills the labels and the table from the command, then shows the dialog. A command without a
// calculation, or a calculation without a project or customer, leaves the matching labels empty.
int TartikelenVoorExtraMargeForm::Execute(TCmdChangeArtikelMargePerc& cmd) {
  TCalc* calc = cmd.GetCalc();
  TProject* project = calc != nullptr ? calc->GetProject() : nullptr;
  lblProject_->setText(project != nullptr ? ToQString(project->GetOmschrijving()) : QString());
  const TKlant* klant = project != nullptr ? project->GetKlant() : nullptr;
  lblKlant_->setText(klant != nullptr ? ToQString(klant->GetName()) : QString());
  lblHuidig_->setText(ToQString(MoneyToStrDec(false, 2, cmd.GetMarge(0))));
  lblNieuw_->setText(ToQString(MoneyToStrDec(false, 2, cmd.GetMarge(1))));
  lblMatHuidig_->setText(ToQString(MoneyToStr(cmd.GetMatKosten(0))));
  lblMatNieuw_->setText(ToQString(MoneyToStr(cmd.GetMatKosten(1))));
  TConcrArtikelGroupListO& groepen = cmd.GetGroepen();
  grArtikelen_->setRowCount(groepen.Count());
  // The rows compare against the margin the calculation holds now; the command's old margin stands
  // in when there is no calculation.
  const TMoney huidig = calc != nullptr ? calc->GetExtraArtMarge() : cmd.GetMarge(0);
  for (int r = 0; r < groepen.Count(); ++r) {
    const std::vector<std::string> rij =
        ExtraMargeDetailRegel(*groepen.GetGroup(r), huidig, cmd.GetMarge(1));
    for (int c = 0; c < static_cast<int>(rij.size()); ++c) {
      auto* cel = new QTableWidgetItem(ToQString(rij[static_cast<size_t>(c)]));
      // The article and the remark, columns 0 and 8, are text and go left; the amounts and margins
      // between them go right.
      cel->setTextAlignment((c == 0 || c == 8 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      // A filled remark stands out in white on red. Testing c first also guarantees that rij has
      // an element 8.
      if (c == 8 && !rij[8].empty()) {
        cel->setBackground(QColor(200, 0, 0));
        cel->setForeground(Qt::white);
      }
      // The table takes ownership of the item, so it is not deleted here.
      grArtikelen_->setItem(r, c, cel);
    }
  }
  // Settings and bounds are restored before the dialog appears; the bounds are stored after it
  // closes, whatever the answer was.
  LoadSettings();
  LoadBounds();
  const int result = ShowModal();
  SaveBounds();
  return result;
}
