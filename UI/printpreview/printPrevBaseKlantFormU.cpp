/*
 * Loads a customer letter into the preview and manages the list of customers it is meant for.
 * ExecuteBrief hands one customer to the descendant's PaintKlanten, while ChooseKlanten fills
 * klanten_ through the chooser. LaadKlantSjabloon needs the letter set beforehand.
 */
#include "UI/printpreview/printPrevBaseKlantFormU.h"

#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/printpreview/KiesKlantenFormU.h"
#include "classes/briefU.h"
#include "documents/sessieMacrosU.h"

TPrintPrevBaseKlantForm::TPrintPrevBaseKlantForm(QWidget* owner) : TPrintPrevLosBriefForm(owner) {
  setWindowTitle(QStringLiteral("Overzicht van alle klanten"));
  BewerkbaarLabel()->setVisible(true);
}

int TPrintPrevBaseKlantForm::ExecuteBrief(TBrief& brief, TIDObject* object) {
  // The cast gives null for no object or for one that is not a customer, so PaintKlanten must
  // accept null.
  return PaintKlanten(dynamic_cast<TKlant*>(object), &brief);
}

int TPrintPrevBaseKlantForm::ChooseKlanten() {
  klanten_.Clear();
  if (auto* sessie = gSessionRoles.programSession)
    for (TKlant* klant : sessie->Klanten())
      klanten_.Add(klant);
  TIntList gekozen;
  const TIntList vooraf;
  int result;
  {
    TKiesKlantenForm kiezer(this);
    result = kiezer.Execute(&klanten_, &vooraf, &gekozen);
  }
  // The chosen indexes count in the full list offered, so klanten_ may not change between the
  // chooser and this call.
  klanten_.KeepIndexes(gekozen);
  return result;
}

void TPrintPrevBaseKlantForm::PrepareMacros() {
  TMacrohandler& handler = Handler();
  Macros().Clear();
  handler.GetAlgemeneMacros(Macros());
  handler.GetKlantMacros(Macros());
  handler.AddTellerMacroTo(Macros());
}

void TPrintPrevBaseKlantForm::LaadKlantSjabloon() {
  ZYL_ASSERT(Brief() != nullptr, "een klantenoverzicht zonder brief");
  Editor()->clear();
  LoadTemplate();
}

void TPrintPrevBaseKlantForm::Fill() {
  QTextEdit* editor = Editor();
  editor->setUpdatesEnabled(false);
  LaadKlantSjabloon();
  ResultaatRegels()->clear();
  ShowFilledDocument();
  editor->setUpdatesEnabled(true);
}

void TPrintPrevBaseKlantForm::done(int result) {
  // The base goes first, because only then does isVisible tell whether the window really closed.
  TPrintPrevLosBriefForm::done(result);
  // A later document shows no counter until a report sets one again.
  if (!isVisible() && SessionMacroHandler() != nullptr) Handler().SetTeller(nullptr);
}
