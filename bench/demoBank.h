// The demo catalogue laid out in fresh databases, a data layer opened on
// them and a session with its lists loaded, for the benchmarks that work on
// generated demo projects; and the demo project builder of the data-layer
// tests (linked in from tests/DataAccess/demoProject.cpp, declared there
// the same way).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "bench/benchSupport.h"
#include "classes/btwU.h"
#include "classes/calcU.h"
#include "classes/profielU.h"
#include "dbengine/dataset/sessions.h"

class Tpersoneel;

std::unique_ptr<TProject> MaakDemoProject(TZylSessionCatalogus& session, int hoofddelen,
                                          int delenPerHoofddeel, int regelsPerDeel);
void BoekEnSlaOp(TProject& project, Tpersoneel& personeel, double minuten);

namespace benchsupport {

// The default VAT value of a new installation (21 %), which the program's
// start-up chooses and a new project takes.
inline void KiesStandaardBtw(TZylSessionCatalogus& session) {
  for (int i = 0; i < session.BtwCount(); ++i)
    if (session.GetBtw(i)->GetPercentage() == 21 * MoneyScale) {
      session.SetStandaardBtw(session.GetBtw(i));
      return;
    }
}

class TBenchSessie final : public TZylSessionCatalogus, public TSessionProjects {
 public:
  std::string NewCodeFor(const TIDObject&) override { return "code"; }
  std::string GetDocumentenDir() override { return documenten; }
  // No project is open in the bench's session.
  int OpenProjectCount() override { return 0; }
  TProject* GetOpenProject(int) override { return nullptr; }
  std::string documenten;
};

// Fresh databases, an opened data layer and a loaded session.
struct TProjectBank {
  benchsupport::TFolder folder;
  std::string zyl1 = folder.Dir() + "zyl1";
  std::string zyl2 = folder.Dir() + "zyl2";
  TKluisSession session;
  std::unique_ptr<TKluisData> data;
  std::unique_ptr<TBenchSessie> catalogus;

  TProjectBank() {
    static int n = 0;
    session.SetSessionName("ProjectBench" + std::to_string(++n));
    MakeDatabases(zyl1, zyl2);
    LoadDemoCatalogue(zyl1, zyl2,
                      (std::filesystem::path(ZYL_SOURCE_DIR) / "resources" / "demo").string());
    Open();
  }
  ~TProjectBank() { Close(); }
  void Open() {
    TKluisDataOptions options;
    options.sessionName = session.SessionName();
    std::string error;
    data = OpenDatabase(zyl1, zyl2, error, options);
    if (!error.empty()) std::abort();
    catalogus = std::make_unique<TBenchSessie>();
    catalogus->documenten = folder.Dir();
    gSessionRoles = SessionRolesOf(*catalogus);
    catalogus->SetStandaardLengteEenheidId(2);
    LoadCatalogusLijsten(*data, *catalogus);
    KiesStandaardBtw(*catalogus);
    if (catalogus->Profielen().FindById(1) == nullptr) {
      auto standaard = std::make_unique<Tprofiel>(1, true);
      standaard->SetName("Standaard");
      standaard->SetNeedsSaving(false);
      catalogus->Profielen().AddProfiel(std::move(standaard));
    }
  }
  void Close() {
    gSessionRoles = {};
    catalogus.reset();
    gDataStores = {};
    data.reset();
  }
};

}  // namespace benchsupport
