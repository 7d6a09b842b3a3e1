// The measurement statement and the week consumption print as their
// previews fill them: the demo letter read, every field merged for the
// project, the statement or the consumption tables painted at the letter's
// marker, the merge marks released and the document exported to PDF. The
// statement is that of a generated calculation of 500 lines; the week print
// that of a project with 10,000 bookings over two years. Aim: within 2 s
// each on two cores.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bench/demoBank.h"
#include "bench/letterBenchSupport.h"
#include "classes/artikelU.h"
#include "classes/klantU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/verbruikU.h"
#include "documents/ZylhufuRich.h"
#include "documents/macroHandlerU.h"
#include "documents/macroMerge.h"
#include "documents/pdfRender.h"
#include "documents/rtfDocument.h"

// The previews' painting routines, linked in from the print-preview library
// (declared there the same way: a benchmark includes no user-interface
// header).
enum class TVerbruikPrint { Lijst, PerWeek, PerMaand };
void SchilderMeetstaat(QTextCursor& at, const TCharAttr& marker, TBaseCalc& calc, bool overzicht);
void SchilderProjectVerbruik(QTextCursor& at, const TCharAttr& marker, TProject& project,
                             TVerbruikPrint print, int keuze);

namespace {

// Fills the letter for the project, paints at the marker of the class and
// renders the PDF; answers its size.
qint64 VulEnPdf(TMacrohandler& handler, TProject& project, const std::string& brief, TClass marker,
                const TMarkerPaint& paint) {
  TMacroBronGuard bronnen(handler);
  bronnen.SetKlantSource([&] { return project.GetKlant(); });
  bronnen.SetProjectSource([&] { return &project; });
  TMacroList lijst;
  handler.GetAlgemeneMacros(lijst);
  handler.GetProjectMacros(lijst);
  handler.GetKlantMacros(lijst);
  handler.GetMeetstaatMacros(lijst);
  QTextDocument doc;
  SetRtfTextQuiet(doc, brief);
  MergeFields(doc,
              [&](const QString& code) { return PreviewMacroValue(handler, lijst, code, false); });
  if (ReplaceMacroMarker(doc, lijst, marker, paint) != 1) return 0;
  ReleaseMergeMarks(doc, nullptr);
  QByteArray pdf;
  QBuffer out(&pdf);
  out.open(QIODevice::WriteOnly);
  TPdfOptions options;
  options.onPage = PageNumberFooter();
  RenderPdf(doc, out, options);
  return pdf.size();
}

void BM_MeetstaatVan500Regels(benchmark::State& state) {
  benchsupport::StartOffscreenApp();
  benchsupport::TProjectBank bank;
  std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 5, 10, 10);
  benchsupport::TDemoMacros macros;
  const std::string brief = benchsupport::DemoBrief("meetstaat.rtf");
  for (auto _ : state) {
    const qint64 grootte =
        VulEnPdf(*macros.handler, *project, brief, TMeetStaatmacro::StaticClass(),
                 [&](QTextCursor& at, const TCharAttr& marker) {
                   SchilderMeetstaat(at, marker, *project->GetCalc(), false);
                 });
    if (grootte < 10000) state.SkipWithError("geen meetstaat");
  }
}
BENCHMARK(BM_MeetstaatVan500Regels)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VerbruikPerWeekVan10000Boekingen(benchmark::State& state) {
  benchsupport::StartOffscreenApp();
  benchsupport::TProjectBank bank;
  std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 1, 1, 1);
  std::vector<std::unique_ptr<Tpersoneel>> personeel;
  for (int i = 0; i < 8; ++i) {
    personeel.push_back(std::make_unique<Tpersoneel>(900 + i, true));
    personeel.back()->SetName("Schilder " + std::to_string(i + 1));
    personeel.back()->SetUurloonInkoop((25 + i) * MoneyScale);
  }
  TArtikel* artikelen[] = {bank.catalogus->GetArtikelById(301),
                           bank.catalogus->GetArtikelById(302)};
  TOrder* order = project->GetOrder();
  order->BeginUpdate();
  const TDateTime begin = EncodeDate(2025, 1, 6);
  // Two years of working days: hours mostly, articles and general costs too.
  for (int i = 0; i < 10000; ++i) {
    const TDateTime dag = begin + (i * 730) / 10000;
    TBaseVerbruik* v = nullptr;
    if (i % 10 < 7) {
      auto* uren = new TVerbruikPersoneel();
      uren->SetPersoneel(personeel[i % personeel.size()].get());
      uren->SetTijd(60 + 15 * (i % 24));
      v = uren;
    } else if (i % 10 < 9) {
      auto* artikel = new TVerbruikArtikel();
      artikel->SetArtikel(artikelen[i % 2]);
      artikel->SetAantal(0.5 + i % 5);
      artikel->SetKleurNr(i % 3 == 0 ? "RAL9010" : "RAL7016");
      v = artikel;
    } else {
      auto* kosten = new TVerbruikAlgemeen();
      kosten->SetOmschrijving("Steiger " + std::to_string(i));
      kosten->SetKostenPerEenheid(0, (50 + i % 40) * MoneyScale);
      v = kosten;
    }
    v->SetDatum(dag);
    order->AddVerbruik(v, false);
  }
  order->EndUpdate();
  benchsupport::TDemoMacros macros;
  const std::string brief = benchsupport::DemoBrief("verbruik.rtf");
  for (auto _ : state) {
    const qint64 grootte =
        VulEnPdf(*macros.handler, *project, brief, TPrjVerbruikRegels::StaticClass(),
                 [&](QTextCursor& at, const TCharAttr& marker) {
                   SchilderProjectVerbruik(at, marker, *project, TVerbruikPrint::PerWeek, 0);
                 });
    if (grootte < 10000) state.SkipWithError("geen weekoverzicht");
  }
}
BENCHMARK(BM_VerbruikPerWeekVan10000Boekingen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
