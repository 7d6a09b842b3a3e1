// The comparison of a source project with the standard prices and settings,
// the extra article margin with its undo, and the concrete-article groups.
#include "classes/prijsVergelijkingU.h"

#include <gtest/gtest.h>

#include "classes/btwU.h"
#include "classes/calcBewOpBouwdeel.h"
#include "projectStore.h"

namespace {

// Records undo groups while told to; takes them back last first.
class TFakeUndo : public TUndoFactory {
 public:
  // Tests switch this off to see that a change still goes through when nobody keeps its old
  // values.
  bool recording = true;
  std::vector<std::vector<std::unique_ptr<TundoConcrArtikelPrijs>>> groepen;

  bool IsRecording() const override { return recording; }
  // Starts each group empty; EndGroup has moved the previous records out of the vector.
  void BeginGroup() override { open_.clear(); }
  void AddConcrArtikelPrijsUndo(std::unique_ptr<TundoConcrArtikelPrijs> record) override {
    // When not recording, the record is destroyed on return, as the factory owns what it is
    // handed.
    if (recording) open_.push_back(std::move(record));
  }
  // Adds the group even if it is empty, so the number of groups counts the steps and not the
  // records.
  void EndGroup() override { groepen.push_back(std::move(open_)); }
  // Groups go back newest first, so that when an article was changed more than once its oldest
  // price is restored last. Within a group the records run in the order they were added.
  void UndoAll() {
    for (auto groep = groepen.rbegin(); groep != groepen.rend(); ++groep)
      for (auto& record : *groep)
        record->Undo();
    groepen.clear();
  }

 private:
  std::vector<std::unique_ptr<TundoConcrArtikelPrijs>> open_;
};

// A source project (45.00 an hour, as the session) with a full calculation:
// a frame grounded with white and lacquered with high gloss, a second frame
// grounded with white.
class Vergelijking : public ::testing::Test {
 protected:
  TCatalogus cat;
  // Declared after cat so that it is destroyed before it: its operations refer to articles and
  // operations of the catalogue. The raw pointers below point into this project and are valid as
  // long as it lives.
  std::unique_ptr<TProject> project;
  TCalc* calc = nullptr;
  Tprojectdeel* deel = nullptr;
  TconcrBewerking *grond = nullptr, *lak = nullptr, *grond2 = nullptr;
  TFakeUndo undo;

  void SetUp() override {
    cat.StandaardNormen();
    // The rates have to be in the session before the project is created, because the project takes
    // them over at that moment. Tests later change the session's rates to make the two differ.
    cat.session.standaardUurloon[0] = Eur(30);
    cat.session.standaardUurloon[1] = Eur(45);
    cat.session.undo = &undo;
    deel = NieuwVolledigProject(project, calc);
    TProjectDeelRegel* regel = Regel();
    grond = Op(regel, cat.grondverven, cat.wit);
    lak = Op(regel, cat.aflakken, cat.hoogglans);
    grond2 = Op(Regel(), cat.grondverven, cat.wit);
  }
  // Adds a line with one measured frame of height 2 and width 1. Eur is used here merely to scale
  // the measures to the fixed-point format, not as money.
  TProjectDeelRegel* Regel() {
    auto* regel = new TProjectDeelRegel;
    deel->AddRegel(regel, -1, true);
    auto* gemeten = new TconcrBouwdeel(regel, cat.kozijn);
    regel->AddConcrBouwdeel(gemeten, true);
    gemeten->GetMeetstaat()->SetHoogte(Eur(2));
    gemeten->GetMeetstaat()->SetBreedte(Eur(1));
    return regel;
  }
  // Puts an operation on the line, calculates it and gives it an article of its own. That
  // TConcrArtikel carries the project's copy of the prices and the norm consumption, so a later
  // change in the catalogue shows up as a difference.
  TconcrBewerking* Op(TProjectDeelRegel* regel, TBewerking* bewerking, TArtikel* artikel) {
    auto* op = new TconcrBewerking(regel, bewerking);
    regel->AddBewerking(op, true);
    op->GetCalculator()->Bereken();
    op->GetCalculator()->SetArtikel(artikel);
    op->SetConcrArtikel(new TConcrArtikel(artikel, op));
    return op;
  }
  // gevraagd is a set of bits, one for each kind of difference, made with VerschilBit. The caller
  // owns the result, which holds the texts and lists of differences.
  std::unique_ptr<TProjectPrijzenStandardPrijzen> Vergelijk(TVerschilSoorten gevraagd) {
    std::unique_ptr<TProjectPrijzenStandardPrijzen> v = calc->CreatePrijsVergelijking();
    v->Vergelijk(gevraagd);
    return v;
  }
};

}  // namespace

TEST_F(Vergelijking, AProjectAsTheStandardShowsNoDifference) {
  std::unique_ptr<TProjectPrijzenStandardPrijzen> v = calc->CreatePrijsVergelijking();
  EXPECT_TRUE(Is<TFullProjectPrijzenStandardPrijzen>(v.get()));
  // All eight bits are asked for, so this checks the kinds together; the loop below reads the text
  // of each kind 0 to 7, which has to be empty too.
  EXPECT_FALSE(v->Vergelijk(0xFF));
  EXPECT_EQ(v->GetVerschilSoorten(), 0);
  for (int soort = 0; soort < 8; ++soort)
    EXPECT_EQ(v->GetVerschilTekst(soort), "") << soort;
}

TEST_F(Vergelijking, DiscountWagesVatAndSiteFactorsAreComparedWhateverIsAsked) {
  project->SetKorting(Eur(20));
  project->SetRedenKorting("vaste klant");
  // The project keeps the 45.00 and 30.00 it was created with, so changing the session afterwards
  // makes both rates differ.
  cat.session.standaardUurloon[1] = Eur(50);
  cat.session.standaardUurloon[0] = Eur(32);
  cat.session.btwPercentage = Eur(21);
  // Two factors that are not neighbours are moved off their defaults. Each gets a sentence of its
  // own followed by a blank line, in order of index, and factors at their default are left out.
  calc->SetBouwplaatsFactor(0, GetFactorDefault(0) + 10);
  calc->SetBouwplaatsFactor(3, GetFactorDefault(3) + 5);
  // Prices differ too, but the articles are not asked for.
  cat.wit->GetPrijs()->SetPrijs(PrijsInkoop, Eur(11));
  // Nothing is asked for, yet kinds 0, 1, 3, 4 and 5 are reported. The request governs the
  // comparison of articles, which is why the changed price of white stays out.
  std::unique_ptr<TProjectPrijzenStandardPrijzen> v = Vergelijk(0);
  EXPECT_EQ(v->GetVerschilSoorten(),
            VerschilBit(0) | VerschilBit(1) | VerschilBit(3) | VerschilBit(4) | VerschilBit(5));
  EXPECT_EQ(v->GetVerschilTekst(VerschilKorting),
            "Het bronproject heeft korting van 20,00 met reden: 'vaste klant' ");
  EXPECT_EQ(v->GetVerschilTekst(VerschilUurloonVerkoop),
            "Het te kopiëren project heeft een uurloon verkoop van € 45,00, terwijl u nu "
            "normaal gesproken rekent met uurloon € 50,00");
  EXPECT_EQ(v->GetVerschilTekst(VerschilUurloonInkoop),
            "Het bronproject heeft een uurloon inkoop van € 30,00, terwijl u nu normaal "
            "gesproken rekent met uurloon € 32,00");
  EXPECT_EQ(v->GetVerschilTekst(VerschilBtw),
            "Het bronproject heeft " + SingleQuoted(BtwInclToStr(19)) +
                ", standaard rekent u op het moment met " + SingleQuoted(BtwInclToStr(21)) + " ");
  EXPECT_EQ(
      v->GetVerschilTekst(VerschilBouwplaatsFactoren),
      Format("In het bronproject heeft de bouwplaatsfactor %s de waarde %d terwijl de "
             "standaard waarde %d is\r\n\r\n",
             SingleQuoted(GetFactorNaam(0)), GetFactorDefault(0) + 10, GetFactorDefault(0)) +
          Format("In het bronproject heeft de bouwplaatsfactor %s de waarde %d terwijl de "
                 "standaard waarde %d is\r\n\r\n",
                 SingleQuoted(GetFactorNaam(3)), GetFactorDefault(3) + 5, GetFactorDefault(3)));
  EXPECT_EQ(v->GetVerschilTekst(VerschilArtikelPrijzen), "");
}

TEST_F(Vergelijking, TheQuickCalculationsCompareTheirOwnShare) {
  for (int soort : {1, 2}) {
    TProject snel;
    snel.SetCalcSoort(soort);
    // The same factor is raised for both kinds of calculation, so a different outcome can come
    // from the kind alone.
    snel.GetCalcOf()->SetBouwplaatsFactor(0, GetFactorDefault(0) + 10);
    std::unique_ptr<TProjectPrijzenStandardPrijzen> v = snel.GetCalcOf()->CreatePrijsVergelijking();
    // Only the quick calculation by hours reports its site factors.
    EXPECT_EQ(v->Vergelijk(0xFF), soort == 1) << soort;
    EXPECT_EQ(v->GetVerschilSoorten(), soort == 1 ? VerschilBit(1) : 0) << soort;
  }
}

TEST_F(Vergelijking, ArticlePricesOnePerArticleAndObsoleteArticles) {
  // The catalogue now has 11.00 and, at 25 %, a sales price of 13.75, while the project still
  // holds 10.00 and 12.50. Purchase and sales price each add a line to the same entry.
  cat.wit->GetPrijs()->SetPrijs(PrijsInkoop, Eur(11));
  // A hidden article counts as obsolete: it is reported with that single text even though its
  // prices are unchanged.
  cat.hoogglans->Hide();
  std::unique_ptr<TProjectPrijzenStandardPrijzen> v = Vergelijk(VerschilBit(2));
  EXPECT_EQ(v->GetVerschilSoorten(), VerschilBit(2));
  // Two calculation articles of white with the same prices: one entry.
  ASSERT_EQ(v->GetPrijsVerschillen().Count(), 2);
  EXPECT_EQ(v->GetPrijsVerschillen().Get(0)->artikel, cat.wit);
  EXPECT_EQ(v->GetPrijsVerschillen().Get(0)->tekst,
            "\r\nartikel 'Grondverf wit' in het te kopiëren project heeft inkoopprijs 10,00, "
            "terwijl u normaal rekent met de prijs 11,00"
            "\r\nartikel 'Grondverf wit' in het te kopiëren project heeft verkoopprijs 12,50, "
            "terwijl u normaal rekent met de prijs 13,75");
  EXPECT_EQ(v->GetPrijsVerschillen().Get(1)->tekst,
            "Lak hoogglans is een verouderd artikel en wordt momenteel niet meer gebruikt");
  // The text of this kind is built from the entries in list order, each followed by a blank line,
  // the last one included.
  EXPECT_EQ(v->GetVerschilTekst(VerschilArtikelPrijzen),
            v->GetPrijsVerschillen().Get(0)->tekst + "\r\n\r\n" +
                v->GetPrijsVerschillen().Get(1)->tekst + "\r\n\r\n");
}

TEST_F(Vergelijking, NormTimesAndConsumptionsFromADifferenceOfOneThousandth) {
  grond->SetNormTijd(60009);  // 6.0009 minutes: the same
  // The norm is 80000, so this is a difference of exactly 0.001, which already counts. The 0.0009
  // on the line above stays below that limit.
  lak->SetNormTijd(80010);    // 8.001 minutes: different
  // An operation the norm book has no usable norm for is skipped.
  TProjectDeelRegel* regel = deel->GetRegel(0);
  regel->AddBewerking(new TconcrBewerking(regel, cat.metaalVerven), true);
  // Asking for the articles also brings in norm times and consumptions. Bit 2 itself is not
  // reported, because the prices are equal.
  std::unique_ptr<TProjectPrijzenStandardPrijzen> v = Vergelijk(VerschilBit(2));
  EXPECT_EQ(v->GetVerschilSoorten(), VerschilBit(6));
  ASSERT_EQ(v->GetNormTijdVerschillen().Count(), 1);
  const TNormTijdVerschil* tijd = v->GetNormTijdVerschillen().Get(0);
  EXPECT_EQ(tijd->bewerking, cat.aflakken);
  EXPECT_EQ(tijd->artikel, cat.hoogglans);
  EXPECT_FLOAT_EQ(tijd->normTijd, 8.001f);
  EXPECT_EQ(tijd->tekst,
            "Bewerking 'Aflakken' op bouwdeel 'Kozijn' met 'Lak hoogglans'  heeft in het project "
            "normtijd 8 terwijl in het normenboek 8 staat.");

  grond->GetConcrArtikel()->SetNormVerbruik(100.001);
  grond2->GetConcrArtikel()->SetNormVerbruik(100.001);
  // Replaces the earlier comparison and its lists, so pointers taken from them, such as tijd, must
  // not be used past this line. The lacquer's norm time still differs and is reported again next
  // to the consumption.
  v = Vergelijk(VerschilBit(2));
  EXPECT_EQ(v->GetVerschilSoorten(), VerschilBit(6) | VerschilBit(7));
  ASSERT_EQ(v->GetVerbruikVerschillen().Count(), 1);  // the same on both lines
  EXPECT_EQ(v->GetVerbruikVerschillen().Get(0)->tekst,
            "Bewerking 'Grondverven' op bouwdeel 'Kozijn' met artikel 'Grondverf wit' heeft in "
            "het project normverbruik 100,001 terwijl in het normenboek 100 staat");
  EXPECT_EQ(v->GetVerschilTekst(VerschilNormVerbruik),
            v->GetVerbruikVerschillen().Get(0)->tekst + "\r\n\r\n");
}

TEST_F(Vergelijking, TheExtraMarginRepricesEveryArticleAndIsTakenBackToTheCent) {
  // Kept to show later that undoing restores not just the prices but also the material costs
  // calculated from them.
  const TMoney materiaal = calc->GetMatKosten(PrijsVerkoop);
  EXPECT_EQ(grond->GetConcrArtikel()->GetPrijs(PrijsVerkoop), Eur(12.50));
  calc->SetExtraArtMarge(Eur(10));
  // The margin is added to each article's percentage: white goes from 25 % to 35 % of 10.00, so
  // 13.50, and lacquer from 26.00 to 28.00. Purchase prices do not change.
  calc->ApplyExtraArtMarge();
  EXPECT_EQ(grond->GetConcrArtikel()->GetPrijs(PrijsVerkoop), Eur(13.50));
  EXPECT_EQ(lak->GetConcrArtikel()->GetPrijs(PrijsVerkoop), Eur(28));
  EXPECT_EQ(grond->GetConcrArtikel()->GetPrijs(PrijsInkoop), Eur(10));
  EXPECT_NE(calc->GetMatKosten(PrijsVerkoop), materiaal);
  EXPECT_EQ(undo.groepen.size(), 3u);  // one step per article
  undo.UndoAll();
  EXPECT_EQ(grond->GetConcrArtikel()->GetPrijs(PrijsVerkoop), Eur(12.50));
  EXPECT_EQ(lak->GetConcrArtikel()->GetPrijs(PrijsVerkoop), Eur(26));
  EXPECT_EQ(calc->GetMatKosten(PrijsVerkoop), materiaal);

  // Without recording nothing is kept, and the prices change all the same;
  // the changed articles are saved with the calculation.
  undo.recording = false;
  // Cleared so that the check at the end proves that applying the margin raises the flag.
  grond->GetConcrArtikel()->SetNeedsSaving(false);
  // The margin of 10 is still set and the prices are back at their start, so white comes to 13.50
  // again.
  calc->ApplyExtraArtMarge();
  // Both outcomes are accepted: no group at all, or a group whose records were dropped by
  // AddConcrArtikelPrijsUndo.
  EXPECT_TRUE(undo.groepen.empty() || undo.groepen.back().empty());
  EXPECT_EQ(grond->GetConcrArtikel()->GetPrijs(PrijsVerkoop), Eur(13.50));
  EXPECT_TRUE(grond->GetConcrArtikel()->NeedsSaving());
}

TEST_F(Vergelijking, ArticlesGroupByCatalogueArticleAndPurchasePrice) {
  TConcrArtikelList artikelen;
  // Collects one article per operation, in the order of the lines: white, lacquer, white.
  calc->CollectConcrArtikelen(artikelen);
  ASSERT_EQ(artikelen.Count(), 3);
  TConcrArtikelGroupListO groepen;
  groepen.AddArtikelen(artikelen);
  ASSERT_EQ(groepen.Count(), 2);
  EXPECT_EQ(groepen.GetGroup(0)->GetArtikel(), cat.wit);
  EXPECT_EQ(groepen.GetGroup(0)->GetArtikelen().Count(), 2);
  // A group is found by article and purchase price together; the same article at another price
  // gives a null pointer.
  EXPECT_EQ(groepen.Find(cat.wit, Eur(10)), groepen.GetGroup(0));
  EXPECT_EQ(groepen.Find(cat.wit, Eur(9)), nullptr);

  // The same article at another purchase price no longer fits the first group. In a newly built
  // list it gets a group of its own at the end, because groups stand in the order in which they
  // first occur.
  grond2->GetConcrArtikel()->SetPrijs(PrijsInkoop, Eur(9));
  TConcrArtikelGroupListO anders;
  anders.AddArtikelen(artikelen);
  ASSERT_EQ(anders.Count(), 3);
  EXPECT_EQ(anders.GetGroup(2)->GetArtikel(), cat.wit);
  EXPECT_EQ(anders.GetGroup(2)->GetInkoopPrijs(), Eur(9));

  // Has each group take over the sales price of its articles, here 12.50 for white.
  groepen.OnthoudVerkoopPrijzen();
  EXPECT_EQ(groepen.GetGroup(0)->GetVerkoopPrijs(), Eur(12.50));
  TConcrArtikelGroup leeg(grond->GetConcrArtikel());
  // Emptying the list leaves a group that must still answer without an article: it gives a null
  // pointer and a purchase price of -100, which no valid price can equal. Remembering the sales
  // price then yields 0.
  leeg.GetArtikelen().Clear();
  EXPECT_EQ(leeg.GetArtikel(), nullptr);
  EXPECT_EQ(leeg.GetInkoopPrijs(), Eur(-100));
  leeg.OnthoudVerkoopPrijs();
  EXPECT_EQ(leeg.GetVerkoopPrijs(), 0);
}
