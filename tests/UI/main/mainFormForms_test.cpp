// The main window with the windows it opens by name: the new-project wizard,
// the project documents and the calculation editors stand in as scripted
// forms registered under their names, so what the window hands them and does
// with their answers shows. Also the tabs' search bars, colours, the forum
// button and the copy of the "Archiefbestanden" menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "UI/baseForms/ZoekFormU.h"
#include "UI/brieven/prjMenuInitU.h"
#include "UI/formRegistryU.h"
#include "UI/main/mainFormFixture.h"
#include "UI/main/mainStandIn.h"
#include "UI/printpreview/core/emailSenderU.h"
#include "UI/splashFormU.h"
#include "UI/uiTestSupport.h"
#include "platform/mailClient.h"

namespace {

class MainFormFormsTest : public TMainFormTest {
 protected:
  std::vector<std::string> Warnings16() {
    std::vector<std::string> found;
    for (const std::string& c : ui->CallsOf("ShowCondWarning"))
      if (c.size() >= 3 && c.compare(c.size() - 3, 3, "|16") == 0) found.push_back(c);
    return found;
  }

  TScriptedRunner runner;
};

TEST_F(MainFormFormsTest, TheWizardsNewProjectIsShownAndOnlyANewQuotationOfItsOwnWarns) {
  TMainStandIn wizard("TNieuwProjectwizard");
  struct Case {
    int tab;
    bool regie, gekopieerd;
    int result;
    bool waarschuwing;
  };
  const Case cases[] = {
      {0, false, false, 1, true},
      {0, false, true, 1, false},
      {1, true, false, 1, false},
      {1, false, false, 2, false},  // cancelled: nothing new is taken
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    Form().SetCurrentTab(c.tab);
    const size_t voor = Warnings16().size();
    const std::string code = "W" + std::to_string(++n);
    int status = -1;
    runner.Then([&](QDialog& form) {
      status = form.property("projectStatus").toInt();
      if (c.result == 1) {
        TProject* p = NieuwProject(code, c.tab);
        p->SetRegiewerk(c.regie);
        form.setProperty("heeftBronProject", c.gekopieerd);
      }
      form.done(c.result);
    });
    Form().Actie(c.tab == 0 ? "nieuweCalculatie" : "actNewRegiewerk")->trigger();
    EXPECT_EQ(status, c.tab);
    EXPECT_EQ(Warnings16().size() - voor, c.waarschuwing ? 1u : 0u);
    TProject* gekozen = Form().GeselecteerdProject();
    if (c.result == 1) {
      ASSERT_NE(gekozen, nullptr);
      EXPECT_EQ(gekozen->GetCode(), code);
      EXPECT_EQ(ZylSession().GetHuidigProject(), gekozen);
      EXPECT_FALSE(gekozen->NeedsSaving());
    }
  }
  EXPECT_TRUE(runner.Done());
}

TEST_F(MainFormFormsTest, TheDocumentsFormGetsTheProjectsFolderAndItsChoiceIsCarriedOut) {
  TMainStandIn documenten("TFileOpenForm");
  TMainStandIn rtf("TOpenRTFForm");
  TProject* q = NieuwProject("Q1", 0, "Bakker");
  std::string map = q->GetProjectMap(true);
  if (map.back() != '/') map += '/';
  const std::string brief = map + "brief.rtf";
  std::ofstream(brief) << "{\\rtf1 a}";
  Form();
  Selecteer(q);
  ASSERT_TRUE(Form().Actie("OpenTekst")->isEnabled());

  // Edit: the first file opens in the document window for the project.
  std::string caption, folder, bestand;
  bool metProject = false;
  runner.Then([&](QDialog& form) {
    caption = form.windowTitle().toStdString();
    folder = form.property("map").toString().toStdString();
    form.setProperty("actie", 0);
    form.setProperty("bestanden", QStringList{QString::fromStdString(brief)});
    form.done(1);
  });
  runner.Then([&](QDialog& form) {
    bestand = form.property("bestand").toString().toStdString();
    metProject = form.property("metProject").toBool();
    form.done(1);
  });
  Form().Actie("OpenTekst")->trigger();
  EXPECT_EQ(caption, "Open document van project Q1");
  EXPECT_EQ(folder, map);
  EXPECT_EQ(bestand, brief);
  EXPECT_TRUE(metProject);

  // Cancelled, or nothing chosen: nothing else opens.
  runner.Then([](QDialog& form) { form.done(2); });
  Form().Actie("OpenTekst")->trigger();
  runner.Then([](QDialog& form) {
    form.setProperty("actie", 0);
    form.done(1);
  });
  Form().Actie("OpenTekst")->trigger();

  // Mail: the files go to the mail hand-off as attachments.
  const std::string log = home.Path() + "/mail.log";
  platform::MailClientSettings mail = platform::MailClient();
  const platform::MailClientSettings before = mail;
  mail.program =
      home.WriteFile("mail.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " + log + "\n");
  std::filesystem::permissions(mail.program, std::filesystem::perms::owner_all);
  platform::SetMailClient(mail);
  // The sender's dialog, answered Ok with the rows it offers.
  TEmailDialogRunner vorige = SetEmailDialogRunner([](TBaseEmailSender&) { return 1; });
  runner.Then([&](QDialog& form) {
    form.setProperty("actie", 2);
    form.setProperty("bestanden", QStringList{QString::fromStdString(brief)});
    form.done(1);
  });
  Form().Actie("OpenTekst")->trigger();
  SetEmailDialogRunner(std::move(vorige));
  platform::SetMailClient(before);
  std::ifstream in(log);
  const std::string args((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(args.find("--attach\n" + brief), std::string::npos) << args;
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(ui->CallsOf("ShowMessage").empty());
}

// "Documenten" lists the project's rich-text documents: photos alone leave it
// disabled; a letter saved by the print menu enables it at once.
TEST_F(MainFormFormsTest, DocumentsAreEnabledByADocumentNotByPhotos) {
  TProject* q = NieuwProject("Q2", 0, "Bakker");
  std::string map = q->GetProjectMap(true);
  if (map.back() != '/') map += '/';
  std::filesystem::create_directories(map + "fotos");
  std::ofstream(map + "fotos/gevel.jpg") << "jpeg";
  std::ofstream(map + "notitie.txt") << "tekst";
  Form();
  Selecteer(q);
  EXPECT_FALSE(Form().Actie("OpenTekst")->isEnabled());
  // A letter saved into the project: the window looks again once it ran.
  std::ofstream(map + "Offerte.RTF") << "{\\rtf1 a}";
  Form().PrjMenu().NaBrief();
  QApplication::processEvents();
  EXPECT_TRUE(Form().Actie("OpenTekst")->isEnabled());
  Selecteer(q);
  EXPECT_TRUE(Form().Actie("OpenTekst")->isEnabled());
}

TEST_F(MainFormFormsTest, TheCalculationOpensReadOnlyOutsideTheFirstTabAndNeverForTimeAndMaterial) {
  TMainStandIn editor("TcalcForm");
  TProject* q = NieuwProject("Q1", 0);
  TProject* o = NieuwProject("O1", 1);
  TProject* regie = NieuwProject("R1", 1);
  regie->SetRegiewerk(true);
  for (TProject* p : {q, o, regie})
    p->update();
  std::vector<bool> readOnly;
  auto script = [&] {
    runner.Then([&](QDialog& form) {
      readOnly.push_back(static_cast<TZylBaseForm&>(form).GetReadOnly());
      form.done(1);
    });
  };
  Form();
  Selecteer(q);
  script();
  Form().Actie("OpenOfferteAct")->trigger();
  Form().SetCurrentTab(1);
  Selecteer(o);
  script();
  Form().Actie("OpenOfferteReadOnly")->trigger();
  EXPECT_EQ(readOnly, (std::vector<bool>{false, true}));
  EXPECT_EQ(ZylSession().GetHuidigProject(), o);
  EXPECT_GT(o->GetLaatstGeopend(), 0);
  EXPECT_FALSE(o->NeedsSaving()) << "saved with the editor's totals";
  Selecteer(regie);
  EXPECT_EQ(Form().OpenOfferte(false), mrCancel);
  EXPECT_EQ(ui->CallsOf("ShowMessage"),
            std::vector<std::string>{"U kunt geen offerte openen bij regiewerk"});
  EXPECT_TRUE(runner.Done());
}

TEST_F(MainFormFormsTest, EveryTabHasItsSearchBarAndTheTabsShareTheWidth) {
  TProject* a = NieuwProject("A1", 0, "", "Schuur");
  NieuwProject("A2", 0, "", "Dak");
  TMainForm& form = Form();
  form.resize(1000, 600);
  for (int tab = 0; tab < 3; ++tab) {
    ASSERT_NE(form.ZoekForm(tab), nullptr) << tab;
    EXPECT_EQ(form.ZoekForm(tab)->parentWidget(), form.ZoekPanel(tab));
  }
  EXPECT_EQ(form.ZoekForm(0)->ZoekBtn->property("tag").toInt(), 155);
  EXPECT_EQ(form.ZoekPanel(1)->objectName(), "ZoekPanel_Order");
  EXPECT_EQ(form.ZoekPanel(2)->palette().color(QPalette::Window), QColor(236, 233, 216));
  auto* tabs = form.findChild<QTabWidget*>("pcProjecten");
  form.show();
  QApplication::processEvents();
  EXPECT_NEAR(tabs->tabBar()->tabRect(0).width(), tabs->width() * 30 / 100, 2);
  // The columns take their share of the grid's real width once it is shown.
  QApplication::processEvents();
  TSortGrid* grid = form.Grid(0);
  const int breed = MainGridView::AsWidget(grid)->width();
  ASSERT_GT(breed, 300);
  EXPECT_NEAR(MainGridView::ColWidth(grid, 2), breed * 35 / 100, 3);
  // At this width the code, date and last columns need more than their
  // share: the customer gives up room so that the last column stays in view.
  int rechts = 0;
  for (int c = 0; c < 5; ++c)
    rechts += MainGridView::ColWidth(grid, c);
  EXPECT_LE(rechts, grid->viewport()->width() + 1);
  // The code column takes its share, or what its caption needs beside the
  // sort arrow when that is more.
  EXPECT_GE(MainGridView::ColWidth(grid, 0), breed * 9 / 100 - 3);
  EXPECT_GE(MainGridView::ColWidth(grid, 0),
            MainGridView::AsWidget(grid)->fontMetrics().horizontalAdvance("Projectcode") + 18);
  // The search walks the tab's grid.
  form.SetCurrentTab(0);
  QTest::keyClicks(form.ZoekForm(0)->edSearch, "schuur");
  QTest::mouseClick(form.ZoekForm(0)->ZoekBtn, Qt::LeftButton);
  EXPECT_EQ(form.GeselecteerdProject(), a);
  form.hide();
}

TEST_F(MainFormFormsTest, TheArchiveMenuCopyCarriesTheSameActionsAndTheForumButtonItsAction) {
  // The start-up reads the maker's data.
  ASSERT_TRUE(ZylSession().GetZylSoftware().Load());
  TMainForm& form = Form();
  QMenuBar bar;
  QMenu* kopie = form.GetArchiefMenu(&bar);
  EXPECT_EQ(kopie->title(), "Archiefbestanden");
  std::vector<std::string> namen;
  for (QAction* a : kopie->actions())
    namen.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
  EXPECT_EQ(namen,
            (std::vector<std::string>{"ToonKlantGegevens", "ToonPersoneel", "actOpenDocNoProject",
                                      "-", "ToonArchief", "-", "ToonArtikelen", "ToonProducenten",
                                      "ToonSystemen", "ToonNormenBoek", "ToonProfielen"}));
  EXPECT_EQ(kopie->actions()[0], form.Actie("ToonKlantGegevens"));
  ASSERT_NE(form.ForumButton(), nullptr);
  EXPECT_EQ(form.ForumButton()->toolTip(), "Ga naar het forum");
}

}  // namespace

namespace {

// "Extra" offers only the help there is: the delivered maker's data names
// neither a web site nor a help address, so neither "Help" nor "Help via het
// internet" is offered; a maker's data that names them brings both, the
// internet help second under "Extra".
TEST_F(MainFormFormsTest, ExtraOffersOnlyTheHelpTheMakersDataGives) {
  auto zichtbaar = [](QMenu* menu) {
    std::vector<std::string> teksten;
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator()) teksten.push_back(a->text().toStdString());
    return teksten;
  };
  ASSERT_TRUE(ZylSession().GetZylSoftware().Load());
  {
    TMainForm form(ZylSession());
    form.Prepare();
    form.Initialise();
    const std::vector<std::string> extra = zichtbaar(form.ExtraMenu());
    for (const char* help : {"Help", "Help via het internet"})
      EXPECT_EQ(std::count(extra.begin(), extra.end(), help), 0) << help;
    EXPECT_FALSE(extra.empty());
  }
  // The delivered file with the two addresses filled in.
  std::ifstream geleverd(ZylSourceFile("resources/Palentor.zys"));
  std::string regel, maker;
  while (std::getline(geleverd, regel))
    maker += (regel.rfind("URL =", 0) == 0            ? "URL = www.voorbeeld.nl"
              : regel.rfind("HELP_NET_URL =", 0) == 0 ? "HELP_NET_URL = help.voorbeeld.nl"
                                                      : regel) +
             "\n";
  home.WriteFile("inst/bin/Palentor.zys", maker);
  ASSERT_TRUE(ZylSession().GetZylSoftware().Load());
  TMainForm form(ZylSession());
  form.Prepare();
  form.Initialise();
  const std::vector<std::string> extra = zichtbaar(form.ExtraMenu());
  ASSERT_GE(extra.size(), 2u);
  EXPECT_EQ(extra[0], "Help");
  EXPECT_EQ(extra[1], "Help via het internet");
}

// "Over" shows the about box: the notice fills the light blue panel and "Ok"
// stands centred below it, inside the window.
TEST_F(MainFormFormsTest, TheAboutBoxShowsItsNoticeOverThePanelAndOkBelowIt) {
  TMainForm& form = Form();
  bool shown = false;
  runner.Then([&](QDialog& d) {
    auto* about = dynamic_cast<Tsplashform*>(&d);
    ASSERT_NE(about, nullptr);
    shown = true;
    QCoreApplication::processEvents();
    const QWidget* panel = about->AuteursRecht()->parentWidget();
    const QRect notice = about->AuteursRecht()->geometry();
    const QRect ok = about->OkButton()->geometry();
    EXPECT_GT(panel->height(), 150);
    EXPECT_EQ(notice.width(), panel->width());
    EXPECT_GT(notice.height(), panel->height() / 2);
    EXPECT_TRUE(about->OkButton()->isVisible());
    EXPECT_GT(ok.top(), notice.bottom());
    EXPECT_LE(ok.bottom(), panel->height());
    EXPECT_NEAR(ok.center().x(), panel->width() / 2, 2);
    QTest::mouseClick(about->OkButton(), Qt::LeftButton);
  });
  form.Actie("ToonVersieGegevens")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(runner.Done());
}

TEST_F(MainFormFormsTest, ADocumentOfNoProjectOpensFromTheOverviewsFolderAfterSayingThereAreNone) {
  TMainStandIn rtf("TOpenRTFForm");
  TMainForm& form = Form();
  std::string map;
  form.KiesDocument = [&](const std::string& m) {
    map = m;
    return m + "overzicht.rtf";
  };
  bool metProject = true;
  runner.Then([&](QDialog& f) {
    metProject = f.property("metProject").toBool();
    f.done(1);
  });
  std::filesystem::remove_all(ZylSession().GetOverzichtenDir());
  form.Actie("actOpenDocNoProject")->trigger();
  EXPECT_EQ(map, ZylSession().GetOverzichtenDir());
  EXPECT_FALSE(metProject);
  EXPECT_EQ(ui->CallsOf("ShowMessage"),
            std::vector<std::string>{"Er zijn nog geen overzichten gemaakt"});
  EXPECT_TRUE(runner.Done());
}

}  // namespace

namespace {

TEST_F(MainFormFormsTest, TheConsumptionOpensEditableInExecutionAndReadOnlyWhenDelivered) {
  TMainStandIn verbruik("TverbruikForm");
  TProject* o = NieuwProject("O1", 1);
  TProject* d = NieuwProject("D1", 2);
  d->SetRegiewerk(true);
  for (TProject* p : {o, d})
    p->update();
  std::vector<std::string> runs;
  auto script = [&] {
    runner.Then([&](QDialog& form) {
      runs.push_back(form.windowTitle().toStdString() +
                     (static_cast<TZylBaseForm&>(form).GetReadOnly() ? " ro" : " rw"));
      form.done(1);
    });
  };
  TMainForm& form = Form();
  form.SetCurrentTab(1);
  Selecteer(o);
  script();
  form.Actie("OpenVerbruikTabbladOrders")->trigger();
  form.SetCurrentTab(2);
  Selecteer(d);
  script();
  form.Actie("ToonVerbruik")->trigger();
  EXPECT_EQ(runs, (std::vector<std::string>{"Verbruik (op basis van een offerte) rw",
                                            "Verbruik (regiewerk) (alleen lezen) ro"}));
  EXPECT_FALSE(d->NeedsSaving());
  EXPECT_TRUE(runner.Done());
}

}  // namespace

namespace {

TEST_F(MainFormFormsTest, AProjectTheArchiveMadeActiveAgainIsShownInItsTab) {
  TMainStandIn archief("TArchiefForm");
  NieuwProject("Q1", 0);
  TProject* terug = NieuwProject("A1", 1);
  terug->SetInArchief(true);
  terug->update();
  TMainForm& form = Form();
  form.SetCurrentTab(0);
  EXPECT_TRUE(MainGridView::Rows(form.Grid(1)).empty());
  runner.Then([&](QDialog& f) {
    terug->SetInArchief(false);
    f.setProperty("teruggezetProjectId", terug->GetID());
    f.done(1);
  });
  form.Actie("ToonArchief")->trigger();
  EXPECT_EQ(form.CurrentTab(), 1);
  EXPECT_EQ(form.GeselecteerdProject(), terug);
  // Closed without reactivating: the tab stays.
  form.SetCurrentTab(0);
  runner.Then([](QDialog& f) { f.done(1); });
  form.Actie("ToonArchief")->trigger();
  EXPECT_EQ(form.CurrentTab(), 0);
  EXPECT_TRUE(runner.Done());
}

}  // namespace
