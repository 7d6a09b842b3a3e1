// The documents dialog's listing rule, remembered settings, answer and mail
// hand-off (to the recording child standing for xdg-email).
#include "UI/archive/core/projectDocumentenU.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/tempFolder.h"

namespace fs = std::filesystem;
using namespace ProjectDocumenten;

namespace {

// Keeps the order of the listing, so the comparisons below also check that order.
std::vector<std::string> DocumentNamen(const std::vector<TDocument>& documenten) {
  std::vector<std::string> namen;
  for (const auto& d : documenten)
    namen.push_back(d.naam);
  return namen;
}

}  // namespace

TEST(ProjectDocumenten, ListsOnlyRegularRtfFilesDirectlyInTheFolderAndNoLinks) {
  TTempFolder tmp;
  const std::string map = tmp.MakeDir("P1");
  // The extension counts in capitals too.
  tmp.WriteFile("P1/brief.RTF", "{\\rtf1}");
  tmp.WriteFile("P1/offerte.rtf", "{\\rtf1}");
  tmp.WriteFile("P1/notitie.doc", "doc");
  tmp.WriteFile("P1/rtf", "no extension");
  // Each of the next entries fails on one point only: this one lies a level too deep, map.rtf is a
  // folder, link.rtf points to a real document outside and dood.rtf points to nothing.
  tmp.WriteFile("P1/sub/diep.rtf", "{\\rtf1}");
  tmp.MakeDir("P1/map.rtf");
  const std::string buiten = tmp.WriteFile("geheim.rtf", "{\\rtf1}");
  fs::create_symlink(buiten, map + "/link.rtf");
  fs::create_symlink(tmp / "weg.rtf", map + "/dood.rtf");

  const auto documenten = RtfDocumenten(map);
  EXPECT_EQ(DocumentNamen(documenten), (std::vector<std::string>{"brief.RTF", "offerte.rtf"}));
  // The files were written just now, so their date is today; comparing day texts leaves any time
  // of day out of it.
  EXPECT_EQ(DateToDMYText(documenten[0].datum), DateToDMYText(Today()));
  // A missing folder and an empty path give an empty list instead of an exception.
  EXPECT_TRUE(RtfDocumenten(tmp / "bestaat-niet").empty());
  EXPECT_TRUE(RtfDocumenten("").empty());
}

TEST(ProjectDocumenten, RememberedSettingsFallBackPerValue) {
  // The stored order is action, sort column, direction. In {1, -3, 9} the action 1 survives while
  // column and direction each fall back to 0. A list that is too short, such as {2, 1}, is dropped
  // whole, including its valid action 2.
  struct TGeval {
    std::vector<int> opgeslagen;
    int actie, kolom, richting;
  } gevallen[] = {
      {{2, 1, 1}, 2, 1, 1},  {{7, 0, 0}, 0, 0, 0}, {{-1, 1, 0}, 0, 1, 0}, {{1, 2, 1}, 1, 0, 1},
      {{1, -3, 9}, 1, 0, 0}, {{}, 0, 0, 0},        {{2, 1}, 0, 0, 0},
  };
  for (const auto& g : gevallen) {
    // The 2 is the bound for the column: column 1 is kept and column 2 becomes 0.
    const TInstellingen i = LeesInstellingen(g.opgeslagen, 2);
    EXPECT_EQ(i.actie, g.actie);
    EXPECT_EQ(i.sorteerKolom, g.kolom);
    EXPECT_EQ(i.sorteerRichting, g.richting);
    // Writing and reading back must give the same action.
    EXPECT_EQ(LeesInstellingen(SchrijfInstellingen(i), 2).actie, i.actie);
  }
}

TEST(ProjectDocumenten, TheAnswerOfAClosedDialog) {
  // Ticks count only for mailing, the selected row only for opening: the row "openen" has b.rtf
  // ticked and still answers a.rtf. An Ok without anything to act on turns from 1 into 2, the
  // result of a cancelled dialog.
  struct TGeval {
    const char* wat;
    int modal, actie;
    std::vector<std::string> aangevinkt;
    int rijen;
    std::string geselecteerd;
    int verwachtModal;
    std::vector<std::string> verwachtNamen;
  } gevallen[] = {
      {"afgebroken", 2, Mailen, {"a.rtf"}, 1, "a.rtf", 2, {}},
      {"mailen zonder vinkjes", 1, Mailen, {}, 2, "a.rtf", 2, {}},
      {"mailen", 1, Mailen, {"a.rtf", "b.rtf"}, 2, "a.rtf", 1, {"a.rtf", "b.rtf"}},
      {"openen in een lege lijst", 1, Openen, {}, 0, "", 2, {}},
      {"openen", 1, Openen, {"b.rtf"}, 2, "a.rtf", 1, {"a.rtf"}},
      {"in Word", 6, OpenenInWord, {}, 2, "b.rtf", 6, {"b.rtf"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    TFilesOpenResult result("/docs/P1/");
    result.modalResult = g.modal;
    BepaalKeuze(result, g.actie, g.aangevinkt, g.rijen, g.geselecteerd);
    EXPECT_EQ(result.modalResult, g.verwachtModal);
    EXPECT_EQ(result.Namen(), g.verwachtNamen);
  }
  // Without the closing slash this time; the full name still has exactly one between folder and
  // file.
  TFilesOpenResult result("/docs/P1");
  result.SetNamen({"a.rtf"});
  EXPECT_EQ(result.GetFileName(0), "/docs/P1/a.rtf");
}
