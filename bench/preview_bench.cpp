// The demo quotation letter as its project preview fills it: both parts read
// from the demo catalogue, every field filled for the demo project through
// the macro handler with the preview's macro list, the merge marks released,
// the document laid out for the editor's screen (the editor's own painting
// is left out: the benchmarks use no widgets),
// then exported to PDF with the page footer. Aim: within 1 s on two cores.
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

namespace {

void BM_DemoOfferteInVoorbeeldEnPdf(benchmark::State& state) {
  benchsupport::StartOffscreenApp();
  benchsupport::TProjectBank bank;
  std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 2, 2, 2);
  benchsupport::TDemoMacros macros;
  TMacrohandler& handler = *macros.handler;
  const std::string deel0 = benchsupport::DemoBrief("offerte.rtf");
  const std::string deel1 = benchsupport::DemoBrief("voorwaarden.rtf");
  QTextDocument doc;
  QTextDocument tweede;
  for (auto _ : state) {
    TMacroBronGuard bronnen(handler);
    bronnen.SetKlantSource([&] { return project->GetKlant(); });
    bronnen.SetProjectSource([&] { return project.get(); });
    TMacroList lijst;
    handler.GetAlgemeneMacros(lijst);
    handler.GetProjectMacros(lijst);
    handler.GetKlantMacros(lijst);
    SetRtfTextQuiet(doc, deel0);
    SetRtfTextQuiet(tweede, deel1);
    MergeFields(
        doc, [&](const QString& code) { return PreviewMacroValue(handler, lijst, code, false); });
    ReleaseMergeMarks(doc, nullptr);
    LayOutForScreen(doc);
    QGuiApplication::processEvents();
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    TPdfOptions options;
    options.onPage = PageNumberFooter();
    benchmark::DoNotOptimize(RenderPdf(doc, out, options));
    if (pdf.size() < 1000) state.SkipWithError("geen PDF");
  }
}
BENCHMARK(BM_DemoOfferteInVoorbeeldEnPdf)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
