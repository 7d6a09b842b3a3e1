// The customer step.
#include "UI/wizard/nieuwOfKiesKlantFormU.h"

#include "All/widgets/zylControls.h"
#include "DataAccess/baseSessionUIu.h"

// Asks for a customer, either picked from a list or typed as a new name. Execute fills the
// controls from the caller's klant and writes the answer back into it only after "Volgende".
// MagSluiten and Execute both rely on KiestBestaande, so the name that was checked is the one that
// is used.
TNieuwOfKiesKlantForm::TNieuwOfKiesKlantForm(QWidget* owner)
    : TNieuwProjectStapForm(owner),
      rbBestaand(new QRadioButton(QStringLiteral("Bestaande klant"), Client())),
      rbNieuw(new QRadioButton(QStringLiteral("Nieuwe klant"), Client())),
      lbKlanten(new QListWidget(Client())),
      edNaam(new QLineEdit(Client())) {
  setWindowTitle(QStringLiteral("Nieuwe of bestaande klant"));
  // Clearing the list reports row -1, which must not tick the radio button.
  QObject::connect(lbKlanten, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) rbBestaand->setChecked(true);
  });
  // textEdited comes from typing only; the setText in Execute does not trigger it.
  QObject::connect(edNaam, &QLineEdit::textEdited, this, [this] { rbNieuw->setChecked(true); });
  resize(520, 380);
}

int TNieuwOfKiesKlantForm::Execute(const std::string& caption, const TKlantList& klanten,
                                   TKlant& klant) {
  BeginStap(caption);
  LoadSettings();
  LoadBounds();
  klanten_ = &klanten;
  lbKlanten->clear();
  for (TKlant* k : klanten)
    lbKlanten->addItem(ToQString(k->GetVolledigeNaam()));
  // Back at this step: the customer chosen before.
  int rij = -1;
  for (int i = 0; i < klanten.Count(); ++i)
    if (klant.GetID() != -1 && klanten.Get(i)->GetID() == klant.GetID()) rij = i;
  // Selecting a row ticks rbBestaand through the handler, so the radio button is set after this.
  lbKlanten->setCurrentRow(rij);
  // An id missing from a filled list gives rij -1 yet not nieuw: "Bestaande klant" is ticked
  // without a selected row.
  const bool nieuw = rij == -1 && (klant.GetID() == -1 || klanten.Count() == 0);
  edNaam->setText(nieuw ? ToQString(klant.GetName()) : QString());
  (nieuw ? rbNieuw : rbBestaand)->setChecked(true);
  const int result = ShowModal();
  SaveBounds();
  if (result != 1 || !GetStepState()->NextPressed) return result;
  if (KiestBestaande()) {
    const TKlant* gekozen = klanten.Get(lbKlanten->currentRow());
    klant.Assign(gekozen);
    klant.SetID(gekozen->GetID());
  } else {
    auto nieuweKlant = TKlant::CreateNew();
    nieuweKlant->SetName(FromQString(edNaam->text()));
    klant.Assign(nieuweKlant.get());
    // The id -1 tells the caller this customer is not stored yet.
    klant.SetID(-1);
  }
  return result;
}

// Without a selected row the answer counts as a new customer, so Execute never asks the list for
// row -1.
bool TNieuwOfKiesKlantForm::KiestBestaande() const {
  return rbBestaand->isChecked() && lbKlanten->currentRow() >= 0;
}

bool TNieuwOfKiesKlantForm::MagSluiten(bool volgende) {
  // "Vorige" ends the wizard: nothing to check.
  if (!volgende || KiestBestaande()) return true;
  // A throwaway customer, made only to run the check; returning false keeps the form open with the
  // message shown.
  auto klant = TKlant::CreateNew();
  klant->SetName(FromQString(edNaam->text()));
  std::string melding;
  if (klant->Controleer(melding)) return true;
  ShowMessageBeep(melding);
  edNaam->setFocus();
  return false;
}

void TNieuwOfKiesKlantForm::ArrangeControls() {
  TNieuwProjectStapForm::ArrangeControls();
  const int w = Client()->width();
  rbBestaand->setGeometry(12, 8, w - 24, 22);
  lbKlanten->setGeometry(30, 34, w - 42, Client()->height() - 100);
  rbNieuw->setGeometry(12, Client()->height() - 60, 140, 22);
  edNaam->setGeometry(160, Client()->height() - 60, w - 172, 24);
}
