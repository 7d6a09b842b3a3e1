// The data layer's frame: creation, opening, statements, writers, ids, BLOBs.
#include "DataAccess/kluisData.h"
#include "DataAccess/pooledQuery.h"
#include "platform/scopeGuard.h"

#include <chrono>
#include <filesystem>
#include <random>

#include "All/errorCauseU.h"
#include "All/invoerU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/codec.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/memTablePool.h"
#include "DataAccess/queryPoolU.h"
#include "classes/IDObject.h"
#include "classes/eenheidU.h"
#include "classes/eldersGewijzigdU.h"
#include "classes/ports/baseSessionUIu.h"
#include "dbengine/dataset/database.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"
#include "dbengine/dataset/tableDataSet.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

namespace {

// A function-local static exists from its first use, so a test can install a seam at any point
// without depending on the order in which globals are built.
TKluisWriteFault& WriteFault() {
  static TKluisWriteFault fault;
  return fault;
}

// The writers below call this inside WithTableMessage, so what the seam raises gains the table's
// name just as an engine failure does.
void CheckWriteFault(const std::string& tableName) {
  if (WriteFault()) WriteFault()(tableName);
}

// The failures the writers report with their table: the program's own and
// the engine's, with the engine's error code and the cause kept. Assertions
// and anything else pass unchanged.
template <class F>
void WithTableMessage(const std::string& suffix, F&& f) {
  // Handlers are tried from top to bottom, so the two that rethrow unchanged have to stay above
  // the general ones. The suffix is glued straight onto the message, which is why callers begin it
  // with a blank.
  try {
    f();
  } catch (const EZylAssertion&) {
    throw;
  } catch (const EEldersGewijzigd&) {
    // Names its record already; the user acts on it, not on the table.
    throw;
  } catch (const Exception& e) {
    throw EZylException(std::string(e.what()) + suffix, e.Code(), e.Cause());
  } catch (const EDatabaseError& e) {
    throw EZylException(std::string(e.what()) + suffix, e.Code(), e.Cause());
  }
}

// The field class the class library names a field by in its messages.
std::string FieldClassName(const TField& field) {
  switch (field.DataType()) {
    case ftString:
      return "TStringField";
    case ftInteger:
      return "TIntegerField";
    case ftAutoInc:
      return "TAutoIncField";
    case ftBoolean:
      return "TBooleanField";
    case ftFloat:
      return "TFloatField";
    case ftCurrency:
      return "TCurrencyField";
    case ftMemo:
      return "TMemoField";
    case ftBlob:
      return "TBlobField";
    default:
      return "TField";
  }
}

std::string WithSlash(const std::string& folder) {
  // An empty folder stays empty, since a lone "/" would point at the root. "data" becomes "data/",
  // and "data/" is left as it is.
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

}  // namespace

TKluisWriteFault SetKluisWriteFault(TKluisWriteFault fault) {
  TKluisWriteFault previous = std::move(WriteFault());
  // A moved-from std::function holds an unspecified value, so the slot is assigned here before
  // anything can read it again.
  WriteFault() = std::move(fault);
  return previous;
}

namespace {
TKluisCommitFault& CommitFault() {
  static TKluisCommitFault fault;
  return fault;
}
}  // namespace

TKluisCommitFault SetKluisCommitFault(TKluisCommitFault fault) {
  TKluisCommitFault previous = std::move(CommitFault());
  CommitFault() = std::move(fault);
  return previous;
}

void CommitTransaction(TKluisDatabase& database) {
  try {
    database.Commit();
    // The seam runs after the real commit but inside the try, so what it raises passes the same
    // test on the error code as an engine error would.
    if (CommitFault()) CommitFault()();
  } catch (const EKluisEngineError& e) {
    if (e.ErrorCode != KLUIS_COMMITNOTDURABLE) throw;
    ShowMessageBeep(ErrorMessageText(e));
  }
}

// ---- the composition --------------------------------------------------------------

namespace {
// The connection part of the data layer while its stores are built: a plain
// conversion, since no member of the data layer may run before it is whole.
TKluisConnection& Verbinding(TKluisConnection& connection) {
  return connection;
}
}  // namespace

// Bases are built in the order the class declares them, whatever the order of this list. Where
// *this is passed a second time, it converts to the sibling store that constructor asks for, as
// TKluisConsumptionStore takes the project store. A constructor may keep such a reference, but
// must not call through it before that sibling is built.
TKluisData::TKluisData(TKluisDataOptions options)
    : TKluisConnection(std::move(options)),
      TKluisLineStore(Verbinding(*this)),
      TKluisProjectStore(Verbinding(*this), *this),
      TKluisCatalogueStore(Verbinding(*this)),
      TKluisObjectStore(Verbinding(*this), *this),
      TKluisRelationStore(Verbinding(*this), *this),
      TKluisNormStore(Verbinding(*this)),
      TKluisProfileStore(Verbinding(*this)),
      TKluisSurchargeStore(Verbinding(*this)),
      TKluisInvoiceStore(Verbinding(*this)),
      TKluisConsumptionStore(Verbinding(*this), *this),
      TKluisGlassStore(Verbinding(*this)),
      TKluisLetterTextStore(Verbinding(*this)),
      TKluisLetterStore(Verbinding(*this), *this),
      TKluisPhotoStore(Verbinding(*this)),
      TKluisMaintenanceStore(Verbinding(*this)),
      TKluisCodeNumberStore(Verbinding(*this)),
      TKluisCatalogueUseStore(Verbinding(*this)),
      TKluisOverviewStore(Verbinding(*this)),
      TKluisDatabaseAdminStore(Verbinding(*this)) {}

TKluisData::~TKluisData() {
  // The global stores are emptied when they still point at this object. If another TKluisData has
  // installed its own since, destroying this one leaves those in place.
  if (gDataStores.objects == static_cast<TObjectStore*>(this)) gDataStores = {};
}

// ---- creation and opening ------------------------------------------------------

TKluisConnection::TKluisConnection(TKluisDataOptions options) : options_(std::move(options)) {
  // A drawId from the options takes precedence, which lets a test fix the ids. The random one
  // below is built when that is empty.
  drawId_ = options_.drawId;
  if (!drawId_) {
    // std::function needs a copyable callable, while the generator changes with each draw. Holding
    // it through a shared_ptr lets copies of the function continue one sequence instead of
    // repeating the same ids.
    auto engine = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    drawId_ = [engine] {
      // Both bounds of uniform_int_distribution are inclusive, hence the - 1: the highest id drawn
      // is 599999.
      return std::uniform_int_distribution<int>(0, kUserIdOffset - 1)(*engine);
    };
  }
  RecreateMemTablePool();
  for (int c : {kZyl1, kZyl2}) {
    queries_[c] = std::make_unique<TKluisQuery>();
    queries_[c]->SetSessionName(options_.sessionName);
    tables_[c] = std::make_unique<TKluisTable>();
    tables_[c]->SetSessionName(options_.sessionName);
  }
  // The program's own data may be changed in the data-entry mode alone. OpenTableToWrite decides
  // this again at each open, so both places have to follow the same rule.
  if (!IsInvoerModus()) tables_[kZyl1]->SetReadOnly(true);
  // The pool receives a function instead of texts because statements_ is still empty here and is
  // filled in Open. The function holds this, so the pool must not outlive the connection.
  queryPool_ = std::make_unique<TQueryPool>(options_.sessionName,
                                            [this](int n) { return GetStatementText(n); });
  RegisterModelTables(*this);
}

TKluisConnection::~TKluisConnection() {
  // The pooled queries go first: they may be joined with the memory tables, and their pool calls
  // back into this object for statement texts. The memory tables go last.
  queryPool_.reset();
  for (int c : {kZyl1, kZyl2}) {
    queries_[c]->Close();
    tables_[c]->Close();
  }
  memTablePool_.reset();
}

void TKluisConnection::Open(const std::string& zyl1Folder, const std::string& zyl2Folder,
                            std::string& errorText) {
  errorText.clear();
  if (opened_) return;
  // Set before the work starts, so a second call returns at once with an empty errorText, whatever
  // the first call reported or raised.
  opened_ = true;
  TKluisSession& session =
      options_.sessionName.empty() ? DefaultSession() : Sessions().GetSession(options_.sessionName);
  // The password has to be known to the session before the first scrambled table is opened through
  // it.
  session.AddPassword(options_.tablePassword);
  for (int c : {kZyl1, kZyl2})
    tableLists_[c] = SchemaTableList(c);
  folders_[kZyl1] = WithSlash(zyl1Folder);
  folders_[kZyl2] = WithSlash(zyl2Folder);
  // The locks are kept per zyl2 folder, so this has to come after folders_ is filled. Until this
  // line ProjectSloten() answers a null pointer.
  sloten_ = std::make_unique<TProjectSloten>(folders_[kZyl2]);
  // Needs the zyl2 folder set above. The number read here is tested by CheckDbVersion at the end
  // and written into the versie field of rows the writers store.
  ReadDbVersion();
  for (int c : {kZyl1, kZyl2}) {
    queries_[c]->SetDatabaseName(folders_[c]);
    tables_[c]->SetDatabaseName(folders_[c]);
  }
  LoadSQLStatements(statements_);
  queryPool_->SetDatabaseDirs(folders_[kZyl1], folders_[kZyl2]);
  // The version is judged last, when the connection is already set up. A database that is too old
  // is reported through errorText and not by an exception, so the caller has to look at the text.
  errorText = CheckDbVersion();
}

namespace {
// Whether the folder holds a table's record file.
bool HoldsTables(const std::string& folder) {
  // The error_code overloads keep a folder that cannot be read from raising: the loop ends and the
  // answer is false. Names are compared in lower case, so "X.DAT" counts as a table, while
  // dbVersion.dat does not, as it holds the version number.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (LowerCaseText(it->path().extension().string()) == ".dat" &&
        LowerCaseText(it->path().filename().string()) != "dbversion.dat")
      return true;
  return false;
}
}  // namespace

// There are two outcomes with a filled errorText. A missing folder or one without tables answers
// nullptr, before anything is built. A version that is too old answers an opened object together
// with the text. A caller that tests just the pointer would miss the second.
std::unique_ptr<TKluisData> OpenDatabase(const std::string& zyl1Folder,
                                         const std::string& zyl2Folder, std::string& errorText,
                                         TKluisDataOptions options) {
  errorText.clear();
  for (const std::string& folder : {zyl1Folder, zyl2Folder}) {
    std::error_code ec;
    // With the error_code a path that cannot be examined counts as no directory, instead of
    // raising a filesystem exception during start-up.
    if (!std::filesystem::is_directory(folder, ec)) {
      errorText = CauseSentence({TErrorCause::dataFolderMissing, folder, {}}) + "\n\n" +
                  Format("Kan %s niet vinden", folder);
      return nullptr;
    }
    // A folder without a single table is no database of an older version
    // (what the version check would say) but no data at all.
    if (!HoldsTables(folder)) {
      errorText = CauseSentence({TErrorCause::dataFolderEmpty, folder, {}});
      return nullptr;
    }
  }
  auto data = std::make_unique<TKluisData>(std::move(options));
  // The global stores are set before Open runs. If Open raises, the unique_ptr destroys the object
  // and its destructor clears them again, so they do not stay behind pointing at freed memory.
  gDataStores = data->Stores();
  data->Open(zyl1Folder, zyl2Folder, errorText);
  return data;
}

void TKluisConnection::RecreateMemTablePool() {
  // Releasing the old pool first means it is gone before its successor is built. With the
  // assignment alone, both would exist for a moment.
  memTablePool_.reset();
  memTablePool_ = std::make_unique<TMemTablePool>(options_.sessionName);
}

// ---- ids and the registry -----------------------------------------------------

bool TKluisConnection::IdMatchesOrigin(const TIDObject& object) {
  // True when the id range and the origin agree. Id 600012 belongs with OriginGebruiker and id 12
  // with another origin; 600012 with OriginProgramma gives false.
  return (object.GetID() >= kUserIdOffset) == (object.GetOrigin() == OriginGebruiker);
}

int TKluisConnection::CatalogueOfOrigin(uint8_t origin) {
  return origin == OriginGebruiker ? kZyl2 : kZyl1;
}

int TKluisConnection::GetIdOrNone(const TIDObject* object) {
  return object == nullptr ? -1 : object->GetID();
}

std::string TKluisConnection::ConsumptionKindCode(int kind) {
  if (kind == 0 || kind == 1) return "V";
  if (kind == 2) return "M";
  return std::string();
}

// The outer loop climbs from the class to its parents and the inner one scans the registry, so a
// class's own entry wins over one of an ancestor. A null class skips the loops and fails the
// assertion with "(geen klasse)".
std::string TKluisConnection::GetTableName(TClass cls) {
  // A class without a table of its own (a project read for the list of
  // projects) is stored in the table of the nearest class it derives from.
  for (TClass c = cls; c != nullptr; c = c->parent)
    for (const auto& [registered, name] : registry_)
      if (registered == c) return name;
  ZYL_ASSERT(false, std::string("Geen tabel bekend voor ") + (cls ? cls->name : "(geen klasse)"));
  return std::string();
}

void TKluisConnection::AddTableName(TClass cls, const std::string& name) {
  // Duplicates are not refused. GetTableName takes the first match, so a second name for the same
  // class has no effect.
  registry_.emplace_back(cls, name);
}

// ---- folders, lists -------------------------------------------------------------

void TKluisConnection::CheckCatalogue(int catalogue) const {
  // The catalogue number is used directly as an index into the two-element arrays of queries,
  // tables, folders and table lists. This check keeps that index in range.
  ZYL_ASSERT(catalogue == kZyl1 || catalogue == kZyl2, Format("Ongeldige catalogus %d", catalogue));
}

std::string TKluisConnection::GetDatabaseDir(int catalogue) const {
  return catalogue == kZyl1 || catalogue == kZyl2 ? folders_[catalogue] : std::string();
}

int TKluisConnection::TableCountOfCatalogue(int catalogue) const {
  CheckCatalogue(catalogue);
  return static_cast<int>(tableLists_[catalogue].size());
}

std::string TKluisConnection::GetTableOfCatalogue(int catalogue, int index) const {
  CheckCatalogue(catalogue);
  // at() raises std::out_of_range for an index past the end. A negative index becomes a huge
  // size_t in the cast and is refused the same way.
  return tableLists_[catalogue].at(static_cast<size_t>(index));
}

std::array<int32_t, 3> TKluisConnection::WijzigingsTellers(int catalogue,
                                                           const std::string& tableName) {
  // This borrows the catalogue's shared table and points it elsewhere, so no caller may be walking
  // through Table(catalogue) at the time. Closing and opening it again is what makes the counters
  // come from the files as they are now.
  TKluisTable& t = Table(catalogue);
  auto close = platform::OnExit([&] { t.Close(); });
  t.Close();
  t.SetTableName(tableName);
  t.Open();
  // The counters are copied into the return value before the guard closes the table, so they do
  // not depend on the cursor staying alive.
  return t.Cursor()->ChangeCounters();
}

void TKluisConnection::EmptyTableOfCatalogue(int catalogue, int index) {
  // The shared table is repointed and stays on the emptied table afterwards. Code that uses
  // Table(catalogue) later has to set its own table name.
  TKluisTable& t = Table(catalogue);
  t.Close();
  t.SetTableName(GetTableOfCatalogue(catalogue, index));
  t.EmptyTable();
}

// ---- statements -------------------------------------------------------------------

std::string TKluisConnection::GetStatementText(int n) const {
  TSQLStatement* s = FindSQLStatement(statements_, n);
  ZYL_ASSERT(s != nullptr, Format("Kan sql statement met id %d niet vinden", n));
  return s->Text;
}

TKluisQuery& TKluisConnection::Query(int catalogue) {
  CheckCatalogue(catalogue);
  return *queries_[catalogue];
}

TKluisTable& TKluisConnection::Table(int catalogue) {
  CheckCatalogue(catalogue);
  return *tables_[catalogue];
}

void TKluisConnection::OpenTableToWrite(int catalogue, const std::string& tableName) {
  TKluisTable& t = Table(catalogue);
  t.Close();
  t.SetTableName(tableName);
  // An earlier open of a file that could only be read left the table
  // read-only (the engine keeps it so until its caller says otherwise):
  // once the file is writable again, the next write must find it so.
  t.SetReadOnly(catalogue == kZyl1 && !IsInvoerModus());
  t.Open();
}

void TKluisConnection::PrepareStatement(int n, const TSqlArgs& args, int catalogue) {
  TKluisQuery& q = Query(catalogue);
  // Looked up before the query is touched, so an unknown number fails here while the query still
  // holds what it held.
  const std::string text = GetStatementText(n);
  q.Close();
  q.SetSQL(std::string());
  // Read-only after a run on a file that could only be read: each statement
  // starts writable again.
  q.SetReadOnly(false);
  // A statement that cannot be prepared leaves the query empty, and its
  // error, with the engine's code, goes to the caller: the work that needed
  // it says why it did nothing.
  auto empty = platform::OnFailure([&] { q.SetSQL(std::string()); });
  // A statement that exists but has no text is reported as an ordinary error, not as an assertion.
  // The guard above is already active, so the query is left empty here too.
  if (text.empty()) throw EZylException(Format("Fout (1) met het laden van commando %d", n));
  // The args serve twice: the text is formatted from them, then their parameter values are bound
  // to that text. The binding therefore has to follow SetSQL.
  q.SetSQL(FormatStatement(n, text, args));
  BindStatementParams(q, StatementParams(args), n);
  if (IsInvoerModus() || catalogue != kZyl1) q.RequestLive = true;
}

TKluisQuery& TKluisConnection::GetPooledQuery(int n, const TSqlArgs& args, int catalogue) {
  CheckCatalogue(catalogue);
  return queryPool_->AcquireQuery(catalogue, n, args);
}

void TKluisConnection::ReleasePooledQuery(TKluisQuery& query) {
  queryPool_->ReleaseQuery(&query);
}

TKluisTable& TKluisConnection::AcquirePooledMemTable() {
  return memTablePool_->AcquireTable();
}

void TKluisConnection::ReleasePooledMemTable(TKluisTable& table) {
  memTablePool_->ReleaseTable(table);
}

// ---- writers ------------------------------------------------------------------------

int TKluisConnection::DrawId() {
  // The check also covers a drawId supplied through the options. A stored id of 600000 in zyl2
  // would become object id 1200000, which SplitObjectId turns back into 0, another row. In zyl1
  // the same id would be taken for a zyl2 object.
  const int id = drawId_();
  ZYL_ASSERT(id >= 0 && id < kUserIdOffset, Format("getrokken id %d ligt buiten 0..599999", id));
  return id;
}

bool TKluisConnection::IsPrimaryViolation(const std::exception& e) const {
  const auto* engine = dynamic_cast<const EKluisEngineError*>(&e);
  // A key violation for which the engine names no index is treated as one of the primary index, so
  // it leads to a new draw as well.
  return engine != nullptr && engine->ErrorCode == KLUIS_KEYVIOL &&
         (engine->ErrorIndexName.empty() || engine->ErrorIndexName == "Primary");
}

TField& KluisVeld(TDataSet& ds, const std::string& name) {
  // Field names differ in more than case, so an exact match is the field
  // FieldByName would find.
  TFields& fields = ds.Fields();
  for (size_t i = 0; i < fields.Count(); ++i)
    if (fields[i].FieldName() == name) return fields[i];
  return ds.FieldByName(name);
}

void TKluisConnection::WriteFields(TDataSet& ds, const std::vector<std::string>& fieldNames,
                                   const std::vector<TDbValue>& values) {
  // Name i goes with value i, and the lengths are not compared here. The record writers assert
  // that they are equal; code that calls this directly has to see to it itself.
  for (size_t i = 0; i < fieldNames.size(); ++i) {
    TField& f = KluisVeld(ds, fieldNames[i]);
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) {
            f.SetAsInteger(v);
          } else if constexpr (std::is_same_v<T, bool>) {
            f.SetAsBoolean(v);
          } else if constexpr (std::is_same_v<T, double>) {
            f.SetAsFloat(v);
          } else if constexpr (std::is_same_v<T, std::string>) {
            f.SetAsString(v);
          } else if constexpr (std::is_same_v<T, TDbMoney>) {
            f.SetAsFloat(MoneyToStored(v.value));
          } else if constexpr (std::is_same_v<T, const TXStringList*>) {
            // The list's text is stored uncompressed, while the stream case below compresses.
            // Reading back needs the same choice in LoadStreamFromBlob. Both are plain pointers
            // that are dereferenced here, so they must not be null.
            TMemoryStream text(v->Text());
            SaveStreamToBlob(f, text, false);
          } else {
            SaveStreamToBlob(f, *v, true);
          }
        },
        values[i]);
  }
}

void TKluisConnection::WithAppendedRow(int catalogue, const std::string& tableName,
                                       const std::string& suffix,
                                       const std::function<void(TKluisTable&)>& write) {
  if (TKluisTable* open = OpslagTabel(catalogue, tableName)) {
    WithTableMessage(suffix, [&] {
      open->Append();
      // The save's table stays open for later rows, so a row that failed halfway must not remain
      // pending in it. The path below has no such step, because it closes its table.
      auto cancel = platform::OnFailure([&] { open->Cancel(); });
      write(*open);
    });
    return;
  }
  TKluisTable& t = Table(catalogue);
  // Declared outside WithTableMessage, so the table is also closed when the failure leaves here
  // with its extended message.
  auto close = platform::OnExit([&] { t.Close(); });
  WithTableMessage(suffix, [&] {
    CheckWriteFault(tableName);
    OpenTableToWrite(catalogue, tableName);
    t.Append();
    write(t);
  });
}

int TKluisConnection::PostWithDrawnId(TKluisTable& t, const std::function<void()>& fill) {
  // Draws count from 1. With maxIdDraws at 100, a clash at draws 1 to 99 leads to another draw,
  // and one at draw 100 is passed on to the caller.
  for (int draw = 1;; ++draw) {
    const int id = DrawId();
    t.FieldByName("ID").SetAsInteger(id);
    // The other fields are written again at each draw, so fill has to be repeatable. NewRecordId
    // passes none.
    if (fill) fill();
    try {
      t.Post();
      return id;
    } catch (const EKluisEngineError& e) {
      // Only the drawn id may meet an existing one; another index's
      // violation would never end by drawing again.
      if (!IsPrimaryViolation(e) || draw >= options_.maxIdDraws) throw;
    }
  }
}

bool TKluisConnection::InsertRecord(int catalogue, const std::string& tableName,
                                    const std::vector<std::string>& fieldNames,
                                    const std::vector<TDbValue>& values, int& id) {
  ZYL_ASSERT(fieldNames.size() == values.size(),
             "InsertRecord: evenveel veldnamen als waarden verwacht");
  WithAppendedRow(catalogue, tableName,
                  Format(" Kan geen nieuw gegeven invoeren in tabel: %s", tableName),
                  [&](TKluisTable& t) {
                    id = PostWithDrawnId(t, [&] {
                      WriteFields(t, fieldNames, values);
                      // Written after the caller's fields, so the database version wins even if
                      // fieldNames contains versie.
                      t.FieldByName("versie").SetAsInteger(dbVersion_);
                    });
                    // The row's state is noted while the table still stands on the posted row.
                    // After WithAppendedRow returns, the table may be closed.
                    versies_->Gelezen(catalogue, tableName, id, t);
                  });
  // Listeners hear of the row after the insert has succeeded, since a failure leaves by exception
  // before this line. Being outside WithTableMessage, an error of a listener is not presented as a
  // failed insert.
  RijGeschreven(tableName, TRijSchrijving::invoegen, id);
  return true;
}

bool TKluisConnection::InsertRecordWithId(int catalogue, const std::string& tableName,
                                          const std::vector<std::string>& fieldNames,
                                          const std::vector<TDbValue>& values, int& id) {
  ZYL_ASSERT(fieldNames.size() == values.size(),
             "InsertRecordWithId: evenveel veldnamen als waarden verwacht");
  WithAppendedRow(catalogue, tableName,
                  Format(" Kan geen nieuw gegeven invoeren in tabel: '%s'", tableName),
                  [&](TKluisTable& t) {
                    WriteFields(t, fieldNames, values);
                    t.FieldByName("versie").SetAsInteger(dbVersion_);
                    t.Post();
                    // The table assigns the number itself, so the id is read after Post and not
                    // before.
                    id = t.FieldByName("id").AsInteger();
                    versies_->Gelezen(catalogue, tableName, id, t);
                  });
  RijGeschreven(tableName, TRijSchrijving::invoegen, id);
  return true;
}

int TKluisConnection::NewRecordId(const std::string& tableName, int catalogue) {
  int id = -1;
  WithAppendedRow(catalogue, tableName,
                  Format(" Kan geen nieuw gegeven invoeren in tabel: %s", tableName),
                  [&](TKluisTable& t) {
                    t.FieldByName("versie").SetAsInteger(dbVersion_);
                    // No fill is needed: versie is set once above, and the retry counts on a
                    // failed Post leaving the row in insert state.
                    id = PostWithDrawnId(t, nullptr);
                    versies_->Gelezen(catalogue, tableName, id, t);
                  });
  RijGeschreven(tableName, TRijSchrijving::invoegen, id);
  return id;
}

void TKluisConnection::UpdateRecord(int catalogue, const std::string& tableName, int id,
                                    const std::vector<std::string>& fieldNames,
                                    const std::vector<TDbValue>& values,
                                    const TRijControle* controle) {
  // -1 is what GetIdOrNone answers for a missing object, so this catches an update of something
  // that was not stored.
  ZYL_ASSERT(id != -1, "UpdateRecord: geen id");
  ZYL_ASSERT(fieldNames.size() == values.size(),
             "UpdateRecord: evenveel veldnamen als waarden verwacht");
  // A project save writes through its open table at once: as cheap as a
  // batch, and its rollback knows what was written.
  // A checked row is written at once: its refusal belongs to its store.
  if (batchDiepte_ > 0 && controle == nullptr && OpslagTabel(catalogue, tableName) == nullptr) {
    // The values are copied, but a string list or stream among them is copied as a pointer. What
    // it points to has to stay alive and unchanged until the outermost EndUpdateBatch writes the
    // row.
    uitgesteld_.push_back({catalogue, tableName, id, {fieldNames, values}});
    return;
  }
  WithTableMessage(Format(" Kan record met id: %d niet bijwerken in tabel: %s", id, tableName),
                   [&] {
                     CheckWriteFault(tableName);
                     const bool found = BewerkRij(
                         catalogue, tableName, id, 19, {SqlName(tableName), id},
                         [&](TDataSet& ds) {
                           WriteFields(ds, fieldNames, values);
                           ds.FieldByName("versie").SetAsInteger(dbVersion_);
                         },
                         fieldNames, controle);
                     // A missing row is raised inside WithTableMessage, so the user reads both the
                     // cause and the update that failed.
                     if (!found)
                       throw EZylException(
                           Format("Kan record met id: %d niet vinden in tabel: %s", id, tableName));
                   });
}

void TKluisConnection::UpdateRecords(int catalogue, const std::string& tableName,
                                     const std::vector<std::pair<int, TDbRij>>& rijen) {
  // Without rows the table is not opened at all, so an empty list cannot fail on a locked or
  // missing file.
  if (rijen.empty()) return;
  TKluisTable& t = Table(catalogue);
  auto close = platform::OnExit([&] { t.Close(); });
  WithTableMessage(Format(" Kan tabel: %s niet openen", tableName), [&] {
    CheckWriteFault(tableName);
    OpenTableToWrite(catalogue, tableName);
  });
  // Plain names, not structured bindings: the lambda below captures them,
  // which clang before 16 refuses.
  for (const auto& idEnRij : rijen) {
    // Rows are posted one by one. When one fails, those before it are already written and
    // reported, and those after it are skipped; undoing them takes a transaction around the call.
    const int id = idEnRij.first;
    const TDbRij& rij = idEnRij.second;
    ZYL_ASSERT(id != -1, "UpdateRecord: geen id");
    ZYL_ASSERT(rij.names.size() == rij.values.size(),
               "UpdateRecord: evenveel veldnamen als waarden verwacht");
    WithTableMessage(
        Format(" Kan record met id: %d niet bijwerken in tabel: %s", id, tableName), [&] {
          // The flag for searching again is ignored because Locate looks the id up afresh in
          // either case.
          if (!BewerkGevondenRij(t, [&](bool) { return t.Locate("ID", TFieldValue(int64_t{id})); }))
            throw EZylException(
                Format("Kan record met id: %d niet vinden in tabel: %s", id, tableName));
          WriteFields(t, rij.names, rij.values);
          t.FieldByName("versie").SetAsInteger(dbVersion_);
          t.Post();
          versies_->Geschreven(catalogue, tableName, id, t, rij.names);
        });
    RijGeschreven(tableName, TRijSchrijving::bijwerken, id);
  }
}

void TKluisConnection::EndUpdateBatch() {
  ZYL_ASSERT(batchDiepte_ > 0, "EndUpdateBatch zonder BeginUpdateBatch");
  // Batches nest by counting. An inner end just lowers the depth, and the rows go out when the
  // outermost batch ends.
  if (--batchDiepte_ > 0) return;
  // The rows are taken out of the member before any is written. If writing fails, the remaining
  // ones are dropped with this local list and do not turn up in a later batch.
  std::vector<TUitgesteldeRij> rijen = std::move(uitgesteld_);
  uitgesteld_.clear();
  std::vector<bool> geschreven(rijen.size(), false);
  for (size_t i = 0; i < rijen.size(); ++i) {
    if (geschreven[i]) continue;
    std::vector<std::pair<int, TDbRij>> vanTabel;
    // Gathers the rows of one table, starting at its first row. Rows for tables X, Y, X go out as
    // X with rows 0 and 2, then Y with row 1. Within a table the order is kept, so of two updates
    // to the same id the later one wins.
    for (size_t j = i; j < rijen.size(); ++j)
      if (!geschreven[j] && rijen[j].catalogue == rijen[i].catalogue &&
          rijen[j].tableName == rijen[i].tableName) {
        // Just the field data is moved out. The catalogue and table name of row i are still needed
        // for the comparison and for the call below.
        vanTabel.emplace_back(rijen[j].id, std::move(rijen[j].rij));
        geschreven[j] = true;
      }
    UpdateRecords(rijen[i].catalogue, rijen[i].tableName, vanTabel);
  }
}

int TKluisConnection::DeleteRecord(const std::string& tableName, int catalogue, int id) {
  int deleted = 0;
  WithTableMessage(Format(" Kan geen record verwijderen uit tabel: %s", tableName), [&] {
    CheckWriteFault(tableName);
    if (TKluisTable* t = OpslagTabel(catalogue, tableName)) {
      if (t->Locate("ID", TFieldValue(int64_t{id}))) {
        t->Delete();
        deleted = 1;
      }
      if (deleted == 0)
        throw EZylException(
            Format("Kan record met id: %d niet wissen uit tabel %s", id, tableName));
      // This leaves the lambda, not DeleteRecord, so the deletion is still noted by Gewist below.
      return;
    }
    TPooledQuery q(*this, 20, {SqlName(tableName), id}, catalogue);
    q->ExecSQL();
    deleted = q->RowsAffected();
    if (deleted == 0)
      throw EZylException(Format("Kan record met id: %d niet wissen uit tabel %s", id, tableName));
  });
  Gewist(catalogue, tableName, id);
  return deleted;
}

void TKluisConnection::Gewist(int catalogue, const std::string& tableName, int id) {
  versies_->Vergeet(catalogue, tableName, id);
  // The save's transaction covers zyl2 alone, so a row deleted from zyl1 is not noted for its
  // rollback.
  if (opslag_ != nullptr && catalogue == kZyl2) opslag_->Gewist(tableName, id);
  RijGeschreven(tableName, TRijSchrijving::wissen, id);
}

void TKluisConnection::DeleteById(int id, const std::string& tableName, int catalogue,
                                  const std::string& errorMessage) {
  // Unlike DeleteRecord, this makes the catalogue the current one, and it does so even when the
  // delete fails.
  currentCatalogue_ = catalogue;
  int deleted = 0;
  try {
    if (TKluisTable* t = OpslagTabel(catalogue, tableName)) {
      if (t->Locate("ID", TFieldValue(int64_t{id}))) {
        t->Delete();
        deleted = 1;
      }
    } else {
      // Outside a save the delete runs on the catalogue's shared query. Whatever a caller had open
      // in Query(catalogue) is closed by it, so this must not be called while looping over that
      // query.
      PrepareStatement(20, {SqlName(tableName), id}, catalogue);
      TKluisQuery& q = Query(catalogue);
      auto close = platform::OnExit([&] { q.Close(); });
      q.ExecSQL();
      deleted = q.RowsAffected();
    }
  } catch (const EZylAssertion&) {
    throw;
  } catch (const EZylError& e) {
    // What stopped the delete (a lock, an I/O error) is no missing row: the
    // caller's message is followed by the engine's, whose code is kept.
    throw EZylException(Format(errorMessage, id) + "\n" + e.what(), e.Code(), e.Cause());
  }
  // Raised outside the try, so the handler above cannot catch it and repeat the message.
  // errorMessage needs a place for the id in its format.
  if (deleted == 0) throw EZylException(Format(errorMessage, id));
  Gewist(catalogue, tableName, id);
}

// ---- BLOB fields ----------------------------------------------------------------------

void TKluisConnection::SaveStreamToBlob(TField& field, TStream& stream, bool compressed) {
  if (!field.IsBlob()) {
    ShowPlainMessage("Fout in saveStreamToBlob " + field.FieldName() + " " + FieldClassName(field));
    // Nothing is raised, so a writer goes on with its other fields and posts the row without this
    // value.
    return;
  }
  TMemoryStream encoded;
  EncodeStream(stream, encoded, compressed);
  // Rewinding the source lets the same stream be written once more, which happens when
  // PostWithDrawnId has to draw another id and fills the row again.
  stream.SetPosition(0);
  field.SetAsString(encoded.DataString());
}

std::unique_ptr<TMemoryStream> TKluisConnection::LoadStreamFromBlob(TField& field,
                                                                    bool compressed) {
  ZYL_ASSERT(field.IsBlob(), "LoadStreamFromBlob: " + field.FieldName() + " is geen BLOB-veld");
  auto stored = std::make_unique<TMemoryStream>(field.AsString());
  // The flag has to match the way the field was written: false for the string lists of
  // WriteFields, true for its streams. Nothing here detects the difference.
  if (!compressed) return stored;
  auto decoded = std::make_unique<TMemoryStream>();
  DecodeStream(*stored, *decoded, true);
  // Decoding writes into this stream, so it is set back to the start for the caller to read.
  decoded->SetPosition(0);
  return decoded;
}

// ---- model-facing operations -------------------------------------------------------

void TKluisObjectStore::LoadEenheden(TUnitList& list, TunitFactory& factory) {
  // The loop runs on the shared zyl1 query. The factory called inside it must not prepare another
  // statement on that query, since this would close the rows being read.
  db_.PrepareStatement(11, {SqlName("Eenheid")}, kZyl1);
  TKluisQuery& q = db_.Query(kZyl1);
  auto close = platform::OnExit([&] { q.Close(); });
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    TUnit* unit =
        factory.CreateUnit(q.FieldByName("id").AsInteger(), q.FieldByName("toon").AsBoolean(),
                           static_cast<float>(q.FieldByName("omrekenFactor").AsFloat()),
                           q.FieldByName("dimensie").AsInteger(), q.FieldByName("naam").AsString());
    // The factory may answer null for a row, which is then left out of the list without an error.
    if (unit == nullptr) continue;
    // The ids are taken as stored, without the zyl2 offset, so the origin has to be the program's
    // for IdMatchesOrigin to hold.
    unit->SetOrigin(OriginProgramma);
    list.Add(unit);
  }
}
