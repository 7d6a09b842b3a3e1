// Both databases with the demo catalogue in a fresh folder and an engine
// session of their own, for tests that include the model's headers: those
// and the dataset layer's sessions.h both declare a TNotifyEvent, so the
// session lives behind this header.
#pragma once

#include <memory>
#include <string>

#include "common/tempFolder.h"

class TKluisSession;

class TDemoDatabases {
 public:
  TDemoDatabases();
  ~TDemoDatabases();
  TDemoDatabases(const TDemoDatabases&) = delete;
  TDemoDatabases& operator=(const TDemoDatabases&) = delete;

  const std::string& SessionName() const;
  // The rows of a table of the folder, counted through the test's session.
  int RowCount(const std::string& folder, const std::string& table);

  TTempFolder folder;
  std::string zyl1, zyl2;

 private:
  std::unique_ptr<TKluisSession> session_;
};
