// The old-projects dialogs' rules: the candidates ticked beforehand and
// their cells, the chosen list in ticking order with its sort, and the
// check's settings block as the settings dialog opens and writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UI/main/core/mainSessionFixture.h"
#include "UI/settings/core/oudeProjectenKeuzeU.h"

namespace {

using namespace OudeProjecten;

using OudeProjectenKeuze = TMainSessionTest;

// The invoice number runs on while the last argument of NieuweFactuur varies: with true a project
// has no warning, with false it has one. Both open and regie have such an unsent invoice, so only
// SetRegiewerk explains why Vul ticks one and not the other.
TEST_F(OudeProjectenKeuze, UnsentInvoicesUntickAProjectUnlessItIsTimeAndMaterialWork) {
  TProject* schoon = NieuwProject("A1", 2, "Bakker", "Schuur");
  schoon->SetStartDatum(EncodeDate(2024, 5, 1));
  NieuweFactuur(*schoon, "F", 1, true);
  TProject* open = NieuwProject("A2", 2, "Visser");
  NieuweFactuur(*open, "F", 2, false);
  TProject* regie = NieuwProject("A3", 1);
  regie->SetRegiewerk(true);
  NieuweFactuur(*regie, "F", 3, false);
  TProjectList kandidaten;
  for (TProject* p : {schoon, open, regie})
    kandidaten.Add(p);

  TKeuze keuze;
  keuze.Vul(kandidaten);
  EXPECT_TRUE(keuze.IsGekozen(schoon));
  EXPECT_FALSE(keuze.IsGekozen(open));
  EXPECT_TRUE(keuze.IsGekozen(regie)) << "time-and-material work is ticked even then";
  // The warning does not depend on the tick: regie stays ticked and still shows it.
  EXPECT_EQ(Cel(*open, kolMelding), "Er zijn nog niet verstuurde facturen");
  EXPECT_EQ(Cel(*regie, kolMelding), "Er zijn nog niet verstuurde facturen");
  EXPECT_EQ(Cel(*schoon, kolMelding), "");
  EXPECT_EQ(Cel(*schoon, kolCode), "A1");
  EXPECT_EQ(Cel(*schoon, kolAanmaakdatum), "01-05-2024");
  EXPECT_EQ(Cel(*schoon, kolOmschrijving), "Schuur");
  EXPECT_EQ(Cel(*schoon, kolKlant), "Bakker");
  EXPECT_EQ(Cel(*schoon, kolRegiewerk), "Nee");
  EXPECT_EQ(Cel(*regie, kolRegiewerk), "Ja");
  EXPECT_EQ(Kop(100), "Welke projecten ouder dan 100 dagen wilt u opslaan in het archief?");

  // Ticking appends, unticking removes; the tick column sorts by that order,
  // the unchosen first.
  keuze.Zet(schoon, false);
  // Vul left schoon and regie chosen, in candidate order. Unticking schoon leaves regie, and
  // toggling open appends it, so ticking schoon again puts it last and not back in its first
  // place.
  keuze.Wissel(open);
  keuze.Zet(schoon, true);
  // Ticking a project that is already chosen must not add it twice, so the count below stays 3.
  keuze.Zet(schoon, true);
  EXPECT_EQ(keuze.Gekozen().Count(), 3);
  EXPECT_EQ(keuze.Gekozen().Get(0), regie);
  EXPECT_EQ(keuze.Gekozen().Get(1), open);
  EXPECT_EQ(keuze.Gekozen().Get(2), schoon);
  keuze.Wissel(regie);
  std::vector<TProject*> rijen{schoon, regie, open};
  // Taking regie out leaves open, schoon. Vergelijk then puts the unchosen regie before both, and
  // the chosen ones follow in ticking order whatever order the rows start in.
  std::stable_sort(rijen.begin(), rijen.end(),
                   [&](TProject* a, TProject* b) { return keuze.Vergelijk(a, b) < 0; });
  EXPECT_EQ(rijen, (std::vector<TProject*>{regie, open, schoon}));
  keuze.OntvinkAlles();
  EXPECT_EQ(keuze.Gekozen().Count(), 0);
}

TEST(OudeProjectenInstellingen, AnInvalidBlockOpensWithTheStandardSettings) {
  const TDateTime nu = EncodeDate(2026, 6, 1);
  struct Case {
    const char* wat;
    TOudeProjectenSettings s;
    bool geldig;
  };
  // The values are initialised, minimum age, on, last check and interval. The valid row differs
  // from the standard settings in age, switch and interval, so the checks below can tell which of
  // the two was opened.
  const Case cases[] = {
      {"geldig", {true, 30, false, nu - 3, 10}, true},
      {"interval 0", {true, 30, false, nu - 3, 0}, false},
      {"leeftijd 0", {true, 0, true, EmptyDate, 10}, false},
      {"controle in de toekomst", {true, 30, true, nu + 1, 10}, false},
      {"geen datum", {true, 30, true, std::nan(""), 10}, false},
  };
  for (const Case& c : cases) {
    TOldPrjsBlock block{};
    c.s.Write(block);
    const TOudeProjectenSettings open = InstellingenBijOpenen(block, nu);
    if (c.geldig) {
      EXPECT_EQ(open.minimumLeeftijd, 30) << c.wat;
      EXPECT_EQ(open.interval, 10) << c.wat;
      EXPECT_FALSE(open.aan) << c.wat;
    } else {
      // One bad field rejects the whole block: the row with interval 0 holds a usable age of 30
      // and is switched off, yet it opens with 100 and switched on.
      EXPECT_EQ(open.minimumLeeftijd, 100) << c.wat;
      EXPECT_EQ(open.interval, 7) << c.wat;
      EXPECT_TRUE(open.aan) << c.wat;
    }
  }
}

TEST(OudeProjectenInstellingen, WritingBackSetsTheFlagClampsAndKeepsTheRest) {
  TOldPrjsBlock block{};
  // A recognisable fill shows which bytes the write leaves alone.
  block.fill(0xAB);
  TOudeProjectenSettings werk{false, 50, true, 45000.25, 7};
  // The arguments win over the age 50 and interval 7 in werk, and are clamped: 3 and 0 both end at
  // their minimum. Only the last check is taken from werk.
  SchrijfTerug(block, werk, false, 3, 0);
  const TOudeProjectenSettings s = TOudeProjectenSettings::Read(block);
  EXPECT_TRUE(s.initialised);
  EXPECT_FALSE(s.aan);
  EXPECT_EQ(s.minimumLeeftijd, kLeeftijdMin);
  EXPECT_EQ(s.interval, kIntervalMin);
  EXPECT_EQ(s.laatsteControle, 45000.25) << "the last check stays";
  for (size_t i : {1u, 2u, 3u, 9u, 15u, 28u, 31u})
    EXPECT_EQ(block[i], 0xAB) << "reserved byte " << i;
  // The same block is written again, now above both upper limits.
  SchrijfTerug(block, werk, true, 500, 101);
  EXPECT_EQ(TOudeProjectenSettings::Read(block).minimumLeeftijd, kLeeftijdMax);
  EXPECT_EQ(TOudeProjectenSettings::Read(block).interval, kIntervalMax);
}

}  // namespace
