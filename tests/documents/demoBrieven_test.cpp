// The demo letters as a preview fills them: read from the demo catalogue,
// every field filled for the demo project from the macro registry, the table
// markers painted in their own font, and rendered to PDF, which poppler's
// tools read back. And each demo letter is stable from its second round
// through the RTF writer and reader.
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "DataAccess/demoCatalogusFixture.h"
#include "DataAccess/demoProject.h"
#include "DataAccess/zylSessionNawU.h"
#include "classes/briefU.h"
#include "classes/calcU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "common/demoBriefIds.h"
#include "docTestApp.h"
#include "documents/ZylhufuRich.h"
#include "documents/macroHandlerU.h"
#include "documents/macroMerge.h"
#include "documents/pdfRender.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "documents/rtfTablePainter.h"
#include "documents/rtfWriter.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char kDemoBriefFormulier = 0;
const TFormClassInfo* DemoFormulier() {
  return reinterpret_cast<const TFormClassInfo*>(&kDemoBriefFormulier);
}

// A table in the marker's place, in the marker's font.
void PaintDemoTable(QTextDocument& doc, QTextCursor& at, const TCharAttr& marker,
                    const std::vector<std::vector<std::string>>& rows) {
  TRtfTablePainter painter(&doc);
  ApplyCharAttrToPainter(painter, marker, doc);
  painter.Init({"Omschrijving", "Bedrag"}, {false, true}, {70 * MoneyScale, 30 * MoneyScale});
  for (const auto& row : rows)
    painter.AddRow(row);
  painter.SetCursor(at);
  painter.Paint();
}

class DemoBrieven : public TDemoCatalogusTest {
 protected:
  DemoBrieven() {
    DocTestApp();
    RegisterBriefKlassen();
    for (int id : kDemoBriefEditors)
      ui.formClasses[id] = DemoFormulier();
    for (int id : kDemoBriefViewers)
      ui.formClasses[id] = DemoFormulier();
    lic.SetName("Schildersbedrijf De Kwast");
    lic.SetStraat("Verfstraat 1");
    lic.SetPostcode("1000 AA");
    lic.SetPlaats("Kwastdorp");
    lic.SetTelefoon("010-1234567");
    lic.SetRekeningnummer("NL91BANK0123456789");
    TMacroSessie sessie;
    sessie.licentieHouder = [this] { return &lic; };
    sessie.zylSoftware = [this] { return &zyl; };
    macros = std::make_unique<TMacrohandler>(sessie);
    macros->RegisterAll();
    for (int i = 0; i < macros->MacroCount(); ++i)
      alle.Add(macros->GetMacro(i));
  }

  std::string Pdf(const std::string& naam) { return folder / (naam + ".pdf"); }

  TLicentieHouder lic;
  TZylSoftware zyl;
  std::unique_ptr<TMacrohandler> macros;
  TMacroList alle;
};

TEST_F(DemoBrieven, EveryDemoLetterIsFilledForTheDemoProjectAndPrinted) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus);
  project->StoreAllTotals();
  const TMoney totaal = project->GetCalc()->GetTotaalExclBtw(1);
  // The project's one invoice, for the whole amount.
  auto* factuur = new TFactuur();
  factuur->SetPrefix("F");
  factuur->SetCodeInt(2024017);
  factuur->SetOmschrijving("Schilderwerk woning DEMO");
  project->GetFactuurHandler()->AddFactuur(factuur, false);
  factuur->SetPercentage(100, true);
  ASSERT_NE(factuur->GetBedrag(1, 1), 0);

  TBriefHandler brieven;
  brieven.load();
  int gedrukt = 0;
  for (int i = 0; i < brieven.Count(); ++i) {
    TBrief* brief = brieven.Get(i);
    if (brief->GetID() < 0) continue;  // the built-in letter has no template
    SCOPED_TRACE(brief->GetMenuNaam());
    for (int deel = 0; deel < brief->GetPartCount(); ++deel) {
      if (brief->GetTekst(deel).empty()) continue;
      QTextDocument doc;
      ReadRtf(doc, brief->GetTekst(deel));
      {
        TMacroBronGuard bronnen(*macros);
        bronnen.SetKlantSource([&] { return project->GetKlant(); });
        bronnen.SetProjectSource([&] { return project.get(); });
        bronnen.SetFactuurSource([&] { return factuur; });
        EXPECT_GT(MergeFields(doc, MacroResolver(alle)), 0);
        ReplaceMacroMarker(doc, alle, TOfferteMacro::StaticClass(),
                           [&](QTextCursor& at, const TCharAttr& marker) {
                             PaintDemoTable(doc, at, marker,
                                            {{project->GetOmschrijving(), MoneyToStr(totaal)},
                                             {"Totaal excl. BTW", MoneyToStr(totaal)}});
                           });
        ReplaceMacroMarker(doc, alle, TFactuurOverzichtMacro::StaticClass(),
                           [&](QTextCursor& at, const TCharAttr& marker) {
                             PaintDemoTable(doc, at, marker,
                                            {{factuur->GetCode(), factuur->GetBedragTekst(1, 1)}});
                           });
      }
      ReleaseMergeMarks(doc, nullptr);
      const std::string pdf = Pdf(Format("brief%d-%d", brief->GetID(), deel));
      ASSERT_GT(RenderPdf(doc, QString::fromStdString(pdf)), 0);
      ++gedrukt;

      const std::string text = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
      EXPECT_THAT(text, HasSubstr("Schildersbedrijf De Kwast"));
      for (const char* spoor : {"MERGEFIELD", "licNaam", "klVnAn", "projectcode", "FctNr",
                                "Offerteregels", "#@@@@@#", "FctOverz", "TFactuurOverzichtMacro"})
        EXPECT_THAT(text, Not(HasSubstr(spoor))) << spoor;
      if (deel == 0) {
        EXPECT_THAT(text, HasSubstr("Verfstraat 1"));
        EXPECT_THAT(text, HasSubstr(DateToDMYText(Today())));
      }
      // The customer list, the staff list, the time sheets and the winter
      // letter are about no project.
      if (deel == 0 && Is<TProjectBrief>(brief)) {
        EXPECT_THAT(text, HasSubstr(project->GetCode()));
        EXPECT_THAT(text, HasSubstr(project->GetOmschrijving()));
      }
      if (Is<TOfferteBrief>(brief) && deel == 0) {
        EXPECT_THAT(text, HasSubstr("de Bakker"));
        EXPECT_THAT(text, HasSubstr(project->GetKlant()->GetPlaats()));
        EXPECT_THAT(text, HasSubstr("Totaal excl. BTW"));
        EXPECT_THAT(text, HasSubstr(MoneyToStr(totaal)));
      }
      // The invoice on the basis of the quote and the older partial invoice
      // (previews 2004 and 2045, the rows' ids) get their running number
      // and their lines from their own previews.
      const bool eigenVoorbeeld = brief->GetID() == 2004 || brief->GetID() == 2045;
      if (Is<TFactuurBrief>(brief)) {
        if (!eigenVoorbeeld) {
          EXPECT_THAT(text, HasSubstr(factuur->GetCode()));
        }
        EXPECT_THAT(text, HasSubstr("NL91BANK0123456789"));
      }
      // A time-and-material invoice's amounts are its painted summary.
      if (Is<TFactuurBrief>(brief) && !Is<TRegieFactuurBrief>(brief) &&
          !Is<TRegieFactuurUitgebreidBrief>(brief) && !eigenVoorbeeld) {
        EXPECT_THAT(text, HasSubstr(factuur->GetBedragTekst(1, 1)));
        EXPECT_THAT(text, HasSubstr(factuur->GetBedragTekstDuizendtallen(0, 0)));
        EXPECT_THAT(text, HasSubstr("BTW (21 %)"));
        EXPECT_THAT(text, HasSubstr("€"));
      }

      // The first page, drawn, is not blank.
      const std::string png = folder / Format("brief%d-%d", brief->GetID(), deel);
      PopplerTool("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile",
                               QString::fromStdString(pdf), QString::fromStdString(png)});
      QImage image(QString::fromStdString(png + ".png"));
      ASSERT_FALSE(image.isNull());
      int dark = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 128) ++dark;
      EXPECT_GT(dark, 50);
    }
  }
  // The quotation and the three hours quotes (two parts each), the invoice, the two
  // measurement statements, the three consumption prints and the quotation's
  // articles; the customer list, the staff list and the three time sheets;
  // both work orders, the extra/less-work order, both delivery notes and the
  // winter letter; the part, single and extra-work invoices, the two
  // time-and-material invoices, the reminder, the three hours lists, the
  // remarks and the invoices overview; the older partial invoice; the hours
  // still to do and both results lists.
  EXPECT_EQ(gedrukt, 60);
  // The preview's sources went back to the handler's own.
  EXPECT_EQ(macros->FindMacro("klNaam")->GetBron(), macros->GetKlant());
}

TEST_F(DemoBrieven, EveryDemoLetterIsStableFromItsSecondRound) {
  for (const char* naam :
       {"offerte.rtf",     "voorwaarden.rtf", "factuur.rtf",          "offerte-uren.rtf",
        "meetstaat.rtf",   "verbruik.rtf",    "offerteArtikelen.rtf", "klanten.rtf",
        "personeel.rtf",   "weekstaat.rtf",   "factuur-meerwerk.rtf", "factuur-regie.rtf",
        "aanmaning.rtf",   "uren-extern.rtf", "opmerkingen.rtf",      "facturen-overzicht.rtf",
        "urenTeDoen.rtf",  "resultaten.rtf",  "resultaten-klant.rtf", "projecten.rtf",
        "projectregel.rtf"}) {
    SCOPED_TRACE(naam);
    std::ifstream in(std::filesystem::path(DemoFolder()) / "brieven" / naam, std::ios::binary);
    std::ostringstream bron;
    bron << in.rdbuf();
    QTextDocument eerste;
    ReadRtf(eerste, bron.str());
    const std::string ronde1 = WriteRtf(eerste);
    QTextDocument tweede;
    ReadRtf(tweede, ronde1);
    const std::string ronde2 = WriteRtf(tweede);
    QTextDocument derde;
    ReadRtf(derde, ronde2);
    EXPECT_EQ(WriteRtf(derde), ronde2);
    EXPECT_EQ(ronde2, ronde1);
    // The fields are still fields, with their codes.
    int velden = 0;
    for (const TDocRun& run : DocumentRuns(derde))
      if (FieldKindOf(run.format) == TDocFieldKind::Merge) ++velden;
    EXPECT_GT(velden, 0);
  }
}

// A letter's closing is printed on the page of its signature, wherever the
// text before it ends: each demo letter that closes is filled up line by
// line until its closing has stood at the foot of a page.
TEST_F(DemoBrieven, EveryClosingIsPrintedWithItsSignature) {
  int afgesloten = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(DemoFolder()) / "brieven")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bron;
    bron << in.rdbuf();
    QTextDocument brief;
    ReadRtf(brief, bron.str());
    if (brief.find(QStringLiteral("Met vriendelijke groet")).isNull()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++afgesloten;
    // The page of a paragraph's first line in the print copy.
    auto pagina = [](const QTextDocument& doc, const QTextBlock& b) {
      const QTextLine regel = b.layout()->lineAt(0);
      const double y =
          doc.documentLayout()->blockBoundingRect(b).top() + regel.y() + regel.height() / 2;
      return static_cast<int>(y / doc.pageSize().height());
    };
    for (int regels = 0; regels < 70; ++regels) {
      std::unique_ptr<QTextDocument> doc(brief.clone());
      QTextCursor at = doc->find(QStringLiteral("Met vriendelijke groet"));
      at.movePosition(QTextCursor::StartOfBlock);
      at.movePosition(QTextCursor::PreviousCharacter);
      for (int i = 0; i < regels; ++i) {
        at.insertBlock(QTextBlockFormat());
        at.insertText(QStringLiteral("regel %1").arg(i));
      }
      std::unique_ptr<QTextDocument> afdruk = PrintLayout(*doc);
      afdruk->documentLayout()->documentSize();
      const QTextBlock groet = afdruk->find(QStringLiteral("Met vriendelijke groet")).block();
      QTextBlock naam = groet.next();
      while (naam.isValid() && naam.text().trimmed().isEmpty())
        naam = naam.next();
      ASSERT_TRUE(naam.isValid());
      ASSERT_EQ(pagina(*afdruk, naam), pagina(*afdruk, groet))
          << regels << " lines before the closing: '" << naam.text().toStdString()
          << "' is printed apart from it";
    }
  }
  EXPECT_GE(afgesloten, 5);
}

}  // namespace
