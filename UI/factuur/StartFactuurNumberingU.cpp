// The first-number dialogs of an invoice series.
#include "UI/factuur/StartFactuurNumberingU.h"

#include <QGridLayout>

#include "All/widgets/zylControls.h"
#include "All/zylMoney.h"
#include "All/zylValidate.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/factuur/nummerSpinU.h"
#include "classes/factuurNummeringU.h"
#include "compon/AlignEdit.h"

// The two labels for the older series are created here but stay hidden; the old-style variant
// decides in its Execute whether they show.
TStartFactuurNumbering::TStartFactuurNumbering(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      edFctNumber_(new TXAlignEdit(TopPanel())),
      spin_(new TNummerSpin(TopPanel())) {
  setWindowTitle(QStringLiteral("Start factuurnummering"));
  edFctNumber_->setObjectName(QStringLiteral("edFctNumber"));
  edFctNumber_->setAlignment(Qt::AlignRight);
  spin_->setObjectName(QStringLiteral("spinFctNumbers"));
  spin_->OnOmhoog = [this] { Stap(1); };
  spin_->OnOmlaag = [this] { Stap(-1); };
  lblOud_ = new QLabel(QStringLiteral("Hoogste factuurnummer oude stijl"), TopPanel());
  lblHighestFactuurNumberOld_ = new QLabel(TopPanel());
  lblHighestFactuurNumberOld_->setObjectName(QStringLiteral("lblHighestFactuurNumberOld"));
  auto* layout = new QGridLayout(TopPanel());
  layout->addWidget(lblOud_, 0, 0);
  layout->addWidget(lblHighestFactuurNumberOld_, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("Eerste factuurnummer nieuwe stijl: "), TopPanel()),
                    1, 0);
  layout->addWidget(edFctNumber_, 1, 1);
  layout->addWidget(spin_, 1, 2);
  lblOud_->hide();
  lblHighestFactuurNumberOld_->hide();
  OkButton()->SetDefault(true);
  SetDesign(360, 110, 46);
}

int TStartFactuurNumbering::Execute(int& nummer) {
  return Uitvoeren(0, nummer);
}

// The plain dialog drops the older number and checks against 0; the old-style variant overrides
// this and passes the number on.
int TStartFactuurNumbering::ExecuteStart(int hoogsteOud, int& nummer) {
  (void)hoogsteOud;
  return Execute(nummer);
}

// hoogsteOud_ has to be set before the window opens, because both the OK check and the spin steps
// read it. On OK or Yes nummer receives nummer_, which actOkExecute filled; on any other result
// this method leaves it alone.
int TStartFactuurNumbering::Uitvoeren(int hoogsteOud, int& nummer) {
  hoogsteOud_ = hoogsteOud;
  LoadSettings();
  LoadBounds();
  // The proposal counts as the first valid text, so a step refused before any other step can put
  // it back.
  geldig_ = QString::number(nummer);
  edFctNumber_->setText(geldig_);
  edFctNumber_->selectAll();
  edFctNumber_->setFocus();
  const int result = ShowModal();
  SaveBounds();
  if (IsOkOrYes(result)) nummer = nummer_;
  return result;
}

void TStartFactuurNumbering::actOkExecute() {
  const std::string melding = FactuurNummering::ControleerStartNummer(
      FromQString(edFctNumber_->text()), hoogsteOud_, nummer_);
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    edFctNumber_->setFocus();
    return;
  }
  SetModalResult(mrOk);
}

void TStartFactuurNumbering::Stap(int delta) {
  const std::string tekst = FromQString(edFctNumber_->text());
  const std::string melding = CheckIntText(tekst);
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    edFctNumber_->setText(geldig_);
    return;
  }
  int waarde = 0;
  TryStrToInt(tekst, waarde);
  // The limit holds for steps up as well: a typed number more than one below it beeps in both
  // directions and stays as typed.
  if (waarde + delta < FactuurNummering::StartNummerOndergrens(hoogsteOud_)) {
    SessionBeep();
    return;
  }
  geldig_ = QString::number(waarde + delta);
  edFctNumber_->setText(geldig_);
}

TStartFactuurNumberingWithOldStyleForm::TStartFactuurNumberingWithOldStyleForm(QWidget* owner)
    : TStartFactuurNumbering(owner) {}

// The proposal overwrites nummer before the window opens, so after a cancel it holds the proposal
// and the caller must look at the result. With hoogsteOud 41 the labels show and 42 is proposed;
// with 0 they stay hidden and 1 is proposed.
int TStartFactuurNumberingWithOldStyleForm::Execute(int hoogsteOud, int& nummer) {
  const bool toon = hoogsteOud > 0;
  lblOud_->setVisible(toon);
  lblHighestFactuurNumberOld_->setVisible(toon);
  lblHighestFactuurNumberOld_->setText(QString::number(hoogsteOud));
  nummer = hoogsteOud + 1;
  return Uitvoeren(hoogsteOud, nummer);
}
