/*
 * Translates an element and a column number into the text, look and hints of a grid cell, and
 * takes typed text back into the model. CalcCelTekst picks a text function by the element's class,
 * and that function switches on the column, leaving unlisted columns empty. An edit enters through
 * ValideerCalcCel, which asks CalcCelBewerkbaar first, writes to the element and reports in a
 * TCalcCelEdit what the cell must show, what to tell the user and whether to save.
 */
#include "classes/calcEditor/calcCellen.h"

#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/calcU.h"
#include "classes/eenheidU.h"
#include "classes/projectdeelU.h"
#include "classes/toeslagU.h"
#include "classes/totAfmeting.h"

namespace {

// Counted in UTF-8 characters, not bytes.
constexpr int kMaxOpmerking = 50;

// Joins the line's dimension totals with their units, separated by slashes. Each value is
// multiplied by the line's total quantity: a value of 3 at quantity 4 shows as 12.
std::string RegelAfmetingen(TProjectDeelRegel& regel) {
  std::string result;
  const int aantal = regel.GetTotaalAantal();
  for (int i = 0; i < regel.TotAfmetingCount(); ++i) {
    TTotAfmeting* totaal = regel.GetTotAfmeting(i);
    // The result class can be absent, so it is tested before InheritsFrom is asked.
    const bool isAantal = totaal->GetResultClass() != nullptr &&
                          totaal->GetResultClass()->InheritsFrom(TAantalAfmeting::StaticClass());
    result += MoneyToStrDec(isAantal, 2, totaal->GetWaarde() * aantal) + " " +
              GetResultAfmetingEenheidTekst(totaal->GetResultClass()) + "/";
  }
  // Drops the slash after the last total. The test matters for a line without totals, because
  // pop_back on an empty string is undefined.
  if (!result.empty()) result.pop_back();
  return result;
}

// IsUnsetValue is asked about the amount divided by MoneyScale, while the answer keeps the scaled
// amount.
TMoney ZonderOnbekend(TMoney bedrag) {
  return IsUnsetValue(static_cast<double>(bedrag) / MoneyScale) ? 0 : bedrag;
}

// Labour plus material over the whole quantity, whenever the line has
// dimension totals (also when the first of them is 0); an unset part counts 0.
std::string RegelTotaleKosten(TProjectDeelRegel& regel) {
  if (regel.TotAfmetingCount() == 0) return "";
  // Both parts are cleared of the unset marker before adding, otherwise the marker would be summed
  // as if it were money. Labour of 120 with unset material gives 120.
  const TMoney arbeid =
      ZonderOnbekend(regel.GetArbeidsKostenTotaal(VerkoopPrijs, DoorberekendeToeslagen));
  const TMoney materiaal = ZonderOnbekend(regel.GetMatKostenTotaal(VerkoopPrijs));
  return MoneyToStr(arbeid + materiaal);
}

std::string RegelTekst(TProjectDeelRegel& r, int kolom) {
  // The per-unit columns need measured building parts; without them they show "0" and no per-unit
  // price is asked.
  const bool gemeten = r.ConcrBouwdeelCount() > 0;
  switch (kolom) {
    case ckNaam:
      return r.GetName();
    case ckOpmerking:
      return r.GetBeschrijving();
    case ckFactor:
      return r.AantalAsString();
    case ckAfmetingen:
      return RegelAfmetingen(r);
    case ckSysteem:
      return r.SystemenAsString();
    case ckArbeidTijd:
      return r.TotaalTijdAsString(DoorberekendeToeslagen);
    case ckArbeidPerEenheid:
      return gemeten ? r.TijdPerAfmetingAsString() : "0";
    case ckArbeidKosten:
      return r.ArbeidsKostenTotaalAsString(VerkoopPrijs, DoorberekendeToeslagen);
    case ckArbeidKostenPerEenheid:
      return gemeten ? r.ArbeidPerAfmetingAsString(VerkoopPrijs) : "0";
    case ckMateriaalKosten:
      return r.MatKostenTotaalAsString(VerkoopPrijs);
    case ckMateriaalPerEenheid:
      return gemeten ? r.MatPerAfmetingAsString(VerkoopPrijs) : "0";
    case ckKostenPerEenheid:
      return gemeten ? r.PrijsPerAfmetingAsString(VerkoopPrijs) : "0";
    case ckTotaleKosten:
      return RegelTotaleKosten(r);
    default:
      return "";
  }
}

// Uses only what TCalcElt offers, so the caller checks the class. The dimension, system and
// per-unit columns stay empty.
std::string ProjectdeelTekst(TCalcElt& d, int kolom) {
  switch (kolom) {
    case ckNaam:
      return d.GetName();
    case ckOpmerking:
      return d.GetBeschrijving();
    case ckFactor:
      return d.AantalAsString();
    case ckArbeidTijd:
      return d.TotaalTijdAsString(DoorberekendeToeslagen);
    case ckArbeidKosten:
      return d.ArbeidsKostenTotaalAsString(VerkoopPrijs, AlleToeslagen);
    case ckMateriaalKosten:
      return d.MatKostenTotaalAsString(VerkoopPrijs);
    case ckToeslagKosten:
      return d.ToeslagBedragTotaalAsString(VerkoopPrijs);
    case ckTotaleKosten:
      return d.TotaalKostenTotaalAsString(VerkoopPrijs, DoorberekendeToeslagen);
    default:
      return "";
  }
}

std::string HoofddeelTekst(THoofdProjectdeel& h, int kolom) {
  switch (kolom) {
    case ckNaam:
      return h.GetName();
    case ckOpmerking:
      return h.GetBeschrijving();
    case ckFactor:
      return h.AantalAsString();
    case ckArbeidTijd:
      return h.TotaalTijdAsString(DoorberekendeToeslagen);
    case ckArbeidKosten:
      return h.ArbeidsKostenAsString(VerkoopPrijs, DoorberekendeToeslagen);
    case ckMateriaalKosten:
      return h.MatKostenTotaalAsString(VerkoopPrijs);
    case ckToeslagKosten:
      return h.ToeslagBedragTotaalAsString(VerkoopPrijs);
    case ckTotaleKosten:
      return h.TotaalKostenAsString(VerkoopPrijs, DoorberekendeToeslagen);
    default:
      return "";
  }
}

// The name is a fixed text, not a property of the calculation. There is no quantity either, in
// line with CalcCelBewerkbaar, which opens only the remark on this row.
std::string CalcTekst(TBaseCalc& c, int kolom) {
  switch (kolom) {
    case ckNaam:
      return "Hele calculatie";
    case ckOpmerking:
      return c.GetBeschrijving();
    case ckArbeidTijd:
      return c.TijdAsString(DoorberekendeToeslagen);
    case ckArbeidKosten:
      return c.ArbeidsKostenAsString(VerkoopPrijs, DoorberekendeToeslagen);
    case ckMateriaalKosten:
      return c.MateriaalKostenAsString(VerkoopPrijs);
    case ckToeslagKosten:
      return MoneyToStrOrEmpty(c.GetExtraBedrag(VerkoopPrijs));
    case ckTotaleKosten: {
      // A TCalc works out its total through BerekenTotaal; other kinds of calculation answer their
      // total excluding VAT.
      if (auto* calc = dynamic_cast<TCalc*>(&c))
        return MoneyToStr(calc->BerekenTotaal(VerkoopPrijs, true, true, true));
      return c.TotaalExclBtwAsString(VerkoopPrijs);
    }
    default:
      return "";
  }
}

// A surcharge shows on one side only. One that passes the DoorberekendeToeslagen filter fills the
// time and labour columns and leaves the cost columns empty; for any other it is the reverse.
std::string ToeslagTekst(TToeslag& t, int kolom) {
  const bool uren = t.PastInFilter(DoorberekendeToeslagen);
  switch (kolom) {
    case ckNaam:
      return t.GetName();
    case ckOpmerking:
      return t.GetBeschrijving();
    case ckArbeidTijd:
      return uren ? t.DoorberekendeUrenAsString() : "";
    case ckArbeidKosten:
      return uren ? t.DoorberekendeArbeidsKostenTotaalAsString(VerkoopPrijs) : "";
    case ckToeslagKosten:
    case ckTotaleKosten:
      return uren ? "" : t.TotaalKostenTotaalAsString(VerkoopPrijs, BedragToeslagen);
    default:
      return "";
  }
}

}  // namespace

// The class decides the text function. A line that is not a TProjectDeelRegel matches none of the
// tests and shows empty cells.
std::string CalcCelTekst(TCalcElt* element, int kolom) {
  if (element == nullptr) return "";
  if (auto* t = dynamic_cast<TToeslag*>(element)) return ToeslagTekst(*t, kolom);
  if (auto* c = dynamic_cast<TBaseCalc*>(element)) return CalcTekst(*c, kolom);
  if (auto* h = dynamic_cast<THoofdProjectdeel*>(element)) return HoofddeelTekst(*h, kolom);
  if (auto* r = dynamic_cast<TProjectDeelRegel*>(element)) return RegelTekst(*r, kolom);
  if (dynamic_cast<TBaseProjectDeel*>(element)) return ProjectdeelTekst(*element, kolom);
  return "";
}

// The bytes run blue, green, red: 0x20B0F0 is blue 20, green B0 and red F0, which gives orange.
TColor CalcRijKleur(TObject* element) {
  if (Is<TToeslag>(element)) return 0x20B0F0;
  if (Is<TBaseCalc>(element)) return 0xD0D0D0;
  if (Is<THoofdProjectdeel>(element)) return 0x95904A;
  if (Is<TBaseProjectDeel>(element)) return 0xD2D200;
  return 0xFFFFFF;
}

TCalcCelOpmaak CalcCelOpmaak(TObject* element, int kolom, bool systeemPast) {
  TCalcCelOpmaak opmaak;
  // The column indexes a table, so one outside it keeps the default left alignment.
  if (kolom >= 0 && kolom < CalcKolomCount)
    opmaak.Uitlijning = CalcKolomDefinities()[kolom].Uitlijning;
  // Without an element the alignment of the column still holds; the colours keep their defaults.
  if (element == nullptr) return opmaak;
  opmaak.Achtergrond = CalcRijKleur(element);
  const bool vetNaam =
      Is<TBaseCalc>(element) || Is<THoofdProjectdeel>(element) || Is<TBaseProjectDeel>(element);
  opmaak.Vet = kolom == ckNaam && vetNaam;
  // Must follow the row colour set above, which it replaces for this one cell.
  if (kolom == ckSysteem && systeemPast && Is<TProjectDeelRegel>(element)) {
    opmaak.Achtergrond = 0x00FFFF;  // yellow
    opmaak.Tekst = 0;
  }
  return opmaak;
}

bool CalcCelBewerkbaar(TCalcElt* element, int kolom, bool locked) {
  if (element == nullptr || locked) return false;
  // Any class not named here falls through to the line below and gets all three columns, so a new
  // row kind needs its own test.
  if (Is<TBaseCalc>(element) || Is<TToeslag>(element)) return kolom == ckOpmerking;
  return kolom == ckNaam || kolom == ckOpmerking || kolom == ckFactor;
}

// A remark that fits is answered exactly as typed, with its outer spaces, and the message is left
// untouched. Only a cut remark comes back trimmed.
std::string GecontroleerdeOpmerking(const std::string& tekst, std::string& melding) {
  const std::string getrimd = TrimText(tekst);
  // Turned into an int before subtracting, so that 10 characters give -40 and not a huge unsigned
  // number. With 53 characters the result is 3, which is also the number in the message.
  const int teLang = static_cast<int>(Utf8CharCount(getrimd)) - kMaxOpmerking;
  if (teLang <= 0) return tekst;
  melding =
      Format("Het veld %s is %d letters te lang en wordt daarom ingekort", "'opmerking'", teLang);
  // Cuts at the byte where character 51 would start, so a character of several bytes is never
  // split: fifty times "é" is 100 bytes and stays whole.
  return getrimd.substr(0, Utf8ByteOffset(getrimd, kMaxOpmerking));
}

std::string BouwdeelNaamGewijzigdTekst(const std::string& bouwdeel, const std::string& nieuw) {
  return Format("U heeft de naam van bouwdeel %s gewijzigd naar %s.", "'" + bouwdeel + "'",
                "'" + nieuw + "'") +
         "\n" +
         Format("Het programma blijft deze regel behandelen alsof het %s is.",
                "'" + bouwdeel + "'");
}

namespace {

// Cell and element receive the same text, so a shortened remark shows at once as it is stored.
void ZetOpmerking(TCalcElt& element, const std::string& nieuw, TCalcCelEdit& edit) {
  edit.CelTekst = GecontroleerdeOpmerking(nieuw, edit.Melding);
  element.SetBeschrijving(edit.CelTekst);
}

void ZetAantal(TCalcElt& element, const std::string& nieuw, const std::string& oud,
               TCalcCelEdit& edit) {
  try {
    element.SetAantalAsString(nieuw);
    // Read back from the element, so the cell shows the quantity the way the element writes it.
    edit.CelTekst = element.AantalAsString();
  } catch (const Exception& e) {
    // A quantity that is no number: the cell refuses it with the reason.
    edit.Geldig = false;
    edit.Melding = e.what();
    edit.CelTekst = oud;
  }
}

// A line's quantity is a whole number, unlike the text handed to ZetAantal for the parts above it.
// All checks come before SetAantal, so a refusal leaves the old quantity in place. "0" passes the
// sign test, "-1" does not.
void ZetRegelAantal(TProjectDeelRegel& regel, const std::string& nieuw, const std::string& oud,
                    TCalcCelEdit& edit) {
  // An empty message means the text is a number; StrToInt is called only after that.
  edit.Melding = CheckIntText(nieuw);
  // A negative factor would price the line below nothing: refused as for
  // the parts above it.
  if (edit.Melding.empty() && StrToInt(TrimText(nieuw)) < 0)
    edit.Melding = "aantal moet positief zijn ";
  if (!edit.Melding.empty()) {
    edit.Geldig = false;
    edit.CelTekst = oud;
    return;
  }
  regel.SetAantal(StrToInt(TrimText(nieuw)));
  edit.CelTekst = regel.AantalAsString();
}

}  // namespace

// Works down from the row kind to the column. The result starts as accepted with the typed text,
// and the branches change only what differs from that.
TCalcCelEdit ValideerCalcCel(TCalcElt* element, int kolom, const std::string& nieuw,
                             const std::string& oud) {
  TCalcCelEdit edit;
  edit.CelTekst = nieuw;
  // Passes false for locked, so a caller with a locked calculation has to stop the edit itself.
  if (element == nullptr || !CalcCelBewerkbaar(element, kolom, false)) {
    edit.Geldig = false;
    edit.CelTekst = oud;
    return edit;
  }
  if (Is<TBaseCalc>(element)) {
    element->SetBeschrijving(nieuw);
  } else if (Is<TToeslag>(element)) {
    // Surcharges reach this point only for the remark, the one column they allow.
    ZetOpmerking(*element, nieuw, edit);
  } else if (kolom == ckOpmerking) {
    ZetOpmerking(*element, nieuw, edit);
  } else if (auto* regel = dynamic_cast<TProjectDeelRegel*>(element)) {
    if (kolom == ckFactor) {
      ZetRegelAantal(*regel, nieuw, oud, edit);
    } else if (IsBlank(TrimText(nieuw))) {
      // A line must keep a name, so the cell returns to the one in the model.
      edit.Geldig = false;
      edit.Melding = "Het bouwdeelsoort mag niet leeg zijn";
      edit.CelTekst = regel->GetName();
    } else if (nieuw != regel->GetName()) {
      // Reached only when the name really differs, so leaving the cell unchanged causes no save
      // and no notice.
      regel->SetName(nieuw);
      edit.Opslaan = true;
      // The rename touches the line's name only; its building part stays the same, which is what
      // the notice tells the user. It is left out when the cell was empty before or the line has
      // no building part.
      if (!oud.empty() && oud != nieuw && regel->GetBouwdeel() != nullptr)
        edit.HernoemMelding = BouwdeelNaamGewijzigdTekst(regel->GetBouwdeel()->GetName(), nieuw);
    }
  } else if (kolom == ckFactor) {
    // The remark was handled above, so from here on the column is either the quantity or the name.
    ZetAantal(*element, nieuw, oud, edit);
  } else if (Is<THoofdProjectdeel>(element)) {
    // A main part may have a blank name, as the standard house has; a project part may not, which
    // the next branch guards.
    element->SetName(nieuw);
  } else if (IsBlank(TrimText(nieuw))) {
    edit.Melding = "De omschrijving mag niet leeg blijven";
    edit.CelTekst = oud;
  } else {
    element->SetName(nieuw);
  }
  return edit;
}

std::string CalcTotaalHint(TCalcElt* element) {
  auto* calc = dynamic_cast<TBaseCalc*>(element);
  if (calc == nullptr) return "";
  // The total is the amount without VAT plus the VAT amount: 1000 with 210 VAT shows 1210.
  const TMoney excl = calc->GetTotaalExclBtw(VerkoopPrijs);
  return "Totaal inclusief BTW (" + PercentageText(true, calc->GetBtwPerc()) +
         "): " + MoneyToStr(excl + calc->GetBtwBedrag(VerkoopPrijs));
}

std::string PerStukHint(TCalcElt* element, int kolom) {
  if (element == nullptr || kolom != ckTotaleKosten) return "";
  if (!Is<THoofdProjectdeel>(element) && !Is<TBaseProjectDeel>(element)) return "";
  // Without a multiple the hint would only repeat the cell. Quantity 1 with total quantity 1 gives
  // none; quantity 1 with total 3 does, and so does 2 with 2.
  if (element->GetAantal() == element->GetTotaalAantal() && element->GetAantal() < 2) return "";
  return "Bedrag per stuk: " +
         element->TotaalKostenPerStukAsString(VerkoopPrijs, DoorberekendeToeslagen);
}

std::string CalcCelHint(TCalcElt* element, int kolom) {
  // The calculation is split off first, because PerStukHint answers nothing for it.
  if (Is<TBaseCalc>(element)) return kolom == ckTotaleKosten ? CalcTotaalHint(element) : "";
  return PerStukHint(element, kolom);
}

std::string SysteemHint(TCalcElt* element, int kolom, const std::string& systeemCode,
                        bool& opRegel) {
  // Set before the first return, so the caller never reads a value left from an earlier cell.
  opRegel = false;
  if (element == nullptr || systeemCode.empty()) return "";
  auto* regel = dynamic_cast<TProjectDeelRegel*>(element);
  if (regel == nullptr || kolom != ckSysteem) return systeemCode;
  opRegel = true;
  // A line can lack a building part; the hint then ends with an empty name.
  const std::string bouwdeel = regel->GetBouwdeel() ? regel->GetBouwdeel()->GetName() : "";
  return Format("Klik hier om het systeem %s toe te passen op het projectdeel %s", systeemCode,
                bouwdeel);
}

bool BeperkProjectdeelNaam(const std::string& voorToets, std::string& celTekst) {
  // Exactly 50 characters still pass; the limit bites at 51.
  if (Utf8CharCount(TrimText(celTekst)) <= kMaxProjectdeelNaam) return false;
  // Goes back to the text from before the key instead of cutting the new one. A letter typed in
  // the middle of a full name is thus undone, where cutting would keep it and lose the last
  // letter.
  const std::string bewaard = TrimText(voorToets);
  celTekst = bewaard.substr(0, Utf8ByteOffset(bewaard, kMaxProjectdeelNaam));
  return true;
}
