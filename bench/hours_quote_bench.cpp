// The hours quote per line (2020) of a generated calculation of 500 lines:
// the demo's hours letter read, its fields filled through a macro handler
// with the preview's rules, the quote body painted at its marker as the
// preview paints it (corrected by 120 %), then exported to PDF with the
// page footer. Aim: within 2 s on two cores.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bench/demoBank.h"
#include "bench/letterBenchSupport.h"
#include "classes/klantU.h"
#include "documents/ZylhufuRich.h"
#include "documents/macroHandlerU.h"
#include "documents/macroMerge.h"
#include "documents/pdfRender.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"

// The preview's writer (UI/printpreview), declared here as the benchmarks
// include nothing from the user interface.
void SchilderUrenOfferte(QTextCursor& at, const TCharAttr& marker, TBaseCalc& calc,
                         float percentage);

namespace {

void BM_UrenOfferte500RegelsNaarPdf(benchmark::State& state) {
  benchsupport::StartOffscreenApp();
  benchsupport::TProjectBank bank;
  // 5 main parts × 10 parts × 10 lines.
  std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 5, 10, 10);
  benchsupport::TDemoMacros macros;
  TMacrohandler& handler = *macros.handler;
  const std::string deel0 = benchsupport::DemoBrief("offerte-uren.rtf");
  int paginas = 0;
  for (auto _ : state) {
    TMacroBronGuard bronnen(handler);
    bronnen.SetKlantSource([&] { return project->GetKlant(); });
    bronnen.SetProjectSource([&] { return project.get(); });
    TMacroList lijst;
    handler.GetAlgemeneMacros(lijst);
    handler.GetProjectMacros(lijst);
    handler.GetKlantMacros(lijst);
    lijst.Add(handler.FindMacroByClass(TOfferteMacro::StaticClass()));
    QTextDocument doc;
    SetRtfTextQuiet(doc, deel0);
    MergeFields(
        doc, [&](const QString& code) { return PreviewMacroValue(handler, lijst, code, false); });
    ReplaceMacroMarker(doc, lijst, TOfferteMacro::StaticClass(),
                       [&](QTextCursor& at, const TCharAttr& marker) {
                         SchilderUrenOfferte(at, marker, *project->GetCalc(), 120);
                       });
    ReleaseMergeMarks(doc, nullptr);
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    TPdfOptions options;
    options.onPage = PageNumberFooter();
    paginas = RenderPdf(doc, out, options);
    if (pdf.size() < 1000) state.SkipWithError("geen PDF");
  }
  state.counters["paginas"] = paginas;
}
BENCHMARK(BM_UrenOfferte500RegelsNaarPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
