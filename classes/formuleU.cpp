// Catalogue formulas and the dimension classes of their variables.
#include "classes/formuleU.h"

#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/Parser.h"

// Turns the text of a catalogue formula into a list of dimension objects.
// TFormule::SetFormuleTekst has TZylParser collect the variables, maps each name to a class
// through GetAfmetingClassVanVarNaam and stores a new instance of it. HasEigenAfmeting reads that
// list, so its answer follows the last text set. The result class stands apart:
// FormuleResultClassVanDimensie maps a number to a class and stores nothing.
TClass GetAfmetingClassVanVarNaam(const std::string& name) {
  const std::string n = UpperCaseText(name);
  if (n == "H") return THoogte::StaticClass();
  if (n == "EH") return TEigenHoogte::StaticClass();
  if (n == "B") return TBreedte::StaticClass();
  if (n == "EB") return TEigenBreedte::StaticClass();
  if (n == "EL") return TEigenLengte::StaticClass();
  if (n == "A") return TAantalAfmeting::StaticClass();
  if (n == "EA") return TEigenAantal::StaticClass();
  if (n == "OM") return TOntwikkeldeMaat::StaticClass();
  if (n == "EXTL") return TExtraLengte::StaticClass();
  if (n == "BA") return TBreedteAantal::StaticClass();
  if (n == "HA") return THoogteAantal::StaticClass();
  if (n == "EXTLA") return TExtraLengteAantal::StaticClass();
  ShowMessageFmtBeep("Onbekende var in formule %s", name);
  return nullptr;
}

void TFormule::SetFormuleTekst(const std::string& text) {
  // Cut before comparing, so an overlong text that differs from the current one only past
  // kMaxTekstLengte counts as unchanged.
  const std::string cut = FirstChars(text, kMaxTekstLengte);
  if (cut == tekst_) return;
  tekst_ = cut;
  SetNeedsSaving(true);
  afmetingen_.Clear();
  TZylParser parser;
  parser.SetExpression(tekst_);
  parser.CollectVariables();
  for (int i = 0; i < parser.VariableCount(); ++i) {
    TClass cls = GetAfmetingClassVanVarNaam(parser.GetVariable(i));
    // A skipped variable leaves no gap: "H*X*B" gives two dimensions, with B at index 1, so a list
    // index is not a parser index.
    if (cls == nullptr) continue;
    TObject* made = cls->CreateInstance();
    ZYL_ASSERT(made != nullptr, std::string("afmeting kan niet aangemaakt worden: ") + cls->name);
    afmetingen_.Add(static_cast<TAfmeting*>(made));
  }
}

bool TFormule::HasEigenAfmeting() const {
  for (TAfmeting* a : afmetingen_)
    if (a->IsEigenAfmeting()) return true;
  return false;
}

TClass FormuleResultClassVanDimensie(int dimensie) {
  switch (dimensie) {
    case 0:
      return TAantalAfmeting::StaticClass();
    case 1:
      return TOmtrekAfmeting::StaticClass();
    case 2:
      return TOppervlakteAfmeting::StaticClass();
    case 3:
      return TVolumeAfmeting::StaticClass();
    default:
      return nullptr;
  }
}
