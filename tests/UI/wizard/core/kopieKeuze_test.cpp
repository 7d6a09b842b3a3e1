// The copy dialogs' rules: which levels come along with a tick, and how the
// copy-target list skips what is no valid target.
#include "UI/wizard/core/kopieKeuzeU.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Items as letters H P R M B T (bit 0..5) for readable cases.
uint8_t KopieSet(const std::string& letters) {
  const std::string alle = "HPRMBT";
  uint8_t set = 0;
  for (char c : letters)
    set |= static_cast<uint8_t>(1u << alle.find(c));
  return set;
}

}  // namespace

TEST(KopieKeuze, TickingALevelTakesItsParentsAndUntickingDropsItsChildren) {
  struct Geval {
    const char* voor;
    int item;
    bool aan;
    const char* na;
  } gevallen[] = {
      {"", 1, true, "HP"},          // part ticks main part
      {"", 2, true, "HPR"},         // line ticks main part and part
      {"", 3, true, "HPRM"},        // measurements tick the three levels
      {"T", 4, true, "HPRBT"},      // operations too; surcharges untouched
      {"HPRMBT", 0, false, "T"},    // main part drops every level below
      {"HPRMBT", 1, false, "HT"},   // part drops lines, measurements, operations
      {"HPRMB", 2, false, "HP"},    // line drops measurements and operations
      {"HPRMB", 3, false, "HPRB"},  // measurements drop nothing else
      {"HPRMB", 4, false, "HPRM"},  // nor do operations
      {"", 5, true, "T"},           // surcharges depend on nothing
      {"HPR", 5, false, "HPR"},    {"HPRMBT", 5, false, "HPRMB"},
      {"M", 0, true, "HM"},  // a parent ticked alone ticks only itself
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(PasWatKopierenAan(KopieSet(g.voor), g.item, g.aan), KopieSet(g.na))
        << g.voor << " item " << g.item << (g.aan ? " aan" : " uit");
  // Unticking the main part and ticking operations again brings the three
  // levels above it back.
  uint8_t set = PasWatKopierenAan(KopieSet("HPRMBT"), 0, false);
  EXPECT_EQ(PasWatKopierenAan(set, 4, true), KopieSet("HPRBT"));
}

TEST(KopieKeuze, ItemTextsAndTheErrorText) {
  EXPECT_STREQ(WatKopierenItemTekst(0), "Hoofdprojectdeel");
  EXPECT_STREQ(WatKopierenItemTekst(2), "ProjectdeelRegel");
  EXPECT_STREQ(WatKopierenItemTekst(5), "Toeslagen op project(delen)");
  EXPECT_STREQ(WatKopierenItemTekst(6), "Error");
  EXPECT_STREQ(WatKopierenItemTekst(-1), "Error");
}

TEST(KopieKeuze, TheTargetListMovesOverValidTargetsOnly) {
  // Rows: main part, part, part, main part, part (parts are the targets).
  const std::vector<bool> geldig = {false, true, true, false, true};
  struct Geval {
    int van;
    int richting;
    int naar;
  } toetsen[] = {
      {1, 1, 2},  {2, 1, 4},  {4, 1, 4},  // Down on the last valid one stays
      {4, -1, 2}, {1, -1, 1},             // Up on the first valid one stays
      {-1, 1, 1},                         // no selection: Down finds the first
  };
  for (const Geval& g : toetsen)
    EXPECT_EQ(VolgendKopieDoel(geldig, g.van, g.richting), g.naar) << g.van << "/" << g.richting;
  struct Klik {
    int rij;
    int naar;
  } klikken[] = {{2, 2}, {0, 1}, {3, 4}};
  for (const Klik& k : klikken)
    EXPECT_EQ(KopieDoelNaKlik(geldig, k.rij), k.naar) << k.rij;
  // Nothing valid below a click: the nearest above.
  EXPECT_EQ(KopieDoelNaKlik({true, true, false}, 2), 1);
  EXPECT_EQ(KopieDoelNaKlik({false, false}, 0), -1);
}
