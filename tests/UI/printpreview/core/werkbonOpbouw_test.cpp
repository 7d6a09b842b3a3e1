// The work orders without a window: which staff members are offered, the
// staff table's rows, headers and widths for none to several names, the
// article table, times multiplied by the factor, and the extended work
// order's question (what it proposes from a remembered value, what it
// refuses, what an answer is worth).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "All/zylValidate.h"
#include "UI/printpreview/core/vraagPercentageU.h"
#include "UI/printpreview/core/werkbonOpbouwU.h"
#include "classes/personeelU.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;

TEST(WerkbonOpbouw, OnlyShownStaffInServiceAreOffered) {
  const TDateTime vandaag = EncodeDate(2026, 12, 14);
  // The second constructor argument is what shuts verborgen out: like zonderDatum it has no
  // leaving date, yet only zonderDatum is offered.
  Tpersoneel zonderDatum(1, true), verborgen(2, false), vertrokken(3, true),
      vertrektMorgen(4, true), vertrektVandaag(5, true);
  vertrokken.SetUitDienst(vandaag - 1);
  vertrektMorgen.SetUitDienst(vandaag + 1);
  // The boundary day: someone leaving today is still offered, so only a date before vandaag, such
  // as yesterday's for vertrokken, drops a name.
  vertrektVandaag.SetUitDienst(vandaag);
  TPersoneelList lijst;
  for (Tpersoneel* p : {&zonderDatum, &verborgen, &vertrokken, &vertrektMorgen, &vertrektVandaag})
    lijst.Add(p);
  const std::vector<Tpersoneel*> kandidaten = WerkbonKandidaten(lijst, vandaag);
  EXPECT_THAT(kandidaten, ElementsAre(&zonderDatum, &vertrektMorgen, &vertrektVandaag));
}

TEST(WerkbonOpbouw, StaffTableHasAHeaderAndARowPerName) {
  // The empty list matters too: without names the table keeps its header, so it has one row
  // instead of none.
  const std::vector<std::vector<std::string>> namenLijsten = {{}, {"Jan"}, {"Jan", "Piet", "Kees"}};
  for (const auto& namen : namenLijsten) {
    SCOPED_TRACE(namen.size());
    const TWerkbonTabel t = WerkbonPersoneelTabel(namen, 9070);
    EXPECT_EQ(t.naam, "personeelTable");
    EXPECT_EQ(t.Rijen(), 1 + static_cast<int>(namen.size()));
    // A day column is a seventh of what the name column leaves, (9070 - 2000) / 7 = 1010, even
    // though only five days are shown; the five-day table is therefore 7050 wide and does not fill
    // the text width.
    EXPECT_THAT(t.breedtes, ElementsAre(2000, 1010, 1010, 1010, 1010, 1010));
    EXPECT_THAT(t.cellen[0],
                ElementsAre("NAAM", "MAANDAG", "DINSDAG", "WOENSDAG", "DONDERDAG", "VRIJDAG"));
    for (size_t i = 0; i < namen.size(); ++i) {
      // Asserted, not expected: the lines below index the row and start an iterator at its second
      // cell, which a shorter row would not allow.
      ASSERT_EQ(t.cellen[i + 1].size(), 6u);
      EXPECT_EQ(t.cellen[i + 1][0], namen[i]);
      EXPECT_THAT(std::vector<std::string>(t.cellen[i + 1].begin() + 1, t.cellen[i + 1].end()),
                  Each(std::string(kWerkbonSchrijfRegel)));
    }
  }
  // Seven days fill the text width up to the rounding.
  const TWerkbonTabel week = WerkbonPersoneelTabel({"Jan"}, 9070, 7);
  EXPECT_EQ(week.cellen[0].back(), "ZONDAG");
  int breedte = 0;
  for (int b : week.breedtes)
    breedte += b;
  // Dividing by seven in whole numbers loses at most 6; here 7070 divides evenly.
  EXPECT_LE(9070 - breedte, 6);
}

TEST(WerkbonOpbouw, ArticleTableHas24LinesToFillIn) {
  const TWerkbonTabel t = WerkbonArtikelTabel();
  EXPECT_EQ(t.naam, "artikelenTable");
  EXPECT_EQ(t.Rijen(), 25);
  EXPECT_THAT(t.breedtes, ElementsAre(1000, 1100, 6300));
  EXPECT_THAT(t.cellen[0], ElementsAre("AANTAL", "EENHEID", "ARTIKEL"));
  // Row 0 is the header. In the others only the quantity gets a writing line; unit and article
  // stay empty.
  for (int r = 1; r < t.Rijen(); ++r)
    EXPECT_THAT(t.cellen[r], ElementsAre(kWerkbonSchrijfRegel, "", "")) << r;
}

TEST(WerkbonOpbouw, TimesAreMultipliedByTheFactor) {
  // The factor is a plain multiplier, not a percentage: 150 minutes times 1.2 is 180, so 3:00.
  EXPECT_EQ(WerkbonTijd(150, 1.2), "3:00");
  EXPECT_EQ(WerkbonTijd(150, 1), "2:30");
  EXPECT_EQ(WerkbonTijd(150, 0.5), "1:15");
  // A factor of 0 is taken literally and gives no time; it does not stand for "no correction".
  EXPECT_EQ(WerkbonTijd(150, 0), "0:00");
}

TEST(VraagPercentage, ProposesTheRememberedValueWithinTheBounds) {
  // Zero is judged after rounding to two decimals: -0.001 becomes 0 and so proposes 100, while
  // 33.333 becomes 33,33. Values past the bounds move to the nearest one, 20000 to 10000 and -5000
  // to -1000, and NaN proposes 100 as well.
  struct Geval {
    double onthouden;
    const char* tekst;
  } gevallen[] = {
      {0, "100"},       {20000, "10000"},  {-5000, "-1000"},
      {112.5, "112,5"}, {33.333, "33,33"}, {std::numeric_limits<double>::quiet_NaN(), "100"},
      {-0.001, "100"},  {80, "80"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    EXPECT_EQ(UrenVraagStartTekst(g.onthouden), g.tekst);
  }
  // Only the hours question turns 0 into 100.
  EXPECT_EQ(VraagPercentageTekst(0), "0");
}

// Unlike the hours quotes' percentage, a negative number is accepted here. A lone comma is refused
// because it holds no digit.
TEST(VraagPercentage, ANumberIsRequiredAndItsAmountIsTheAnswer) {
  struct Geval {
    const char* tekst;
    bool geldig;
    double waarde;
  } gevallen[] = {
      {"120", true, 120}, {"-20", true, -20}, {"12,5", true, 12.5},
      {"12a", false, 0},  {"", false, 0},     {",", false, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    const std::string melding = CheckVraagPercentage(g.tekst);
    if (g.geldig)
      EXPECT_EQ(melding, "");
    else
      EXPECT_EQ(melding, "Het percentage is niet geldig: " + CheckFloatText(g.tekst));
    // Also checked for the refused texts: they are worth 0, not the digits before the error, so
    // "12a" does not give 12.
    EXPECT_DOUBLE_EQ(VraagPercentageWaarde(g.tekst), g.waarde);
  }
}

}  // namespace
