// The staff window on a started demo session: the first staff member made
// at once, the in-service filter, the service dates with "n.v.t.", the
// working time, and the close check.
#include "UI/relaties/personeelFormU.h"

#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QtTest/QTest>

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
    typ(form.edTelefoon, "+49 30 1234567");
    // Refused where typed: the message, and the typed text stays in the field
    // to be mended; nothing of it is stored.
    std::vector<std::pair<QLineEdit*, QString>> terug;
    for (auto [edit, tekst] :
         {std::pair{form.edInkoop, "-12"}, std::pair{form.edVerkoop, "abc"},
          std::pair{form.edWerktijdPerWeekUren, "-5"},
          std::pair{form.edWerktijdPerWeekMinuten, "75"}, std::pair{form.edMobiel, "06-12ab"}}) {
      const size_t voor = Meldingen().size();
      terug.emplace_back(edit, edit->text());
      typ(edit, tekst);
      EXPECT_EQ(Meldingen().size(), voor + 1) << tekst;
      EXPECT_EQ(edit->text().toStdString(), tekst);
    }
    EXPECT_EQ(Meldingen()[Meldingen().size() - 5], "Uurloon mag niet negatief zijn");
    EXPECT_EQ(bos->GetUurloonInkoop(), inkoop);
    EXPECT_EQ(bos->GetUurloonVerkoop(), StrToMoney("41"));
    EXPECT_EQ(bos->GetMobiel(), "");
    // The window does not close on them; mended, they go.
    {
      const size_t voor = Meldingen().size();
      QTest::keyClick(form.edNaam, Qt::Key_W, Qt::ControlModifier);
      EXPECT_TRUE(form.isVisible());
      EXPECT_EQ(Meldingen().size(), voor + 1);
    }
    for (auto& [edit, was] : terug) {
      typ(edit, was.toUtf8().constData());
      if (was.isEmpty()) {  // an empty field is mended by clearing it
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Tab);
      }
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
  EXPECT_EQ(terug->GetTelefoon(), "+49 30 1234567");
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

// A value stored before, which the rule of today refuses, is not the user's
// to mend when he did not touch it: the window shows it and closes.
TEST_F(PersoneelForm, AStoredValueTheUserDidNotTouchIsNotCheckedAgain) {
  Tpersoneel* bos = Personeelslid("Bos");
  bos->SetTelefoon("zie notitie");
  bos->SetUurloonInkoop(-120000);
  bos->update();
  TpersoneelForm form;
  runner.Then([&](QDialog&) {
    ASSERT_EQ(form.CurrentPersoneel(), bos);
    EXPECT_EQ(form.edTelefoon->text().toStdString(), "zie notitie");
    form.edNaam->setFocus();
    QTest::keyClicks(form.edNaam, QStringLiteral("ma"));
    QTest::keyClick(form.edNaam, Qt::Key_Tab);
    form.Afsluiten->trigger();
    EXPECT_FALSE(form.isVisible());
  });
  form.Execute();
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});
  EXPECT_EQ(bos->GetName(), "Bosma");
  EXPECT_EQ(bos->GetTelefoon(), "zie notitie");
}

// A day the calendar lacks typed as "in dienst" is refused with a message;
// the stored day does not change, and a real day typed then is taken.
TEST_F(PersoneelForm, ADayTheCalendarLacksIsRefused) {
  Tpersoneel* bos = Personeelslid("Bos");
  bos->SetInDienst(EncodeDate(2026, 12, 12));
  bos->update();
  const TDateTime inDienst = bos->GetInDienst();
  TpersoneelForm form;
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QDateTimeEdit* datum = form.inDienstDTPicker;
    datum->setFocus();
    datum->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(datum, QStringLiteral("31022026"));
    EXPECT_EQ(datum->text().toStdString(), "31-02-2026");
    QTest::keyClick(datum, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Meldingen(), std::vector<std::string>{"'31-02-2026' is geen geldige datum"});
    EXPECT_EQ(datum->text().toStdString(), "12-12-2026");  // the day taken last
    EXPECT_EQ(bos->GetInDienst(), inDienst);
    datum->setFocus();
    datum->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(datum, QStringLiteral("28022026"));
    QTest::keyClick(datum, Qt::Key_Tab);
    form.Afsluiten->trigger();
  });
  form.Execute();
  EXPECT_EQ(bos->GetInDienst(), EncodeDate(2026, 2, 28));
}

// "In dienst" however the painter enters it: a day typed whole is taken as
// typed (29-02-2028, a leap day, with its year) and a day the calendar lacks
// is refused with a message, after a click as after Tab and each time it is
// typed; a new start reads back the day taken.
TEST_F(PersoneelForm, EveryWayIntoAServiceDateTakesADayAsTyped) {
  Tpersoneel* bos = Personeelslid("Bos");
  bos->SetInDienst(EncodeDate(2026, 5, 14));
  bos->update();
  TpersoneelForm form;
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QDateTimeEdit* datum = form.inDienstDTPicker;
    auto* tekst = datum->findChild<QLineEdit*>();
    const auto geweigerd = [&](const char* dag) {
      return std::vector<std::string>{std::string("'") + dag + "' is geen geldige datum"};
    };
    // A click into it, a day the calendar lacks, a click elsewhere.
    QTest::mouseClick(tekst, Qt::LeftButton, {}, QPoint(4, tekst->height() / 2));
    QTest::keyClicks(datum, QStringLiteral("31-02-2026"));
    QTest::mouseClick(form.edStraat, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Meldingen(), geweigerd("31-02-2026"));
    EXPECT_EQ(bos->GetInDienst(), EncodeDate(2026, 5, 14));
    // Tab into it: a leap day is taken with the year typed, a day that is
    // none refused, also when it is typed a second time.
    const auto tabEnTyp = [&](const char* getypt) {
      form.edWerktijdPerWeekMinuten->setFocus();
      QTest::keyClick(form.edWerktijdPerWeekMinuten, Qt::Key_Tab);
      ASSERT_TRUE(datum->hasFocus());
      QTest::keyClicks(datum, QString::fromLatin1(getypt));
      QTest::keyClick(datum, Qt::Key_Tab);
      QApplication::processEvents();
    };
    tabEnTyp("29022028");
    EXPECT_EQ(bos->GetInDienst(), EncodeDate(2028, 2, 29));
    EXPECT_EQ(Meldingen().size(), 1u);
    for (int keer = 0; keer < 2; ++keer) {
      ui->calls.clear();
      tabEnTyp("29022026");
      EXPECT_EQ(Meldingen(), geweigerd("29-02-2026")) << keer;
      EXPECT_EQ(datum->text().toStdString(), "29-02-2028");
    }
    form.Afsluiten->trigger();
  });
  form.Execute();
  Create().Initialize();
  ASSERT_EQ(ZylSession().Personeel().Count(), 1);
  EXPECT_EQ(ZylSession().Personeel().Get(0)->GetInDienst(), EncodeDate(2028, 2, 29));
}
