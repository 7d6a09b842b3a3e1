// Fixtures of the data-layer tests: both databases laid out in a fresh
// folder (with or without the demo catalogue), an engine session of the
// test's own, a data layer opened on them with a scriptable id draw, and the
// recording session user interface.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "All/invoerModusAan.h"
#include "All/invoerU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "common/tempFolder.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"
#include "dbengine/dataset/tableDataSet.h"
#include "kluis/kluisError.h"
#include "recordingSessionUI.h"

// The demo catalogue of the source tree.
inline std::string DemoFolder() {
  const char* root = std::getenv("ZYL_TEST_SOURCE");
  return (std::filesystem::path(root != nullptr ? root : ".") / "resources" / "demo").string();
}

// The message of the exception f raises; empty when none.
inline std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::string();
}

class TDataAccessTest : public ::testing::Test {
 protected:
  explicit TDataAccessTest(bool demo = false) {
    static std::atomic<int> counter{0};
    session = std::make_unique<TKluisSession>();
    session->SetSessionName("DataAccessTest" + std::to_string(++counter));
    zyl1 = folder / "zyl1";
    zyl2 = folder / "zyl2";
    MakeDatabases(zyl1, zyl2);
    if (demo) LoadDemoCatalogue(zyl1, zyl2, DemoFolder());
  }
  ~TDataAccessTest() override {
    data.reset();
    session.reset();
  }

  // The data layer on the test's databases; ids drawn from draws first, then
  // counting up from 1000.
  TKluisData& Open() {
    std::string error;
    data = OpenDatabase(zyl1, zyl2, error, Options());
    EXPECT_EQ(error, "");
    return *data;
  }
  // The test's engine session and id draws.
  TKluisDataOptions Options() {
    TKluisDataOptions options;
    options.sessionName = session->SessionName();
    options.drawId = [this] {
      if (draws.empty()) return next++;
      const int id = draws.front();
      draws.pop_front();
      return id;
    };
    return options;
  }

  // A closed table of the test's session.
  std::unique_ptr<TKluisTable> Table(const std::string& folderPath, const std::string& name) {
    auto t = std::make_unique<TKluisTable>();
    t->SetSessionName(session->SessionName());
    t->SetDatabaseName(folderPath);
    t->SetTableName(name);
    return t;
  }
  int RowCount(const std::string& folderPath, const std::string& name) {
    auto t = Table(folderPath, name);
    t->Open();
    const int n = t->RecordCount();
    t->Close();
    return n;
  }

  TTempFolder folder;
  std::string zyl1, zyl2;
  std::unique_ptr<TKluisSession> session;
  std::unique_ptr<TKluisData> data;
  std::deque<int> draws;
  int next = 1000;
  TRecordingSessionUI ui;
};
