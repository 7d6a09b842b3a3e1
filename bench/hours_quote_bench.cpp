// The hours quote per line (2020) of a generated calculation of 500 lines:
// the demo's hours letter read, its fields filled through a macro handler
// with the preview's rules, the quote body painted at its marker by the
// preview itself (corrected by 120 %), then exported to PDF with the page
// footer. The preview window is made but never shown. Aim: within 2 s on
// two cores.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DataAccess/macroHandlerU.h"
#include "UI/printpreview/printPrevOfferteUrenFormU.h"
#include "bench/demoBank.h"
#include "classes/klantU.h"
#include "documents/ZylhufuRich.h"
#include "documents/macroMerge.h"
#include "documents/pdfRender.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"

namespace {

std::string UrenBrief(const char* naam) {
  std::ifstream in(std::filesystem::path(ZYL_SOURCE_DIR) / "resources/demo/brieven" / naam,
                   std::ios::binary);
  std::stringstream data;
  data << in.rdbuf();
  return data.str();
}

void BM_UrenOfferte500RegelsNaarPdf(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "hours_quote_bench";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  benchsupport::TProjectBank bank;
  // 5 main parts × 10 parts × 10 lines.
  std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 5, 10, 10);
  TKlant lic;
  lic.SetName("Schildersbedrijf De Kwast");
  TMacroSessie sessie;
  sessie.licentieHouder = [&] { return &lic; };
  sessie.zylSoftware = [&] { return &lic; };
  TMacrohandler handler(sessie);
  handler.RegisterAll();
  const std::string deel0 = UrenBrief("offerte-uren.rtf");
  int paginas = 0;
  for (auto _ : state) {
    TprintPrevOfferteUrenForm form;
    form.SetCalc(project->GetCalc());
    form.SetPercentage(120);
    TMacroBronGuard bronnen(handler);
    bronnen.SetKlantSource([&] { return project->GetKlant(); });
    bronnen.SetProjectSource([&] { return project.get(); });
    TMacroList lijst;
    handler.GetAlgemeneMacros(lijst);
    handler.GetProjectMacros(lijst);
    handler.GetKlantMacros(lijst);
    lijst.Add(handler.FindMacroByClass(TOfferteMacro::StaticClass()));
    form.Macros().Clear();
    form.Macros().Add(handler.FindMacroByClass(TOfferteMacro::StaticClass()));
    QTextDocument& doc = *form.Document();
    SetRtfTextQuiet(doc, deel0);
    MergeFields(doc, [&](const QString& code) {
      return PreviewMacroValue(handler, lijst, code, false);
    });
    form.ReplaceMacroMarker(TOfferteMacro::StaticClass(), [&] { form.PaintQuoteLines(); });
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
