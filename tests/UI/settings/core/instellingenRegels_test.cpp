// The settings dialog's rules without widgets: stored values as the controls
// show them (also out of range), what the confirmation writes, the check of
// the prices page under either separator, the logo width, the new VAT text,
// and the VAT values on a started demo session.
#include <gtest/gtest.h>

#include <cmath>

#include "UI/main/core/mainSessionFixture.h"
#include "UI/settings/core/instellingenRegelsU.h"
#include "classes/btwU.h"

namespace {

namespace so = settingsoffset;
using namespace Instellingen;

TEST(InstellingenRegels, StoredBytesReadAsTheControlsShowThem) {
  struct Case {
    const char* wat;
    size_t offset;
    uint8_t opgeslagen;
    int (*lees)(const TZylSettingsRecord&);
    int getoond;
  };
  // Lengths 4 and 9 are items 0 and 5, the length less 4, and a length outside that range shows
  // item 2, which is 6. The other settings treat a bad value differently: numbering and photo
  // quality are clamped to their highest value, while an unknown customer choice gives -1.
  const Case cases[] = {
      {"lengte 4", so::FactuurNummerLengte, 4, FactuurLengteItem, 0},
      {"lengte 9", so::FactuurNummerLengte, 9, FactuurLengteItem, 5},
      {"lengte 3 toont 6", so::FactuurNummerLengte, 3, FactuurLengteItem, 2},
      {"lengte 10 toont 6", so::FactuurNummerLengte, 10, FactuurLengteItem, 2},
      {"nummering 1", so::FactuurNummeringPerJaar, 1, FactuurNummeringItem, 1},
      {"nummering 7 geklemd", so::FactuurNummeringPerJaar, 7, FactuurNummeringItem, 1},
      {"klant vraag", so::KlantBijLaatsteProject, 2, KlantNaVerwijderenKeuze, 2},
      {"klant 3: geen", so::KlantBijLaatsteProject, 3, KlantNaVerwijderenKeuze, -1},
      {"kwaliteit 0", so::FotoKwaliteit, 0, FotoKwaliteitPositie, 0},
      {"kwaliteit 200 geklemd", so::FotoKwaliteit, 200, FotoKwaliteitPositie, 100},
  };
  for (const Case& c : cases) {
    TZylSettingsRecord r;
    r.SetByte(c.offset, c.opgeslagen);
    EXPECT_EQ(c.lees(r), c.getoond) << c.wat;
  }
  // The clean-up items carry their kinds: list order is not code order.
  const int items[] = {1, 0, 2, 4, 3, 5};
  // The index in items is the kind and the value is the place in the list: kind 0 is at item 1,
  // kind 3 at item 4 and kind 4 at item 3.
  for (int kind = 0; kind <= 5; ++kind)
    EXPECT_EQ(OpschoonItemVanKind(kind), items[kind]) << kind;
  EXPECT_EQ(OpschoonItemVanKind(6), -1);
  EXPECT_STREQ(kOpschoonItems[size_t(OpschoonItemVanKind(okNooit))].tekst, "Handmatig");
}

TEST(InstellingenRegels, UnknownBackupAndUpdateCodesAreReplacedWithAPastLastRun) {
  // Noon, so that the date and the moment differ. The replaced last run must be counted from the
  // whole day: 100 days before 15 March 2026 is 5 December 2025, without the half day.
  const TDateTime now = EncodeDate(2026, 3, 15) + 0.5;
  TZylSettingsRecord r;
  r.SetInt32(so::BackupCode, 0);
  r.SetInt32(so::UpdateCode, 2000);
  // A stored code is 1000 plus the moment, so moment 1 is 1001. Reading the moment also writes to
  // the record when the code is unknown: both the code and the date of the last run are replaced.
  EXPECT_EQ(BackupMomentBijOpenen(r, now), 1);  // "Na elk gebruik"
  EXPECT_EQ(r.GetInt32(so::BackupCode), 1001);
  EXPECT_EQ(r.GetDate(so::LaatsteBackup), EncodeDate(2026, 3, 15) - 100);
  EXPECT_EQ(UpdateMomentBijOpenen(r, now), 3);  // "Elke week"
  EXPECT_EQ(r.GetInt32(so::UpdateCode), 1003);
  EXPECT_EQ(r.GetDate(so::LaatsteUpdateCheck), EncodeDate(2026, 3, 15) - 100);
  // Valid codes stay, and so do their dates.
  r.SetInt32(so::BackupCode, 1003);
  r.SetInt32(so::UpdateCode, 1004);
  // Two small, different dates, so that a replaced date or a mix-up of the two fields would show.
  r.SetDate(so::LaatsteBackup, 5);
  r.SetDate(so::LaatsteUpdateCheck, 6);
  EXPECT_EQ(BackupMomentBijOpenen(r, now), 3);
  EXPECT_EQ(UpdateMomentBijOpenen(r, now), 4);
  EXPECT_EQ(r.GetDate(so::LaatsteBackup), 5);
  EXPECT_EQ(r.GetDate(so::LaatsteUpdateCheck), 6);
}

TEST(InstellingenRegels, ThePricesPageReadsUnderTheChosenSeparatorAndRestoresTheProgramOne) {
  // The separator is shared by the whole program, so the test sets it itself and does not depend
  // on what ran before.
  SetDecimalSeparatorChar(',');
  struct Case {
    char sep;
    TPrijzenTeksten t;
    const char* melding;  // empty: accepted
    TMoney inkoop, perWeek;
    float perDag;
    TMoney mat;
  };
  // Amounts are stored in ten-thousandths, so "12,50" becomes 125000 and 15,5 percent 155000. A
  // week of 38 hours and 30 minutes is 38.5 hours, stored as 385000, and a day of 8:15 is 8.25.
  // The refused rows have the wrong separator, 75 minutes, and an hour written as a word.
  const Case cases[] = {
      {',', {"12,50", "40", "38", "30", "8", "15", "15,5"}, "", 125000, 385000, 8.25f, 155000},
      {'.', {"12.5", "40.25", "40", "00", "7", "30", "0"}, "", 125000, 400000, 7.5f, 0},
      {',', {"12.50", "40", "38", "30", "8", "15", "0"}, "x", 0, 0, 0, 0},
      {',', {"12", "40", "38", "75", "8", "15", "0"}, "x", 0, 0, 0, 0},
      {',', {"12", "40", "38", "0", "acht", "15", "0"}, "x", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TZylSettingsRecord r;
    const std::string melding = LeesPrijzen(r, c.t, c.sep);
    // Checked before the refused cases leave the loop, so the separator must also be back after a
    // text that was not accepted.
    EXPECT_EQ(DecimalSeparatorChar(), ',') << "the program's separator is back";
    // The "x" in the table only marks a refusal; the wording of the message is not compared.
    if (*c.melding != 0) {
      EXPECT_FALSE(melding.empty()) << c.t.loonInkoop << " " << c.t.werkMinuten;
      continue;
    }
    EXPECT_EQ(melding, "");
    EXPECT_EQ(r.GetStandaardUurloon(0), c.inkoop);
    EXPECT_EQ(r.GetInt64(so::WerktijdPerWeek), c.perWeek);
    EXPECT_FLOAT_EQ(r.GetSingle(so::UrenPerDag), c.perDag);
    EXPECT_EQ(r.GetStandaardPercMatKosten(), c.mat);
  }
  // Shown again with two-digit hours and minutes.
  TZylSettingsRecord r;
  // Read under a comma and shown under a point below, so "1" comes back as "1.00".
  ASSERT_EQ(LeesPrijzen(r, {"1", "2", "38", "30", "8", "05", "3"}, ','), "");
  const TPrijzenTeksten t = PrijzenTekstenVan(r, r, '.');
  EXPECT_EQ(t.loonInkoop, "1.00");
  EXPECT_EQ(t.werkUren, "38");
  EXPECT_EQ(t.werkMinuten, "30");
  EXPECT_EQ(t.dagUren, "8");
  EXPECT_EQ(t.dagMinuten, "05");
  EXPECT_EQ(DecimalSeparatorChar(), ',');
  EXPECT_FALSE(LeesMateriaalKosten(r, "-5", ',').empty());
  EXPECT_EQ(r.GetStandaardPercMatKosten(), 30000) << "a refused percentage stores nothing";
}

TEST(InstellingenRegels, TheConfirmationCutsTheStartCodeAndStoresTheChosenMoments) {
  // This test has no fixture, so it makes its own recorder to catch the messages that SchrijfBijOk
  // shows.
  TRecordingSessionUI ui;
  TZylSettingsRecord r;
  r.SetInt64(so::WerktijdPerWeek, 400000);
  r.SetByte(so::FactuurNummerLengte, 3);
  TOkWaarden w;
  w.factuurPrefix = "abcdefghijkl";
  w.werkUren = "38";
  w.werkMinuten = "99";  // refused: the previous value stays
  w.dagUren = "8";
  w.dagMinuten = "00";
  SchrijfBijOk(r, w, ',');
  // Twelve letters go in, the first ten stay, and they are stored as capitals.
  EXPECT_EQ(r.GetFactuurPrefix(), "ABCDEFGHIJ");
  EXPECT_EQ(r.GetInt32(so::BackupCode), 1000) << "no selection counts as moment 0";
  EXPECT_EQ(r.GetInt32(so::UpdateCode), 1000);
  EXPECT_EQ(r.GetByte(so::FactuurNummerLengte), 3) << "no item: the stored length stays";
  EXPECT_EQ(r.GetInt64(so::WerktijdPerWeek), 400000);
  // The refused week does not hold back the rest: the day of 8:00 is still stored.
  EXPECT_FLOAT_EQ(r.GetSingle(so::UrenPerDag), 8.0f);
  const auto meldingen = ui.CallsOf("ShowMessage");
  // One message for the start code and one for the 99 minutes, in that order.
  ASSERT_EQ(meldingen.size(), 2u);
  EXPECT_EQ(meldingen[0], "De startcode voor elke factuur mag maximaal 10 letters lang zijn");
  ui.calls.clear();
  // In order: backup moment 2, update moment 4, start code, length item 5, numbering item 1, a
  // week of 40:00 and a day of 7:30. The moments become 1002 and 1004, and item 5 becomes length
  // 9.
  w = TOkWaarden{2, 4, "f2", 5, 1, "40", "00", "7", "30"};
  SchrijfBijOk(r, w, ',');
  EXPECT_TRUE(ui.CallsOf("ShowMessage").empty());
  EXPECT_EQ(r.GetFactuurPrefix(), "F2");
  EXPECT_EQ(r.GetInt32(so::BackupCode), 1002);
  EXPECT_EQ(r.GetInt32(so::UpdateCode), 1004);
  EXPECT_EQ(r.GetByte(so::FactuurNummerLengte), 9);
  EXPECT_EQ(r.GetByte(so::FactuurNummeringPerJaar), 1);
  EXPECT_EQ(r.GetInt64(so::WerktijdPerWeek), 400000);
}

TEST(InstellingenRegels, LogoWidthNewVatTextAndPhotoQualityColour) {
  SetDecimalSeparatorChar(',');
  struct Breedte {
    const char* tekst;
    bool teSmal;
  };
  // The limit itself counts as too narrow: 0,1 is refused and 0,11 is not. Text that is no number,
  // or empty, is not called too narrow.
  for (const Breedte& b : {Breedte{"0,1", true}, Breedte{"0,11", false}, Breedte{"0", true},
                           Breedte{"-2", true}, Breedte{"abc", false}, Breedte{"", false}})
    EXPECT_EQ(LogoTeSmal(b.tekst), b.teSmal) << b.tekst;
  EXPECT_DOUBLE_EQ(LogoBreedte("2,5"), 2.5);
  try {
    LogoBreedte("2,5cm");
    // Reached only when no exception came; without it the test would pass silently in that case.
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "2,5cm is geen geldig getal");
  }
  // Starts at a value no accepted text here gives, so the 75000 below must come from the call.
  // Spaces around the number are allowed.
  TMoney p = -1;
  EXPECT_EQ(ControleerNieuweBtw(" 7,5 ", p), "");
  EXPECT_EQ(p, 75000);
  EXPECT_FALSE(ControleerNieuweBtw("7,5,1", p).empty());
  EXPECT_FALSE(ControleerNieuweBtw("", p).empty());
  EXPECT_EQ(p, 75000) << "a refused text leaves the percentage";
  EXPECT_EQ(FotoKwaliteitTekst(42), "42 %");
  EXPECT_EQ(FotoKwaliteitKleur(50), 0u);
  // Below 50 the value rises as the quality falls: 5 at 49, 128 at 25 and 255 at 0.
  EXPECT_EQ(FotoKwaliteitKleur(49), 5u);
  EXPECT_EQ(FotoKwaliteitKleur(25), 128u);
  EXPECT_EQ(FotoKwaliteitKleur(0), 255u) << "full red, not a colour byte overflowing";
  EXPECT_EQ(GlasOppervlakTekst(1.5f), "1,50");
  // A value that is not a number is shown as an empty text.
  EXPECT_EQ(GlasOppervlakTekst(std::nanf("")), "");
}

// The VAT values act on the session and its data layer at once.
class InstellingenBtw : public TMainSessionTest {
 protected:
  // Asks for the session at each call, so after Create() it gives the new one.
  TZylSession& S() { return ZylSession(); }
  // Returns the percentages in the order of the session's list, so comparing two results checks
  // the order as well as the values.
  std::vector<TMoney> Percentages() {
    std::vector<TMoney> v;
    for (int i = 0; i < S().BtwCount(); ++i)
      v.push_back(S().GetBtw(i)->GetPercentage());
    return v;
  }
};

TEST_F(InstellingenBtw, NewDeletedAndDefaultValuesActOnTheSessionAndTheCopy) {
  // A copy by value, so changes to it reach the session's own settings only when it is assigned
  // back further down.
  TZylSettingsRecord kopie = S().Settings();
  const std::vector<TMoney> voor = Percentages();
  // With two values at the start, adding one makes three and deleting the last leaves two, so
  // GetBtw(1) further down still exists.
  ASSERT_GE(voor.size(), 2u);
  // A percentage that exists is refused.
  try {
    NieuweBtw(S(), kopie, voor[0]);
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "De BTW-waarde " + MoneyToStr2(voor[0]) + " bestaat al");
  }
  EXPECT_EQ(Percentages(), voor);
  // A new one is stored, sorted in and made the default, in the session and the copy.
  TBTW* nieuw = NieuweBtw(S(), kopie, 12345);
  EXPECT_GE(nieuw->GetID(), 0);
  EXPECT_EQ(S().GetStandaardBtw(), nieuw);
  EXPECT_EQ(kopie.GetInt32(so::StandaardBtwId), nieuw->GetID());
  EXPECT_EQ(S().GetBtw(StandaardBtwIndex(S())), nieuw);
  // Deleting the last item makes the one before it the default.
  const int laatste = S().BtwCount() - 1;
  // Kept as a pointer before the deletion, because the positions in the list shift when an item
  // goes.
  TBTW* ervoor = S().GetBtw(laatste - 1);
  ASSERT_TRUE(VerwijderBtw(S(), kopie, laatste));
  EXPECT_EQ(S().GetStandaardBtw(), ervoor);
  EXPECT_EQ(kopie.GetInt32(so::StandaardBtwId), ervoor->GetID());
  // Deleting the first makes the next one the default.
  TBTW* tweede = S().GetBtw(1);
  ASSERT_TRUE(VerwijderBtw(S(), kopie, 0));
  EXPECT_EQ(S().GetStandaardBtw(), tweede);
  // The stored values are what a new session loads.
  const std::vector<TMoney> na = Percentages();
  // The copy holds the id of the new default, so it is put back into the session and saved before
  // the restart.
  S().Settings() = kopie;
  S().SaveSettings();
  Create().Initialize();
  EXPECT_EQ(Percentages(), na);
  // Down to one value, which cannot go.
  kopie = S().Settings();
  // Item 0 exists as long as the list is not empty. The ASSERT inside leaves the test at the first
  // refusal, so the loop cannot run on without end.
  while (S().BtwCount() > 1)
    ASSERT_TRUE(VerwijderBtw(S(), kopie, 0));
  // Emptied so that the comparison below sees only the message of the refused deletion.
  ui->calls.clear();
  EXPECT_FALSE(VerwijderBtw(S(), kopie, 0));
  EXPECT_EQ(S().BtwCount(), 1);
  EXPECT_EQ(ui->CallsOf("ShowMessage"),
            std::vector<std::string>{"Er moet minimaal één btw-waarde overblijven\r\n"
                                     "Voeg eerst een nieuw btw-waarde toe."});
}

}  // namespace
