/*
 * Asks for one percentage in a modal dialog and hands it back as a TMoney amount. Execute sets the
 * texts, lets LoadSettings put the last answer in the field, shows the dialog, parses the field
 * and saves. The check sits in done, so text with an error cannot be accepted. The two derived
 * forms supply only a caption and a question.
 */
#include "UI/master/vraagPercentageFormsU.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>

#include "All/widgets/zylControls.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/artikelPrijsRegelsU.h"
#include "classes/memento/memento.h"

TbaseVraagPercentageForm::TbaseVraagPercentageForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblVraag(new QLabel(TopPanel())),
      edPerc(new QLineEdit(TopPanel())) {
  lblVraag->setWordWrap(true);
  edPerc->setObjectName(QStringLiteral("edPerc"));
  edPerc->setAlignment(Qt::AlignRight);
  auto* kolom = new QVBoxLayout(TopPanel());
  kolom->addWidget(lblVraag);
  auto* rij = new QHBoxLayout;
  rij->addWidget(edPerc);
  rij->addWidget(new QLabel(QStringLiteral("%"), TopPanel()));
  rij->addStretch(1);
  kolom->addLayout(rij);
  edPerc->installEventFilter(this);
  SetDesign(380, 140, 41);
}

int TbaseVraagPercentageForm::Execute(const std::string& caption, const std::string& vraag,
                                      TMoney& percentage) {
  setWindowTitle(ToQString(caption));
  lblVraag->setText(ToQString(vraag));
  LoadSettings();
  const int result = ShowModal();
  // Filled in after a cancel as well, so a caller has to look at the modal result before using the
  // percentage.
  percentage = PercentageVanTekst(FromQString(edPerc->text()));
  SaveSettings();
  return result;
}

void TbaseVraagPercentageForm::LoadSettings() {
  TZylbaseDialogCancelOkForm::LoadSettings();
  TMemento* m = Memento();
  // Zero is the proposal when nothing usable has been remembered.
  TMoney laatste = 0;
  if (m != nullptr) {
    LoadBounds();
    if (m->FloatListCount() > 1 && m->FloatList(1)->Count() == 1) {
      const double waarde = m->FloatList(1)->Get(0);
      // llround has no defined result for NaN, infinity or values beyond its range, so such stored
      // values are dropped before the conversion.
      if (std::isfinite(waarde) && std::fabs(waarde) < 1e12)
        laatste = static_cast<TMoney>(std::llround(waarde * MoneyScale));
    }
  }
  edPerc->setText(ToQString(PercentageVraagTekst(laatste)));
}

void TbaseVraagPercentageForm::SaveSettings() {
  TMemento* m = Memento();
  if (m == nullptr) return;
  SaveBounds();
  // After a cancel the window bounds are kept, but the typed percentage does not replace the last
  // answer.
  if (Cancelled()) return;
  const TMoney p = PercentageVanTekst(FromQString(edPerc->text()));
  SetMementoFloatList(*m, 1, TFloatList{static_cast<float>(static_cast<double>(p) / MoneyScale)});
}

// Returning without calling the base class keeps the dialog open after the message. A cancel skips
// the check, so faulty text never blocks leaving.
void TbaseVraagPercentageForm::done(int result) {
  if (!Cancelled()) {
    const std::string fout = PercentageFout(FromQString(edPerc->text()));
    if (!fout.empty()) {
      ShowMessageBeep(fout);
      return;
    }
  }
  TZylbaseDialogCancelOkForm::done(result);
}

bool TbaseVraagPercentageForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edPerc && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter in the field acts as OK. Returning true consumes the key, so the dialog does not
      // handle the same press a second time.
      OkAction()->trigger();
      return true;
    }
  }
  return TZylbaseDialogCancelOkForm::eventFilter(watched, event);
}

TvraagInkoopPercentageForm::TvraagInkoopPercentageForm(QWidget* owner)
    : TbaseVraagPercentageForm(owner) {}

int TvraagInkoopPercentageForm::Vraag(TMoney& percentage) {
  return Execute("Wijzigen van inkoopprijzen",
                 "Geef het percentage waarmee alle inkoopprijzen voor alle artikelen verhoogd "
                 "moeten worden",
                 percentage);
}

TvraagVerkoopPercentageForm::TvraagVerkoopPercentageForm(QWidget* owner)
    : TbaseVraagPercentageForm(owner) {}

int TvraagVerkoopPercentageForm::Vraag(TMoney& percentage) {
  return Execute("Wijzigen van marge inkoop- en verkooprijzen",
                 "Geef het percentage tussen inkoopprijzen en verkoopprijzen voor alle artikelen",
                 percentage);
}
