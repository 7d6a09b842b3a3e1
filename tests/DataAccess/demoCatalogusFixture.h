// The ground the project tests store their projects on: the data layer on
// the demo catalogue, its lists loaded into a session whose documents folder
// lies in the test's folder, and the user's standard work profile.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/profielU.h"
#include "dataAccessFixture.h"
#include "tests/classes/fakes/StubSessionRoles.h"

class TDemoSessie : public TZylSessionCatalogus,
                    public TStubSessionProjects,
                    public TStubCatalogueChanges {
 public:
  std::string NewCodeFor(const TIDObject&) override { return "code"; }
  std::string GetDocumentenDir() override { return documenten; }
  // Records no price undo steps (the article re-pricing asks for it).
  TUndoFactory* GetUndoFactory() override { return nullptr; }
  // No project is open in the session (the management walks ask).
  int OpenProjectCount() override { return 0; }
  std::string documenten;
};

class TDemoCatalogusTest : public TDataAccessTest {
 protected:
  TDemoCatalogusTest() : TDataAccessTest(true), oldSession_(gSessionRoles), oldData_(gDataStores) {
    gSessionRoles = SessionRolesOf(catalogus);
    catalogus.documenten = folder / "documenten/";
    TKluisDataOptions options;
    options.sessionName = session->SessionName();
    options.drawId = [this] { return next++; };
    options.rijGeschreven = [this](const std::string& tabel, TRijSchrijving soort, int id) {
      if (rijGeschreven) rijGeschreven(tabel, soort, id);
    };
    demoData = std::make_unique<TKluisData>(options);
    gDataStores = StoresOf(*demoData);
    std::string error;
    demoData->Open(zyl1, zyl2, error);
    EXPECT_EQ(error, "");
    catalogus.SetStandaardLengteEenheidId(2);
    LoadCatalogusLijsten(*demoData, catalogus);
    auto standaard = std::make_unique<Tprofiel>(1, true);
    standaard->SetName("Standaard");
    standaard->SetOrigin(OriginGebruiker);
    standaard->SetNeedsSaving(false);
    catalogus.Profielen().AddProfiel(std::move(standaard));
  }
  ~TDemoCatalogusTest() override {
    gDataStores = oldData_;
    demoData.reset();
    gSessionRoles = oldSession_;
  }

  TDemoSessie catalogus;
  std::unique_ptr<TKluisData> demoData;
  // Told of every row the data layer writes, when set.
  std::function<void(const std::string&, TRijSchrijving, int)> rijGeschreven;

 private:
  TSessionRoles oldSession_;
  TDataStores oldData_;
};
