/*
 * Builds the tables of a project's consumption, as one running list or split by ISO week or
 * calendar month. The chosen handlers fill shared lists of hours, articles and general costs; the
 * section functions turn these into rows, append a title and a table to the result and add their
 * sums to totals passed by reference. The overall totals are printed last, so the sections have to
 * run before them. Costs are rounded to cents before they are added, which makes the printed lines
 * add up to the printed totals.
 */
#include "UI/printpreview/core/verbruikOverzichtU.h"

#include <algorithm>
#include <cmath>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/artikelU.h"
#include "classes/gewerktU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingObjWrapper.h"
#include "classes/yearMonthWeek.h"

std::string EenheidsPrijsTekst(TMoney prijs) {
  return NumberText(prijs, 2, 4);
}

// Looks for the fewest decimals, from two to six, at which price times printed quantity gives the
// printed amount, so that a reader can recompute the line. With price 10,00, quantity 0,125 and
// amount 1,25, two decimals give 0,13 and 1,30, which differs; three give 0,125 and 1,25, which
// matches. The amount must already be in whole cents.
std::string HoeveelheidTekst(double hoeveelheid, TMoney prijs, TMoney bedrag) {
  int decimalen = 2;
  int64_t schaal = 100;
  int64_t afgerond = std::llround(hoeveelheid * static_cast<double>(schaal));
  // The limit of six decimals ends the search when no quantity reproduces the amount.
  while (decimalen < 6 && MulDivToCents(prijs, afgerond, schaal) != bedrag) {
    ++decimalen;
    schaal *= 10;
    afgerond = std::llround(hoeveelheid * static_cast<double>(schaal));
  }
  return NumberText(static_cast<double>(afgerond) / static_cast<double>(schaal), 2, decimalen);
}

TVerbruikTabel BouwTotaalRegel(const std::string& label, TMoney bedrag, int labelProcent) {
  TVerbruikTabel t;
  // The amount gets what the label leaves: a label of 85 percent leaves 15.
  t.procenten = Procenten({static_cast<double>(labelProcent), 100.0 - labelProcent});
  t.geldKolommen = {1};
  t.Rij({label, MoneyToStr(bedrag)});
  t.Cel(0, 0).uitlijning = TCelUitlijning::Rechts;
  t.Rij({""});
  return t;
}

namespace {

// Passed to the price, wage and cost calls, so that the unit price and the cost in a row are taken
// on the same basis.
constexpr int kInkoop = 0;

TMoney Procent(double p) {
  // The cast cuts off the fraction, so 0.5 is added first to round to the nearest unit. This holds
  // for values of zero and up.
  return static_cast<TMoney>(p * MoneyScale + 0.5);
}

// Every amount is added as it is printed: rounded to cents.
TMoney Cent(TMoney bedrag) {
  return RoundMoneyToCents(bedrag);
}

// The hours come in units of UrenScale: 1,5 hours at a wage of 40,00 cost 60,00. Rounding happens
// here per row, so callers can add the results directly.
TMoney UrenKosten(int64_t uren, TMoney uurloon) {
  return Cent(ScaleMoney(UrenScale, static_cast<double>(uren), uurloon));
}

std::string PersoneelNaam(const Tpersoneel* personeel) {
  return personeel != nullptr ? personeel->GetVolledigeNaam() : "";
}

std::string ArtikelNaam(const TVerbruikArtikel& v) {
  return v.GetArtikel() != nullptr ? v.GetArtikel()->GetName() : "Onbekend";
}

// Name, colour number, quantity in packages, unit, price per package, cost.
std::vector<std::string> ArtikelTeksten(TVerbruikArtikel& v) {
  const TMoney prijs = GetVerpakkingPrijs(&v, kInkoop);
  // Rounded before it goes to HoeveelheidTekst, which searches for a quantity that reproduces this
  // printed cost.
  const TMoney kosten = Cent(v.GetTotaleKosten(kInkoop));
  return {ArtikelNaam(v),
          v.GetKleurNr(),
          HoeveelheidTekst(GetVerpakkingVerbruik(&v), prijs, kosten),
          GetToonEenheidNaam(&v, false),
          EenheidsPrijsTekst(prijs),
          MoneyToStr(kosten)};
}

TVerbruikTabel TitelTabel(const std::string& titel) {
  TVerbruikTabel t;
  t.procenten = Procenten({100});
  t.lettertype = "Arial";
  t.grootte = 12;
  t.vet = true;
  t.Rij({titel});
  t.Rij({""});
  return t;
}

// "Verbruik uren", "Verbruik materiaal" or "Verbruik algemeen".
TVerbruikTabel SectieTitel(const std::string& soort) {
  TVerbruikTabel t;
  t.procenten = Procenten({100});
  t.vet = true;
  t.Rij({"Verbruik " + soort});
  t.Rij({""});
  return t;
}

// The hours appear only as a time inside a label; the total adds the three cost amounts.
TVerbruikTabel TotalenBlok(const TVerbruikTotalen& tot) {
  TVerbruikTabel t;
  t.procenten = Procenten({70, 30});
  t.geldKolommen = {1};
  t.breedteDeler = 3;
  t.Rij({""});
  const int kop = t.Rij({"Totalen"});
  t.Cel(kop, 0).vet = true;
  t.Cel(kop, 0).grootteExtra = 1;
  t.Rij({"Uren (" + HoursToHMText(static_cast<double>(tot.uren) / UrenScale) + " uur)",
         MoneyToStr(tot.urenKosten)});
  t.Rij({"Materiaal", MoneyToStr(tot.materiaal)});
  t.Rij({"Algemeen", MoneyToStr(tot.algemeen)});
  // Underlines the general costs, the last amount above the sum. After the next Rij, LaatsteCel
  // would be the total itself.
  t.LaatsteCel().onderstreept = true;
  const int totaal = t.Rij({"Totaal:", MoneyToStr(tot.urenKosten + tot.materiaal + tot.algemeen)});
  t.Cel(totaal, 0).vet = t.Cel(totaal, 1).vet = true;
  return t;
}

// The general-cost bookings of every handler, earliest first.
void AlgemeneBoekingen(const std::vector<TBaseVerbruikHandler*>& handlers,
                       TBaseVerbruikList& lijst) {
  for (TBaseVerbruikHandler* h : handlers)
    h->GetVerbruikAlgemeenLijst(lijst);
  lijst.SorteerOpDatum();
}

// ---- The list ----

void LijstUren(const std::vector<TBaseVerbruikHandler*>& handlers, TVerbruikTabellen& uit,
               TMoney& totaal) {
  TGewerktDagListO dagen;
  for (TBaseVerbruikHandler* h : handlers)
    h->VulGewerktPerDag(dagen);
  // Without hours the section leaves no title, table or subtotal, and the total is unchanged.
  if (dagen.IsEmpty()) return;
  // The loop compares each day only with the one before it, so the sort must leave the days of one
  // member next to each other; otherwise a member's heading would be repeated.
  dagen.Sorteer();
  uit.push_back(SectieTitel("uren"));
  TVerbruikTabel t;
  t.procenten = Procenten({65, 10, 10, 15});
  t.koppen = {"Datum", "uren", "uurloon", "kosten"};
  t.geldKolommen = {2, 3};
  const Tpersoneel* vorige = nullptr;
  // Needed beside vorige: a first day without a staff member equals its initial null and would
  // otherwise get no heading row.
  bool eerste = true;
  for (TGewerktDag* dag : dagen) {
    if (eerste || dag->GetPersoneel() != vorige) {
      // Each member starts after an empty line, named in bold.
      if (!eerste) t.Rij({""});
      const Tpersoneel* p = dag->GetPersoneel();
      std::string naam = PersoneelNaam(p);
      if (p != nullptr && !p->GetSofinummer().empty())
        naam += " (sofi: " + p->GetSofinummer() + ")";
      const int rij = t.Rij({naam});
      t.Cel(rij, 0).vet = true;
      vorige = p;
      eerste = false;
    }
    const TMoney kosten = UrenKosten(dag->GetUren(), dag->GetUurloon(kInkoop));
    totaal += kosten;
    t.Rij({dag->GetDatumTekst(), dag->GetUrenTekst(), MoneyToStr(dag->GetUurloon(kInkoop)),
           MoneyToStr(kosten)});
  }
  // The early return on an empty list guarantees the row that LaatsteCel needs.
  t.LaatsteCel().onderstreept = true;
  uit.push_back(std::move(t));
  uit.push_back(BouwTotaalRegel("Uren:", totaal, 85));
}

void LijstArtikelen(const std::vector<TBaseVerbruikHandler*>& handlers, TVerbruikTabellen& uit,
                    TMoney& totaal) {
  TVerbruikArtikelListO artikelen;
  for (TBaseVerbruikHandler* h : handlers)
    h->VulArtikelVerbruikTotalen(artikelen);
  if (!artikelen.IsEmpty()) {
    uit.push_back(SectieTitel("materiaal"));
    TVerbruikTabel t;
    t.procenten = Procenten({35, 20, 10, 10, 10, 15});
    t.koppen = {"Artikel", "kleurnr.", "verbruik", "eenheid", "kosten/eenh", "kosten"};
    t.geldKolommen = {2, 4, 5};
    t.gecentreerd = {3};
    for (TVerbruikArtikel* v : artikelen) {
      // The same rounded cost that ArtikelTeksten prints, so the column adds up to the subtotal.
      totaal += Cent(v->GetTotaleKosten(kInkoop));
      t.Rij(ArtikelTeksten(*v));
    }
    t.LaatsteCel().onderstreept = true;
    uit.push_back(std::move(t));
  }
  // The material total prints also without articles.
  uit.push_back(BouwTotaalRegel("Materiaal:", totaal, 85));
}

void LijstAlgemeen(const std::vector<TBaseVerbruikHandler*>& handlers, TVerbruikTabellen& uit,
                   TMoney& totaal) {
  // The bookings stay in the order in which the handlers supply them; the sort by date of
  // AlgemeneBoekingen is used only for the prints per period.
  TBaseVerbruikList algemeen;
  for (TBaseVerbruikHandler* h : handlers)
    h->GetVerbruikAlgemeenLijst(algemeen);
  if (algemeen.IsEmpty()) return;
  uit.push_back(SectieTitel("algemeen"));
  TVerbruikTabel t;
  t.procenten = Procenten({85, 15});
  t.koppen = {"Omschrijving", "kosten"};
  t.geldKolommen = {1};
  for (TBaseVerbruik* v : algemeen) {
    const TMoney kosten = Cent(v->GetTotaleKosten(kInkoop));
    totaal += kosten;
    t.Rij({v->GetOmschrijving(), MoneyToStr(kosten)});
  }
  t.LaatsteCel().onderstreept = true;
  uit.push_back(std::move(t));
  uit.push_back(BouwTotaalRegel("Algemeen:", totaal, 85));
}

// ---- Per period ----

// A period is an ISO week (year = its week-year) or a calendar month.
struct TPeriode {
  int jaar = 0;
  int nummer = 0;
};

bool InPeriode(const TBaseVerbruik& v, const TPeriode& p, bool week) {
  // A week is compared with its week-year and not the calendar year, because the last days of
  // December can fall in week 1 of the next year.
  return week ? v.GetWeekJaar() == p.jaar && v.GetWeek() == p.nummer
              : v.GetJaar() == p.jaar && v.GetMaand() == p.nummer;
}

// The bookings of all handlers, filled once and then scanned again for each period. A print fills
// either weken or maanden. The keys in perioden have to pass through SorteerUniek before they are
// walked.
struct TPeriodeLijsten {
  TGewerktWeekListO weken;
  TGewerktMaandListO maanden;
  TVerbruikArtikelListO artikelen;
  TBaseVerbruikList algemeen;
  std::vector<TPeriode> perioden;
};

// One body serves both lists, since week and month items answer the same calls. The flag only
// picks the layout here, so it has to agree with the kind of list passed in.
template <class TUrenLijst>
void PeriodeUren(TUrenLijst& uren, const TPeriode& p, bool week, TVerbruikTabellen& uit,
                 TVerbruikTotalen& tot) {
  TVerbruikTabel t;
  t.geldKolommen = {2, 3};
  if (week) {
    t.procenten = Procenten({75, 7, 9, 9});
    t.koppen = {"Naam", "uren", "uurloon", "kosten"};
    t.kopVerschuiving = {0, -2, 0, 0};
  } else {
    t.procenten = Procenten({70, 10, 10, 10});
    t.koppen = {"Naam", "uren", "uurloon", "kosten"};
    t.kopVerschuiving = {0, -3, 1.7, 0};
  }
  int64_t somUren = 0;
  TMoney somKosten = 0;
  for (auto* u : uren) {
    // The list covers all periods, so the entries of the others are skipped.
    if (u->GetJaar() != p.jaar || u->GetNummer() != p.nummer) continue;
    const TMoney kosten = UrenKosten(u->GetUren(), u->GetUurloonInkoop());
    somUren += u->GetUren();
    somKosten += kosten;
    t.Rij({PersoneelNaam(u->GetPersoneel()), u->GetUrenTekst(), MoneyToStr(u->GetUurloonInkoop()),
           MoneyToStr(kosten)});
  }
  // Checked before the title is appended, so a period without hours adds nothing to the result or
  // the totals.
  if (t.rijen.empty()) return;
  uit.push_back(SectieTitel("uren"));
  // Taken before the sum row is added, so the underlines land on the last staff row, under both
  // hours and costs.
  const int laatste = static_cast<int>(t.rijen.size()) - 1;
  t.Cel(laatste, 1).onderstreept = t.Cel(laatste, 3).onderstreept = true;
  if (week) {
    const int rij = t.Rij({"", UrenTekst(somUren), "Totaal", MoneyToStr(somKosten)});
    t.Cel(rij, 2).uitlijning = TCelUitlijning::Rechts;
  } else {
    const int rij = t.Rij({"", UrenTekst(somUren), "", MoneyToStr(somKosten)});
    t.Cel(rij, 1).uitlijning = TCelUitlijning::Links;
  }
  uit.push_back(std::move(t));
  tot.uren += somUren;
  tot.urenKosten += somKosten;
}

void PeriodeArtikelen(TVerbruikArtikelListO& artikelen, const TPeriode& p, bool week,
                      TVerbruikTabellen& uit, TVerbruikTotalen& tot) {
  TVerbruikTabel t;
  t.procenten = week ? Procenten({38, 20, 10, 10, 12, 10}) : Procenten({35, 25, 10, 10, 10, 10});
  t.koppen = {"Artikel", week ? "kleurnr." : "kleurnr", "verbruik", "eenheid", "kosten/eenh",
              "kosten"};
  t.kopVerschuiving = {0, 0, 0, 0, week ? 1 : 1.6, 0};
  t.geldKolommen = {2, 4, 5};
  t.gecentreerd = {3};
  TMoney som = 0;
  // An index is used because each row looks ahead to the next article. A period's articles have to
  // be adjacent in the list, or an underline would appear halfway down the column.
  for (int i = 0; i < artikelen.Count(); ++i) {
    TVerbruikArtikel* v = artikelen.Get(i);
    if (!InPeriode(*v, p, week)) continue;
    som += Cent(v->GetTotaleKosten(kInkoop));
    t.Rij(ArtikelTeksten(*v));
    // The period's last line closes its column of costs.
    const bool volgendeZelfde =
        i + 1 < artikelen.Count() && InPeriode(*artikelen.Get(i + 1), p, week);
    if (!volgendeZelfde) t.LaatsteCel().onderstreept = true;
  }
  // A week prints its articles only when it has some; a month prints the
  // table with its total always.
  if (t.rijen.empty() && week) return;
  uit.push_back(SectieTitel("materiaal"));
  // In a month without articles this is the only row, with a sum of zero.
  const int rij = t.Rij({"", "", "", "", week ? "Totaal" : "Totaal:", MoneyToStr(som)});
  t.Cel(rij, 4).uitlijning = TCelUitlijning::Rechts;
  uit.push_back(std::move(t));
  tot.materiaal += som;
}

void PeriodeAlgemeen(TBaseVerbruikList& algemeen, const TPeriode& p, bool week,
                     TVerbruikTabellen& uit, TVerbruikTotalen& tot) {
  TVerbruikTabel t;
  t.procenten = Procenten({90, 10});
  t.koppen = {week ? "Naam" : "Omschrijving", "kosten"};
  t.geldKolommen = {1};
  TMoney som = 0;
  for (TBaseVerbruik* v : algemeen) {
    if (!InPeriode(*v, p, week)) continue;
    const TMoney kosten = Cent(v->GetTotaleKosten(kInkoop));
    som += kosten;
    t.Rij({v->GetOmschrijving(), MoneyToStr(kosten)});
  }
  // A week prints its costs only when it has some; a month prints the table
  // whenever the project has general costs at all.
  if (t.rijen.empty() && (week || algemeen.IsEmpty())) return;
  uit.push_back(SectieTitel("algemeen"));
  // A month can get here without rows, when the project's general costs all lie in other months;
  // LaatsteCel would then assert.
  if (!t.rijen.empty()) t.LaatsteCel().onderstreept = true;
  const int rij = t.Rij({week ? "Totaal" : "Totaal:", MoneyToStr(som)});
  t.Cel(rij, 0).uitlijning = TCelUitlijning::Rechts;
  uit.push_back(std::move(t));
  tot.algemeen += som;
}

void SorteerUniek(std::vector<TPeriode>& perioden) {
  std::sort(perioden.begin(), perioden.end(), [](const TPeriode& a, const TPeriode& b) {
    return a.jaar != b.jaar ? a.jaar < b.jaar : a.nummer < b.nummer;
  });
  // std::unique drops only neighbouring duplicates, so the sort has to come first: weeks 3, 1, 3
  // of one year become 1, 3, 3 and then 1, 3.
  perioden.erase(std::unique(perioden.begin(), perioden.end(),
                             [](const TPeriode& a, const TPeriode& b) {
                               return a.jaar == b.jaar && a.nummer == b.nummer;
                             }),
                 perioden.end());
}

// Appends without looking for duplicates; SorteerUniek removes them afterwards. Serves the
// year-week and the year-month list alike.
template <class TLijst>
void VoegPeriodenToe(const TLijst& lijst, std::vector<TPeriode>& perioden) {
  for (auto* item : lijst)
    perioden.push_back({item->Year(), item->Number()});
}

}  // namespace

// The sum of the parts is not checked, so whoever changes one column width has to adjust another
// to keep 100.
std::vector<TMoney> Procenten(std::initializer_list<double> delen) {
  std::vector<TMoney> procenten;
  for (double p : delen)
    procenten.push_back(Procent(p));
  return procenten;
}

// Returns the index of the new row, which callers pass to Cel to style it. A row may have fewer
// cells than the table has columns.
int TVerbruikTabel::Rij(const std::vector<std::string>& teksten) {
  TVerbruikRij rij;
  for (const std::string& tekst : teksten)
    rij.push_back({tekst});
  rijen.push_back(std::move(rij));
  return static_cast<int>(rijen.size()) - 1;
}

// Widens a short row with default cells up to the column asked for, while a row index out of range
// throws. Use the reference at once: a later Rij, or a Cel that widens the row, can move the
// cells.
TVerbruikCel& TVerbruikTabel::Cel(int rij, int kolom) {
  TVerbruikRij& r = rijen.at(rij);
  if (static_cast<int>(r.size()) <= kolom) r.resize(kolom + 1);
  return r[kolom];
}

// The column follows from the number of widths and not from the length of the row, so procenten
// has to be filled first. In a table of two widths, a last row with one text gets its second cell
// here.
TVerbruikCel& TVerbruikTabel::LaatsteCel() {
  ZYL_ASSERT(!rijen.empty(), "een tabel zonder rijen");
  return Cel(static_cast<int>(rijen.size()) - 1, static_cast<int>(procenten.size()) - 1);
}

std::string VerbruikKeuzeTitel(int keuze) {
  // Values other than 1 and 2 get the title of the quotation.
  switch (keuze) {
    case 1:
      return "Verbruik voor het meerwerk";
    case 2:
      return "Verbruik voor calculatie en meerkwerk";
    default:
      return "Verbruik voor de offerte (zonder meerwerk)";
  }
}

// Choice 0 gives the order, 1 the extra work and 2 both, the order first; another value gives an
// empty list.
std::vector<TBaseVerbruikHandler*> VerbruikHandlers(TProject& project, int keuze) {
  std::vector<TBaseVerbruikHandler*> handlers;
  if (keuze == 0 || keuze == 2) handlers.push_back(project.GetOrder());
  if (keuze == 1 || keuze == 2) handlers.push_back(project.GetMeerWerk());
  return handlers;
}

TVerbruikTabellen BouwProjectVerbruik(TProject& project, TVerbruikPrint print, int keuze) {
  const std::vector<TBaseVerbruikHandler*> handlers = VerbruikHandlers(project, keuze);
  const std::string titel = VerbruikKeuzeTitel(keuze);
  switch (print) {
    case TVerbruikPrint::PerWeek:
      return BouwVerbruikPerWeek(handlers, titel);
    case TVerbruikPrint::PerMaand:
      return BouwVerbruikPerMaand(handlers, titel);
    case TVerbruikPrint::Lijst:
      // The plain list is built by the return after the switch, which also gives the function a
      // result on every path.
      break;
  }
  return BouwVerbruikLijst(handlers, titel);
}

TVerbruikTabellen BouwVerbruikLijst(const std::vector<TBaseVerbruikHandler*>& handlers,
                                    const std::string& titel) {
  TVerbruikTabellen uit;
  uit.push_back(TitelTabel(titel));
  // Three separate sums, because each section also prints its own as a subtotal. With one shared
  // variable the material line would include the hours.
  TMoney uren = 0, materiaal = 0, algemeen = 0;
  LijstUren(handlers, uit, uren);
  LijstArtikelen(handlers, uit, materiaal);
  LijstAlgemeen(handlers, uit, algemeen);
  TVerbruikTabel t;
  t.procenten = Procenten({90, 10});
  t.rechts = {0};
  t.geldKolommen = {1};
  t.Rij({"Totale kosten excl. BTW", MoneyToStr(uren + materiaal + algemeen)});
  t.LaatsteCel().onderstreept = true;
  uit.push_back(std::move(t));
  return uit;
}

TVerbruikTabellen BouwVerbruikPerWeek(const std::vector<TBaseVerbruikHandler*>& handlers,
                                      const std::string& titel) {
  TVerbruikTabellen uit;
  uit.push_back(TitelTabel(titel));
  TPeriodeLijsten l;
  TYearWeekListO jaarWeken;
  for (TBaseVerbruikHandler* h : handlers) {
    h->VulGewerktPerWeek(l.weken);
    h->VulJaarWeken(jaarWeken);
    h->VulArtikelVerbruikPerWeek(kInkoop, l.artikelen);
  }
  // Runs before the periods are collected, because a week with only general costs gets its key
  // from this list.
  AlgemeneBoekingen(handlers, l.algemeen);
  VoegPeriodenToe(jaarWeken, l.perioden);
  // A general cost is keyed like every other booking: by the ISO week and the
  // year that week belongs to.
  for (TBaseVerbruik* v : l.algemeen)
    l.perioden.push_back({v->GetWeekJaar(), v->GetWeek()});
  // From here each week occurs once and in time order. A duplicate would print its sections twice
  // and count its costs twice in the totals.
  SorteerUniek(l.perioden);
  TVerbruikTotalen tot;
  for (const TPeriode& p : l.perioden) {
    TVerbruikTabel kop;
    // The week number in its larger bold type needs more than a tenth of the
    // width, or the painter cuts it off.
    kop.procenten = Procenten({20, 80});
    const int rij = kop.Rij({Format("Week %d ", p.nummer), "(" + std::to_string(p.jaar) + ")"});
    kop.Cel(rij, 0).vet = true;
    kop.Cel(rij, 0).grootteExtra = 2;
    kop.Rij({""});
    uit.push_back(std::move(kop));
    PeriodeUren(l.weken, p, true, uit, tot);
    PeriodeArtikelen(l.artikelen, p, true, uit, tot);
    PeriodeAlgemeen(l.algemeen, p, true, uit, tot);
  }
  uit.push_back(TotalenBlok(tot));
  return uit;
}

TVerbruikTabellen BouwVerbruikPerMaand(const std::vector<TBaseVerbruikHandler*>& handlers,
                                       const std::string& titel) {
  TVerbruikTabellen uit;
  TPeriodeLijsten l;
  for (TBaseVerbruikHandler* h : handlers) {
    h->VulGewerktPerMaand(l.maanden);
    h->VulArtikelVerbruikPerMaand(kInkoop, l.artikelen);
  }
  // The months are derived from the filled lists, so this has to come before the VulJaarMaanden
  // calls. Otherwise a month with only general costs would get no heading, and its costs would be
  // absent from the totals.
  AlgemeneBoekingen(handlers, l.algemeen);
  TYearMonthListO jaarMaanden;
  l.maanden.VulJaarMaanden(jaarMaanden);
  l.artikelen.VulJaarMaanden(jaarMaanden);
  l.algemeen.VulJaarMaanden(jaarMaanden);
  VoegPeriodenToe(jaarMaanden, l.perioden);
  SorteerUniek(l.perioden);
  TVerbruikTotalen tot;
  for (const TPeriode& p : l.perioden) {
    TVerbruikTabel kop;
    kop.procenten = Procenten({100});
    const int rij = kop.Rij({Format("%s %d", CapitalizeFirst(MonthName(p.nummer)), p.jaar)});
    kop.Cel(rij, 0).vet = true;
    kop.Cel(rij, 0).grootteExtra = 2;
    kop.Rij({""});
    uit.push_back(std::move(kop));
    // The title is repeated under each month heading, where the week print has it once at the top.
    uit.push_back(TitelTabel(titel));
    PeriodeUren(l.maanden, p, false, uit, tot);
    PeriodeArtikelen(l.artikelen, p, false, uit, tot);
    PeriodeAlgemeen(l.algemeen, p, false, uit, tot);
  }
  // Stands outside the loop: the block covers all months together and is printed even when there
  // are none.
  uit.push_back(TotalenBlok(tot));
  return uit;
}
