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

void KolomKop(TProjectDeelRegel& regel, TAlineaModel& model) {
  std::vector<TAlineaTab> tabs;
  for (int pos : {3500, 4100, 4730, 5360, 5990, 6660, 7420, 7990, 8590, 9190})
    tabs.push_back({pos, Midden});
  model.Nieuw(MarkerAlinea(tabs));
  model.Schrijf(MetTabs({"", "", "", "Br.", "", "Hg.", "Extra", "Extra", "Ontw.", "", ""}));
  model.Nieuw(MarkerAlinea(tabs));
  const bool lengte = regel.GetBouwdeel() != nullptr && regel.GetBouwdeel()->GetHernoembreedte();
  model.Schrijf(MetTabs({"Omschrijving", "Aant", lengte ? "Lengte" : "Breedte", "Aant", "Hoogte",
                         "Aant", "Lengte", "Le.Aant", "Maat", "m", "m2 "}),
                false, true);
}

std::vector<TAlineaTab> RijTabs() {
  std::vector<TAlineaTab> tabs{{3500, Rechts}};
  for (int pos : {4100, 4730, 5360, 5990, 6610, 7370, 7910, 8490, 9090})
    tabs.push_back({pos, Decimaal});
  return tabs;
}

void BouwdeelRij(TconcrBouwdeel& deel, bool laatste, const TPasTekst& pas, TAlineaModel& model) {
  const TMeetstaatRij rij = MeetstaatRij(deel, pas);
  model.Nieuw(MarkerAlinea(RijTabs()));
  if (!laatste) {
    model.Schrijf(MetTabs(rij.teksten));
    return;
  }
  std::vector<std::string> eerste(rij.teksten.begin(), rij.teksten.begin() + 9);
  eerste.emplace_back();
  model.Schrijf(MetTabs(eerste));
  if (rij.heeftOmtrek) model.Schrijf(rij.teksten[9], false, true);
  model.Schrijf("\t");
  if (rij.heeftOppervlakte) model.Schrijf(rij.teksten[10], false, true);
}

void TotaalRij(TProjectDeelRegel& regel, TAlineaModel& model) {
  model.Nieuw(MarkerAlinea({{8490, Decimaal}, {9090, Decimaal}}));
  std::string omtrek, oppervlakte;
  if (std::unique_ptr<TTotAfmetinglistO> totalen = regel.CreateTotAfmetingen(true)) {
    const int aantal = regel.GetTotaalAantal();
    if (TTotAfmeting* t = totalen->FindByClass(TOmtrekAfmeting::StaticClass()))
      omtrek = MeetstaatTotaalTekst(t->GetWaarde(), aantal);
    if (TTotAfmeting* t = totalen->FindByClass(TOppervlakteAfmeting::StaticClass()))
      oppervlakte = MeetstaatTotaalTekst(t->GetWaarde(), aantal);
  }
  model.Schrijf(MetTabs({"Totaal", omtrek, oppervlakte}));
}

void FactorRegel(TProjectDeelRegel& regel, const std::string& tekst, int factor,
                 const TPasTekst& pas, TAlineaModel& model) {
  model.Nieuw(MarkerAlinea({{8490, Decimaal}, {9090, Decimaal}}));
  float aantal = 0;
  int64_t omtrek = 0, oppervlakte = 0;
  bool heeftOppervlakte = false, heeftOmtrek = false;
  regel.GetAfmetingen(aantal, omtrek, oppervlakte, heeftOppervlakte, heeftOmtrek);
  const auto keer = [factor](int64_t waarde) { return MaatTekst(ScaleMoney(1, factor, waarde)); };
  model.Schrijf(MetTabs({pas(tekst, 8490), heeftOmtrek ? keer(omtrek) : "",
                         heeftOppervlakte ? keer(oppervlakte) : ""}));
}

void FactorRegels(TProjectDeelRegel& regel, THoofdProjectdeel& hoofd, TBaseProjectDeel& deel,
                  const TPasTekst& pas, TAlineaModel& model) {
  const int p = deel.GetAantal();
  const int m = hoofd.GetAantal();
  if (p == 1 || m == 1) return;
  model.Breek();
  FactorRegel(regel, Format("Per %s. Factor: %d", hoofd.GetName(), p), p, pas, model);
  FactorRegel(regel, Format("%s (%d stuks). Factor: %d", hoofd.GetName(), m, m * p),
              regel.GetTotaalAantal(), pas, model);
  model.Breek();
}

void Regel(TProjectDeelRegel& regel, THoofdProjectdeel& hoofd, TBaseProjectDeel& deel,
           const TPasTekst& pas, TAlineaModel& model) {
  model.Nieuw();
  const std::string naam = regel.GetBouwdeel() != nullptr ? regel.GetBouwdeel()->GetName() : "";
  model.Schrijf(WithTrailingDot(naam) + "\t", true);
  KolomKop(regel, model);
  const int n = regel.ConcrBouwdeelCount();
  for (int i = 0; i < n; ++i)
    BouwdeelRij(*regel.GetConcrBouwdeel(i), i == n - 1, pas, model);
  TotaalRij(regel, model);
  FactorRegels(regel, hoofd, deel, pas, model);
}

void HoofddeelKop(THoofdProjectdeel& hoofd, TAlineaModel& model) {
  model.Nieuw(MarkerAlinea({}, 1));
  model.Schrijf(WithTrailingDot(hoofd.GetName()), true);
  if (hoofd.GetAantal() > 1) model.Schrijf(Format(" Aantal: %d", hoofd.GetAantal()));
}

void ProjectdeelKop(THoofdProjectdeel& hoofd, TBaseProjectDeel& deel, TAlineaModel& model) {
  model.Nieuw();
  model.Schrijf(WithTrailingDot(TrimText(deel.GetName())), true);
  model.Schrijf(" Aantal per " + DoubleQuoted(hoofd.GetName()) + ": " + deel.AantalAsString());
  model.Nieuw();
  model.Nieuw();
  model.Schrijf("Onderstaande afmetingen zijn aangegeven voor \xc3\xa9\xc3\xa9n " +
                DoubleQuoted(deel.GetName()));
  model.Breek();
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
    if (cls == TBreedte::StaticClass()) breedte = a->WaardeAsString();
    if (cls == TBreedteAantal::StaticClass()) breedteAantal = a->WaardeAsString();
    if (cls == THoogte::StaticClass()) hoogte = a->WaardeAsString();
    if (cls == THoogteAantal::StaticClass()) hoogteAantal = a->WaardeAsString();
    if (cls == TExtraLengte::StaticClass()) extra = a->WaardeAsString();
    if (cls == TExtraLengteAantal::StaticClass()) extraAantal = a->WaardeAsString();
    if (cls == TOntwikkeldeMaat::StaticClass()) ontwikkeld = a->WaardeAsString();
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

void BouwGedetailleerdeMeetstaat(TBaseCalc& calc, const TPasTekst& pas, TAlineaModel& model) {
  for (int h = 0; h < calc.HoofdProjectdeelCount(); ++h) {
    THoofdProjectdeel& hoofd = *calc.GetHoofdProjectdeel(h);
    if (hoofd.ConcrBouwdeelCount() == 0) continue;
    HoofddeelKop(hoofd, model);
    model.Breek();
    for (int d = 0; d < hoofd.ProjectdeelCount(); ++d) {
      auto* deel = dynamic_cast<Tprojectdeel*>(hoofd.GetProjectdeel(d));
      if (deel == nullptr || !deel->HasConcrBouwdelen()) continue;
      ProjectdeelKop(hoofd, *deel, model);
      for (int r = 0; r < deel->RegelCount(); ++r) {
        TProjectDeelRegel* regel = deel->GetRegel(r);
        if (regel == nullptr || !regel->HasConcrBouwdelen()) continue;
        Regel(*regel, hoofd, *deel, pas, model);
        model.Breek();
      }
    }
  }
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
