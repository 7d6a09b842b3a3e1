// Norms: the equality rules of the norm hash, the forbidden norm answered for
// a key the norm book lacks, the substrate loaded once, and the norms' texts,
// colours and shared formula.
#include "classes/normU.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"

namespace {

class Norms : public ::testing::Test {
 protected:
  TCatalogus cat;
  TNormHash hash;

  // Builds a norm with nothing but its key filled in: operation, building part, article kind and
  // extra key. It is not added to the hash; the caller owns it and uses it for comparison.
  std::unique_ptr<TNorm> Probe(TBewerking* bewerking, TBouwdeel* bouwdeel, TNamedIdObject* artikel,
                               int extra = 0) {
    auto norm = std::make_unique<TNorm>();
    norm->SetBewerking(bewerking);
    norm->SetBouwdeel(bouwdeel);
    norm->SetArtikelSoort(artikel);
    norm->SetExtraSleutel(extra);
    return norm;
  }
};

}  // namespace

TEST_F(Norms, HashEqualityRules) {
  auto groep = Probe(cat.grondverven, cat.kozijn, cat.grondverf);
  auto hoofdgroep = Probe(cat.grondverven, cat.kozijn, cat.verf);
  auto geen = Probe(cat.grondverven, cat.kozijn, nullptr);
  // The key is 101000 + 2107 = 103107.
  EXPECT_EQ(hash.KeyOf(groep.get()), 101 * 1000 + 301 * 7);

  // Holds plain pointers; the probes are owned by the locals of the test, which outlive the loop.
  struct Case {
    TNorm* a;
    TNorm* b;
    bool equal;
  };
  auto zelfdeGroep = Probe(cat.grondverven, cat.kozijn, cat.grondverf);
  auto andereBouwdeel = Probe(cat.grondverven, cat.deur, cat.grondverf);
  auto ookGeen = Probe(cat.grondverven, cat.kozijn, nullptr);
  // Differs from the probe without an article kind in the extra key alone, which is enough to make
  // the two unequal.
  auto geenExtra = Probe(cat.grondverven, cat.kozijn, nullptr, 1);
  for (const Case& c :
       {Case{groep.get(), zelfdeGroep.get(), true},
        // A main group is not one of its groups.
        Case{groep.get(), hoofdgroep.get(), false}, Case{geen.get(), groep.get(), false},
        Case{geen.get(), ookGeen.get(), true}, Case{geen.get(), geenExtra.get(), false},
        Case{groep.get(), andereBouwdeel.get(), false}})
    EXPECT_EQ(hash.Equal(c.a, c.b), c.equal);
  // An object that is no norm has no key to compute, so the hash asserts instead of returning a
  // number.
  TIDObject geenNorm;
  EXPECT_THROW(hash.KeyOf(&geenNorm), EZylAssertion);
}

TEST_F(Norms, AMissingKeyAnswersOneCachedForbiddenNorm) {
  cat.StandaardNormen();
  TondergrondNormListO* hout = cat.normBoek.GetContainer().GetOndergrondNormen(cat.hout);
  // Taken before the look-ups, to show below that asking for a missing key does not lengthen the
  // norm list.
  const int stored = hout->Count();
  TBaseNorm* gevonden = hout->FindNormByKey(cat.kozijn, cat.aflakken, 0, cat.lak);
  EXPECT_TRUE(Is<TNormboekNorm>(gevonden));
  EXPECT_EQ(static_cast<TNorm*>(gevonden)->GetTijd(), 80000);

  TBaseNorm* verboden = hout->FindNormByKey(cat.kozijn, cat.aflakken, 0, cat.grondverf);
  ASSERT_TRUE(Is<TForbiddenNorm>(verboden));
  EXPECT_EQ(static_cast<TNorm*>(verboden)->GetTijd(), NormNietGezet);
  // The second look-up must return the same object. Callers may hold on to the pointer, and a new
  // norm per question would also raise the count of forbidden norms above 1.
  EXPECT_EQ(hout->FindNormByKey(cat.kozijn, cat.aflakken, 0, cat.grondverf), verboden);
  EXPECT_EQ(hout->Count(), stored);  // not in the norm list
  EXPECT_EQ(hout->ForbiddenCount(), 1);
  EXPECT_EQ(hout->GetHash().Find(verboden), nullptr);  // nor in the hash
}

TEST_F(Norms, ASubstrateIsReadOnce) {
  cat.StandaardNormen();
  TnormContainer& container = cat.normBoek.GetContainer();
  // Asking for the count is enough to load the substrate. The next call finds it loaded and leaves
  // no second entry in the recorded calls.
  EXPECT_EQ(container.NormCount(cat.hout), 6);
  container.GetOndergrondNormen(cat.hout);
  // Metal has no norms but is still read once, as the second recorded call shows.
  EXPECT_EQ(container.NormCount(cat.metaal), 0);
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"LoadOndergrondNormen Hout", "LoadOndergrondNormen Metaal"}));
  // The pairs of operation and article kind, by operation name.
  ASSERT_EQ(container.BewArtSoortCount(cat.hout), 5);
  EXPECT_EQ(container.GetBewArtSoort(0, cat.hout)->GetBewerking(), cat.aflakken);
  EXPECT_EQ(container.GetBewArtSoort(2, cat.hout)->GetBewerking(), cat.grondverven);
  EXPECT_EQ(container.GetBewArtSoort(4, cat.hout)->GetBewerking(), cat.schuren);

  TBaseNormList voorDeur;
  container.GetNormenVoorBouwdeel(cat.deur, voorDeur);
  // The forbidden norm of the door is included here; callers that want usable norms have to filter
  // it out themselves.
  EXPECT_EQ(voorDeur.Count(), 2);
}

TEST_F(Norms, TextsKindsAndColours) {
  TNormboekNorm norm;
  norm.SetFormule(cat.fOppervlak);
  norm.SetVerbruikEenheid(cat.liter);
  // A consumption that was not set gives "geen", which differs from a consumption of zero below.
  EXPECT_EQ(norm.GetNormTekst(), "geen");
  norm.SetVerbruik(0);
  EXPECT_EQ(norm.GetNormTekst(), "0,00liter/m2");
  norm.SetVerbruik(2500);
  // Consumption is kept in ten-thousandths: 2500 / 10000 = 0,25. The part after the slash comes
  // from the formula, so without a formula it reads "onbekend".
  EXPECT_EQ(norm.GetNormTekst(), "0,25liter/m2");
  norm.SetFormule(nullptr);
  EXPECT_EQ(norm.GetNormTekst(), "0,25liter/onbekend");

  TUnknownNorm onbekend;
  onbekend.SetFormule(cat.fOmtrek);
  EXPECT_EQ(onbekend.GetNormTekst(), "geen");
  onbekend.SetVerbruikEenheid(cat.liter);
  // An unknown norm shows a text as soon as it has a consumption unit, even though no consumption
  // was set.
  EXPECT_EQ(onbekend.GetNormTekst(), "onbekend/m");
  EXPECT_EQ(TForbiddenNorm().GetNormTekst(), "");

  // Ties a norm code to the text and the colour of the class it stands for.
  struct Case {
    int code;
    const char* tekst;
    TColor kleur;
  };
  for (const Case& c : {Case{1, "Normboek norm", RGBColor(101, 197, 130)},
                        Case{2, "Afgeleide norm", RGBColor(180, 255, 180)},
                        Case{3, "Verboden norm", RGBColor(255, 140, 120)},
                        Case{4, "Onbekende norm", RGBColor(128, 196, 255)},
                        Case{5, "Gebruikersnorm", RGBColor(180, 180, 0)}}) {
    EXPECT_EQ(NormSoortTekst(NormClassVanCode(c.code)), c.tekst);
    EXPECT_EQ(GetNormKleur(NormClassVanCode(c.code)), c.kleur);
  }
  // Codes outside 1 to 5, such as this one, give no class, so callers have to check for null.
  EXPECT_EQ(NormClassVanCode(6), nullptr);
  EXPECT_EQ(NormSoortTekst(TNorm::StaticClass()), "");
  // A class without a kind of its own gets a default colour instead of an assertion; asking a
  // TProgNorm object for its kind does assert.
  EXPECT_EQ(GetNormKleur(TNorm::StaticClass()), RGBColor(236, 233, 216));
  EXPECT_THROW(TProgNorm().NormSoort(), EZylAssertion);
}

TEST_F(Norms, UserNormCellsShowWhatDiffersFromTheProgramNorm) {
  TNormboekNorm prog;
  prog.SetTijd(60000);
  prog.SetVerbruik(1000);
  TUserNorm user;
  user.SetProgNorm(&prog);
  // As long as the time is the program's, the cell borrows the colour of the program norm's class,
  // not that of user norms.
  EXPECT_EQ(GetNormCelKleur(&user, 0), GetNormKleur(TNormboekNorm::StaticClass()));
  EXPECT_EQ(GetNormCelKleur(&user, 2), RGBColor(255, 255, 128));
  user.SetTijd(70000);
  // 70000 differs from the program's 60000, so cells 0 and 1 now take the user norm colour, the
  // same one that code 5 has.
  EXPECT_EQ(GetNormCelKleur(&user, 0), RGBColor(180, 180, 0));
  EXPECT_EQ(GetNormCelKleur(&user, 1), RGBColor(180, 180, 0));
  // A user norm must rest on a program norm; being its own base would leave nothing to compare
  // with.
  EXPECT_THROW(user.SetProgNorm(&user), EZylAssertion);
}

TEST_F(Norms, SharedFormula) {
  TNormboekNorm a, b;
  a.SetFormule(cat.fOmtrek);
  b.SetFormule(cat.fOmtrek);
  TBaseNormList list;
  EXPECT_EQ(GemeenschappelijkeFormule(list), nullptr);
  list.Add(&a);
  list.Add(&b);
  EXPECT_EQ(GemeenschappelijkeFormule(list), cat.fOmtrek);
  b.SetFormule(cat.fOppervlak);
  // Null stands for different formulas as well as for an empty list, so the result alone does not
  // tell the two apart.
  EXPECT_EQ(GemeenschappelijkeFormule(list), nullptr);
}

TEST_F(Norms, ArticleGroupsOfNorms) {
  TNormboekNorm groep, hoofdgroep, geen;
  groep.SetArtikelSoort(cat.lak);
  hoofdgroep.SetArtikelSoort(cat.verf);
  TBaseNormList list;
  list.Add(&groep);
  list.Add(&hoofdgroep);
  list.Add(&geen);
  TArtikelGroepList groepen;
  // A main group is replaced by its groups. The group lak is already there through the first norm
  // and is not added twice, and the norm without an article kind adds nothing.
  ArtikelGroepenVanNormen(list, groepen);
  ASSERT_EQ(groepen.Count(), 2);  // lak once, then grondverf
  EXPECT_EQ(groepen.Get(0), cat.lak);
  EXPECT_EQ(groepen.Get(1), cat.grondverf);
  // A norm refers to a group or main group; setting an article itself is refused.
  EXPECT_THROW(geen.SetArtikelSoort(cat.wit), EZylAssertion);
}

TEST_F(Norms, NormTimeSourceCodes) {
  EXPECT_EQ(NormTijdBronFromCode(1), BronCalculatie);
  EXPECT_EQ(NormTijdBronFromCode(2), BronNormboek);
  // Codes that are not known become BronOnbekend, which is written back as -1. The original 7 is
  // therefore lost in a round trip.
  EXPECT_EQ(NormTijdBronFromCode(7), BronOnbekend);
  EXPECT_EQ(NormTijdBronToCode(BronNormboek), 2);
  EXPECT_EQ(NormTijdBronToCode(BronOnbekend), -1);
}
