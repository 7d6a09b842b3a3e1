/*
 * Shows the remembered articles as a check list and removes the checked ones from the caller's own
 * list when Ok is pressed. Execute lends that list to the Ok handler for as long as the dialog is
 * open.
 */
#include "UI/verbruik/editLastChosenArtikelenFormU.h"

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLists.h"
#include "UI/baseForms/mementoBoundsU.h"

TeditLastChosenArtikelenForm::TeditLastChosenArtikelenForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), lbArtikelen(new QListWidget(TopPanel())) {
  lbArtikelen->setObjectName(QStringLiteral("lbArtikelen"));
  setWindowTitle(QStringLiteral("Wis aangevinkte artikelen uit lijst laatst gekozen"));
  SetDesign(380, 360, 41);
}

int TeditLastChosenArtikelenForm::Execute(TartikelGekozenList& lijst) {
  // The Ok handler works through this pointer, which is valid during Execute alone and is reset
  // before returning.
  lijst_ = &lijst;
  LoadSettings();
  // Stored bounds are applied when the memento has the expected shape of four numbers; otherwise
  // the design size stays.
  if (MementoFloatShapeIs(*Memento(), {4})) ApplyScaledBounds(Memento()->FloatList(0), this);
  lbArtikelen->clear();
  for (TartikelGekozen* entry : lijst)
    AddCheckItem(lbArtikelen, entry->GetArtikel()->GetName(), entry, false);
  const int result = ShowModal();
  // The bounds are kept after Cancel as well as after Ok.
  SetMementoFloatList(*Memento(), 0, *BoundsToScaledList(*this));
  lijst_ = nullptr;
  return result;
}

void TeditLastChosenArtikelenForm::actOkExecute() {
  // Removal goes by the entry attached to the item, not by index. The widget's items stay in
  // place, so i remains valid while the list shrinks.
  for (int i = 0; i < lbArtikelen->count(); ++i) {
    QListWidgetItem* item = lbArtikelen->item(i);
    if (item->checkState() == Qt::Checked)
      lijst_->Remove(static_cast<TartikelGekozen*>(ItemObject(item)));
  }
  TZylbaseDialogCancelOkForm::actOkExecute();
}

void TeditLastChosenArtikelenForm::resizeEvent(QResizeEvent* event) {
  TZylbaseDialogCancelOkForm::resizeEvent(event);
  // Leaves a margin of 8 on each side: a panel of 380 by 300 gives a list of 364 by 284.
  lbArtikelen->setGeometry(8, 8, TopPanel()->width() - 16, TopPanel()->height() - 16);
}
