// The quote variants and price quotes on the demo project and the quick
// demo calculations: each document's paragraphs (text, tab stops, bold,
// underline) as the model computes them, the systems quote's system rows,
// the price-per-unit quote's summary row against its detailed block, a quick
// quote without main parts, the offer and acceptance letters, and a quote
// exported to PDF and read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTextBlock>
#include <functional>

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "UI/printpreview/PrintPrevOfferteFactuurFormU.h"
#include "UI/printpreview/core/alineaModelU.h"
#include "UI/printpreview/core/verbruikOverzichtU.h"
#include "UI/printpreview/printPrevOffertePrijzenU.h"
#include "UI/printpreview/printPrevOfferteVariantenU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/concrArtikelU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/systeemU.h"
#include "classes/verpakkingObjWrapper.h"
#include "documents/docTestApp.h"
#include "documents/macroHandlerU.h"
#include "documents/rtfDocument.h"
#include "offerteAlineas.h"
#include "previewFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// An expected paragraph: its exact text and, where given, its styles and
// tab stops.
struct TVerwachteAlinea {
  // The constructor is implicit and has defaults, so the tables below can write a paragraph as a
  // short brace list in the order text, bold, underline, tab stops. For example, {rij0, 0, 0}
  // demands a row that is neither bold nor underlined and leaves its tab stops unchecked.
  TVerwachteAlinea(std::string t, int v = -1, int o = -1, std::vector<int> ts = {})
      : tekst(std::move(t)), vet(v), onderstreept(o), tabs(std::move(ts)) {}
  std::string tekst;
  // 1 demands bold, 0 demands that the paragraph is not bold, and -1 skips the check.
  int vet = -1;           // -1: not checked
  int onderstreept = -1;  // -1: not checked
  // When given, the whole list must match, in number and in order. Since empty means unchecked,
  // this type cannot demand that a paragraph has no tab stops.
  std::vector<int> tabs;  // empty: not checked
};

// Shared ground for the quote tests: a small letter with known fields, shortcuts into the demo
// project's first line, and Toon, which runs a preview and hands back its paragraphs. The expected
// amounts are asked from the same model objects, so the tests check the layout and the choice of
// figures, not fixed prices.
class QuoteVariants : public TPreviewTest {
 protected:
  QuoteVariants() {
    letter.SetName("Offerte van de proef");
    // The first text has one field behind "Totaal: " and one alone in its paragraph. The tests
    // rely on that difference: the total shows up as "Totaal: ..." at the first field, and
    // whatever the form puts at Offerteregels starts its own paragraphs.
    letter.SetTeksten(
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Totaal: "
         "{\\field{\\*\\fldinst MERGEFIELD OfferteEindbedrag}{\\fldrslt x}}\\par "
         "{\\field{\\*\\fldinst MERGEFIELD Offerteregels}{\\fldrslt x}}\\par "
         "Einde\\par}",
         "{\\rtf1\\ansi Voorwaarden\\par}"});
    // The static casts hold only for a project whose calculation is a full TCalc with a
    // Tprojectdeel as its first part. The quick calculation test has other classes and does not
    // use calc or regel.
    calc = static_cast<TCalc*>(project->GetCalc());
    regel =
        static_cast<Tprojectdeel*>(calc->GetHoofdProjectdeel(0)->GetProjectdeel(0))->GetRegel(0);
  }
  // Runs the preview with the VAT answer; answers its paragraphs.
  std::vector<TOfferteAlinea> Toon(TprintPrevBaseOfferteForm& form, bool btw = false,
                                   TProject* p = nullptr,
                                   const std::function<void()>& tussendoor = {}) {
    std::vector<TOfferteAlinea> alineas;
    // The handlers are queued before Execute, because Execute does not return until the dialogs
    // are closed. They run in the order in which the dialogs open: first the VAT question, then
    // the preview.
    runner.Then([btw](QDialog& d) {
      auto* box = d.findChild<QCheckBox*>(QStringLiteral("cbBTW"));
      ASSERT_NE(box, nullptr);
      box->setChecked(btw);
      d.accept();
    });
    // Everything that needs the filled document happens here, while the preview is open: first the
    // caller's extra check, then copying the paragraphs. Capturing the locals by reference works
    // because the handler runs inside Execute, before this method returns.
    runner.Then([&](QDialog&) {
      if (tussendoor) tussendoor();
      alineas = OfferteAlineas(*form.Document());
      // The modified mark is cleared before closing, as no handler is queued for a further dialog.
      form.SetModified(false);
      form.Actie("actSluit")->trigger();
    });
    // Without a project of its own the caller gets the fixture's demo project; the letter is the
    // same in both cases.
    form.Execute(p != nullptr ? p : project.get(), &letter);
    return alineas;
  }
  // Finds the first paragraph with exactly this text, or null. The result points into the given
  // vector, so the caller must keep that vector alive and unchanged while using it.
  static const TOfferteAlinea* Met(const std::vector<TOfferteAlinea>& alineas,
                                   const std::string& tekst) {
    for (const TOfferteAlinea& a : alineas)
      if (a.tekst == tekst) return &a;
    return nullptr;
  }
  static std::vector<std::string> Teksten(const std::vector<TOfferteAlinea>& alineas) {
    std::vector<std::string> t;
    for (const TOfferteAlinea& a : alineas)
      t.push_back(a.tekst);
    return t;
  }
  // Checks that each expected paragraph is present, in whatever order, and that its given styles
  // match. Paragraphs that are not listed are ignored, and of equal texts only the first is
  // examined. A missing paragraph ends this helper through ASSERT_NE, so the rest of the list is
  // skipped, but the calling test goes on.
  static void Verwacht(const std::vector<TOfferteAlinea>& alineas,
                       const std::vector<TVerwachteAlinea>& verwacht) {
    for (const TVerwachteAlinea& v : verwacht) {
      SCOPED_TRACE(v.tekst);
      const TOfferteAlinea* a = Met(alineas, v.tekst);
      ASSERT_NE(a, nullptr);
      if (v.vet >= 0) {
        EXPECT_EQ(a->vet, v.vet == 1);
      }
      if (v.onderstreept >= 0) {
        EXPECT_EQ(a->onderstreept, v.onderstreept == 1);
      }
      if (!v.tabs.empty()) {
        EXPECT_THAT(a->tabs, ElementsAreArray(v.tabs));
      }
    }
  }
  static std::string Naam(TconcrBewerking* b) { return b->GetBewerking()->GetName(); }
  // Labour plus material without surcharges, the last column of an operation's row. Loon below
  // uses the same GeenToeslagen, so the columns of one expected row belong together.
  static std::string Totaal(TconcrBewerking* b) {
    return ArbeidsPlusMateriaalAsString(*b, 1, GeenToeslagen);
  }
  static std::string Loon(TconcrBewerking* b) {
    return MoneyToStr(b->GetArbeidsKosten(1, GeenToeslagen));
  }
  // The model fills all three strings at once; only the middle one is needed for the expected
  // rows.
  std::string Omtrek() const {
    std::string aantal, omtrek, oppervlak;
    regel->AfmetingenAsStrings(aantal, omtrek, oppervlak);
    return omtrek;
  }
  // The first line using its system completely, without loose operations.
  void MaakVolledig(TProjectDeelRegel* r) {
    // The system is read once, before the operations change. Giving it to every operation leaves
    // none outside the system.
    TSysteem* systeem = r->FirstSysteem();
    for (int i = 0; i < r->BewerkingCount(); ++i)
      r->GetBewerking(i)->SetSysteem(systeem);
    // Each removal shortens the list, so the loop keeps taking index 0 until nothing is left;
    // counting upwards would skip entries.
    while (r->LosseBewerkingCount() > 0)
      r->RemoveLosseBewerking(r->GetLosseBewerking(0), false);
  }

  TOfferteBrief letter;
  TCalc* calc = nullptr;
  // Points into the base fixture's project and is changed directly by some tests, so a form run
  // afterwards shows the changed line.
  TProjectDeelRegel* regel = nullptr;
};

// Runs six quote forms over the same letter and the unchanged demo project. Each case lists the
// paragraphs typical of its layout; the totals block and the replaced marker are checked for all
// of them.
TEST_F(QuoteVariants, ParagraphsOfTheItemisedQuotes) {
  TconcrBewerking* b0 = regel->GetBewerking(0);
  TconcrBewerking* b1 = regel->GetBewerking(1);
  // The second operation has to have an article, since the case "totals" reads its name, packages
  // and price while the table is being built.
  TConcrArtikel* artikel = b1->GetConcrArtikel();
  ASSERT_NE(artikel, nullptr);
  const std::string code = regel->FirstSysteem()->GetCode();
  const std::string mat0 = MoneyToStr(b0->GetMatKosten(1));
  const std::string mat1 = MoneyToStr(b1->GetMatKosten(1));
  // An operation's dimension as the price per unit quote writes it: "6,1".
  std::string afm0, eenheid0;
  // Only the dimension is used further on; the unit argument is there because the call fills both.
  // The expected row writes its "m" by hand.
  b0->AfmetingAsText(afm0, true, eenheid0);
  // The columns follow the header "Bewerkingen, m, m2, loon, materiaal, totaal". The two tabs in a
  // row leave the m2 column empty, because this operation is measured in m.
  const std::string rij0 =
      Naam(b0) + "\t" + Omtrek() + "\t\t" + Loon(b0) + "\t" + mat0 + "\t" + Totaal(b0);
  // The table holds a factory instead of a form, so each form is made only when its case runs. The
  // expected texts, in contrast, are worked out here, before the first preview opens.
  struct Case {
    const char* naam;
    std::function<std::unique_ptr<TprintPrevBaseOfferteForm>()> maak;
    std::vector<TVerwachteAlinea> verwacht;
  } cases[] = {
      {"by systems",
       [] { return std::make_unique<TprintPrevOfferteSystemenForm>(); },
       {{"Project: Schilderwerk woning DEMO", 1},
        {"Bouwdeel: Kozijn 1", 1},
        {"Bewerkingen\tm\tm2\tloon\tmateriaal\ttotaal", -1, 1},
        {rij0, 0, 0},
        {"Bewerkingen\taantal\tm\tm2\tloon\tmateriaal\ttotaal", -1, 1},
        // The demo's fixed amount on the whole project.
        {"Toeslagen voor het hele project", 1},
        {"vast bedrag\t125,00"}}},
      {"totals",
       [] { return std::make_unique<TprintPrevOfferteTotaalForm>(); },
       {{"Kozijn 1\t" + Omtrek() + " m", 1, 0, {4000, 5000, 7000, 8000}},
        {"Bewerkingen\ttijd\tloon\tartikel\tverbruik\tmateriaal\ttotaal", 0, 1},
        {MetTabs({Naam(b0), MinutesToHMText(b0->BerekenTijd()), Loon(b0), "", "", "", Totaal(b0)}),
         0, 0},
        // The packages with the decimals that give the material at their price.
        {MetTabs({Naam(b1), MinutesToHMText(b1->BerekenTijd()), Loon(b1), artikel->GetName(),
                  HoeveelheidTekst(GetVerpakkingVerbruik(artikel), GetVerpakkingPrijs(artikel, 1),
                                   artikel->GetMatKosten(1)) +
                      " " + GetToonEenheidNaam(artikel, false),
                  mat1, Totaal(b1)})},
        {"Bewerking(en) met m/m2/stuks die los staan van de meetstaat"}}},
      {"plain",
       [] { return std::make_unique<TprintPrevOfferteSimpleForm>(); },
       {{"Project: Schilderwerk woning DEMO", 1},
        {"Bouwdeel:\t" + regel->GetBouwdeel()->GetName(), 0, 0, {2100, 3950}},
        {"Bewerkingen\tm\tm2\tloon\tmateriaal\ttotaal", 0, 1},
        {rij0, 0, 0},
        {"Bewerking(en) waar het aantal m/m2/stuks los staat van de meetstaat"}}},
      {"price per project part",
       [] { return std::make_unique<TprintPrevPrijsPerPrjdeelForm>(); },
       {{"Bouwdeel\tm\tm2", 0, 1, {5000, 6000}},
        {"Kozijn 1\t" + Omtrek() + "\t", 0, 0, {5000, 6000}},
        // The line's system is incomplete: every operation by name.
        {"Bewerkingen:", 0, 0, {1500}},
        {Naam(b1)},
        {"Bewerking(en) met m/m2/stuks die los staan van de meetstaat"}}},
      {"price per unit",
       [] { return std::make_unique<TprintPrevPrijsPerEenheidForm>(); },
       {{"Kozijn 1. Systeem " + code + ". Bewerkingen met verschillende afmetingen"},
        {"Bewerking\tafm.\tprijs\tprijs/eenh.", 0, 1, {4900, 6050, 7200}},
        {MetTabs({Naam(b0), afm0 + " m", Totaal(b0), MoneyToStr(b0->PrijsPerEenheid(1)) + "/m"}),
         0,
         0,
         {5000, 6300, 7450}},
        // Operations of different dimensions: no price per dimension.
        {"Totale kosten: \t" + regel->TotaalKostenAsString(1, BedragToeslagen),
         0,
         0,
         {6300, 7450}}}},
      {"prices",
       [] { return std::make_unique<TprintPrevPrijsForm>(); },
       {{"Bouwdeel\tsysteem/bewerking\tprijs", -1, 1},
        {"Kozijn 1\t" + code + "+-\t" +
         MoneyToStr(regel->GetArbeidsKosten(1, DoorberekendeToeslagen) + regel->GetMatKosten(1))},
        {"(+) Extra bewerkingen t.o.v. het systeem " + code + ":"},
        {"(-) Ontbrekende bewerkingen t.o.v. het systeem " + code + ":"},
        {"- " + Naam(b1)}}},
  };
  // A fresh form per case, kept alive until its paragraphs are checked. The trace names the case
  // in a failure message, as the checks are shared by all six.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.naam);
    auto form = c.maak();
    const auto alineas = Toon(*form);
    Verwacht(alineas, c.verwacht);
    EXPECT_THAT(Teksten(alineas), Contains("Totalen hele project"));
    // The field's name must not remain as text in the paragraphs: the marker has to give way to
    // the quote lines.
    EXPECT_THAT(Teksten(alineas), Not(Contains(HasSubstr("Offerteregels"))));
  }
}

// Takes one line through three states that build on each other: system complete, complete with an
// extra operation, and incomplete. The order matters, since each state changes the line left by
// the one before.
TEST_F(QuoteVariants, TheSystemsQuotesRowPerSystem) {
  const std::string code = regel->FirstSysteem()->GetCode();
  // Gives the first paragraph that starts with the text, or an empty string. A comparison with ""
  // therefore means that there is no such row.
  auto rijVan = [](const std::vector<TOfferteAlinea>& alineas, const std::string& begin) {
    for (const TOfferteAlinea& a : alineas)
      if (a.tekst.rfind(begin, 0) == 0) return a.tekst;
    return std::string();
  };
  // Complete: one row for the system, with the sums of its operations.
  MaakVolledig(regel);
  // The system row has to show the sums over the operations, so these are added up without
  // surcharges, as in the rows of single operations.
  TMoney loon = 0, materiaal = 0;
  for (int i = 0; i < regel->BewerkingCount(); ++i) {
    loon += regel->GetBewerking(i)->GetArbeidsKosten(1, GeenToeslagen);
    materiaal += regel->GetBewerking(i)->GetMatKosten(1);
  }
  // The start of the first operation's own row. With the dimension included, a paragraph that
  // merely begins with the operation's name is not taken for that row.
  const std::string eerste = Naam(regel->GetBewerking(0)) + "\t" + Omtrek();
  {
    TprintPrevOfferteSystemenForm form;
    const auto alineas = Toon(form);
    EXPECT_EQ(rijVan(alineas, "Systeem " + code),
              "Systeem " + code + "\t" + Omtrek() + "\t\t" + MoneyToStr(loon) + "\t" +
                  MoneyToStr(materiaal) + "\t" + MoneyToStr(loon + materiaal));
    // The operation is already counted in the system row, so it may not appear a second time.
    EXPECT_EQ(rijVan(alineas, eerste), "");
  }
  // An operation added by hand: "+" and its own row.
  auto* extra = new TconcrBewerking(regel, ZylSession().GetBewerkingById(105));
  regel->AddBewerking(extra, true);
  // The extra operation gets the first operation's formula, but no system is set on it, which
  // makes it an addition to the system instead of a part of it.
  extra->SetFormule(regel->GetBewerking(0)->GetFormule());
  {
    TprintPrevOfferteSystemenForm form;
    const auto alineas = Toon(form);
    // The plus stands directly behind the code and before the tab, so this also rules out "+-",
    // which would mean that operations are missing as well.
    EXPECT_THAT(rijVan(alineas, "Systeem " + code), HasSubstr("Systeem " + code + "+\t"));
    EXPECT_NE(rijVan(alineas, Naam(extra) + "\t"), "");
    EXPECT_EQ(rijVan(alineas, eerste), "");
  }
  // A system operation missing: no system row, every operation its own.
  regel->GetBewerking(0)->SetSysteem(nullptr);
  {
    TprintPrevOfferteSystemenForm form;
    const auto alineas = Toon(form);
    EXPECT_EQ(rijVan(alineas, "Systeem " + code), "");
    EXPECT_NE(rijVan(alineas, eerste), "");
  }
}

// First the complete line, which fits in one summary row, then the same line with a single loose
// operation, which needs the detailed block. Each half checks that the other layout is absent.
TEST_F(QuoteVariants, PricePerUnitSummaryRowOrDetailedBlock) {
  MaakVolledig(regel);
  const std::string code = regel->FirstSysteem()->GetCode();
  const std::string detail =
      "Kozijn 1. Systeem " + code + ". Bewerkingen met verschillende afmetingen";
  {
    TprintPrevPrijsPerEenheidForm form;
    const auto alineas = Toon(form);
    // Met compares whole texts, so the header must match to the letter: here it ends in
    // "prijs/eenh" without a full stop, while the detailed block writes "prijs/eenh.". Header and
    // row also have tab stops of their own, 5350 against 5300 for the first.
    Verwacht(alineas, {{"Bouwdeel\tsyst\tafm.\tprijs\tprijs/eenh", 0, 1, {5350, 6670, 8000, 8800}},
                       {MetTabs({"Kozijn 1", code, Omtrek() + " m",
                                 regel->TotaalKostenAsString(1, BedragToeslagen),
                                 regel->PrijsPerAfmetingAsString(1)}),
                        0,
                        0,
                        {5300, 6800, 8200, 9100}}});
    EXPECT_EQ(Met(alineas, detail), nullptr);
  }
  // A loose operation turns it into the detailed block.
  auto* los = new TConcrBewEigenAfmeting(regel, ZylSession().GetBewerkingById(101));
  regel->AddLosseBewerking(los, true);
  los->SetFormule(ZylSession().GetFormuleById(5));
  // Amounts and dimensions are whole numbers scaled by MoneyScale, so this is a dimension of 4.
  los->SetEigenAfmeting(4 * MoneyScale);
  {
    TprintPrevPrijsPerEenheidForm form;
    const auto alineas = Toon(form);
    EXPECT_NE(Met(alineas, detail), nullptr);
    EXPECT_EQ(Met(alineas, "Bouwdeel\tsyst\tafm.\tprijs\tprijs/eenh"), nullptr);
  }
}

// Pairs each kind of quick project with its form, first with its parts and then with all main
// parts removed.
TEST_F(QuoteVariants, QuickCalculationQuotes) {
  struct Case {
    int soort;
    std::function<std::unique_ptr<TprintPrevBaseOfferteForm>()> maak;
    std::string kop;
    // A function instead of a text, because the project, and so the line it describes, is only
    // made inside the loop.
    std::function<std::string(TSdProjectdeelRegel*)> rij;
  } cases[] = {
      {1, [] { return std::make_unique<TprintPrevSdUrenOfferteForm>(); },
       // The count centred under its header, as its column is.
       "\tAantal\tBouwdeel\tomschrijving\tbew./systeem\ttijd (u:m)\tloon",
       [](TSdProjectdeelRegel* r) {
         return MetTabs({r->GetName(), "sausen", "Sausen",
                         MinutesToHMText(r->GetTijd(DoorberekendeToeslagen)),
                         MoneyToStr(r->GetArbeidsKosten(1, DoorberekendeToeslagen))});
       }},
      {2, [] { return std::make_unique<TprintPrevSdPrijsPerEenhOfferteForm>(); },
       "\tAantal\tBouwdeel\tOmschrijving\tBew./systeem\tafmeting\tprijs/eenh.\tprijs ",
       [](TSdProjectdeelRegel* r) {
         // Only the first three columns are compared for this form; the figures behind them are
         // not checked here.
         return MetTabs({r->GetName(), "sausen", "Sausen"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soort);
    auto snel = MaakSnelDemoProject(ZylSession(), c.soort);
    TBaseCalc* sc = snel->GetCalc();
    // This part comes from the first main part, which is removed further on, so it is used only
    // before that.
    auto* deel = static_cast<TSdProjectDeel*>(sc->GetHoofdProjectdeel(0)->GetProjectdeel(0));
    {
      auto form = c.maak();
      const auto alineas = Toon(*form, false, snel.get());
      const TOfferteAlinea* kop = Met(alineas, c.kop);
      ASSERT_NE(kop, nullptr);
      EXPECT_TRUE(kop->onderstreept);
      const TOfferteAlinea* titel = Met(alineas, "Snel 1");
      ASSERT_NE(titel, nullptr);
      EXPECT_TRUE(titel->vet);
      // A substring is enough here: the row starts with a tab and the count, which the expected
      // text leaves out.
      EXPECT_THAT(Teksten(alineas), Contains(HasSubstr(c.rij(deel->GetRegel(0)))));
      EXPECT_THAT(Teksten(alineas), Contains("Totalen hele project"));
    }
    // Without main parts only the totals block.
    while (sc->HoofdProjectdeelCount() > 0)
      sc->RemoveHoofdProjectdeel(sc->GetHoofdProjectdeel(0), false);
    auto form = c.maak();
    const auto alineas = Toon(*form, false, snel.get());
    EXPECT_EQ(Met(alineas, c.kop), nullptr);
    EXPECT_EQ(Met(alineas, "Snel 1"), nullptr);
    EXPECT_THAT(Teksten(alineas), Contains("Totalen hele project"));
  }
}

// Both letters give a total instead of quote lines. The offer is run with the VAT box checked, the
// acceptance without it.
TEST_F(QuoteVariants, OfferAndAcceptanceLetters) {
  project->SetBtwPerc(21 * MoneyScale);
  const TMoney excl = calc->GetTotaalExclBtw(1);
  // At 21 percent an amount of 100,00 would read "121,00 (inclusief 21% BTW)".
  const std::string totaal = MoneyToStr(calc->InclBtw(excl)) + " (inclusief 21% BTW)";
  {
    // The total at the quote-lines marker as well as at the total's.
    TprintPrevOfferteAanbiedingForm form;
    const auto alineas = Toon(form, true);
    EXPECT_THAT(Teksten(alineas), Contains("Totaal: " + totaal));
    // Contains with a plain string needs an equal paragraph, so "Totaal: ..." does not satisfy it;
    // the total must also stand alone at the second field.
    EXPECT_THAT(Teksten(alineas), Contains(totaal));
    EXPECT_THAT(Teksten(alineas), Not(Contains("Totalen hele project")));
  }
  TprintPrevOfferteAkkoordForm form;
  bool zonderTabellen = true;
  // The macros are examined while the preview is open. InheritsFrom also catches classes derived
  // from the four, and a single hit clears the flag.
  const auto alineas = Toon(form, false, nullptr, [&] {
    for (int i = 0; i < form.Macros().Count(); ++i)
      for (TClass cls :
           {TWerkbonPersoneelRegelsMacro::StaticClass(), TRegiewerkFactuurMacro::StaticClass(),
            TPrjVerbruikRegels::StaticClass(), TWerkbonArtikelRegelsMacro::StaticClass()})
        if (form.Macros().Get(i)->InheritsFrom(cls)) zonderTabellen = false;
  });
  EXPECT_TRUE(zonderTabellen);
  // The rate is still 21 percent; the unchecked box alone decides that the amount is printed
  // without VAT.
  EXPECT_THAT(Teksten(alineas), Contains("Totaal: " + MoneyToStr(excl) + " (excl. BTW)"));
  EXPECT_THAT(Teksten(alineas), Not(Contains("Totalen hele project")));
  EXPECT_THAT(Teksten(alineas), Not(Contains(HasSubstr("Offerteregels"))));
}

// Calls Execute directly, because Toon would use the fixture's small letter instead of the demo's
// own.
TEST_F(QuoteVariants, TheDemoSystemsQuoteAsPdf) {
  TBrief* systemen = ZylSession().Brieven().FindBriefById(2000);
  ASSERT_NE(systemen, nullptr);
  const std::string pdf = home / "systemen.pdf";
  TprintPrevOfferteSystemenForm form;
  runner.Then([](QDialog& d) { d.accept(); });
  runner.Then([&](QDialog&) {
    // The export needs the filled document, so it is done before the preview closes.
    form.ExportPdf(pdf);
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.Execute(project.get(), systemen);
  // The dash makes pdftotext write to standard output, from where the text is read back.
  const std::string tekst = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
  for (const std::string& stuk :
       {std::string("de Bakker"), std::string("Project: Schilderwerk woning DEMO"),
        std::string("Bouwdeel: Kozijn 1"), std::string("Totalen hele project"),
        std::string("Systeembeschrijvingen"), regel->FirstSysteem()->GetCode()})
    EXPECT_THAT(tekst, HasSubstr(stuk));
  // Neither the field code nor the marker's name may end up in print.
  for (const char* spoor : {"MERGEFIELD", "Offerteregels"})
    EXPECT_THAT(tekst, Not(HasSubstr(spoor))) << spoor;
}

// Runs the invoice with a VAT rate and with rate 0, where the VAT line stays but reads "BTW
// (verlegd)".
TEST_F(QuoteVariants, TheQuoteInvoicesThreeLines) {
  // The demo's letter: its invoice lines stand at the project-remarks field.
  TBrief* factuur = ZylSession().Brieven().FindBriefById(2004);
  ASSERT_NE(factuur, nullptr);
  struct Case {
    TMoney perc;
    const char* btw;
  } cases[] = {{21 * MoneyScale, "BTW (21 %)"}, {0, "BTW (verlegd)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.btw);
    project->SetBtwPerc(c.perc);
    TPrintPrevOfferteFactuurForm form;
    std::vector<TOfferteAlinea> alineas;
    // Only one handler is queued: for this form the preview is the first dialog, without a VAT
    // question before it.
    runner.Then([&](QDialog&) {
      alineas = OfferteAlineas(*form.Document());
      form.SetModified(false);
      form.Actie("actSluit")->trigger();
    });
    form.Execute(project.get(), factuur);
    // The amounts are asked after the rate is set, so they belong to this case. The VAT line
    // begins with a tab, hence its two stops, 5900 for the label and 6900 for the amount.
    Verwacht(
        alineas,
        {{"Volgens offerte\t" + MoneyToStr(calc->GetTotaalExclBtw(1)), 0, 0, {6900}},
         {std::string("\t") + c.btw + "\t" + MoneyToStr(calc->GetBtwBedrag(1)), 0, 1, {5900, 6900}},
         {"Totaal:\t" + WithCurrencySymbol(MoneyToStr(calc->GetTotaalInclBtw(1))), 0, 1, {6900}}});
    const TOfferteAlinea* totaal =
        Met(alineas, "Totaal:\t" + WithCurrencySymbol(MoneyToStr(calc->GetTotaalInclBtw(1))));
    ASSERT_NE(totaal, nullptr);
    EXPECT_EQ(totaal->grootte, 10);
    EXPECT_THAT(Teksten(alineas), Not(Contains(HasSubstr("#++**#"))));
  }
}

}  // namespace
