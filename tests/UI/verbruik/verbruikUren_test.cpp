// The consumption window opened by name on a demo project in execution, as
// the main window opens it: hours for two staff members over a range of days
// that spans a weekend, an invoiced booking that cannot be deleted, closing
// and reading the order back from the database; the multi-staff dialog's
// refusals; the results panel below the pages, each of its columns adding
// up to its total.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <cstdlib>
#include <map>

#include "All/widgets/dateRangeWidgets.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/uiTestSupport.h"
#include "UI/verbruik/resultatenFormU.h"
#include "UI/verbruik/verbruikFormU.h"
#include "UI/verbruik/verbruikPersoneelFormU.h"
#include "UI/verbruik/verbruikRegistratieU.h"
#include "UI/zylSessionUIu.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"
#include "demoProject.h"

namespace {

// The fixture gives a test one project in execution and two staff members, known to the session. A
// test queues steps on the runner; the steps are played in turn on the dialogs that open, so a
// step for a nested dialog has to be queued after its parent's step and before the action that
// opens it. Done() then tells that the queued steps were played.
class VerbruikUrenTest : public TMainSessionTest {
 protected:
  VerbruikUrenTest() {
    TestApp();
    RegisterVerbruikForms();
    project = BewaarInSessie(MaakDemoProject(ZylSession()), 1);
    // Both members have a purchase rate of 30 and a sales rate of 45 an hour, which the tests
    // check on the bookings. BoekTweeOverWeekend expects exactly these two in the dialog's list,
    // so adding a third here breaks it.
    for (const char* naam : {"Bas", "Eva"}) {
      auto* p = new Tpersoneel();
      p->SetName(naam);
      p->SetInDienst(EncodeDate(2020, 1, 1));
      p->SetUurloonInkoop(30 * MoneyScale);
      p->SetUurloonVerkoop(45 * MoneyScale);
      ZylSession().Data()->SaveNewPersoneel(*p);
      ZylSession().AddPersoneel(p);
      personeel.push_back(p);
    }
  }

  // Opens the window as the main window does and plays the steps on it.
  void OpenVerbruik(TScriptedRunner::TStep step) {
    // A window created by its class name gets no order passed to it, so the session's current
    // project has to be set first. ShowModal returns once the step has closed the window, which is
    // why steps may capture a test's locals by reference.
    ZylSession().SetHuidigProject(project);
    runner.Then(std::move(step));
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TverbruikForm"), nullptr);
    form->setWindowTitle("Verbruik (op basis van een offerte)");
    form->ShowModal();
  }

  // Both ticked, Thursday 10 to Tuesday 15 December 2026 without weekends,
  // 7 hours 30 a day.
  static void BoekTweeOverWeekend(QDialog& dialog) {
    // The cast to a reference throws when another dialog than the expected one is open, so a step
    // cannot quietly run on the wrong window.
    auto& d = dynamic_cast<TUurVerbruikMeerPersoneelForm&>(dialog);
    ASSERT_EQ(d.PersoneelLijst()->count(), 2);
    for (int i = 0; i < 2; ++i)
      d.PersoneelLijst()->item(i)->setCheckState(Qt::Checked);
    d.Calendar()->SelectRange(QDate(2026, 12, 10), QDate(2026, 12, 15));
    d.ToonWeeknummers();
    // 10 to 13 December fall in week 50, 14 and 15 December in week 51.
    EXPECT_EQ(d.Weeknummers()->text().toStdString(), "50,51");
    // A ticked box leaves that day of the week out. Of the six days chosen, Saturday 12 and Sunday
    // 13 December drop out and four remain.
    d.Zaterdag()->setChecked(true);
    d.Zondag()->setChecked(true);
    d.Uren()->setText("7");
    d.Minuten()->setText("30");
    d.Ok();
  }

  // OpenVerbruik opens the project this points to. A test may point it at another project for a
  // while and must then put the old one back.
  TProject* project = nullptr;
  std::vector<Tpersoneel*> personeel;
  TScriptedRunner runner;
};

}  // namespace

TEST_F(VerbruikUrenTest, TwoStaffOverAWeekendInvoicedKeptAndStored) {
  ASSERT_NE(FindFormClassByName("TverbruikForm"), nullptr);
  TFactuur& factuur = NieuweFactuur(*project, "F", 7);
  OpenVerbruik([&](QDialog& dialog) {
    auto& form = dynamic_cast<TverbruikForm&>(dialog);
    form.KiesPagina(vpPersoneel);
    auto* pagina = dynamic_cast<TVerbruikPersoneelForm*>(form.CurrentPage());
    ASSERT_NE(pagina, nullptr);
    // Triggering the action opens the staff dialog modally and returns after it has closed, so the
    // dialog's step must be queued first. The bookings can be counted right after the trigger.
    runner.Then(BoekTweeOverWeekend);
    form.Actie("NieuwVerbruik")->trigger();

    TOrder* order = project->GetOrder();
    ASSERT_EQ(order->AantalVerbruikPersoneel(), 8);  // 2 members × 4 working days
    std::map<int, int> perLid;
    // 7 hours 30 is stored as 450 minutes. Without weekends the day of the week is at most 5, and
    // the cost rate is the member's own purchase rate of 30. The map counts per member, as the
    // total of 8 alone would also fit an uneven split.
    for (int i = 0; i < 8; ++i) {
      TVerbruikPersoneel* v = order->GetVerbruikPersoneel(i);
      EXPECT_EQ(v->GetTijd(), 450);
      EXPECT_LE(DayOfTheWeek(v->GetDatum()), 5);
      EXPECT_EQ(v->GetKostenPerEenheid(0), 30 * MoneyScale);
      ++perLid[v->GetPersoneel()->GetID()];
    }
    EXPECT_EQ(perLid[personeel[0]->GetID()], 4);
    EXPECT_EQ(perLid[personeel[1]->GetID()], 4);
    // The header is row 0, so eight bookings make nine rows.
    EXPECT_EQ(pagina->Grid()->RowCount(), 9);
    EXPECT_EQ(pagina->Grid()->Cell(4, 1), "30");  // minutes column of the normal layout

    // An invoiced booking stays, with the warning.
    TVerbruikPersoneel* gefactureerd = order->GetVerbruikPersoneel(0);
    // The invoice is attached only now, after the booking was made, so that this one booking
    // differs from the seven others when the delete action looks at it.
    gefactureerd->SetFactuur(&factuur);
    pagina->SelectVerbruik(gefactureerd);
    form.Actie("VerwijderVerbruik")->trigger();
    EXPECT_EQ(order->AantalVerbruikPersoneel(), 8);
    // Only the last message is compared, since opening the window may already have given others.
    const std::vector<std::string> meldingen = ui->CallsOf("ShowMessage");
    ASSERT_FALSE(meldingen.empty());
    EXPECT_EQ(meldingen.back(), "Het gekozen verbruik (loon) is al in factuur '" +
                                    factuur.GetCode() +
                                    "' verwerkt en kan dus niet gewist worden.");
    // Another one goes; the cursor stays on a data row.
    pagina->SelectVerbruik(order->GetVerbruikPersoneel(7));
    // Booking 7 is the last of the eight and has no invoice, so this time the action removes it.
    // Row 0 is the header, hence the check that the cursor is on row 1 or lower.
    form.Actie("VerwijderVerbruik")->trigger();
    EXPECT_EQ(order->AantalVerbruikPersoneel(), 7);
    EXPECT_GE(pagina->Grid()->Row(), 1);

    // The results panel below the pages, expanded, with the order's hours.
    // The demo's extra work is accepted for a fixed amount.
    ASSERT_NE(form.ResultatenView(), nullptr);
    EXPECT_EQ(form.ResultatenView()->Paneel(), TResultatenPaneel::OffOrdAangenomenMw);
    form.SetPanelState(2);
    // The panel moves a bit with each tick, and PanelTick answers false once it is done. The test
    // ticks by hand instead of waiting for a timer; the limit of 200 keeps a panel that does not
    // settle from hanging the test, and the height check below then fails.
    for (int i = 0; i < 200 && form.PanelTick(); ++i) {
    }
    EXPECT_EQ(form.ResultatenPanel()->height(), form.PanelTargetHeight());
    form.ResultatenView()->ShowResults();
    // Index 0 of the totals and rates is the cost side, index 1 the sales side; this label shows
    // the actual labour cost.
    EXPECT_EQ(form.ResultatenView()->Label("lblLoonReal")->text().toStdString(),
              MoneyToStr(order->GetTotaalPersoneel(0)));
    // A screenshot is made only when the environment variable holds a file path; a normal run
    // skips this. The events are processed first so that the picture shows the window laid out at
    // its new size.
    if (const char* shot = std::getenv("ZYL_VERBRUIK_SHOT")) {
      form.resize(1100, 760);
      QApplication::processEvents();
      form.grab().save(QString::fromUtf8(shot));
    }
    form.Sluiten();
  });
  EXPECT_TRUE(runner.Done());

  // Read back by a fresh project object from the database.
  TEmptyProject kopie;
  kopie.SetID(project->GetID());
  kopie.SetCode(project->GetCode());
  TOrder* gelezen = kopie.GetOrder();
  ASSERT_EQ(gelezen->AantalVerbruikPersoneel(), 7);
  int opFactuur = 0;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(gelezen->GetVerbruikPersoneel(i)->GetTijd(), 450);
    // IsGefactureerd adds 1 or 0, so the sum counts the bookings that kept their invoice.
    opFactuur += gelezen->GetVerbruikPersoneel(i)->IsGefactureerd();
  }
  EXPECT_EQ(opFactuur, 1);
}

TEST_F(VerbruikUrenTest, DialogRefusesNobodyOrNoTimeAndRemembersItsChoice) {
  std::vector<Tpersoneel*> gekozen;
  {
    // The inner block destroys this dialog before the second one is made, so what the second one
    // shows cannot come from the first object's own fields.
    TUurVerbruikMeerPersoneelForm dialoog;
    runner.Then([&](QDialog& dialog) {
      auto& d = dynamic_cast<TUurVerbruikMeerPersoneelForm&>(dialog);
      // A refused Ok leaves the dialog open, so one step can go through the refusals in turn.
      // Their order fixes the order of the messages checked below: first the staff, then the
      // missing time.
      d.Ok();  // nobody ticked
      EXPECT_TRUE(d.isVisible());
      d.PersoneelLijst()->item(1)->setCheckState(Qt::Checked);
      d.Ok();  // 0 hours and 0 minutes
      EXPECT_TRUE(d.isVisible());
      // 75 minutes are refused, not carried over into 1 hour 15.
      d.Minuten()->setText("75");
      d.Ok();  // minutes beyond 59
      EXPECT_TRUE(d.isVisible());
      // Monday 7 to Sunday 13 December is seven days. Only Sunday is left out, so Saturday counts
      // and six days remain. The time of 2 hours 15 comes back as 2 × 60 + 15 = 135 minutes.
      d.Calendar()->SelectRange(QDate(2026, 12, 7), QDate(2026, 12, 13));
      d.Zondag()->setChecked(true);
      d.Uren()->setText("2");
      d.Minuten()->setText("15");
      d.Ok();
    });
    EXPECT_EQ(dialoog.Execute(gekozen), mrOk);
    // Execute fills the list passed to it with the ticked members, here the one at index 1.
    ASSERT_EQ(gekozen.size(), 1u);
    EXPECT_EQ(dialoog.TijdPerDag(), 135);
    EXPECT_EQ(dialoog.GetDagen().size(), 6u);
  }
  const std::vector<std::string> meldingen = ui->CallsOf("ShowMessage");
  ASSERT_GE(meldingen.size(), 3u);
  EXPECT_EQ(meldingen[0], "U minimaal één personeelslid aanvinken");
  EXPECT_EQ(meldingen[1],
            "U moet ook het aantal uren en/of minuten opgeven dat de aangevinkte personen "
            "gewerkt hebben");
  // Opened again: the same member ticked, the same time and range.
  TUurVerbruikMeerPersoneelForm weer;
  runner.Then([&](QDialog& dialog) {
    auto& d = dynamic_cast<TUurVerbruikMeerPersoneelForm&>(dialog);
    EXPECT_EQ(d.PersoneelLijst()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.PersoneelLijst()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(d.Uren()->text(), "2");
    EXPECT_EQ(d.Calendar()->Date(), QDate(2026, 12, 7));
    EXPECT_EQ(d.Calendar()->EndDate(), QDate(2026, 12, 13));
    EXPECT_TRUE(d.Zondag()->isChecked());
    d.Afbreken();
  });
  EXPECT_EQ(weer.Execute(gekozen), mrCancel);
}

TEST_F(VerbruikUrenTest, ResultsPanelFollowsTheProjectsKind) {
  struct Geval {
    bool regie;
    int calcSoort;
    TMoney meerwerk;
    bool aangenomen;
    // The panel expected inside the consumption window.
    TResultatenPaneel embedded;
    // The name expected for the panel that KiesResultatenPaneel picks for the same project. It is
    // a C string, so it is compared by its text and not by its address.
    const char* modaal;
  };
  // The first and second rows differ only in time and material, the first and third only in
  // accepted extra work, so a wrong choice points to one setting.
  const Geval gevallen[] = {
      {false, 0, 0, false, TResultatenPaneel::OffOrd, "TResultatenOffOrdForm"},
      {true, 0, 0, false, TResultatenPaneel::OrdOrd, "TResultatenOrdOrdForm"},
      {false, 0, 0, true, TResultatenPaneel::OffOrdAangenomenMw, "TResultatenOffOrdMeerwerkForm"},
  };
  for (const Geval& g : gevallen) {
    project->SetRegiewerk(g.regie);
    project->SetMwAangenomen(g.aangenomen);
    if (g.aangenomen) project->SetMwAangenomenBedrag(1000 * MoneyScale);
    OpenVerbruik([&](QDialog& dialog) {
      auto& form = dynamic_cast<TverbruikForm&>(dialog);
      ASSERT_NE(form.ResultatenView(), nullptr);
      EXPECT_EQ(form.ResultatenView()->Paneel(), g.embedded);
      EXPECT_GT(form.ResultatenView()->ContentHeight(), 0);
      form.Sluiten();
    });
    EXPECT_STREQ(ResultatenPaneelNaam(KiesResultatenPaneel(*project, false)), g.modaal);
  }
  // A quick price-per-unit calculation with accepted extra work: its own
  // panel embedded, the plain one on its own through the session's UI.
  auto snel = MaakSnelDemoProject(ZylSession(), 2);
  snel->SetProjectState(1);
  snel->update();
  // The fixture's project is set aside, because OpenVerbruik works on the member. The unique_ptr
  // lets go of the quick project before the session gets the plain pointer; the old project is put
  // back further down.
  TProject* volledig = project;
  project = snel.release();
  ZylSession().AddProject(project);
  ASSERT_TRUE(project->GetMwAangenomen());
  OpenVerbruik([&](QDialog& dialog) {
    auto& form = dynamic_cast<TverbruikForm&>(dialog);
    ASSERT_NE(form.ResultatenView(), nullptr);
    EXPECT_EQ(form.ResultatenView()->Paneel(), TResultatenPaneel::PPEenheidAangenomenMeerwerk);
    EXPECT_EQ(form.ResultatenView()->windowTitle().toStdString(),
              "Resultaten project (Prijs per eenheid met aangenomen meerwerk)");
    EXPECT_EQ(form.ResultatenView()->Label("lblAangenomenMeerwerk")->text().toStdString(),
              MoneyToStr(project->GetMwAangenomenBedrag()));
    form.Sluiten();
  });
  TZylSessionUI sessieUI;
  runner.Then([&](QDialog& dialog) {
    auto* r = dynamic_cast<TresultatenPPEenheidForm*>(&dialog);
    ASSERT_NE(r, nullptr);
    // The calculation's sales total does not have the discount taken off yet, so it is subtracted
    // here to match the planned total on the label.
    EXPECT_EQ(r->Label("lblTotPlan")->text().toStdString(),
              MoneyToStr(project->GetCalcOf()->GetTotaalKosten(1, BedragToeslagen) -
                         project->GetKorting()));
    r->SetModalResult(mrOk);
  });
  sessieUI.ShowResultaten(*project);
  EXPECT_TRUE(runner.Done());
  project = volledig;

  // On its own, modal, with the plan of the calculation.
  project->SetRegiewerk(false);
  project->SetMwAangenomen(false);
  TResultatenOffOrdForm los;
  runner.Then([&](QDialog& dialog) {
    auto& r = dynamic_cast<TResultatenOffOrdForm&>(dialog);
    EXPECT_EQ(r.Label("lblLoonPlan")->text().toStdString(),
              MoneyToStr(project->GetCalcOf()->GetArbeidsKosten(1, DoorberekendeToeslagen)));
    EXPECT_EQ(r.Label("percLoon")->text().toStdString(), "*********");  // nothing booked
    r.SetModalResult(mrOk);
  });
  EXPECT_EQ(los.Execute(*project, false), mrOk);
}

TEST_F(VerbruikUrenTest, FrameRemembersItsPageCopiesOffTheInvoiceAndDropsEmptyRows) {
  TFactuur& factuur = NieuweFactuur(*project, "F", 8);
  TOrder* order = project->GetOrder();
  auto* geboekt = new TVerbruikPersoneel();
  geboekt->SetPersoneel(personeel[0]);
  geboekt->SetTijd(60);
  geboekt->SetDatum(EncodeDate(2026, 12, 9));
  geboekt->SetFactuur(&factuur);
  order->AddVerbruik(geboekt, true);
  OpenVerbruik([&](QDialog& dialog) {
    auto& form = dynamic_cast<TverbruikForm&>(dialog);
    // Nothing remembered yet: 20 %, the panel open, the articles' page.
    EXPECT_EQ(form.WinstPercEdit()->text(), "20");
    // The percentage is kept as a money amount, so 20 % is 20 * MoneyScale and a fraction such as
    // 12,5 fits too.
    EXPECT_EQ(form.WinstPercentage(), 20 * MoneyScale);
    EXPECT_EQ(form.PanelState(), 2);
    EXPECT_EQ(form.CurrentPage(), form.Pagina(vpArtikelen));
    form.KiesPagina(vpPersoneel);
    TbaseVerbruikForm* pagina = form.CurrentPage();
    // The copy action works on the selected booking, so the selection has to succeed first.
    // Afterwards the copy is the selected one, which is how the test gets hold of it.
    ASSERT_TRUE(pagina->SelectVerbruik(geboekt));
    form.Actie("KopieerVerbruik")->trigger();
    ASSERT_EQ(order->AantalVerbruikPersoneel(), 2);
    auto* kopie = dynamic_cast<TVerbruikPersoneel*>(pagina->SelectedVerbruik());
    ASSERT_NE(kopie, nullptr);
    EXPECT_NE(kopie, geboekt);
    // The copy keeps the 60 minutes but not the invoice, so it can still be invoiced itself.
    EXPECT_FALSE(kopie->IsGefactureerd());
    EXPECT_EQ(kopie->GetTijd(), 60);
    // A booking never filled in goes when the window closes.
    order->AddVerbruik(new TVerbruikPersoneel(), true);
    // The empty booking was added to the order directly, outside the page, so the grid is filled
    // again to show it. Closing drops it and leaves the invoiced booking and its copy: 2.
    pagina->Fill();
    form.WinstPercEdit()->setText("12,5");
    form.SetPanelState(1);
    form.Sluiten();
  });
  EXPECT_EQ(order->AantalVerbruikPersoneel(), 2);
  // OpenVerbruik makes a new window, so the page, percentage and panel state must have been kept
  // outside the first one.
  OpenVerbruik([&](QDialog& dialog) {
    auto& form = dynamic_cast<TverbruikForm&>(dialog);
    EXPECT_EQ(form.CurrentPage(), form.Pagina(vpPersoneel));
    EXPECT_EQ(form.WinstPercEdit()->text(), "12,5");
    EXPECT_EQ(form.PanelState(), 1);
    form.Sluiten();
  });
  EXPECT_TRUE(runner.Done());
}

TEST_F(VerbruikUrenTest, ProfitPercentageRecomputesGeneralCostsToTheCent) {
  TOrder* order = project->GetOrder();
  for (double inkoop : {1.15, 100.0}) {
    auto* v = new TVerbruikAlgemeen();
    v->SetOmschrijving("steiger");
    v->SetTotaleKosten(0, static_cast<TMoney>(inkoop * MoneyScale));
    order->AddVerbruik(v, true);
  }
  // The answer has to be ready beforehand: recomputing the rows asks for confirmation first.
  ui->answers["Waarschuw"] = mrOk;
  OpenVerbruik([&](QDialog& dialog) {
    auto& form = dynamic_cast<TverbruikForm&>(dialog);
    form.AutoWinstPercBox()->setChecked(true);
    form.WinstPercEdit()->setText("10");
    form.HerberekenWinstPerc();
    // In ten-thousandths, 1.15 is 11500; 10 % more makes 12650, and rounding to whole cents gives
    // 12700, which is 1.27. The second row, 100 to 110, needs no rounding.
    EXPECT_EQ(order->GetVerbruikAlgemeen(0)->GetTotaleKosten(1), 12700);  // 1.265 up
    EXPECT_EQ(order->GetVerbruikAlgemeen(1)->GetTotaleKosten(1), 110 * MoneyScale);
    // Not an amount: the default 20 % applies.
    form.WinstPercEdit()->setText("tien");
    EXPECT_EQ(form.WinstPercentage(), 20 * MoneyScale);
    form.Sluiten();
  });
  bool gevraagd = false;
  // All questions are searched, as others may have been asked too. The text must name the number
  // of rows, here 2.
  for (const std::string& vraag : ui->CallsOf("Waarschuw"))
    gevraagd |=
        vraag.find("Weet u zeker dat u voor alle (2) algemeenverbruikregels") != std::string::npos;
  EXPECT_TRUE(gevraagd);
}

TEST_F(VerbruikUrenTest, ExtraWorkSalesRateSetOnEveryRowAfterOneQuestion) {
  project->SetMwAangenomen(false);  // time and material: the sales rate column shows
  TMeerWerk* mw = project->GetMeerWerk();
  for (int i = 0; i < 2; ++i) {
    auto* v = new TVerbruikPersoneel();
    v->SetPersoneel(personeel[i]);
    v->SetTijd(60);
    v->SetDatum(EncodeDate(2026, 12, 9 + i));
    // The rows start at the different rates 40 and 45, so finding 50 on both shows that the one
    // typed value reached every row.
    v->SetKostenPerEenheid(1, (40 + 5 * i) * MoneyScale);
    mw->AddVerbruik(v, true);
  }
  ui->answers["Waarschuw"] = mrOk;
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TverbruikForm&>(dialog);
    form.KiesPagina(vpPersoneel);
    TSortGrid* grid = form.CurrentPage()->Grid();
    ASSERT_EQ(grid->ColCount(), 9);
    std::string tekst = "50,00";
    // The flag starts at the opposite of the expected outcome: false before the good text, and
    // still true before the bad one. The handler has to set it itself both times.
    bool geldig = false;
    grid->OnCellValidate(grid, 7, 1, grid->Cell(7, 1), tekst, geldig);
    EXPECT_TRUE(geldig);
    tekst = "abc";  // refused without a message
    grid->OnCellValidate(grid, 7, 1, grid->Cell(7, 1), tekst, geldig);
    EXPECT_FALSE(geldig);
    form.Sluiten();
  });
  ZylSession().SetHuidigProject(project);
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TverbruikForm"), nullptr);
  // The property makes the window open on the extra work instead of the order. It must be set
  // before ShowModal, which is why OpenVerbruik is not used here.
  form->setProperty("meerwerk", true);
  form->ShowModal();
  EXPECT_TRUE(runner.Done());
  // One question for both rows together; the refused text asked nothing more.
  EXPECT_EQ(ui->CallsOf("Waarschuw").size(), 1u);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(mw->GetVerbruikPersoneel(i)->GetKostenPerEenheid(1), 50 * MoneyScale);
  EXPECT_EQ(project->GetOrder()->AantalVerbruikPersoneel(), 0);
}

TEST_F(VerbruikUrenTest, SessionHintStaysOnlyOverAnOpenDropDownsItem) {
  NieuwProject("P-TWEE", 1);  // a second project in execution for the chooser
  OpenVerbruik([&](QDialog& dialog) {
    auto& form = dynamic_cast<TverbruikForm&>(dialog);
    // The record is emptied first, so that only calls caused by the mouse move below are counted.
    // sendEvent delivers at once, so the result can be checked on the next line.
    ui->calls.clear();
    QMouseEvent buiten(QEvent::MouseMove, QPointF(20, 20), form.mapToGlobal(QPointF(20, 20)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &buiten);
    EXPECT_FALSE(ui->CallsOf("HideHintForm").empty());
    QComboBox* keuze = form.Projecten();
    keuze->showPopup();
    // The popup needs its events processed before the position of its first item can be relied on.
    QApplication::processEvents();
    QAbstractItemView* lijst = keuze->view();
    ASSERT_GT(lijst->model()->rowCount(), 0);
    const QPoint midden = lijst->visualRect(lijst->model()->index(0, 0)).center();
    const QPoint globaal = lijst->viewport()->mapToGlobal(midden);
    ui->calls.clear();
    QMouseEvent erin(QEvent::MouseMove, QPointF(midden), QPointF(globaal), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The item's rectangle is in the viewport's coordinates, and the list takes its mouse events
    // there, so the event goes to the viewport and not to the list itself.
    QApplication::sendEvent(lijst->viewport(), &erin);
    EXPECT_TRUE(ui->CallsOf("HideHintForm").empty());
    keuze->hidePopup();
    form.Sluiten();
  });
}

TEST_F(VerbruikUrenTest, OpenedOnABookingShowsItsPageAndRowFromTheFirstUse) {
  TOrder* order = project->GetOrder();
  TVerbruikPersoneel* gezocht = nullptr;
  // Three days with 210, 240 and 270 minutes. The middle one is sought, so a cursor left on the
  // first or last row does not pass by accident.
  for (int dag = 7; dag <= 9; ++dag) {
    auto* v = new TVerbruikPersoneel();
    v->SetPersoneel(personeel[1]);
    v->SetTijd(30 * dag);
    v->SetDatum(EncodeDate(2026, 12, dag));
    order->AddVerbruik(v, true);
    if (dag == 8) gezocht = v;
  }
  TverbruikForm form;
  runner.Then([&](QDialog&) {
    QApplication::processEvents();
    ASSERT_EQ(form.CurrentPage(), form.Pagina(vpPersoneel));
    EXPECT_EQ(form.CurrentPage()->SelectedVerbruik(), gezocht);
    EXPECT_EQ(form.CurrentPage()->Grid()->Col(), 1);
    form.Sluiten();
  });
  // The last two arguments are the booking to select and the column for the cursor, which the step
  // finds back as column 1.
  form.Execute(order, false, false, gezocht, 1);
  EXPECT_TRUE(runner.Done());
}

// Every panel of the results, as the painter reads it: each column's rows
// add up to the column's total (the discount's row subtracted, as its "-"
// says), for a project with surcharges, a discount, bookings on the work
// order and on the extra work, and extra work accepted for an amount.
TEST_F(VerbruikUrenTest, EveryResultsPanelsRowsAddUpToTheirTotal) {
  // The work order and the extra work share this base class, so one function books on both. The
  // sales price is 20 % above the cost, so a cost column and a sales column hold different
  // amounts.
  auto boek = [&](TBaseVerbruikHandler& h, int minuten, double algemeen) {
    auto* uren = new TVerbruikPersoneel();
    uren->SetPersoneel(personeel[0]);
    uren->SetTijd(minuten);
    uren->SetDatum(EncodeDate(2026, 12, 7));
    h.AddVerbruik(uren, true);
    auto* kosten = new TVerbruikAlgemeen();
    kosten->SetOmschrijving("Steiger");
    kosten->SetAantal(1);
    kosten->SetKostenPerEenheid(0, static_cast<TMoney>(algemeen * MoneyScale));
    kosten->SetKostenPerEenheid(1, static_cast<TMoney>(algemeen * 1.2 * MoneyScale));
    kosten->SetDatum(EncodeDate(2026, 12, 8));
    h.AddVerbruik(kosten, true);
  };
  auto snel = MaakSnelDemoProject(ZylSession(), 2);
  snel->SetProjectState(1);
  for (TProject* p : {project, snel.get()}) {
    boek(*p->GetOrder(), 435, 95.5);
    boek(*p->GetMeerWerk(), 125, 12.25);
    p->SetMwAangenomenBedrag(310 * MoneyScale);
  }
  using P = TResultatenPaneel;
  for (P paneel : {P::OffOrd, P::OrdOrd, P::OffOrdMeerwerk, P::OffOrdAangenomenMw, P::PPEenheid,
                   P::PPEenheidMeerwerk, P::PPEenheidAangenomenMeerwerk}) {
    SCOPED_TRACE(ResultatenPaneelNaam(paneel));
    // The price-per-unit panels need the quick project, the others the full demo project. Time and
    // material is set only for the panel that compares the order with itself, and cleared again
    // for the next one.
    TProject& p = IsSnelResultatenPaneel(paneel) ? *snel : *project;
    p.SetRegiewerk(paneel == P::OrdOrd);
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(ResultatenPaneelFormClass(paneel), nullptr);
    auto* resultaten = dynamic_cast<TResultatenForm*>(form.get());
    ASSERT_NE(resultaten, nullptr);
    int kolommen = 0;
    runner.Then([&](QDialog& dialog) {
      auto* grid = dialog.findChild<QGridLayout*>();
      ASSERT_NE(grid, nullptr);
      // The texts by row and column; the captions in column 0.
      std::map<std::pair<int, int>, std::string> cel;
      // The cells are read from the layout itself, so the check works for each panel without
      // knowing its labels. A loose "-" is skipped, as it is the discount's sign and not an
      // amount.
      for (int i = 0; i < grid->count(); ++i) {
        int rij = 0, kolom = 0, rijen = 0, breed = 0;
        grid->getItemPosition(i, &rij, &kolom, &rijen, &breed);
        auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
        if (label == nullptr || label->text() == "-") continue;
        cel[{rij, kolom}] = label->text().toStdString();
      }
      int totaalRij = -1;
      // Row 0 holds the column headings, so the search for the total starts at row 1 and stops at
      // the first match. Looking up a cell without a label adds an empty text to the map, which
      // counts as blank.
      for (int rij = 1; rij < grid->rowCount() && totaalRij < 0; ++rij)
        if (cel[{rij, 0}] == "Totaal") totaalRij = rij;
      ASSERT_GT(totaalRij, 0);
      // Percentages do not add up to their total, so those columns are passed over.
      for (int kolom = 1; kolom < grid->columnCount(); ++kolom) {
        if (cel[{0, kolom}].find("%") != std::string::npos ||
            cel[{0, kolom}].find("percentage") != std::string::npos)
          continue;
        TMoney som = 0;
        bool rijen = false;
        for (int rij = 1; rij < totaalRij; ++rij) {
          const std::string tekst = cel[{rij, kolom}];
          if (tekst.empty()) continue;
          rijen = true;
          // Rows of 100 and 50 with a discount of 10 must give 140. The sum is made in TMoney, so
          // no floating-point error creeps in.
          som += (cel[{rij, 0}] == "Korting" ? -1 : 1) * StrToMoney(tekst);
        }
        // A column with nothing above its total has nothing to add up and is not counted.
        if (!rijen) continue;
        ++kolommen;
        const std::string totaal = cel[{totaalRij, kolom}];
        EXPECT_EQ(MoneyToStr(som), totaal) << "column '" << cel[{0, kolom}] << "'";
      }
      dialog.done(mrOk);
    });
    resultaten->Execute(p, false);
    EXPECT_TRUE(runner.Done());
    // Without this check a panel whose columns were all skipped would pass with nothing compared.
    EXPECT_GE(kolommen, 2);
  }
  project->SetRegiewerk(false);
}
