// Helpers for cursor tests: a database in a fresh folder, table definitions
// made of fields and indexes in a few lines, and typed access to the fields
// of a record buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisLocks.h"
#include "dbengine/tableFixture.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisTableMaintenance.h"

// A database in a fresh folder and cursors on it.
class TCursorFixture {
 public:
  // File-level locks give up after a few short attempts while a test runs.
  TCursorFixture() : session(std::make_unique<TDataSession>()) {
    kluis::SetFileLockRetries(20, 1);
    db = session->OpenDatabase("", folder.Dir());
  }
  // The database in another fixture's folder (another process's view of it).
  explicit TCursorFixture(const std::string& dir) : TCursorFixture() {
    db = session->OpenDatabase("", dir);
  }
  ~TCursorFixture() {
    cursors.clear();
    session.reset();
    kluis::SetFileLockRetries(0, -1);
  }
  void Create(const std::string& name, TTableCreateArgs args) {
    TDataCursor c(db);
    c.SetTableName(name);
    c.SetExclusive(true);
    TTableMaintenance(c).CreateTable(args);
  }
  TDataCursor& Open(const std::string& name, bool exclusive = false) {
    cursors.push_back(std::make_unique<TDataCursor>(db));
    TDataCursor& c = *cursors.back();
    c.SetTableName(name);
    c.SetExclusive(exclusive);
    c.Open();
    return c;
  }
  void CloseAll() { cursors.clear(); }

  TTempFolder folder;
  std::unique_ptr<TDataSession> session;
  TDataDirectory* db;
  std::vector<std::unique_ptr<TDataCursor>> cursors;
};

// Typed field access on a cursor's record buffer.
class TRow {
 public:
  explicit TRow(TDataCursor& c) : cursor_(c), bytes_(c.RecordBufferSize(), 0) {}
  uint8_t* data() { return bytes_.data(); }
  void Init() { cursor_.InitRecord(bytes_.data()); }
  void SetInt(int position, int32_t v) {
    uint8_t b[4];
    kluis::PutI32(b, 0, v);
    cursor_.PutField(position, bytes_.data(), b);
  }
  void SetText(int position, const std::string& s) {
    cursor_.PutField(position, bytes_.data(), s.c_str());
  }
  void SetNull(int position) { cursor_.PutField(position, bytes_.data(), nullptr); }
  int32_t Int(int position) const {
    uint8_t b[8] = {};
    cursor_.GetField(position, bytes_.data(), b);
    return kluis::GetI32(b, 0);
  }
  bool IsNull(int position) const { return cursor_.GetField(position, bytes_.data(), nullptr); }
  std::string Text(int position) const {
    std::vector<char> b(300, 0);
    cursor_.GetField(position, bytes_.data(), b.data());
    return std::string(b.data());
  }

 private:
  TDataCursor& cursor_;
  std::vector<uint8_t> bytes_;
};

// The integer in field 1 of every record the cursor shows, in its order
// (walked backwards when asked, the result still first to last).
inline std::vector<int> Ids(TDataCursor& c, bool backward = false) {
  std::vector<int> out;
  TRow r(c);
  if (backward) {
    c.SetToEnd();
    while (c.GetPriorRecord(r.data()))
      out.insert(out.begin(), r.Int(1));
  } else {
    c.SetToBegin();
    while (c.GetNextRecord(r.data()))
      out.push_back(r.Int(1));
  }
  return out;
}
