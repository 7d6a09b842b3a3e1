// The document layer on about ten pages of painted tables: a quotation-like
// table of 600 rows (description, quantity, unit, price, amount) painted as
// tab-stop paragraphs, the document written as RTF, read back, and rendered
// to PDF. Aims: PDF within 2 s, RTF read and write within 0.2 s each, on two
// cores (run under `taskset -c 0,1`). Offscreen; no window.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>
#include <memory>
#include <string>

#include "All/zylMoney.h"
#include "documents/pdfRender.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "documents/rtfTablePainter.h"
#include "documents/rtfWriter.h"

namespace {

constexpr int kRows = 600;

QGuiApplication& BenchApp() {
  static int argc = 1;
  static char name[] = "documents_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QGuiApplication(argc, argv);
  }();
  return *app;
}

// A letter head, then the table painted at the end of the document.
std::unique_ptr<QTextDocument> PaintedDocument() {
  auto doc = std::make_unique<QTextDocument>();
  PrepareDocument(*doc);
  QTextCursor(doc.get()).insertText(QString::fromUtf8("Offerte schilderwerk, Dorpsstraat 12"));
  TRtfTablePainter painter(doc.get());
  painter.Init(
      {"Omschrijving", "Aantal", "Eenheid", "Prijs", "Bedrag"}, {false, false, false, true, true},
      {40 * MoneyScale, 12 * MoneyScale, 12 * MoneyScale, 17 * MoneyScale, 19 * MoneyScale});
  painter.SetColAlignments({taLeftJustify, taRightJustify, taCenter, taLeftJustify, taLeftJustify});
  painter.SetDecimalCols({false, false, false, true, true});
  for (int i = 1; i <= kRows; ++i) {
    const std::string n = std::to_string(i);
    painter.AddRow({"Kozijn " + n + " gronden, tussenlakken en aflakken in RAL 9010 hoogglans",
                    std::to_string(i % 17 + 1) + ",5", "m\u00b2", "12,35",
                    std::to_string(i * 13 % 9000 + 10) + ",75"});
  }
  painter.Paint();
  return doc;
}

void BM_PaintTable(benchmark::State& state) {
  BenchApp();
  for (auto _ : state) {
    auto doc = PaintedDocument();
    benchmark::DoNotOptimize(doc->blockCount());
  }
}
BENCHMARK(BM_PaintTable)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State& state) {
  BenchApp();
  const auto doc = PaintedDocument();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string rtf = WriteRtf(*doc);
    bytes = rtf.size();
    benchmark::DoNotOptimize(rtf.data());
  }
  state.counters["rtf_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

void BM_ReadRtf(benchmark::State& state) {
  BenchApp();
  const std::string rtf = WriteRtf(*PaintedDocument());
  for (auto _ : state) {
    QTextDocument doc;
    ReadRtf(doc, rtf);
    benchmark::DoNotOptimize(doc.blockCount());
  }
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_RenderPdf(benchmark::State& state) {
  BenchApp();
  const auto doc = PaintedDocument();
  int pages = 0;
  qsizetype bytes = 0;
  for (auto _ : state) {
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    pages = RenderPdf(*doc, out);
    bytes = pdf.size();
  }
  state.counters["pages"] = pages;
  state.counters["pdf_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_RenderPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
