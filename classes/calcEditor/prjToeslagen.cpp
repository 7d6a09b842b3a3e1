/*
 * Feeds the grid of project surcharges and the chooser for a surcharge's target.
 * PrjToeslagBewerkbaar decides which cells open, and ValideerPrjToeslagCel checks the typed text
 * and writes an accepted one straight into the surcharge. The chooser takes its rows from
 * ToeslagDoelKandidaten and only remembers the checked element; it changes no surcharge, so its
 * caller has to apply the choice.
 */
#include "classes/calcEditor/prjToeslagen.h"

#include "All/zylMoney.h"
#include "All/zylText.h"
#include "classes/calcEditor/calcBoom.h"
#include "classes/calcU.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"

const char* PrjToeslagKop(int kolom) {
  // The order must match TPrjToeslagKolom, which serves as the index.
  static const char* const koppen[PrjToeslagKolomCount] = {
      "Omschrijving",        "Projecdelen", "Berekeningswijze",
      "Percentage/\nbedrag", "Bedrag",      "Doorberekenen\nin uren",
      "Berekende\nuren"};
  return kolom >= 0 && kolom < PrjToeslagKolomCount ? koppen[kolom] : "";
}

// The result is a snapshot: surcharges added or removed later do not show up in it.
std::vector<TToeslag*> PrjToeslagRijen(TBaseCalc& calc) {
  TToeslagList lijst;
  calc.ProjectToeslagenHandler().GetToeslagenOnder(&calc, lijst);
  std::vector<TToeslag*> rijen;
  for (TToeslag* t : lijst)
    rijen.push_back(t);
  return rijen;
}

std::string PrjToeslagCelTekst(TToeslag& toeslag, int kolom) {
  switch (kolom) {
    case ptkOmschrijving:
      return toeslag.GetName();
    case ptkDoel:
      return toeslag.DoelAsString();
    case ptkSoort:
      if (!toeslag.IsPercentage()) return toeslag.Soortnaam();
      return toeslag.Soortnaam() + " a " + toeslag.BasisPerStukAsString(1);
    case ptkWaarde:
      return MoneyToText(0, false, toeslag.GetWaarde());
    case ptkBedrag:
      return MoneyToStr(toeslag.GetBedrag(1));
    case ptkDoorberekenen:
      return toeslag.GetDoorberekenen() ? "True" : "False";
    case ptkUren:
      return toeslag.DoorberekendAsString();
    default:
      return "";
  }
}

bool PrjToeslagBewerkbaar(const TToeslag& toeslag, int kolom, bool readOnly) {
  if (readOnly) return false;
  if (kolom == ptkDoorberekenen) return toeslag.KanDoorberekenen();
  // The target cell counts as editable, yet ValideerPrjToeslagCel accepts any text for it without
  // storing anything.
  return kolom == ptkOmschrijving || kolom == ptkDoel || kolom == ptkWaarde;
}

TPrjToeslagEdit ValideerPrjToeslagCel(TToeslag& toeslag, int kolom, const std::string& tekst) {
  TPrjToeslagEdit edit;
  if (kolom == ptkOmschrijving) {
    if (IsBlank(TrimText(tekst))) {
      edit.Geldig = false;
      edit.Melding = "De omschrijving mag niet leeg zijn";
    } else {
      // Trimming serves only the blank test; the name is stored with its spaces as typed.
      toeslag.SetName(tekst);
    }
  } else if (kolom == ptkWaarde) {
    // Checked before converting, so a refused text leaves the old value in place.
    const std::string melding = CheckMoneyText(TrimText(tekst));
    if (!melding.empty()) {
      edit.Geldig = false;
      edit.Melding = melding;
    } else {
      toeslag.SetWaarde(StrToMoney(TrimText(tekst)));
    }
  } else if (kolom == ptkDoorberekenen) {
    edit.Geldig = false;  // a click changes it, typing does not
  }
  return edit;
}

std::unique_ptr<TToeslag> ProjectToeslagVanStandaard(const TToeslag& standaard) {
  // Created through the runtime class, so the copy has the same kind as the default and not just
  // the base type.
  auto nieuw =
      std::unique_ptr<TToeslag>(static_cast<TToeslag*>(standaard.ClassType()->CreateInstance()));
  ZYL_ASSERT(nieuw != nullptr, "toeslagsoort zonder maker");
  nieuw->Assign(&standaard);
  // Set after Assign, so the id is -1 whatever Assign copied.
  nieuw->SetID(-1);
  return nieuw;
}

std::vector<TCalcElt*> ToeslagDoelKandidaten(TBaseCalc& calc, const std::vector<TClass>& klassen) {
  // The grid's rows are the tree in order; a target's ancestors are targets
  // themselves, so filtering them keeps the walk that stops below the
  // elements of other classes (lines, surcharges).
  std::vector<TCalcElt*> kandidaten;
  for (TCalcElt* element : CalcRijen(calc)) {
    // Tested before the classes, so a surcharge is never a candidate, even if one of the classes
    // is an ancestor of its own.
    if (Is<TToeslag>(element)) continue;
    for (TClass cls : klassen)
      if (element->InheritsFrom(cls)) {
        kandidaten.push_back(element);
        // An element that fits several classes is listed once.
        break;
      }
  }
  return kandidaten;
}

TToeslagDoelKeuze::TToeslagDoelKeuze(TBaseCalc& calc, const std::vector<TClass>& klassen,
                                     TCalcElt* huidig)
    : rijen_(ToeslagDoelKandidaten(calc, klassen)) {
  // A current target that is not among the rows is dropped; OkControle then refuses until a row is
  // checked.
  for (TCalcElt* element : rijen_)
    if (element == huidig) gekozen_ = huidig;
}

std::string TToeslagDoelKeuze::RijTekst(TCalcElt* element) {
  if (element == nullptr) return "";
  return Is<TBaseCalc>(element) ? std::string("Hele calculatie") : element->GetName();
}

// An invalid row is ignored and answers the same empty text as a successful check.
std::string TToeslagDoelKeuze::Vink(int rij, bool aan, bool readOnly) {
  if (readOnly) return "Alleen lezen!";
  if (rij < 0 || rij >= static_cast<int>(rijen_.size())) return "";
  if (aan)
    gekozen_ = rijen_[rij];
  else if (gekozen_ == rijen_[rij])
    gekozen_ = nullptr;
  return "";
}

std::string TToeslagDoelKeuze::OkControle() const {
  return gekozen_ == nullptr ? "Er moet minimaal één regel aangevinkt staan" : "";
}
