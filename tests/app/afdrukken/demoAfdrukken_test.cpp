// Every letter of the demo catalogue printed to PDF through its own preview,
// as the program's letter menu starts it, from one project that has every
// kind of line (area only, length only, counted and measured loose
// operations, hours and articles on the operations, surcharges, a discount,
// enough lines for several pages), bookings of hours, articles and general
// costs in several weeks and months on the work order and the extra work,
// and invoices of each kind. Each PDF is read back with pdftotext's word
// boxes and must read as a person expects: no word past the right or bottom
// margin, no two words on top of each other, every value of a table under
// its own header, no header word broken. The PDFs and their pages as PNG
// stay in the build folder (afdrukken/) for a person to look through.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "All/dateRangeU.h"
#include "All/widgets/qtTestApp.h"
#include "DataAccess/sessionInstallFixture.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/brieven/menuInitU.h"
#include "UI/formRegistryU.h"
#include "UI/printpreview/printPreViewBaseFormU.h"
#include "UI/printpreview/printPreViewFormU.h"
#include "UI/printpreview/printPrevProjectDocumentenU.h"
#include "UI/printpreview/printPrevVerbruikFormU.h"
#include "UI/settings/licentieHouderFormU.h"
#include "UI/uiTestSupport.h"
#include "UI/weekstaat/core/weekstaatOpbouwU.h"
#include "UI/weekstaat/printPrevWeekstaatFormU.h"
#include "app/palentorProgram.h"
#include "classes/briefU.h"
#include "classes/calcU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/gewerktU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "demoProject.h"
#include "documents/docTestApp.h"
#include "pageCheck.h"
#include "volProject.h"

namespace fs = std::filesystem;

namespace {

#ifndef ZYL_AFDRUK_DIR
#define ZYL_AFDRUK_DIR "afdrukken"
#endif

// The painter at the desk: every preview is printed to PDF and closed, every
// question before it answered as a painter would (VAT shown, everybody
// chosen, all bookings included, the proposed percentage); the documents
// printed are kept with their PDF.
class TAfdrukker : public TModalRunner {
 public:
  TAfdrukker() { previous_ = SetModalRunner(this); }
  ~TAfdrukker() override { SetModalRunner(previous_); }

  struct TAfdruk {
    std::string pdf;
    std::unique_ptr<QTextDocument> doc;
  };

  static QPushButton* Knop(QDialog& form, const char* tekst) {
    for (QPushButton* knop : form.findChildren<QPushButton*>())
      if (knop->text() == QString::fromUtf8(tekst)) return knop;
    return nullptr;
  }

  // Where the PDFs go (the build folder's afdrukken/ unless said).
  void Map(const std::string& map) {
    map_ = map;
    fs::create_directories(map_);
  }
  void Naam(const std::string& naam) {
    naam_ = naam;
    teller_ = 0;
  }
  std::vector<TAfdruk>& Afdrukken() { return afdrukken_; }
  std::vector<std::string> gezien;

  int RunModal(QDialog& form) override {
    gezien.push_back(form.windowTitle().toStdString());
    form.setResult(0);
    form.show();
    QApplication::processEvents();
    if (auto* preview = dynamic_cast<TPrintPreviewBaseForm*>(&form)) {
      const std::string pdf =
          map_ + "/" + naam_ + (teller_ == 0 ? "" : "-" + std::to_string(teller_)) + ".pdf";
      ++teller_;
      preview->ExportPdf(pdf);
      afdrukken_.push_back({pdf, std::unique_ptr<QTextDocument>(preview->Document()->clone())});
      preview->SetModified(false);
      preview->Actie("actSluit")->trigger();
    } else if (auto* btw = dynamic_cast<TAskBTWForm*>(&form)) {
      btw->BtwBox()->setChecked(true);
      btw->OkButton()->click();
    } else if (auto* kies = dynamic_cast<TKiesIDobjectenForm*>(&form)) {
      kies->btnAllRight->click();
      kies->btnOk->click();
    } else if (auto* keuze = dynamic_cast<TKiesVerbruikMeerwerkForm*>(&form)) {
      keuze->Option(2)->setChecked(true);
      keuze->OkAction()->trigger();
    } else if (QPushButton* print = Knop(form, "Print")) {
      // A window of results or hours to do: worked out, then printed.
      if (QPushButton* start = Knop(form, "Start")) start->click();
      EXPECT_TRUE(QTest::qWaitFor([print] { return print->isEnabled(); }, 20000));
      print->click();
      form.done(mrOk);
    } else {
      form.accept();
    }
    QApplication::processEvents();
    if (form.isVisible()) form.done(0);
    return form.result();
  }

 private:
  TModalRunner* previous_;
  std::string map_ = ZYL_AFDRUK_DIR;
  std::string naam_;
  int teller_ = 0;
  std::vector<TAfdruk> afdrukken_;
};

class DemoAfdrukken : public TSessionInstallTest {
 protected:
  DemoAfdrukken() {
    TestApp();
    RegisterPalentorForms();
    TZylSession& s = Create();
    // The letters name their real previews.
    for (int id : kDemoBriefViewers)
      ui->formClasses[id] = FindFormClass(id);
    for (int id : kDemoBriefEditors)
      ui->formClasses[id] = FindFormClass(id);
    s.Initialize();
    // The first use's e-mail address; the company's details are the test's.
    ui->answers["AskEmail"] = mrOk;
    ui->adres = "kwast@example.org";
    s.GetLicentieHouder();
    fs::create_directories(ZYL_AFDRUK_DIR);
  }

  // The company's details typed into their dialog, as the painter does.
  void VulBedrijfsgegevens() {
    TScriptedRunner runner;
    runner.Then([](QDialog& d) {
      auto& f = static_cast<TLicentieHouderForm&>(d);
      for (const auto& [key, tekst] : kBedrijf) {
        QTest::mouseClick(f.Veld(key), Qt::LeftButton);
        QTest::keyClicks(f.Veld(key), QString::fromUtf8(tekst));
      }
      QTest::mouseClick(f.OkButton(), Qt::LeftButton);
    });
    TLicentieHouderForm form;
    ASSERT_EQ(form.ExecuteBedrijfsgegevens(false), mrOk);
  }

  // The objects the letter is printed for: every invoice a letter of its
  // kind prints, the quick calculations for their quotes, else the project.
  static std::vector<TIDObject*> Voor(TBrief& brief, TVolProject& vol) {
    if (Is<TRegieFactuurBrief>(&brief) || Is<TRegieFactuurUitgebreidBrief>(&brief))
      return {vol.regie};
    if (Is<TOfferteFactuurBriefOld>(&brief)) return {vol.factuur};
    if (Is<TAanmaningBrief>(&brief))
      return {vol.factuur, vol.meerwerk, vol.regie, vol.enkeleFactuur, vol.restFactuur};
    if (Is<TFactuurBrief>(&brief))
      return {vol.factuur, vol.meerwerk, vol.enkeleFactuur, vol.restFactuur};
    if (brief.GetViewerForm() == FindFormClass(2022)) return {vol.snelUren.get()};
    if (brief.GetViewerForm() == FindFormClass(2023)) return {vol.snelPrijs.get()};
    return {vol.project.get()};
  }

  // Prints the demo letter through its preview, as the letter menu starts
  // it, for each object it is printed for; the projects list and the
  // invoices list from their lists.
  static void Druk(TBrief& brief, TVolProject& vol, TAfdrukker& afdrukker) {
    const std::string naam = std::to_string(brief.GetID()) + "-" + brief.GetMenuNaam();
    if (brief.GetID() == 1) {
      afdrukker.Naam(naam);
      auto form = CreateFormOfClass(FindFormClass(1006), nullptr);
      auto* lijst = dynamic_cast<TProjectenLijstPrinter*>(form.get());
      ASSERT_NE(lijst, nullptr);
      TProjectList projecten;
      projecten.Add(vol.project.get());
      projecten.Add(vol.snelUren.get());
      lijst->ExecuteProjecten(projecten);
    } else if (const char* venster = Venster(brief)) {
      // The results and the hours to do are printed from their windows.
      afdrukker.Naam(naam);
      ExecuteFormByName(venster, nullptr);
    } else if (auto* weekstaat = dynamic_cast<TprintPrevBaseWeekstaatForm*>(
                   CreateFormOfClass(brief.GetViewerForm(), nullptr).release())) {
      // A time sheet of the weeks booked, as the time-sheet wizard's last
      // step shows it: the hours grouped by its kind.
      std::unique_ptr<TprintPrevBaseWeekstaatForm> form(weekstaat);
      afdrukker.Naam(naam);
      TGewerktListO rijen;
      std::unique_ptr<TBaseVerbruikList> boekingen = vol.project->GetOrder()->MaakVerbruikLijst();
      for (TBaseVerbruik* v : *boekingen)
        if (auto* u = dynamic_cast<TVerbruikPersoneel*>(v))
          rijen.Add(new TGewerkt(u->GetPersoneel(), vol.project.get(), u->GetDatum(),
                                 MinutenNaarUren(u->GetTijd()), 0));
      TGroupByPersProjTijdVakO groep;
      GroepeerUren(rijen, form->Soort(), groep);
      TDateRange periode;
      periode.SetRange(EncodeDate(2026, 3, 1), EncodeDate(2026, 4, 30));
      form->Execute(&brief, &groep, &periode);
    } else if (Is<TFacturenOverzichtBrief>(&brief)) {
      afdrukker.Naam(naam);
      auto form =
          CreateFormOfClass(FindFormClassByName("TprintPrevFacturenOverzichtForm"), nullptr);
      auto* lijst = dynamic_cast<TFacturenLijstPrinter*>(form.get());
      ASSERT_NE(lijst, nullptr);
      TFactuurList facturen;
      for (TFactuur* f : vol.facturen)
        facturen.Add(f);
      lijst->ExecuteFacturen(facturen);
    } else {
      const std::vector<TIDObject*> objecten = Voor(brief, vol);
      for (TIDObject* object : objecten) {
        afdrukker.Naam(objecten.size() == 1 ? naam : naam + "-" + object->GetCode());
        RunBriefPreview(brief, object, nullptr);
      }
    }
  }

  // The window a management letter is printed from; nullptr for others.
  static const char* Venster(TBrief& brief) {
    const std::pair<int, const char*> vensters[] = {{2033, "TprjOverzUrenTeDoenForm"},
                                                    {2035, "TProjectResultatenForm"},
                                                    {2036, "TProjectResultatenGroupByKlantForm"}};
    for (const auto& [viewer, naam] : vensters)
      if (brief.GetViewerForm() == FindFormClass(viewer)) return naam;
    return nullptr;
  }

  // The invoices and their reminder, the list of invoices and the list of
  // customers, the full quote, the measurement statement, the quick quotes,
  // the results and the time sheets: every value of their tables stands
  // under its header as its column aligns it.
  static bool WaardenOnderKoppen(TBrief& brief) {
    if (Is<TFactuurBrief>(&brief) || Is<TFacturenOverzichtBrief>(&brief) ||
        brief.GetViewerForm() == FindFormClassByName("TPrintPreviewKlantenForm") ||
        dynamic_cast<TprintPrevBaseWeekstaatForm*>(
            CreateFormOfClass(brief.GetViewerForm(), nullptr).get()) != nullptr)
      return true;
    for (int viewer : {2001, 2017, 2022, 2023, 2035, 2036})
      if (brief.GetViewerForm() == FindFormClass(viewer)) return true;
    return false;
  }

  // The faults of every document printed for the letter; its pages kept as
  // PNG beside the PDF.
  std::vector<std::string> Controleer(TAfdrukker& afdrukker, bool valuesUnderHeaders) {
    std::vector<std::string> fouten;
    for (auto& afdruk : afdrukker.Afdrukken()) {
      PopplerTool("pdftoppm",
                  {"-png", "-r", "60", QString::fromStdString(afdruk.pdf),
                   QString::fromStdString(afdruk.pdf.substr(0, afdruk.pdf.size() - 4))});
      for (const std::string& fout : PageFaults(*afdruk.doc, afdruk.pdf, valuesUnderHeaders))
        fouten.push_back(fs::path(afdruk.pdf).filename().string() + " " + fout);
      for (const std::string& fout : FigureFaults(*afdruk.doc, afdruk.pdf))
        fouten.push_back(fs::path(afdruk.pdf).filename().string() + " " + fout);
    }
    return fouten;
  }

  // The PDF's text with every run of blanks and line ends one blank.
  static std::string PdfTekst(const std::string& pdf) {
    return QString::fromStdString(PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"}))
        .simplified()
        .toStdString();
  }

  // The codes of the company's details that the letter's template asks for.
  static std::set<std::string> LicVelden(TBrief& brief) {
    static const QRegularExpression veld(QStringLiteral("MERGEFIELD\\s+(lic\\w+)"));
    std::set<std::string> codes;
    for (int i = 0; i < brief.GetPartCount(); ++i) {
      const QString rtf = QString::fromStdString(brief.GetTekst(i));
      for (auto it = veld.globalMatch(rtf); it.hasNext();)
        codes.insert(it.next().captured(1).toStdString());
    }
    return codes;
  }

  // Whether the template prints a caption or text with a company detail
  // only when it is given (a field's \b or \f switch).
  static bool MetOnderschrift(TBrief& brief) {
    static const QRegularExpression schakelaar(
        QStringLiteral("MERGEFIELD\\s+lic\\w+\\s+\\\\\\\\[bf]"));
    for (int i = 0; i < brief.GetPartCount(); ++i)
      if (QString::fromStdString(brief.GetTekst(i)).contains(schakelaar)) return true;
    return false;
  }

  // What the painter types, by the key of userData.ini, and where the
  // letters' fields print it.
  static constexpr std::pair<const char*, const char*> kBedrijf[] = {
      {"naam", "Schildersbedrijf De Kwast"},
      {"straat", "Verfstraat 1"},
      {"postcode", "3511 AB"},
      {"plaats", "Utrecht"},
      {"telefoon", "030-1234567"},
      {"mobiel", "06-12345678"},
      {"btwnummer", "NL123456782B01"},
      {"kvkNummer", "30123456"},
      {"rekeningnummer", "NL91ABNA0417164300"}};
  static const std::map<std::string, std::string>& Gedrukt() {
    // The place in capitals, as a new installation's settings want it.
    static const std::map<std::string, std::string> gedrukt = {
        {"licNaam", "Schildersbedrijf De Kwast"},
        {"licStraat", "Verfstraat 1"},
        {"licPostcode", "3511 AB"},
        {"licPlaats", "UTRECHT"},
        {"licTelefoon", "Telefoon 030-1234567"},
        {"licMobiel", "06-12345678"},
        {"licEmail", "kwast@example.org"},
        {"licBtwnummer", "BTW-nummer NL123456782B01"},
        {"licKvkNummer", "KvK-nummer 30123456"},
        {"licReknr", "op rekening NL91ABNA0417164300"}};
    return gedrukt;
  }
};

TEST_F(DemoAfdrukken, EveryDemoLetterPrintsEveryValueReadablyUnderItsHeader) {
  VulBedrijfsgegevens();
  TVolProject vol = MaakVolProject(ZylSession());
  TProject& project = *vol.project;
  // A contact on the site without a phone number.
  project.SetContactpersoonTel("");

  std::map<std::string, std::vector<std::string>> fouten;
  int gedrukt = 0;
  std::set<int> gezien;
  TBriefHandler& brieven = ZylSession().Brieven();
  for (int i = 0; i < brieven.Count(); ++i) {
    TBrief* brief = brieven.Get(i);
    if (brief->GetID() < 0 || brief->GetID() == 5 || !gezien.insert(brief->GetID()).second)
      continue;
    const std::string naam = std::to_string(brief->GetID()) + "-" + brief->GetMenuNaam();
    SCOPED_TRACE(naam);
    TAfdrukker afdrukker;
    Druk(*brief, vol, afdrukker);
    EXPECT_FALSE(afdrukker.Afdrukken().empty())
        << "nothing printed; windows: " << ::testing::PrintToString(afdrukker.gezien);
    gedrukt += static_cast<int>(afdrukker.Afdrukken().size());
    std::vector<std::string> f = Controleer(afdrukker, WaardenOnderKoppen(*brief));
    // The plain quote boxes each building part's heading, the quotation's
    // articles their header.
    const std::pair<int, const char*> omlijnd[] = {{2002, "Bouwdeel:"},
                                                   {2013, "Artikel\tverbruik"}};
    for (const auto& [viewer, begin] : omlijnd)
      if (brief->GetViewerForm() == FindFormClass(viewer))
        for (const auto& afdruk : afdrukker.Afdrukken())
          for (const std::string& fout :
               UnruledParagraphs(*afdruk.doc, afdruk.pdf, QString::fromUtf8(begin)))
            f.push_back(fs::path(afdruk.pdf).filename().string() + " " + fout);
    const std::set<std::string> lic = LicVelden(*brief);
    for (const auto& afdruk : afdrukker.Afdrukken()) {
      const std::string tekst = PdfTekst(afdruk.pdf);
      const std::string pdf = fs::path(afdruk.pdf).filename().string();
      // The sender and the company's numbers where the letter's fields ask
      // for them.
      for (const std::string& code : lic)
        if (const auto it = Gedrukt().find(code);
            it != Gedrukt().end() && tekst.find(it->second) == std::string::npos)
          f.push_back(pdf + " does not print " + code + " as '" + it->second + "'");
      // A part without a name is named nowhere: no lone dot, no "", no
      // "voor :" and no " (per stuk)" or "(6 x)" of an empty name.
      static const QRegularExpression naamloos(QStringLiteral(
          R"((^|\n)[ \t]*(\.|\(per stuk\)|\(\d+ x\))([ \t]|\n|$)|""|voor :|Totale tijd voor[ \t]*(\n|$|\d))"));
      const QString regels = QString::fromStdString(PopplerTool(
          "pdftotext", {QStringLiteral("-layout"), QString::fromStdString(afdruk.pdf), "-"}));
      if (const auto m = naamloos.match(regels); m.hasMatch())
        f.push_back(pdf + " names a part without a name: '" +
                    regels.mid(std::max<qsizetype>(0, m.capturedStart() - 40), 80)
                        .simplified()
                        .toStdString() +
                    "'");
      // The crew goes where the work order sends it: the site; its contact
      // without a dangling comma when there is no phone number.
      if (brief->GetViewerForm() == FindFormClass(2009) ||
          brief->GetViewerForm() == FindFormClass(2028)) {
        if (tekst.find(project.GetWerkStraat()) == std::string::npos)
          f.push_back(pdf + " does not name the site " + project.GetWerkStraat());
        if (tekst.find("Contactpersoon: " + project.GetContactpersoonNaam() + " Datum:") ==
            std::string::npos)
          f.push_back(pdf + " does not print the contact person alone");
      }
    }
    if (!f.empty()) fouten[naam] = f;
  }
  EXPECT_GT(gedrukt, 50);
  for (const auto& [naam, lijst] : fouten) {
    std::string tekst;
    for (const std::string& f : lijst)
      tekst += "\n  " + f;
    ADD_FAILURE() << naam << ":" << tekst;
  }
}

// Without the company's details (left for later at the first use) a letter
// says nothing false: no caption without its number, no "op rekening"
// without an account.
TEST_F(DemoAfdrukken, WithoutTheCompanysDetailsNoLetterPrintsACaptionAlone) {
  TVolProject vol = MaakVolProject(ZylSession());
  std::set<int> gezien;
  TBriefHandler& brieven = ZylSession().Brieven();
  int gedrukt = 0;
  for (int i = 0; i < brieven.Count(); ++i) {
    TBrief* brief = brieven.Get(i);
    if (brief->GetID() < 0 || !MetOnderschrift(*brief) || !gezien.insert(brief->GetID()).second)
      continue;
    SCOPED_TRACE(std::to_string(brief->GetID()) + "-" + brief->GetMenuNaam());
    TAfdrukker afdrukker;
    // Apart from the other test's prints, which may run at the same time.
    afdrukker.Map(std::string(ZYL_AFDRUK_DIR) + "/zonder-bedrijfsgegevens");
    Druk(*brief, vol, afdrukker);
    for (const auto& afdruk : afdrukker.Afdrukken()) {
      ++gedrukt;
      const std::string tekst =
          "\n" + PopplerTool("pdftotext", {QString::fromStdString(afdruk.pdf), "-"});
      for (const char* los : {"\nTelefoon\n", "\nBTW-nummer\n", "\nKvK-nummer\n", "rekening .",
                              "rekening onder", "op rekening\n"})
        EXPECT_EQ(tekst.find(los), std::string::npos)
            << fs::path(afdruk.pdf).filename().string() << " prints '" << los << "'";
    }
  }
  EXPECT_GT(gedrukt, 10);
}

}  // namespace
