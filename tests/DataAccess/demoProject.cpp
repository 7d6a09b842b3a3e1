/*
 * Builds projects in memory on a session that already holds the demo catalogue, and can book hours
 * on one and save it. The builders fill the project's own fields, choose the calculation kind and
 * then work down from main part to part to line, each line joining its part before it gets its
 * operations. A running line number varies the values, so equal arguments on an equal session give
 * equal projects. Catalogue items are fetched by fixed ids, and a missing operation, formula or
 * building part ends the build with an exception.
 */
#include "demoProject.h"

#include <string>

#include "All/zylMoney.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/concrArtikelU.h"
#include "classes/formuleU.h"
#include "classes/klantU.h"
#include "classes/meetstaatU.h"
#include "classes/orders.h"
#include "classes/normU.h"
#include "classes/personeelU.h"
#include "classes/prijsU.h"
#include "classes/profielU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/systeemU.h"
#include "classes/toeslagU.h"
#include "classes/verbruikU.h"

namespace {

// Scales to TMoney and rounds half away from zero: the cast cuts towards zero, so the half that is
// added must carry the sign of the amount. Percentages, sizes and norm times go through it as
// well, since the model keeps them at the same scale.
TMoney DemoEur(double euros) {
  return static_cast<TMoney>(euros * MoneyScale + (euros < 0 ? -0.5 : 0.5));
}

// Passes the item through, or throws with wat in the message, so that a gap in the demo catalogue
// is named at the lookup instead of surfacing later as a null pointer.
template <class T>
T* Nodig(T* item, const char* wat) {
  if (item == nullptr) throw std::runtime_error(std::string("demo catalogus mist ") + wat);
  return item;
}

void MaakArtikel(TZylSessionCatalogus& session, int id, const char* naam, int groepId,
                 double inkoop, double perc) {
  // An id the session already has is left as it is, so repeated calls add nothing and the
  // catalogue's own article wins.
  if (session.GetArtikelById(id) != nullptr) return;
  // Looked up before anything is allocated, so a missing group throws with the session unchanged.
  TArtikelGroep* groep = Nodig(session.GetArtikelGroepById(groepId), "een artikelgroep");
  // The price id follows from the article id: article 301 gets price 501, article 302 gets price
  // 502.
  auto* prijs = new TArtikelPrijs(id + 200, true);
  prijs->SetOrigin(OriginProgramma);
  session.AddArtikelPrijs(prijs);
  auto* artikel = new TArtikel(id, true);
  artikel->SetOrigin(OriginProgramma);
  artikel->SetName(naam);
  artikel->SetArtikelGroep(groep);
  artikel->SetPrijs(prijs);
  prijs->SetPrijs(PrijsInkoop, DemoEur(inkoop));
  prijs->SetPercVerkoop(DemoEur(perc));
  // Cleared after the last setter on both objects, so that neither enters the session marked for
  // saving.
  prijs->SetNeedsSaving(false);
  artikel->SetNeedsSaving(false);
  session.AddArtikel(artikel, groep, true);
}

void VulKlant(TProject& p) {
  TKlant klant;
  klant.SetID(77);
  klant.SetCode("K0000042");
  klant.SetName("Bakker");
  klant.SetVoorvoegsel("de");
  klant.SetStraat("Kerkstraat 1");
  klant.SetPostcode("1234 AB");
  klant.SetPlaats("Verfstad");
  klant.SetLand("Nederland");
  klant.SetTelefoon("0101111111");
  klant.SetTelefoon2("0102222222");
  klant.SetMobiel("0612345678");
  klant.SetFax("0103333333");
  klant.SetPostbus("Postbus 12");
  klant.SetPostcodePostbus("1230 AA");
  klant.SetEmail("bakker@voorbeeld.invalid");
  klant.SetBtwNr("NL001234567B01");
  // With this flag off the invoice address stands on its own. Each of its fields differs from the
  // matching field of the home address, so a mix-up of the two shows when a stored project is
  // compared.
  klant.SetFktAdresIsAdres(false);
  klant.SetFktVoorvoegsel("van");
  klant.SetFktNaam("Bakker Beheer");
  klant.SetFktStraat("Markt 3");
  klant.SetFktPostcode("4321 BA");
  klant.SetFktPlaats("Kwaststad");
  klant.SetFktLand("Belgie");
  klant.SetFktPostbus("Postbus 9");
  klant.SetFktPostcodePostbus("4320 ZZ");
  p.SetKlant(klant);
}

void VulProject(TProject& p, const std::string& code) {
  p.SetCode(code);
  p.SetOmschrijving("Schilderwerk woning " + code);
  VulKlant(p);
  // Rate 0 and rate 1 get different amounts, which keeps the two indexes distinguishable after a
  // round trip.
  p.SetUurloon(0, DemoEur(31.50));
  p.SetUurloon(1, DemoEur(46.25));
  p.SetPercMatKosten(DemoEur(12.5));
  p.SetBtwPerc(DemoEur(21));
  p.SetKorting(DemoEur(15));
  p.SetRedenKorting("vaste klant");
  p.SetOfferteNummer(2026017);
  p.SetStartDatum(EncodeDate(2026, 3, 2));
  p.SetAanbestedingDatum(EncodeDate(2026, 2, 16));
  p.SetUitvoerDatum(EncodeDate(2026, 4, 6));
  // Half a day on top of the date makes this noon on 1 February 2026, so the time part is
  // exercised too.
  p.SetLaatstGeopend(EncodeDate(2026, 2, 1) + 0.5);
  p.SetContactpersoonNaam("J. Jansen");
  p.SetContactpersoonTel("0104444444");
  p.SetContactpersoonEmail("jansen@voorbeeld.invalid");
  p.SetTelefoon("0105555555");
  p.SetWerkStraat("Dorpsweg 7");
  p.SetWerkPostcode("1235 CD");
  p.SetWerkPlaats("Verfstad");
  p.SetWerkLand("Nederland");
  p.SetMwAangenomen(true);
  p.SetMwAangenomenBedrag(DemoEur(250));
  p.SetMwAangenomenRgl("meerwerk volgens afspraak");
  p.SetMeerwerkAparteFactuur(true);
}

// Operations of a line: one per norm-time source, the first from the
// system, each with its article; a counted and a measured loose operation.
void VulRegel(TZylSessionCatalogus& session, TProjectDeelRegel& regel, int n) {
  auto* gemeten = new TconcrBouwdeel(&regel, regel.GetBouwdeel());
  regel.AddConcrBouwdeel(gemeten, true);
  gemeten->SetName("kozijn " + std::to_string(n));
  TMeetstaat& maat = *gemeten->GetMeetstaat();
  maat.SetHoogte(DemoEur(2.1 + 0.01 * (n % 7)));
  maat.SetBreedte(DemoEur(0.95));
  maat.SetAantal(1 + n % 3);

  TFormule* omtrek = Nodig(session.GetFormuleById(2), "de omtrekformule");
  TSysteem* systeem = Nodig(session.GetSysteemById(1), "het systeem");
  const int bewerkingen[] = {101, 102, 103};
  // Runs parallel to bewerkingen; -1 means no article, so operation 101 stays without one while
  // 102 uses 301 and 103 uses 302.
  const int artikelen[] = {-1, 301, 302};
  for (int i = 0; i < 3; ++i) {
    TBewerking* bewerking = Nodig(session.GetBewerkingById(bewerkingen[i]), "een bewerking");
    auto* op = new TconcrBewerking(&regel, bewerking);
    regel.AddBewerking(op, true);
    op->SetFormule(omtrek);
    // Just the first operation comes from a system; the other two are tied to the line alone.
    if (i == 0) op->SetSysteem(systeem);
    op->SetNormTijd(DemoEur(3 + i + 0.25 * (n % 4)));
    // The loop index doubles as the source code, so a change in the number of operations also
    // changes which sources are covered.
    op->SetNormTijdBron(static_cast<uint8_t>(i));  // calculation, norm book, unknown
    op->SetNormSoort(NormClassVanCode(i + 1));
    if (artikelen[i] != -1) {
      // Not checked for null here: MaakDemoProject calls ZorgVoorDemoArtikelen first, which puts
      // 301 and 302 in the session.
      auto* artikel = new TConcrArtikel(session.GetArtikelById(artikelen[i]), op);
      op->SetConcrArtikel(artikel);
      // Gives 0.09 for article 301 and 0.10 for article 302, as i is 1 and 2 there.
      artikel->SetNormVerbruik(0.08 + 0.01 * i);
      artikel->SetNormVerbruikBron(BronNormboek);
    }
  }
  // The counted loose operation: formula 5 with an own size of 4, and no article.
  auto* stuks = new TConcrBewEigenAfmeting(&regel, Nodig(session.GetBewerkingById(101), "schuren"));
  stuks->SetFormule(Nodig(session.GetFormuleById(5), "de formule EA"));
  regel.AddLosseBewerking(stuks, true);
  stuks->SetEigenAfmeting(DemoEur(4));
  stuks->SetNormTijd(DemoEur(2.5));
  stuks->SetNormTijdBron(BronCalculatie);
  // The measured loose operation: formula 6 with an own size of 3.75. Unlike the counted one it
  // carries an article, so both cases occur on each line.
  auto* lengte =
      new TConcrBewEigenAfmeting(&regel, Nodig(session.GetBewerkingById(105), "ontvetten"));
  lengte->SetFormule(Nodig(session.GetFormuleById(6), "de formule EL"));
  regel.AddLosseBewerking(lengte, true);
  lengte->SetEigenAfmeting(DemoEur(3.75));
  lengte->SetNormTijd(DemoEur(6));
  lengte->SetNormTijdBron(BronNormboek);
  auto* lak = new TConcrArtikel(session.GetArtikelById(302), lengte);
  lengte->SetConcrArtikel(lak);
  lak->SetNormVerbruik(0.05);
}

// A surcharge of the kind on the target, kept by the calculation.
void Toeslag(TBaseCalc& calc, TToeslag* toeslag, TCalcElt* doel, double waarde) {
  // The name comes from the kind itself, so the caller picks only the class, the target and the
  // value. The value is scaled the same way for a percentage such as 7.5 as for a fixed amount
  // such as 125.
  toeslag->SetName(toeslag->Soortnaam());
  toeslag->SetDoel(doel);
  toeslag->SetWaarde(DemoEur(waarde));
  calc.AddToeslag(toeslag, true);
}

}  // namespace

void ZorgVoorDemoArtikelen(TZylSessionCatalogus& session) {
  MaakArtikel(session, 301, "Kwast grondverf wit", 120, 9.95, 35);
  MaakArtikel(session, 302, "Kwast lak hoogglans wit", 122, 14.50, 35);
}

std::unique_ptr<TProject> MaakDemoProject(TZylSessionCatalogus& session, int hoofddelen,
                                          int delenPerHoofddeel, int regelsPerDeel) {
  // Must come before the lines are built, because VulRegel takes both articles from the session
  // unchecked.
  ZorgVoorDemoArtikelen(session);
  auto project = std::make_unique<TProject>();
  VulProject(*project, "DEMO");
  // A session without a profile handler is accepted; the project then keeps the profile it was
  // created with.
  if (TprofielHandler* profielen = session.GetProfielHandler())
    project->SetProfiel(profielen->FindById(1));
  // Kind 0 has to be set before GetCalc, since the static_cast to TCalc on the next line relies on
  // it and checks nothing.
  project->SetCalcSoort(0);
  auto* calc = static_cast<TCalc*>(project->GetCalc());
  calc->SetBeschrijving("Offerte voor de woning");
  calc->SetExtraArtMarge(DemoEur(4));
  calc->SetBouwplaatsFactor(0, 21);
  calc->SetBouwplaatsFactor(4, 6);
  TBouwdeel* kozijn = Nodig(session.GetBouwdeelById(203), "het kozijn");
  // Counts on across parts and main parts, so line names are unique: the default size of 2 by 2 by
  // 2 gives Kozijn 1 to Kozijn 8.
  int n = 0;
  for (int h = 0; h < hoofddelen; ++h) {
    auto* hoofddeel = new THoofdProjectdeel;
    hoofddeel->SetName("Hoofddeel " + std::to_string(h + 1));
    hoofddeel->SetBeschrijving("opmerking " + std::to_string(h + 1));
    hoofddeel->SetAantal(1 + h % 2);
    calc->AddHoofdProjectdeel(hoofddeel, true);
    for (int d = 0; d < delenPerHoofddeel; ++d) {
      auto* deel = new Tprojectdeel;
      deel->SetName("Deel " + std::to_string(h + 1) + "." + std::to_string(d + 1));
      deel->SetBeschrijving("gevel");
      deel->SetAantal(1 + d % 2);
      hoofddeel->AddProjectdeel(deel, true);
      for (int r = 0; r < regelsPerDeel; ++r, ++n) {
        auto* regel = new TProjectDeelRegel;
        regel->SetBouwdeel(kozijn);
        regel->SetName("Kozijn " + std::to_string(n + 1));
        regel->SetBeschrijving("regel " + std::to_string(n + 1));
        regel->SetAantal(1 + r % 2);
        // The line joins its part first, so VulRegel works on a line that is already linked up to
        // the project's calculation.
        deel->AddRegel(regel, -1, true);
        VulRegel(session, *regel, n);
      }
    }
  }
  // Surcharges bound to a main part, a part and the calculation.
  THoofdProjectdeel* eerste = calc->GetHoofdProjectdeel(0);
  Toeslag(*calc, new TToeslagArbKosten, eerste->GetProjectdeel(0), 10);
  Toeslag(*calc, new TToeslagMatKosten, eerste, 7.5);
  Toeslag(*calc, new TToeslagAllekosten, eerste, 2);
  Toeslag(*calc, new TToeslagVastBedrag, calc, 125);
  return project;
}

// Kind 1 builds hour lines; another value takes the branch with price lines. No catalogue articles
// are used, so the session needs none.
std::unique_ptr<TProject> MaakSnelDemoProject(TZylSessionCatalogus& session, int calcSoort) {
  auto project = std::make_unique<TProject>();
  VulProject(*project, calcSoort == 1 ? "UREN" : "PRIJS");
  if (TprofielHandler* profielen = session.GetProfielHandler())
    project->SetProfiel(profielen->FindById(1));
  project->SetCalcSoort(calcSoort);
  TBaseCalc* calc = project->GetCalc();
  calc->SetBeschrijving("snelle calculatie");
  calc->SetBouwplaatsFactor(2, 12);
  TBouwdeel* wand = Nodig(session.GetBouwdeelById(204), "de wand");
  int n = 0;
  for (int h = 0; h < 2; ++h) {
    auto* hoofddeel = new THoofdProjectdeel;
    hoofddeel->SetName("Snel " + std::to_string(h + 1));
    calc->AddHoofdProjectdeel(hoofddeel, true);
    // The calculation creates the part, so its type fits the kind chosen above without a switch
    // here.
    TBaseProjectDeel* deel = calc->CreateProjectdeel();
    deel->SetName("Binnen " + std::to_string(h + 1));
    deel->SetAantal(h + 1);
    hoofddeel->AddProjectdeel(deel, true);
    // Two lines in the first part and one in the second, so n runs from 0 to 2. Hour lines get 95,
    // 105 and 115 minutes; price lines get sizes 12.5, 13.5 and 14.5 at 7.35, 8.35 and 9.35.
    for (int r = 0; r < (h == 0 ? 2 : 1); ++r, ++n) {
      TSdProjectdeelRegel* regel = nullptr;
      if (calcSoort == 1) {
        auto* uren = new TsdUrenRegel;
        uren->SetMinuten(95 + 10 * n);
        regel = uren;
      } else {
        auto* prijs = new TsdPrijsPerEenhRegel;
        prijs->SetAfmetingEenheid(session.GetEenheidById(4));
        prijs->SetAfmeting(12.5f + static_cast<float>(n));
        prijs->SetPrijsPerEenheid(PrijsVerkoop, DemoEur(7.35 + n));
        regel = prijs;
      }
      regel->SetName("Wand " + std::to_string(n + 1));
      regel->SetBeschrijving("sausen");
      regel->SetBewerking("Sausen");
      regel->SetBouwdeel(wand);
      regel->SetAantal(1 + n);
      deel->AddRegel(regel, -1, true);
    }
  }
  Toeslag(*calc, new TToeslagVastBedrag, calc, 40);
  return project;
}

void BoekEnSlaOp(TProject& project, Tpersoneel& personeel, double minuten) {
  auto* uren = new TVerbruikPersoneel();
  uren->SetPersoneel(&personeel);
  uren->SetTijd(minuten);
  // The same day as the start date that VulProject sets.
  uren->SetDatum(EncodeDate(2026, 3, 2));
  project.GetOrder()->AddVerbruik(uren, false);
  // The project is updated twice: once with the booking in place, and again at the end so that
  // what StoreAllTotals and UpdateMeerwerk leave on it is saved as well. Keep this order.
  project.update();
  project.StoreAllTotals();
  project.UpdateMeerwerk();
  project.update();
}
