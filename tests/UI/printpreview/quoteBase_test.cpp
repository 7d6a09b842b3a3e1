// The quote base's blocks as the customer reads them, through a small quote
// of the tests on the demo project: the quote-total phrase, "Totalen hele
// project" with and without VAT (also at 0 %) and a discount of either
// sign, the totals blocks of elements of quantity 1 and more, and a line's
// deviations from its system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTextBlock>
#include <functional>

#include "All/zylMoney.h"
#include "UI/printpreview/printPrevBaseOfferteFormU.h"
#include "classes/bewerkingU.h"
#include "classes/calcU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"
#include "classes/toeslagU.h"
#include "documents/rtfDocument.h"
#include "offerteAlineas.h"
#include "previewFixture.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class TProefOfferte : public TprintPrevBaseOfferteForm {
 public:
  std::function<void(TProefOfferte&)> body;
  void PaintQuoteLines() override {
    if (body) body(*this);
  }
};

// A paragraph of the filled document: its text, whether its first and all
// its visible text is bold, whether its last visible text is underlined,
// its tab stops.
class QuoteBase : public TPreviewTest {
 protected:
  QuoteBase() {
    letter.SetName("Offerte van de proef");
    letter.SetTeksten(
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Totaal: "
         "{\\field{\\*\\fldinst MERGEFIELD OfferteEindbedrag}{\\fldrslt x}}\\par "
         "{\\field{\\*\\fldinst MERGEFIELD Offerteregels}{\\fldrslt x}}\\par "
         "Einde\\par}",
         "{\\rtf1\\ansi Voorwaarden\\par}"});
    calc = static_cast<TCalc*>(project->GetCalc());
  }
  // Runs the quote with the VAT answer; answers its paragraphs.
  std::vector<TOfferteAlinea> Toon(bool btw, const std::function<void(TProefOfferte&)>& body = {}) {
    TProefOfferte form;
    form.body = body;
    std::vector<TOfferteAlinea> alineas;
    runner.Then([btw](QDialog& d) {
      auto* box = d.findChild<QCheckBox*>(QStringLiteral("cbBTW"));
      ASSERT_NE(box, nullptr);
      box->setChecked(btw);
      d.accept();
    });
    runner.Then([&](QDialog&) {
      alineas = OfferteAlineas(*form.Document());
      form.SetModified(false);
      form.Actie("actSluit")->trigger();
    });
    form.Execute(project.get(), &letter);
    return alineas;
  }
  static const TOfferteAlinea* Met(const std::vector<TOfferteAlinea>& alineas,
                                   const std::string& stuk) {
    for (const TOfferteAlinea& a : alineas)
      if (a.tekst.find(stuk) != std::string::npos) return &a;
    return nullptr;
  }
  static std::vector<std::string> Teksten(const std::vector<TOfferteAlinea>& alineas) {
    std::vector<std::string> t;
    for (const TOfferteAlinea& a : alineas)
      t.push_back(a.tekst);
    return t;
  }

  TOfferteBrief letter;
  TCalc* calc = nullptr;
};

TEST_F(QuoteBase, TheQuoteTotalPhrase) {
  struct Case {
    bool btw;
    TMoney perc;
    const char* staart;
  } cases[] = {{true, 21 * MoneyScale, " (inclusief 21% BTW)"},
               {true, 175000, " (inclusief 17,5% BTW)"},
               {true, 0, " (BTW verlegd)"},
               {false, 21 * MoneyScale, " (excl. BTW)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.staart);
    project->SetBtwPerc(c.perc);
    const TMoney excl = calc->GetTotaalExclBtw(1);
    const std::string bedrag = MoneyToStr(c.btw ? calc->InclBtw(excl) : excl);
    const auto alineas = Toon(c.btw);
    EXPECT_THAT(Teksten(alineas), Contains("Totaal: " + bedrag + c.staart));
  }
}

TEST_F(QuoteBase, TheWholeProjectsTotals) {
  struct Case {
    const char* naam;
    bool btw;
    TMoney perc;
    TMoney korting;
    const char* reden;
    const char* kortingRegel;  // label ... sign and amount
    const char* btwLabel;      // "" no VAT row
  } cases[] = {
      {"VAT on, a discount with its reason", true, 21 * MoneyScale, 15 * MoneyScale, "vaste klant",
       "vaste klant\t- 15,00", "BTW (21 %)"},
      {"VAT shifted, a negative discount rounds up", true, 0, -15 * MoneyScale, "",
       "Afronding\t+ 15,00", "BTW (verlegd)"},
      {"without VAT", false, 21 * MoneyScale, 15 * MoneyScale, "", "Korting\t- 15,00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.naam);
    project->SetBtwPerc(c.perc);
    calc->SetKorting(c.korting);
    calc->SetRedenKorting(c.reden);
    const TMoney excl = calc->GetTotaalExclBtw(1);
    const TMoney btw = calc->GetBtwBedrag(1);
    const auto alineas = Toon(c.btw, [](TProefOfferte& f) { f.PaintProjectTotals(); });
    const TOfferteAlinea* titel = Met(alineas, "Totalen hele project");
    ASSERT_NE(titel, nullptr);
    EXPECT_TRUE(titel->vet);
    EXPECT_NE(Met(alineas, "Loonkosten\t"), nullptr);
    EXPECT_NE(Met(alineas, "Bouwplaatsfactoren\t" + MoneyToStr(calc->BouwplaatsToeslag(1))),
              nullptr);
    const TOfferteAlinea* korting = Met(alineas, c.kortingRegel);
    ASSERT_NE(korting, nullptr) << c.kortingRegel;
    // The last row before the totals carries the underline.
    EXPECT_TRUE(korting->onderstreept);
    // The block's last row: the total, every cell bold.
    auto laatste = std::find_if(alineas.rbegin(), alineas.rend(), [](const TOfferteAlinea& a) {
      return a.tekst.find("\tTotaal\t") != std::string::npos;
    });
    ASSERT_NE(laatste, alineas.rend());
    EXPECT_TRUE(laatste->vet);
    if (*c.btwLabel != 0) {
      EXPECT_EQ(laatste->tekst, "\tTotaal\t" + MoneyToStr(excl + btw));
      const TOfferteAlinea* btwRegel = Met(alineas, std::string("\t") + c.btwLabel + "\t");
      ASSERT_NE(btwRegel, nullptr);
      EXPECT_EQ(btwRegel->tekst, std::string("\t") + c.btwLabel + "\t" + MoneyToStr(btw));
      EXPECT_TRUE(btwRegel->onderstreept);
      // A tab stop for the middle column and one for the amount, at 40 %
      // and to the right of 80 % of the text width.
      ASSERT_EQ(btwRegel->tabs.size(), 2u);
      EXPECT_LT(btwRegel->tabs[0], btwRegel->tabs[1]);
      // The amount without VAT stands alone, its word left out.
      EXPECT_THAT(Teksten(alineas), Contains("\t" + MoneyToStr(excl)));
    } else {
      EXPECT_EQ(laatste->tekst, "\tTotaal\t" + MoneyToStr(excl));
      EXPECT_EQ(Met(alineas, "BTW ("), nullptr);
    }
  }
}

TEST_F(QuoteBase, TotalsBlocksOfElementsOfOneAndMore) {
  const auto alineas = Toon(false, [](TProefOfferte& f) {
    TCalc* c = f.GetFullCalc();
    for (int i = 0; i < c->HoofdProjectdeelCount(); ++i) {
      THoofdProjectdeelWrapper w(c->GetHoofdProjectdeel(i));
      f.PaintPartTotals(w, true);
    }
  });
  // Main part 1 (quantity 1) with its amount surcharges; main part 2 counts 2.
  const TOfferteAlinea* een = Met(alineas, "Hoofddeel 1");
  ASSERT_NE(een, nullptr);
  EXPECT_EQ(een->tekst, "Hoofddeel 1");
  EXPECT_TRUE(een->vet);
  EXPECT_NE(Met(alineas, "Toeslag(en) op Hoofddeel 1"), nullptr);
  EXPECT_NE(Met(alineas, "% van de materiaalkosten a "), nullptr);
  EXPECT_NE(Met(alineas, "Hoofddeel 2 (per stuk)"), nullptr);
  THoofdProjectdeel* twee = calc->GetHoofdProjectdeel(1);
  const TOfferteAlinea* perStuk = Met(alineas, "Totaal (per stuk)");
  ASSERT_NE(perStuk, nullptr);
  EXPECT_EQ(perStuk->tekst,
            "Totaal (per stuk)\t" + twee->TotaalKostenPerStukAsString(1, DoorberekendeToeslagen));
  const TOfferteAlinea* factor = Met(alineas, "Totaal met factor (2x)");
  ASSERT_NE(factor, nullptr);
  EXPECT_TRUE(factor->eersteVet);
  EXPECT_FALSE(factor->vet);
  EXPECT_THAT(factor->tekst, HasSubstr(twee->TotaalKostenTotaalAsString(1, BedragToeslagen)));
}

TEST_F(QuoteBase, OneMainPartWithoutSurchargesHasNoBlock) {
  project = MaakDemoProject(ZylSession(), 1, 1, 1);
  calc = static_cast<TCalc*>(project->GetCalc());
  THoofdProjectdeel* enige = calc->GetHoofdProjectdeel(0);
  for (int i = calc->ToeslagCount() - 1; i >= 0; --i)
    if (calc->GetToeslag(i)->GetDoel() == enige) calc->RemoveToeslag(calc->GetToeslag(i), false);
  auto alineas = Toon(false, [](TProefOfferte& f) {
    THoofdProjectdeelWrapper w(f.GetFullCalc()->GetHoofdProjectdeel(0));
    f.PaintPartTotals(w, true);
    TProjectdeelWrapper d(f.GetFullCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0));
    f.PaintPartTotals(d, true);
  });
  EXPECT_EQ(Met(alineas, "Hoofddeel 1"), nullptr);
  // A project part always has its block.
  EXPECT_NE(Met(alineas, "Deel 1.1"), nullptr);
}

TEST_F(QuoteBase, ALinesDeviationsFromItsSystem) {
  auto* deel = static_cast<Tprojectdeel*>(calc->GetHoofdProjectdeel(0)->GetProjectdeel(0));
  TProjectDeelRegel* eerste = deel->GetRegel(0);
  TProjectDeelRegel* tweede = deel->GetRegel(1);
  // The second line uses its system completely: every operation from it.
  TSysteem* systeem = eerste->FirstSysteem();
  ASSERT_NE(systeem, nullptr);
  for (int i = 0; i < tweede->BewerkingCount(); ++i)
    tweede->GetBewerking(i)->SetSysteem(systeem);
  while (tweede->LosseBewerkingCount() > 0)
    tweede->RemoveLosseBewerking(tweede->GetLosseBewerking(0), false);
  bool compleet1 = true, compleet2 = false;
  const auto alineas = Toon(false, [&](TProefOfferte& f) {
    TRtfTablePainter* p = f.GetTablePainter();
    p->SetColCount(1);
    p->FitToPage();
    compleet1 = f.PaintSystemDeviations(eerste);
    compleet2 = f.PaintSystemDeviations(tweede);
    f.PaintTable(true);
  });
  EXPECT_FALSE(compleet1);
  EXPECT_TRUE(compleet2);
  // The first line has operations 2 and 3 and its loose operations without
  // system, and misses 2 and 3 from the system.
  auto naam = [](TconcrBewerking* b) {
    return "- " + CapitalizeFirst(b->GetBewerking()->GetName());
  };
  const std::string naam2 = naam(eerste->GetBewerking(1));
  std::vector<std::string> extra = {naam2, naam(eerste->GetBewerking(2))};
  for (int i = 0; i < eerste->LosseBewerkingCount(); ++i)
    extra.push_back(naam(eerste->GetLosseBewerking(i)));
  extra.push_back("");
  const std::vector<std::string> teksten = Teksten(alineas);
  const auto plus =
      std::find(teksten.begin(), teksten.end(),
                "(+) Extra bewerkingen t.o.v. het systeem " + systeem->GetCode() + ":");
  ASSERT_NE(plus, teksten.end());
  ASSERT_LT(plus + static_cast<long>(extra.size()), teksten.end());
  EXPECT_EQ(std::vector<std::string>(plus + 1, plus + 1 + static_cast<long>(extra.size())), extra);
  const auto min =
      std::find(teksten.begin(), teksten.end(),
                "(-) Ontbrekende bewerkingen t.o.v. het systeem " + systeem->GetCode() + ":");
  ASSERT_NE(min, teksten.end());
  EXPECT_EQ(*(min + 1), naam2);
  // The complete line lists nothing: one list of each.
  EXPECT_EQ(std::count(teksten.begin(), teksten.end(), *plus), 1);
}

TEST_F(QuoteBase, QuickCalculationsTotals) {
  struct Case {
    int soort;
    const char* regel;  // the row that differs from a full calculation
  } cases[] = {{1, "Materiaalkosten\t"}, {2, "Basiskosten\t"}};
  // The demo's quick calculations have site factors, surcharges and a
  // discount.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soort);
    project = MaakSnelDemoProject(ZylSession(), c.soort);
    TBaseCalc* snel = project->GetCalc();
    const auto alineas = Toon(false, [](TProefOfferte& f) { f.PaintProjectTotals(); });
    if (c.soort == 1) {
      // Hours: material as a percentage of the labour, and the amount that
      // makes, which the total adds.
      const TMoney loon = snel->GetArbeidsKosten(1, DoorberekendeToeslagen);
      const TOfferteAlinea* mat = Met(alineas, "Materiaalkosten\t");
      ASSERT_NE(mat, nullptr);
      EXPECT_EQ(mat->tekst, "Materiaalkosten\t" +
                                MoneyToStrDec(true, 1, project->GetPercMatKosten()) +
                                "% van de loonkosten a " + MoneyToStr(loon) + "\t" +
                                MoneyToStr(MoneyPercentage(loon, project->GetPercMatKosten())));
    } else {
      // Price per unit: the price lines, the surcharges and the discount
      // make the total; no site factor, which this calculation never charges.
      EXPECT_NE(
          Met(alineas, "Basiskosten\t" + MoneyToStr(snel->GetTotaalExclBtw(1) + snel->GetKorting() -
                                                    snel->ToeslagBedrag(1))),
          nullptr);
      EXPECT_EQ(Met(alineas, "Loonkosten\t"), nullptr);
      EXPECT_EQ(Met(alineas, "Bouwplaatsfactoren\t"), nullptr);
    }
    EXPECT_NE(Met(alineas, "\tTotaal\t" + MoneyToStr(snel->GetTotaalExclBtw(1))), nullptr);
  }
}

TEST_F(QuoteBase, ProjectSurchargesSystemsAndAmountRows) {
  TProjectDeelRegel* regel =
      static_cast<Tprojectdeel*>(calc->GetHoofdProjectdeel(1)->GetProjectdeel(1))->GetRegel(1);
  TSysteem* systeem = regel->FirstSysteem();
  ASSERT_NE(systeem, nullptr);
  systeem->SetLangtekst("Eerste laag\r\nTweede laag");
  bool opCalc = false;
  const auto alineas = Toon(false, [&](TProefOfferte& f) {
    opCalc = f.PaintProjectSurcharges(true);
    TRtfTablePainter* p = f.GetTablePainter();
    p->Clear();
    p->SetColCount(6);
    p->SetHasHeader(false);
    p->FitToPage();
    TProjectdeelWrapper deel(regel->GetProjectdeel());
    f.PaintQuoteRow("Regel", deel, regel);
    f.PaintQuoteRow("Deel", deel, regel->GetProjectdeel());
    f.PaintTable(true);
    f.PaintSysteembeschrijvingen();
  });
  EXPECT_TRUE(opCalc);
  // The fixed amount on the whole project, and its total.
  const TOfferteAlinea* titel = Met(alineas, "Toeslagen op het hele project");
  ASSERT_NE(titel, nullptr);
  EXPECT_TRUE(titel->vet);
  EXPECT_NE(Met(alineas, "vast bedrag\t125,00"), nullptr);
  EXPECT_NE(Met(alineas, "Totaal\t125,00"), nullptr);
  // A line counts once with its measures; its part of quantity 2 twice,
  // without measures.
  ASSERT_EQ(regel->GetProjectdeel()->GetAantal(), 2);
  float aantal = 0;
  int64_t omtrek = 0, oppervlak = 0;
  bool heeftOppervlak = false, heeftOmtrek = false;
  regel->GetAfmetingen(aantal, omtrek, oppervlak, heeftOppervlak, heeftOmtrek);
  auto rij = [](const std::string& label, double factor,
                std::vector<std::pair<bool, TMoney>> waarden) {
    std::string tekst = label;
    // A row starting with empty cells keeps one tab before its first text.
    for (auto [toon, waarde] : waarden) {
      const std::string cel =
          TprintPrevBaseOfferteForm::FormatAmountFactor(toon, false, factor, waarde);
      if (cel.empty() && tekst == label) continue;
      tekst += "\t" + cel;
    }
    return tekst;
  };
  TCalcElt* deelElt = regel->GetProjectdeel();
  const TMoney loon = regel->GetArbeidsKosten(1, DoorberekendeToeslagen);
  const TMoney mat = regel->GetMatKosten(1);
  const TMoney deelLoon = deelElt->GetArbeidsKosten(1, DoorberekendeToeslagen);
  const TMoney deelMat = deelElt->GetMatKosten(1);
  EXPECT_THAT(Teksten(alineas), Contains(rij("Regel", 1,
                                             {{heeftOmtrek, omtrek},
                                              {heeftOppervlak, oppervlak},
                                              {true, loon},
                                              {true, mat},
                                              {true, loon + mat}})));
  EXPECT_THAT(Teksten(alineas), Contains(rij("Deel", 2,
                                             {{false, 0},
                                              {false, 0},
                                              {true, deelLoon},
                                              {true, deelMat},
                                              {true, deelLoon + deelMat}})));

  // The systems on a new page: the heading bold, each system's code bold,
  // its short description and its long text line by line.
  const auto kop = std::find_if(alineas.begin(), alineas.end(), [](const TOfferteAlinea& a) {
    return a.tekst == "Systeembeschrijvingen";
  });
  ASSERT_NE(kop, alineas.end());
  EXPECT_TRUE(kop->vet);
  EXPECT_TRUE(kop->onderstreept);
  EXPECT_TRUE((kop - 1)->nieuwePagina);
  const std::vector<std::string> teksten = Teksten(alineas);
  const auto code = std::find(teksten.begin(), teksten.end(), systeem->GetCode());
  ASSERT_NE(code, teksten.end());
  EXPECT_EQ(*(code + 1), "Korte omschrijving: " + systeem->GetName());
  EXPECT_EQ(*(code + 2), "Eerste laag");
  EXPECT_EQ(*(code + 3), "Tweede laag");
}

}  // namespace
