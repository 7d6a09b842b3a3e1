/*
 * Builds the parts that line windows share: a framed column of buttons tied to named actions, a
 * framed column of captioned values, and a money text cut to its shortest form.
 */
#include "UI/regel/regelVormU.h"

#include <QHBoxLayout>
#include <QLabel>

#include "All/widgets/zylControls.h"
#include "UI/baseForms/baseFrm.h"

void RegelKnoppen(QWidget* parent, QVBoxLayout* in, const char* titel,
                  const std::vector<const char*>& namen, const std::vector<QAction*>& acties,
                  QSize grootte) {
  auto* box = new QGroupBox(QString::fromUtf8(titel), parent);
  auto* l = new QVBoxLayout(box);
  for (const char* naam : namen) {
    auto* knop = new TZylBitButton(box);
    knop->setObjectName(QString::fromUtf8(naam));
    // The same name serves as the button's object name and as the key to its action.
    knop->SetAction(FindNamedAction(acties, naam));
    knop->setMinimumSize(grootte);
    l->addWidget(knop);
  }
  in->addWidget(box);
}

void RegelRijen(QGroupBox* box, const std::vector<std::pair<const char*, QWidget*>>& rijen) {
  auto* l = new QVBoxLayout(box);
  for (const auto& [tekst, waarde] : rijen) {
    auto* rij = new QHBoxLayout;
    rij->addWidget(new QLabel(QString::fromUtf8(tekst), box));
    rij->addWidget(waarde, 1);
    l->addLayout(rij);
  }
}

std::string RegelZonderNullen(TMoney waarde) {
  std::string tekst = MoneyToText(2, false, waarde);
  // A text without a separator returns untouched, otherwise "100" would shrink to "1". With one,
  // "12,50" becomes "12,5", and "12,00" becomes "12," and then "12".
  if (tekst.find_first_of(".,") == std::string::npos) return tekst;
  while (!tekst.empty() && tekst.back() == '0')
    tekst.pop_back();
  if (!tekst.empty() && (tekst.back() == '.' || tekst.back() == ',')) tekst.pop_back();
  return tekst;
}
