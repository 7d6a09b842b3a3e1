// TKluisConnection: the one connection every store of the data layer works
// through, on the engine's datasets of the two databases (catalogue 0 zyl1,
// the program's data; catalogue 1 zyl2, the user's): opening, the engine
// session, the catalogues' folders and table lists, the numbered statements,
// the pooled queries and memory tables, the generic record writers with
// their id draws, the object ids of both catalogues, BLOB fields, the
// class-to-table registry, and the transaction of a project save with the
// change check and the projects' locks. The store of each role
// (kluis*Store.h) builds on it; TKluisData (kluisData.h) composes them.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "All/XStringList.h"
#include "All/zylBase.h"
#include "All/zylMoney.h"
#include "All/zylStream.h"
#include "DataAccess/SQLstatements.h"
#include "DataAccess/projectOpslagU.h"
#include "DataAccess/projectSlotU.h"
#include "DataAccess/rijVersiesU.h"
#include "DataAccess/vooruitGelezenU.h"
#include "DataAccess/zylSchema.h"

class TDataSet;
class TField;
class TKluisDatabase;
class TKluisQuery;
class TKluisTable;
class TKluisSession;
class TKluisConnection;
class TIDObject;
class TProject;
class TQueryPool;
class TMemTablePool;
class TFoto;
class TProjectFotoHandlerKluis;
class TBrief;
class TBriefHandler;
class TIsolatieKlasseList;
class TKlantList;
class TPersoneelList;
class TAfmeting;
struct TAdres;

// The password the program gives its engine sessions for scrambled tables:
// a setting, with this value unless the start-up reads another.
inline constexpr const char* kStandaardTabelWachtwoord = "47+58=95";

// Object ids of zyl2 rows in tables both catalogues have lie above this.
constexpr int kUserIdOffset = 600000;

// A money or rate value (four implied decimals) for a writer: stored as a
// float of currency units.
struct TDbMoney {
  TMoney value;
};

// A value for the generic writers. A string list is stored as its text, a
// stream through the BLOB codec compressed.
using TDbValue =
    std::variant<int, bool, double, std::string, TDbMoney, const TXStringList*, TStream*>;

// The columns of an object's row and their values, for the writers.
struct TDbRij {
  std::vector<std::string> names;
  std::vector<TDbValue> values;
};

// What a writer did to a row of a table (a test's seam, see TKluisDataOptions).
enum class TRijSchrijving { invoegen, bijwerken, wissen };

struct TKluisDataOptions {
  std::string tablePassword = kStandaardTabelWachtwoord;
  // The engine session of the data layer; empty: the engine's default one.
  std::string sessionName;
  // Draws a stored id in 0..599999; empty: uniformly at random, seeded from
  // the clock.
  std::function<int()> drawId;
  // How often a new row's id is drawn again after it met an existing id.
  int maxIdDraws = 100;
  // Told of every row a writer inserted, changed or deleted (its table as the
  // writer named it, its id; -1 for a row a statement deleted).
  std::function<void(const std::string& tabel, TRijSchrijving soort, int id)> rijGeschreven;
};

// Progress of the maintenance runs: a text and a percentage.
using TProgressCallback = std::function<void(const std::string& text, int percent)>;

// Test seam: called with the table's name before each write of the generic
// writers (insert, update, delete); what it raises fails that write as the
// engine's own failure would, with the data layer's message. Empty in the
// program. Answers the one it replaces.
using TKluisWriteFault = std::function<void(const std::string& tableName)>;
TKluisWriteFault SetKluisWriteFault(TKluisWriteFault fault);

// Commits the database's transaction. A commit whose disk did not confirm it
// after its commit point (the engine's 9232, KLUIS_COMMITNOTDURABLE) is
// committed all the same: the user is told to check the disk and nothing is
// raised, so no caller takes back or stores again what the transaction
// stored. Any other failure passes on (the transaction rolled back).
void CommitTransaction(TKluisDatabase& database);
// Test seam: called right after the engine's commit returned, as if its
// commit had raised what the seam raises (9232 stands for a disk that did not
// confirm the commit). Empty in the program. Answers the one it replaces.
using TKluisCommitFault = std::function<void()>;
TKluisCommitFault SetKluisCommitFault(TKluisCommitFault fault);

// Registers the model's persistent classes (kluisDataRegistry.cpp).
void RegisterModelTables(TKluisConnection& data);

// The dataset's field of that name, as FieldByName finds it; a name spelled
// as the field is found without comparing every name case-insensitively.
TField& KluisVeld(TDataSet& ds, const std::string& name);

class TKluisConnection {
 public:
  explicit TKluisConnection(TKluisDataOptions options = {});
  ~TKluisConnection();
  TKluisConnection(const TKluisConnection&) = delete;
  TKluisConnection& operator=(const TKluisConnection&) = delete;

  // Runs once: the table password to the session, the table lists, the
  // version of zyl2, the folders, the statements; errorText is empty, or the
  // version check's text when the database is too old.
  void Open(const std::string& zyl1Folder, const std::string& zyl2Folder, std::string& errorText);
  bool Opened() const { return opened_; }
  const TKluisDataOptions& Options() const { return options_; }
  // The password for scrambled tables, for engine sessions of other threads.
  const std::string& TablePassword() const { return options_.tablePassword; }
  // The session the data layer's datasets use.
  TKluisSession& EngineSession();

  // ---- object ids ----
  static int ToObjectId(int storedId, int catalogue) {
    return catalogue == kZyl2 ? storedId + kUserIdOffset : storedId;
  }
  static int SplitObjectId(int id, int& catalogue) {
    catalogue = id >= kUserIdOffset ? kZyl2 : kZyl1;
    return id % kUserIdOffset;
  }
  // The stored id; the catalogue becomes the current one.
  int SplitObjectId(int id) { return SplitObjectId(id, currentCatalogue_); }
  static bool IdMatchesOrigin(const TIDObject& object);
  // The catalogue an item of that origin is stored in.
  static int CatalogueOfOrigin(uint8_t origin);
  static int GetIdOrNone(const TIDObject* object);
  int CurrentCatalogue() const { return currentCatalogue_; }
  void SetCurrentCatalogue(int catalogue) { currentCatalogue_ = catalogue; }
  // "V" for consumption kinds 0 and 1, "M" for 2, else empty.
  static std::string ConsumptionKindCode(int kind);

  // ---- the class-to-table registry ----
  std::string GetTableName(TClass cls);
  std::string GetTableNameOf(const TObject& object) { return GetTableName(object.ClassType()); }
  // Layers above the model register their classes (letters, photos) here.
  void AddTableName(TClass cls, const std::string& name);

  // ---- folders, version and table lists ----
  // The folder of a catalogue with a trailing "/"; empty for another number.
  std::string GetDatabaseDir(int catalogue) const;
  int DbVersion() const { return dbVersion_; }
  // Reads dbVersion.dat of zyl2: a decimal integer, leading blanks allowed,
  // nothing after it; 3 when missing or unreadable.
  void ReadDbVersion();
  // Empty when the version is at least 4, else the text for the start-up.
  std::string CheckDbVersion() const;
  // The engine's change counters of the table as its files hold them now
  // (another workstation's commit moves them).
  std::array<int32_t, 3> WijzigingsTellers(int catalogue, const std::string& tableName);
  int TableCountOfCatalogue(int catalogue) const;
  std::string GetTableOfCatalogue(int catalogue, int index) const;
  void EmptyTableOfCatalogue(int catalogue, int index);

  // ---- statements ----
  // The text of statement n; an unknown number fails the assertion.
  std::string GetStatementText(int n) const;
  // The catalogue's query closed, holding statement n filled with args, its
  // parameter values bound; live when the data-entry mode is on or the
  // catalogue is zyl2. When it fails the query is left empty and the error
  // passes with its code; a programming error (an unknown statement, a name
  // outside the schema, a missing argument) fails its assertion.
  void PrepareStatement(int n, const TSqlArgs& args, int catalogue);
  TKluisQuery& Query(int catalogue);
  TKluisTable& Table(int catalogue);
  // The catalogue's table pointed at the table and opened to be written
  // (zyl1 only in the data-entry mode).
  void OpenTableToWrite(int catalogue, const std::string& tableName);
  // A pooled query holding statement n, live; give it back in all cases.
  TKluisQuery& GetPooledQuery(int n, const TSqlArgs& args, int catalogue);
  void ReleasePooledQuery(TKluisQuery& query);
  // A memory table of ids (field memID) to join with; give it back.
  TKluisTable& AcquirePooledMemTable();
  void ReleasePooledMemTable(TKluisTable& table);
  void RecreateMemTablePool();
  // Statement n on a pooled query for use; the query is closed and given
  // back in all cases.
  void WithPooledQuery(int n, const TSqlArgs& args, int catalogue,
                       const std::function<void(TKluisQuery&)>& use);
  // Opens it and calls row for every row.
  void ForEachPooledRow(int n, const TSqlArgs& args, int catalogue,
                        const std::function<void(TKluisQuery&)>& row);
  // Opens it and, when it has a row, edits the first with edit and posts;
  // whether there was a row.
  bool EditFirstRow(int n, const TSqlArgs& args, int catalogue,
                    const std::function<void(TKluisQuery&)>& edit);
  // Executes it; the number of rows it changed.
  int ExecPooled(int n, const TSqlArgs& args, int catalogue);

  // ---- generic writers ----
  // A new row with a drawn id; false is never answered: failures raise
  // EZylException with the table named.
  bool InsertRecord(int catalogue, const std::string& tableName,
                    const std::vector<std::string>& fieldNames, const std::vector<TDbValue>& values,
                    int& id);
  // A new row the table numbers itself; id is the row's id after posting.
  bool InsertRecordWithId(int catalogue, const std::string& tableName,
                          const std::vector<std::string>& fieldNames,
                          const std::vector<TDbValue>& values, int& id);
  // Held back inside an update batch. With a controle the row is checked
  // first (TRijVersies): a row another workstation stored since this one
  // read it is not written, and EEldersGewijzigd raised.
  void UpdateRecord(int catalogue, const std::string& tableName, int id,
                    const std::vector<std::string>& fieldNames, const std::vector<TDbValue>& values,
                    const TRijControle* controle = nullptr);
  void BeginUpdateBatch() { ++batchDiepte_; }
  // The held-back rows per table, in the order they came; the batch is over
  // also when writing fails.
  void EndUpdateBatch();
  // The rows (id, fields) as UpdateRecord writes each, through one open
  // table: a batch costs one open instead of a query per row.
  void UpdateRecords(int catalogue, const std::string& tableName,
                     const std::vector<std::pair<int, TDbRij>>& rijen);
  // A row holding only versie and a drawn id; answers the id.
  int NewRecordId(const std::string& tableName, int catalogue);
  // Answers the rows deleted (1); none raises.
  int DeleteRecord(const std::string& tableName, int catalogue, int id);
  // None deleted raises EZylException with errorMessage formatted with the id.
  void DeleteById(int id, const std::string& tableName, int catalogue,
                  const std::string& errorMessage);
  // The values into the fields of the row being edited or inserted, as the
  // writers write them (a mapper's row written through a query of its own).
  void WriteFields(TDataSet& ds, const std::vector<std::string>& fieldNames,
                   const std::vector<TDbValue>& values);
  // The row with that id of the table in edit state, given to edit and
  // posted: in a project save through the save's table (an edit that
  // changes nothing is cancelled), else through pooled statement n with
  // args, which selects that row. False when there is no such row.
  // The columns edit writes are compared first when a controle is given,
  // and noted as this workstation's after the post (TRijVersies).
  bool BewerkRij(int catalogue, const std::string& tableName, int id, int n, const TSqlArgs& args,
                 const std::function<void(TDataSet&)>& edit,
                 const std::vector<std::string>& kolommen = {},
                 const TRijControle* controle = nullptr);
  // Puts the row zoek positions the dataset on in edit state (zoek answers
  // false when there is none); a row another workstation stored since it was
  // found is found again (zoek with opnieuw set).
  static bool BewerkGevondenRij(TDataSet& ds, const std::function<bool(bool opnieuw)>& zoek);
  // BewerkGevondenRij of the query's (single) row, read again by opening
  // the query anew.
  static bool BewerkGelezenRij(TKluisQuery& q);
  // Posts a row in edit state, or cancels it when no field differs from its
  // value when the edit began; whether it was posted.
  static bool PostAlsGewijzigd(TDataSet& ds);
  // Tells the test seam and the listeners of a row written.
  void RijGeschreven(const std::string& tabel, TRijSchrijving soort, int id);
  // Called with the table of every row a writer wrote (empty: any table may
  // have changed), so that a store drops what it read ahead of it.
  void BijRijGeschreven(std::function<void(const std::string& tabel)> luisteraar);

  // What this workstation read of the rows others store too.
  TRijVersies& RijVersies() { return *versies_; }
  // The projects' edit locks and save stamps; none before Open.
  TProjectSloten* ProjectSloten() { return sloten_.get(); }

  // ---- the transaction of a project save (kluisDataOpslag.cpp) ----
  // One transaction of zyl2, which a failure rolls back. Meanwhile the
  // writers keep every table they write open for all its rows, find a row by
  // its id through the primary index, and leave a row alone when an update
  // changes none of its fields. A save deletes again first the rows a
  // rolled-back save had deleted. Nested saves share the outer one.
  void BeginProjectOpslag(TProject& project);
  void EndProjectOpslag(TProject& project, bool gelukt);
  bool InProjectOpslag() const { return opslag_ != nullptr; }
  // Called when the outer project save ends, committed or not, after its
  // commit or rollback (also when the commit failed).
  void BijEindeOpslag(std::function<void(bool vastgelegd)> luisteraar);

  // ---- BLOB fields ----
  // The whole stream into the BLOB field (the row in insert or edit state);
  // a field that is no BLOB shows a plain message and is left.
  static void SaveStreamToBlob(TField& field, TStream& stream, bool compressed);
  static std::unique_ptr<TMemoryStream> LoadStreamFromBlob(TField& field, bool compressed);

  // A catalogue number other than zyl1 and zyl2 fails the assertion.
  void CheckCatalogue(int catalogue) const;
  // Points the catalogue's table at the table and appends a row; write fills
  // and posts it. The table is closed in all cases; failures gain suffix.
  void WithAppendedRow(int catalogue, const std::string& tableName, const std::string& suffix,
                       const std::function<void(TKluisTable&)>& write);

 private:
  TKluisQuery& NewQuery(int catalogue);
  // Puts a drawn id into the row (fill writes the rest) and posts it, drawing
  // again while the id exists; answers the id.
  int PostWithDrawnId(TKluisTable& t, const std::function<void()>& fill);
  int DrawId();
  bool IsPrimaryViolation(const std::exception& e) const;
  // The table a project save writes through (zyl2 only); nullptr outside one.
  TKluisTable* OpslagTabel(int catalogue, const std::string& tableName);
  // A row deleted by id: a project save notes it for its rollback.
  void Gewist(int catalogue, const std::string& tableName, int id);
  void HerhaalWissingen();
  void MeldGeschreven(const std::string& tabel);

  std::unique_ptr<TRijVersies> versies_ = std::make_unique<TRijVersies>();
  std::unique_ptr<TProjectSloten> sloten_;
  // Rows written by the project save that runs.
  int opslagSchrijvingen_ = 0;
  std::unique_ptr<TKluisProjectOpslag> opslag_;
  int opslagDiepte_ = 0;
  // Rows a rolled-back save had deleted, for the next save.
  std::vector<TGewisteRij> teHerhalen_;
  std::vector<std::function<void(const std::string&)>> schrijfLuisteraars_;
  std::vector<std::function<void(bool)>> opslagLuisteraars_;

  struct TUitgesteldeRij {
    int catalogue;
    std::string tableName;
    int id;
    TDbRij rij;
  };
  int batchDiepte_ = 0;
  std::vector<TUitgesteldeRij> uitgesteld_;

  TKluisDataOptions options_;
  bool opened_ = false;
  int dbVersion_ = 3;
  int currentCatalogue_ = kZyl1;
  TSQLStatementList statements_;
  std::vector<std::string> tableLists_[2];
  std::vector<std::pair<TClass, std::string>> registry_;
  std::string folders_[2];
  std::unique_ptr<TKluisTable> tables_[2];
  std::unique_ptr<TKluisQuery> queries_[2];
  std::unique_ptr<TQueryPool> queryPool_;
  std::unique_ptr<TMemTablePool> memTablePool_;
  std::function<int()> drawId_;
};
