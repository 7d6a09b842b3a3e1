// The old-projects check's settings; its rules are in core/oudeProjectenKeuzeU.
#include "UI/settings/EditSettingsRemoveOldPrjsFormU.h"

#include <QGridLayout>
#include <QPushButton>
#include <algorithm>

#include "All/widgets/zylLayout.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/settings/settingsControlsU.h"
#include "compon/guardedU.h"

using namespace OudeProjecten;

// Edits three values of a 32-byte settings block in a modal dialog: a switch, a minimum age in
// days and an interval in days. Execute copies the block, derives the working settings werk_ from
// the copy and lets Toon put them in the controls. The defaults button replaces werk_ and goes
// through the same Toon, so the caller's block changes only after the dialog has been confirmed.
TEditSettingsRemoveOldPrjsForm::TEditSettingsRemoveOldPrjsForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      cbVerplaatsen_(
          new QCheckBox(QStringLiteral("Controleren op oude projecten toestaan "), TopPanel())),
      spinDays_(new QSpinBox(TopPanel())),
      spinInterval_(new QSpinBox(TopPanel())),
      lblDays_(SettingsLabel("", TopPanel())),
      lblInterval_(SettingsLabel("", TopPanel())),
      btnStandaard_(SettingsButton("Standaardinstellingen", BottomPanel(), "btnStandaard", 140)),
      btnAfbreken_(SettingsButton("Afbreken", BottomPanel(), "btnAfbreken", 140)),
      btnOk_(SettingsButton("Ok", BottomPanel(), "btnOk", 140)) {
  setWindowTitle(QStringLiteral("Instellingen 'oude projecten verplaatsen naar archief'"));
  cbVerplaatsen_->setToolTip(QStringLiteral(
      "Voordat een project verplaatst wordt, wordt dit altijd eerst aan u gevraagd"));
  // The up-downs take a new value only within their limits.
  spinDays_->setRange(kLeeftijdMin, kLeeftijdMax);
  spinInterval_->setRange(kIntervalMin, kIntervalMax);
  auto* uitleg = SettingsLabel(
      "- Hoe meer projecten er in de tabbladen van het startscherm staan, hoe langer het "
      "opstarten duurt\n- Ook voor het behouden van het overzicht is het verstandig om oude "
      "projecten tijdig te verplaatsen naar het projectenarchief.",
      TopPanel());
  auto* grid = new QGridLayout(TopPanel());
  grid->addWidget(cbVerplaatsen_, 0, 0, 1, 4);
  grid->addWidget(SettingsLabel("Alleen projecten ouder dan  ", TopPanel()), 1, 0);
  grid->addWidget(spinDays_, 1, 1);
  grid->addWidget(lblDays_, 1, 2);
  grid->addWidget(SettingsLabel("dagen, vragen of ze verwijderd moeten worden.", TopPanel()), 1, 3);
  grid->addWidget(SettingsLabel("Om de ", TopPanel()), 2, 0);
  grid->addWidget(spinInterval_, 2, 1);
  grid->addWidget(lblInterval_, 2, 2);
  grid->addWidget(SettingsLabel("dagen controleren op oude projecten", TopPanel()), 2, 3);
  grid->addWidget(uitleg, 3, 0, 1, 4);
  SetDesign(560, 230, 46);
  // clicked comes only from the user, not from setChecked; that is why Toon calls
  // cbVerplaatsenClick itself after setting the box.
  Guarded::connect(cbVerplaatsen_, &QCheckBox::clicked, this, [this] { cbVerplaatsenClick(); });
  // valueChanged fires only when the value really changes, so these two connections cannot fill
  // the labels for a value the spin box already has. Toon therefore also sets the label texts
  // directly.
  Guarded::connect(spinDays_, &QSpinBox::valueChanged, this,
                   [this](int v) { lblDays_->setText(QString::number(v)); });
  Guarded::connect(spinInterval_, &QSpinBox::valueChanged, this,
                   [this](int v) { lblInterval_->setText(QString::number(v)); });
  // Only werk_ and the controls take the defaults here; Afbreken afterwards still leaves the
  // caller's block as it was.
  Guarded::connect(btnStandaard_, &QAbstractButton::clicked, this, [this] {
    werk_ = TOldPrjsInFacturenHandler::GetDefaults();
    Toon();
  });
  Guarded::connect(btnOk_, &QAbstractButton::clicked, this, [this] { SetModalResult(mrOk); });
  Guarded::connect(btnAfbreken_, &QAbstractButton::clicked, this,
                   [this] { SetModalResult(mrCancel); });
}

int TEditSettingsRemoveOldPrjsForm::Execute(uint8_t (&block)[32]) {
  TOldPrjsBlock kopie{};
  std::copy(std::begin(block), std::end(block), kopie.begin());
  werk_ = InstellingenBijOpenen(kopie, Now());
  Toon();
  CenterControlsInParent({btnStandaard_, btnAfbreken_, btnOk_}, 10);
  const int result = ShowModal();
  // Any other result skips the write, so the caller's bytes stay untouched. The values come from
  // the controls, because werk_ does not follow the user's edits.
  if (IsOkOrYes(result)) {
    SchrijfTerug(kopie, werk_, cbVerplaatsen_->isChecked(), spinDays_->value(),
                 spinInterval_->value());
    std::copy(kopie.begin(), kopie.end(), std::begin(block));
  }
  return result;
}

void TEditSettingsRemoveOldPrjsForm::Toon() {
  // The spin boxes go before the labels: a changed value fires valueChanged, which writes the
  // clamped number into the label. The lines after it then overwrite that with the number from
  // werk_, so for an interval above kIntervalMax the box shows the limit and the label the number
  // itself.
  spinInterval_->setValue(std::clamp(werk_.interval, kIntervalMin, kIntervalMax));
  spinDays_->setValue(std::clamp(werk_.minimumLeeftijd, kLeeftijdMin, kLeeftijdMax));
  lblInterval_->setText(QString::number(werk_.interval));
  lblDays_->setText(QString::number(werk_.minimumLeeftijd));
  cbVerplaatsen_->setChecked(werk_.aan);
  cbVerplaatsenClick();
}

// Switching the check off only greys the four controls. Their values stay, and Execute still hands
// them to SchrijfTerug on Ok.
void TEditSettingsRemoveOldPrjsForm::cbVerplaatsenClick() {
  const bool aan = cbVerplaatsen_->isChecked();
  // The casts give the braced list one element type; without them the loop does not compile.
  for (QWidget* w : {static_cast<QWidget*>(spinDays_), static_cast<QWidget*>(spinInterval_),
                     static_cast<QWidget*>(lblDays_), static_cast<QWidget*>(lblInterval_)})
    w->setEnabled(aan);
}
