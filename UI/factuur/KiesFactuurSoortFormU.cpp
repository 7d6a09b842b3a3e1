// The choice of the invoice kind.
#include "UI/factuur/KiesFactuurSoortFormU.h"

#include <QVBoxLayout>

#include "classes/memento/memento.h"

TKiesFactuurSoortForm::TKiesFactuurSoortForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      rbRegiewerk_(new QRadioButton(QStringLiteral("Factuur op basis van regiewerk"), TopPanel())),
      rbOfferte_(new QRadioButton(QStringLiteral("Factuur op basis van de offerte"), TopPanel())),
      rbDeelfactuur_(new QRadioButton(QStringLiteral("Deelfactuur"), TopPanel())),
      uitleg_(new QTextEdit(TopPanel())) {
  setWindowTitle(QStringLiteral("Kies soort factuur"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  rbRegiewerk_->setObjectName(QStringLiteral("rbRegiewerk"));
  rbOfferte_->setObjectName(QStringLiteral("rbOfferte"));
  rbDeelfactuur_->setObjectName(QStringLiteral("rbDeelfactuur"));
  // The choice when nothing usable has been stored; Execute may replace it by the last one.
  rbRegiewerk_->setChecked(true);
  uitleg_->setReadOnly(true);
  // The explanation is only read, so Tab skips it and goes straight to the choices.
  uitleg_->setFocusPolicy(Qt::NoFocus);
  uitleg_->setHtml(QStringLiteral(
      "<p>U kunt een factuur op 2 manieren opmaken:</p>"
      "<p><b>Op basis van regiewerk:</b><br>De kosten worden bepaald aan de hand van de gemaakte "
      "kosten. Dus op basis van de gegevens die u ingevuld hebt bij 'In uitvoering'.</p>"
      "<p><b>Op basis van de offerte:</b><br>De kosten worden bepaald aan de hand van de begrote "
      "kosten. Dus op basis van de kosten zoals u die eerder hebt begroot in de offerte.</p>"));
  auto* layout = new QVBoxLayout(TopPanel());
  // The stretch of 1 gives extra height to the explanation; the radio buttons keep theirs.
  layout->addWidget(uitleg_, 1);
  for (QRadioButton* rb : {rbRegiewerk_, rbOfferte_, rbDeelfactuur_})
    layout->addWidget(rb);
  OkButton()->SetDefault(true);
  SetDesign(420, 300, 46);
}

int TKiesFactuurSoortForm::Execute(bool& regiewerk, bool& deelfactuur) {
  LoadSettings();
  TMemento& m = *Memento();
  // This order is also the order of the stored booleans, here and in the call that saves them.
  // Changing one without the other would restore the wrong choice.
  QRadioButton* const knoppen[3] = {rbRegiewerk_, rbOfferte_, rbDeelfactuur_};
  // A stored list of another length is ignored. Only true values are applied: radio buttons with
  // one parent exclude each other, so checking one clears the rest.
  if (m.BoolListCount() > 0 && m.BoolList(0)->Count() == 3) {
    for (int i = 0; i < 3; ++i)
      if (m.BoolList(0)->Get(i)) knoppen[i]->setChecked(true);
  }
  const int result = ShowModal();
  // The choice is stored, and both answers are filled in, after a cancel too, so the caller has to
  // look at the result before using them.
  SetMementoBoolArray(
      m, 0, {rbRegiewerk_->isChecked(), rbOfferte_->isChecked(), rbDeelfactuur_->isChecked()});
  // Two flags cover three choices: regiewerk gives true and false, Deelfactuur false and true, and
  // the quote leaves both false.
  regiewerk = rbRegiewerk_->isChecked();
  deelfactuur = rbDeelfactuur_->isChecked();
  return result;
}
