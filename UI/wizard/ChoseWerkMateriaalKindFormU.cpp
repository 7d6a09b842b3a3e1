// The calculation-kind step.
#include "UI/wizard/ChoseWerkMateriaalKindFormU.h"

#include <QEvent>
#include <QSignalBlocker>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "compon/guardedU.h"

namespace {

// Asks how the new project is calculated and answers with an index: 0, 1 or 2 for a ticked kind, 3
// for none. The same index runs through these texts, the buttons, the labels and the row table in
// ArrangeControls, so all four must keep one order. Execute ticks the incoming kind, shows the
// form and reads the choice back. A click on a button and a mouse release on its explanation both
// end in Kies, which sets all three buttons.
const char* const kUitleg[3] = {
    "<b>Volledig (aanbevolen)</b><br>Het programma bepaalt aan de hand van de ingevoerde "
    "gegevens de normen en berekent de prijs.",
    "<b>Sigarendoosmethode (uren)</b><br>Het programma bepaalt geen normen en artikelen en "
    "calculeert niet. U vult alleen de uren en de bewerkingen (als tekst) in. Het programma "
    "vermenigvuldigt dit met het uurloon en telt de bedagen op.",
    "<b>Sigarendoosmethode (prijs per eenheid)</b><br>Het programma bepaalt geen normen en "
    "calculeert niet.<br>U vult alleen de prijs per meter en het aantal meter in. Het programma "
    "vermenigvuldigt dit en telt de bedagen op.",
};

}  // namespace

TChoseWerkmateriaalKindForm::TChoseWerkmateriaalKindForm(QWidget* owner)
    : TNieuwProjectStapForm(owner) {
  setWindowTitle(QStringLiteral("Hoe calculeren?"));
  rbFull = new QRadioButton(Client());
  rbUren = new QRadioButton(Client());
  rbPrijsPerEenheid = new QRadioButton(Client());
  knoppen_ = {rbFull, rbUren, rbPrijsPerEenheid};
  for (size_t i = 0; i < knoppen_.size(); ++i) {
    // Each button stands alone: Kies decides which one is ticked.
    knoppen_[i]->setAutoExclusive(false);
    Guarded::connect(knoppen_[i], &QRadioButton::clicked, this,
                     [this, i] { Kies(static_cast<int>(i)); });
    uitleg_[i] = new QLabel(QString::fromUtf8(kUitleg[i]), Client());
    uitleg_[i]->setTextFormat(Qt::RichText);
    uitleg_[i]->setWordWrap(true);
    // A QLabel has no clicked signal, so the form watches the label's events itself in
    // eventFilter.
    uitleg_[i]->installEventFilter(this);
  }
  resize(560, 380);
}

// With auto-exclusion off, this loop is what unticks the other buttons. It also ticks a button
// again when the user clicks the one already chosen, which would otherwise go off. A kind outside
// 0 to 2, such as 3, clears all three.
void TChoseWerkmateriaalKindForm::Kies(int kind) {
  for (size_t i = 0; i < knoppen_.size(); ++i) {
    const QSignalBlocker stil(knoppen_[i]);
    knoppen_[i]->setChecked(static_cast<int>(i) == kind);
  }
}

int TChoseWerkmateriaalKindForm::Gekozen() const {
  for (size_t i = 0; i < knoppen_.size(); ++i)
    if (knoppen_[i]->isChecked()) return static_cast<int>(i);
  return 3;
}

int TChoseWerkmateriaalKindForm::Execute(const std::string& caption, int& kind) {
  BeginStap(caption);
  LoadSettings();
  LoadBounds();
  Kies(kind);
  const int result = ShowModal();
  SaveBounds();
  // The caller's kind is overwritten whatever the modal result, so a cancelled step changes it
  // too.
  kind = Gekozen();
  return result;
}

bool TChoseWerkmateriaalKindForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease)
    for (size_t i = 0; i < uitleg_.size(); ++i)
      if (watched == uitleg_[i]) Kies(static_cast<int>(i));
  return TNieuwProjectStapForm::eventFilter(watched, event);
}

void TChoseWerkmateriaalKindForm::ArrangeControls() {
  TNieuwProjectStapForm::ArrangeControls();
  // Of the height below the title, 26 % for the full kind, 38 % for hours.
  const int h = Client()->height();
  // Each pair is a row's top and height; the last top, 64 %, is the sum of the first two heights.
  // At a height of 300 the rows are 0 and 78, 78 and 114, 192 and 108.
  const int rijen[3][2] = {
      {0, h * 26 / 100}, {h * 26 / 100, h * 38 / 100}, {h * 64 / 100, h * 36 / 100}};
  // The labels take the right-hand 90 %, less 8 at the edge, and leave the strip on the left to
  // the buttons: at a width of 500 they run from 50 to 492.
  const int breedte = Client()->width() * 90 / 100;
  for (size_t i = 0; i < knoppen_.size(); ++i) {
    const int top = rijen[i][0];
    const int hoogte = rijen[i][1];
    uitleg_[i]->setGeometry(Client()->width() - breedte, top, breedte - 8, hoogte);
    knoppen_[i]->adjustSize();
    knoppen_[i]->move(12, top + (hoogte - knoppen_[i]->height()) / 2);
  }
}
