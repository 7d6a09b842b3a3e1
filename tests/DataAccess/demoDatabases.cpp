/*
 * Lays out both databases in a fresh folder, fills them with the demo catalogue and counts table
 * rows through an engine session of its own.
 */
#include "demoDatabases.h"

#include <atomic>

#include "DataAccess/zylDatabaseMaker.h"
#include "dataAccessFixture.h"

TDemoDatabases::TDemoDatabases() {
  static std::atomic<int> counter{0};
  session_ = std::make_unique<TKluisSession>();
  session_->SetSessionName("DemoDatabases" + std::to_string(++counter));
  zyl1 = folder / "zyl1";
  zyl2 = folder / "zyl2";
  MakeDatabases(zyl1, zyl2);
  LoadDemoCatalogue(zyl1, zyl2, DemoFolder());
}

// Defaulted here, where TKluisSession is a complete type: the header only declares it forward, and
// the unique_ptr needs its destructor.
TDemoDatabases::~TDemoDatabases() = default;

const std::string& TDemoDatabases::SessionName() const {
  return session_->SessionName();
}

int TDemoDatabases::RowCount(const std::string& folderPath, const std::string& table) {
  TKluisTable t;
  t.SetSessionName(session_->SessionName());
  t.SetDatabaseName(folderPath);
  t.SetTableName(table);
  t.Open();
  const int n = t.RecordCount();
  t.Close();
  return n;
}
