// The staff window on a started demo session: the first staff member made
// at once, the in-service filter, the service dates with "n.v.t.", the
// working time, and the close check.
#include "UI/relaties/personeelFormU.h"

#include <gtest/gtest.h>

#include "All/zylMoney.h"
#include "DataAccess/sessionInstallFixture.h"
#include "UI/uiTestSupport.h"
#include "classes/personeelU.h"
#include "compon/SortGrid.h"

namespace {

class PersoneelForm : public TSessionInstallTest {
 protected:
  PersoneelForm() {
    TestApp();
    Create().Initialize();
  }
  Tpersoneel* Personeelslid(const std::string& naam, TDateTime uitDienst = EmptyDate) {
    auto p = std::make_unique<Tpersoneel>(-1, true);
    p->SetName(naam);
    p->SetInDienst(Today() - 400);
    p->SetUitDienst(uitDienst);
    p->savenew();
    p->SetNeedsSaving(false);
    Tpersoneel* raw = p.release();
    ZylSession().AddPersoneel(raw);
    return raw;
  }
  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }
  TScriptedRunner runner;
};

}  // namespace

TEST_F(PersoneelForm, AnEmptyFileStartsANewStaffMemberInServiceToday) {
  TpersoneelForm form;
  runner.Then([&](QDialog&) {
    ASSERT_EQ(ZylSession().Personeel().Count(), 1);
    Tpersoneel* p = form.CurrentPersoneel();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->GetID(), -1);
    EXPECT_EQ(p->GetInDienst(), Today());
    form.edNaam->setText(QStringLiteral("Jan de Wit"));
    form.Afsluiten->trigger();
  });
  EXPECT_EQ(form.Execute(), 1);
  ASSERT_EQ(ZylSession().Personeel().Count(), 1);
  EXPECT_EQ(ZylSession().Personeel().Get(0)->GetName(), "Jan de Wit");
}

TEST_F(PersoneelForm, OnlyStaffInServiceAreListedUnlessAllAreAsked) {
  Personeelslid("Bos");
  Personeelslid("Vertrokken", Today() - 10);
  TpersoneelForm form;
  runner.Then([&](QDialog&) {
    EXPECT_EQ(form.grPersoneel->RowCount(), 2);
    EXPECT_EQ(form.grPersoneel->Cell(1, 1), "Bos");
    form.rbAllemaal->click();
    EXPECT_EQ(form.grPersoneel->RowCount(), 3);
    form.Afsluiten->trigger();
  });
  form.Execute();
}

TEST_F(PersoneelForm, ServiceDatesWorkingTimeAndTheCloseCheck) {
  Tpersoneel* bos = Personeelslid("Bos");
  ui->answers["Waarschuw"] = mrYes;
  TpersoneelForm form;
  runner.Then([&](QDialog&) {
    ASSERT_EQ(form.CurrentPersoneel(), bos);
    EXPECT_TRUE(form.inDienstDTPicker->isVisibleTo(&form));
    form.sbIndienst->click();
    EXPECT_FALSE(form.inDienstDTPicker->isVisibleTo(&form));
    EXPECT_TRUE(form.inDienstLbl->isVisibleTo(&form));
    EXPECT_EQ(bos->GetInDienst(), EmptyDate);
    // Given again: today.
    form.sbIndienst->click();
    EXPECT_EQ(bos->GetInDienst(), Today());
    form.edWerktijdPerWeekUren->setText(QStringLiteral("38"));
    form.edWerktijdPerWeekMinuten->setText(QStringLiteral("30"));
    form.StoreEdits();
    EXPECT_EQ(bos->GetWerkurenPerWeek(), 385000);
    // A wrong social-fiscal number keeps the window open.
    form.edSofi->setText(QStringLiteral("123456789"));
    EXPECT_TRUE(form.shErrorSofi->isVisibleTo(&form));
    bos->SetSofinummer("123456789");
    form.Afsluiten->trigger();
    EXPECT_TRUE(form.isVisible());
    form.edSofi->setText(QStringLiteral(""));
    bos->SetSofinummer("");
    form.Afsluiten->trigger();
  });
  form.Execute();
  EXPECT_FALSE(Meldingen().empty());
  Create().Initialize();
  ASSERT_EQ(ZylSession().Personeel().Count(), 1);
  EXPECT_EQ(ZylSession().Personeel().Get(0)->GetWerkurenPerWeek(), 385000);
}

// Rates and working time typed and left with Tab are kept over a close and a
// new start; a text the field refuses is refused with a message, also when
// the window is closed straight from it.
TEST_F(PersoneelForm, TypedRatesAndWorkingTimeAreKeptAndBadOnesRefused) {
  Tpersoneel* bos = Personeelslid("Bos");
  const TMoney inkoop = bos->GetUurloonInkoop();
  const int64_t werktijd = bos->GetWerkurenPerWeek();
  TpersoneelForm form;
  auto typ = [&](QLineEdit* edit, const char* tekst) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromUtf8(tekst));
    QTest::keyClick(edit, Qt::Key_Tab);
  };
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(form.CurrentPersoneel(), bos);
    typ(form.edVerkoop, "41");
    EXPECT_NE(form.focusWidget(), form.edVerkoop);
    typ(form.edTelefoon, "030-1234567");
    // Refused where typed: the message, and the field shows the stored value.
    for (auto [edit, tekst] :
         {std::pair{form.edInkoop, "abc"}, std::pair{form.edWerktijdPerWeekUren, "-5"},
          std::pair{form.edWerktijdPerWeekMinuten, "75"}}) {
      const size_t voor = Meldingen().size();
      const QString was = edit->text();
      typ(edit, tekst);
      EXPECT_EQ(Meldingen().size(), voor + 1) << tekst;
      EXPECT_EQ(edit->text(), was) << tekst;
    }
    // Typed and closed without leaving the field: the close is refused.
    form.edInkoop->setFocus();
    QTest::keyClick(form.edInkoop, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.edInkoop, QStringLiteral("abc"));
    const size_t voor = Meldingen().size();
    QTest::keyClick(form.edInkoop, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Meldingen().size(), voor + 1);
    typ(form.edInkoop, "37,50");
    QTest::mouseClick(form.btnSluiten, Qt::LeftButton);
  });
  form.Execute();
  EXPECT_NE(inkoop, StrToMoney("37,50"));
  Create().Initialize();
  ASSERT_EQ(ZylSession().Personeel().Count(), 1);
  const Tpersoneel* terug = ZylSession().Personeel().Get(0);
  EXPECT_EQ(terug->GetUurloonVerkoop(), StrToMoney("41"));
  EXPECT_EQ(terug->GetUurloonInkoop(), StrToMoney("37,50"));
  EXPECT_EQ(terug->GetTelefoon(), "030-1234567");
  EXPECT_EQ(terug->GetWerkurenPerWeek(), werktijd);
}

// A click on a row shows that staff member, and the pane then edits it.
TEST_F(PersoneelForm, AClickedRowIsTheStaffMemberThePaneShowsAndEdits) {
  Tpersoneel* bos = Personeelslid("Bos");
  Tpersoneel* visser = Personeelslid("Visser");
  TpersoneelForm form;
  runner.Then([&](QDialog&) {
    TSortGrid* grid = form.grPersoneel;
    const int rij = grid->IndexOfRowObject(visser);
    ASSERT_NE(form.CurrentPersoneel(), visser);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, rij).center());
    EXPECT_EQ(form.CurrentPersoneel(), visser);
    EXPECT_EQ(form.edNaam->text(), "Visser");
    form.edStraat->setFocus();
    QTest::keyClicks(form.edStraat, QStringLiteral("Kade 1"));
    EXPECT_EQ(visser->GetStraat(), "Kade 1");
    EXPECT_EQ(bos->GetStraat(), "");
    form.Afsluiten->trigger();
  });
  form.Execute();
  EXPECT_TRUE(runner.Done());
}
