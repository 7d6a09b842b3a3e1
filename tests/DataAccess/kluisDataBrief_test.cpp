// Letter templates from both catalogues: settings, lazily read parts, the
// user copy made by the first save and removed by the reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "briefKlassen.h"
#include "businessRecordsFixture.h"
#include "classes/briefU.h"
#include "classes/classIdU.h"

namespace {

// Checks how the data layer joins two tables of letter templates in one handler: the program's
// rows from RTFTekst in zyl1 and the user's copies from rtfTekst in zyl2, linked by progID. The
// tests open the data layer, fill a handler with Laad, change or drop templates and check both the
// object in memory and the rows. A second Laad shows what was really stored, since the objects of
// the first handler already carry the change. Expected program texts come from the demo's files,
// read in binary so that they compare byte for byte.
std::string DemoRtf(const std::string& name) {
  // Without the variable the path starts at the working directory. A file that cannot be opened
  // gives an empty text, so the comparison with it fails instead of raising.
  const char* root = std::getenv("ZYL_TEST_SOURCE");
  std::ifstream in(
      std::filesystem::path(root != nullptr ? root : ".") / "resources" / "demo" / "brieven" / name,
      std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class BriefTest : public TBusinessRecordsTest {
 protected:
  BriefTest() { RegisterDemoBrieven(ui); }
  // A fresh handler holding both catalogues' templates.
  std::unique_ptr<TBriefHandler> Laad() {
    // Each call reads the tables again into objects of its own, so nothing changed in an earlier
    // handler shows up unless it was stored.
    auto handler = std::make_unique<TBriefHandler>();
    data->LoadGebruikersBrieven(*handler);
    return handler;
  }
  std::vector<std::map<std::string, std::string>> GebruikersRijen() {
    return Rows(zyl2, "rtfTekst", {"id", "progID", "menunaam", "EditorClass"});
  }
};

TEST_F(BriefTest, ProgramTemplatesLoadTheirSettingsAndReadTheirPartsOnFirstUse) {
  Open();
  // Not valid; of a class nobody registered; without editor.
  AddRow(zyl1, "RTFTekst", {{"id", "3"}, {"volgnr", "3"}, {"class", "3054"}, {"geldig", "False"}});
  AddRow(zyl1, "RTFTekst", {{"id", "4"}, {"volgnr", "4"}, {"class", "9999"}, {"geldig", "True"}});
  AddRow(zyl1, "RTFTekst",
         {{"id", "6"},
          {"volgnr", "6"},
          {"class", "3054"},
          {"geldig", "True"},
          {"EditorClass", "-1"},
          {"menunaam", "Herinnering"},
          {"progID", "-1"}});
  auto handler = Laad();
  // Row 3 drops out for its geldig, row 4 for its class and with a message, so of the three added
  // rows only id 6 counts: 47 + 1.
  ASSERT_EQ(handler->Count(), 48);  // the demo's forty-seven, the last row added
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{"Kan idClass niet bepalen voor id: 9999"});

  TBrief* offerte = handler->FindBriefById(2001);
  ASSERT_NE(offerte, nullptr);
  EXPECT_EQ(offerte->ClassType(), TOfferteBrief::StaticClass());
  EXPECT_EQ(offerte->GetOrigin(), OriginProgramma);
  EXPECT_EQ(offerte->GetName(), "Offerte");
  EXPECT_EQ(offerte->GetDefaultBestandnaam(), "Offerte");
  EXPECT_EQ(offerte->GetEditorForm(), EditorForm());
  EXPECT_EQ(offerte->GetViewerForm(), ViewerForm());
  EXPECT_EQ(offerte->GetTabFlags(), 1);
  EXPECT_EQ(offerte->GetCheckFlags(), 1);
  EXPECT_FALSE(offerte->NeedsSaving());
  // Has to be asked before the first GetTekst, because that call is what reads the parts.
  EXPECT_FALSE(offerte->TekstenGeladen());
  EXPECT_EQ(offerte->GetTekst(0), DemoRtf("offerte.rtf"));
  EXPECT_EQ(offerte->GetTekst(1), DemoRtf("voorwaarden.rtf"));
  EXPECT_EQ(handler->FindBriefById(340)->GetTabFlags(), 4);

  // Without editor: id and program id only; the name comes when asked.
  TBrief* herinnering = handler->FindBriefById(6);
  ASSERT_NE(herinnering, nullptr);
  EXPECT_EQ(herinnering->GetEditorForm(), nullptr);
  EXPECT_EQ(herinnering->GetName(), "");
  EXPECT_EQ(herinnering->GetMenuNaam(), "Herinnering");
}

TEST_F(BriefTest, TwoSavesOfAProgramTemplateMakeOneUserRowThatReloads) {
  TKluisData& d = Open();
  auto handler = Laad();
  TBrief* offerte = handler->FindBriefById(2001);
  offerte->SetTekst(1, "{\\rtf1 eigen voorwaarden}");
  offerte->SetName("Mijn offerte");
  d.UpdateBrief(*offerte);
  EXPECT_EQ(offerte->GetOrigin(), OriginGebruiker);
  EXPECT_EQ(offerte->GetProgId(), 2001);
  // The id stays that of the program template, so FindBriefById(2001) keeps working; the key of
  // the user's own row is the separate user id.
  EXPECT_EQ(offerte->GetID(), 2001);
  const int userId = offerte->GetUserId();
  EXPECT_GE(userId, 0);
  // Changes a setting between the saves. The second save has to find the row by the user id the
  // first one left in the object, or there would be two rows.
  offerte->SetNieuwePagina(true);
  d.UpdateBrief(*offerte);
  EXPECT_EQ(offerte->GetUserId(), userId);
  auto rows = GebruikersRijen();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["progID"], "2001");
  EXPECT_EQ(rows[0]["menunaam"], "Mijn offerte");
  EXPECT_EQ(rows[0]["EditorClass"], "6097");

  auto again = Laad();
  TBrief* kopie = again->FindBriefById(2001);
  ASSERT_NE(kopie, nullptr);
  EXPECT_EQ(kopie->GetOrigin(), OriginGebruiker);
  EXPECT_EQ(kopie->GetUserId(), userId);
  EXPECT_EQ(kopie->GetProgId(), 2001);
  // Both parts from the user row: the untouched one came along.
  EXPECT_EQ(kopie->GetTekst(0), DemoRtf("offerte.rtf"));
  EXPECT_EQ(kopie->GetTekst(1), "{\\rtf1 eigen voorwaarden}");
  EXPECT_EQ(again->FindBriefById(340)->GetOrigin(), OriginProgramma);
}

TEST_F(BriefTest, TheResetRemovesEveryCopyAndReadsTheProgramVersion) {
  TKluisData& d = Open();
  auto handler = Laad();
  TBrief* offerte = handler->FindBriefById(2001);
  offerte->SetTekst(0, "{\\rtf1 eigen}");
  d.UpdateBrief(*offerte);
  // A second copy naming the same template, as an older version left.
  AddRow(zyl2, "rtfTekst", {{"id", "9"}, {"progID", "2001"}, {"class", "3051"}});
  ASSERT_EQ(GebruikersRijen().size(), 2u);

  // Removes by the template's id, not by the user id in the object: row 9 was never loaded into
  // offerte, but names 2001 as well and has to go too.
  d.DeleteBriefKopie(*offerte);
  EXPECT_TRUE(GebruikersRijen().empty());
  EXPECT_EQ(offerte->GetOrigin(), OriginProgramma);
  // In the object -1 stands for no user copy, for the user id and the program id alike.
  EXPECT_EQ(offerte->GetUserId(), -1);
  EXPECT_EQ(offerte->GetProgId(), -1);
  EXPECT_EQ(offerte->GetTekst(0), DemoRtf("offerte.rtf"));

  // A program template without copy is left alone.
  d.DeleteBriefKopie(*offerte);
  EXPECT_EQ(offerte->GetOrigin(), OriginProgramma);
}

TEST_F(BriefTest, MergingMovesTheUserCopysTextsIntoTheProgramRowInTheDataEntryModeOnly) {
  TKluisData& d = Open();
  auto handler = Laad();
  TBrief* offerte = handler->FindBriefById(2001);
  offerte->SetTekst(0, "{\\rtf1 eigen}");
  offerte->SetTekst(1, "{\\rtf1 eigen voorwaarden}");
  d.UpdateBrief(*offerte);
  // Outside the mode the program row cannot change: the copy stays.
  d.MergeTeksten(*offerte);
  ASSERT_EQ(GebruikersRijen().size(), 1u);
  {
    // The mode lasts as long as this object, so the block ends it before the checks. Open is
    // called again inside instead of using d from before the mode.
    TInvoerModusAan invoer;
    Open().MergeTeksten(*offerte);
  }
  EXPECT_TRUE(GebruikersRijen().empty());
  auto again = Laad();
  TBrief* programma = again->FindBriefById(2001);
  ASSERT_NE(programma, nullptr);
  EXPECT_EQ(programma->GetOrigin(), OriginProgramma);
  EXPECT_EQ(programma->GetTekst(0), "{\\rtf1 eigen}");
  EXPECT_EQ(programma->GetTekst(1), "{\\rtf1 eigen voorwaarden}");
  // Nothing left to merge: nothing happens.
  Open().MergeTeksten(*offerte);
  EXPECT_EQ(Laad()->FindBriefById(2001)->GetTekst(0), "{\\rtf1 eigen}");
}

TEST_F(BriefTest, AMergeWithNowhereToGoSaysWhyAndKeepsTheUserCopy) {
  TKluisData& d = Open();
  auto handler = Laad();
  TBrief* offerte = handler->FindBriefById(2001);
  offerte->SetTekst(0, "{\\rtf1 eigen}");
  d.UpdateBrief(*offerte);
  // The program's row is gone.
  auto t = Table(zyl1, "RTFTekst");
  t->Open();
  // Delete takes the row the cursor stands on, so a failed Locate has to stop the test before
  // another row goes.
  ASSERT_TRUE(t->Locate("id", TFieldValue(int64_t{2001})));
  t->Delete();
  t->Close();
  TInvoerModusAan invoer;
  EXPECT_EQ(ErrorOf([&] { Open().MergeTeksten(*offerte); }),
            Format("Kan de teksten van brief '%s' niet overnemen: het programma heeft geen brief "
                   "met id 2001",
                   offerte->GetName()));
  // The copy is the only place left with the user's text, so the merge may not remove it before
  // the program row has taken the text over.
  EXPECT_EQ(GebruikersRijen().size(), 1u);
}

TEST_F(BriefTest, UserRowsNamingNoTemplateAndUserTemplatesWithoutOneAreRefused) {
  TKluisData& d = Open();
  AddRow(zyl2, "rtfTekst",
         {{"id", "8"},
          {"progID", "77"},
          {"class", "3054"},
          {"geldig", "True"},
          {"EditorClass", "-1"}});
  auto handler = Laad();
  EXPECT_EQ(handler->Count(), 47);  // the demo's forty-seven
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{"kan gebruikersbrief met progId 77 niet vinden"});

  // A user template that names no program template is never written.
  THoofdFactuurBriefNew los(600008, true);
  los.SetOrigin(OriginGebruiker);
  // Origin and user id make this look like a stored user copy, but no program id is set, and that
  // is what the save refuses.
  los.SetUserId(8);
  los.SetTeksten({"x"});
  // Drops the message about 77, so the check below sees only what this save reports.
  ui.calls.clear();
  d.UpdateBrief(los);
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{
                "Fout met vastleggen een ontwerp. Wilt u dit bij ZylSoftware melden."});

  // Dropping a user copy makes the template the program's again.
  TBrief* factuur = handler->FindBriefById(340);
  factuur->SetTekst(0, "{\\rtf1 eigen factuur}");
  d.UpdateBrief(*factuur);
  d.DeleteRtfTekst(*factuur);
  EXPECT_EQ(factuur->GetOrigin(), OriginProgramma);
  EXPECT_EQ(factuur->GetID(), 340);
  EXPECT_EQ(factuur->GetTekst(0), DemoRtf("factuur.rtf"));
  // Row 8, added by hand above, is the one left: the delete took only the copy made for template
  // 340.
  EXPECT_EQ(GebruikersRijen().size(), 1u);
}

}  // namespace
