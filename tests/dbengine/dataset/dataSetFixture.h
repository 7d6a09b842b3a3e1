// Helpers for dataset tests: a session of the test's own on a fresh folder,
// tables made through the table dataset, and a small people table with a
// primary key, two secondary indexes, a money field, a date and a memo.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/tempFolder.h"
#include "dbengine/dataset/database.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"
#include "dbengine/dataset/tableDataSet.h"
#include "dbengine/kluisLocks.h"
#include "kluis/kluisError.h"

// The message of the EDatabaseError (or engine error) f raises; empty when none.
inline std::string DataSetError(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.what();
  }
  return std::string();
}

inline uint16_t DataSetEngineCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const EKluisEngineError& e) {
    return e.ErrorCode;
  }
  return 0;
}

class TDataSetTest : public ::testing::Test {
 protected:
  TDataSetTest() {
    kluis::SetFileLockRetries(20, 1);
    static std::atomic<int> counter{0};
    session = std::make_unique<TKluisSession>();
    session->SetSessionName("Test" + std::to_string(++counter));
  }
  ~TDataSetTest() override {
    queries.clear();
    tables.clear();
    session.reset();
    kluis::SetFileLockRetries(0, -1);
  }

  // A closed table dataset of the test's session on folder (the test's own
  // folder when empty).
  TKluisTable& Table(const std::string& name, const std::string& folderPath = std::string()) {
    tables.push_back(std::make_unique<TKluisTable>());
    TKluisTable& t = *tables.back();
    t.SetSessionName(session->SessionName());
    t.SetDatabaseName(folderPath.empty() ? folder.Path() : folderPath);
    t.SetTableName(name);
    return t;
  }

  // A closed query of the test's session on database (the test's folder
  // when empty).
  TKluisQuery& Query(const std::string& sql, const std::string& database = std::string()) {
    queries.push_back(std::make_unique<TKluisQuery>());
    TKluisQuery& q = *queries.back();
    q.SetSessionName(session->SessionName());
    q.SetDatabaseName(database.empty() ? folder.Path() : database);
    q.SetSQL(sql);
    return q;
  }

  // people: Nr (primary key), Naam, Stad, Bedrag (money), Datum, Opmerking
  // (memo), Actief; indexes ByNaam (Naam, case-insensitive) and ByStad
  // (Stad;Naam).
  TKluisTable& MakePeople(const std::string& name = "people") {
    TKluisTable& t = Table(name);
    t.FieldDefs().Add("Nr", ftInteger, 0, true);
    t.FieldDefs().Add("Naam", ftString, 20);
    t.FieldDefs().Add("Stad", ftString, 20);
    t.FieldDefs().Add("Bedrag", ftBCD, 4);
    t.FieldDefs().Add("Datum", ftDate);
    t.FieldDefs().Add("Opmerking", ftMemo);
    t.FieldDefs().Add("Actief", ftBoolean);
    t.IndexDefs().Add("", "Nr", ixPrimary | ixUnique);
    t.IndexDefs().Add("ByNaam", "Naam", ixCaseInsensitive);
    t.IndexDefs().Add("ByStad", "Stad;Naam", 0);
    t.CreateTable();
    return t;
  }

  struct TPerson {
    int nr;
    std::string naam, stad;
  };
  // Appends the people and leaves the table open on the first record.
  void Fill(TKluisTable& t, const std::vector<TPerson>& people) {
    if (!t.Active()) t.Open();
    for (const TPerson& p : people) {
      t.Append();
      t.FieldByName("Nr").SetAsInteger(p.nr);
      t.FieldByName("Naam").SetAsString(p.naam);
      t.FieldByName("Stad").SetAsString(p.stad);
      t.Post();
    }
    t.First();
  }

  // The values of a field over the records, from the first on.
  static std::vector<std::string> Column(TDataSet& ds, const std::string& field) {
    std::vector<std::string> out;
    ds.First();
    while (!ds.Eof()) {
      out.push_back(ds.FieldByName(field).AsString());
      ds.Next();
    }
    return out;
  }

  TTempFolder folder;
  std::unique_ptr<TKluisSession> session;
  std::vector<std::unique_ptr<TKluisTable>> tables;
  std::vector<std::unique_ptr<TKluisQuery>> queries;
};
