/*
 * Turns project data into tables for printing: worked hours per period, the remarks of a
 * calculation and a list of invoices. The hours of one or two handlers are gathered in one list,
 * sorted, and written as rows while their total is summed. The remarks take two walks over the
 * calculation: the first visitor collects them, the second looks up each element it meets in that
 * collection and appends a table where it finds one. The invoices take a single loop, with empty
 * cells where a project or customer is missing.
 */
#include "UI/printpreview/core/projectPrintsU.h"

#include "All/zylDates.h"
#include "All/zylText.h"
#include "classes/calcU.h"
#include "classes/factuurU.h"
#include "classes/gewerktU.h"
#include "classes/klantU.h"
#include "classes/opmerkingVisitorU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/toeslagU.h"

namespace {

// Without a staff member the first two cells stay empty, but the row still shows its period and
// hours.
std::vector<std::string> UrenRij(const Tpersoneel* lid, const std::string& periode,
                                 const std::string& uren) {
  return {lid != nullptr ? lid->GetVolledigeNaam() : "", lid != nullptr ? lid->GetSofinummer() : "",
          periode, uren};
}

}  // namespace

TVerbruikTabel BouwUrenExtern(TProject& project, TUrenPeriode periode) {
  // All handlers fill the same list below, so the sort that follows puts order and extra work in
  // one sequence.
  std::vector<TBaseVerbruikHandler*> handlers = {project.GetOrder()};
  if (project.HasMeerwerk()) handlers.push_back(project.GetMeerWerk());
  TVerbruikTabel t;
  t.koppen = {"Personeel", "sofinummer",
              periode == TUrenPeriode::Dag    ? "datum"
              : periode == TUrenPeriode::Week ? "jaar-weeknr."
                                              : "jaar-maand",
              "uren"};
  t.procenten = Procenten({60, 15, 10, 15});
  t.rechts = {3};
  TUren totaal = 0;
  switch (periode) {
    case TUrenPeriode::Dag: {
      TGewerktDagListO dagen;
      for (TBaseVerbruikHandler* h : handlers)
        h->VulGewerktPerDag(dagen);
      dagen.SorteerOpDatum();
      for (TGewerktDag* d : dagen) {
        totaal += d->GetUren();
        t.Rij(UrenRij(d->GetPersoneel(), d->GetDatumTekst(), d->GetUrenTekst()));
      }
      break;
    }
    case TUrenPeriode::Week: {
      TGewerktWeekListO weken;
      for (TBaseVerbruikHandler* h : handlers)
        h->VulGewerktPerWeek(weken);
      weken.Sorteer();
      for (TGewerktWeek* w : weken) {
        totaal += w->GetUren();
        // Dividing by UrenScale turns the stored value into hours; the cast to double keeps the
        // part of an hour.
        t.Rij(UrenRij(w->GetPersoneel(), w->GetJaarTekst() + "-" + w->GetWeekTekst(),
                      HoursToHMText(static_cast<double>(w->GetUren()) / UrenScale)));
      }
      break;
    }
    case TUrenPeriode::Maand: {
      TGewerktMaandListO maanden;
      for (TBaseVerbruikHandler* h : handlers)
        h->VulGewerktPerMaand(maanden);
      maanden.Sorteer();
      for (TGewerktMaand* m : maanden) {
        totaal += m->GetUren();
        t.Rij(UrenRij(m->GetPersoneel(), m->GetJaarTekst() + "-" + m->GetMaandTekst(),
                      m->GetUrenTekst()));
      }
      break;
    }
  }
  // Without rows there is no total either, and LaatsteCel asserts that a row exists.
  if (t.rijen.empty()) return t;
  // Has to come before the total row is added, because LaatsteCel follows the last row.
  t.LaatsteCel().onderstreept = true;
  t.Rij({"", "", "", UrenTekst(totaal)});
  return t;
}

// ---- Remarks ----

namespace {

TVerbruikTabel LegeRegel() {
  TVerbruikTabel t;
  t.procenten = Procenten({100});
  t.Rij({""});
  return t;
}

TVerbruikTabel OpmerkingTabel(const TOpmerking& o) {
  TVerbruikTabel t;
  std::string naam = o.element->GetName();
  int kleiner = 0;
  // The empty first column indents the name by level, and the second gives up the same share: 2 +
  // 48, 4 + 46 and 6 + 44 are all 50, so the remark texts start at the same place.
  switch (o.niveau) {
    case TOpmerkingNiveau::Hoofdprojectdeel:
      t.procenten = Procenten({2, 48, 50});
      break;
    case TOpmerkingNiveau::Projectdeel:
      t.procenten = Procenten({4, 46, 50});
      break;
    case TOpmerkingNiveau::Regel:
      t.procenten = Procenten({6, 44, 50});
      kleiner = -2;
      break;
    case TOpmerkingNiveau::Toeslag:
      t.procenten = Procenten({6, 44, 50});
      kleiner = -2;
      naam = "Toeslag: " + SingleQuoted(naam);
      break;
  }
  t.Rij({"", naam, o.tekst});
  for (TVerbruikCel& cel : t.rijen.back()) {
    cel.vet = o.niveau == TOpmerkingNiveau::Hoofdprojectdeel;
    cel.cursief = o.niveau == TOpmerkingNiveau::Toeslag;
    cel.grootteExtra = kleiner;
  }
  return t;
}

// Walks the calculation again, writing each remark where its element is.
class TOpmerkingenSchrijver : public TVisitor {
 public:
  // Keeps both arguments by reference, so they have to outlive the walk.
  TOpmerkingenSchrijver(const TOpmerkingVisitor& opmerkingen, TVerbruikTabellen& uit)
      : opmerkingen_(opmerkingen), uit_(uit) {}

  // The empty lines are written also for a main part without a remark, so the spacing does not
  // depend on what Schrijf finds.
  void VisitHoofdProjectdeel(TPrjDeelWrapper& wrapper) override {
    if (!eersteHoofdProjectdeel_) uit_.push_back(LegeRegel());
    eersteHoofdProjectdeel_ = false;
    Schrijf(wrapper.GetElement());
    uit_.push_back(LegeRegel());
  }
  void VisitProjectdeel(TPrjDeelWrapper& wrapper) override { Schrijf(wrapper.GetElement()); }
  void VisitRegel(TPrjDeelWrapper& wrapper) override { Schrijf(wrapper.GetElement()); }
  void VisitSdUrenRegel(TPrjDeelWrapper& wrapper) override { Schrijf(wrapper.GetElement()); }
  void VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) override {
    Schrijf(wrapper.GetElement());
  }
  void VisitToeslag(TToeslag* toeslag) override { Schrijf(toeslag); }

 private:
  // A null result of the lookup means the element has no remark; nothing is written then.
  void Schrijf(const TCalcElt* element) {
    if (const TOpmerking* o = opmerkingen_.FindByElement(element))
      uit_.push_back(OpmerkingTabel(*o));
  }

  const TOpmerkingVisitor& opmerkingen_;
  TVerbruikTabellen& uit_;
  // True until the first main part is visited and never set back, so a writer serves one walk.
  bool eersteHoofdProjectdeel_ = true;
};

}  // namespace

TVerbruikTabellen BouwOpmerkingen(TBaseCalc& calc) {
  TOpmerkingVisitor opmerkingen;
  calc.Accept(opmerkingen);
  TVerbruikTabellen uit;
  // Leaves before the second walk, which would write the empty lines of the main parts even
  // without a remark.
  if (!opmerkingen.HasRemarks()) return uit;
  TOpmerkingenSchrijver schrijver(opmerkingen, uit);
  calc.Accept(schrijver);
  return uit;
}

// ---- Invoices ----

TVerbruikTabel BouwFacturenLijst(TFactuurList& facturen) {
  TVerbruikTabel t;
  t.koppen = {"Factuurnr.", "Verstuurd",           "Projectcode",         "Start project",
              "Klant",      "Projectomschrijving", "Factuuromschrijving", "Bedrag"};
  t.procenten = Procenten({10, 8, 8, 22, 20, 18, 8, 6});
  t.gecentreerd = {2, 6};
  t.rechts = {7};
  t.geldKolommen = {7};
  // A date or a name in a wide column under its header, not beside it.
  t.koppenBijKolom = true;
  for (TFactuur* f : facturen) {
    TProject* p = f->GetProject();
    // The customer is reached through the project, so an invoice without a project leaves four
    // cells empty: project code, start date, customer and project description.
    TKlant* klant = p != nullptr ? p->GetKlant() : nullptr;
    t.Rij({f->GetCode(), JaNee(f->IsVerstuurd()), p != nullptr ? p->GetCode() : "",
           p != nullptr ? DateToDMYText(p->GetStartDatum()) : "",
           klant != nullptr ? klant->GetVolledigeNaam() : "",
           p != nullptr ? p->GetOmschrijving() : "", f->GetName(), f->GetBedragTekst(0, 1)});
  }
  return t;
}
