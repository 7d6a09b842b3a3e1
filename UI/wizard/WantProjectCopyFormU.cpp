// The want-copy step.
#include "UI/wizard/WantProjectCopyFormU.h"

#include "classes/memento/memento.h"

// Asks whether to copy from another project or begin empty, starting on the choice kept in the
// form's memento and storing the new one there after the dialog closes.
TwantProjectCopyForm::TwantProjectCopyForm(QWidget* owner) : TNieuwProjectStapForm(owner, "Terug") {
  rbWantCopy =
      new QRadioButton(QStringLiteral("Ik wil dingen kopiëren van een ander project"), Client());
  rbDontWantCopy = new QRadioButton(
      QStringLiteral("Ik wil niet kopiëren, maar met een leeg project beginnen"), Client());
  rbWantCopy->adjustSize();
  rbDontWantCopy->adjustSize();
  const int breedte = std::max(rbWantCopy->width(), rbDontWantCopy->width()) + 60;
  resize(std::max(breedte, 420), 200);
}

int TwantProjectCopyForm::Execute(const std::string& caption) {
  BeginStap(caption);
  LoadSettings();
  LoadBounds();
  TMemento& memento = *Memento();
  // The stored choice counts only when list 0 exists and holds exactly one value; otherwise
  // copying is preselected. The count is tested first because BoolList(0) is read only when there
  // is a list.
  const bool wil = memento.BoolListCount() > 0 && memento.BoolList(0)->Count() == 1
                       ? memento.BoolList(0)->Get(0)
                       : true;
  (wil ? rbWantCopy : rbDontWantCopy)->setChecked(true);
  const int result = ShowModal();
  // Stored whatever the modal result, so a choice made before cancelling is remembered as well.
  SetMementoBoolArray(memento, 0, {rbWantCopy->isChecked()});
  SaveBounds();
  return result;
}

void TwantProjectCopyForm::ArrangeControls() {
  TNieuwProjectStapForm::ArrangeControls();
  const int midden = Client()->height() / 2;
  rbWantCopy->move(20, midden - rbWantCopy->height() - 4);
  rbDontWantCopy->move(20, midden + 4);
}
