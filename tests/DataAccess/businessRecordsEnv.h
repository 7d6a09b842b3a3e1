// The engine side of the business-record tests' fixture, apart because the
// model's headers and the dataset layer both name a TNotifyEvent: this
// header and its file include no header of either.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// Both databases with the demo catalogue in a fresh folder and an engine
// session of the test's own.
class TBusinessRecordsEnv {
 public:
  TBusinessRecordsEnv();
  ~TBusinessRecordsEnv();
  TBusinessRecordsEnv(const TBusinessRecordsEnv&) = delete;
  TBusinessRecordsEnv& operator=(const TBusinessRecordsEnv&) = delete;

  const std::string& Zyl1() const;
  const std::string& Zyl2() const;
  std::string SessionName() const;
  int RowCount(const std::string& folder, const std::string& table);
  // Appends a row with the columns given as texts.
  void AddRow(const std::string& folder, const std::string& table,
              const std::map<std::string, std::string>& values);
  // Every row as column -> text, in the table's order.
  std::vector<std::map<std::string, std::string>> Rows(const std::string& folder,
                                                       const std::string& table,
                                                       const std::vector<std::string>& columns);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
