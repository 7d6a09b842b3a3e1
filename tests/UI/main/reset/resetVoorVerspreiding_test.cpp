// The maker's reset before distribution on a started demo installation: the
// second question names what goes, a verified zip is written before anything
// is emptied (and a failed one stops the reset), and the values afterwards
// are those of a new user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "All/dirKindU.h"
#include "All/zipArchiveU.h"
#include "DataAccess/zylSchema.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/main/reset/resetVoorVerspreidingU.h"
#include "classes/btwU.h"

namespace fs = std::filesystem;

namespace {

// Runs the reset against a session seeded with two customers and one invoice, then compares row
// counts, backup zips, settings and log lines. Rijen and Zips look at the state from outside the
// reset under test, so they serve both before and after a run. Answers have to be in place before
// Run(), which asks its questions itself and reports through the callback from Logger().
class ResetTest : public TMainSessionTest {
 protected:
  ResetTest() {
    int id = 0;
    for (const char* naam : {"Bakker", "Visser"})
      ZylSession().Data()->InsertRecord(kZyl2, "klant", {"naam"}, {std::string(naam)}, id);
    ZylSession().Data()->InsertRecord(kZyl2, "factuur", {"prefix"}, {std::string("F")}, id);
  }

  // Counts through a separate reset object with an empty log callback, so counting adds no lines
  // to the test's log. A table the reset does not list gives -2, which cannot pass for a real
  // count such as 0.
  int64_t Rijen(const std::string& tabel) {
    TResetVoorVerspreiding reset(ZylSession(), {});
    for (const TResetTabel& t : reset.TelRijen())
      if (t.naam == tabel) return t.rijen;
    return -2;
  }

  std::vector<std::string> Zips() {
    std::vector<std::string> zips;
    // With an error code, a backup folder that is missing or cannot be listed gives an empty list
    // instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ZylSession().GetDir(dkBackup), ec))
      if (e.path().extension() == ".zip") zips.push_back(e.path().string());
    return zips;
  }

  std::vector<std::string> log;
  // The callback holds the fixture's this pointer, so a reset using it must not outlive the test.
  // Several resets in one test write to the same log.
  TResetVoorVerspreiding::TLog Logger() {
    return [this](const std::string& line) { log.push_back(line); };
  }
};

TEST(ResetTabellen, TheUserTablesAndTheOrphansTheyLeftAreEmptied) {
  const std::vector<std::string>& t = TResetVoorVerspreiding::Tabellen();
  ASSERT_EQ(t.size(), 32u);
  EXPECT_EQ(t.front(), "Artikel");
  // Index 25 closes the first 26 tables; the six orphans from index 26 on make up the 32.
  EXPECT_EQ(t[25], "norm");
  EXPECT_EQ(std::vector<std::string>(t.begin() + 26, t.end()),
            (std::vector<std::string>{"factuur", "hoofdProjectdeel", "foto", "glasProfielRegel",
                                      "logo", "noUpdates"}));
}

TEST_F(ResetTest, TheSecondQuestionNamesTheRowsAndNoChangesNothing) {
  // Ja to the first question, then Nee: scripted by a counter.
  struct TweedeNee : TRecordingSessionUI {
    int n = 0;
    int Waarschuw(const std::string& c, const std::vector<std::string>& l, bool a, bool b,
                  int d) override {
      // The base class records the call, its own answer is dropped, and the counter decides: OK
      // the first time, No from then on.
      TRecordingSessionUI::Waarschuw(c, l, a, b, d);
      return ++n == 1 ? mrOk : mrNo;
    }
  } vrager;
  TResetVoorVerspreiding reset(ZylSession(), Logger());
  EXPECT_FALSE(reset.Run());
  const std::vector<std::string> vragen = vrager.CallsOf("Waarschuw");
  ASSERT_EQ(vragen.size(), 2u);
  EXPECT_EQ(vragen[0], "Reset voor verspreiding|Weet je zeker dat je wilt|True|False|7");
  EXPECT_NE(vragen[1].find("klant: 2 rijen"), std::string::npos) << vragen[1];
  EXPECT_NE(vragen[1].find("factuur: 1 rijen"), std::string::npos) << vragen[1];
  EXPECT_EQ(vragen[1].substr(vragen[1].size() - 2), "|7") << "default answer Nee";
  // The seeded rows, the missing zip and the empty log together show that the reset stopped before
  // its first step.
  EXPECT_EQ(Rijen("klant"), 2);
  EXPECT_TRUE(Zips().empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(ResetTest, AVerifiedZipComesFirstThenTheTablesAreEmptiedAndANewUsersValuesSet) {
  TZylSettingsRecord& s = ZylSession().Settings();
  // Both values are set to something other than what the reset leaves, so 40 and true afterwards
  // prove that they were written.
  s.SetInt64(settingsoffset::UurloonVerkoop, 55 * MoneyScale);
  s.SetFlag(settingsoffset::EersteGebruik, false);
  ui->answers["Waarschuw"] = mrOk;
  TResetVoorVerspreiding reset(ZylSession(), Logger());
  ASSERT_TRUE(reset.Run()) << JoinLines(log);

  const std::vector<std::string> zips = Zips();
  ASSERT_EQ(zips.size(), 1u);
  EXPECT_EQ(fs::path(zips[0]).filename().string().rfind("Palentor_voor_verspreiding_", 0), 0u);
  std::vector<zipArchive::EntryInfo> entries;
  std::string error;
  ASSERT_TRUE(zipArchive::List(zips[0], entries, error)) << error;
  bool settings = false, klant = false;
  for (const auto& e : entries) {
    settings = settings || e.name == "Palentor.dat";
    // A prefix is enough, as the extension of the table's file does not matter here.
    klant = klant || e.name.rfind("zyl2/klant.", 0) == 0;
  }
  EXPECT_TRUE(settings);
  EXPECT_TRUE(klant);

  EXPECT_EQ(Rijen("klant"), 0);
  EXPECT_EQ(Rijen("factuur"), 0);
  EXPECT_EQ(s.GetInt64(settingsoffset::UurloonVerkoop), 40 * MoneyScale);
  EXPECT_EQ(s.GetInt64(settingsoffset::UurloonInkoop), 35 * MoneyScale);
  EXPECT_TRUE(s.GetFlag(settingsoffset::EersteGebruik));
  EXPECT_FALSE(s.GetFlag(settingsoffset::CondWarningsInit));
  // The setting holds an id, so the VAT value is looked up by it and its percentage checked; an id
  // that matches nothing leaves btw null and ends the test.
  TBTW* btw = nullptr;
  for (TBTW* b : ZylSession().BtwValues())
    if (b->GetID() == s.GetInt32(settingsoffset::StandaardBtwId)) btw = b;
  ASSERT_NE(btw, nullptr);
  EXPECT_EQ(btw->GetPercentage(), 21 * MoneyScale);
  EXPECT_EQ(ZylSession().Data()->GetFactuurNummer(), 1000);
  EXPECT_EQ(log.back(), "Klaar");

  // A second reset never overwrites the first zip.
  TResetVoorVerspreiding opnieuw(ZylSession(), Logger());
  // The tables are already empty by now, yet a run still writes its own zip.
  ASSERT_TRUE(opnieuw.Run());
  EXPECT_EQ(Zips().size(), 2u);
}

TEST_F(ResetTest, AFailedBackupStopsBeforeAnythingIsEmptied) {
  const std::string backup = ZylSession().GetDir(dkBackup);
  // The backup folder is a file: the zip cannot be written.
  const std::string map = StripSuffix(backup, "/");
  fs::remove_all(map);
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // checked.
  std::ofstream(map) << "geen map";
  ASSERT_TRUE(fs::is_regular_file(map));
  ui->answers["Waarschuw"] = mrOk;
  TResetVoorVerspreiding reset(ZylSession(), Logger());
  EXPECT_FALSE(reset.Run());
  EXPECT_EQ(Rijen("klant"), 2);
  EXPECT_EQ(Rijen("factuur"), 1);
  // The row counts show that nothing was emptied; the log and the message must tell the user the
  // same.
  EXPECT_EQ(log.back(), "Gestopt: er is niets gewist");
  EXPECT_EQ(ui->CallsOf("ShowMessage").back(), "De backup is niet gelukt; er is niets gewist.");
}

TEST_F(ResetTest, WithoutA21PercentVatValueTheDefaultStaysAndTheLogSaysSo) {
  TZylSettingsRecord& s = ZylSession().Settings();
  const int32_t voor = s.GetInt32(settingsoffset::StandaardBtwId);
  TBtwValuesO& waarden = ZylSession().BtwValues();
  // Runs from the end because removing an entry shifts the ones after it; counting up would skip
  // the neighbour of a removed value.
  for (int i = waarden.Count() - 1; i >= 0; --i)
    if (waarden.Get(i)->GetPercentage() == 21 * MoneyScale) waarden.Remove(waarden.Get(i));
  TResetVoorVerspreiding reset(ZylSession(), Logger());
  // Called directly instead of through Run(), so no question or backup comes into play.
  reset.ZetStandaarden();
  EXPECT_EQ(s.GetInt32(settingsoffset::StandaardBtwId), voor);
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "Kan btw var 21 procent niet vinden voor het instellen van de default BTW"),
            log.end());
}

}  // namespace
