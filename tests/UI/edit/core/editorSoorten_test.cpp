/*
 * Pins down two lookups by editor class id without opening an editor. The first test holds
 * EditorTekstenVoor to a table of captions, labels and single-part flags, then walks EditorSoorten
 * to see that each listed id has a caption. The second asks MacroInTotaalGeweigerd which macro
 * sources a kind refuses in its total design; an empty answer lets the macro through.
 */
#include "UI/edit/core/editorSoortenU.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorSoorten, EveryKindHasItsCaptionLabelsAndParts) {
  struct Geval {
    int id;
    // Only 6009 is tried both ways: true turns singlePart off there, while 6010 stays single with
    // true.
    bool voorIeder;
    const char* caption;
    const char* total;
    const char* line;
    bool single;
  };
  const Geval gevallen[] = {
      {6001, false, "ontwerp meetstaat (alleen invoer)", "Geheel", "meetstaat", true},
      {6002, false, "ontwerp werkbonform", "Geheel", "werkbon", true},
      {6003, false, "ontwerp opleveringbon", "Geheel", "werkbon", true},
      {6004, false, "ontwerp meer- minderwerk formulieer", "", "meer- minderwerkbon", true},
      {6005, false, "ontwerp Brief", "Geheel", "regiewerk", true},
      {6006, false, "Ontwerp factuur op basis van de offerte", "Geheel", "Offerte", true},
      {6007, false, "Ontwerp Brief", "Geheel", "Brief", true},
      {6008, false, "Ontwerp van 'Brief'", "", "", true},
      {6009, false, "Ontwerp Brief", "Samenstelling hele pagina", "Klantregel", true},
      {6009, true, "Ontwerp Brief", "Samenstelling hele pagina", "Klantregel", false},
      {6010, true, "Opmaak voor overzicht alle personeelsleden", "Samenstelling hele pagina",
       "Regel voor één personeelslid", true},
      {6011, false, "Ontwerp weekstaat", "Geheel", "weekstaat", true},
      {6097, false, "Ontwerp van \"Brief\"", "Geheel", "Offerte", true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.id);
    const TEditorTeksten t = EditorTekstenVoor(g.id, "Brief", g.voorIeder);
    EXPECT_EQ(t.caption, g.caption);
    EXPECT_EQ(t.totalLabel, g.total);
    EXPECT_EQ(t.lineLabel, g.line);
    EXPECT_EQ(t.singlePart, g.single);
  }
  // The table has 13 rows for 12 kinds, as 6009 appears twice; a kind added to EditorSoorten fails
  // here.
  ASSERT_EQ(EditorSoorten().size(), 12u);
  for (const TEditorSoort& s : EditorSoorten())
    EXPECT_FALSE(EditorTekstenVoor(s.classId, "x", false).caption.empty()) << s.classId;
}

TEST(EditorSoorten, OnlyCustomerAndStaffEditorsRefuseTheirOwnMacrosInTheTotal) {
  using B = TMacroBronSoort;
  EXPECT_EQ(MacroInTotaalGeweigerd(6009, B::Klant).at(0), "Macro staat in het verkeerde vak");
  EXPECT_NE(MacroInTotaalGeweigerd(6009, B::Klant).at(1).find("klanten"), std::string::npos);
  EXPECT_NE(MacroInTotaalGeweigerd(6010, B::Personeel).at(1).find("personeelsleden"),
            std::string::npos);
  // The refusal hangs on the pair: 6009 refuses Klant but takes Personeel, and 6010 the reverse.
  EXPECT_TRUE(MacroInTotaalGeweigerd(6009, B::Personeel).empty());
  EXPECT_TRUE(MacroInTotaalGeweigerd(6010, B::Klant).empty());
  EXPECT_TRUE(MacroInTotaalGeweigerd(6009, B::Overig).empty());
  EXPECT_TRUE(MacroInTotaalGeweigerd(6097, B::Klant).empty());
}

}  // namespace
