// A painter's way through Palentor, in process and offscreen, on a fresh
// demo installation laid out as the install step lays it out: the program's
// own start-up and main window, then a new project for a new customer, a full
// calculation, the quotation as PDF, the project in execution, two staff
// members on the work order as PDF, hours and articles booked, the project
// delivered and its invoice as PDF. Every dialog is answered by the user's
// script; each PDF is read back and its first page rendered. And the update
// check as the program runs it, against an HTTPS update server of the
// test's own: at every start, and by hand from the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QSet>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "All/widgets/dateRangeWidgets.h"
#include "All/widgets/qtTestApp.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "DataAccess/zylSessionU.h"
#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/brieven/prjMenuInitU.h"
#include "UI/calc/calcFormU.h"
#include "UI/factuur/StartFactuurNumberingU.h"
#include "UI/factuur/deelFacturenFormU.h"
#include "UI/firstUseFormU.h"
#include "UI/kies/kiesBouwdeelFormsU.h"
#include "UI/kies/kiesIDObjectFormU.h"
#include "UI/kies/kiesSysteemBewerkingU.h"
#include "UI/main/checkUpdateFormU.h"
#include "UI/main/mainFormU.h"
#include "UI/project/projectInfoFormU.h"
#include "UI/projectGrids/mainGridsU.h"
#include "UI/regel/bewerkingenFormU.h"
#include "UI/regel/meetstaatFormU.h"
#include "UI/relaties/klantenFormU.h"
#include "UI/relaties/personeelFormU.h"
#include "UI/splashFormU.h"
#include "UI/uiTestSupport.h"
#include "UI/verbruik/kiesArtikelForm3U.h"
#include "UI/verbruik/verbruikFormU.h"
#include "UI/verbruik/verbruikPersoneelFormU.h"
#include "UI/wizard/ChoseWerkMateriaalKindFormU.h"
#include "UI/wizard/werkadresformU.h"
#include "app/freshInstall.h"
#include "app/palentorProgram.h"
#include "classes/calcU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/memento/memento.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/verbruikU.h"
#include "classes/zylSettingsU.h"
#include "common/tempFolder.h"
#include "common/testHttpsServer.h"
#include "compon/SortGrid.h"
#include "documents/docTestApp.h"
#include "platform/openerMark.h"
#include "platform/sha256.h"
#include "previewStep.h"
#include "programRun.h"

namespace fs = std::filesystem;

namespace {

class PalentorEndToEnd : public TProgramTest {};

TEST_F(PalentorEndToEnd, FromTheDemoCatalogueToAQuotationAWorkOrderBookingsAndAnInvoice) {
  // The first start: the painter's e-mail address asked, the company's
  // details typed, the first-use dialog confirmed.
  FirstStart(painter);
  TProject* project = nullptr;
  std::string code;
  const int status = RunProgram([&](TMainForm& main) {
    EXPECT_EQ(main.windowTitle(), "Projectenoverzicht");
    TZylSession& session = ZylSession();
    // The start-up form showed the company just given.
    EXPECT_EQ(painter.splashFirma, "Schildersbedrijf De Kwast");

    // ---- A new project for a new customer ----
    project = NewProject(main, painter, "Verfhuis Jansen", "Buitenschilderwerk woonhuis");
    ASSERT_NE(project, nullptr);
    code = project->GetCode();
    ASSERT_EQ(project->GetKlant()->GetName(), "Verfhuis Jansen");

    // ---- The calculation: a main part, a part, a line of a building part,
    // its measurement and a system ----
    TProjectDeelRegel* regel = nullptr;
    // The first opening: no remembered columns, and no question about them.
    painter.Then(Ja("Indeling van het project maken"));
    painter.Then(NieuweRegel(regel, [&regel](TcalcForm& calc) {
      calc.Actie("Meetstaat")->trigger();
      Events();
      calc.SelecteerRijObject(regel);
      calc.UpdateActions();
      calc.Actie("SystemenBewerkingen")->trigger();
      Events();
    }));
    // The measurement: one piece of 2 by 2.5 metres, typed in the unit of
    // the columns.
    painter.Then([&](QDialog& d) {
      auto& meetstaat = As<TOfferteRegelForm>(d);
      TSortGrid* grid = meetstaat.Grid();
      const std::string unit = grid->Cells(2, 0);
      const int perMetre = unit.find("(mm)") != std::string::npos   ? 1000
                           : unit.find("(cm)") != std::string::npos ? 100
                                                                    : 1;
      const std::map<int, int> values{
          {1, 1}, {2, 2 * perMetre}, {3, 1}, {4, 5 * perMetre / 2}, {5, 1}};
      const int row = grid->RowCount() - 1;
      for (const auto& [col, value] : values) {
        bool editable = false;
        grid->OnIsEditable(grid, col, row, editable);
        if (!editable) continue;
        std::string text = std::to_string(value);
        bool valid = true;
        grid->OnCellValidate(grid, col, row, grid->Cells(col, row), text, valid);
        EXPECT_TRUE(valid) << col;
        grid->SetCells(col, row, text);
      }
      meetstaat.SetModalResult(mrOk);
    });
    // The operations: a system added, chosen in the system chooser.
    painter.Then(Read("Afronden van minuten"));
    painter.Then([&](QDialog& d) {
      auto& bewerkingen = As<TBewerkingenSystemenForm>(d);
      bewerkingen.VoegSysteemToe();
      Events();
      bewerkingen.SetModalResult(mrOk);
    });
    painter.Then([&](QDialog& d) {
      auto& kies = As<TKiesSysteemForm>(d);
      ASSERT_GT(kies.Grid()->RowCount(), 1);
      kies.Grid()->SetRow(1);
      kies.btnKies->click();
    });
    main.SetCurrentTab(0);
    SelectRow(main, project);
    Trigger(main, "OpenOfferteAct");
    ASSERT_TRUE(painter.Done());
    ASSERT_NE(regel, nullptr);
    EXPECT_GT(regel->ConcrBouwdeelCount(), 0);
    EXPECT_GT(regel->BewerkingCount(), 0);
    ASSERT_NE(regel->FirstSysteem(), nullptr);
    EXPECT_EQ(painter.articlesAsked, regel->BewerkingCount());
    TBaseCalc* calc = project->GetCalc();
    ASSERT_GT(calc->GetTotaalExclBtw(1), 0);

    // ---- The quotation as PDF, with VAT ----
    const std::string offertePdf = home / "offerte.pdf";
    painter.Then(AnswerShowVat(true));
    painter.Then(ExportPreviewAndClose(offertePdf));
    Print(main, {"Calculatie", "Offertes", "Offerte"});
    ASSERT_TRUE(painter.Done());
    {
      const std::string text = ReadPdf(offertePdf);
      SCOPED_TRACE(text);
      for (const std::string& part :
           {"Betreft: offerte " + project->GetCode() + ", " + project->GetOmschrijving(),
            // The place typed in capitals, as the settings of a new installation want.
            std::string("Schildersbedrijf De Kwast\nVerfstraat 1\n3511 AB UTRECHT\n"
                        "Telefoon 030-1234567"),
            std::string("Verfhuis Jansen"), regel->GetBouwdeel()->GetName(),
            std::string("Totalen hele project"), std::string("Loonkosten"),
            std::string("Materiaalkosten"), std::string("BTW (21 %)"), std::string("Totaal"),
            MoneyToStr(calc->GetTotaalExclBtw(1)), MoneyToStr(calc->GetBtwBedrag(1)),
            MoneyToStr(calc->GetTotaalInclBtw(1))})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }

    // ---- In execution ----
    Trigger(main, "NaarOrders");
    ASSERT_TRUE(painter.Done());
    ASSERT_EQ(project->GetProjectState(), 1);
    ASSERT_EQ(main.CurrentTab(), 1);
    ASSERT_EQ(main.GeselecteerdProject(), project);

    // ---- Two staff members ----
    const std::vector<std::string> crew{"Bas de Wit", "Eva Kwast"};
    painter.Then([&](QDialog& d) {
      auto& staff = As<TpersoneelForm>(d);
      for (const std::string& name : crew) {
        staff.NieuwPersoneel->trigger();
        Events();
        staff.edNaam->setText(QString::fromStdString(name));
        staff.StoreEdits();
      }
      staff.Afsluiten->trigger();
    });
    Trigger(main, "ToonPersoneel");
    ASSERT_TRUE(painter.Done());
    std::vector<Tpersoneel*> members;
    for (Tpersoneel* p : session.Personeel())
      if (std::find(crew.begin(), crew.end(), p->GetName()) != crew.end()) members.push_back(p);
    ASSERT_EQ(members.size(), 2u);

    // ---- The work order for both, as PDF ----
    const std::string werkbonPdf = home / "werkbon.pdf";
    painter.Then([&](QDialog& d) {
      auto& chooser = As<TKiesIDobjectenForm>(d);
      for (int i = 0; i < chooser.lbLeft->count(); ++i)
        chooser.lbLeft->item(i)->setSelected(
            std::find(crew.begin(), crew.end(), chooser.lbLeft->item(i)->text().toStdString()) !=
            crew.end());
      chooser.btnRightClick();
      chooser.SluitenExecute();
    });
    painter.Then(ExportPreviewAndClose(werkbonPdf));
    Print(main, {"Bonnen", "Werkbon"});
    ASSERT_TRUE(painter.Done());
    {
      const std::string text = ReadPdf(werkbonPdf);
      SCOPED_TRACE(text);
      for (const std::string& part :
           {project->GetOmschrijving(), std::string("Schildersbedrijf De Kwast"),
            std::string("Verfhuis Jansen"), std::string("Gewerkte uren"), std::string("NAAM"),
            std::string("Gebruikte artikelen"), std::string("AANTAL"), std::string("EENHEID"),
            std::string("ARTIKEL"), crew[0], crew[1]})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }

    // ---- Hours and articles booked ----
    TOrder* order = project->GetOrder();
    painter.Then([&](QDialog& d) {
      auto& verbruik = As<TverbruikForm>(d);
      Events();
      verbruik.KiesPagina(vpPersoneel);
      verbruik.Actie("NieuwVerbruik")->trigger();
      Events();
      verbruik.KiesPagina(vpArtikelen);
      verbruik.Actie("NieuwVerbruik")->trigger();
      Events();
      auto* page = verbruik.CurrentPage();
      ASSERT_NE(page, nullptr);
      TSortGrid* grid = page->Grid();
      ASSERT_GT(grid->RowCount(), 1);
      std::string text = "4";
      bool valid = true;
      grid->OnCellValidate(grid, 4, 1, grid->Cells(4, 1), text, valid);
      EXPECT_TRUE(valid);
      grid->SetCells(4, 1, text);
      verbruik.Actie("Sluiten")->trigger();
    });
    // Both members, today, eight hours each.
    painter.Then(Read("Meer dagen in één keer selectern"));
    painter.Then([&](QDialog& d) {
      auto& hours = As<TUurVerbruikMeerPersoneelForm>(d);
      for (int i = 0; i < hours.PersoneelLijst()->count(); ++i) {
        QListWidgetItem* item = hours.PersoneelLijst()->item(i);
        item->setCheckState(std::find(crew.begin(), crew.end(), item->text().toStdString()) !=
                                    crew.end()
                                ? Qt::Checked
                                : Qt::Unchecked);
      }
      // Today counts, whatever day of the week it is.
      hours.Zaterdag()->setChecked(false);
      hours.Zondag()->setChecked(false);
      hours.Calendar()->SelectRange(QDate::currentDate(), QDate::currentDate());
      hours.Uren()->setText("8");
      hours.Ok();
    });
    // The first article offered.
    painter.Then([&](QDialog& d) {
      auto& articles = As<TKiesArtikelForm3>(d);
      articles.rbAllemaal->click();
      ASSERT_GT(articles.lbIDObjecten->count(), 0);
      articles.lbIDObjecten->clearSelection();
      articles.lbIDObjecten->item(0)->setSelected(true);
      articles.btnKies->click();
    });
    Trigger(main, "OpenVerbruikTabbladOrders");
    ASSERT_TRUE(painter.Done());
    ASSERT_EQ(order->AantalVerbruikPersoneel(), 2);
    std::vector<Tpersoneel*> booked;
    for (int i = 0; i < 2; ++i) {
      TVerbruikPersoneel* booking = order->GetVerbruikPersoneel(i);
      EXPECT_EQ(booking->GetTijd(), 8 * 60);
      EXPECT_EQ(booking->GetDatum(), Today());
      booked.push_back(booking->GetPersoneel());
    }
    std::sort(booked.begin(), booked.end());
    std::sort(members.begin(), members.end());
    EXPECT_EQ(booked, members);
    ASSERT_EQ(order->AantalVerbruikArtikel(), 1);
    EXPECT_DOUBLE_EQ(order->GetVerbruikArtikel(0)->GetAantal(), 4);

    // ---- The invoice, made in execution ----
    painter.Then(Read("Facturen nummeren"));
    painter.Then([&](QDialog& d) {
      auto& invoices = As<TdeelFacturenForm>(d);
      Events();
      invoices.actNewFactuur->trigger();
      Events();
      invoices.Sluiten();
    });
    // The first invoice number: the one proposed.
    painter.Then([](QDialog& d) { As<TStartFactuurNumbering>(d).OkButton()->click(); });
    // One invoice while in execution is no partial invoice: closed anyway.
    painter.Then(Ja("Fout bij facturen"));
    Trigger(main, "actFacturen");
    ASSERT_TRUE(painter.Done());
    TFactuurHandler* facturen = project->GetFactuurHandler();
    ASSERT_EQ(facturen->AantalFacturen(0), 1);
    TFactuur* factuur = facturen->GetFactuur(0);

    // ---- Delivered ----
    SelectRow(main, project);
    painter.Then(Ja("Project met niet verzonden facturen"));
    Trigger(main, "NaarFactuur");
    ASSERT_TRUE(painter.Done());
    ASSERT_EQ(project->GetProjectState(), 2);
    ASSERT_EQ(main.CurrentTab(), 2);

    // ---- The invoice as PDF, printed from the project's invoices ----
    const std::string factuurPdf = home / "factuur.pdf";
    SelectRow(main, factuur);
    ASSERT_EQ(main.GeselecteerdeFactuur(), factuur);
    painter.Then(Read("Facturen nummeren"));
    painter.Then([&](QDialog& d) {
      auto& invoices = As<TdeelFacturenForm>(d);
      Events();
      invoices.actPrintFactuur->trigger();
      Events();
      invoices.Sluiten();
    });
    painter.Then(ExportPreviewAndClose(factuurPdf));
    Trigger(main, "actFacturen");
    ASSERT_TRUE(painter.Done());
    {
      // One invoice of the whole quotation: its amounts are the calculation's.
      EXPECT_EQ(factuur->GetBedrag(0, 1), calc->GetTotaalExclBtw(1));
      EXPECT_EQ(factuur->GetBtwBedrag(0), calc->GetBtwBedrag(1));
      const std::string text = ReadPdf(factuurPdf);
      SCOPED_TRACE(text);
      for (const std::string& part :
           {"Factuur " + factuur->GetCode(),
            "Project: " + project->GetCode() + ", " + project->GetOmschrijving(),
            std::string("Verfhuis Jansen"), std::string("Bedrag excl. BTW"),
            std::string("Telefoon 030-1234567\nBTW-nummer NL123456782B01\nKvK-nummer 30123456"),
            std::string("op rekening NL91ABNA0417164300"), std::string("BTW (21 %)"),
            std::string("Totaal"), MoneyToStr(factuur->GetBedrag(0, 1)),
            factuur->GetBtwBedragTekst(0), MoneyToStr(calc->GetTotaalInclBtw(1))})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }

    // ---- The main window's picture, and the close ----
    const QImage shot = main.grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height() && colours.size() < 8; y += 5)
      for (int x = 0; x < shot.width() && colours.size() < 8; x += 5)
        colours.insert(shot.pixel(x, y));
    EXPECT_GE(colours.size(), 8) << "the main window is blank";
    EXPECT_TRUE(shot.save("palentor-e2e-main.png"));
    Trigger(main, "Afsluiten");
    EXPECT_TRUE(main.IsClosed());
  });
  EXPECT_EQ(status, 0);
  if (HasFailure())
    for (const std::string& window : painter.met)
      std::fprintf(stderr, "%s\n", window.c_str());

  // On disk after the exit: the first use done, so the next start asks
  // nothing (the painter has no answers left), and the delivered project
  // with its invoice in the databases.
  ASSERT_TRUE(painter.Done());
  EXPECT_EQ(RunProgram([&](TMainForm& main) {
              TProject* stored = ZylSession().FindProjectByCode(code);
              ASSERT_NE(stored, nullptr) << code;
              stored->load();
              EXPECT_EQ(stored->GetProjectState(), 2);
              EXPECT_EQ(stored->GetOmschrijving(), "Buitenschilderwerk woonhuis");
              EXPECT_EQ(stored->GetFactuurHandler()->AantalFacturen(0), 1);
              Trigger(main, "Afsluiten");
            }),
            0);
}

// ---- The update check as the program runs it ----

// The user of the update tests: gives an e-mail address when asked, leaves
// the company's details for later, confirms the first use, and in the update dialog waits for the
// download and chooses "Installeren". Any other window is a failure.
class TUpdateUser : public TModalRunner {
 public:
  TUpdateUser() { previous_ = SetModalRunner(this); }
  ~TUpdateUser() override { SetModalRunner(previous_); }

  int RunModal(QDialog& form) override {
    if (dynamic_cast<Tsplashform*>(&form) != nullptr) return previous_->RunModal(form);
    form.setResult(0);
    form.show();
    QApplication::processEvents();
    if (auto* email = dynamic_cast<TaskEmailForm*>(&form)) {
      email->EmailEdit()->setText("schilder@example.org");
      email->OkButton()->click();
    } else if (auto* bedrijf = dynamic_cast<TLicentieHouderForm*>(&form)) {
      bedrijf->CancelButton()->click();
    } else if (auto* firstUse = dynamic_cast<TFirstUseForm*>(&form)) {
      firstUse->OkButton()->click();
    } else if (auto* update = dynamic_cast<TcheckUpdateForm*>(&form)) {
      ++updateDialogs;
      EXPECT_TRUE(WaitFor([update] { return !update->DownloadBezig(); }));
      update->btnInstalleren->click();
    } else {
      ADD_FAILURE() << "unexpected window " << form.windowTitle().toStdString();
      form.done(0);
    }
    QApplication::processEvents();
    if (form.isVisible()) form.done(0);
    return form.result();
  }

  int updateDialogs = 0;

 private:
  TModalRunner* previous_ = nullptr;
};

// The maker's update service on an HTTPS server of the test's own, whose
// certificate authority the program trusts for this test only; the update
// moment the settings hold; the desktop's opener a recorder.
class TUpdateService {
 public:
  TUpdateService(const TTempFolder& home, const std::string& bin, TUpdateTime moment)
      : server_(home / "ca.pem"), opener_(home.Path()) {
    std::string zys = ReadWholeFile(SourceFile("resources/Palentor.zys"));
    const std::string key = "UPDATE_URL =";
    zys.insert(zys.find(key) + key.size(), " " + server_.HostAndPath("/update.php"));
    std::ofstream(bin + "/Palentor.zys", std::ios::binary) << zys;
    platform::TSha256 sha;
    sha.Add(kInstaller, std::strlen(kInstaller));
    server_.SetReply("/update.php",
                     {200, R"({"needsUpdate":true,"updateUrl":")" + server_.Url("/Palentor-setup") +
                               R"(","updateInfoUrl":")" + server_.Url("/info.txt") +
                               R"(","updateSha256":")" + sha.HexDigest() + "\"}"});
    server_.SetReply("/Palentor-setup", {200, kInstaller});
    server_.SetReply("/info.txt", {200, "Wat er nieuw is"});
    platform::THttpPolicy policy;
    policy.caFile = home / "ca.pem";
    platform::SetProgramHttpPolicy(policy);
    // The settings a former run left: the moment chosen, the first use done.
    const std::string file = home.MakeDir("config/Palentor") + "/Palentor.dat";
    TZylSettingsRecord settings;
    auto mementos = CreateMementoHandler();
    LoadSettingsFile(file, settings, *mementos);  // a new installation's values
    settings.SetInt32(settingsoffset::UpdateCode, updateTime2Integer(moment));
    settings.SetFlag(settingsoffset::EersteGebruik, false);
    SaveSettingsFile(file, settings, *mementos);
  }
  ~TUpdateService() { platform::SetProgramHttpPolicy({}); }

  // The paths asked, without their queries: the check first, then both
  // downloads (side by side, so in name order).
  std::vector<std::string> Asked() const {
    std::vector<std::string> paths;
    for (const auto& r : server_.Requests()) {
      const size_t start = r.line.find(' ') + 1;
      paths.push_back(r.line.substr(start, r.line.find_first_of("? ", start) - start));
    }
    if (paths.size() > 1) std::sort(paths.begin() + 1, paths.end());
    return paths;
  }
  // After "Installeren": the new version kept in the update folder, which
  // was opened; nothing was run.
  void ExpectKeptAndFolderOpened() const {
    const std::string updates = ZylSession().GetDir(dkUpdates);
    EXPECT_EQ(ReadWholeFile(updates + "Palentor-update"), kInstaller);
    EXPECT_EQ(opener_.Opened(), updates);
  }

 private:
  static constexpr const char* kInstaller = "nieuwe versie van Palentor";
  TTestHttpsServer server_;
  TOpenerMark opener_;
};

TEST_F(PalentorEndToEnd,
       AtEveryStartTheUpdateCheckRunsBesideTheStartUpAndItsDialogOpensAtTheMainWindow) {
  TUpdateService service(home, bin, utBijElkGebruik);
  TUpdateUser user;
  const int status = RunProgram([&](TMainForm&) {
    ASSERT_TRUE(WaitFor([&] { return user.updateDialogs > 0; }));
    EXPECT_EQ(service.Asked(),
              (std::vector<std::string>{"/update.php", "/Palentor-setup", "/info.txt"}));
    service.ExpectKeptAndFolderOpened();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(user.updateDialogs, 1);
}

TEST_F(PalentorEndToEnd, ByHandNoUpdateCheckRunsUntilTheMenusWhoseDialogOpensToo) {
  TUpdateService service(home, bin, utHandmatig);
  TUpdateUser user;
  const int status = RunProgram([&](TMainForm& main) {
    QTest::qWait(500);
    EXPECT_EQ(service.Asked(), std::vector<std::string>{});
    Trigger(main, "actCheckUpdates");
    ASSERT_TRUE(WaitFor([&] { return user.updateDialogs > 0; }));
    service.ExpectKeptAndFolderOpened();
    EXPECT_TRUE(WaitFor([&] { return !main.UpdateLoopt(); }));
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(user.updateDialogs, 1);
}

}  // namespace
