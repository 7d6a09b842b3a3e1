// The fixture of the business-record tests: the demo databases, the data
// layer (its extra-info writer recorded) with a test session catalogue as
// the session's look-ups, stored project rows, and rows of a table written
// and read back as texts.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classes/projectU.h"
#include "dataAccessFixture.h"
#include "testSessionCatalogus.h"

// The data layer with the extra-info writer recorded (the customer's row
// names it after every write) and projects made without photo handler.
class TBusinessRecordsData : public TKluisData {
 public:
  TBusinessRecordsData(TKluisDataOptions options, std::vector<int>& log)
      : TKluisData(std::move(options)), log_(log) {}
  void SaveExtraInfo(TNamedIdObject& obj) override { log_.push_back(obj.GetID()); }
  std::unique_ptr<TProjectFotoHandler> NewProjectFotoHandler(TProject&) override { return nullptr; }

 private:
  std::vector<int>& log_;
};

class TBusinessRecordsTest : public TDataAccessTest {
 protected:
  TBusinessRecordsTest() : TDataAccessTest(true), oldSession_(gSessionRoles) {
    gSessionRoles = SessionRolesOf(catalogus);
  }
  ~TBusinessRecordsTest() override {
    projecten.clear();
    data.reset();
    gDataStores = {};
    gSessionRoles = oldSession_;
  }

  TKluisData& Open() {
    auto d = std::make_unique<TBusinessRecordsData>(Options(), extraInfo);
    records_ = d.get();
    gDataStores = StoresOf(*d);
    std::string error;
    d->Open(zyl1, zyl2, error);
    EXPECT_EQ(error, "");
    data = std::move(d);
    return *data;
  }

  // A project row with code, description and customer name, and a light
  // project object standing for it (owned by the fixture).
  TProject& StoredProject(const std::string& code) {
    int id = -1;
    data->InsertRecord(kZyl2, "project", {"code", "omschrijving", "klNaam", "archief"},
                       {code, "Werk " + code, "Klant " + code, false}, id);
    auto p = std::make_unique<TEmptyProject>();
    p->SetID(id);
    p->SetCode(code);
    p->SetNeedsSaving(false);
    projecten.push_back(std::move(p));
    return *projecten.back();
  }

  // Appends a row with the columns given as texts.
  void AddRow(const std::string& folderPath, const std::string& name,
              const std::map<std::string, std::string>& values) {
    auto t = Table(folderPath, name);
    t->Open();
    t->Append();
    for (const auto& [column, value] : values)
      t->FieldByName(column).SetAsString(value);
    t->Post();
    t->Close();
  }
  // Every row as column -> text, in the table's order.
  std::vector<std::map<std::string, std::string>> Rows(const std::string& folderPath,
                                                       const std::string& name,
                                                       const std::vector<std::string>& columns) {
    std::vector<std::map<std::string, std::string>> rows;
    auto t = Table(folderPath, name);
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

  TTestSessionCatalogus catalogus;
  std::vector<std::unique_ptr<TProject>> projecten;
  std::vector<int> extraInfo;

 private:
  TSessionRoles oldSession_;
  TBusinessRecordsData* records_ = nullptr;
};
