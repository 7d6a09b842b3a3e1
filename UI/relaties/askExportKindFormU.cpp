// The export-kind question.
#include "UI/relaties/askExportKindFormU.h"

#include <QVBoxLayout>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "classes/memento/memento.h"
#include "compon/guardedU.h"

TAskExportKindForm::TAskExportKindForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      rbExcel(new QRadioButton(QStringLiteral("Excel"), TopPanel())),
      RbDbase(new QRadioButton(QStringLiteral("DBase"), TopPanel())),
      btnOk(new TZylBitButton(BottomPanel())),
      btnCancel(new TZylBitButton(BottomPanel())) {
  setWindowTitle(QStringLiteral("Hoe exporteren?"));
  actOk = BaseActions()->AddAction("actOk", "Ok", -1, [this] { SetModalResult(1); });
  actCancel = BaseActions()->AddAction("actCancel", "Afbreken", -1, [this] { SetModalResult(2); });
  btnOk->SetAction(actOk);
  btnCancel->SetAction(actCancel);
  for (TZylBitButton* b : {btnOk, btnCancel})
    b->resize(90, 28);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(rbExcel);
  layout->addWidget(RbDbase);
  // Both buttons share one check. It is connected before Execute sets the first choice, so that
  // choice already enables "Ok".
  for (QRadioButton* rb : {rbExcel, RbDbase})
    Guarded::connect(rb, &QRadioButton::toggled, this,
                     [this] { actOk->setEnabled(rbExcel->isChecked() || RbDbase->isChecked()); });
  actOk->setEnabled(false);
  SetDesign(240, 110, 46);
}

// Kind is filled in after a cancel as well, so the caller must look at the result before using it.
int TAskExportKindForm::Execute(int& kind) {
  LoadSettings();
  LoadBounds();
  TMemento* m = Memento();
  // The remembered choice counts only when list 0 holds exactly one value. Without a memento, or
  // with a list of another length, the question starts on Excel.
  const bool excel = m != nullptr && m->BoolListCount() > 0 && m->BoolList(0)->Count() == 1
                         ? m->BoolList(0)->Get(0)
                         : true;
  (excel ? rbExcel : RbDbase)->setChecked(true);
  const int result = ShowModal();
  // Runs whatever the result, so a cancelled question also remembers its choice and its place.
  SaveSettings();
  kind = rbExcel->isChecked() ? 0 : 1;
  return result;
}

void TAskExportKindForm::SaveSettings() {
  SaveBounds();
  // One value in list 0, true for Excel, is the form that Execute accepts when it reads the choice
  // back.
  if (TMemento* m = Memento()) SetMementoBoolArray(*m, 0, {rbExcel->isChecked()});
}

void TAskExportKindForm::resizeEvent(QResizeEvent* event) {
  TZylBaseDialogForm::resizeEvent(event);
  // One centred row, 10 apart.
  const int rij = btnOk->width() + 10 + btnCancel->width();
  const int x = std::max(0, (BottomPanel()->width() - rij) / 2);
  const int y = std::max(0, (BottomPanel()->height() - btnOk->height()) / 2);
  btnOk->move(x, y);
  btnCancel->move(x + btnOk->width() + 10, y);
}
