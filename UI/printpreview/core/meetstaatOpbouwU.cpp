#include "UI/printpreview/core/meetstaatOpbouwU.h"

#include <cmath>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/eenheidU.h"
#include "classes/formuleU.h"
#include "classes/meetstaatU.h"
#include "classes/projectdeelU.h"
#include "classes/totAfmeting.h"

namespace {

using enum TAlineaTabSoort;

const char* const kAssertUnit = "UI\\printpreview\\printPrevMeetStaatForm2U";

TAlinea MarkerAlinea(std::vector<TAlineaTab> tabs, int grootteExtra = 0) {
  TAlinea alinea;
  alinea.markerLettertype = true;
  alinea.grootteExtra = grootteExtra;
  alinea.tabs = std::move(tabs);
  return alinea;
}

// As the calculation uses it: two decimals at least, four at most (the area
// of 2,11 x 0,83 is 1,7513), so that a column adds up to its total; empty
// for zero.
std::string MaatTekst(TMoney waarde) {
  return waarde == 0 ? std::string() : NumberText(waarde, 2, 4);
}

// ---- Detailed statement ----

// The statement's columns: the description, then ten figures. The counts
// stand right-aligned, the sizes, lengths and areas on their decimal comma.
constexpr int kKolommen = 11;
constexpr bool kDecimaal[kKolommen] = {false, false, true,  false, true, false,
                                       true,  false, true,  true,  true};
// Between two columns, and from the last one to the text area's edge.
constexpr int kTussenruimte = 150;
constexpr int kRechterRand = 30;
// Where the perimeter and area stand in a row's texts.
constexpr int kOmtrek = 9;
constexpr int kOppervlakte = 10;

// The line's table: its two header paragraphs, a row per measured piece, its
// total and factor lines (a text, the perimeter and the area). Their tab
// stops come when every row of the statement is known (Kolommen).
enum class TTabelAlinea { BovenKop, Kop, Rij, Totaal };

class TGedetailleerdeMeetstaat {
 public:
  TGedetailleerdeMeetstaat(const TMeetstaatOpmaak& opmaak, TAlineaModel& model)
      : opmaak_(opmaak), model_(model) {}

  void Hoofddeel(THoofdProjectdeel& hoofd);
  void Projectdeel(THoofdProjectdeel& hoofd, TBaseProjectDeel& deel);
  void Regel(TProjectDeelRegel& regel, THoofdProjectdeel& hoofd, TBaseProjectDeel& deel);
  // Gives every table paragraph its tab stops and fits its texts.
  void Kolommen();

 private:
  void Nieuw(TTabelAlinea soort) {
    model_.Nieuw(MarkerAlinea({}));
    tabel_.push_back({model_.Alineas().size() - 1, soort});
  }
  void KolomKop(TProjectDeelRegel& regel);
  void BouwdeelRij(TconcrBouwdeel& deel, bool laatste);
  void TotaalRij(TProjectDeelRegel& regel);
  void FactorRegel(TProjectDeelRegel& regel, const std::string& tekst, int factor);
  void FactorRegels(TProjectDeelRegel& regel, THoofdProjectdeel& hoofd);

  const TMeetstaatOpmaak& opmaak_;
  TAlineaModel& model_;
  std::vector<std::pair<size_t, TTabelAlinea>> tabel_;
};

void TGedetailleerdeMeetstaat::KolomKop(TProjectDeelRegel& regel) {
  Nieuw(TTabelAlinea::BovenKop);
  model_.Schrijf(MetTabs({"", "", "", "Br.", "", "Hg.", "Extra", "Extra", "Ontw.", "", ""}));
  Nieuw(TTabelAlinea::Kop);
  const bool lengte = regel.GetBouwdeel() != nullptr && regel.GetBouwdeel()->GetHernoembreedte();
  model_.Schrijf(MetTabs({"Omschrijving", "Aant", lengte ? "Lengte" : "Breedte", "Aant", "Hoogte",
                          "Aant", "Lengte", "Le.Aant", "Maat", "m", "m2"}),
                 false, true);
}

void TGedetailleerdeMeetstaat::BouwdeelRij(TconcrBouwdeel& deel, bool laatste) {
  const TMeetstaatRij rij = MeetstaatRij(deel, opmaak_.pas);
  Nieuw(TTabelAlinea::Rij);
  if (!laatste) {
    model_.Schrijf(MetTabs(rij.teksten));
    return;
  }
  std::vector<std::string> eerste(rij.teksten.begin(), rij.teksten.begin() + kOmtrek);
  eerste.emplace_back();
  model_.Schrijf(MetTabs(eerste));
  if (rij.heeftOmtrek) model_.Schrijf(rij.teksten[kOmtrek], false, true);
  model_.Schrijf("\t");
  if (rij.heeftOppervlakte) model_.Schrijf(rij.teksten[kOppervlakte], false, true);
}

void TGedetailleerdeMeetstaat::TotaalRij(TProjectDeelRegel& regel) {
  Nieuw(TTabelAlinea::Totaal);
  std::string omtrek, oppervlakte;
  if (std::unique_ptr<TTotAfmetinglistO> totalen = regel.CreateTotAfmetingen(true)) {
    const int aantal = regel.GetTotaalAantal();
    if (TTotAfmeting* t = totalen->FindByClass(TOmtrekAfmeting::StaticClass()))
      omtrek = MeetstaatTotaalTekst(t->GetWaarde(), aantal);
    if (TTotAfmeting* t = totalen->FindByClass(TOppervlakteAfmeting::StaticClass()))
      oppervlakte = MeetstaatTotaalTekst(t->GetWaarde(), aantal);
  }
  model_.Schrijf(MetTabs({"Totaal", omtrek, oppervlakte}));
}

void TGedetailleerdeMeetstaat::FactorRegel(TProjectDeelRegel& regel, const std::string& tekst,
                                           int factor) {
  Nieuw(TTabelAlinea::Totaal);
  float aantal = 0;
  int64_t omtrek = 0, oppervlakte = 0;
  bool heeftOppervlakte = false, heeftOmtrek = false;
  regel.GetAfmetingen(aantal, omtrek, oppervlakte, heeftOppervlakte, heeftOmtrek);
  const auto keer = [factor](int64_t waarde) { return MaatTekst(ScaleMoney(1, factor, waarde)); };
  model_.Schrijf(MetTabs(
      {tekst, heeftOmtrek ? keer(omtrek) : "", heeftOppervlakte ? keer(oppervlakte) : ""}));
}

// Each factor line says the factor its figures are multiplied by: the line's
// own count is in it (a line counted twice in a part of 2 gives 4 per main
// part).
void TGedetailleerdeMeetstaat::FactorRegels(TProjectDeelRegel& regel, THoofdProjectdeel& hoofd) {
  TBaseProjectDeel* deel = regel.GetProjectdeel();
  const int p = deel != nullptr ? deel->GetAantal() : 1;
  const int m = hoofd.GetAantal();
  if (p == 1 || m == 1) return;
  const int totaal = regel.GetTotaalAantal();
  const int perHoofddeel = totaal / m;
  const std::string naam = TrimText(hoofd.GetName());
  model_.Breek();
  FactorRegel(regel,
              naam.empty() ? Format("Factor: %d", perHoofddeel)
                           : Format("Per %s. Factor: %d", naam, perHoofddeel),
              perHoofddeel);
  FactorRegel(regel,
              naam.empty() ? Format("%d stuks. Factor: %d", m, totaal)
                           : Format("%s (%d stuks). Factor: %d", naam, m, totaal),
              totaal);
  model_.Breek();
}

void TGedetailleerdeMeetstaat::Regel(TProjectDeelRegel& regel, THoofdProjectdeel& hoofd,
                                     TBaseProjectDeel&) {
  model_.Nieuw();
  const std::string naam = regel.GetBouwdeel() != nullptr ? regel.GetBouwdeel()->GetName() : "";
  model_.Schrijf(WithTrailingDotOrEmpty(TrimText(naam)) + "\t", true);
  KolomKop(regel);
  const int n = regel.ConcrBouwdeelCount();
  for (int i = 0; i < n; ++i)
    BouwdeelRij(*regel.GetConcrBouwdeel(i), i == n - 1);
  TotaalRij(regel);
  FactorRegels(regel, hoofd);
}

// A part without a name has no heading: no lone dot, no "Aantal per" with
// an empty name.
void TGedetailleerdeMeetstaat::Hoofddeel(THoofdProjectdeel& hoofd) {
  const std::string naam = TrimText(hoofd.GetName());
  if (naam.empty()) return;
  model_.Nieuw(MarkerAlinea({}, 1));
  model_.Schrijf(WithTrailingDot(naam), true);
  if (hoofd.GetAantal() > 1) model_.Schrijf(Format(" Aantal: %d", hoofd.GetAantal()));
  model_.Breek();
}

void TGedetailleerdeMeetstaat::Projectdeel(THoofdProjectdeel& hoofd, TBaseProjectDeel& deel) {
  const std::string naam = TrimText(deel.GetName());
  if (naam.empty()) return;
  model_.Nieuw();
  model_.Schrijf(WithTrailingDot(naam), true);
  const std::string hoofdNaam = TrimText(hoofd.GetName());
  if (!hoofdNaam.empty())
    model_.Schrijf(" Aantal per " + DoubleQuoted(hoofdNaam) + ": " + deel.AantalAsString());
  else if (deel.GetAantal() != 1)
    model_.Schrijf(" Aantal: " + deel.AantalAsString());
  model_.Nieuw();
  model_.Nieuw();
  model_.Schrijf("Onderstaande afmetingen zijn aangegeven voor \xc3\xa9\xc3\xa9n " +
                 DoubleQuoted(naam));
  model_.Breek();
}

// The texts of a paragraph's cells, and back: a run may hold several cells
// (a row's first nine) or one (its underlined perimeter).
std::vector<std::string> Cellen(const TAlinea& alinea) {
  std::vector<std::string> cellen(1);
  for (const TAlineaStuk& stuk : alinea.stukken)
    for (char c : stuk.tekst)
      if (c == '\t')
        cellen.emplace_back();
      else
        cellen.back() += c;
  return cellen;
}

// The part of a figure from its decimal comma on, and the part before it.
std::pair<std::string, std::string> Delen(const std::string& tekst) {
  const size_t komma = tekst.find(DecimalSeparatorChar());
  if (komma == std::string::npos) return {tekst, ""};
  return {tekst.substr(0, komma), tekst.substr(komma)};
}

void TGedetailleerdeMeetstaat::Kolommen() {
  if (tabel_.empty()) return;
  const auto breedte = [this](const std::string& tekst) {
    return tekst.empty() ? 0 : opmaak_.breedte(tekst);
  };
  // Per figure column: the widest part before the comma and from it on; a
  // total or factor line's two figures are the perimeter and the area.
  int voor[kKolommen] = {}, na[kKolommen] = {}, kop[kKolommen] = {};
  for (const auto& [index, soort] : tabel_) {
    std::vector<std::string> cellen = Cellen(model_.At(index));
    if (soort == TTabelAlinea::Totaal) {
      cellen.resize(3);
      cellen = {cellen[0], "", "", "", "", "", "", "", "", cellen[1], cellen[2]};
    }
    cellen.resize(kKolommen);
    for (int k = 1; k < kKolommen; ++k) {
      if (soort == TTabelAlinea::BovenKop || soort == TTabelAlinea::Kop) {
        kop[k] = std::max(kop[k], breedte(cellen[k]));
        continue;
      }
      const auto [geheel, rest] =
          kDecimaal[k] ? Delen(cellen[k]) : std::pair<std::string, std::string>{cellen[k], ""};
      voor[k] = std::max(voor[k], breedte(geheel));
      na[k] = std::max(na[k], breedte(rest));
    }
  }
  // From the right edge leftwards: each column's end, and where the
  // descriptions must end.
  int eind[kKolommen] = {};
  int rand = opmaak_.regelBreedte - kRechterRand;
  for (int k = kKolommen - 1; k >= 1; --k) {
    eind[k] = rand;
    rand -= std::max(voor[k] + na[k], kop[k]) + kTussenruimte;
  }
  const int omschrijving = std::max(rand, 0);
  std::vector<TAlineaTab> kopTabs, rijTabs;
  for (int k = 1; k < kKolommen; ++k) {
    kopTabs.push_back({eind[k], TAlineaTabSoort::Rechts});
    rijTabs.push_back(kDecimaal[k] ? TAlineaTab{eind[k] - na[k], TAlineaTabSoort::Decimaal}
                                   : TAlineaTab{eind[k], TAlineaTabSoort::Rechts});
  }
  const std::vector<TAlineaTab> totaalTabs = {rijTabs[kOmtrek - 1], rijTabs[kOppervlakte - 1]};
  for (const auto& [index, soort] : tabel_) {
    TAlinea& alinea = model_.At(index);
    alinea.tabs = soort == TTabelAlinea::Rij      ? rijTabs
                  : soort == TTabelAlinea::Totaal ? totaalTabs
                                                  : kopTabs;
    // The row's description, or the total's text, fits before the figures.
    if (soort == TTabelAlinea::Kop || soort == TTabelAlinea::BovenKop || alinea.stukken.empty())
      continue;
    std::string& eerste = alinea.stukken.front().tekst;
    const size_t tab = eerste.find('\t');
    const int ruimte = soort == TTabelAlinea::Rij
                           ? omschrijving
                           : eind[kOmtrek] - std::max(voor[kOmtrek] + na[kOmtrek], kop[kOmtrek]) -
                                 kTussenruimte;
    eerste = opmaak_.pas(eerste.substr(0, tab), std::max(ruimte, 0)) +
             (tab == std::string::npos ? "" : eerste.substr(tab));
  }
}

}  // namespace

std::string MeetstaatTotaalTekst(TMoney waarde, int aantal) {
  if (aantal == 0) return "";
  const TMoney perStuk = std::llround(static_cast<double>(waarde) / aantal);
  if (perStuk <= 0) return "";
  // The sum of the rows above it as printed, not a value rounded per piece
  // and multiplied again (10,00 over three pieces would print 9,9999).
  return MaatTekst(waarde);
}

TMeetstaatRij MeetstaatRij(TconcrBouwdeel& deel, const TPasTekst& pas) {
  std::string breedte, breedteAantal, hoogte, hoogteAantal, extra, extraAantal, ontwikkeld;
  const TMeetstaat& maat = *deel.GetMeetstaat();
  for (int i = 0; i < maat.AfmetingCount(); ++i) {
    TAfmeting* a = maat.GetAfmeting(i);
    if (a->isEmtpy()) continue;
    const TClass cls = a->ClassType();
    // A size with the decimals the formulas take it with, not rounded
    // to two (0,875 x 2,1125 printed as 0,88 x 2,11).
    const std::string maat = MaatTekst(static_cast<TMoney>(a->GetWaarde()));
    if (cls == TBreedte::StaticClass()) breedte = maat;
    if (cls == TBreedteAantal::StaticClass()) breedteAantal = a->WaardeAsString();
    if (cls == THoogte::StaticClass()) hoogte = maat;
    if (cls == THoogteAantal::StaticClass()) hoogteAantal = a->WaardeAsString();
    if (cls == TExtraLengte::StaticClass()) extra = maat;
    if (cls == TExtraLengteAantal::StaticClass()) extraAantal = a->WaardeAsString();
    if (cls == TOntwikkeldeMaat::StaticClass()) ontwikkeld = maat;
  }
  for (std::string* tekst : {&breedte, &hoogte, &extra, &extraAantal})
    EmptyIfZeroText(*tekst);
  // Two is the usual count of widths and heights: only another count prints.
  for (std::string* tekst : {&breedteAantal, &hoogteAantal})
    if (*tekst == "2") tekst->clear();
  TMeetstaatRij rij;
  TMoney omtrek = 0, oppervlakte = 0;
  OmtrekEnOppervlakte(deel, false, rij.heeftOmtrek, oppervlakte, omtrek, rij.heeftOppervlakte);
  rij.teksten = {pas(deel.GetName(), 3500),
                 deel.AantalAsString(),
                 breedte,
                 breedteAantal,
                 hoogte,
                 hoogteAantal,
                 extra,
                 extraAantal,
                 ontwikkeld,
                 rij.heeftOmtrek ? MaatTekst(omtrek) : "",
                 rij.heeftOppervlakte ? MaatTekst(oppervlakte) : ""};
  return rij;
}

void BouwGedetailleerdeMeetstaat(TBaseCalc& calc, const TMeetstaatOpmaak& opmaak,
                                 TAlineaModel& model) {
  TGedetailleerdeMeetstaat staat(opmaak, model);
  for (int h = 0; h < calc.HoofdProjectdeelCount(); ++h) {
    THoofdProjectdeel& hoofd = *calc.GetHoofdProjectdeel(h);
    if (hoofd.ConcrBouwdeelCount() == 0) continue;
    staat.Hoofddeel(hoofd);
    for (int d = 0; d < hoofd.ProjectdeelCount(); ++d) {
      auto* deel = dynamic_cast<Tprojectdeel*>(hoofd.GetProjectdeel(d));
      if (deel == nullptr || !deel->HasConcrBouwdelen()) continue;
      staat.Projectdeel(hoofd, *deel);
      for (int r = 0; r < deel->RegelCount(); ++r) {
        TProjectDeelRegel* regel = deel->GetRegel(r);
        if (regel == nullptr || !regel->HasConcrBouwdelen()) continue;
        staat.Regel(*regel, hoofd, *deel);
        model.Breek();
      }
    }
  }
  staat.Kolommen();
}

void BouwMeetstaatOverzicht(TBaseCalc& calc, const TPasTekst& pas, TAlineaModel& model) {
  auto* volledig = dynamic_cast<TCalc*>(&calc);
  if (volledig == nullptr) return;
  TBouwdeelList bouwdelen;
  TformuleAfmetingListListO lijsten;
  volledig->CollectBouwdelenMetFormules(bouwdelen, lijsten);
  ZYL_ASSERT(bouwdelen.Count() == lijsten.Count(),
             Format("%s: per bouwdeel een lijst afmetingen verwacht", kAssertUnit));
  if (bouwdelen.IsEmpty()) return;
  model.Breek();
  std::vector<TAlineaTab> kopTabs;
  for (int pos : {5800, 7000, 8200, 9400, 10600})
    kopTabs.push_back({pos, Midden});
  model.Nieuw(MarkerAlinea(kopTabs, 1));
  model.Schrijf(MetTabs({"Bouwdeel", "Aantal", "m", "m2"}), false, true);
  model.Breek();
  std::vector<TAlineaTab> rijTabs{{5800, Rechts}};
  for (int pos : {7000, 8200, 9400, 10600})
    rijTabs.push_back({pos, Decimaal});
  for (int i = 0; i < bouwdelen.Count(); ++i) {
    TBouwdeel& bouwdeel = *bouwdelen.Get(i);
    TMoney aantal = 0, omtrek = 0, oppervlakte = 0;
    // The last formula of each kind counts, as on the statement's rows.
    for (TFormuleAfmeting* waarde : *lijsten.Get(i)) {
      TFormule* formule = waarde->GetFormule();
      if (formule == nullptr || formule->HasEigenAfmeting()) continue;
      const TClass cls = formule->GetResultClass();
      if (cls == TAantalAfmeting::StaticClass()) aantal = waarde->GetWaarde();
      if (cls == TOmtrekAfmeting::StaticClass()) omtrek = waarde->GetWaarde();
      if (cls == TOppervlakteAfmeting::StaticClass()) oppervlakte = waarde->GetWaarde();
    }
    if (omtrek == 0 && oppervlakte == 0) continue;
    // The row is the paragraph the break opened.
    TAlinea& rij = model.Huidig();
    rij = MarkerAlinea(rijTabs);
    const std::string soort =
        bouwdeel.GetBouwdeelSoort() != nullptr ? bouwdeel.GetBouwdeelSoort()->GetName() : "";
    model.Schrijf(MetTabs({pas(bouwdeel.GetName(), 5800) + " (" + soort + ")",
                           std::to_string(std::llround(static_cast<double>(aantal) / MoneyScale)),
                           MaatTekst(omtrek), MaatTekst(oppervlakte)}));
    model.Breek();
  }
}
