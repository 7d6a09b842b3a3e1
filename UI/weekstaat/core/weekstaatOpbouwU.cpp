/*
 * Turns worked hours into the tables of a time-sheet report. Rows are first reduced to the chosen
 * staff, then grouped and sorted by date, and BouwWeekstaat cuts that group into periods and
 * writes title, periods and grand total. The steps depend on each other's order: cutting needs the
 * entries of a period side by side, and subtotals need a member's entries side by side within it.
 * The entries are passed on as pointers into the group, so the group must outlive the period
 * lists.
 */
#include "UI/weekstaat/core/weekstaatOpbouwU.h"

#include <algorithm>

#include "All/dateRangeU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/gewerktU.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"

namespace {

int VergelijkPersoneelNamen(const TGewerkt* a, const TGewerkt* b) {
  return CompareTextCallback(NameOrUndefined(a->GetPersoneel()),
                             NameOrUndefined(b->GetPersoneel()));
}

int VergelijkDagen(const TGewerkt* a, const TGewerkt* b) {
  // The cast drops the time of day, so entries at 09:00 and 15:00 on one date compare equal and
  // the next sort key decides.
  const int da = static_cast<int>(a->GetDatum());
  const int db = static_cast<int>(b->GetDatum());
  return da < db ? -1 : (da > db ? 1 : 0);
}

TVerbruikTabel UrenTabel(int soort) {
  TVerbruikTabel t;
  // Entries show a date just in the ungrouped report. Both sets of widths add up to 100, so a
  // changed column has to be balanced by another.
  if (soort == wsGeen) {
    t.koppen = {"naam", "prj-code", "prj-omschrijving", "klant", "datum", "uren"};
    t.procenten = Procenten({28, 14, 20, 17, 12, 9});
  } else {
    t.koppen = {"naam", "prj-code", "prj-omschrijving", "klant", "uren"};
    t.procenten = Procenten({30, 14, 26, 21, 9});
  }
  // The hours are the last column: index 5 of six ungrouped, index 4 of five otherwise.
  t.rechts = {static_cast<int>(t.procenten.size()) - 1};
  t.breedteNaarTekst = true;
  // Each header over its column's values (a code or a customer's name from
  // where it starts), not centred beside them.
  t.koppenBijKolom = true;
  return t;
}

std::vector<std::string> UrenRijTeksten(const TGewerkt& e, int soort) {
  // An entry without a project, or a project without a customer, leaves its cells empty but keeps
  // them, so the hours stay in the last column.
  TProject* project = e.GetProject();
  TKlant* klant = project != nullptr ? project->GetKlant() : nullptr;
  std::vector<std::string> rij = {WeekstaatNaam(e.GetPersoneel()),
                                  project != nullptr ? project->GetCode() : "",
                                  project != nullptr ? project->GetOmschrijving() : "",
                                  klant != nullptr ? klant->GetVolledigeNaam() : ""};
  // This test must match the one in UrenTabel, or the row would have another number of cells than
  // the header.
  if (soort == wsGeen) rij.push_back(DateToDMYText(e.GetDatum()));
  rij.push_back(e.GetUrenTekst());
  return rij;
}

TUren UrenVan(const std::vector<TGewerkt*>& entries) {
  TUren som = 0;
  for (const TGewerkt* e : entries)
    som += e->GetUren();
  return som;
}

// One member's consecutive entries; a subtotal when there is more than one.
void PersoneelRijen(TVerbruikTabel& t, const std::vector<TGewerkt*>& run, int soort) {
  // A single entry already shows the member's total, so it gets neither subtotal nor blank rows
  // around it.
  const bool meer = run.size() > 1;
  if (meer) t.Rij({});
  for (const TGewerkt* e : run)
    t.Rij(UrenRijTeksten(*e, soort));
  if (!meer) return;
  // Done before the subtotal row is added, while the last cell is still the hours of the member's
  // last entry; the underline then stands above the sum.
  t.LaatsteCel().onderstreept = true;
  std::vector<std::string> subtotaal(t.procenten.size());
  subtotaal.back() = UrenTekst(UrenVan(run));
  t.Rij(subtotaal);
  t.Rij({});
}

// The first entry is enough to title a period, since its entries share one period key.
TVerbruikTabel PeriodeTitel(const TGewerkt& eerste, int soort, const TWeekstaatOpmaak& opmaak) {
  TVerbruikTabel t;
  if (soort == wsWeek) {
    const int jaar = eerste.GetWeekJaar();
    const int week = eerste.GetWeek();
    TDateTime maandag = 0, zondag = 0;
    WeekToDates(jaar, week, maandag, zondag);
    t.procenten = Procenten({20, 75});
    const int rij = t.Rij({Format("Week %d", week),
                           "(" + DateToDMYText(maandag) + " - " + DateToDMYText(zondag) + ")"});
    t.Cel(rij, 0).vet = true;
    // The extra is relative to the letter's size: a size of 10 gives 4 and a size of 12 gives 2,
    // both reaching 14.
    t.Cel(rij, 0).grootteExtra = 14 - opmaak.grootte;
  } else {
    t.procenten = Procenten({100});
    t.lettertype = opmaak.lettertype;
    t.grootte = 12;
    t.vet = true;
    t.Rij({CapitalizeFirst(MonthShortName(eerste.GetMaand())) + " " +
           std::to_string(eerste.GetJaar())});
  }
  return t;
}

}  // namespace

std::string WeekstaatRapportTitel(int soort) {
  switch (soort) {
    case wsGeen:
      return "Gewerkte uren";
    case wsMaand:
      return "Gewerkt per maand";
    default:
      return "Gewerkt per week";
  }
}

void HoudGekozenPersoneelUren(TGewerktList& rijen, const std::vector<Tpersoneel*>& gekozen) {
  // Going backwards keeps the indexes still to be visited valid after a deletion. With nobody
  // chosen the list ends up empty.
  for (int i = rijen.Count() - 1; i >= 0; --i)
    if (std::find(gekozen.begin(), gekozen.end(), rijen.Get(i)->GetPersoneel()) == gekozen.end())
      rijen.Delete(i);
}

void GroepeerUren(const TGewerktList& rijen, int soort, TGroupByPersProjTijdVak& groep) {
  groep.Clear();
  groep.SetPeriode(soort);
  for (TGewerkt* rij : rijen)
    groep.AddRij(rij);
  // Date comes first because WeekstaatPerioden starts a new period at a change of key; in another
  // order one week could be cut into several pieces.
  groep.Sort([](TGewerkt* a, TGewerkt* b) {
    if (const int d = VergelijkDagen(a, b)) return d;
    if (const int n = VergelijkPersoneelNamen(a, b)) return n;
    return CompareTextCallback(a->GetProject()->GetCode(), b->GetProject()->GetCode());
  });
}

int64_t WeekstaatPeriodeSleutel(const TGewerkt& entry, int soort) {
  switch (soort) {
    case wsWeek:
      // The week-year goes with the week, not the calendar year: 31 December 2024 lies in ISO week
      // 1 of 2025 and gives 202501, the same key as 2 January 2025.
      return int64_t{entry.GetWeekJaar()} * 100 + entry.GetWeek();
    case wsMaand:
      return int64_t{entry.GetJaar()} * 100 + entry.GetMaand();
    default:
      // One constant key puts all ungrouped entries in a single period.
      return -1;
  }
}

std::vector<std::vector<TGewerkt*>> WeekstaatPerioden(const TGewerktList& groep, int soort) {
  std::vector<std::vector<TGewerkt*>> perioden;
  int64_t vorige = 0;
  for (TGewerkt* e : groep) {
    const int64_t sleutel = WeekstaatPeriodeSleutel(*e, soort);
    // The test for an empty list opens the first period, so the starting value of vorige never
    // decides anything. No period is ever empty, which lets BouwWeekstaat take its front entry.
    if (perioden.empty() || sleutel != vorige) perioden.emplace_back();
    perioden.back().push_back(e);
    vorige = sleutel;
  }
  // Within a period the name goes before the date, so that PersoneelRijen can be given consecutive
  // entries. The sort is stable: entries equal in name and day keep the order they had in the
  // group.
  for (auto& p : perioden)
    std::stable_sort(p.begin(), p.end(), [](const TGewerkt* a, const TGewerkt* b) {
      if (const int n = VergelijkPersoneelNamen(a, b)) return n < 0;
      return VergelijkDagen(a, b) < 0;
    });
  return perioden;
}

std::string WeekstaatNaam(const Tpersoneel* personeel) {
  if (personeel == nullptr) return "";
  const std::string naam = personeel->GetVolledigeNaam();
  return personeel->GetSofinummer().empty() ? naam : naam + " (" + personeel->GetSofinummer() + ")";
}

TVerbruikTabellen BouwWeekstaat(const TGewerktList& groep, int soort, const TDateRange& periode,
                                const TWeekstaatOpmaak& opmaak) {
  TVerbruikTabellen uit;
  TVerbruikTabel titel;
  titel.procenten = Procenten({100});
  titel.lettertype = opmaak.lettertype;
  titel.grootte = 10;
  titel.vet = true;
  titel.Rij({WeekstaatRapportTitel(soort) + " " + DateRangeWeekCaption(periode)});
  titel.Rij({""});
  uit.push_back(std::move(titel));
  // An empty group yields no periods, and the report is then just its title and the grand total.
  for (const std::vector<TGewerkt*>& periodeEntries : WeekstaatPerioden(groep, soort)) {
    if (soort != wsGeen) uit.push_back(PeriodeTitel(*periodeEntries.front(), soort, opmaak));
    TVerbruikTabel t = UrenTabel(soort);
    for (size_t i = 0; i < periodeEntries.size();) {
      size_t j = i;
      // Finds the end of the run starting at i. Entries of members A, A, B give the runs 0 to 2
      // and 2 to 3, the end not included. The entry at i matches itself, so j moves on at least
      // once and the outer loop ends.
      while (j < periodeEntries.size() &&
             periodeEntries[j]->GetPersoneel() == periodeEntries[i]->GetPersoneel())
        ++j;
      PersoneelRijen(t, {periodeEntries.begin() + i, periodeEntries.begin() + j}, soort);
      i = j;
    }
    t.Rij({});
    uit.push_back(std::move(t));
  }
  // The total is a table of its own with the hours table's column widths and no header, so its
  // amount lines up under the hours above.
  TVerbruikTabel totaal = UrenTabel(soort);
  totaal.koppen.clear();
  std::vector<std::string> rij(totaal.procenten.size());
  // The caption goes in the cell before the hours: index 3 of five columns, or 4 of six.
  rij[rij.size() - 2] = "Totaal";
  rij.back() = UrenTekst(groep.GetTotaalUren());
  const int r = totaal.Rij(rij);
  totaal.Cel(r, static_cast<int>(rij.size()) - 2).uitlijning = TCelUitlijning::Midden;
  totaal.LaatsteCel().uitlijning = TCelUitlijning::Rechts;
  totaal.LaatsteCel().vet = true;
  uit.push_back(std::move(totaal));
  return uit;
}
