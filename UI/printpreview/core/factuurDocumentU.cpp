#include "UI/printpreview/core/factuurDocumentU.h"

#include <cctype>

#include "All/zylDates.h"
#include "classes/artikelU.h"
#include "classes/btwU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/gewerktU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingObjWrapper.h"

namespace {

constexpr int kFactuurVerkoop = 1;

// A rest invoice stores a marker instead of a percentage, and the extra-work
// invoice has none: print the share the amount is of the price, or nothing.
std::string FactuurPercentage(TFactuur& factuur) {
  if (Is<TmeerWerkFactuur>(&factuur)) return "";
  const int percentage =
      factuur.IsGeenRest() ? factuur.GetPercentage() : factuur.BerekenPercentage();
  return PercentageText(true, static_cast<TMoney>(percentage) * MoneyScale);
}

// The share an amount is of the project's price, as a rest invoice prints
// its own: an older letter's invoice and what is not billed yet.
std::string AandeelTekst(TFactuurHandler& handler, TMoney bedrag) {
  const TMoney prijs = handler.GetProjectBedrag(1, 1);
  if (prijs <= 0) return "";
  const auto procent = static_cast<TMoney>(DivHalfEven(__int128{bedrag} * 100, prijs));
  return PercentageText(true, procent * MoneyScale);
}

std::string EersteLetterKlein(std::string tekst) {
  if (!tekst.empty())
    tekst[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(tekst[0])));
  return tekst;
}

}  // namespace

TVerbruikTabel BouwFacturenOverzicht(TFactuurHandler& handler) {
  const bool perPercentage = handler.GetStandaardSoort() == 1;
  TVerbruikTabel t;
  if (perPercentage) {
    t.koppen = {"Factuurnr.", "omschrijving", "verstuurd", "perc.", "bedrag", "bedrag incl."};
    t.procenten = Procenten({20, 32, 12, 12, 12, 12});
    t.geldKolommen = {3, 4, 5};
  } else {
    t.koppen = {"Factuurnr.", "omschrijving", "verstuurd", "bedrag", "bedrag incl."};
    t.procenten = Procenten({20, 35, 15, 15, 15});
    t.geldKolommen = {3, 4};
  }
  // A short description ("Factuur") under its header, an amount inside it;
  // a long one ("Deelfactuur volgens offerte") not cut.
  t.koppenBijKolom = true;
  t.breedteNaarTekst = true;
  const int kolommen = static_cast<int>(t.koppen.size());
  TMoney totaal = 0, totaalIncl = 0;
  auto rij = [&](const std::string& code, const std::string& naam, const std::string& verstuurd,
                 const std::string& percentage, TMoney bedrag, TMoney incl) {
    std::vector<std::string> cellen = {code, naam, verstuurd};
    if (perPercentage) cellen.push_back(percentage);
    cellen.push_back(MoneyToStr(bedrag));
    cellen.push_back(MoneyToStr(incl));
    t.Rij(cellen);
    totaal += bedrag;
    totaalIncl += incl;
  };
  // Every invoice the total counts: the older letters' first (printed, so
  // sent), then the project's own. The customer reads the older letter's
  // name ("Deelfactuur volgens offerte") and its share of the price, not the
  // windows' "(oude stijl)".
  for (const auto& oud : handler.OudeFacturen())
    rij(oud->GetCode(), oud->soort, DateToDMYText(oud->datum),
        perPercentage ? AandeelTekst(handler, oud->bedrag) : "", oud->bedrag, oud->InclBtw());
  for (int i = 0; i < handler.AantalFacturen(0); ++i) {
    TFactuur& f = *handler.GetFactuur(i);
    rij(f.GetCode(), f.GetName(), f.IsVerstuurd() ? DateToDMYText(f.GetVerstuurdDatum()) : "",
        perPercentage ? FactuurPercentage(f) : "", f.GetBedrag(0, 1), f.GetBedrag(0, 0));
  }
  // The total is the project's price: what the invoices do not bill yet
  // stands above it, so that the column adds up to it. Billed in full, the
  // VAT is each invoice's as it printed.
  TProject* project = handler.GetProject();
  if (project != nullptr && !project->ProjectPrijsAsString(true).empty()) {
    const TMoney rest = project->GetProjectPrijs(0, true) - totaal;
    if (rest != 0)
      rij("", "Nog te factureren", "", perPercentage ? AandeelTekst(handler, rest) : "", rest,
          InclBtw(rest, project->GetBtwPerc()));
  }
  if (!t.rijen.empty()) {
    const int laatste = static_cast<int>(t.rijen.size()) - 1;
    t.Cel(laatste, kolommen - 2).onderstreept = true;
    t.Cel(laatste, kolommen - 1).onderstreept = true;
  }
  t.Rij({});
  std::vector<std::string> som(static_cast<size_t>(kolommen));
  som[static_cast<size_t>(kolommen - 3)] = "Totaal:";
  som[static_cast<size_t>(kolommen - 2)] = MoneyToStr(totaal);
  som[static_cast<size_t>(kolommen - 1)] = MoneyToStr(totaalIncl);
  const int r = t.Rij(som);
  t.Cel(r, kolommen - 3).uitlijning = TCelUitlijning::Rechts;
  return t;
}

// ---- Time and material ----

TMoney TRegieCijfers::TotaalNaKorting() const {
  return Totaal() - RoundMoneyToCents(korting);
}

TMoney TRegieCijfers::Btw() const {
  return BtwBedrag(TotaalNaKorting(), btwPercentage);
}

TMoney TRegieCijfers::TotaalInclBtw() const {
  return InclBtw(TotaalNaKorting(), btwPercentage);
}

TRegieCijfers BerekenRegieCijfers(TBaseVerbruikHandler& boekingen, TProject& project) {
  TRegieCijfers c;
  c.loon = RoundMoneyToCents(boekingen.GetTotaalPersoneel(kFactuurVerkoop));
  c.materiaal = RoundMoneyToCents(boekingen.GetTotaalArtikel(kFactuurVerkoop));
  c.algemeen = RoundMoneyToCents(boekingen.GetTotaalAlgemeen(kFactuurVerkoop));
  c.korting = project.GetKorting();
  c.kortingReden = project.GetRedenKorting();
  c.btwPercentage = project.GetBtwPerc();
  return c;
}

TVerbruikTabel BouwRegieSamenvatting(const TRegieCijfers& c) {
  TVerbruikTabel t;
  t.procenten = Procenten({80, 20});
  t.geldKolommen = {1};
  t.Rij({"Loon", MoneyToStr(c.loon)});
  t.Rij({"Materiaal", MoneyToStr(c.materiaal)});
  t.Rij({"Algemeen", MoneyToStr(c.algemeen)});
  t.LaatsteCel().onderstreept = true;
  t.Rij({"Totaal", MoneyToStr(c.Totaal())});
  // A negative discount rounds the total up: it is printed and added too,
  // or the printed total would not be what the customer pays.
  const TMoney korting = RoundMoneyToCents(c.korting);
  if (korting != 0) {
    const bool afronding = korting < 0;
    const std::string label =
        !c.kortingReden.empty() ? c.kortingReden : (afronding ? "Afronding" : "Korting");
    t.Rij({label,
           std::string(afronding ? "+" : "-") + " " + MoneyToStr(afronding ? -korting : korting)});
    t.LaatsteCel().onderstreept = true;
    t.Rij({"Totaal inclusief korting", MoneyToStr(c.TotaalNaKorting())});
  }
  if (c.btwPercentage == 0) {
    t.Rij({"Totaal (BTW verlegd) ", MoneyToStr(c.TotaalNaKorting())});
  } else {
    t.Rij({BTWText(c.btwPercentage), MoneyToStr(c.Btw())});
    t.LaatsteCel().onderstreept = true;
    t.Rij({"Totaal incl. BTW", MoneyToStrThousands(c.TotaalInclBtw())});
  }
  return t;
}

namespace {

TVerbruikFilter OpFactuur(TFactuur* factuur) {
  return [factuur](TBaseVerbruik* v) { return v->GetFactuur() == factuur; };
}

void RegieUren(TVerbruikForFactuur& boekingen, TFactuur* factuur, TVerbruikTabellen& uit) {
  TGewerktDagOmsListO dagen;
  boekingen.VulGewerktPerDagOms(dagen, OpFactuur(factuur));
  if (dagen.IsEmpty()) return;
  dagen.Sorteer();
  TVerbruikTabel t;
  t.koppen = {"Datum", "omschrijving", "uren", "uurloon", "kosten"};
  t.procenten = Procenten({14, 50, 12, 12, 12});
  t.koppenBijKolom = true;
  t.geldKolommen = {2, 3, 4};
  TMoney totaal = 0;
  const Tpersoneel* vorige = nullptr;
  bool eerste = true;
  for (TGewerktDagOms* dag : dagen) {
    const Tpersoneel* lid = dag->GetPersoneel();
    if (eerste || lid != vorige) {
      t.Rij({});
      std::string naam = lid != nullptr ? lid->GetVolledigeNaam() : "";
      if (lid != nullptr && !lid->GetSofinummer().empty())
        naam += " (sofi: " + lid->GetSofinummer() + ")";
      t.Rij({naam});
      vorige = lid;
      eerste = false;
    }
    const TMoney kosten = RoundMoneyToCents(dag->GetKosten(kFactuurVerkoop));
    totaal += kosten;
    t.Rij({dag->GetDatumTekst(), dag->GetOmschrijving(), dag->GetUrenTekst(),
           dag->GetUurloonTekst(kFactuurVerkoop), MoneyToStr(kosten)});
  }
  t.LaatsteCel().onderstreept = true;
  uit.push_back(std::move(t));
  uit.push_back(BouwTotaalRegel("Totaal loonkosten:", totaal, 90));
}

void RegieArtikelen(TVerbruikForFactuur& boekingen, TFactuur* factuur, TVerbruikTabellen& uit) {
  TVerbruikArtikelListO artikelen;
  boekingen.VulArtikelVerbruik(artikelen, OpFactuur(factuur));
  if (artikelen.IsEmpty()) return;
  TVerbruikTabel t;
  t.koppen = {"Artikel", "omschrijving", "kleurnr.", "verbruik",
              "eenheid", "kosten/eenh",  "kosten"};
  // The price per package with the decimals it has (11,3625) needs more
  // room than the colour number.
  t.procenten = Procenten({24, 18, 12, 10, 10, 14, 12});
  t.koppenBijKolom = true;
  t.geldKolommen = {3, 5, 6};
  TMoney totaal = 0;
  for (TVerbruikArtikel* v : artikelen) {
    const TMoney kosten = RoundMoneyToCents(v->GetTotaleKosten(kFactuurVerkoop));
    totaal += kosten;
    const TMoney prijs = GetVerpakkingPrijs(v, kFactuurVerkoop);
    t.Rij({v->GetArtikel() != nullptr ? v->GetArtikel()->GetName() : "", v->GetOmschrijving(),
           v->GetKleurNr(), HoeveelheidTekst(GetVerpakkingVerbruik(v), prijs, kosten),
           EersteLetterKlein(GetToonEenheidNaam(v, false)), EenheidsPrijsTekst(prijs),
           MoneyToStr(kosten)});
  }
  t.LaatsteCel().onderstreept = true;
  uit.push_back(std::move(t));
  uit.push_back(BouwTotaalRegel("Totaal materiaalkosten:", totaal, 90));
}

void RegieAlgemeen(TVerbruikForFactuur& boekingen, TFactuur* factuur, TVerbruikTabellen& uit) {
  TBaseVerbruikList algemeen;
  boekingen.GetVerbruikAlgemeenLijst(algemeen);
  TVerbruikTabel t;
  t.koppen = {"Omschrijving", "kosten"};
  t.procenten = Procenten({88, 12});
  t.koppenBijKolom = true;
  t.geldKolommen = {1};
  TMoney totaal = 0;
  for (TBaseVerbruik* v : algemeen) {
    if (v->GetFactuur() != factuur) continue;
    const TMoney kosten = RoundMoneyToCents(v->GetTotaleKosten(kFactuurVerkoop));
    totaal += kosten;
    t.Rij({v->GetOmschrijving(), MoneyToStr(kosten)});
  }
  if (t.rijen.empty()) return;
  t.LaatsteCel().onderstreept = true;
  uit.push_back(std::move(t));
  uit.push_back(BouwTotaalRegel("Totaal algemene kosten:", totaal, 90));
}

}  // namespace

TVerbruikTabellen BouwRegieDetails(TVerbruikForFactuur& boekingen, TFactuur* factuur,
                                   const TRegieSoorten& soorten) {
  TVerbruikTabellen uit;
  if (soorten.personeel) RegieUren(boekingen, factuur, uit);
  if (soorten.artikelen) RegieArtikelen(boekingen, factuur, uit);
  if (soorten.algemeen) RegieAlgemeen(boekingen, factuur, uit);
  return uit;
}
