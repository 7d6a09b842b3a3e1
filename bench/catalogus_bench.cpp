// Loading the whole catalogue into a session, as the start-up does, with a
// generated catalogue of 10,000 program articles with their prices on top of
// the demo catalogue: every list, the prices with their hash, the articles
// with their references, sorting and the article hash.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "bench/benchSupport.h"

namespace {

constexpr int kArtikelen = 10000;

class TBenchCatalogus final : public TZylSessionCatalogus, public TSessionProjects {
 public:
  std::string NewCodeFor(const TIDObject&) override { return "code"; }
  std::string GetDocumentenDir() override { return "/tmp/"; }
  // No project is open in the bench's session.
  int OpenProjectCount() override { return 0; }
  TProject* GetOpenProject(int) override { return nullptr; }
};

// The demo catalogue's text with the generated articles (paint of group 120,
// each with its own price) added as sections of their own.
void SchrijfDemoMetArtikelen(const std::filesystem::path& demo) {
  std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DIR) / "resources" / "demo", demo,
                        std::filesystem::copy_options::recursive);
  std::ofstream out(demo / "zyl1.txt", std::ios::app);
  out << "\n[artPrijs]\nid | inkoop | percVerkoop | Prijsdatum | progID | toon | versie\n";
  for (int id = 10000; id < 10000 + kArtikelen; ++id)
    out << id << " | " << 1 + id % 100 << ".25 | 30 | 20260101 | " << id << " | True | 4\n";
  out << "\n[Artikel]\nid | code | GlansID | houtzwaarte | ArtikelGroepID | NAAM | PRODUCENTID | "
         "progID | toon | prijs | verpSoort | verpSize | verpEenh\n";
  for (int id = 10000; id < 10000 + kArtikelen; ++id)
    out << id << " | G" << id << " | 3 | 0 | 120 | Grondverf " << id << " | 1 | " << id
        << " | True | " << id << " | 1 | 2.5 | 6\n";
}

// The databases, laid out once for the whole run.
struct TCatalogusBank {
  benchsupport::TFolder folder;
  std::unique_ptr<TKluisData> data;

  TCatalogusBank() {
    const std::filesystem::path root = folder.Dir();
    SchrijfDemoMetArtikelen(root / "demo");
    MakeDatabases((root / "zyl1").string(), (root / "zyl2").string());
    LoadDemoCatalogue((root / "zyl1").string(), (root / "zyl2").string(), (root / "demo").string());
    std::string error;
    data = OpenDatabase((root / "zyl1").string(), (root / "zyl2").string(), error);
    if (!error.empty()) throw std::runtime_error(error);
  }
};

TCatalogusBank& Bank() {
  static TCatalogusBank bank;
  return bank;
}

void BM_LoadCatalogusMet10000Artikelen(benchmark::State& state) {
  TCatalogusBank& bank = Bank();
  for (auto _ : state) {
    TBenchCatalogus catalogus;
    gSessionRoles = SessionRolesOf(catalogus);
    catalogus.SetStandaardLengteEenheidId(2);
    LoadCatalogusLijsten(*bank.data, catalogus);
    benchmark::DoNotOptimize(catalogus.ArtikelCount());
    if (catalogus.ArtikelCount() != kArtikelen + 7) state.SkipWithError("artikelen ontbreken");
    gSessionRoles = {};
  }
}
BENCHMARK(BM_LoadCatalogusMet10000Artikelen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
