/*
 * Builds the content of work orders as plain values: two fill-in tables of text cells, and a
 * calculation written out as paragraphs in a TAlineaModel. The extended order walks the
 * calculation from the top: main part, project part, line, operations, and after that the systems.
 * Nieuw starts a paragraph and Schrijf puts text in it, so the order of the calls is the order on
 * paper. One factor is applied to every time at the moment it is printed.
 */
#include "UI/printpreview/core/werkbonOpbouwU.h"

#include <cmath>

#include "All/zylText.h"
#include "classes/bewerkingU.h"
#include "classes/calcU.h"
#include "classes/personeelU.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"

namespace {

// The line's perimeter and area print with their four decimals
// ("536,9956"): the area and the hours stand far enough apart for them.
constexpr int kWerkbonOmtrekTab = 5000;
constexpr int kWerkbonOppervlakTab = 6200;
// The lines, their header and the totals share this stop, so a change moves all the times
// together.
constexpr int kWerkbonTijdTab = 7700;

// std::round takes halves away from zero; 90.123456 minutes becomes 90.1235.
double OpVierDecimalen(double waarde) {
  return std::round(waarde * 10000.0) / 10000.0;
}

// The lines of a text that may end them with CR, LF or both.
std::vector<std::string> WerkbonTekstRegels(const std::string& tekst) {
  // Begins with one empty line, so an empty text gives one line, and a text that closes with a
  // line end gives an empty last one.
  std::vector<std::string> regels(1);
  for (size_t i = 0; i < tekst.size(); ++i) {
    if (tekst[i] == '\r' || tekst[i] == '\n') {
      // Skips the LF of a CR LF pair, which would otherwise add an empty line: "a\r\nb\rc" gives
      // a, b and c.
      if (tekst[i] == '\r' && i + 1 < tekst.size() && tekst[i + 1] == '\n') ++i;
      regels.emplace_back();
    } else {
      regels.back() += tekst[i];
    }
  }
  return regels;
}

TAlinea WerkbonAlinea(std::vector<TAlineaTab> tabs = {}, int grootte = 0) {
  TAlinea alinea;
  alinea.tabs = std::move(tabs);
  alinea.grootte = grootte;
  return alinea;
}

// Keeps references to the calculation and the model, so both must outlive it.
class TWerkbonUitgebreidSchrijver {
 public:
  TWerkbonUitgebreidSchrijver(TCalc& calc, double factor, TAlineaModel& model)
      : calc_(calc), factor_(factor), model_(model) {}

  void Body() {
    const int n = calc_.HoofdProjectdeelCount();
    for (int i = 0; i < n; ++i) {
      THoofdProjectdeel* hoofd = calc_.GetHoofdProjectdeel(i);
      HoofdProjectdeel(*hoofd);
      // With a single main part the total of the whole calculation below says enough.
      if (n > 1)
        Totaal(TrimText(hoofd->GetName()).empty() ? "Totale tijd"
                                                  : "Totale tijd voor " + TrimText(hoofd->GetName()),
               OpVierDecimalen(hoofd->GetTijd(DoorberekendeToeslagen) * factor_));
    }
    model_.Nieuw();
    Totaal("Totale tijd voor hele calculatie ",
           OpVierDecimalen(calc_.GetTijd(DoorberekendeToeslagen) * factor_));
    Systeembeschrijvingen();
  }

 private:
  // The tab carries the time to a right-aligned stop, so times of different length end at the same
  // place.
  void Totaal(const std::string& tekst, double minuten) {
    model_.Nieuw(WerkbonAlinea({{kWerkbonTijdTab, TAlineaTabSoort::Rechts}}));
    model_.Schrijf(tekst + "\t" + MinutesToHMText(minuten));
  }

  void HoofdProjectdeel(THoofdProjectdeel& hoofd) {
    // A quantity of zero or less prints no heading and none of the project parts.
    if (hoofd.GetTotaalAantal() <= 0) return;
    model_.Nieuw(WerkbonAlinea({}, 14));
    model_.Schrijf(hoofd.GetName(), true);
    model_.Nieuw();
    for (int i = 0; i < hoofd.ProjectdeelCount(); ++i)
      Projectdeel(*hoofd.GetProjectdeel(i));
  }

  void Projectdeel(TBaseProjectDeel& deel) {
    model_.Nieuw();
    model_.Nieuw(WerkbonAlinea({}, 12));
    model_.Schrijf(deel.GetName(), true);
    model_.Nieuw();
    // Only a Tprojectdeel has lines; any other kind of part prints just its name and its total
    // time.
    if (auto* projectdeel = dynamic_cast<Tprojectdeel*>(&deel))
      for (int i = 0; i < projectdeel->RegelCount(); ++i)
        Regel(*projectdeel->GetRegel(i));
    Totaal(TrimText(deel.GetName()).empty() ? "Totale tijd"
                                            : "Totale tijd voor " + TrimText(deel.GetName()),
           deel.GetTijd(DoorberekendeToeslagen) * factor_);
  }

  void Regel(TProjectDeelRegel& regel) {
    // A line without measurement or without operations has no work to print.
    if (regel.IsOnvolledig()) return;
    model_.Nieuw();
    model_.Nieuw(WerkbonAlinea({{kWerkbonOmtrekTab, TAlineaTabSoort::Links},
                                {kWerkbonOppervlakTab, TAlineaTabSoort::Links},
                                {kWerkbonTijdTab, TAlineaTabSoort::Rechts}}));
    model_.Schrijf(MetTabs({"Bouwdeel", "m", "m2", "uren"}), false, true);
    std::string aantal, omtrek, oppervlak;
    regel.AfmetingenAsStrings(aantal, omtrek, oppervlak);
    // Same positions as in the header row, but with decimal stops, so that perimeters and areas
    // line up on their decimal sign whatever their length.
    model_.Nieuw(WerkbonAlinea({{kWerkbonOmtrekTab, TAlineaTabSoort::Decimaal},
                                {kWerkbonOppervlakTab, TAlineaTabSoort::Decimaal},
                                {kWerkbonTijdTab, TAlineaTabSoort::Rechts}}));
    model_.Schrijf(MetTabs({regel.GetName(), omtrek, oppervlak,
                            WerkbonTijd(regel.GetTijd(DoorberekendeToeslagen), factor_)}));
    Bewerkingen(regel);
  }

  // Prints system codes only when SplitSystemen finds at least one complete system and no
  // incomplete one; in every other case the operations are named one by one.
  void Bewerkingen(TProjectDeelRegel& regel) {
    if (!regel.HasBewerkingen()) return;
    model_.Nieuw();
    TSysteemList volledig, onvolledig;
    regel.SplitSystemen(volledig, onvolledig);
    if (!onvolledig.IsEmpty() || volledig.IsEmpty()) {
      model_.Nieuw(WerkbonAlinea({{1500, TAlineaTabSoort::Links}}));
      model_.Schrijf("Bewerkingen:");
      for (int i = 0; i < regel.BewerkingCount(); ++i) {
        model_.Nieuw();
        model_.Schrijf(BewerkingNaam(regel.GetBewerking(i)));
      }
      if (regel.HasLosseBewerkingen()) {
        // The first of these two paragraphs stays empty as a gap, the second takes the heading.
        model_.Nieuw();
        model_.Nieuw();
        model_.Schrijf("Bewerking(en) met m/m2/stuks die los staan van de meetstaat");
        for (int i = 0; i < regel.LosseBewerkingCount(); ++i) {
          model_.Nieuw();
          model_.Schrijf(BewerkingNaam(regel.GetLosseBewerking(i)));
        }
      }
    } else {
      // Two systems with the codes S1 and S2 are joined as "S1, S2", with no comma in front of the
      // first.
      std::string codes;
      for (int i = 0; i < volledig.Count(); ++i)
        codes += (i > 0 ? ", " : "") + volledig.Get(i)->GetCode();
      model_.Schrijf("Bewerkingen:\t" + codes);
    }
    model_.Nieuw();
  }

  // An entry without an operation behind it gives an empty name, so its paragraph stays but is
  // blank.
  static std::string BewerkingNaam(TconcrBewerking* bewerking) {
    return bewerking->GetBewerking() != nullptr ? bewerking->GetBewerking()->GetName() : "";
  }

  void Systeembeschrijvingen() {
    TSysteemList systemen;
    calc_.CollectSystemen(systemen);
    // Leaves before the page break, so a calculation without systems gets no extra page.
    if (systemen.IsEmpty()) return;
    // The break belongs to an empty paragraph of its own; the heading comes in the next one.
    model_.Nieuw().paginaVoor = true;
    model_.Nieuw();
    model_.Schrijf("Systeembeschrijvingen", true, true);
    model_.Nieuw();
    for (int i = 0; i < systemen.Count(); ++i) {
      TSysteem* systeem = systemen.Get(i);
      // The first system already has the empty paragraph under the heading above it.
      if (i > 0) model_.Nieuw();
      model_.Nieuw(WerkbonAlinea({}, 10));
      model_.Schrijf(systeem->GetCode(), true);
      model_.Nieuw();
      model_.Schrijf("Korte omschrijving: " + systeem->GetName());
      // Stays empty as a gap, because the loop below starts a new paragraph for its first line
      // too.
      model_.Nieuw();
      // The long text keeps its own lines, each a paragraph.
      for (const std::string& regel : WerkbonTekstRegels(systeem->GetLangtekst())) {
        model_.Nieuw();
        model_.Schrijf(regel);
      }
    }
  }

  TCalc& calc_;
  double factor_;
  TAlineaModel& model_;
};

}  // namespace

// The pointers are the list's own members, not copies, so they are valid no longer than those
// members are.
std::vector<Tpersoneel*> WerkbonKandidaten(TPersoneelList& personeel, TDateTime vandaag) {
  std::vector<Tpersoneel*> kandidaten;
  for (Tpersoneel* p : personeel)
    if (p->IsVisible() && p->IsInDienst(vandaag)) kandidaten.push_back(p);
  return kandidaten;
}

TWerkbonTabel WerkbonPersoneelTabel(const std::vector<std::string>& namen, int tekstBreedte,
                                    int dagen) {
  TWerkbonTabel tabel;
  tabel.naam = "personeelTable";
  tabel.breedtes.push_back(kWerkbonNaamBreedte);
  // With a text width of 9000 twips a day is (9000 - 2000) / 7 = 1000, and five days bring the
  // table to 7000. The division drops any remainder.
  const int dag = (tekstBreedte - kWerkbonNaamBreedte) / 7;
  std::vector<std::string> kop{"NAAM"};
  for (int i = 0; i < dagen; ++i) {
    tabel.breedtes.push_back(dag);
    // The remainder starts the names again at the first day when a table has more than seven.
    kop.push_back(UpperCaseText(DayName(i % 7)));
  }
  tabel.cellen.push_back(std::move(kop));
  for (const std::string& naam : namen) {
    std::vector<std::string> rij{naam};
    // Gives the row 1 + dagen cells, as many as the header row and the list of widths have.
    rij.resize(1 + dagen, kWerkbonSchrijfRegel);
    tabel.cellen.push_back(std::move(rij));
  }
  return tabel;
}

TWerkbonTabel WerkbonArtikelTabel() {
  TWerkbonTabel tabel;
  tabel.naam = "artikelenTable";
  tabel.breedtes = {1000, 1100, 6300};
  tabel.cellen.push_back({"AANTAL", "EENHEID", "ARTIKEL"});
  // One writing line in the first cell is enough to give the row its height.
  for (int i = 0; i < 24; ++i)
    tabel.cellen.push_back({kWerkbonSchrijfRegel, "", ""});
  return tabel;
}

void BouwWerkbonUitgebreid(TCalc& calc, double factor, TAlineaModel& model) {
  TWerkbonUitgebreidSchrijver(calc, factor, model).Body();
}

std::string WerkbonTijd(double minuten, double factor) {
  return MinutesToHMText(minuten * factor);
}
