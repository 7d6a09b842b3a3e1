// Two workstations on one data folder, each a process with its own data
// layer: a store of a row the other stored since it was read is refused with
// its message and the other's values read in, nothing either confirmed is
// lost, a project edited on one opens read-only on the other, a killed
// editor lets go of its project, a lock file that cannot be opened keeps the
// project read-only, and a random run of both stays consistent, also when
// one cannot open the other's lock files.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/oudeFactuurUitgifteU.h"
#include "DataAccess/projectSlotU.h"
#include "classes/calcU.h"
#include "classes/eldersGewijzigdU.h"
#include "classes/klantU.h"
#include "classes/oudeFacturenU.h"
#include "classes/projectdeelU.h"
#include "common/childProcess.h"
#include "dataAccessFixture.h"
#include "demoCatalogusFixture.h"
#include "demoProject.h"
#include "platform/osFile.h"
#include "platform/osInfo.h"
#include "platform/sharedLockFile.h"

namespace {

// The session catalogue of a workstation: the demo session's, telling no
// open project of a changed customer (it has none).
class TWerkplekSessie final : public TDemoSessie {
 public:
  void KlantChanged(TKlant&) override {}
};

// One workstation: an engine session, a data layer and a session catalogue
// of its own, made in the process that uses them.
class TWerkplek {
 public:
  TWerkplek(const std::string& zyl1, const std::string& zyl2, const std::string& naam,
            int eersteId) {
    session_.SetSessionName("Werkplek" + naam);
    catalogus.documenten = zyl2 + "/../documenten/";
    gSessionRoles = SessionRolesOf(catalogus);
    TKluisDataOptions options;
    options.sessionName = session_.SessionName();
    options.drawId = [id = eersteId]() mutable { return id++; };
    data = std::make_unique<TKluisData>(options);
    gDataStores = StoresOf(*data);
    std::string error;
    data->Open(zyl1, zyl2, error);
    if (!error.empty()) throw std::runtime_error(error);
    catalogus.SetStandaardLengteEenheidId(2);
    LoadCatalogusLijsten(*data, catalogus);
    ZorgVoorDemoArtikelen(catalogus);
    auto standaard = std::make_unique<Tprofiel>(1, true);
    standaard->SetName("Standaard");
    standaard->SetOrigin(OriginGebruiker);
    standaard->SetNeedsSaving(false);
    catalogus.Profielen().AddProfiel(std::move(standaard));
  }
  TKluisData& D() { return *data; }
  TKlant& Klant(const std::string& code) {
    if (klanten.Count() == 0) data->LoadKlanten(klanten);
    for (TKlant* k : klanten)
      if (k->GetCode() == code) return *k;
    throw std::runtime_error("geen klant " + code);
  }
  TProject& Project(const std::string& code) {
    if (projecten.Count() == 0) data->LoadProjecten(projecten, false);
    for (TProject* p : projecten)
      if (p->GetCode() == code) return *p;
    throw std::runtime_error("geen project " + code);
  }

  TWerkplekSessie catalogus;
  std::unique_ptr<TKluisData> data;
  TKlantListO klanten;
  TProjectListO projecten;

 private:
  TKluisSession session_;
};

// Fails the child with the line's message.
#define SEAT_CHECK(cond)                                                     \
  do {                                                                       \
    if (!(cond)) throw std::runtime_error(std::string("mislukt: ") + #cond); \
  } while (0)

// The message of the refusal the object's store must meet.
template <class T>
std::string Weigering(T& object) {
  try {
    object.update();
  } catch (const EEldersGewijzigd& e) {
    return e.what();
  }
  throw std::runtime_error("de opslag werd niet geweigerd");
}

class WerkplekkenTest : public TDataAccessTest {
 protected:
  WerkplekkenTest() : TDataAccessTest(true) {}

  // A child process running one workstation; its exit code is 0 when body
  // ran to its end.
  std::unique_ptr<TChildProcess> Plek(const std::string& naam, int eersteId,
                                      std::function<void(TChildChannel&, TWerkplek&)> body) {
    return std::make_unique<TChildProcess>([this, naam, eersteId, body](TChildChannel& ch) {
      try {
        TWerkplek plek(zyl1, zyl2, naam, eersteId);
        body(ch, plek);
        return 0;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "werkplek %s: %s\n", naam.c_str(), e.what());
        return 2;
      }
    });
  }
  // Runs work as a workstation of its own and waits for it.
  void Eerst(const std::function<void(TWerkplek&)>& work) {
    auto plek = Plek("Voorbereiding", 400000, [&](TChildChannel&, TWerkplek& p) { work(p); });
    ASSERT_EQ(plek->Wait(), 0);
  }
  void WillekeurigeRunVanTwee(bool geweigerd);

  // Every workstation has read ('r'); then each turn one of them (1, 2)
  // goes ('g') and is done ('d'); all end well.
  static void Speel(const std::vector<TChildProcess*>& plekken, const std::vector<int>& beurten) {
    for (TChildProcess* plek : plekken)
      ASSERT_EQ(plek->Receive(), 'r');
    for (int beurt : beurten) {
      plekken[size_t(beurt - 1)]->Send('g');
      ASSERT_EQ(plekken[size_t(beurt - 1)]->Receive(), 'd') << "beurt van werkplek " << beurt;
    }
    for (TChildProcess* plek : plekken)
      ASSERT_EQ(plek->Wait(), 0);
  }
  static void Wacht(TChildChannel& ch, char c) {
    const char kreeg = ch.Receive();
    if (kreeg != c) throw std::runtime_error(std::string("verwachtte ") + c);
  }

  // The stored value of a column of a row, read after every child ended.
  std::string Veld(const std::string& tabel, const std::string& kolom, const std::string& waar,
                   const std::string& is) {
    auto t = Table(zyl2, tabel);
    t->Open();
    std::string waarde = "geen rij";
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByName(waar).AsString() == is) waarde = t->FieldByName(kolom).AsString();
    t->Close();
    return waarde;
  }
};

void MaakKlant(TKluisData& d, const std::string& code, const std::string& naam) {
  TKlant k;
  k.SetOrigin(OriginGebruiker);
  k.SetCode(code);
  k.SetName(naam);
  k.SetStraat("Dorpsstraat 1");
  k.SetPostcode("1234 AB");
  k.SetPlaats("Verfstad");
  d.SaveNewKlant(k);
}

// The first walk: each workstation changes the customer it read, one after
// the other, and neither change is lost.
TEST_F(WerkplekkenTest, ACustomerStoredElsewhereIsRefusedReadInAndStoredAgainWithBothChanges) {
  Eerst([](TWerkplek& p) {
    MaakKlant(p.D(), "K1", "Jansen");
    MaakKlant(p.D(), "K2", "Pietersen");
  });
  auto een = Plek("1", 100000, [](TChildChannel& ch, TWerkplek& p) {
    TKlant& jansen = p.Klant("K1");
    ch.Send('r');
    Wacht(ch, 'g');
    // Typed " BV" while the other stored its street.
    jansen.SetName("Jansen BV");
    const std::string tekst = Weigering(jansen);
    SEAT_CHECK(tekst.find("klant \"Jansen BV\"") != std::string::npos);
    SEAT_CHECK(tekst.find("Stationsweg 2") != std::string::npos);
    // The other's street read in, the name typed here still in the object.
    SEAT_CHECK(jansen.GetStraat() == "Stationsweg 2");
    SEAT_CHECK(jansen.GetName() == "Jansen BV");
    SEAT_CHECK(jansen.NeedsSaving());
    jansen.update();
    // Another customer nobody else touched is stored at once.
    p.Klant("K2").SetTelefoon("010-99");
    p.Klant("K2").update();
    ch.Send('d');
  });
  auto twee = Plek("2", 200000, [](TChildChannel& ch, TWerkplek& p) {
    TKlant& jansen = p.Klant("K1");
    ch.Send('r');
    Wacht(ch, 'g');
    jansen.SetStraat("Stationsweg 2");
    jansen.update();
    ch.Send('d');
    Wacht(ch, 'g');
    // Its copy is stale now: the postcode typed on it must not take the
    // other's " BV" away.
    jansen.SetPostcode("3511 AA");
    SEAT_CHECK(Weigering(jansen).find("Jansen BV") != std::string::npos);
    jansen.update();
    ch.Send('d');
  });
  Speel({een.get(), twee.get()}, {2, 1, 2});
  EXPECT_EQ(Veld("klant", "naam", "code", "K1"), "Jansen BV");
  EXPECT_EQ(Veld("klant", "straat", "code", "K1"), "Stationsweg 2");
  EXPECT_EQ(Veld("klant", "postcode", "code", "K1"), "3511 AA");
  EXPECT_EQ(Veld("klant", "telefoon", "code", "K2"), "010-99");
}

// The second walk: the project's information edited on both workstations.
TEST_F(WerkplekkenTest, AProjectRowStoredElsewhereIsRefusedAndBothChangesEndInTheRow) {
  Eerst([](TWerkplek& p) {
    std::unique_ptr<TProject> project = MaakDemoProject(p.catalogus, 1, 1, 1);
    project->update();
  });
  auto een = Plek("1", 100000, [](TChildChannel& ch, TWerkplek& p) {
    TProject& project = p.Project("DEMO");
    ch.Send('r');
    Wacht(ch, 'g');
    project.SetOmschrijving("Woning, twee lagen");
    const std::string tekst = Weigering(project);
    SEAT_CHECK(tekst.find("project \"DEMO\"") != std::string::npos);
    SEAT_CHECK(tekst.find("Utrecht") != std::string::npos);
    SEAT_CHECK(project.GetWerkPlaats() == "Utrecht");
    SEAT_CHECK(project.GetOmschrijving() == "Woning, twee lagen");
    project.update();
    ch.Send('d');
  });
  auto twee = Plek("2", 200000, [](TChildChannel& ch, TWerkplek& p) {
    TProject& project = p.Project("DEMO");
    ch.Send('r');
    Wacht(ch, 'g');
    project.SetWerkPlaats("Utrecht");
    project.update();
    ch.Send('d');
  });
  Speel({een.get(), twee.get()}, {2, 1});
  EXPECT_EQ(Veld("project", "plaats", "code", "DEMO"), "Utrecht");
  EXPECT_EQ(Veld("project", "omschrijving", "code", "DEMO"), "Woning, twee lagen");
}

// The third walk: one editor per project. The second workstation opens it
// read-only with the first's computer name, until the first closes its
// window or its process dies; then it reads what the first stored.
TEST_F(WerkplekkenTest,
       AProjectEditedOnOneWorkstationOpensReadOnlyOnTheOtherUntilReleasedOrKilled) {
  Eerst([](TWerkplek& p) {
    std::unique_ptr<TProject> project = MaakDemoProject(p.catalogus, 1, 1, 1);
    project->update();
  });
  auto een = Plek("1", 100000, [](TChildChannel& ch, TWerkplek& p) {
    TProject& project = p.Project("DEMO");
    {
      TProjectBewerking bewerking(p.D().ProjectSloten(), project);
      SEAT_CHECK(!bewerking.AlleenLezen());
      project.load();
      project.GetCalc()->GetHoofdProjectdeel(0)->SetName("Standaard calculatie");
      project.update();
      ch.Send('r');
      Wacht(ch, 'g');
    }
    ch.Send('l');
    Wacht(ch, 'g');
    TProjectBewerking opnieuw(p.D().ProjectSloten(), project);
    SEAT_CHECK(!opnieuw.AlleenLezen());
    ch.Send('r');
    // Holds it until killed.
    Wacht(ch, 'x');
  });
  auto twee = Plek("2", 200000, [](TChildChannel& ch, TWerkplek& p) {
    TProject& project = p.Project("DEMO");
    project.load();
    const int hoofddelen = project.GetCalc()->HoofdProjectdeelCount();
    Wacht(ch, 'g');
    {
      TProjectBewerking bewerking(p.D().ProjectSloten(), project);
      SEAT_CHECK(bewerking.AlleenLezen());
      SEAT_CHECK(bewerking.Melding().find("Dit project wordt op een andere plek bewerkt") == 0);
      SEAT_CHECK(bewerking.Melding().find(platform::ComputerName()) != std::string::npos);
      // What the editor stored is read again for looking at it too.
      project.load();
      SEAT_CHECK(project.GetCalc()->GetHoofdProjectdeel(0)->GetName() == "Standaard calculatie");
      SEAT_CHECK(project.GetCalc()->HoofdProjectdeelCount() == hoofddelen);
    }
    ch.Send('d');
    Wacht(ch, 'g');
    {
      TProjectBewerking bewerking(p.D().ProjectSloten(), project);
      SEAT_CHECK(!bewerking.AlleenLezen());
    }
    ch.Send('d');
    Wacht(ch, 'g');
    {
      TProjectBewerking bewerking(p.D().ProjectSloten(), project);
      SEAT_CHECK(bewerking.AlleenLezen());
    }
    ch.Send('d');
    Wacht(ch, 'g');
    TProjectBewerking bewerking(p.D().ProjectSloten(), project);
    SEAT_CHECK(!bewerking.AlleenLezen());
    ch.Send('d');
  });
  ASSERT_EQ(een->Receive(), 'r');
  twee->Send('g');
  ASSERT_EQ(twee->Receive(), 'd') << "read-only while the first edits";
  een->Send('g');
  ASSERT_EQ(een->Receive(), 'l');
  twee->Send('g');
  ASSERT_EQ(twee->Receive(), 'd') << "free once the first closed its window";
  een->Send('g');
  ASSERT_EQ(een->Receive(), 'r');
  twee->Send('g');
  ASSERT_EQ(twee->Receive(), 'd') << "read-only again while the first edits";
  een->Kill();
  een->Wait();
  twee->Send('g');
  ASSERT_EQ(twee->Receive(), 'd') << "free once the first was killed";
  ASSERT_EQ(twee->Wait(), 0);
}

// A window opened from an editing window (a line found from the project's
// check) shares its lock and never puts away what that window shows, also
// when another workstation stored the project's information meanwhile; the
// next editing window reads it again.
TEST_F(WerkplekkenTest, AWindowInsideAnEditingWindowKeepsItsProjectTheNextReadsItAgain) {
  Eerst([](TWerkplek& p) {
    std::unique_ptr<TProject> project = MaakDemoProject(p.catalogus, 1, 1, 1);
    project->update();
  });
  auto een = Plek("1", 100000, [](TChildChannel& ch, TWerkplek& p) {
    TProject& project = p.Project("DEMO");
    {
      TProjectBewerking editor(p.D().ProjectSloten(), project);
      project.load();
      TBaseCalc* getoond = project.GetCalc();
      getoond->load();
      ch.Send('r');
      Wacht(ch, 'g');
      TProjectBewerking binnen(p.D().ProjectSloten(), project);
      SEAT_CHECK(!binnen.AlleenLezen());
      SEAT_CHECK(project.IsOpened() && project.GetCalc() == getoond);
    }
    TProjectBewerking volgende(p.D().ProjectSloten(), project);
    SEAT_CHECK(!project.IsOpened());
    project.load();
    SEAT_CHECK(project.GetWerkPlaats() == "Utrecht");
    ch.Send('d');
  });
  auto twee = Plek("2", 200000, [](TChildChannel& ch, TWerkplek& p) {
    TProject& project = p.Project("DEMO");
    ch.Send('r');
    Wacht(ch, 'g');
    project.SetWerkPlaats("Utrecht");
    project.update();
    ch.Send('d');
  });
  ASSERT_EQ(een->Receive(), 'r');
  Speel({twee.get()}, {1});
  een->Send('g');
  ASSERT_EQ(een->Receive(), 'd');
  ASSERT_EQ(een->Wait(), 0);
}

// ---- Lock files that cannot be had ----

// The lock file cannot be opened for writing, however that comes: it never
// counts as a lock, and the project opens read-only with why and what to do.
TEST_F(WerkplekkenTest, ALockFileThatCannotBeOpenedOpensTheProjectReadOnlyWithWhatToDo) {
  namespace fs = std::filesystem;
  const std::string map = zyl2 + "/projectsloten";
  const std::string bestand = map + "/7.lck";
  const std::string rechten =
      "iedereen die met deze gegevens werkt lees- en schrijfrechten "
      "op de map " +
      map + " en de bestanden daarin";
  struct TGeval {
    std::string naam;
    std::function<void()> maak;
    std::string waarom;
    bool weghalen;
  };
  std::optional<platform::SharedLockFileRefusal> weigering;
  std::vector<TGeval> gevallen = {
      {"another user's file",
       [&] {
         TProjectSloten(zyl2).Opgeslagen(7);
         weigering.emplace(".lck", EACCES);
       },
       "u hebt geen rechten om het te openen", false},
      {"a link",
       [&] {
         fs::create_directories(map);
         std::ofstream(zyl2 + "/elders.lck") << "";
         fs::create_symlink(zyl2 + "/elders.lck", bestand);
       },
       "het is een koppeling naar een ander bestand", true},
      {"a folder", [&] { fs::create_directories(bestand); }, "het is een map", true},
      {"projectsloten a file", [&] { std::ofstream(map) << ""; },
       map + " is een bestand in plaats van een map", true}};
  // Without the rights of a superuser the file's own mode refuses it too.
  if (::geteuid() != 0)
    gevallen.push_back({"a file of mode 0440",
                        [&] {
                          TProjectSloten(zyl2).Opgeslagen(7);
                          fs::permissions(bestand, fs::perms(0440));
                        },
                        "u hebt geen rechten om het te openen", false});
  for (const TGeval& geval : gevallen) {
    SCOPED_TRACE(geval.naam);
    fs::remove_all(map);
    geval.maak();
    TEmptyProject project;
    project.SetID(7);
    TProjectSloten sloten(zyl2);
    {
      TProjectBewerking bewerking(&sloten, project);
      EXPECT_TRUE(bewerking.AlleenLezen());
      const std::string melding = bewerking.Melding();
      EXPECT_EQ(melding.find("Dit project kan niet voor bewerken worden vastgezet: Palentor kan "
                             "het slotbestand " +
                             bestand + " niet openen (" + geval.waarom + ")."),
                0u)
          << melding;
      EXPECT_NE(melding.find("u kunt het daarom alleen bekijken"), std::string::npos) << melding;
      EXPECT_NE(melding.find(rechten), std::string::npos) << melding;
      const std::string weg = "Verwijder " + (geval.naam == "projectsloten a file" ? map : bestand);
      EXPECT_EQ(melding.find(weg) != std::string::npos, geval.weghalen) << melding;
      EXPECT_FALSE(sloten.HoudtZelf(7));
    }
    weigering.reset();
    if (fs::is_regular_file(fs::symlink_status(bestand))) fs::permissions(bestand, fs::perms(0660));
  }
  fs::remove_all(map);
  TEmptyProject project;
  project.SetID(7);
  TProjectSloten sloten(zyl2);
  TProjectBewerking bewerking(&sloten, project);
  EXPECT_FALSE(bewerking.AlleenLezen()) << "mended, the project is for editing again";
}

// Every workstation that may write the data folder can open every lock
// file: the folder takes the data folder's rights and the files the same
// without execute, whatever the umask of the one who made them; a folder
// and a file an older version made narrower are widened.
TEST_F(WerkplekkenTest, LockFilesTakeTheDataFoldersRightsWhateverTheUmask) {
  namespace fs = std::filesystem;
  const std::string map = zyl2 + "/projectsloten";
  struct stat was {};
  ASSERT_EQ(::stat(zyl2.c_str(), &was), 0);
  const mode_t umaskWas = ::umask(022);
  auto rechten = [](const std::string& pad) {
    struct stat st {};
    EXPECT_EQ(::stat(pad.c_str(), &st), 0) << pad;
    std::ostringstream tekst;
    tekst << std::oct << (st.st_mode & 07777);
    return tekst.str();
  };
  struct TGeval {
    mode_t data, umask;
    std::string map, bestand;
    bool ouder;  // folder and file as an older version left them
  };
  for (const TGeval& geval :
       {TGeval{02770, 022, "2770", "660", false}, TGeval{02770, 077, "2770", "660", true},
        TGeval{0700, 0, "700", "600", false}, TGeval{0775, 077, "775", "664", false}}) {
    SCOPED_TRACE(testing::Message() << std::oct << geval.data << " umask " << geval.umask
                                    << (geval.ouder ? " older" : ""));
    fs::remove_all(map);
    ASSERT_EQ(::chmod(zyl2.c_str(), geval.data), 0);
    if (geval.ouder) {
      ::umask(022);
      ASSERT_EQ(::mkdir(map.c_str(), 0770), 0);
      std::ofstream(map + "/3.lck") << "";
      ::chmod((map + "/3.lck").c_str(), 0640);
    }
    ::umask(geval.umask);
    TProjectSloten sloten(zyl2);
    std::string houder;
    ASSERT_TRUE(sloten.Neem(3, houder));
    sloten.Opgeslagen(4);
    // Opens that only look change nothing.
    sloten.Stempel(3);
    std::string elders;
    sloten.EldersBewerkt(4, elders);
    EXPECT_EQ(rechten(map), geval.map);
    for (const char* naam : {"/3.lck", "/4.lck"})
      EXPECT_EQ(rechten(map + naam), geval.bestand) << naam;
    sloten.LaatLos(3);
  }
  ::umask(umaskWas);
  ::chmod(zyl2.c_str(), was.st_mode & 07777);
}

// ---- The random run ----

TProjectDeelRegel* EersteRegel(TProject& p) {
  return static_cast<Tprojectdeel*>(p.GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0))
      ->GetRegel(0);
}

using TKlok = std::chrono::steady_clock;

int64_t Nu() {
  return std::chrono::duration_cast<std::chrono::microseconds>(TKlok::now().time_since_epoch())
      .count();
}

// One confirmed store of one column: what it wrote and the time around it.
struct TOpslag {
  std::string rij;  // "klant K3" or "project DEMO"
  std::string kolom;
  std::string waarde;
  int64_t van = 0, tot = 0;
};

struct TVerloop {
  int opslagen = 0;
  int geweigerd = 0;
  int alleenLezen = 0;
  int tellerOpslagen = 0;
};

// Stores the object as the user does: a refused store (the other's values
// read in) applied again, zet typing this workstation's value again, until it
// goes through. Answers the time the last try began.
template <class T, class F>
int64_t BewaarOpnieuw(T& object, F zet, TVerloop& verloop) {
  for (;;) {
    zet();
    const int64_t van = Nu();
    try {
      object.update();
      return van;
    } catch (const EEldersGewijzigd&) {
      ++verloop.geweigerd;
    }
  }
}

// A workstation's random run: customer and project rows changed column by
// column (a refused store applied again, as the user would), and the count
// kept in a calculation line raised by one under the project's lock. Every
// confirmed store is logged; a second holder of a lock fails the run, and a
// project opened read-only must say why: the other's edit, or (slot
// onbereikbaar) its lock file that cannot be had.
void WillekeurigeRun(TWerkplek& p, int plek, unsigned seed, double seconden, const std::string& map,
                     bool slotOnbereikbaar) {
  std::mt19937 kans(seed);
  std::ofstream log(map + "/plek" + std::to_string(plek) + ".log");
  TVerloop verloop;
  const std::vector<std::string> klantKolommen = {"naam", "straat", "postcode", "plaats",
                                                  "telefoon"};
  const auto einde = TKlok::now() + std::chrono::duration<double>(seconden);
  for (int n = 0; TKlok::now() < einde; ++n) {
    const std::string teken = "P" + std::to_string(plek) + "-" + std::to_string(n);
    const int soort = static_cast<int>(kans() % 3);
    if (soort == 0) {
      const std::string code = "K" + std::to_string(1 + kans() % 4);
      TKlant& k = p.Klant(code);
      const std::string kolom = klantKolommen[kans() % klantKolommen.size()];
      auto zet = [&] {
        if (kolom == "naam") k.SetName(teken);
        if (kolom == "straat") k.SetStraat(teken);
        if (kolom == "postcode") k.SetPostcode(teken);
        if (kolom == "plaats") k.SetPlaats(teken);
        if (kolom == "telefoon") k.SetTelefoon(teken);
      };
      const int64_t van = BewaarOpnieuw(k, zet, verloop);
      log << "R klant " << code << " " << kolom << " " << teken << " " << van << " " << Nu()
          << "\n";
      ++verloop.opslagen;
    } else if (soort == 1) {
      TProject& project = p.Project(kans() % 2 == 0 ? "A" : "B");
      const bool omschrijving = kans() % 2 == 0;
      auto zet = [&] {
        if (omschrijving)
          project.SetOmschrijving(teken);
        else
          project.SetWerkPlaats(teken);
      };
      const int64_t van = BewaarOpnieuw(project, zet, verloop);
      log << "R project " << project.GetCode() << " " << (omschrijving ? "omschrijving" : "plaats")
          << " " << teken << " " << van << " " << Nu() << "\n";
      ++verloop.opslagen;
    } else {
      TProject& project = p.Project(kans() % 2 == 0 ? "A" : "B");
      TProjectBewerking bewerking(p.D().ProjectSloten(), project);
      if (bewerking.AlleenLezen()) {
        SEAT_CHECK(bewerking.Melding().find(
                       slotOnbereikbaar ? "Dit project kan niet voor bewerken worden "
                                          "vastgezet"
                                        : "Dit project wordt op een andere plek bewerkt") == 0);
        ++verloop.alleenLezen;
        continue;
      }
      const std::string merk = map + "/houder" + project.GetCode();
      {
        std::ifstream in(merk);
        std::string houder;
        in >> houder;
        SEAT_CHECK(houder.empty() || houder == "0");
      }
      std::ofstream(merk) << plek;
      project.load();
      TProjectDeelRegel* regel = EersteRegel(project);
      const int teller = std::atoi(regel->GetBeschrijving().c_str());
      regel->SetBeschrijving(std::to_string(teller + 1));
      // The row may be refused (its information stored elsewhere meanwhile):
      // the save is rolled back whole and made again.
      BewaarOpnieuw(
          project, [] {}, verloop);
      {
        std::ifstream in(merk);
        std::string houder;
        in >> houder;
        SEAT_CHECK(houder == std::to_string(plek));
      }
      std::ofstream(merk) << 0;
      log << "T " << project.GetCode() << "\n";
      ++verloop.tellerOpslagen;
    }
  }
  log << "V " << verloop.opslagen << " " << verloop.geweigerd << " " << verloop.alleenLezen << " "
      << verloop.tellerOpslagen << "\n";
}

// Both workstations at random for a few seconds (ZYL_SEATS_STRESS_SECONDS for
// a long run, ZYL_SEATS_STRESS_SEED to repeat one); with geweigerd the second
// cannot open a lock file for writing, as another user's file without rights
// for it refuses.
void WerkplekkenTest::WillekeurigeRunVanTwee(bool geweigerd) {
  const char* duur = std::getenv("ZYL_SEATS_STRESS_SECONDS");
  const double seconden = duur != nullptr ? std::atof(duur) : 3.0;
  const char* zaad = std::getenv("ZYL_SEATS_STRESS_SEED");
  const unsigned seed =
      zaad != nullptr ? static_cast<unsigned>(std::atoll(zaad)) : static_cast<unsigned>(Nu());
  std::printf("ZYL_SEATS_STRESS_SEED=%u, %.1f s\n", seed, seconden);
  std::map<std::string, std::string> begin;
  Eerst([&](TWerkplek& p) {
    for (int i = 1; i <= 4; ++i)
      MaakKlant(p.D(), "K" + std::to_string(i), "Klant " + std::to_string(i));
    for (const char* code : {"A", "B"}) {
      std::unique_ptr<TProject> project = MaakDemoProject(p.catalogus, 1, 1, 1);
      project->SetCode(code);
      EersteRegel(*project)->SetBeschrijving("0");
      project->update();
    }
  });
  const std::string map = folder.Path();
  std::vector<std::unique_ptr<TChildProcess>> plekken;
  for (int plek = 1; plek <= 2; ++plek)
    plekken.push_back(
        Plek(std::to_string(plek), 100000 * plek, [&, plek](TChildChannel& ch, TWerkplek& p) {
          std::optional<platform::SharedLockFileRefusal> weigering;
          if (geweigerd && plek == 2) weigering.emplace(".lck", EACCES);
          ch.Send('r');
          Wacht(ch, 'g');
          WillekeurigeRun(p, plek, seed + static_cast<unsigned>(plek), seconden, map,
                          weigering.has_value());
        }));
  for (auto& plek : plekken)
    ASSERT_EQ(plek->Receive(), 'r');
  for (auto& plek : plekken)
    plek->Send('g');
  for (auto& plek : plekken)
    ASSERT_EQ(plek->Wait(), 0);

  // Per row and column every confirmed store; per project the count of
  // confirmed raises.
  std::map<std::pair<std::string, std::string>, std::vector<TOpslag>> opslagen;
  std::map<std::string, int> tellers;
  TVerloop totaal;
  for (int plek = 1; plek <= 2; ++plek) {
    std::ifstream log(map + "/plek" + std::to_string(plek) + ".log");
    std::string regel;
    while (std::getline(log, regel)) {
      std::istringstream in(regel);
      std::string soort;
      in >> soort;
      if (soort == "R") {
        TOpslag o;
        std::string tabel, code;
        in >> tabel >> code >> o.kolom >> o.waarde >> o.van >> o.tot;
        o.rij = tabel + " " + code;
        opslagen[{o.rij, o.kolom}].push_back(o);
      } else if (soort == "T") {
        std::string code;
        in >> code;
        ++tellers[code];
      } else if (soort == "V") {
        TVerloop v;
        in >> v.opslagen >> v.geweigerd >> v.alleenLezen >> v.tellerOpslagen;
        totaal.opslagen += v.opslagen;
        totaal.geweigerd += v.geweigerd;
        totaal.alleenLezen += v.alleenLezen;
        totaal.tellerOpslagen += v.tellerOpslagen;
        if (geweigerd && plek == 2) {
          EXPECT_EQ(v.tellerOpslagen, 0) << "edited without a lock";
          EXPECT_GT(v.alleenLezen, 0) << "never told";
        }
      }
    }
  }
  std::printf(
      "row stores %d (refused first and stored again: %d), line raises under the lock %d, "
      "opened read-only %d\n",
      totaal.opslagen, totaal.geweigerd, totaal.tellerOpslagen, totaal.alleenLezen);
  EXPECT_GT(totaal.opslagen, 0);
  EXPECT_GT(totaal.tellerOpslagen, 0);

  // A column holds what one of its last stores wrote: a store no other store
  // of that column surely followed.
  for (const auto& [plaats, lijst] : opslagen) {
    const auto& [rij, kolom] = plaats;
    const std::string tabel = rij.substr(0, rij.find(' '));
    const std::string code = rij.substr(rij.find(' ') + 1);
    const std::string opgeslagen = Veld(tabel, kolom, "code", code);
    std::set<std::string> laatste;
    for (const TOpslag& o : lijst) {
      bool gevolgd = false;
      for (const TOpslag& ander : lijst)
        gevolgd = gevolgd || ander.van > o.tot;
      if (!gevolgd) laatste.insert(o.waarde);
    }
    EXPECT_TRUE(laatste.count(opgeslagen) > 0)
        << rij << " " << kolom << " holds " << opgeslagen << ", a confirmed later store was lost";
  }
  // Every raise under the lock counted: none was made on a stale copy.
  Eerst([&](TWerkplek& p) {
    std::ofstream uit(map + "/tellers");
    for (const char* code : {"A", "B"}) {
      TProject& project = p.Project(code);
      project.load();
      uit << code << " " << EersteRegel(project)->GetBeschrijving() << "\n";
    }
  });
  std::ifstream in(map + "/tellers");
  std::string code, waarde;
  while (in >> code >> waarde)
    EXPECT_EQ(waarde, std::to_string(tellers[code])) << "project " << code;
}

TEST_F(WerkplekkenTest, ARandomRunOfTwoWorkstationsLosesNoConfirmedChange) {
  WillekeurigeRunVanTwee(false);
}

TEST_F(WerkplekkenTest, ARandomRunLosesNothingWhenOneCannotOpenTheLockFiles) {
  WillekeurigeRunVanTwee(true);
}


// One workstation opens a project, reads it in full as its calculation and
// invoices windows do, and closes it without a change; the other, which
// read the project before, then moves it to execution and closes: neither
// save is refused. The totals the first worked out are no change of anyone's
// and opening writes only when it was opened.
TEST_F(WerkplekkenTest, OpeningAndClosingAProjectWithoutAChangeRefusesNothingOfTheOther) {
  Eerst([](TWerkplek& p) {
    std::unique_ptr<TProject> project = MaakDemoProject(p.catalogus, 1, 1, 1);
    project->update();
  });
  auto een = Plek("1", 100000, [](TChildChannel& ch, TWerkplek& p) {
    TProject& project = p.Project("DEMO");
    ch.Send('r');
    Wacht(ch, 'g');
    {
      TProjectBewerking bewerking(p.D().ProjectSloten(), project);
      SEAT_CHECK(!bewerking.AlleenLezen());
      project.SetProjectState(1);
      project.update();
    }
    project.update();
    ch.Send('d');
  });
  auto twee = Plek("2", 200000, [](TChildChannel& ch, TWerkplek& p) {
    TProject& project = p.Project("DEMO");
    ch.Send('r');
    Wacht(ch, 'g');
    {
      TProjectBewerking bewerking(p.D().ProjectSloten(), project);
      project.LoadDeep();
      project.SetLaatstGeopend(Now());
      project.StampLaatstGeopend();
      project.update();
    }
    ch.Send('d');
  });
  Speel({een.get(), twee.get()}, {2, 1});
  EXPECT_EQ(Veld("project", "status", "code", "DEMO"), "11");
}

// ---- Two users of one office ----

// An account of the test's office group, made where it is missing.
std::optional<uid_t> Gebruiker(const std::string& naam, const std::string& groep) {
  if (::getpwnam(naam.c_str()) == nullptr)
    (void)std::system(("useradd --system --no-create-home --shell /usr/sbin/nologin --gid " +
                       groep + " " + naam + " >/dev/null 2>&1")
                          .c_str());
  const passwd* pw = ::getpwnam(naam.c_str());
  return pw != nullptr ? std::optional<uid_t>(pw->pw_uid) : std::nullopt;
}

std::optional<gid_t> Groep(const std::string& naam) {
  if (::getgrnam(naam.c_str()) == nullptr)
    (void)std::system(("groupadd --system " + naam + " >/dev/null 2>&1").c_str());
  const group* gr = ::getgrnam(naam.c_str());
  return gr != nullptr ? std::optional<gid_t>(gr->gr_gid) : std::nullopt;
}

// Every file and folder below the folder, with its rights and group.
struct TGemaakt {
  std::string pad;
  bool map;
  unsigned rechten;
  gid_t groep;
};
std::vector<TGemaakt> AllesIn(const std::string& folder) {
  std::vector<TGemaakt> alles;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) != 0) continue;
    alles.push_back({e.path().string(), S_ISDIR(st.st_mode), unsigned(st.st_mode & 07777),
                     st.st_gid});
  }
  return alles;
}

class TweeGebruikersTest : public WerkplekkenTest {
 protected:
  // A workstation run by the user (in the group), with the umask most
  // systems give, in a process of its own.
  std::unique_ptr<TChildProcess> Als(uid_t uid, gid_t gid, const std::string& naam, int eersteId,
                                     std::function<void(TChildChannel&, TWerkplek&)> body) {
    return std::make_unique<TChildProcess>(
        [this, uid, gid, naam, eersteId, body](TChildChannel& ch) {
          if (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) return 3;
          ::umask(022);
          try {
            TWerkplek plek(zyl1, zyl2, naam, eersteId);
            body(ch, plek);
            return 0;
          } catch (const std::exception& e) {
            std::fprintf(stderr, "gebruiker %s: %s\n", naam.c_str(), e.what());
            return 2;
          }
        });
  }
  // The older invoice of the project made as its preview makes it: the
  // number issued, then kept in the project's folder.
  static int OudeFactuur(TWerkplek& p, TProject& project) {
    std::unique_ptr<TOudeFactuurUitgifte> uitgifte =
        MaakOudeFactuur(p.D().ProjectSloten(), project);
    SEAT_CHECK(uitgifte != nullptr);
    const int nummer = uitgifte->GeefUit(0, "F");
    uitgifte->Bewaar("Factuur volgens offerte", 100 * MoneyScale, 21 * MoneyScale);
    return nummer;
  }
};

// The office's data folder and project documents folder are its group's
// (2770); both users run with umask 022. User A makes customers, a project
// (its journals), its folder and an older invoice; user B then stores a
// customer, adds one, opens the project, changes its status and invoices it;
// then A again. Every save of both is kept, every invoice number is kept
// once, and everything made is the group's to write (files 0660, folders
// 2770). A user who cannot write one of the data folder's files is told so
// and opens projects read-only without taking their locks.
TEST_F(TweeGebruikersTest, TwoUsersOfOneGroupShareTheDataFolderAndEverythingMadeStaysTheGroups) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "two users of one group can only be made and run as root; this test runs as "
                    "uid "
                 << ::geteuid();
  const std::optional<gid_t> groep = Groep("zyltest");
  ASSERT_TRUE(groep) << "groupadd zyltest failed";
  const std::optional<uid_t> a = Gebruiker("zyltest-a", "zyltest");
  const std::optional<uid_t> b = Gebruiker("zyltest-b", "zyltest");
  ASSERT_TRUE(a && b) << "useradd zyltest-a/zyltest-b failed";
  // As the office's administrator sets it up: the program's catalogue, the
  // data and the documents folders the group's.
  const std::string documenten = folder / "documenten";
  ASSERT_EQ(::mkdir(documenten.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  // Journals are made by the first write of each table (a backup brings
  // back only the tables): here by the users.
  for (const auto& e : std::filesystem::directory_iterator(zyl2))
    if (e.path().extension() == ".JNL") std::filesystem::remove(e.path());
  for (const std::string& gedeeld : {zyl1, zyl2, documenten}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(gedeeld)) {
      ASSERT_EQ(::chown(e.path().c_str(), 0, *groep), 0);
      ::chmod(e.path().c_str(), e.is_directory() ? 02770 : 0660);
    }
    ASSERT_EQ(::chown(gedeeld.c_str(), 0, *groep), 0);
    ASSERT_EQ(::chmod(gedeeld.c_str(), 02770), 0);
  }

  // The children are forks of this process: the engine's private folder for
  // temporary files, made by this process already, is theirs to use too.
  ASSERT_EQ(::chmod(osfile::GetTempDir().c_str(), 01777), 0);
  std::vector<int> nummers;
  auto nummer = [&](TChildChannel& ch, int n) { ch.Send(static_cast<char>(n)); };
  {
    auto eerst = Als(*a, *groep, "A", 100000, [&](TChildChannel& ch, TWerkplek& p) {
      SEAT_CHECK(GeenSchrijfrechtenMelding(zyl2).empty());
      MaakKlant(p.D(), "K1", "Jansen");
      std::unique_ptr<TProject> project = MaakDemoProject(p.catalogus, 1, 1, 1);
      project->update();
      project->GetProjectMap(true);
      nummer(ch, OudeFactuur(p, *project));
    });
    nummers.push_back(eerst->Receive());
    ASSERT_EQ(eerst->Wait(), 0) << "user A, first";
  }
  {
    auto dan = Als(*b, *groep, "B", 200000, [&](TChildChannel& ch, TWerkplek& p) {
      SEAT_CHECK(GeenSchrijfrechtenMelding(zyl2).empty());
      TKlant& jansen = p.Klant("K1");
      jansen.SetStraat("Stationsweg 2");
      jansen.update();
      MaakKlant(p.D(), "K2", "Pietersen");
      TProject& project = p.Project("DEMO");
      TProjectBewerking bewerking(p.D().ProjectSloten(), project);
      SEAT_CHECK(!bewerking.AlleenLezen());
      project.LoadDeep();
      project.SetProjectState(1);
      project.update();
      nummer(ch, OudeFactuur(p, project));
    });
    nummers.push_back(dan->Receive());
    ASSERT_EQ(dan->Wait(), 0) << "user B";
  }
  {
    auto weer = Als(*a, *groep, "A", 300000, [&](TChildChannel& ch, TWerkplek& p) {
      TKlant& pietersen = p.Klant("K2");
      pietersen.SetName("Pietersen en Zn");
      pietersen.update();
      TProject& project = p.Project("DEMO");
      TProjectBewerking bewerking(p.D().ProjectSloten(), project);
      SEAT_CHECK(!bewerking.AlleenLezen());
      nummer(ch, OudeFactuur(p, project));
    });
    nummers.push_back(weer->Receive());
    ASSERT_EQ(weer->Wait(), 0) << "user A, again";
  }

  for (const std::string& gedeeld : {zyl2, documenten})
    for (const TGemaakt& g : AllesIn(gedeeld)) {
      EXPECT_EQ(g.rechten, g.map ? 02770u : 0660u) << g.pad;
      EXPECT_EQ(g.groep, *groep) << g.pad;
    }
  ASSERT_EQ(nummers.size(), 3u);
  EXPECT_EQ(nummers[1], nummers[0] + 1);
  EXPECT_EQ(nummers[2], nummers[1] + 1);
  std::vector<int> bewaard;
  for (const auto& f : LeesOudeFacturen(documenten + "/DEMO/"))
    bewaard.push_back(f->nummer);
  EXPECT_EQ(bewaard, nummers) << "each number kept once, in the project's file";
  EXPECT_EQ(Veld("klant", "straat", "code", "K1"), "Stationsweg 2");
  EXPECT_EQ(Veld("klant", "naam", "code", "K2"), "Pietersen en Zn");
  EXPECT_EQ(Veld("project", "status", "code", "DEMO"), "11");

  // A journal B may not write (left by an older version under another
  // account): B is told which file and what to do, and opens the project
  // read-only without taking its lock.
  const std::string journaal = zyl2 + "/klant.JNL";
  ASSERT_TRUE(std::filesystem::exists(journaal));
  ASSERT_EQ(::chown(journaal.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(journaal.c_str(), 0644), 0);
  auto zonder = Als(*b, *groep, "B", 400000, [&](TChildChannel& ch, TWerkplek& p) {
    const std::string melding = GeenSchrijfrechtenMelding(zyl2);
    SEAT_CHECK(melding.find("u hebt geen schrijfrechten op " + journaal +
                            "; laat de map en de bestanden voor de groep beschrijfbaar maken") !=
               std::string::npos);
    TProject& project = p.Project("DEMO");
    TProjectBewerking bewerking(p.D().ProjectSloten(), project);
    SEAT_CHECK(bewerking.AlleenLezen());
    SEAT_CHECK(bewerking.Melding() == melding);
    ch.Send(static_cast<char>(project.GetID() % 100));
    Wacht(ch, 'g');
  });
  zonder->Receive();
  std::string houder;
  TProjectSloten sloten(zyl2);
  int id = -1;
  {
    auto t = Table(zyl2, "project");
    t->Open();
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByName("code").AsString() == "DEMO") id = int(t->FieldByName("id").AsInteger());
    t->Close();
  }
  EXPECT_FALSE(sloten.EldersBewerkt(id, houder)) << "the seat that cannot write took the lock";
  zonder->Send('g');
  EXPECT_EQ(zonder->Wait(), 0);
}

}  // namespace

