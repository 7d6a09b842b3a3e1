// The fixture of the business-record tests: the demo databases, the data
// layer (its extra-info writer recorded) with a test session catalogue as
// the session's look-ups, stored project rows, and the rows of a table read
// back.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataAccess/kluisData.h"
#include "businessRecordsEnv.h"
#include "classes/projectU.h"
#include "errorOf.h"
#include "recordingSessionUI.h"
#include "testSessionCatalogus.h"

// The data layer with the extra-info writer recorded (the customer's row
// names it after every write), projects made without photo handler and the
// hour lists' projects from the fixture (the projects' own rows are not under
// test here).
class TBusinessRecordsData : public TKluisData {
 public:
  TBusinessRecordsData(TKluisDataOptions options, std::vector<int>& log)
      : TKluisData(std::move(options)), log_(log) {}
  void SaveExtraInfo(TNamedIdObject& obj) override { log_.push_back(obj.GetID()); }
  std::unique_ptr<TProjectFotoHandler> NewProjectFotoHandler(TProject&) override { return nullptr; }
  // The hour lists' projects: light copies of the stored projects given.
  void LoadUrenProjecten(TProjectListO& list) override {
    for (const TProject* p : urenProjecten) {
      auto* k = new TEmptyProject();
      k->SetID(p->GetID());
      k->SetCode(p->GetCode());
      list.Add(k);
    }
  }
  std::vector<const TProject*> urenProjecten;

 private:
  std::vector<int>& log_;
};

class TBusinessRecordsTest : public ::testing::Test {
 protected:
  TBusinessRecordsTest() : oldSession_(gSessionData) { gSessionData = &catalogus; }
  ~TBusinessRecordsTest() override {
    projecten.clear();
    data.reset();
    gZylData = nullptr;
    gSessionData = oldSession_;
  }

  // Ids are drawn counting up from 1000.
  TKluisData& Open() {
    TKluisDataOptions options;
    options.sessionName = env.SessionName();
    options.drawId = [this] { return next++; };
    auto d = std::make_unique<TBusinessRecordsData>(options, extraInfo);
    records_ = d.get();
    gZylData = d.get();
    std::string error;
    d->Open(env.Zyl1(), env.Zyl2(), error);
    data = std::move(d);
    EXPECT_EQ(error, "");
    return *data;
  }

  // A project row with code, description and customer name, and a light
  // project object standing for it (owned by the fixture).
  TProject& StoredProject(const std::string& code) {
    int id = -1;
    data->InsertRecord(kZyl2, "project", {"code", "omschrijving", "klNaam"},
                       {code, "Werk " + code, "Klant " + code}, id);
    auto p = std::make_unique<TEmptyProject>();
    p->SetID(id);
    p->SetCode(code);
    p->SetNeedsSaving(false);
    records_->urenProjecten.push_back(p.get());
    projecten.push_back(std::move(p));
    return *projecten.back();
  }

  TBusinessRecordsEnv env;
  TRecordingSessionUI ui;
  TTestSessionCatalogus catalogus;
  std::unique_ptr<TKluisData> data;
  std::vector<std::unique_ptr<TProject>> projecten;
  std::vector<int> extraInfo;
  int next = 1000;

 private:
  TBaseSessionData* oldSession_;
  TBusinessRecordsData* records_ = nullptr;
};
