/*
 * Turns a project's consumption, extra work and calculation into the labelled amounts and
 * percentages of a results panel. KiesResultatenPaneel picks the panel, LeesResultatenInvoer
 * gathers the input from the project, and BerekenResultaten hands both to the calculation for a
 * quotation, for time-and-material work or for a price per unit. The calculations touch only that
 * input, not the project, and write through TResultatenSchrijver, which keeps one entry per label
 * name. Percentages are stored as a sale value and a cost base; PercentDiffTekst makes text from
 * such a pair. ResultatenPaneelStap is separate and computes one step of a panel's height change.
 */
#include "classes/resultatenU.h"

#include <cmath>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/calcElt.h"
#include "classes/calcU.h"
#include "classes/orders.h"
#include "classes/projectU.h"

// The panel by kind alone: 3 gives OrdOrd, 0 to 2 give OffOrd, and anything else, negative values
// included, gives Geen.
TResultatenPaneel ResultatenFormClass(int kind) {
  if (kind == 3) return TResultatenPaneel::OrdOrd;
  if (kind >= 0 && kind <= 2) return TResultatenPaneel::OffOrd;
  return TResultatenPaneel::Geen;
}

// The order of the tests decides. For an embedded panel of kind 2 the accepted flag counts only
// when there is extra work, while for the other kinds it is tested first and wins even without
// extra work. Kind 3 with extra work that is not accepted gives OffOrdMeerwerk, not OrdOrd,
// because the extra work is tested before the kind.
TResultatenPaneel KiesResultatenPaneel(int kind, bool heeftMeerwerk, bool mwAangenomen,
                                       bool embedded) {
  if (embedded) {
    if (kind == 2) {
      if (!heeftMeerwerk) return TResultatenPaneel::PPEenheid;
      return mwAangenomen ? TResultatenPaneel::PPEenheidAangenomenMeerwerk
                          : TResultatenPaneel::PPEenheidMeerwerk;
    }
    if (mwAangenomen) return TResultatenPaneel::OffOrdAangenomenMw;
    if (heeftMeerwerk) return TResultatenPaneel::OffOrdMeerwerk;
    return ResultatenFormClass(kind);
  }
  // A panel that is not embedded ignores the accepted flag: kind 2 always gets PPEenheid, also
  // with extra work, and BerekenSnel then counts that work inside the plan's own rows.
  if (kind == 2) return TResultatenPaneel::PPEenheid;
  if (heeftMeerwerk) return TResultatenPaneel::OffOrdMeerwerk;
  return ResultatenFormClass(kind);
}

TResultatenPaneel KiesResultatenPaneel(TProject& project, bool embedded) {
  // Time-and-material work overrules the calculation's kind and is passed on as 3, the value
  // ResultatenFormClass maps to OrdOrd.
  const int kind = project.IsRegiewerk() ? 3 : project.GetCalcSoort();
  return KiesResultatenPaneel(kind, project.HasMeerwerk(), project.GetMwAangenomen(), embedded);
}

// The switch has no default, so a compiler can warn when a new panel is not handled; Geen falls
// through to the empty name.
const char* ResultatenPaneelNaam(TResultatenPaneel paneel) {
  switch (paneel) {
    case TResultatenPaneel::OffOrd:
      return "TResultatenOffOrdForm";
    case TResultatenPaneel::OrdOrd:
      return "TResultatenOrdOrdForm";
    case TResultatenPaneel::OffOrdAangenomenMw:
      return "TresultatenOffOrdAangenomenMwForm";
    case TResultatenPaneel::OffOrdMeerwerk:
      return "TResultatenOffOrdMeerwerkForm";
    case TResultatenPaneel::PPEenheid:
      return "TresultatenPPEenheidForm";
    case TResultatenPaneel::PPEenheidMeerwerk:
      return "TResultatenPPEenheidMeerwerkForm";
    case TResultatenPaneel::PPEenheidAangenomenMeerwerk:
      return "TResultatenPPEenheidAangenomenMeerwerkForm";
    case TResultatenPaneel::Geen:
      break;
  }
  return "";
}

std::string ResultatenPaneelCaption(TResultatenPaneel paneel) {
  switch (paneel) {
    case TResultatenPaneel::OffOrd:
      return "Resultaten van ee project op basis van een offerte (zonder meerwerk)";
    case TResultatenPaneel::OrdOrd:
      return "Resultaten regiewerk";
    case TResultatenPaneel::OffOrdAangenomenMw:
      return "Resultaten project (Prijs per eenheid, aangenomen meerwerk)";
    case TResultatenPaneel::OffOrdMeerwerk:
      return "Resultaten van een project op basis van een offerte met meerwerk";
    case TResultatenPaneel::PPEenheid:
      return "Resultaten van project";
    case TResultatenPaneel::PPEenheidMeerwerk:
      return "Resultaten project (Prijs per eenheid met niet aangenomen meerwerk)";
    case TResultatenPaneel::PPEenheidAangenomenMeerwerk:
      return "Resultaten project (Prijs per eenheid met aangenomen meerwerk)";
    case TResultatenPaneel::Geen:
      break;
  }
  return "";
}

// These are the same three panels that BerekenResultaten sends to BerekenSnel, so a new quick
// panel has to be added in both places.
bool IsSnelResultatenPaneel(TResultatenPaneel paneel) {
  return paneel == TResultatenPaneel::PPEenheid || paneel == TResultatenPaneel::PPEenheidMeerwerk ||
         paneel == TResultatenPaneel::PPEenheidAangenomenMeerwerk;
}

namespace {

// Index 0 holds the purchase side (cost) and index 1 the sale side; the calculations below depend
// on this order throughout.
TVerbruikTotalen LeesTotalen(TBaseVerbruikHandler& h) {
  TVerbruikTotalen t;
  for (int k = 0; k < 2; ++k) {
    t.personeel[k] = h.GetTotaalPersoneel(k);
    t.artikel[k] = h.GetTotaalArtikel(k);
    t.algemeen[k] = h.GetTotaalAlgemeen(k);
    t.naKorting[k] = h.GetTotaalNaKorting(k);
  }
  return t;
}

// Sets a value, replacing one of the same name, so that a panel that shows a
// label differently from its base keeps one entry.
class TResultatenSchrijver {
 public:
  explicit TResultatenSchrijver(TResultaten& r) : r_(r) {}
  // The search by name is linear over a short list. An empty hint leaves the existing one in
  // place, so an amount can be replaced without losing its explanation.
  void Bedrag(const std::string& naam, TMoney bedrag, const std::string& hint = {}) {
    for (TResultaatBedrag& b : r_.bedragen)
      if (b.naam == naam) {
        b.bedrag = bedrag;
        if (!hint.empty()) b.hint = hint;
        return;
      }
    r_.bedragen.push_back({naam, bedrag, hint});
  }
  // Does nothing for a name that has no amount yet, so it must come after the Bedrag call for that
  // label.
  void Hint(const std::string& naam, const std::string& hint) {
    for (TResultaatBedrag& b : r_.bedragen)
      if (b.naam == naam) b.hint = hint;
  }
  void Percentage(const std::string& naam, TMoney waarde, TMoney basis, const std::string& hint) {
    for (TResultaatPercentage& p : r_.percentages)
      if (p.naam == naam) {
        // Replaces the whole entry, so here an empty hint does overwrite the old one, unlike in
        // Bedrag.
        p = {naam, waarde, basis, hint};
        return;
      }
    r_.percentages.push_back({naam, waarde, basis, hint});
  }
  // Drops what was written so far; percentages a panel wants to keep must be written after this
  // call.
  void ZonderPercentages() { r_.percentages.clear(); }

 private:
  TResultaten& r_;
};

// Shows how a purchase total is made up: the order's part, the extra work's part and their sum.
// The kind is capitalised only where it starts a line.
std::string InkoopHint(const std::string& soort, TMoney order, TMoney meerwerk) {
  return Format(
      "%s inkoop voor de calculatie: %s\n%s inkoop voor het meerwerk: %s\nTotale %s "
      "inkoop voor dit project: %s",
      CapitalizeFirst(soort), MoneyToStr(order), CapitalizeFirst(soort), MoneyToStr(meerwerk),
      soort, MoneyToStr(order + meerwerk));
}

void BerekenOfferte(TResultatenPaneel paneel, const TResultatenInvoer& in, TResultaten& r) {
  TResultatenSchrijver w(r);
  const TVerbruikTotalen& o = in.order;
  const TVerbruikTotalen& mw = in.meerwerk;
  // Only this panel mixes the extra work into the columns. For OffOrdAangenomenMw it stays out
  // here and is added in the block at the end, so that it is not counted twice.
  const bool metMeerwerk = paneel == TResultatenPaneel::OffOrdMeerwerk;
  const TMoney loonPlan = in.calcLoon;
  const TMoney matPlan = in.calcMateriaal;
  const TMoney loonReal = o.personeel[0] + (metMeerwerk ? mw.personeel[0] : 0);
  const TMoney matReal = o.artikel[0] + (metMeerwerk ? mw.artikel[0] : 0);
  const TMoney algReal = o.algemeen[0] + (metMeerwerk ? mw.algemeen[0] : 0);
  // Each row's profit is its plan (and extra work) less its cost, so that
  // the profits add up to the total profit as the other columns add up to
  // theirs: the surcharges at the sale price they are planned at, less the
  // discount (the surcharges' purchase price left 3,15 of 71,18 out).
  TMoney loonDiff = loonPlan - loonReal;
  TMoney matDiff = matPlan - matReal;
  TMoney algDiff = in.toeslag[1] - in.korting - algReal;
  if (metMeerwerk) {
    loonDiff += mw.personeel[1];
    matDiff += mw.artikel[1];
    algDiff += mw.algemeen[1];
  }
  // The three row profits add up to totDiff. With labour 100, material 50, surcharges 20, discount
  // 10 and costs of 60, 30 and 5, the rows give 40, 20 and 5; the plan is 160, the cost 95 and the
  // profit 65.
  const TMoney totPlan = loonPlan + matPlan - in.korting + in.toeslag[1];
  const TMoney totReal = loonReal + matReal + algReal;
  const TMoney mwVerkoop = mw.personeel[1] + mw.artikel[1] + mw.algemeen[1];
  const TMoney totDiff = totPlan - totReal + (metMeerwerk ? mwVerkoop : 0);

  w.Bedrag("lblLoonPlan", loonPlan, "Loon calculatie verkoop");
  w.Bedrag("lblMateriaalPlan", matPlan, "Materiaal calculatie verkoop");
  w.Bedrag("lblLoonReal", loonReal, "Loon inkoop");
  w.Bedrag("lblMateriaalReal", matReal, "Materiaal, inkoop");
  w.Bedrag("lblAlgemeenReal", algReal, "Algemene kosten, inkoop");
  w.Bedrag("lblLoonDiff", loonDiff, "Loon verkoop - loon inkoop");
  w.Bedrag("lblMateriaalDiff", matDiff, "Materiaal verkoop - materiaal inkoop");
  w.Bedrag("lblAlgemeenDiff", algDiff,
           "Restwinst (= toeslagen uit cacluatie - korting - algemene kosten inkoop)");
  w.Bedrag("lblTotPlan", totPlan, "Aanbiedingbedrag (totaal calculatie)");
  w.Bedrag("lblTotReal", totReal, "Totale kosten inkoop");
  w.Bedrag("lblTotDiff", totDiff, "Totale winst");
  w.Bedrag("lblKorting", in.korting, "Gegeven korting");
  w.Bedrag("lblToeslagen", in.toeslag[1],
           "Aanvulling op de calculatie bijvoorbeeld klimtoeslag, huur steiger enz.");
  // Zero for the other panels, so that the percentages below take in extra work exactly when the
  // cost they are set against does.
  const TMoney mwLoon = metMeerwerk ? mw.personeel[1] : 0;
  const TMoney mwMat = metMeerwerk ? mw.artikel[1] : 0;
  const TMoney mwAlg = metMeerwerk ? mw.algemeen[1] : 0;
  // The writer gets the sale value and the cost it is measured against; no percentage is worked
  // out here.
  w.Percentage("percLoon", loonPlan + mwLoon, loonReal, "Winstpercentage op de loonkosten");
  w.Percentage("percMateriaal", matPlan + mwMat, matReal, "Winstpercentage op de materiaalkosten");
  w.Percentage("percAlgemeen", in.toeslag[1] - in.korting + mwAlg, algReal,
               "Winstpercentage op de algemene kosten, toeslagen en korting");
  w.Percentage("percTotaal", totPlan + (metMeerwerk ? mwVerkoop : 0), totReal,
               "Totaal winstpercentage");

  // The amounts exist by now, so these calls swap the general hints for ones that mention the
  // extra work, and add its sale column.
  if (metMeerwerk) {
    w.Hint("lblLoonReal", InkoopHint("loonkosten", o.personeel[0], mw.personeel[0]));
    w.Hint("lblMateriaalReal", InkoopHint("materiaalkosten", o.artikel[0], mw.artikel[0]));
    w.Hint("lblAlgemeenReal", InkoopHint("algemene kosten", o.algemeen[0], mw.algemeen[0]));
    w.Bedrag("lblLoonMeerwerk", mw.personeel[1], "Loon voor het meerwerk, verkoop");
    w.Bedrag("lblMateriaalMeerwerk", mw.artikel[1], "Materiaal voor het meerwerk, verkoop");
    w.Bedrag("lblAlgemeenMeerwerk", mw.algemeen[1], "Algemene kosten voor het meerwerk, verkoop");
    w.Bedrag("lblTotMeerwerk", mwVerkoop, "Totale kosten voor het meerwerk, verkoop");
    w.Hint("lblLoonDiff", "Loonkosten verkoop - loonkosten inkoop");
    w.Hint("lblTotPlan", "Aanbiedingbedrag calculatie");
    w.Hint("lblTotReal", "Totale kosten inkoop voor calculatie en meerwerk");
    w.Hint("lblToeslagen",
           "Aanvulling op de calculatie bijvoorbeeld klimtoeslag, huur steiger, etc.");
  }

  if (paneel == TResultatenPaneel::OffOrdAangenomenMw) {
    // The four percentages above do not belong on this panel; the single one over the whole
    // project is written below.
    w.ZonderPercentages();
    // The profit on accepted extra work is the agreed amount less its purchase cost, whatever its
    // sale total is: accepted for 500 with costs of 400 gives 100.
    const TMoney mwKosten = mw.personeel[0] + mw.artikel[0] + mw.algemeen[0];
    const TMoney mwWinst = in.aangenomenBedrag - mwKosten;
    w.Bedrag("lblAangenomenMw", in.aangenomenBedrag, "Bedrag waarvoor het meerwerk is aangenomen");
    w.Bedrag("lblMwLoon", mw.personeel[0], "Loon voor het meerwerk, inkoop");
    w.Bedrag("lblMwMateriaal", mw.artikel[0], "Materiaal voor het meerwerk, inkoop");
    w.Bedrag("lblMwAlgemeen", mw.algemeen[0], "Algemene kosten meerwerk, inkoop");
    w.Bedrag("lblMwTotaal", mwKosten,
             "Totaal door de schilder betaalde kosten (loon, materiaal en algemene kosten)");
    w.Bedrag("lblMwWinst", mwWinst, "Winst op alleen het meerwerk");
    // totPlan and totReal hold the calculation only on this panel, so both sides of the extra work
    // are added here.
    w.Percentage("lblPercTotWinst", totPlan + in.aangenomenBedrag, totReal + mwKosten,
                 "Winstpercentage over het hele project (calculatie + meerwerk)");
    // Adds up to the same profit as the value less the base of the percentage above.
    w.Bedrag("lblTotWinst", totDiff + mwWinst, "Totale winst op de caclulatie + meerwerk");
    // From here on only hints change; the amounts written earlier stay as they are.
    w.Hint("lblLoonPlan", "Loon calculatie verkoop ");
    w.Hint("lblLoonDiff", "Winst op het loon uit de calcualtie");
    w.Hint("lblMateriaalDiff", "Winst op het materiaal uit de calculatie");
    w.Hint("lblAlgemeenDiff",
           "Winst op toeslagen van de calculatie (= toeslagen uit cacluatie - korting - algemene "
           "kosten inkoop)");
    w.Hint("lblTotDiff",
           "Winst op de calculatie (totaalbedrag calculatie - door de schilder gemaakte kosten)");
  }
}

// Plan and cost both come from the order's consumption, sale side against purchase side. The
// calculation's figures, the discount and the extra work are not read, so a project without a
// calculation works too.
void BerekenRegie(const TResultatenInvoer& in, TResultaten& r) {
  TResultatenSchrijver w(r);
  const TVerbruikTotalen& o = in.order;
  const TMoney loonPlan = o.personeel[1], matPlan = o.artikel[1], algPlan = o.algemeen[1];
  const TMoney loonReal = o.personeel[0], matReal = o.artikel[0], algReal = o.algemeen[0];
  const TMoney verkoop = loonPlan + matPlan + algPlan;
  const TMoney inkoop = loonReal + matReal + algReal;
  w.Bedrag("lblLoonPlan", loonPlan, "Loon verkoop");
  w.Bedrag("lblMateriaalPlan", matPlan, "Materiaal verkoop");
  w.Bedrag("lblLoonReal", loonReal, "Loonkosten inkoop");
  w.Bedrag("lblMateriaalReal", matReal, "Materiaal inkoop");
  w.Bedrag("lblAlgemeenReal", algReal, "Algemene kosten inkoop");
  w.Bedrag("lblLoonDiff", loonPlan - loonReal, "Loon verkoop - loon inkoop");
  w.Bedrag("lblMateriaalDiff", matPlan - matReal, "Materiaal verkoop - materiaal inkoop");
  w.Bedrag("lblAlgemeenDiff", algPlan - algReal,
           "Algemene kosten verkoop - algemene kosten inkoop");
  // The total profit is named lblTotaalDiff here, whereas the other calculations use lblTotDiff; a
  // lookup by name must use the right one for the panel.
  w.Bedrag("lblTotaalDiff", verkoop - inkoop, "Totaal verkoop - totaal inkoop");
  w.Bedrag("lblAlgemeenPlan", algPlan, "Algemene kosten verkoop");
  w.Percentage("percLoon", loonPlan, loonReal, "Winstpercentage op het loon");
  w.Percentage("percMateriaal", matPlan, matReal, "Winstpercentage op het materiaal");
  w.Percentage("percAlgemeen", algPlan, algReal, "Winstpercentage op de algemene kosten");
  w.Percentage("percTotaal", verkoop, inkoop, "Winstpercentage op het hele project ");
  w.Bedrag("lblTotPlan", verkoop, "Totaal bedrag verkoop");
  w.Bedrag("lblTotReal", inkoop, "Totale kosten inkoop");
}

// The plan is known only as totals, with and without surcharges, so the profit is given for the
// whole and not per row as in BerekenOfferte.
void BerekenSnel(TResultatenPaneel paneel, const TResultatenInvoer& in, TResultaten& r) {
  TResultatenSchrijver w(r);
  const TVerbruikTotalen& o = in.order;
  const TVerbruikTotalen& mw = in.meerwerk;
  // The cost of the extra work is counted on all three quick panels, also on the one without a
  // column for it.
  const TMoney loonReal = mw.personeel[0] + o.personeel[0];
  const TMoney matReal = mw.artikel[0] + o.artikel[0];
  const TMoney algReal = mw.algemeen[0] + o.algemeen[0];
  // The amount including surcharges less the discount, still without extra work.
  const TMoney totPlan = in.calcTotaalBedragToeslagen - in.korting;
  const TMoney totReal = loonReal + matReal + algReal;
  // The extra work counts in the plan of the profit as it does in the base
  // of its percentage: at the amount it was accepted for, or at its sale
  // total. Where the panel has no column of its own for it, it stands in
  // the plan's "Uren + materiaal" and total, so that the plan's rows add up
  // to its total (they counted it in the one and not in the other).
  const bool aangenomen = paneel == TResultatenPaneel::PPEenheidAangenomenMeerwerk;
  const TMoney meerwerk = aangenomen ? in.aangenomenBedrag : mw.naKorting[1];
  const TMoney plan = totPlan + meerwerk;
  // PPEenheid is the one quick panel that has no column of its own for the extra work.
  const bool eigenKolom = paneel != TResultatenPaneel::PPEenheid;
  w.Bedrag("lblLoonReal", loonReal);
  w.Bedrag("lblMateriaalReal", matReal);
  w.Bedrag("lblAlgemeenReal", algReal);
  // With 1000 including surcharges, a discount of 50 and extra work of 200, PPEenheid shows 1150
  // and the other two show 950. The profit and the percentage below use 1150 in all cases.
  w.Bedrag("lblTotPlan", eigenKolom ? totPlan : plan);
  w.Bedrag("lblTotReal", totReal);
  w.Bedrag("lblTotDiff", plan - totReal);
  w.Percentage("lblPercTotalen", plan, totReal, "");
  // Continuing that example with 900 before surcharges: PPEenheid shows 1100 here, 100 surcharges
  // and 50 discount, which comes to the 1150 of its total.
  w.Bedrag("lblLoonMatPlan", in.calcTotaalGeenToeslagen + (eigenKolom ? 0 : meerwerk));
  w.Bedrag("lblToeslagenPlan", in.calcTotaalBedragToeslagen - in.calcTotaalGeenToeslagen);
  w.Bedrag("lblKortingPlan", in.korting);
  if (paneel == TResultatenPaneel::PPEenheidMeerwerk) {
    w.Bedrag("lblLoonMeerwerk", mw.personeel[1]);
    w.Bedrag("lblMateriaalMeerwerk", mw.artikel[1]);
    w.Bedrag("lblAlgemeenMeerwerk", mw.algemeen[1]);
    w.Bedrag("lblTotMeerwerk", mw.personeel[1] + mw.artikel[1] + mw.algemeen[1]);
  } else if (paneel == TResultatenPaneel::PPEenheidAangenomenMeerwerk) {
    w.Bedrag("lblAangenomenMeerwerk", in.aangenomenBedrag);
    // On this panel the label holds the calculation's total plus the accepted amount, 950 + 200 =
    // 1150 in the example, while on PPEenheidMeerwerk it is the extra work alone.
    w.Bedrag("lblTotMeerwerk", totPlan + in.aangenomenBedrag);
  }
}

}  // namespace

// Reads everything the calculations need in one go. The project must have an order, otherwise the
// assertion raises; extra work and a calculation may be absent, and their fields then keep their
// initial values.
TResultatenInvoer LeesResultatenInvoer(TProject& project) {
  TResultatenInvoer in;
  TOrder* order = project.GetOrder();
  ZYL_ASSERT(order != nullptr, "resultaten van een project zonder verbruik");
  in.order = LeesTotalen(*order);
  if (TMeerWerk* mw = project.GetMeerWerk()) in.meerwerk = LeesTotalen(*mw);
  // A time-and-material project plans with its consumption, not with a
  // calculation; it may have none.
  if (TBaseCalc* calc = project.GetCalcOf()) {
    // The labour figure already contains the passed-on surcharges; the ones given as amounts are
    // read separately into toeslag, and BerekenOfferte adds these as their own row.
    in.calcLoon = calc->GetArbeidsKosten(1, DoorberekendeToeslagen);
    in.calcMateriaal = calc->GetMatKosten(1);
    // Two totals of the same calculation that differ only in the surcharge filter; BerekenSnel
    // takes their difference as the surcharges of the plan.
    in.calcTotaalGeenToeslagen = calc->GetTotaalKosten(1, GeenToeslagen);
    in.calcTotaalBedragToeslagen = calc->GetTotaalKosten(1, BedragToeslagen);
    in.toeslag[0] = calc->ToeslagBedrag(0);
    in.toeslag[1] = calc->ToeslagBedrag(1);
  }
  in.korting = project.GetKorting();
  in.aangenomenBedrag = project.GetMwAangenomenBedrag();
  return in;
}

// Answers a pointer into the list, or null when the panel has no such label. It is valid only as
// long as the result exists and its list is not changed.
const TResultaatBedrag* TResultaten::Bedrag(const std::string& naam) const {
  for (const TResultaatBedrag& b : bedragen)
    if (b.naam == naam) return &b;
  return nullptr;
}

const TResultaatPercentage* TResultaten::Percentage(const std::string& naam) const {
  for (const TResultaatPercentage& p : percentages)
    if (p.naam == naam) return &p;
  return nullptr;
}

// Each panel goes to exactly one calculation; Geen yields a result without any entries.
TResultaten BerekenResultaten(TResultatenPaneel paneel, const TResultatenInvoer& invoer) {
  TResultaten r;
  switch (paneel) {
    case TResultatenPaneel::OffOrd:
    case TResultatenPaneel::OffOrdAangenomenMw:
    case TResultatenPaneel::OffOrdMeerwerk:
      BerekenOfferte(paneel, invoer, r);
      break;
    case TResultatenPaneel::OrdOrd:
      BerekenRegie(invoer, r);
      break;
    case TResultatenPaneel::PPEenheid:
    case TResultatenPaneel::PPEenheidMeerwerk:
    case TResultatenPaneel::PPEenheidAangenomenMeerwerk:
      BerekenSnel(paneel, invoer, r);
      break;
    case TResultatenPaneel::Geen:
      break;
  }
  return r;
}

// The difference as a percentage of the base, with one decimal: 118 against 100 gives 18.0. A base
// of zero has no percentage, so it gives asterisks and is not marked negative.
TPercentageTekst PercentDiffTekst(TMoney value, TMoney base) {
  float change = 0;
  if (base != 0)
    change =
        static_cast<float>(static_cast<double>(value - base) * 100 / static_cast<double>(base));
  TPercentageTekst t;
  t.negatief = change < 0;
  // Beyond 1000 percent either way the number gives way to asterisks, while exactly 1000 is still
  // shown. The negative mark is set before this test and so also holds for a loss too large to
  // print.
  if (base == 0 || std::fabs(change) > 1000)
    t.tekst = "*********";
  else
    t.tekst =
        FormatMoneyPadded(5, 1, false, static_cast<TMoney>(std::llround(change * 10)) * 1000) + "%";
  return t;
}

// One step towards the target height: a tenth of the remaining distance plus 1, so the movement
// slows down near the end. Folding in from 200 to 100 gives 189. The step is never larger than the
// distance left, and at a distance of 1 it is exactly 1, so the target is reached without
// overshooting.
int ResultatenPaneelStap(int hoogte, int doel, bool uitklappen) {
  const int diff = hoogte - doel;
  const int stap = std::abs(diff) / 10 + 1;
  if (!uitklappen && diff > 0) return hoogte - stap;
  if (uitklappen && diff < 0) return hoogte + stap;
  // At the target, or already past it in the asked direction, the height stays the same, which a
  // caller can take as the sign to stop.
  return hoogte;
}
