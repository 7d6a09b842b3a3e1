// Another workstation on the test's data folder, a process of its own with
// the program's data layer:
//   andereWerkplek <zyl2> rij <tabel> <zoekkolom> <zoekwaarde> <kolom> <waarde>
//     stores the value in the column of the first row whose search column
//     holds the search value, as the other workstation's save would, and
//     ends (0 when stored);
//   andereWerkplek <zyl2> kopie <tabel> <zoekkolom> <zoekwaarde> <kolom> <waarde>...
//     adds a copy of the first row whose search column holds the search
//     value, with the next free id and the values in the columns given, as
//     the other workstation's new record would be stored, and ends (0 when
//     stored);
//   andereWerkplek <zyl2> stempel <project id>
//     moves the project's save stamp on, as the other workstation's save of
//     the project's calculation does, and ends;
//   andereWerkplek <zyl2> slot <project id>
//     takes the project's edit lock, writes "r" to its output, and holds it
//     until its input ends;
//   andereWerkplek <zyl2> status <bin folder> <project code>
//     starts the program's session on the installation of bin (the same
//     settings and data homes), reads the projects, writes "r", and once its
//     input ends moves the project to execution as the main window's "Naar
//     in uitvoering" does, then closes down as the program does; writes each
//     message it was shown to its error output and ends (0 when none said
//     that a save was refused).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DataAccess/projectSlotU.h"
#include "DataAccess/zylSessionU.h"
#include "briefKlassen.h"
#include "classes/eldersGewijzigdU.h"
#include "classes/ports/databaseAdminStore.h"
#include "classes/projectU.h"
#include "dbengine/dataset/tableDataSet.h"
#include "recordingSessionUI.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string zyl2 = argv[1];
  const std::string opdracht = argv[2];
  if (opdracht == "slot" && argc == 4) {
    TProjectSloten sloten(zyl2);
    std::string houder;
    if (!sloten.Neem(std::atoi(argv[3]), houder)) return 3;
    std::fputs("r\n", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
  }
  if (opdracht == "status" && argc == 5) {
    auto ui = std::make_unique<TRecordingSessionUI>();
    TRecordingSessionUI* opname = ui.get();
    RegisterDemoBrieven(*ui);
    TZylSessionOptions options;
    options.programDir = argv[3];
    TZylSession& sessie = CreateSession(true, std::move(ui), std::move(options));
    sessie.Initialize();
    TProject* project = sessie.FindProjectByCode(argv[4]);
    if (project == nullptr) return 4;
    std::fputs("r\n", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    bool geweigerd = false;
    try {
      TProjectBewerking bewerking(DatabaseAdminStore().ProjectSloten(), *project);
      if (bewerking.AlleenLezen()) return 5;
      project->SetProjectState(1);
      project->update();
    } catch (const EEldersGewijzigd& e) {
      std::fprintf(stderr, "%s\n", e.what());
      geweigerd = true;
    }
    sessie.CloseDown();
    for (const std::string& melding : opname->CallsOf("ShowMessage")) {
      std::fprintf(stderr, "%s\n", melding.c_str());
      if (melding.find("op een andere plek gewijzigd") != std::string::npos) geweigerd = true;
    }
    FreeSession();
    return geweigerd ? 6 : 0;
  }
  if (opdracht == "stempel" && argc == 4) {
    TProjectSloten(zyl2).Opgeslagen(std::atoi(argv[3]));
    return 0;
  }
  if (opdracht == "rij" && argc == 8) {
    TKluisTable t;
    t.SetDatabaseName(zyl2);
    t.SetTableName(argv[3]);
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName(argv[4]).AsString() == argv[5]) {
        t.Edit();
        t.FieldByName(argv[6]).SetAsString(argv[7]);
        t.Post();
        t.Close();
        return 0;
      }
    return 4;
  }
  if (opdracht == "kopie" && argc >= 8 && argc % 2 == 0) {
    TKluisTable t;
    t.SetDatabaseName(zyl2);
    t.SetTableName(argv[3]);
    t.Open();
    std::vector<TFieldValue> bron;
    int64_t hoogste = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      hoogste = std::max<int64_t>(hoogste, t.FieldByName("id").AsInteger());
      if (bron.empty() && t.FieldByName(argv[4]).AsString() == argv[5])
        for (size_t i = 0; i < t.Fields().Count(); ++i)
          bron.push_back(t.Fields()[i].AsVariant());
    }
    if (bron.empty()) return 4;
    t.Append();
    for (size_t i = 0; i < t.Fields().Count(); ++i)
      t.Fields()[i].SetAsVariant(bron[i]);
    t.FieldByName("id").SetAsInteger(static_cast<int32_t>(hoogste + 1));
    for (int a = 6; a + 1 < argc; a += 2)
      t.FieldByName(argv[a]).SetAsString(argv[a + 1]);
    t.Post();
    t.Close();
    return 0;
  }
  return 2;
}
