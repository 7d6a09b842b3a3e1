#include "volProject.h"

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "DataAccess/zylSessionU.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/btwU.h"
#include "classes/calcEditor/meetregels.h"
#include "classes/calcU.h"
#include "classes/concrArtikelU.h"
#include "classes/eenheidU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/meetstaatU.h"
#include "classes/orders.h"
#include "classes/oudeFacturenU.h"
#include "classes/personeelU.h"
#include "classes/prijsU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/verbruikU.h"
#include "demoProject.h"

namespace {

TMoney Eur(double euros) {
  return static_cast<TMoney>(euros * MoneyScale + 0.5);
}

// A line on the building part measured height x width, with the operations
// on the area formula; the first with the article.
void Regel(TZylSession& s, Tprojectdeel& deel, int bouwdeel, const std::string& naam, double hoogte,
           double breedte, std::initializer_list<int> bewerkingen, int artikel) {
  auto* regel = new TProjectDeelRegel;
  regel->SetBouwdeel(s.GetBouwdeelById(bouwdeel));
  regel->SetName(naam);
  regel->SetAantal(1);
  deel.AddRegel(regel, -1, true);
  auto* gemeten = new TconcrBouwdeel(regel, regel->GetBouwdeel());
  regel->AddConcrBouwdeel(gemeten, true);
  gemeten->SetName(naam);
  gemeten->GetMeetstaat()->SetHoogte(Eur(hoogte));
  gemeten->GetMeetstaat()->SetBreedte(Eur(breedte));
  gemeten->GetMeetstaat()->SetAantal(1);
  bool eerste = true;
  for (int id : bewerkingen) {
    auto* op = new TconcrBewerking(regel, s.GetBewerkingById(id));
    regel->AddBewerking(op, true);
    op->SetFormule(s.GetFormuleById(3));
    op->SetNormTijd(Eur(4.5));
    if (eerste && artikel > 0) {
      auto* a = new TConcrArtikel(s.GetArtikelById(artikel), op);
      op->SetConcrArtikel(a);
      a->SetNormVerbruik(0.12);
    }
    eerste = false;
  }
}

TBaseVerbruik* Uren(TBaseVerbruikHandler& h, Tpersoneel& wie, double minuten, TDateTime datum) {
  auto* v = new TVerbruikPersoneel();
  v->SetPersoneel(&wie);
  v->SetTijd(minuten);
  v->SetDatum(datum);
  h.AddVerbruik(v, false);
  return v;
}

// Booked at 12,40 (purchase) and 15,15 (sale) an article unit.
TBaseVerbruik* Artikel(TBaseVerbruikHandler& h, TArtikel* artikel, double aantal, TDateTime datum) {
  auto* v = new TVerbruikArtikel();
  v->SetArtikel(artikel);
  v->SetAantal(aantal);
  v->SetKleurNr("RAL 9010");
  v->SetKostenPerEenheid(0, Eur(12.40));
  v->SetKostenPerEenheid(1, Eur(15.15));
  v->SetDatum(datum);
  h.AddVerbruik(v, false);
  return v;
}

TBaseVerbruik* Algemeen(TBaseVerbruikHandler& h, const std::string& wat, double euros,
                        TDateTime datum) {
  auto* v = new TVerbruikAlgemeen();
  v->SetOmschrijving(wat);
  v->SetAantal(1);
  v->SetKostenPerEenheid(0, Eur(euros));
  v->SetKostenPerEenheid(1, Eur(euros * 1.25));
  v->SetDatum(datum);
  h.AddVerbruik(v, false);
  return v;
}

// A wall measured in pieces: its area is their sum, each with the four
// decimals of its two measures.
void GemetenWand(TZylSession& s, Tprojectdeel& deel, const std::string& naam,
                 std::initializer_list<std::pair<double, double>> stukken) {
  auto* regel = new TProjectDeelRegel;
  regel->SetBouwdeel(s.GetBouwdeelById(204));
  regel->SetName(naam);
  regel->SetAantal(1);
  deel.AddRegel(regel, -1, true);
  int n = 0;
  for (const auto& [hoogte, breedte] : stukken) {
    auto* gemeten = new TconcrBouwdeel(regel, regel->GetBouwdeel());
    regel->AddConcrBouwdeel(gemeten, true);
    gemeten->SetName(naam + " " + std::to_string(++n));
    gemeten->GetMeetstaat()->SetHoogte(Eur(hoogte));
    gemeten->GetMeetstaat()->SetBreedte(Eur(breedte));
    gemeten->GetMeetstaat()->SetAantal(1);
  }
  auto* op = new TconcrBewerking(regel, s.GetBewerkingById(104));
  regel->AddBewerking(op, true);
  op->SetFormule(s.GetFormuleById(3));
  op->SetNormTijd(Eur(4.5));
}

// A measured piece as the painter types it in the measurement grid, in the
// grid's length unit (cm): the count, the width and the height.
struct TStuk {
  int aantal;
  const char* breedte;
  const char* hoogte;
};

// A line of the building part measured in pieces typed in the grid's unit,
// stored as the grid stores them, with the operations on the formula; the
// first operation with the article at its consumption per unit.
void GetypteRegel(TZylSession& s, Tprojectdeel& deel, int bouwdeel, const std::string& naam,
                  std::initializer_list<TStuk> stukken, std::initializer_list<int> bewerkingen,
                  int formule, int artikel, double verbruik) {
  TUnit& cm = *s.GetUnitHandler()->GetStandaardLengteEenheid();
  auto* regel = new TProjectDeelRegel;
  regel->SetBouwdeel(s.GetBouwdeelById(bouwdeel));
  regel->SetName(naam);
  regel->SetAantal(1);
  deel.AddRegel(regel, -1, true);
  int n = 0;
  for (const TStuk& stuk : stukken) {
    auto* gemeten = new TconcrBouwdeel(regel, regel->GetBouwdeel());
    regel->AddConcrBouwdeel(gemeten, true);
    gemeten->SetName(naam + " " + std::to_string(++n));
    gemeten->GetMeetstaat()->SetBreedte(LengteUitTekst(stuk.breedte, cm));
    gemeten->GetMeetstaat()->SetHoogte(LengteUitTekst(stuk.hoogte, cm));
    gemeten->GetMeetstaat()->SetAantal(stuk.aantal);
  }
  bool eerste = true;
  for (int id : bewerkingen) {
    auto* op = new TconcrBewerking(regel, s.GetBewerkingById(id));
    regel->AddBewerking(op, true);
    op->SetFormule(s.GetFormuleById(formule));
    op->SetNormTijd(Eur(4.5));
    if (eerste && artikel > 0) {
      auto* a = new TConcrArtikel(s.GetArtikelById(artikel), op);
      op->SetConcrArtikel(a);
      a->SetNormVerbruik(verbruik);
    }
    eerste = false;
  }
}

TFactuur* Factuur(TProject& p, TFactuur* f, int nummer, int procent) {
  f->SetPrefix("F");
  f->SetJaar(2026);
  f->SetCodeInt(nummer);
  f->SetName("Schilderwerk termijn " + std::to_string(nummer));
  f->SetOmschrijving("Schilderwerk woning DEMO");
  p.GetFactuurHandler()->AddFactuur(f, false);
  if (procent > 0) f->SetPercentage(procent, true);
  return f;
}

}  // namespace

TVolProject MaakVolProject(TZylSession& s) {
  TVolProject vol;
  vol.project = MaakDemoProject(s, 2, 2, 3);
  TProject& p = *vol.project;
  auto* calc = static_cast<TCalc*>(p.GetCalc());
  auto* binnen = new THoofdProjectdeel;
  binnen->SetName("Binnenwerk");
  binnen->SetAantal(1);
  calc->AddHoofdProjectdeel(binnen, true);
  auto* kamer = new Tprojectdeel;
  kamer->SetName("Woonkamer");
  kamer->SetAantal(1);
  binnen->AddProjectdeel(kamer, true);
  Regel(s, *kamer, 204, "Wand noord", 2.6, 4.35, {104}, 0);
  Regel(s, *kamer, 204, "Wand zuid", 2.6, 3.9, {104}, 0);
  Regel(s, *kamer, 201, "Deur gang", 2.11, 0.83, {101, 102, 103}, 301);
  Regel(s, *kamer, 205, "Plafond", 4.35, 3.9, {104}, 0);
  // 1,3225 + 2,4725 + 1,3125 = 5,1075 m2, rounded one by one 5,10.
  GemetenWand(s, *kamer, "Wand keuken", {{1.15, 1.15}, {2.15, 1.15}, {1.25, 1.05}});
  // The outside as "Standaard calculatie" leaves it: a main part without a
  // name. Its facade painted from buckets ("emmer", a long unit), large
  // enough for amounts of five figures; its frames measured in cm with
  // three decimals, which the grid keeps to the tenth of a millimetre.
  auto* buiten = new THoofdProjectdeel(-1, true);
  buiten->SetAantal(2);
  calc->AddHoofdProjectdeel(buiten, true);
  auto* gevel = new Tprojectdeel;
  gevel->SetName("Voorgevel");
  gevel->SetAantal(3);
  buiten->AddProjectdeel(gevel, true);
  GetypteRegel(s, *gevel, 101, "Gevel", {{1, "812,5", "575,333"}, {4, "1250", "980,5"}}, {109}, 3,
               303, 0.17);
  GetypteRegel(s, *gevel, 203, "Kozijn", {{3, "87,5", "211,25"}, {2, "60,333", "150"}},
               {101, 102, 103}, 2, 301, 0.03);
  p.SetProjectState(1);

  Tpersoneel* jan = nullptr;
  for (Tpersoneel* lid : s.Personeel())
    if (jan == nullptr) jan = lid;
  auto* piet = new Tpersoneel(9101, true);
  piet->SetName("Pietersen");
  piet->SetUurloonInkoop(Eur(24.5));
  piet->SetSofinummer("123456782");
  s.Personeel().Add(piet);
  if (jan == nullptr) jan = piet;
  TBaseVerbruikHandler& order = *p.GetOrder();
  TBaseVerbruikHandler& meer = *p.GetMeerWerk();
  const TDateTime dagen[] = {EncodeDate(2026, 3, 2), EncodeDate(2026, 3, 11),
                             EncodeDate(2026, 4, 7)};
  std::vector<TBaseVerbruik*> eersteWeek;
  for (TDateTime d : dagen) {
    const std::vector<TBaseVerbruik*> week = {Uren(order, *jan, 450, d),
                                              Uren(order, *piet, 390, d + 1),
                                              Artikel(order, s.GetArtikelById(301), 2.5, d),
                                              Artikel(order, s.GetArtikelById(302), 1, d + 1),
                                              Algemeen(order, "Steiger huur", 185.5, d + 2)};
    if (eersteWeek.empty()) eersteWeek = week;
  }
  Uren(meer, *piet, 240, EncodeDate(2026, 3, 12));
  Artikel(meer, s.GetArtikelById(302), 0.75, EncodeDate(2026, 3, 12));
  p.StoreAllTotals();

  // The customers of the customer list and the winter letters.
  const char* klanten[][3] = {
      {"de", "Bakker", "Verfstad"},
      {"", "Aannemersbedrijf Van der Steen-Hogendoorn", "Wijk bij Duurstede"},
      {"van", "Dijk", "Zwolle"}};
  int code = 1;
  for (const auto& k : klanten) {
    auto* klant = new TKlant(-1, true);
    klant->SetVoorvoegsel(k[0]);
    klant->SetName(k[1]);
    klant->SetCode("K" + std::to_string(code++));
    klant->SetStraat("Kerkweg 12");
    klant->SetPostcode("1234 AB");
    klant->SetPlaats(k[2]);
    klant->SetTelefoon("010-5550123");
    klant->SetMobiel("06-12345678");
    klant->SetEmail("klant@voorbeeld.invalid");
    s.Klanten().Add(klant);
  }

  vol.factuur = Factuur(p, new TFactuur(), 2026001, 40);
  vol.regie = Factuur(p, new TRegiewerkFactuur(), 2026002, 0);
  for (TBaseVerbruik* v : eersteWeek)
    v->SetFactuur(vol.regie);
  vol.meerwerk = Factuur(p, new TmeerWerkFactuur(), 2026003, 0);
  vol.facturen = {vol.factuur, vol.regie, vol.meerwerk};
  vol.enkel = MaakDemoProject(s, 1, 1, 2);
  vol.enkel->SetProjectState(1);
  vol.enkel->StoreAllTotals();
  auto* enkele = new TFactuur();
  enkele->SetPrefix("F");
  enkele->SetJaar(2026);
  enkele->SetCodeInt(2026004);
  vol.enkel->GetFactuurHandler()->AddFactuur(enkele, false);
  std::string melding;
  enkele->SetStandaardOmschrijving(melding);
  vol.enkeleFactuur = enkele;
  vol.snelUren = MaakSnelDemoProject(s, 1);
  vol.snelPrijs = MaakSnelDemoProject(s, 2);
  // A part of the quick calculation on hours whose table runs on to a
  // second page.
  auto* snelDeel = static_cast<TSdProjectDeel*>(
      vol.snelUren->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0));
  for (int n = 0; n < 45; ++n) {
    auto* uren = new TsdUrenRegel;
    uren->SetMinuten(35 + 7 * n);
    uren->SetName("Kozijn " + std::to_string(n + 1));
    uren->SetBeschrijving("lakken");
    uren->SetBewerking("Aflakken");
    uren->SetBouwdeel(s.GetBouwdeelById(203));
    uren->SetAantal(1 + n % 3);
    snelDeel->AddRegel(uren, -1, true);
  }
  // A part of the quick calculation per unit that runs on to a second page
  // too, and a size per unit with three decimals: the line prices what it
  // shows.
  auto* prijsDeel = static_cast<TSdProjectDeel*>(
      vol.snelPrijs->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0));
  for (int n = 0; n < 45; ++n) {
    auto* lijn = new TsdPrijsPerEenhRegel;
    lijn->SetAfmetingEenheid(s.GetEenheidById(2));
    lijn->SetAfmeting(4.25f + static_cast<float>(n) / 8);
    lijn->SetPrijsPerEenheid(PrijsVerkoop, Eur(6.85 + n % 5));
    lijn->SetName("Kozijn " + std::to_string(n + 1));
    lijn->SetBeschrijving("lakken");
    lijn->SetBewerking("Aflakken");
    lijn->SetBouwdeel(s.GetBouwdeelById(203));
    lijn->SetAantal(1 + n % 3);
    prijsDeel->AddRegel(lijn, -1, true);
  }
  auto* perEenheid = new TsdPrijsPerEenhRegel;
  perEenheid->SetAfmetingEenheid(s.GetEenheidById(4));
  perEenheid->SetAfmetingAsString("46,125");
  perEenheid->SetPrijsPerEenheid(PrijsVerkoop, Eur(12.35));
  perEenheid->SetName("Plafond");
  perEenheid->SetBeschrijving("sausen");
  perEenheid->SetBewerking("Sausen");
  perEenheid->SetBouwdeel(s.GetBouwdeelById(205));
  perEenheid->SetAantal(1);
  prijsDeel->AddRegel(perEenheid, -1, true);

  vol.beide = MaakDemoProject(s, 1, 1, 2);
  TProject& beide = *vol.beide;
  beide.SetCode("BEIDE");
  beide.SetProjectState(1);
  beide.StoreAllTotals();
  beide.update();
  TFactuurHandler& handler = *beide.GetFactuurHandler();
  handler.SetStandaardSoort(1, false);
  const TMoney prijs = beide.GetProjectPrijs(1, true);
  auto oud = std::make_unique<TOudeFactuur>();
  oud->nummer = 2;
  oud->soort = "Deelfactuur volgens offerte";
  oud->bedrag = MoneyPercentage(prijs, 40 * MoneyScale);
  oud->btw = BtwBedrag(oud->bedrag, beide.GetBtwPerc());
  oud->datum = EncodeDate(2026, 3, 16);
  const TMoney oudBedrag = oud->bedrag;
  handler.VoegOudeFactuurToe(std::move(oud));
  vol.restFactuur = Factuur(beide, new TFactuur(), 2026005, 0);
  vol.restFactuur->SetSoort(2);
  vol.restFactuur->SetBedrag(prijs - oudBedrag, true);

  // A project delivered this year, open in the session as the program keeps
  // every project that is not archived: a row of the results.
  vol.klaar = MaakDemoProject(s, 1, 1, 2).release();
  s.AddProject(vol.klaar);
  TProject& klaar = *vol.klaar;
  klaar.SetCode("KLAAR");
  klaar.SetOmschrijving("Schilderwerk kantoor en magazijn");
  klaar.SetStartDatum(Today());
  klaar.SetProjectState(2);
  Uren(*klaar.GetOrder(), *jan, 1290, Today());
  Algemeen(*klaar.GetOrder(), "Steiger huur", 312.75, Today());
  klaar.StoreAllTotals();
  klaar.update();
  return vol;
}
