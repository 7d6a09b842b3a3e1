/*
 * Two modal questions about operations on a building part. The first lists the operations with the
 * impossible ones in red and asks whether to go on with the valid ones or with none; the second
 * asks whether new operations replace the existing ones or are added, and remembers the answer in
 * the form's memento. Each is run through its Execute method, which loads the settings, fills the
 * controls, shows the dialog and returns a number. Neither changes any operation: acting on the
 * answer is left to the caller.
 */
#include "UI/calc/bewerkingVragenFormsU.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "All/Intlist.h"
#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/bouwdeelU.h"
#include "classes/memento/memento.h"
#include "classes/systeemU.h"
#include "compon/guardedU.h"

// ---- Invalid operations ----

TOngeldigeBewerkingenForm::TOngeldigeBewerkingenForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      lblUitleg_(new QLabel(TopPanel())),
      lbBewerkingen_(new QListWidget(TopPanel())),
      btnJa_(new QPushButton(QStringLiteral("OK"), BottomPanel())),
      btnNee_(new QPushButton(QStringLiteral("Afbreken"), BottomPanel())) {
  setWindowTitle(QStringLiteral("Ongeldige bewerkingen"));
  lblUitleg_->setWordWrap(true);
  // Shown, not chosen from: the invalid ones carry their own colours.
  lbBewerkingen_->setSelectionMode(QAbstractItemView::NoSelection);
  lbBewerkingen_->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lblUitleg_);
  // The stretch of 1 gives extra height to the list, while the explanation keeps the height its
  // text needs.
  layout->addWidget(lbBewerkingen_, 1);
  // Result 1 means go on with the valid operations only, 2 means use none.
  Guarded::connect(btnJa_, &QPushButton::clicked, this, [this] { SetModalResult(1); });
  Guarded::connect(btnNee_, &QPushButton::clicked, this, [this] { SetModalResult(2); });
  SetDesign(420, 320, 41);
}

// Only the text for a system warns that it can become incomplete when operations are dropped; the
// two choices are the same in both.
std::string TOngeldigeBewerkingenForm::Uitleg(const std::string& bouwdeel, bool uitSysteem) {
  const std::string br(LineBreak);
  if (uitSysteem)
    return Format("De onderstaande rode bewerkingen zijn niet mogelijk op het bouwdeel %s.Deze "
                  "ongeldige bewerkingen zullen door het programma verwijderd worden. Hierdoor kan "
                  "het gekozen systeem onvolledig worden! Er zijn 2 mogelijkheden:",
                  bouwdeel) +
           br + br + "1. Het programma gebruikt alleen de geldige bewerkingen (Kies Ok)" + br +
           "2. Het programma gebruikt geen enkele bewerking (Kies Afbreken).";
  return Format("De onderstaande rode bewerkingen zijn niet mogelijk op het bouwdeel %s.Deze "
                "ongeldige bewerkingen zullen door het programma verwijderd worden. Er zijn nu 2 "
                "mogelijkheden:",
                bouwdeel) +
         br + br + "1. Het programma gebruikt alleen de geldige bewerkingen (Kies Ja)" + br +
         "2. Het programma gebruikt geen enkele bewerking (Kies Afbreken).";
}

// The numbers in ongeldig are positions in bewerkingen, not ids: with three operations and
// ongeldig {1}, the second row turns red. A null bouwdeel leaves the name in the text empty. The
// bounds are saved whichever button closed the dialog.
int TOngeldigeBewerkingenForm::ExecuteOngeldig(TBewerkingList& bewerkingen,
                                               const TIntList& ongeldig, TBouwdeel* bouwdeel,
                                               bool uitSysteem) {
  LoadSettings();
  LoadBounds();
  lblUitleg_->setText(
      ToQString(Uitleg(bouwdeel != nullptr ? bouwdeel->GetName() : std::string(), uitSysteem)));
  lbBewerkingen_->clear();
  for (int i = 0; i < bewerkingen.Count(); ++i) {
    auto* item = new QListWidgetItem(ToQString(bewerkingen.Get(i)->GetName()), lbBewerkingen_);
    if (ongeldig.IndexOf(i) >= 0) {
      item->setBackground(Qt::red);
      item->setForeground(Qt::white);
    }
  }
  const int result = ShowModal();
  SaveBounds();
  return result;
}

// The buttons are in no layout, so they are centred by hand as one block. For a panel 420 wide and
// buttons of 75 and 90: w = 75 + 20 + 90 = 185, left = 235 / 2 = 117, and the second button starts
// at 117 + 75 + 20 = 212.
void TOngeldigeBewerkingenForm::resizeEvent(QResizeEvent* event) {
  TZylBaseDialogForm::resizeEvent(event);
  const int gap = 20;
  const int w = btnJa_->sizeHint().width() + gap + btnNee_->sizeHint().width();
  const int left = (BottomPanel()->width() - w) / 2;
  const int top = (BottomPanel()->height() - btnJa_->sizeHint().height()) / 2;
  btnJa_->setGeometry(left, top, btnJa_->sizeHint().width(), btnJa_->sizeHint().height());
  btnNee_->setGeometry(left + btnJa_->sizeHint().width() + gap, top,
                       btnNee_->sizeHint().width(), btnNee_->sizeHint().height());
}

// ---- Overwrite or add ----

TAskBewerkingenCopyForm::TAskBewerkingenCopyForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      rbOverschrijf_(
          new QRadioButton(QStringLiteral("&Overschrijf alle bewerkingen die er al staan"),
                           TopPanel())),
      rbVoegToe_(new QRadioButton(
          QStringLiteral("&Voeg de nieuwe aan de bestaande bewerkingen toe"), TopPanel())) {
  auto* layout = new QVBoxLayout(TopPanel());
  // Equal stretches above and below keep the two choices vertically centred.
  layout->addStretch();
  layout->addWidget(rbOverschrijf_);
  layout->addWidget(rbVoegToe_);
  layout->addStretch();
  // Switching from one choice to the other toggles both buttons, so the handler runs twice; it
  // only reads the current state, so the last run settles it.
  for (QRadioButton* rb : {rbOverschrijf_, rbVoegToe_})
    Guarded::connect(rb, &QRadioButton::toggled, this, [this] { KeuzeGewijzigd(); });
  SetDesign(380, 90, 41);
}

// An applied system takes precedence: its code is in the title whether or not there are
// operations.
std::string TAskBewerkingenCopyForm::Titel(const TSysteem* systeem, bool heeftBewerkingen) {
  if (systeem != nullptr) return Format("Al toegepast stysteem %s overschrijven", systeem->GetCode());
  return heeftBewerkingen ? "Er staan al bewerkingen. Wat doen?" : "overschrijven?";
}

// 0 is overwrite, 1 is add, 2 is nothing chosen. The same numbers are stored in the memento and
// returned by ExecuteKopie.
int TAskBewerkingenCopyForm::Antwoord() const {
  if (rbOverschrijf_->isChecked()) return 0;
  if (rbVoegToe_->isChecked()) return 1;
  return 2;
}

void TAskBewerkingenCopyForm::KeuzeGewijzigd() {
  OkAction()->setEnabled(Antwoord() != 2);
  OkButton()->setEnabled(Antwoord() != 2);
}

// The answer is kept as a list of one number in the memento's first integer list, where
// ExecuteKopie reads it back.
void TAskBewerkingenCopyForm::BewaarKeuze(int antwoord) {
  SetMementoIntList(*Memento(), 0, TIntList{antwoord});
}

// Checks the choice itself as well, so the dialog stays open if OK is invoked while nothing is
// chosen.
void TAskBewerkingenCopyForm::actOkExecute() {
  if (Antwoord() != 2) SetModalResult(1);
}

int TAskBewerkingenCopyForm::ExecuteKopie(int soort, TSysteem* systeem, bool heeftBewerkingen) {
  soort_ = soort;
  LoadSettings();
  setWindowTitle(ToQString(Titel(systeem, heeftBewerkingen)));
  // At first use 0 is stored without checking a button.
  int onthouden = 2;
  if (Memento()->IntListCount() == 0 || Memento()->IntList(0)->Count() == 0)
    BewaarKeuze(0);
  else
    onthouden = Memento()->IntList(0)->Get(0);
  // Qt does not let the checked button of an auto-exclusive group be unchecked, so exclusivity is
  // switched off for a moment. Otherwise the choice of an earlier run would remain when nothing is
  // to be preselected.
  for (QRadioButton* rb : {rbOverschrijf_, rbVoegToe_})
    rb->setAutoExclusive(false), rb->setChecked(false), rb->setAutoExclusive(true);
  if (onthouden == 0) rbOverschrijf_->setChecked(true);
  if (onthouden == 1) rbVoegToe_->setChecked(true);
  // Called directly because toggled is not emitted when no button changes, as at first use; OK has
  // to be disabled then too.
  KeuzeGewijzigd();
  const int result = ShowModal();
  // The choice is stored after a cancel too. Cancelling with "add" checked returns 2 but stores 1,
  // so "add" is preselected next time; with nothing checked 2 is stored, and the next run again
  // starts without a choice.
  BewaarKeuze(Antwoord());
  return result == 1 ? Antwoord() : 2;
}
