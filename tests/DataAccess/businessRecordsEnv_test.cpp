// The engine side of the business-record tests' fixture.
#include <atomic>

#include "businessRecordsEnv.h"
#include "dataAccessFixture.h"

// Members are destroyed in reverse order, so the session goes before the folder that holds the
// databases it worked on. Keep folder declared first.
struct TBusinessRecordsEnv::Impl {
  TTempFolder folder;
  std::string zyl1, zyl2;
  std::unique_ptr<TKluisSession> session;

  std::unique_ptr<TKluisTable> Table(const std::string& folderPath, const std::string& name) {
    return SessionTable(*session, folderPath, name);
  }
};

TBusinessRecordsEnv::TBusinessRecordsEnv() : impl_(std::make_unique<Impl>()) {
  // Shared by all environments in the process, so each session gets its own name:
  // BusinessRecordsTest1 for the first, BusinessRecordsTest2 for the next.
  static std::atomic<int> counter{0};
  impl_->session = std::make_unique<TKluisSession>();
  impl_->session->SetSessionName("BusinessRecordsTest" + std::to_string(++counter));
  impl_->zyl1 = (std::filesystem::path(impl_->folder.Path()) / "zyl1").string();
  impl_->zyl2 = (std::filesystem::path(impl_->folder.Path()) / "zyl2").string();
  // The databases have to be made before the demo catalogue can be loaded into them.
  MakeDatabases(impl_->zyl1, impl_->zyl2);
  LoadDemoCatalogue(impl_->zyl1, impl_->zyl2, DemoFolder());
}

// Defaulted here and not in the header, because unique_ptr can delete an Impl only where its type
// is complete.
TBusinessRecordsEnv::~TBusinessRecordsEnv() = default;

const std::string& TBusinessRecordsEnv::Zyl1() const {
  return impl_->zyl1;
}
const std::string& TBusinessRecordsEnv::Zyl2() const {
  return impl_->zyl2;
}
std::string TBusinessRecordsEnv::SessionName() const {
  return impl_->session->SessionName();
}

int TBusinessRecordsEnv::RowCount(const std::string& folder, const std::string& table) {
  auto t = impl_->Table(folder, table);
  t->Open();
  const int n = t->RecordCount();
  t->Close();
  return n;
}

// Reads only the named columns. Inside a row the map sorts by column name, while the vector keeps
// the order in which the table was walked.
std::vector<std::map<std::string, std::string>> TBusinessRecordsEnv::Rows(
    const std::string& folder, const std::string& table, const std::vector<std::string>& columns) {
  std::vector<std::map<std::string, std::string>> rows;
  auto t = impl_->Table(folder, table);
  t->Open();
  for (t->First(); !t->Eof(); t->Next()) {
    std::map<std::string, std::string> row;
    for (const std::string& c : columns)
      row[c] = t->FieldByName(c).AsString();
    rows.push_back(row);
  }
  t->Close();
  return rows;
}

void TBusinessRecordsEnv::AddRow(const std::string& folder, const std::string& table,
                                 const std::map<std::string, std::string>& values) {
  auto t = impl_->Table(folder, table);
  t->Open();
  t->Append();
  for (const auto& [column, value] : values)
    t->FieldByName(column).SetAsString(value);
  // Post stores the appended row, so it has to come after the last field is set and before Close.
  t->Post();
  t->Close();
}
