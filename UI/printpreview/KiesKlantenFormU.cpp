/*
 * Fits the two-list chooser out for customers, with its own captions and with a code in front of
 * each name where there is one.
 */
#include "UI/printpreview/KiesKlantenFormU.h"

#include "classes/nawObjectU.h"

TKiesKlantenForm::TKiesKlantenForm(QWidget* owner) : TKiesIDobjectenForm(owner) {
  setWindowTitle(QStringLiteral("Kies klanten"));
  lblLeft->setText(QStringLiteral("Te kiezen klanten"));
  lblRight->setText(QStringLiteral("Gekozen klanten"));
}

int TKiesKlantenForm::Execute(const TNamedIDlist* klanten, const TIntList* vooraf,
                              TIntList* gekozen) {
  return TKiesIDobjectenForm::Execute(klanten, vooraf, gekozen);
}

std::string TKiesKlantenForm::ItemText(TNamedIdObject* obj) {
  auto* naw = dynamic_cast<TNawObject*>(obj);
  // Objects of another class keep the base form's text.
  if (naw == nullptr) return TKiesIDobjectenForm::ItemText(obj);
  const std::string naam = naw->GetVolledigeNaam();
  // Code "12" with name "Bakker" gives "12 Bakker".
  return naw->GetCode().empty() ? naam : naw->GetCode() + " " + naam;
}
