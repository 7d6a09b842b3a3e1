/*
 * Holds the fixed facts about the template editors, keyed by class id: the form name, the texts on
 * screen and the macros refused in the totals section. Nothing here keeps changing state. A new
 * editor needs an entry in the list as well as a case in EditorTekstenVoor, which asserts on an id
 * it does not know.
 */
#include "UI/edit/core/editorSoortenU.h"

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "All/zylText.h"

namespace {

constexpr int kKlantenEditor = 6009;
constexpr int kPersoneelEditor = 6010;

}  // namespace

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<TEditorSoort>& EditorSoorten() {
  static const std::vector<TEditorSoort> soorten = {
      {6001, "TeditMacroMeetstaatform"},        {6002, "TeditMacroWerkbonForm"},
      {6003, "TeditMacroOpleveringbonForm"},    {6004, "TeditMacroMinderMeerWerkbonForm"},
      {6005, "TeditMacroRegiewerkFactuurForm"}, {6006, "TeditMacroOfferteFactuurForm"},
      {6007, "TeditMacroAanmaningForm"},        {6008, "TEditMacroBasePrjForm"},
      {6009, "TEditMacroKlantenForm"},          {6010, "TeditMacroPersoneelForm"},
      {6011, "TeditMacroWeekstaatForm"},        {6097, "TeditMacroOfferteForm"},
  };
  return soorten;
}

TEditorTeksten EditorTekstenVoor(int classId, const std::string& naam, bool voorIeder) {
  switch (classId) {
    case 6001:
      return {"ontwerp meetstaat (alleen invoer)", "Geheel", "meetstaat"};
    case 6002:
      return {"ontwerp werkbonform", "Geheel", "werkbon"};
    case 6003:
      return {"ontwerp opleveringbon", "Geheel", "werkbon"};
    case 6004:
      return {"ontwerp meer- minderwerk formulieer", "", "meer- minderwerkbon"};
    case 6005:
      return {"ontwerp " + naam, "Geheel", "regiewerk"};
    case 6006:
      return {"Ontwerp factuur op basis van de offerte", "Geheel", "Offerte"};
    case 6007:
      return {"Ontwerp " + naam, "Geheel", naam};
    case 6008:
      return {"Ontwerp van " + SingleQuoted(naam), "", ""};
    case kKlantenEditor:
      // Only this editor sets the fourth field: it is true when voorIeder is false.
      return {"Ontwerp " + naam, "Samenstelling hele pagina", "Klantregel", !voorIeder};
    case kPersoneelEditor:
      return {"Opmaak voor overzicht alle personeelsleden", "Samenstelling hele pagina",
              "Regel voor één personeelslid"};
    case 6011:
      return {"Ontwerp weekstaat", "Geheel", "weekstaat"};
    case 6097:
      return {"Ontwerp van \"" + naam + "\"", "Geheel", "Offerte"};
    default:
      break;
  }
  ZYL_ASSERT(false, Format("geen sjablooneditor met klasse-id %d", classId));
  return {};
}

// An empty answer means the macro is allowed. Otherwise it holds a title and the reason. Customer
// macros are refused only in editor 6009 and staff macros only in 6010, so a customer macro in
// 6010 passes.
std::vector<std::string> MacroInTotaalGeweigerd(int classId, TMacroBronSoort bron) {
  const char* regel = nullptr;
  if (classId == kKlantenEditor && bron == TMacroBronSoort::Klant)
    regel =
        "Gegevens van klanten worden meer keren aangeroepen en moeten dus in de het "
        "(onderste) regelvak";
  else if (classId == kPersoneelEditor && bron == TMacroBronSoort::Personeel)
    regel =
        "Gegevens van personeelsleden worden meer keren aangeroepen en moeten dus in de "
        "het (onderste) regelvak";
  if (regel == nullptr) return {};
  return {"Macro staat in het verkeerde vak", regel};
}
