// One input of the statement fuzzers: a whole SQL text prepared and run against
// a small fixed database (two tables, an index, a memo), with a row limit so a
// runaway join stays small. An input that may change data or structure gets a
// fresh database afterwards, so every input meets the same one. The engine's
// own errors are answers; anything else escaping is a fault, and for the
// execution fuzzer so is a table that no longer verifies after the script.
// Shared by the libFuzzer targets and the regression tests that replay their
// corpora.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "dbengine/sql/exprToken.h"
#include "dbengine/sql/sqlLiterals.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

namespace sqlfuzz {

// T (Name, Qty, Price, Day, Notes) and U (Id primary key, Name), a few rows each.
class TFuzzDatabase {
 public:
  TFuzzDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sqlfuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ::abort();
    folder_ = pattern;
    session_ = std::make_unique<TDataSession>();
    session_->SetPrivateDir(folder_);
    db_ = session_->OpenDatabase("", folder_);
    Make("T",
         {{"Name", kdtString, 20, 0},
          {"Qty", kdtInteger, 0, 0},
          {"Price", kdtFloat, 0, 0},
          {"Day", kdtDate, 0, 0},
          {"Notes", kdtBlob, 0, kstMemo}},
         false);
    Make("U", {{"Id", kdtInteger, 0, 0}, {"Name", kdtString, 10, 0}}, true);
    Fill();
  }
  ~TFuzzDatabase() {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  TDataDirectory* Database() const { return db_; }

 private:
  struct TColumn {
    const char* name;
    uint8_t type, size, subType;
  };
  void Make(const char* name, std::initializer_list<TColumn> columns, bool keyed) {
    TTableCreateArgs a;
    for (const TColumn& c : columns) {
      TFieldDesc d;
      d.SetName(c.name);
      d.SetType(c.type);
      d.SetDeclaredSize(c.size);
      d.SetSubType(c.subType);
      a.fields.push_back(d);
    }
    TIndexDesc primary;
    if (keyed) {
      primary.SetKeyFieldNumber(0, 1);
      primary.Bytes()[TIndexDesc::kKeyFieldCount] = 1;
    }
    a.indexes = {primary};
    TIndexDesc byName;
    byName.SetName("ByName");
    byName.SetKeyFieldNumber(0, keyed ? 2 : 1);
    byName.Bytes()[TIndexDesc::kKeyFieldCount] = 1;
    a.indexes.push_back(byName);
    TDataCursor c(db_);
    c.SetTableName(name);
    c.SetExclusive(true);
    c.CreateTable(a);
  }
  void Fill() {
    const char* names[] = {"Smith", "jones", "Smith", "Åberg", "de Vries"};
    TDataCursor t(db_);
    t.SetTableName("T");
    t.Open();
    std::vector<uint8_t> r(t.RecordBufferSize());
    for (int i = 0; i < 5; ++i) {
      t.InitRecord(r.data());
      uint8_t v[8];
      t.PutField(1, r.data(), names[i]);
      kluis::PutI32(v, 0, i * 7 - 3);
      t.PutField(2, r.data(), i == 2 ? nullptr : v);
      kluis::PutF64(v, 0, 2.5 * i);
      t.PutField(3, r.data(), v);
      kluis::PutI32(v, 0, sqldate::EncodeDayNumber(2004, 2, 1 + i));
      t.PutField(4, r.data(), v);
      t.OpenBlob(5, r.data(), {.mode = bomWrite});
      t.PutBlob(5, r.data(), false, 12, "invoice paid", 0);
      t.AppendRecord(r.data(), false);
    }
    TDataCursor u(db_);
    u.SetTableName("U");
    u.Open();
    std::vector<uint8_t> s(u.RecordBufferSize());
    for (int i = 1; i <= 3; ++i) {
      u.InitRecord(s.data());
      uint8_t v[4];
      kluis::PutI32(v, 0, i * 7 - 3);
      u.PutField(1, s.data(), v);
      u.PutField(2, s.data(), names[i]);
      u.AppendRecord(s.data(), false);
    }
  }
  std::string folder_;
  std::unique_ptr<TDataSession> session_;
  TDataDirectory* db_ = nullptr;
};

inline std::unique_ptr<TFuzzDatabase>& FixtureSlot() {
  static std::unique_ptr<TFuzzDatabase> database;
  return database;
}

inline TFuzzDatabase& Fixture() {
  auto& slot = FixtureSlot();
  if (!slot) slot = std::make_unique<TFuzzDatabase>();
  return *slot;
}

// Runs the whole input as a script on the fixture (one integer parameter
// value is offered); true when it may have changed data or structure. The
// engine's own errors are answers.
inline bool RunScript(std::string_view data) {
  bool readOnly = false;
  try {
    TQueryStatement s(Fixture().Database());
    s.SetMaxRowCount(50);
    s.Prepare(data);
    readOnly = s.ReturnsRows() && !s.HasMoreStatements();
    TFieldDesc d;
    d.SetType(kdtInteger);
    d.UpdateFieldSizes();
    const uint8_t value[] = {1, 4, 0, 0, 0};
    if (TDataCursor* result = s.Execute({1, &d, value})) {
      std::vector<uint8_t> record(result->RecordBufferSize());
      result->SetToBegin();
      for (int i = 0; i < 60 && result->GetNextRecord(record.data()); ++i) {
      }
    }
  } catch (const EKluisEngineError&) {
  } catch (const EKluisConvertError&) {
  }
  return !readOnly;
}

// A fresh fixture for the next input after one that may have changed it,
// also when something escaped it.
class TFreshAfter {
 public:
  ~TFreshAfter() {
    if (changed) FixtureSlot().reset();
  }
  bool changed = true;
};

// One input of the statement fuzzer: the script run.
inline void RunStatementInput(std::string_view data) {
  TFreshAfter fresh;
  fresh.changed = RunScript(data);
}

// One input of the execution fuzzer: the script run, then, when it may have
// changed the database, a transaction it left open rolled back and each of
// the fixture's tables that is still there verified: its records, indexes
// and BLOBs must agree, whatever the statements did to them. Answers the
// table that does not verify, empty when all do.
inline std::string RunCheckedInput(std::string_view data) {
  TFreshAfter fresh;
  fresh.changed = RunScript(data);
  if (!fresh.changed) return {};
  TDataDirectory* db = Fixture().Database();
  try {
    if (db->InTransaction()) db->Rollback();
  } catch (const EKluisEngineError&) {
    return "ROLLBACK of the open transaction failed";
  }
  for (const char* name : {"T", "U"}) {
    if (!db->TableExists(name, false)) continue;  // dropped or renamed
    TDataCursor c(db);
    c.SetTableName(name);
    c.SetExclusive(true);
    try {
      if (!c.RepairTable({.verifyOnly = true}))
        return std::string("table ") + name + " does not verify";
    } catch (const EKluisEngineError& e) {
      // Encrypted by the statements: the password is theirs to know.
      if (e.ErrorCode == KLUIS_NOTSUFFTABLERIGHTS || e.ErrorCode == KLUIS_INVALIDPASSWORD) continue;
      return std::string("table ") + name + ": " + e.what();
    }
  }
  return {};
}

}  // namespace sqlfuzz
