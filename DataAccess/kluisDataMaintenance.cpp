// The data layer's maintenance: the database version, the file check at
// start-up, the check-and-repair run and the emptying of tables.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "All/VVersionInfo.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "DataAccess/checkKluisU.h"
#include "DataAccess/kluisDatabaseAdminStore.h"
#include "DataAccess/kluisMaintenanceStore.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/scopeGuard.h"

#include "dbengine/dataset/tableDataSet.h"

namespace fs = std::filesystem;

namespace {

// Assumed when dbVersion.dat cannot be opened or its text is not accepted as a number.
constexpr int kVersionWithoutFile = 3;

// The table file of that name in the folder, its name compared without case
// (the engine names its files in capitals; the lists have mixed case).
bool TableFileExists(const std::string& folder, const std::string& fileName) {
  // The exact name is tried first, which saves reading through the folder. Errors go into ec, so a
  // folder that cannot be opened counts as one without the file.
  std::error_code ec;
  if (fs::exists(fs::path(folder) / fileName, ec)) return true;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (SameName(e.path().filename().string(), fileName)) return true;
  return false;
}

// Runs f with the table pointed at name and writable, putting its read-only
// switch back also when f fails.
template <class F>
void WithWritableTable(TKluisTable& t, const std::string& name, F&& f) {
  // The table is handed to f closed, so f must open it or use operations that do so themselves.
  t.Close();
  t.SetTableName(name);
  const bool readOnly = t.ReadOnly();
  t.SetReadOnly(false);
  // Only the read-only switch is put back; the component stays on the new table name, so a later
  // user has to set its own.
  auto restore = platform::OnExit([&] {
    t.Close();
    t.SetReadOnly(readOnly);
  });
  f();
}

}  // namespace

void TKluisConnection::ReadDbVersion() {
  dbVersion_ = kVersionWithoutFile;
  std::ifstream in(GetDatabaseDir(kZyl2) + "dbVersion.dat", std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  int version;
  if (TryStrToInt(text.str(), version)) dbVersion_ = version;
}

// An empty text means the database will do. A database newer than kDbVersion passes too; only an
// older one gives the message.
std::string TKluisConnection::CheckDbVersion() const {
  if (dbVersion_ >= kDbVersion) return std::string();
  return Format(
             "De database past niet bij de exe (het programma). De benodigde versie is %d. De "
             "versie van de huidige database is %d",
             kDbVersion, dbVersion_) +
         std::string(LineBreak) +
         Format("De versie van Palentor (het programma) is %s", TVVersionInfo::ProgramVersion());
}

// Looks only whether the files exist and opens no table. At most one file is reported per table,
// as the index file is looked for only when the data file is there. The finds are shown together
// at the end and nothing is raised for them.
void TKluisDatabaseAdminStore::CheckDatabaseFiles(int fromPercent,
                                                  const TProgressCallback& progress) {
  std::vector<std::string> messages;
  for (int c : {kZyl1, kZyl2}) {
    const std::string folder = db_.GetDatabaseDir(c);
    for (int i = 0; i < db_.TableCountOfCatalogue(c); ++i) {
      const std::string name = db_.GetTableOfCatalogue(c, i);
      std::string missing;
      if (!TableFileExists(folder, name + ".dat"))
        missing = folder + name + ".dat";
      else if (!TableFileExists(folder, name + ".idx"))
        missing = folder + name + ".idx";
      if (missing.empty()) continue;
      messages.push_back(Format("Kan %s niet vinden", missing));
      if (progress) progress(messages.back(), fromPercent);
    }
  }
  if (!messages.empty()) ShowMessageBeep(JoinLines(messages));
}

// Treats the tables one after another. An exception ends the run with the later tables untouched,
// while the guards still restore the read-only switch and the busy state.
void TKluisDatabaseAdminStore::CheckAndRepairTables(int catalogue, int fromPercent, int toPercent,
                                                    const TProgressCallback& progress,
                                                    std::vector<TRecordsNotKept>* notKept) {
  db_.CheckCatalogue(catalogue);
  if (gSessionUI != nullptr) gSessionUI->BeginBusy();
  auto endBusy = platform::OnExit([] {
    if (gSessionUI != nullptr) gSessionUI->EndBusy();
  });
  const int count = db_.TableCountOfCatalogue(catalogue);
  for (int i = 0; i < count; ++i) {
    const std::string name = db_.GetTableOfCatalogue(catalogue, i);
    TKluisTable& t = db_.Table(catalogue);
    WithWritableTable(t, name, [&] {
      // Shows the percentage at which the table starts. Multiplying before the integer division
      // keeps the steps: from 30 to 100 with 20 tables, table index 10 gives 30 + 700 / 20 = 65
      // and the last one 96.
      if (progress)
        progress(Format("Controleren/herstellen van tabel %s", name),
                 fromPercent + i * (toPercent - fromPercent) / count);
      // The repair first: the restructures after it need a table that opens
      // (one whose index file was lost does not).
      const TRepairResult repair = t.RepairTable(true);
      const std::string& password = db_.Options().tablePassword;
      RestoreSchemaIndexes(t, catalogue, password);
      WidenProjectdeelRegelFields(t, catalogue, password);
      RebuildPrjDeelRglBouwdeelIndexes(t, catalogue, password);
      // Only a table that lost something is listed, so an empty list means that the repair
      // reported no loss. A null notKept means the caller wants no list.
      if (notKept != nullptr &&
          (repair.recordsNotKept > 0 || repair.blobsEmptied > 0 || repair.blobsCut > 0))
        notKept->push_back({name, repair.recordsNotKept, repair.blobsEmptied, repair.blobsCut});
      t.OptimizeTable("", true);
    });
  }
}

// Without a status window the progress function stays empty, which CheckAndRepairTables tests
// before each call. The first catalogue takes the bar from 0 to 30, the second from 30 to 100.
std::vector<TRecordsNotKept> TKluisDatabaseAdminStore::RepairDatabase(bool showStatus) {
  TProgressCallback progress;
  if (showStatus && gSessionUI != nullptr) {
    gSessionUI->ShowStringForm();
    gSessionUI->BringStringFormToFront();
    progress = [](const std::string& text, int percent) {
      gSessionUI->ShowStringFormStep(text, static_cast<float>(percent));
    };
  }
  auto freeForm = platform::OnExit([] {
    if (gSessionUI != nullptr) gSessionUI->FreeStringForm();
  });
  std::vector<TRecordsNotKept> notKept;
  CheckAndRepairTables(kZyl1, 0, 30, progress, &notKept);
  CheckAndRepairTables(kZyl2, 30, 100, progress, &notKept);
  return notKept;
}

// Works on the catalogue's shared table component and leaves it on the last name of the list. An
// exception ends the run; tables emptied before it are not restored here. The callback may be
// empty and otherwise gets three messages per table.
void TKluisDatabaseAdminStore::EmptyTables(
    int catalogue, const std::vector<std::string>& names,
    const std::function<void(const std::string&)>& callback) {
  TKluisTable& t = db_.Table(catalogue);
  for (const std::string& name : names) {
    if (callback) callback(Format("Bezig met wissen van %s", name));
    t.Close();
    t.SetTableName(name);
    t.EmptyTable();
    if (callback) callback(Format("Tabel %s is gewist", name));
    t.OptimizeTable("", true);
    if (callback) callback(Format("Tabel %s is geoptimaliseerd", name));
  }
}
