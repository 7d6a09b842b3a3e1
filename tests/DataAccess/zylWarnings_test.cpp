// Conditional warnings: the texts of the resource, the switches, and what
// reaches the user interface.
#include "DataAccess/zylWarningsU.h"

#include <gtest/gtest.h>

#include "classes/zylSettingsU.h"
#include "recordingSessionUI.h"

namespace {

// The settings and the UI are declared before the warnings because members are built in that order
// and the constructor hands both to them. Each switch is turned on before InitCondWarnings, so a
// test begins with nothing suppressed.
struct WarningsFixture {
  WarningsFixture() : warnings(settings, ui) {
    for (int n = 0; n < CondWarningCount; ++n)
      settings.SetCondWarningEnabled(n, true);
    warnings.InitCondWarnings();
  }
  TZylSettingsRecord settings;
  TRecordingSessionUI ui;
  TCondWarnings warnings;
};

}  // namespace

TEST(CondWarnings, TextsOfTheResource) {
  WarningsFixture f;
  struct Case {
    int n;
    const char* caption;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1,
       "Nieuw profiel",
       {"Een profiel wordt automatisch gevuld door dit profiel te kiezen voor een project en dan "
        "een artikel te kiezen bij een bewerking op bouwdeel.",
        "U hoeft dus bij een profiel behalve de naam en de beschrijving niets in te vullen."}},
      {11,
       "Meer bewerkingen in één keer selecteren",
       {"U kunt meer bewerkingen in één keer kiezen door tijdens het klikken met de muis de "
        "controltoets ingedrukt te houden."}},
      {22,
       "Verbruik zonder factuur",
       {"Er %s nog %s waarvoor nog geen factuur gemaakt is. Niet toegekend bedrag %s"}},
      {25,
       "Facturen nummeren",
       {"In het startscherm kunt u in het menu bij extra, instellingen kiezen voor doorlopend "
        "nummeren of elk jaar opnieuw nummeren."}},
      {3, "", {}},
      {26, "", {}},
  };
  for (const Case& c : cases) {
    // Both outputs start as "oud", so the empty cases 3 and 26 pass only if the call clears what
    // was there rather than leaving it alone.
    TXStringList lines{"oud"};
    std::string caption = "oud";
    f.warnings.GetCondWarningText(c.n, lines, caption);
    EXPECT_EQ(caption, c.caption) << c.n;
    std::vector<std::string> got;
    for (int i = 0; i < lines.Count(); ++i)
      got.push_back(lines[i]);
    EXPECT_EQ(got, c.lines) << c.n;
  }
  // 0..25 without 2 and 3.
  int present = 0;
  // Running on to 100 also shows that numbers past the last one give null: 26 numbers from 0 to
  // 25, less two, leaves 24.
  for (int n = 0; n <= 100; ++n)
    present += f.warnings.GetCondWarning(n) != nullptr;
  EXPECT_EQ(present, 24);
}

TEST(CondWarnings, OnlySwitchedOnWarningsAreShown) {
  WarningsFixture f;
  f.warnings.ShowCondWarning(14, nullptr);
  // No such warning: an empty one, while its switch is on.
  f.warnings.ShowCondWarning(3, nullptr);
  // Switching goes through the warnings object but lands in the settings, as the check on
  // f.settings at the end shows.
  f.warnings.SetCondWarningEnabled(14, false);
  f.warnings.SetCondWarningEnabled(3, false);
  f.warnings.ShowCondWarning(14, nullptr);
  f.warnings.ShowCondWarning(3, nullptr);
  // A caller's own caption and lines obey the same switch: 14 is off by now and drops out, while
  // 22 is still on from the fixture.
  f.warnings.ShowCondWarningItems("Eigen kop", {"een", "twee"}, nullptr, 14);
  f.warnings.ShowCondWarningItems("Verbruik zonder factuur", {"Er is nog 1 post"}, nullptr, 22);
  // Each record reads caption|lines|number. Comparing the whole list also proves that the three
  // suppressed calls left nothing behind.
  EXPECT_EQ(f.ui.CallsOf("ShowCondWarning"),
            (std::vector<std::string>{"Materiaalkosten|De prijs per meter of prijs per vierkante "
                                      "meter die u hier invult is inclusief materiaalkosten.|14",
                                      "||3", "Verbruik zonder factuur|Er is nog 1 post|22"}));
  EXPECT_FALSE(f.settings.IsCondWarningEnabled(14));
  EXPECT_TRUE(f.warnings.IsCondWarningEnabled(100));
}
