// The failures of life provoked while the program runs, each where it
// happens (the engine's disk calls, the folders and files themselves): a
// table file that cannot be written, a full disk, the data folder gone, a
// damaged table and an empty data folder at start. Each shows a Dutch
// sentence with what to do above the engine's text and code; the program
// goes on, or at start-up ends having said why; and once the cause is gone
// the next save stores everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "UI/relaties/klantenFormU.h"
#include "compon/guardedU.h"
#include "kluis/kluisDiskFaults.h"
#include "programRun.h"

namespace {

namespace fs = std::filesystem;

class Failures : public TProgramTest {
 protected:
  std::string Zyl2() const { return home / "data/Palentor/data/zyl2"; }
  // The table's file as the installation named it.
  std::string TableFile(const std::string& name) const {
    for (const auto& entry : fs::directory_iterator(Zyl2()))
      if (QString::fromStdString(entry.path().filename().string())
              .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
        return entry.path().string();
    ADD_FAILURE() << name;
    return std::string();
  }
  // The project's description changed in its information window; the
  // message that follows is kept.
  void ChangeDescription(TMainForm& main, const QString& more, std::string& melding) {
    painter.Then([more](QDialog& d) {
      auto& info = As<TprojectInfoForm>(d);
      Events();
      QTest::mouseClick(info.edOmschrijving, Qt::LeftButton);
      QTest::keyClick(info.edOmschrijving, Qt::Key_End);
      QTest::keyClicks(info.edOmschrijving, more);
      QTest::mouseClick(info.btnSluit, Qt::LeftButton);
    });
    painter.Then(LeesMelding(melding));
    Trigger(main, "actToonProjectInfo");
  }
  // Starts the program again and checks what the project kept.
  void DescriptionStored(const std::string& code, const std::string& omschrijving) {
    RunProgram([&](TMainForm& main) {
      TProject* project = ZylSession().FindProjectByCode(code);
      ASSERT_NE(project, nullptr);
      EXPECT_EQ(project->GetOmschrijving(), omschrijving);
      Trigger(main, "Afsluiten");
    });
  }
};

bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

// A customers' file made unwritable (as an immutable file refuses its opens
// and writes) while the painter edits a customer: the save after the window
// says which file and what to do, the close-down lets the painter stay, and
// once the file can be written the close stores the edit.
TEST_F(Failures, ACustomerFileThatCannotBeWrittenKeepsTheEditUntilItCan) {
  FirstStart(painter);
  const std::string klantFile = TableFile("klant.DAT");
  RunProgram([&](TMainForm& main) {
    ASSERT_NE(NewProject(main, painter, "Bouwbedrijf Aalders", "Kozijnen"), nullptr);
    TDiskFaults faults;
    faults.RefuseWriting("klant.DAT", EPERM);
    faults.FailWrites("klant.DAT", EPERM);
    painter.Then([](QDialog& d) {
      auto& klanten = As<TKlantenForm>(d);
      Events();
      ASSERT_EQ(klanten.edNaam->text(), QStringLiteral("Bouwbedrijf Aalders"));
      QTest::mouseClick(klanten.edStraat, Qt::LeftButton);
      QTest::keyClick(klanten.edStraat, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(klanten.edStraat, QStringLiteral("Molenweg 3"));
      klanten.Sluiten->trigger();
    });
    std::string melding;
    painter.Then(LeesMelding(melding));
    Trigger(main, "ToonKlantGegevens");
    ASSERT_TRUE(painter.Done());
    const std::string zin = "Palentor kan niet schrijven in het bestand " + klantFile +
                            ". Misschien is het bestand alleen-lezen gemaakt, of staat het op "
                            "een schijf of netwerkmap die niet meer bereikbaar is.";
    EXPECT_TRUE(StartsWith(melding, zin)) << melding;
    EXPECT_NE(melding.find("\n\nCannot modify a read-only dataset"), std::string::npos) << melding;

    // Closing: the save fails again, and the painter stays.
    painter.Then(LeesMelding(melding));
    painter.Then(Ja("Afsluiten"));
    Trigger(main, "Afsluiten");
    ASSERT_TRUE(painter.Done());
    EXPECT_TRUE(StartsWith(melding, zin)) << melding;
    EXPECT_NE(melding.find("Kan de klanten niet opslaan. Foutmelding: "), std::string::npos)
        << melding;
    EXPECT_FALSE(main.IsClosed());
    EXPECT_TRUE(main.isVisible());

    // The file can be written again: the next close stores it all.
    faults.Clear();
    Trigger(main, "Afsluiten");
    EXPECT_TRUE(main.IsClosed());
  });
  RunProgram([&](TMainForm& main) {
    TKlant* stored = nullptr;
    for (TKlant* klant : ZylSession().Klanten())
      if (klant->GetName() == "Bouwbedrijf Aalders") stored = klant;
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetStraat(), "Molenweg 3");
    Trigger(main, "Afsluiten");
  });
}

// The disk full while a project is saved: the painter reads that the disk
// is full and where, the program goes on with the edit, and once there is
// room the close stores it.
TEST_F(Failures, AFullDiskIsNamedAndTheSaveWorksOnceThereIsRoom) {
  FirstStart(painter);
  std::string code;
  RunProgram([&](TMainForm& main) {
    TProject* project = NewProject(main, painter, "Bouwbedrijf Aalders", "Kozijnen");
    ASSERT_NE(project, nullptr);
    code = project->GetCode();
    TDiskFaults faults;
    faults.FailWrites("", ENOSPC);
    std::string melding;
    ChangeDescription(main, " en deuren", melding);
    ASSERT_TRUE(painter.Done());
    EXPECT_TRUE(StartsWith(melding, "De schijf is vol: Palentor kan niets meer opslaan in de map " +
                                        Zyl2() + "/. Maak ruimte vrij"))
        << melding;
    EXPECT_NE(melding.find("Kluis Engine Error # 9218 Error writing to the table"),
              std::string::npos)
        << melding;
    EXPECT_NE(melding.find("Foutcode: 9218"), std::string::npos) << melding;
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(project->GetOmschrijving(), "Kozijnen en deuren");
    faults.Clear();
    Trigger(main, "Afsluiten");
    EXPECT_TRUE(main.IsClosed());
  });
  DescriptionStored(code, "Kozijnen en deuren");
}

// The data folder gone while the program runs: the painter reads which
// folder and the ways to get it back; with the folder back the close stores
// the edit.
TEST_F(Failures, TheDataFolderGoneIsNamedWithTheWaysBack) {
  FirstStart(painter);
  std::string code;
  RunProgram([&](TMainForm& main) {
    TProject* project = NewProject(main, painter, "Bouwbedrijf Aalders", "Kozijnen");
    ASSERT_NE(project, nullptr);
    code = project->GetCode();
    // The folder goes while the window is open (opening it reads the project).
    std::string melding;
    painter.Then([this](QDialog& d) {
      auto& info = As<TprojectInfoForm>(d);
      Events();
      QTest::mouseClick(info.edOmschrijving, Qt::LeftButton);
      QTest::keyClick(info.edOmschrijving, Qt::Key_End);
      QTest::keyClicks(info.edOmschrijving, " en deuren");
      fs::rename(Zyl2(), Zyl2() + "-weg");
      QTest::mouseClick(info.btnSluit, Qt::LeftButton);
    });
    painter.Then(LeesMelding(melding));
    Trigger(main, "actToonProjectInfo");
    ASSERT_TRUE(painter.Done());
    EXPECT_TRUE(StartsWith(melding, "De map met uw gegevens is niet gevonden: " + Zyl2() +
                                        "/. Zet de map terug, wijs met ZylDirs de map aan"))
        << melding;
    EXPECT_NE(melding.find("Foutcode: "), std::string::npos) << melding;
    EXPECT_TRUE(main.isVisible());
    fs::rename(Zyl2() + "-weg", Zyl2());
    Trigger(main, "Afsluiten");
    EXPECT_TRUE(main.IsClosed());
  });
  DescriptionStored(code, "Kozijnen en deuren");
}

// The data folder gone while the main window is in front: every activation
// looks for what other workstations stored, and closing the message
// activates the window again. The painter reads the message once, however
// often the window comes in front, reads nothing once the folder is back,
// reads it once more when it goes again, and can close the program.
TEST_F(Failures, TheDataFolderGoneIsToldOncePerFailureAndTheProgramCloses) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    // Each message read and closed, and the main window back in front as
    // the window manager puts it; a message that keeps coming back stops
    // doing so after twenty, so that it shows as a count.
    std::vector<std::string> meldingen;
    std::function<void(QDialog&)> lees = [&](QDialog& d) {
      meldingen.push_back(As<QMessageBox>(d).text().toStdString());
      painter.Then(lees);
      d.done(QMessageBox::Ok);
      if (meldingen.size() < 20) main.activateWindow();
    };
    QWidget elders;
    elders.setWindowTitle(QStringLiteral("Een ander programma"));
    elders.show();
    // The program's application reports what an event raises (its notify
    // is guarded); the tests' application is not, so the activation runs
    // under that guard here.
    auto inBeeld = [](QWidget& venster) {
      bool actief = false;
      RunGuarded([&] {
        venster.activateWindow();
        actief = QTest::qWaitForWindowActive(&venster);
        Events();
      });
      EXPECT_TRUE(actief) << venster.windowTitle().toStdString();
    };
    auto weg = [&] { fs::rename(Zyl2(), Zyl2() + "-weg"); };
    auto terug = [&] { fs::rename(Zyl2() + "-weg", Zyl2()); };
    inBeeld(main);
    weg();
    painter.Then(lees);
    for (int keer = 0; keer < 3; ++keer) {
      inBeeld(elders);
      inBeeld(main);
    }
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_TRUE(StartsWith(
        meldingen[0], "De map met uw gegevens is niet gevonden: " + Zyl2() + "/. Zet de map terug"))
        << meldingen[0];
    terug();
    for (int keer = 0; keer < 3; ++keer) {
      inBeeld(elders);
      inBeeld(main);
    }
    EXPECT_EQ(meldingen.size(), 1u) << "told again with the folder back";
    weg();
    inBeeld(elders);
    inBeeld(main);
    EXPECT_EQ(meldingen.size(), 2u) << "the folder gone again is a failure of its own";
    Trigger(main, "Afsluiten");
    EXPECT_TRUE(main.IsClosed());
    EXPECT_EQ(meldingen.size(), 2u);
    terug();
  });
}

// A damaged table at start: the sentence names it and the way to mend it,
// and the start-up offers the check and repair that "Onderhoud" runs. A
// record file whose last record was cut off is mended, the message says
// which table lost how many records and that a backup brings them back, and
// the next start works; one cut into its field definitions cannot be, and
// the painter is sent to a backup.
TEST_F(Failures, ADamagedTableAtStartIsNamedAndItsRepairOffered) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    ASSERT_NE(NewProject(main, painter, "Bouwbedrijf Aalders", "Kozijnen"), nullptr);
    Trigger(main, "Afsluiten");
  });
  const std::string klantFile = TableFile("klant.DAT");
  struct TCase {
    uintmax_t size;
    const char* outcome;
    bool startsAfter;
  };
  const uintmax_t size = fs::file_size(klantFile);
  for (const TCase& c :
       {TCase{size - 10,
              "De tabellen zijn gecontroleerd en hersteld.\n\nBij het herstellen konden niet "
              "alle records bewaard blijven:\n- tabel klant: 1 record\nZet met ZylBackup een "
              "backup terug om die records terug te krijgen.\n\nStart Palentor opnieuw.",
              true},
        TCase{size / 2,
              "Het herstellen van de tabellen is niet gelukt. Zet met ZylBackup een backup "
              "terug.",
              false}}) {
    SCOPED_TRACE(c.size);
    fs::resize_file(klantFile, c.size);
    std::string melding, uitkomst;
    painter.Then(LeesMelding(melding));
    painter.Then(Ja("Tabellen herstellen"));
    painter.Then(LeesMelding(uitkomst));
    EXPECT_EQ(RunProgram([](TMainForm&) { ADD_FAILURE() << "started"; }), 1);
    ASSERT_TRUE(painter.Done());
    EXPECT_TRUE(StartsWith(melding, "De tabel 'klant' in de map " + Zyl2() +
                                        "/ is beschadigd. Laat de tabellen controleren en "
                                        "herstellen (menu Extra, \"Onderhoud\")"))
        << melding;
    EXPECT_NE(melding.find("\n\nProblemen met initialiseren.\nFoutmelding: Kluis Engine Error # "),
              std::string::npos)
        << melding;
    EXPECT_TRUE(StartsWith(uitkomst, c.outcome)) << uitkomst;
    if (c.startsAfter) {
      EXPECT_EQ(RunProgram([](TMainForm& main) { Trigger(main, "Afsluiten"); }), 0);
    }
  }
}

// Damage at a record's start (four bytes 0xFF over the second of three
// customers, its deleted flag among them) is a damaged table, not another
// user's change: the start-up names the table and offers the repair, which
// keeps all three customers, and the next start works.
TEST_F(Failures, DamageAtARecordsStartIsNamedAtStartAndRepaired) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    bool eerdere = false;
    for (const char* klant : {"Aalders", "Bakker", "Claassen"}) {
      ASSERT_NE(NewProject(main, painter, klant, "Kozijnen", &TChoseWerkmateriaalKindForm::rbFull,
                           eerdere),
                nullptr);
      eerdere = true;
    }
    Trigger(main, "Afsluiten");
  });
  const std::string klantFile = TableFile("klant.DAT");
  {
    std::fstream file(klantFile, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[25] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const size_t recordSize = header[21] | header[22] << 8;
    const size_t fields = header[23] | header[24] << 8;
    ASSERT_EQ(fs::file_size(klantFile), 127 + 768 * fields + 3 * recordSize);
    file.seekp(std::streamoff(127 + 768 * fields + recordSize));
    file.write("\xFF\xFF\xFF\xFF", 4);
  }
  std::string melding, uitkomst;
  painter.Then(LeesMelding(melding));
  painter.Then(Ja("Tabellen herstellen"));
  painter.Then(LeesMelding(uitkomst));
  EXPECT_EQ(RunProgram([](TMainForm&) { ADD_FAILURE() << "started"; }), 1);
  ASSERT_TRUE(painter.Done());
  EXPECT_TRUE(StartsWith(melding, "De tabel 'klant' in de map " + Zyl2() +
                                      "/ is beschadigd. Laat de tabellen controleren en "
                                      "herstellen (menu Extra, \"Onderhoud\")"))
      << melding;
  EXPECT_EQ(melding.find("another user"), std::string::npos) << melding;
  EXPECT_EQ(uitkomst, "De tabellen zijn gecontroleerd en hersteld. Start Palentor opnieuw.");
  EXPECT_EQ(RunProgram([](TMainForm& main) {
              std::vector<std::string> namen;
              for (TKlant* klant : ZylSession().Klanten())
                namen.push_back(klant->GetName());
              std::sort(namen.begin(), namen.end());
              EXPECT_EQ(namen, (std::vector<std::string>{"Aalders", "Bakker", "Claassen"}));
              Trigger(main, "Afsluiten");
            }),
            0);
}

// An empty data folder is no database of an older version: the start-up says
// that no data was found there and where to get it, and ends.
TEST_F(Failures, AnEmptyDataFolderAtStartSaysNoDataWasFoundThere) {
  for (const auto& entry : fs::directory_iterator(Zyl2()))
    fs::remove(entry.path());
  std::string melding;
  painter.Then(LeesMelding(melding));
  EXPECT_EQ(RunProgram([](TMainForm&) { ADD_FAILURE() << "started"; }), 1);
  ASSERT_TRUE(painter.Done());
  EXPECT_EQ(melding, "In de map " + Zyl2() +
                         "/ zijn geen gegevens van Palentor gevonden. Wijs met ZylDirs de map "
                         "aan waar uw gegevens staan, of zet met ZylBackup een backup terug.");
}

}  // namespace
