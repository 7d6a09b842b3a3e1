// Letters filled from macros: what the resolver gives per kind of macro
// (text, rich text, the logo as a picture, nothing for an unknown code), and
// a table macro's marker painted at every place, also where two macros share
// it, in each marker's own font. And what a preview puts in a field.
#include "documents/macroMerge.h"

#include <QBuffer>
#include <QImage>

#include "DataAccess/dataThreadsU.h"
#include "classes/klantU.h"
#include "docTestApp.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "documents/rtfTablePainter.h"

namespace {

using ::testing::ElementsAre;

// A macro with a rich-text value, as the project's extra info.
class TRijkeMacro : public TBaseMacro {
  ZYL_CLASS(TRijkeMacro, TBaseMacro)
 public:
  std::string GetValue() override { return "{\\rtf1\\ansi \\b Vet\\b0  en gewoon}"; }
  bool IsRtf() const override { return true; }
};

std::string MacroVeldRtf(const char* code) {
  return std::string("{\\field{\\*\\fldinst MERGEFIELD ") + code + "}{\\fldrslt " + code + "}}";
}

class MacroMerge : public DocTest {
 protected:
  MacroMerge() {
    auto add = [&](TBaseMacro* m, const char* code) {
      m->SetMacroCode(code);
      lijst.Add(m);
    };
    add(new TPrjVerbruikRegels, "prjVerbrRgls");
    add(new TPrjUrenRegels, "prjUrenRgls");
    add(new TRijkeMacro, "extra info");
    auto* klant = new TNAWNaamMacro;
    add(klant, "klNaam");
    klant->SetBron([this] { return &naam; });
    naam.SetName("Bakker");
    auto* logo = new TLogoMacro;
    add(logo, "licBedrijfslogo");
    TLogoData data;
    data.bytes = RedPng(40, 20).toStdString();
    data.classId = kBitmapClassId;
    data.breedte = 2.54;
    TLogoLevering levering;
    levering.laad = [data](int, TLogoCallback cb) { cb(data); };
    logo->LoadLogo(levering, 1);

    ReadRtf(doc,
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f0\\fs20 "
            "Klant " +
                MacroVeldRtf("KLNAAM") + "\\par Verbruik " + MacroVeldRtf("prjVerbrRgls") +
                "\\par \\f1\\fs28\\b Uren " + MacroVeldRtf("prjUrenRgls") +
                "\\b0\\f0\\fs20\\par Info " + MacroVeldRtf("\"extra info\"") + "\\par Logo " +
                MacroVeldRtf("licBedrijfslogo") + "\\par Onbekend " + MacroVeldRtf("nietBestaand") +
                "\\par}");
  }
  TKlant naam;
  TMacroListO lijst;
  QTextDocument doc;
};

TEST_F(MacroMerge, EachKindOfMacroFillsItsField) {
  EXPECT_EQ(MergeFields(doc, MacroResolver(lijst)), 5);
  const QString text = doc.toPlainText();
  EXPECT_TRUE(text.contains("Klant Bakker")) << text.toStdString();
  EXPECT_TRUE(text.contains("Info Vet en gewoon")) << text.toStdString();
  EXPECT_TRUE(text.contains("Verbruik &*****&")) << text.toStdString();

  bool vet = false;
  int logos = 0;
  QString onbekend;
  for (const TDocRun& run : DocumentRuns(doc)) {
    if (run.text == "Vet") vet = run.format.fontWeight() >= QFont::Bold;
    if (run.format.isImageFormat()) {
      ++logos;
      // 2.54 cm wide at 576 twips a centimetre, the picture's own proportions.
      EXPECT_EQ(PictureWidthTwips(run.format.toImageFormat()), 1463);
      EXPECT_EQ(PictureHeightTwips(run.format.toImageFormat()), 732);
    }
    if (FieldKindOf(run.format) == TDocFieldKind::Merge && !IsFilledField(run.format))
      onbekend = FieldCodeOf(run.format);
  }
  EXPECT_TRUE(vet);
  EXPECT_EQ(logos, 1);
  EXPECT_EQ(onbekend, "nietBestaand");  // an unknown code stays a field
}

TEST_F(MacroMerge, ATableMarkerIsPaintedWhereverAMacroOfItsClassPutIt) {
  MergeFields(doc, MacroResolver(lijst));
  std::vector<double> sizes;
  const int painted = ReplaceMacroMarker(doc, lijst, TPrjVerbruikRegels::StaticClass(),
                                         [&](QTextCursor& at, const TCharAttr& marker) {
                                           sizes.push_back(marker.fontSize);
                                           TRtfTablePainter painter(&doc);
                                           ApplyCharAttrToPainter(painter, marker, doc);
                                           painter.AddRow({"verfregel", "12,50"});
                                           painter.SetCursor(at);
                                           painter.Paint();
                                         });
  // The hours field carries the consumption marker too.
  EXPECT_EQ(painted, 2);
  EXPECT_THAT(sizes, ElementsAre(10, 14));
  EXPECT_FALSE(doc.toPlainText().contains("&*****&"));
  EXPECT_EQ(doc.toPlainText().count("verfregel"), 2);

  // A list without the class paints nothing.
  int calls = 0;
  auto count = [&](QTextCursor&, const TCharAttr&) { ++calls; };
  EXPECT_EQ(ReplaceMacroMarker(doc, lijst, TMeetStaatmacro::StaticClass(), count), 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(MacroMerge, ALogoThatDoesNotComeLeavesNothing) {
  auto* logo = static_cast<TLogoMacro*>(TMacrohandler::FindMacroIn(lijst, "licBedrijfslogo"));
  TLogoLevering stil;
  stil.laad = [](int, TLogoCallback) {};
  stil.wacht = [](const std::function<bool()>& klaar, std::chrono::milliseconds) {
    return klaar();
  };
  logo->LoadLogo(stil, 1);
  const TMergeValue value = MacroMergeValue(*logo);
  EXPECT_EQ(value.kind, TMergeValue::TKind::Text);
  EXPECT_EQ(value.text, "");
}

}  // namespace

namespace {

// What a preview puts in a field, with a handler of its own: the codes the
// handler knows, the ones the preview offers, rich text and the logo at 576
// twips a centimetre, shown only while the documents show the logo.
TEST(PreviewMacroValue, EachCaseOfAField) {
  DocTestApp();
  TKlant lic;
  lic.SetName("Schildersbedrijf De Kwast");
  TMacroSessie sessie;
  sessie.licentieHouder = [&] { return &lic; };
  sessie.zylSoftware = [&] { return &lic; };
  int geladen = 0;
  sessie.logo.laad = [&](int, TLogoCallback cb) {
    ++geladen;
    TLogoData data;
    data.bytes = RedPng(200, 100).toStdString();
    data.classId = kBitmapClassId;
    data.breedte = 4.0;
    cb(data);
  };
  TMacrohandler handler(sessie);
  handler.RegisterAll();
  auto* rijk = new TRijkeMacro;
  rijk->SetMacroCode("rijk");
  handler.AddMacroObject(rijk);
  TMacroList aangeboden;
  aangeboden.Add(handler.FindMacro("licNaam"));
  aangeboden.Add(rijk);

  using K = TMergeValue::TKind;
  struct Case {
    const char* code;
    bool logo;
    K kind;
    std::string text;
  } cases[] = {
      {"bestaatNiet", true, K::Unchanged, ""},
      {"LICNAAM", true, K::Text, "Schildersbedrijf De Kwast"},  // trimmed, any case
      {"klNaam", true, K::Text, ""},  // known, but this preview does not offer it
      {"rijk", true, K::RichText, rijk->GetValue()},
      {"licBedrijfslogo", false, K::Text, ""},
  };
  for (const Case& c : cases) {
    const TMergeValue v = PreviewMacroValue(handler, aangeboden, c.code, c.logo);
    EXPECT_EQ(v.kind, c.kind) << c.code;
    EXPECT_EQ(v.text, c.text) << c.code;
  }
  const int voor = geladen;
  const TMergeValue logo = PreviewMacroValue(handler, aangeboden, "licBedrijfslogo", true);
  EXPECT_EQ(geladen, voor + 1);  // loaded again, so a logo stored since shows
  ASSERT_EQ(logo.kind, K::Picture);
  EXPECT_EQ(logo.widthTwips, 2304);
  EXPECT_EQ(logo.heightTwips, 1152);
}

}  // namespace
