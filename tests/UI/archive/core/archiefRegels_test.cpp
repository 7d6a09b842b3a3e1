// The archive window's rules on a started demo session: enabling, the
// refused deletion, the reactivation header, making a project active again
// and the documents of an archived project, packed or hostile.
#include "UI/archive/core/archiefRegelsU.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "All/loggerU.h"
#include "DataAccess/archiefU.h"
#include "DataAccess/zylSessionArchiefU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "classes/profielU.h"
#include "common/rawZip.h"

namespace fs = std::filesystem;

namespace {

class ArchiefRegelsTest : public TMainSessionTest {
 protected:
  // An archived project as the archive window loads it (the caller owns it).
  std::unique_ptr<TProject> Gearchiveerd(const std::string& code, int state, bool regie = false) {
    // The settings are complete before the project goes to the archive, because the object handed
    // back comes out of the list loaded below and not from p.
    TProject* p = NieuwProject(code, state, "Jansen");
    p->SetProfiel(ZylSession().Profielen().FindById(1));
    p->SetRegiewerk(regie);
    // Nothing here uses p after this call.
    ZylSession().ProjectNaarArchief(p);
    TProjectListO lijst;
    ZylSession().Data()->LoadProjecten(lijst, true);
    // Extract takes the match out of the list, so it outlives lijst and the caller's unique_ptr
    // becomes its owner.
    for (int i = 0; i < lijst.Count(); ++i)
      if (lijst.Get(i)->GetCode() == code) return std::unique_ptr<TProject>(lijst.Extract(i));
    // A fatal ASSERT only compiles in a function returning void, so a miss is recorded as a
    // failure and null goes back.
    ADD_FAILURE() << "not archived: " << code;
    return nullptr;
  }
  std::string Map(const std::string& code) { return documenten + "/" + code; }
  // The folder's files packed into its archive zip, as the close-down does.
  void Inpakken(const std::string& code) {
    TLogger stil;
    std::string fout;
    // A failing ASSERT leaves only this helper; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(TArchiefHandler(Map(code)).Zip(stil, fout)) << fout;
    ASSERT_TRUE(ArchiefZipExists(Map(code)));
  }
};

}  // namespace

TEST_F(ArchiefRegelsTest, TheActionsFollowTheSelectedProject) {
  // Both projects have state 2, so any difference between their rows in the table comes from the
  // regie flag alone.
  auto offerte = Gearchiveerd("P10", 2);
  auto regie = Gearchiveerd("P11", 2, true);
  // A null project stands for a window without a selection: closing stays possible, while every
  // other action listed with null is off.
  struct TGeval {
    const char* actie;
    TProject* project;
    bool aan;
  } gevallen[] = {
      {"Sluit", nullptr, true},
      {"OpenOfferte", nullptr, false},
      {"OpenOfferte", offerte.get(), true},
      {"OpenOfferte", regie.get(), false},
      {"OpenOrder", nullptr, false},
      {"OpenOrder", regie.get(), true},
      {"Openfactuur", offerte.get(), false},
      {"Verwijder", nullptr, false},
      {"Verwijder", offerte.get(), true},
      {"actOpendocument", offerte.get(), false},
      {"actMkPrjActiveAgain", nullptr, false},
      {"actMkPrjActiveAgain", offerte.get(), true},
  };
  for (const auto& g : gevallen) {
    // All rows share one expectation line, so the trace has to name the action and project that
    // failed.
    SCOPED_TRACE(std::string(g.actie) + (g.project ? " " + g.project->GetCode() : " -"));
    EXPECT_EQ(ArchiefRegels::IsEnabled(g.actie, g.project), g.aan);
  }
  // The table expected false for this same object; one invoice is enough to turn the answer
  // around.
  NieuweFactuur(*offerte, "F", 1);
  EXPECT_TRUE(ArchiefRegels::IsEnabled("Openfactuur", offerte.get()));
  // Photos and other files are no documents, loose or packed.
  home.WriteFile("data/Palentor/projecten/P10/fotos/gevel.jpg", "jpeg");
  home.WriteFile("data/Palentor/projecten/P10/notitie.txt", "tekst");
  EXPECT_FALSE(ArchiefRegels::IsEnabled("actOpendocument", offerte.get()));
  // The zip now holds only a photo and a text file, so a rule that took the mere presence of a zip
  // for documents would fail here.
  Inpakken("P10");
  EXPECT_FALSE(ArchiefRegels::IsEnabled("actOpendocument", offerte.get()));
  TLogger stil;
  std::string fout;
  // Unpacked again, so that the letter written next joins the loose files and ends up in the new
  // zip with them.
  ASSERT_TRUE(TArchiefHandler(Map("P10")).Unzip(stil, fout)) << fout;
  // Documents count loose and packed.
  home.WriteFile("data/Palentor/projecten/P10/brief.rtf", "{\\rtf1}");
  EXPECT_TRUE(ArchiefRegels::IsEnabled("actOpendocument", offerte.get()));
  // Packing removes the loose letter, so this time the answer has to come from the names inside
  // the zip.
  Inpakken("P10");
  EXPECT_TRUE(ArchiefRegels::IsEnabled("actOpendocument", offerte.get()));
}

TEST_F(ArchiefRegelsTest, CellTextsDeletionAndTheReactivationHeader) {
  auto p = Gearchiveerd("P12", 2);
  EXPECT_EQ(ArchiefRegels::CelTekst(*p, 0), "P12");
  EXPECT_EQ(ArchiefRegels::CelTekst(*p, 2), "Jansen");
  // State 2 gives this text, and the reactivation header below uses the same word in lower case as
  // the name of the tab.
  EXPECT_EQ(ArchiefRegels::CelTekst(*p, 5), "Opgeleverd");
  EXPECT_EQ(ArchiefRegels::CelTekst(*p, 6), "Offerte");
  EXPECT_EQ(ArchiefRegels::CelTekst(*p, 7), "");
  // Without the last argument the invoice counts as unsent. Column 7 changes from empty to the
  // code of this first invoice.
  NieuweFactuur(*p, "F", 4);
  EXPECT_EQ(ArchiefRegels::CelTekst(*p, 7), p->GetFactuurHandler()->GetFactuur(0)->GetCode());
  EXPECT_EQ(ArchiefRegels::TerugzetKop(*p),
            "Het project met code 'P12' terug zetten naar het tabblad 'opgeleverd' in het "
            "projectenoverzicht?");
  EXPECT_EQ(ArchiefRegels::WisVraag(*p),
            "Weet u zeker dat u het project werk P12 uit het archief wilt verwijderen?");
  // An empty text means that deletion is allowed; otherwise the text is the refusal itself.
  EXPECT_TRUE(ArchiefRegels::WisVerbod(*p).empty()) << "an unsent invoice does not stop it";
  // The second invoice is a sent one. The unsent one stays beside it, so a single sent invoice is
  // enough for the refusal.
  NieuweFactuur(*p, "F", 5, true);
  EXPECT_EQ(ArchiefRegels::WisVerbod(*p),
            "U kunt een project met verstuurde facturen voor dit boekjaar niet wissen.");
}

TEST_F(ArchiefRegelsTest, ReactivationStoresTheProjectActiveAndUnpacksItsDocuments) {
  auto p = Gearchiveerd("P13", 1);
  home.WriteFile("data/Palentor/projecten/P13/brief.rtf", "{\\rtf1 brief}");
  Inpakken("P13");
  // The unique_ptr must let go before the call; otherwise both it and the session would own the
  // object.
  TProject* project = p.release();  // the session takes it
  // An empty result means that nothing went wrong.
  EXPECT_TRUE(ArchiefRegels::MaakWeerActief(ZylSession(), *project).empty());
  EXPECT_FALSE(project->IsInArchief());
  // Compares pointers: the session holds this very object, not a second copy read from the
  // database.
  EXPECT_EQ(ZylSession().GetProjectById(project->GetID()), project);
  EXPECT_FALSE(ArchiefZipExists(Map("P13")));
  EXPECT_TRUE(fs::is_regular_file(Map("P13") + "/brief.rtf"));
  TProjectListO archief;
  // The same archived listing that Gearchiveerd searches, so a row left behind would show up here.
  ZylSession().Data()->LoadProjecten(archief, true);
  EXPECT_EQ(archief.Count(), 0) << "its row is no longer archived";
}

TEST_F(ArchiefRegelsTest, DocumentsOfAPackedProjectAreUnpackedAndPackedAgain) {
  const std::string map = home.MakeDir("data/Palentor/projecten/P14");
  home.WriteFile("data/Palentor/projecten/P14/brief.rtf", "{\\rtf1 brief}");
  Inpakken("P14");
  // Works on a folder path alone; no project is created for P14.
  ArchiefRegels::TUitgepakteMap uitgepakt(map);
  std::vector<std::string> melding;
  ASSERT_TRUE(uitgepakt.Open(melding));
  // Tells whether Open unpacked a zip. After true, Sluit packs again; after false, as for P15
  // below, it leaves the folder alone.
  EXPECT_TRUE(uitgepakt.Uitgepakt());
  EXPECT_TRUE(fs::is_regular_file(map + "/brief.rtf"));
  EXPECT_FALSE(ArchiefZipExists(map));
  EXPECT_TRUE(uitgepakt.Sluit(melding));
  EXPECT_TRUE(ArchiefZipExists(map));
  EXPECT_FALSE(fs::exists(map + "/brief.rtf"));

  // Loose documents are left as they are.
  home.WriteFile("data/Palentor/projecten/P15/los.rtf", "{\\rtf1}");
  ArchiefRegels::TUitgepakteMap los(Map("P15"));
  EXPECT_TRUE(los.Open(melding));
  EXPECT_FALSE(los.Uitgepakt());
  // Succeeds with nothing to do: files that were loose before Open must not end up in a zip.
  EXPECT_TRUE(los.Sluit(melding));
  EXPECT_TRUE(fs::exists(Map("P15") + "/los.rtf"));
}

TEST_F(ArchiefRegelsTest, AHostileZipIsRefusedWithItsMessageAndChangesNothingOutside) {
  const std::string map = home.MakeDir("data/Palentor/projecten/P16");
  const std::string buiten = home.MakeDir("buiten");
  // An entry below this link has a name that looks local, yet writing it would land in buiten.
  fs::create_directory_symlink(buiten, map + "/link");
  const std::string zip = map + "/P16.zip";
  // Three ways out of the folder: two levels up, which from projecten/P16 is data/Palentor,
  // through the link, and by an absolute path.
  for (const char* naam : {"../../slip.rtf", "link/slip.rtf", "/tmp/zyl-slip.rtf"}) {
    SCOPED_TRACE(naam);
    // The harmless entry comes first on purpose: if names were only checked while extracting,
    // brief.rtf would already be on disk when the bad one is met. Each round overwrites the zip of
    // the round before.
    WriteRawZip(zip, {{"brief.rtf", "{\\rtf1}"}, {naam, "kwaad"}});
    ArchiefRegels::TUitgepakteMap uitgepakt(map);
    std::vector<std::string> melding;
    EXPECT_FALSE(uitgepakt.Open(melding));
    ASSERT_EQ(melding.size(), 2u);
    EXPECT_EQ(melding[0], "De documenten van het project kunnen niet uitgepakt worden.");
    // rfind with position 0 only matches at the start, so 0 means that the text begins with this
    // prefix. The next check wants a reason after it.
    EXPECT_EQ(melding[1].rfind("Foutmelding: ", 0), 0u);
    EXPECT_GT(melding[1].size(), std::string("Foutmelding: ").size());
    EXPECT_TRUE(fs::exists(zip)) << "the refused zip stays";
    EXPECT_FALSE(fs::exists(map + "/brief.rtf"));
    EXPECT_TRUE(fs::is_empty(buiten));
  }
  // Checked after the loop, so these cover the leftovers of all three names.
  EXPECT_FALSE(fs::exists(documenten + "/slip.rtf"));
  EXPECT_FALSE(fs::exists(home / "data/Palentor/slip.rtf"));
  EXPECT_FALSE(fs::exists("/tmp/zyl-slip.rtf"));
}

TEST_F(ArchiefRegelsTest, AFailedRepackingLeavesTheFilesUnpackedWithAMessage) {
  const std::string map = home.MakeDir("data/Palentor/projecten/P17");
  home.WriteFile("data/Palentor/projecten/P17/brief.rtf", "{\\rtf1 brief}");
  Inpakken("P17");
  ArchiefRegels::TUitgepakteMap uitgepakt(map);
  std::vector<std::string> melding;
  ASSERT_TRUE(uitgepakt.Open(melding));
  // A folder where the archive must go: the verified zip cannot take its place.
  fs::create_directory(map + "/P17.zip");
  EXPECT_FALSE(uitgepakt.Sluit(melding));
  // Open was given the same list, so exactly two lines also shows that it added none.
  ASSERT_EQ(melding.size(), 2u);
  EXPECT_EQ(melding[0],
            "De documenten van het project konden niet opnieuw ingepakt worden en blijven "
            "uitgepakt.");
  // With no zip made, the loose letter is the only copy left and must survive.
  EXPECT_TRUE(fs::is_regular_file(map + "/brief.rtf"));
}
