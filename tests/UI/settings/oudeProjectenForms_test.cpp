// The old-projects dialogs as the session's user interface runs them: the
// choice at close-down (through the check itself), the check's settings
// with their limits, and the warning without choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include "DataAccess/oudeProjectenU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/settings/EditSettingsRemoveOldPrjsFormU.h"
#include "UI/settings/choseOldPrjsFormU.h"
#include "UI/settings/settingsRegistratieU.h"
#include "UI/settings/warnNoChoiceFormU.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"

namespace {

// Most tests here call zylUI directly; the first installs it as gSessionUI, because there the
// check itself opens the dialog.
class OudeProjectenFormsTest : public TMainSessionTest {
 protected:
  OudeProjectenFormsTest() {
    TestApp();
    RegisterSettingsForms();
  }
  // The program's own user interface for the calls under test.
  TZylSessionUI zylUI;
  // Steps are queued with Then before the call that opens the dialog, since that call comes back
  // only once the dialog is closed.
  TScriptedRunner runner;
};

// A missing cell reads as an empty text, so a wrong row shows up as a failed comparison instead of
// a crash.
std::string Cel(QTableWidget* g, int rij, int kolom) {
  QTableWidgetItem* item = g->item(rij, kolom);
  return item != nullptr ? item->text().toStdString() : std::string();
}
bool Vink(QTableWidget* g, int rij) {
  return g->item(rij, 0)->checkState() == Qt::Checked;
}
// Looks a project up by pointer, because sorting moves the rows. Row 0 is the header row, so the
// search starts at 1; -1 means the project is not listed.
int RijVan(TchoseOldPrjsForm& f, TProject* p) {
  for (int r = 1; r < f.Grid()->rowCount(); ++r)
    if (f.RijProject(r) == p) return r;
  return -1;
}

// Three projects are 200 days old, past the limit of 100 days, and one is 3 days old and must stay
// out. Of the old ones only open starts unticked, for its unsent invoice; regie has an invoice
// made the same way but is ticked, being marked as regiewerk.
TEST_F(OudeProjectenFormsTest, TheCheckOffersOldProjectsAndMovesTheChosenOnes) {
  const TDateTime oud = Today() - 200;
  TProject* schoon = NieuwProject("A1", 2, "Bakker");
  NieuweFactuur(*schoon, "F", 1, true);
  TProject* open = NieuwProject("A2", 2, "Visser");
  NieuweFactuur(*open, "F", 2, false);
  TProject* regie = NieuwProject("A3", 1, "Smit");
  regie->SetRegiewerk(true);
  NieuweFactuur(*regie, "F", 3, false);
  TProject* jong = NieuwProject("A4", 2);
  for (TProject* p : {schoon, open, regie})
    p->SetStartDatum(oud);
  jong->SetStartDatum(Today() - 3);
  TProjectList gearchiveerd;
  // The callback only collects what the check hands over, so the test can compare the projects by
  // pointer afterwards.
  auto check = NewSessionOudeProjectenCheck(ZylSession(), {}, [&](TProjectList& keuze) {
    for (TProject* p : keuze)
      gearchiveerd.Add(p);
  });
  TBaseSessionUI* vorige = gSessionUI;
  gSessionUI = &zylUI;
  runner.Then([&](QDialog& d) {
    auto& f = static_cast<TchoseOldPrjsForm&>(d);
    EXPECT_EQ(f.windowTitle(), "Verplaatsen oude projecten naar archief");
    EXPECT_EQ(f.Kop()->text(),
              "Welke projecten ouder dan 100 dagen wilt u opslaan in het archief?");
    QTableWidget* g = f.Grid();
    // Row 0 plus schoon, open and regie makes 4; jong is too young to be offered.
    ASSERT_EQ(g->rowCount(), 4) << "three candidates below the header row";
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "aanmaakdatum");
    EXPECT_TRUE(Vink(g, RijVan(f, schoon)));
    EXPECT_FALSE(Vink(g, RijVan(f, open)));
    EXPECT_TRUE(Vink(g, RijVan(f, regie)));
    EXPECT_EQ(Cel(g, RijVan(f, open), 6), "Er zijn nog niet verstuurde facturen");
    EXPECT_EQ(Cel(g, RijVan(f, regie), 5), "Ja");
    EXPECT_EQ(Cel(g, RijVan(f, schoon), 2), DateToDMYText(oud));
    // A double click toggles; "Ontvink alles" clears; a tick box ticks.
    emit g->cellDoubleClicked(RijVan(f, open), 3);
    EXPECT_TRUE(Vink(g, RijVan(f, open)));
    f.OntvinkAllesButton()->click();
    for (int r = 1; r < g->rowCount(); ++r)
      EXPECT_FALSE(Vink(g, r)) << r;
    // After the clearing this is the only tick, so regie alone may reach the callback.
    g->item(RijVan(f, regie), 0)->setCheckState(Qt::Checked);
    // Sorting on the tick column puts the unchosen first.
    f.Sorteer(0, true);
    // Rows 1 and 2 now hold the two unticked projects, which leaves row 3 for regie.
    EXPECT_EQ(f.RijProject(3), regie);
    f.OkButton()->click();
  });
  check->Run();
  // Put back before the first ASSERT below: a failing one returns at once and would leave the
  // global pointing at a member of a destroyed fixture.
  gSessionUI = vorige;
  ASSERT_EQ(gearchiveerd.Count(), 1);
  EXPECT_EQ(gearchiveerd.Get(0), regie);
  const TOudeProjectenSettings s =
      TOudeProjectenSettings::Read(ZylSession().Settings().GetOldPrjsSettings());
  EXPECT_GE(s.laatsteControle, Today()) << "the check is done for now";
}

// "Ok" without ticks must differ from no answer: the result is mrOk and the list exists but is
// empty. The list is read before FreeOudeProjectenForm is called.
TEST_F(OudeProjectenFormsTest, NothingTickedAnswersAnEmptyChoice) {
  TProject* p = NieuwProject("B1", 2);
  TProjectList kandidaten;
  kandidaten.Add(p);
  runner.Then([](QDialog& d) {
    auto& f = static_cast<TchoseOldPrjsForm&>(d);
    f.OntvinkAllesButton()->click();
    f.OkButton()->click();
  });
  EXPECT_EQ(zylUI.KiesOudeProjecten(kandidaten, 30), mrOk);
  ASSERT_NE(zylUI.GetGekozenOudeProjecten(), nullptr);
  EXPECT_EQ(zylUI.GetGekozenOudeProjecten()->Count(), 0);
  zylUI.FreeOudeProjectenForm();
}

TEST_F(OudeProjectenFormsTest, TheSettingsOpenValidAndKeepTheirLimits) {
  // As these values are not valid, the dialog must open with the standard ones: 100 and 7 with the
  // box ticked, not 30 and 0 with it off.
  TOudeProjectenSettings s{true, 30, false, EmptyDate, 0};  // interval 0: not valid
  uint8_t block[32] = {};
  TOldPrjsBlock b{};
  s.Write(b);
  std::copy(b.begin(), b.end(), block);
  // A marker in the last byte, to see that saving writes only the settings' own bytes and leaves
  // the rest of the block.
  block[31] = 0x5A;
  runner.Then([](QDialog& d) {
    auto& f = static_cast<TEditSettingsRemoveOldPrjsForm&>(d);
    EXPECT_EQ(f.windowTitle(), "Instellingen 'oude projecten verplaatsen naar archief'");
    EXPECT_EQ(f.LeeftijdSpin()->value(), 100) << "the standard settings";
    EXPECT_EQ(f.IntervalSpin()->value(), 7);
    EXPECT_EQ(f.IntervalLabel()->text(), "7");
    EXPECT_TRUE(f.VerplaatsenBox()->isChecked());
    // Both values lie below their minimum and are pulled up to it: 5 becomes 14 and 0 becomes 1.
    f.LeeftijdSpin()->setValue(5);
    f.IntervalSpin()->setValue(0);
    EXPECT_EQ(f.LeeftijdSpin()->value(), 14);
    EXPECT_EQ(f.IntervalSpin()->value(), 1);
    EXPECT_EQ(f.LeeftijdLabel()->text(), "14");
    f.VerplaatsenBox()->click();
    EXPECT_FALSE(f.LeeftijdSpin()->isEnabled());
    EXPECT_FALSE(f.IntervalLabel()->isEnabled());
    f.OkButton()->click();
  });
  EXPECT_EQ(zylUI.EditOudeProjectenSettings(block), mrOk);
  std::copy(std::begin(block), std::end(block), b.begin());
  const TOudeProjectenSettings na = TOudeProjectenSettings::Read(b);
  EXPECT_TRUE(na.initialised);
  EXPECT_FALSE(na.aan);
  EXPECT_EQ(na.minimumLeeftijd, 14);
  EXPECT_EQ(na.interval, 1);
  EXPECT_EQ(block[31], 0x5A) << "reserved bytes stay";
  // "Standaardinstellingen", then "Afbreken": the block is left alone.
  runner.Then([](QDialog& d) {
    auto& f = static_cast<TEditSettingsRemoveOldPrjsForm&>(d);
    // The saved block now counts as valid although moving is off, so the dialog shows the 14 and
    // not the standard 100.
    EXPECT_EQ(f.LeeftijdSpin()->value(), 14);
    f.StandaardButton()->click();
    EXPECT_EQ(f.LeeftijdSpin()->value(), 100);
    EXPECT_TRUE(f.LeeftijdSpin()->isEnabled());
    f.AfbrekenButton()->click();
  });
  EXPECT_EQ(zylUI.EditOudeProjectenSettings(block), mrCancel);
  EXPECT_EQ(TOudeProjectenSettings::Read(b).minimumLeeftijd, 14);
}

// The lines are joined with a newline. The format must be plain text, or the b tags would be taken
// as markup and vanish from the message.
TEST_F(OudeProjectenFormsTest, TheWarningWithoutChoiceShowsItsLinesAsText) {
  runner.Then([](QDialog& d) {
    auto& f = static_cast<TwarnNoChoiceForm&>(d);
    EXPECT_EQ(f.windowTitle(), "Bewerking met eigen afmetingen");
    EXPECT_EQ(f.Melding()->text(), "regel 1\n<b>geen opmaak</b>");
    EXPECT_EQ(f.Melding()->textFormat(), Qt::PlainText);
    f.OkButton()->click();
  });
  EXPECT_EQ(zylUI.WaarschuwZonderKeuze("Bewerking met eigen afmetingen",
                                       {"regel 1", "<b>geen opmaak</b>"}),
            mrOk);
  // Without this the test would also pass if the dialog had never opened and the step had never
  // run.
  EXPECT_TRUE(runner.Done());
}

}  // namespace
