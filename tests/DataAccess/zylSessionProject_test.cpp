// Deleting a project with its photos and documents, loose and zipped, and
// the archive listings that name what goes; the maker's data file and the
// company details.
#include <minizip/zip.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "All/XStringList.h"
#include "DataAccess/zylSessionArchiefU.h"
#include "DataAccess/zylSessionNawU.h"
#include "DataAccess/zylSessionU.h"
#include "classes/klantU.h"
#include "platform/iniFile.h"
#include "platform/process.h"
#include "sessionInstallFixture.h"

namespace fs = std::filesystem;

namespace {

// Writes a zip holding the named entries (a name ending in "/" a folder).
void MakeTestZip(const std::string& fileName, const std::vector<std::string>& entries) {
  zipFile zip = zipOpen64(fileName.c_str(), APPEND_STATUS_CREATE);
  // A failed ASSERT returns from this helper alone, which is why it must be void; the test that
  // called it goes on with whatever was written so far.
  ASSERT_NE(zip, nullptr);
  for (const std::string& name : entries) {
    zip_fileinfo info{};
    // The name is stored as given, without cleaning, so a caller can put absolute names and names
    // with ../ into the archive.
    ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    // A folder entry gets no contents; any other entry gets the 6 bytes of "inhoud". An empty name
    // would break back(), so the list must not hold one.
    if (name.back() != '/') zipWriteInFileInZip(zip, "inhoud", 6);
    zipCloseFileInZip(zip);
  }
  // Closing writes the zip's central directory, without which the entries cannot be listed
  // afterwards.
  zipClose(zip, nullptr);
}

// Stands in for the photo handler and touches no files: each call becomes a line in a vector that
// belongs to the fixture. The vector is held by reference and must outlive the handler.
class TRecordingFotoHandler : public TProjectFotoHandler {
 public:
  explicit TRecordingFotoHandler(std::vector<std::string>& calls) : calls_(calls) {}
  void load() override { calls_.push_back("load"); }
  // The comma operator logs the call first and then yields 0 as the result.
  int DeleteAllFotos() override { return calls_.push_back("DeleteAllFotos"), 0; }
  void UnloadFotos() override { calls_.push_back("UnloadFotos"); }
  void RemoveAll(bool deleteStored) override {
    // The argument is part of the logged line, so a test can tell whether the stored photos were
    // to be deleted too.
    calls_.push_back(deleteStored ? "RemoveAll|True" : "RemoveAll|False");
  }

 private:
  std::vector<std::string>& calls_;
};

// Sets up a session whose photo handlers only record, plus a folder outside the project documents
// with one known file. The tests delete projects and then check what is left on both sides.
class SessionProjectTest : public TSessionInstallTest {
 protected:
  SessionProjectTest() {
    TZylSession& s = Create();
    // Handlers made for different projects all write into the same fotoCalls, so the log gives the
    // order of the calls but not the project. The lambda keeps this, and is usable only while the
    // fixture lives.
    s.Services().newFotoHandler = [this](TProject&) {
      return std::make_unique<TRecordingFotoHandler>(fotoCalls);
    };
    outside = home.MakeDir("outside");
    home.WriteFile("outside/keep.txt", "blijft");
  }

  // An open (unstored) project of the session with the code.
  TProject* NewProject(const std::string& code, int klantId = -1) {
    auto* project = new TProject();
    project->SetCode(code);
    // The customer is built here from its id, so projects made with the same klantId belong
    // together through that id and not through a shared object.
    TKlant klant(klantId, true);
    project->SetKlant(klant);
    // The raw pointer is handed to the session and is not freed here; the tests leave it alone
    // once DeleteProject has had it.
    ZylSession().AddProject(project);
    return project;
  }

  bool OutsideIntact() {
    // Contents and number of entries are both checked: a deleted or rewritten keep.txt fails the
    // first half, an extra file in the folder fails the second.
    return ReadWholeFile(outside + "/keep.txt") == "blijft" &&
           std::distance(fs::directory_iterator(outside), fs::directory_iterator()) == 1;
  }

  std::vector<std::string> fotoCalls;
  std::string outside;
};

TEST_F(SessionProjectTest, LooseDocumentsGoWithTheFolderAndThePhotosWithTheirHandler) {
  TZylSession& s = ZylSession();
  TProject* project = NewProject("P1001");
  const std::string map = documenten + "/P1001";
  home.WriteFile("data/Palentor/projecten/P1001/brief.rtf", "x");
  home.WriteFile("data/Palentor/projecten/P1001/fotos/foto1.jpg", "x");
  home.WriteFile("data/Palentor/projecten/P1002/brief.rtf", "x");
  s.DeleteProject(project);
  // The recording handler deletes nothing itself, so fotos/foto1.jpg disappears because the whole
  // folder is removed. The log proves that the handler was asked once, with the stored photos
  // included.
  EXPECT_EQ(fotoCalls, std::vector<std::string>{"RemoveAll|True"});
  EXPECT_FALSE(fs::exists(map));
  // The neighbour P1002 shows that the removal stays within the folder of the deleted code.
  EXPECT_TRUE(fs::exists(documenten + "/P1002/brief.rtf"));
  EXPECT_EQ(s.ProjectCount(), 0);
}

TEST_F(SessionProjectTest, ZippedDocumentsGoWithTheProjectsOwnZipAndTheFolder) {
  TZylSession& s = ZylSession();
  TProject* project = NewProject("P2001");
  const std::string map = home.MakeDir("data/Palentor/projecten/P2001");
  MakeTestZip(map + "/P2001.zip", {"brief.rtf", "fotos/", "fotos/foto1.jpg"});
  TXStringList listing;
  // The listing is asked for by folder, not by the path of the zip. The entries come back in the
  // order in which they were stored, folders with their closing slash.
  ListArchiefZip(map, listing);
  EXPECT_EQ(listing.ToVector(),
            (std::vector<std::string>{"brief.rtf", "fotos/", "fotos/foto1.jpg"}));
  EXPECT_TRUE(HasArchiefFiles(map + "/"));
  s.DeleteProject(project);
  EXPECT_FALSE(fs::exists(map));
}

TEST_F(SessionProjectTest, CraftedListingsAndLinksDeleteNothingOutsideTheFolder) {
  TZylSession& s = ZylSession();
  const std::string map = home.MakeDir("data/Palentor/projecten/P3001");
  // Loose: a link to the outside folder and a link to a file outside.
  ASSERT_EQ(::symlink(outside.c_str(), (map + "/map").c_str()), 0);
  // One link leads to a folder and one to a file, because a recursive delete could follow the
  // first and a plain delete could hit the target of the second.
  ASSERT_EQ(::symlink((outside + "/keep.txt").c_str(), (map + "/bestand").c_str()), 0);
  home.WriteFile("data/Palentor/projecten/P3001/brief.rtf", "x");
  s.DeleteProject(NewProject("P3001"));
  EXPECT_TRUE(OutsideIntact());
  // Without this check the test would also pass if DeleteProject had done nothing at all.
  EXPECT_FALSE(fs::exists(map + "/brief.rtf"));

  // Zipped: names that climb out, an absolute name and names through the
  // links.
  const std::string zipped = home.MakeDir("data/Palentor/projecten/P3002");
  ASSERT_EQ(::symlink(outside.c_str(), (zipped + "/map").c_str()), 0);
  // From projecten/P3002 four steps up lead through projecten, Palentor and data to home, so the
  // first name points exactly at outside/keep.txt. The fourth name needs five steps because it
  // first enters fotos. The last one tries the same climb with backslashes.
  MakeTestZip(zipped + "/P3002.zip",
              {"../../../../outside/keep.txt", outside + "/keep.txt", "map/keep.txt",
               "fotos/../../../../../outside/keep.txt", "..\\..\\..\\..\\outside\\keep.txt"});
  s.DeleteProject(NewProject("P3002"));
  EXPECT_TRUE(OutsideIntact());
  EXPECT_FALSE(fs::exists(zipped + "/P3002.zip"));

  // The project folder itself a link: removed as a link, never entered.
  ASSERT_EQ(::symlink(outside.c_str(), (documenten + "/P3003").c_str()), 0);
  s.DeleteProject(NewProject("P3003"));
  EXPECT_TRUE(OutsideIntact());
  // is_symlink looks at the link itself, where exists would follow it to the outside folder.
  EXPECT_FALSE(fs::is_symlink(documenten + "/P3003"));
}

TEST_F(SessionProjectTest, TheLastProjectOfACustomerAsksAboutTheCustomerOnlyWhenSetToAsk) {
  TZylSession& s = ZylSession();
  s.Klanten().Add(new TKlant(7, true))->SetName("Jansen");
  // With value 2 the session asks about the customer; the last part of the test uses 1, which
  // keeps the customer without asking.
  s.Settings().SetByte(settingsoffset::KlantBijLaatsteProject, 2);
  ui->answers["Waarschuw"] = mrNo;
  TProject* first = NewProject("P4001", 7);
  NewProject("P4002", 7);
  s.DeleteProject(first);
  // P4002 still belongs to customer 7 at this point, so the first deletion has no reason to ask.
  EXPECT_TRUE(ui->CallsOf("Waarschuw").empty());
  // After the first deletion the remaining project, P4002, has moved to index 0.
  s.DeleteProject(s.GetProject(0));
  EXPECT_EQ(ui->CallsOf("Waarschuw"),
            std::vector<std::string>{
                "Klant uit archief verwijderen?|Wil u de klant Jansen ook wissen?|True|False|7"});
  // The answer was mrNo, so the customer survives the loss of its last project.
  EXPECT_EQ(s.Klanten().Count(), 1);

  // Kept by setting 1: no question.
  s.Settings().SetByte(settingsoffset::KlantBijLaatsteProject, 1);
  // The question asked above would otherwise still be in the record and fail the next check.
  ui->calls.clear();
  // P4003 is again the single project of customer 7, so it is the setting alone that holds back
  // the question.
  s.DeleteProject(NewProject("P4003", 7));
  EXPECT_TRUE(ui->CallsOf("Waarschuw").empty());
}

// ---- Maker data ----

class MakerDataTest : public ::testing::Test {
 protected:
  TTempFolder folder;
  TRecordingSessionUI ui;

  // Loads the file's lines; the error raised, empty when none.
  std::string Load(const std::string& text) {
    folder.WriteFile("Palentor.zys", text);
    // A new object for each text keeps values of an earlier load out of the next case. It stays in
    // zys so that the test can query it after Load.
    zys = std::make_unique<TZylSoftware>(folder.Path());
    return SessionErrorOf([&] { zys->Load(); });
  }
  std::unique_ptr<TZylSoftware> zys;
};

// Twelve keys, one to a line, with UPDATE_URL left out on purpose: the tests append it in the form
// they need, or leave it missing to provoke the error.
const char* const kAllKeys =
    "EMAIL=info@example.org\nNAAM=Maker\nPOSTCODE=1234 AB\npostbus=12\nPLAATS=Verfstad\n"
    "TELEFOON=010\nFAX=011\nURL=www.example.org\nUPDATE_DATA_URL=data.example.org\n"
    "FORUM_URL=\nPROBLEEM_MELDEN_URL=p.example.org\nHELP_NET_URL=help.example.org/h\n";

TEST_F(MakerDataTest, ServiceAddressesGetHttpsAndKeysAreReadWithoutRegardToCase) {
  EXPECT_EQ(Load(std::string(kAllKeys) + "  update_url =  upd.example.org/p  // comment\n"), "");
  EXPECT_EQ(zys->GetUpdateUrl(), "https://upd.example.org/p");
  EXPECT_EQ(zys->GetHelpNetUrl(), "https://help.example.org/h");
  EXPECT_EQ(zys->GetForumUrl(), "");  // empty stays empty: no service
  // The maker's own site is not one of the service addresses and comes back as written.
  EXPECT_EQ(zys->GetUrl(), "www.example.org");
  EXPECT_EQ(zys->GetName(), "Maker");
  EXPECT_EQ(zys->GetPlaats(), "Verfstad");
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
}

TEST_F(MakerDataTest, DamagedFilesGiveTheirMessage) {
  const std::string file = folder / "Palentor.zys";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {std::string(kAllKeys), "Kan veld UPDATE_URL in " + file + " niet vinden"},
      {std::string(kAllKeys) + "// only a comment\n\nUPDATE_URL\n",
       "In de 13e regel van " + file + " (regel:UPDATE_URL) staat geen = teken"},
      {"\xff\xfe\x00garbage", "In de 1e regel van " + file + " (regel:\xff\xfe"},
  };
  // Just the start of the message is compared, as long as the expected text, so an expectation may
  // stop before the end of the line that the message quotes.
  for (const Case& c : cases)
    EXPECT_EQ(Load(c.text).substr(0, c.error.size()), c.error);
  // The shipped file holds every key.
  TZylSoftware shipped(ZylSourceFile("resources"));
  EXPECT_TRUE(shipped.Load());
  // A missing file: the message, nothing read.
  ui.calls.clear();
  TZylSoftware missing(folder / "nowhere");
  // A missing file is reported through the UI and by the result false, whereas a damaged one
  // raises an error.
  EXPECT_FALSE(missing.Load());
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{"Kan het bestand '" + folder / "nowhere/Palentor.zys" +
                                     "' niet vinden"});
}

// ---- Company details ----

TEST_F(MakerDataTest, AFirstWritePutsTheWholeSkeletonFirstSoThatLaterStartsFindEveryKey) {
  const std::string file = folder / "userData.ini";
  ui.answers["AskEmail"] = mrOk;
  ui.adres = "schilder@example.org";
  {
    // The block ends the first holder's life before the file is read and a second holder opens it.
    TLicentieHouder houder(&ui, file);
    houder.load();
    EXPECT_EQ(houder.GetEmail(), "schilder@example.org");
    EXPECT_FALSE(houder.TerminateRequested());
  }
  const std::string text = ReadWholeFile(file);
  // rfind with position 0 can match only at the very start, so this tests that the text begins
  // with the skeleton.
  EXPECT_EQ(text.rfind("[licentie]\nVoorvoegsel =\nNaam =\n", 0), 0u) << text;
  // A later start reads it without asking again; saving keeps one entry
  // per key.
  ui.calls.clear();
  TLicentieHouder later(&ui, file);
  later.load();
  EXPECT_TRUE(ui.CallsOf("AskEmail").empty());
  EXPECT_EQ(later.GetEmail(), "schilder@example.org");
  // update raises for the first empty field it meets, the place before the postcode; filling in
  // the place therefore brings up the next message.
  EXPECT_EQ(SessionErrorOf([&] { later.update(); }), "De plaats mag niet leeg zijn");
  later.SetPlaats("Verfstad");
  EXPECT_EQ(SessionErrorOf([&] { later.update(); }), "De postcode mag niet leeg zijn");
  later.SetName("Schilder");
  later.SetPostcode("1234 AB");
  // This is a copy, so the changed street counts only after SetAdres puts it back.
  TAdres adres = later.GetAdres();
  adres.straat = "Kwastweg 1";
  later.SetAdres(adres);
  later.SetBtwNummer("NL001");
  EXPECT_EQ(SessionErrorOf([&] { later.update(); }), "");
  const TIniFile ini(file);
  // Fourteen entries after both the first write and the update show that saving replaced values
  // instead of adding keys a second time.
  EXPECT_EQ(ini.ReadSection("licentie").size(), 14u);
  EXPECT_EQ(ini.ReadString("licentie", "btwnummer", ""), "NL001");

  // A refused question ends the start.
  fs::remove(file);
  ui.answers["AskEmail"] = mrCancel;
  TLicentieHouder refused(&ui, file);
  refused.load();
  EXPECT_TRUE(refused.TerminateRequested());
  // The file was removed above to make the question come again; after a refusal nothing may be
  // written, or a later start would find a file without an address.
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace

namespace {

// The desktop's opener replaced by a script that writes down what it is
// asked to open.
class SessionOpenerTest : public TSessionInstallTest {
 protected:
  SessionOpenerTest() {
    // The script appends its first argument to the file geopend beside itself, one line per call,
    // which lets Opened read back both the addresses and their order.
    opener =
        home.WriteFile("opener.sh", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/geopend\"\n");
    // The file has to be executable before it can be started as the opener.
    fs::permissions(opener, fs::perms::owner_all);
    platform::SetOpener({opener, 5000});
  }
  // The opener is a setting of the whole process, so it is put back to the default for the tests
  // that follow.
  ~SessionOpenerTest() override { platform::SetOpener({}); }
  std::string Opened() { return ReadWholeFile(home / "geopend"); }
  std::string opener;
};

TEST_F(SessionOpenerTest, HelpForumAndDocumentsOpenThroughTheDesktop) {
  std::string zys = ReadWholeFile(bin + "/Palentor.zys");
  // The 14 characters replaced are exactly "HELP_NET_URL =", and the 11 below are "FORUM_URL =".
  // If a key were absent, find would give npos and replace would throw.
  zys.replace(zys.find("HELP_NET_URL ="), 14, "HELP_NET_URL = help.example.org/web");
  zys.replace(zys.find("FORUM_URL ="), 11, "FORUM_URL = forum.example.org");
  home.WriteFile("inst/bin/Palentor.zys", zys);
  TZylSession& s = Create();
  s.LoadZylSoftware();
  // A help number is added to the address as ?helpNr=1030; -1 opens the bare address.
  s.ShowHelp(1030);
  s.ShowHelp(-1);
  s.OpenForum();
  const std::string document = home.WriteFile("brief.rtf", "{\\rtf1}");
  EXPECT_TRUE(s.OpenInWord(document, true));
  // A document that does not exist gets a message and never reaches the opener, so it is absent
  // from the log below.
  EXPECT_FALSE(s.OpenInWord(home / "weg.rtf", true));
  EXPECT_EQ(Opened(),
            "https://help.example.org/web?helpNr=1030\nhttps://help.example.org/web\n"
            "https://forum.example.org\n" +
                document + "\n");
  EXPECT_EQ(ui->CallsOf("ShowMessage"),
            std::vector<std::string>{"Kan bestand " + (home / "weg.rtf") + " niet vinden"});

  // Without a web-help address: no help, said without naming a help file
  // that is never installed; no forum.
  fs::copy_file(ZylSourceFile("resources/Palentor.zys"), bin + "/Palentor.zys",
                fs::copy_options::overwrite_existing);
  // The expected messages below hold no trace of the missing weg.rtf, because the record starts
  // afresh with the new session.
  TZylSession& plain = Create();
  plain.LoadZylSoftware();
  plain.ShowHelp(1030);
  plain.OpenForum();
  EXPECT_EQ(ui->CallsOf("ShowMessage"),
            std::vector<std::string>{"Er is geen help beschikbaar: het adres van de help op "
                                     "internet is niet ingesteld"});
}

}  // namespace
