// Loading the whole catalogue into a session, as the start-up does, with a
// generated catalogue of 10,000 program articles with their prices on top of
// the demo catalogue: every list, the prices with their hash, the articles
// with their references, sorting and the article hash.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "dbengine/dataset/sessions.h"
#include "tests/DataAccess/catalogusRijen.h"
#include "tests/DataAccess/testSessionCatalogus.h"
#include "tests/common/tempFolder.h"

namespace {

constexpr int kArtikelen = 10000;

// The databases, laid out once for the whole run.
struct TCatalogusBank {
  TTempFolder folder;
  std::string zyl1 = (std::filesystem::path(folder.Path()) / "zyl1").string();
  std::string zyl2 = (std::filesystem::path(folder.Path()) / "zyl2").string();
  TKluisSession session;
  std::unique_ptr<TKluisData> data;

  TCatalogusBank() {
    session.SetSessionName("CatalogusBench");
    MakeDatabases(zyl1, zyl2);
    LoadDemoCatalogue(zyl1, zyl2,
                      (std::filesystem::path(ZYL_SOURCE_DIR) / "resources" / "demo").string());
    AppendGegenereerdeArtikelen(session.SessionName(), zyl1, 10000, kArtikelen, false);
    TKluisDataOptions options;
    options.sessionName = session.SessionName();
    std::string error;
    data = OpenDatabase(zyl1, zyl2, error, options);
    if (!error.empty()) std::abort();
  }
};

TCatalogusBank& Bank() {
  static TCatalogusBank bank;
  return bank;
}

void BM_LoadCatalogusMet10000Artikelen(benchmark::State& state) {
  TCatalogusBank& bank = Bank();
  for (auto _ : state) {
    TTestSessionCatalogus catalogus;
    gSessionData = &catalogus;
    catalogus.SetStandaardLengteEenheidId(2);
    LoadCatalogusLijsten(*bank.data, catalogus);
    benchmark::DoNotOptimize(catalogus.ArtikelCount());
    if (catalogus.ArtikelCount() != kArtikelen + 7) state.SkipWithError("artikelen ontbreken");
    gSessionData = nullptr;
  }
}
BENCHMARK(BM_LoadCatalogusMet10000Artikelen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
