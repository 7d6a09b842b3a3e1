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
#include <QTextDocument>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "All/widgets/qtTestApp.h"
#include "DataAccess/sessionInstallFixture.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/brieven/menuInitU.h"
#include "UI/formRegistryU.h"
#include "UI/printpreview/printPreViewBaseFormU.h"
#include "UI/printpreview/printPreViewFormU.h"
#include "UI/printpreview/printPrevProjectDocumentenU.h"
#include "UI/printpreview/printPrevVerbruikFormU.h"
#include "UI/uiTestSupport.h"
#include "app/palentorProgram.h"
#include "classes/briefU.h"
#include "classes/calcU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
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

  void Naam(const std::string& naam) { naam_ = naam; }
  std::vector<TAfdruk>& Afdrukken() { return afdrukken_; }
  std::vector<std::string> gezien;

  int RunModal(QDialog& form) override {
    gezien.push_back(form.windowTitle().toStdString());
    form.setResult(0);
    form.show();
    QApplication::processEvents();
    if (auto* preview = dynamic_cast<TPrintPreviewBaseForm*>(&form)) {
      const std::string pdf = std::string(ZYL_AFDRUK_DIR) + "/" + naam_ +
                              (afdrukken_.empty() ? "" : "-" + std::to_string(afdrukken_.size())) +
                              ".pdf";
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
    } else {
      form.accept();
    }
    QApplication::processEvents();
    if (form.isVisible()) form.done(0);
    return form.result();
  }

 private:
  TModalRunner* previous_;
  std::string naam_;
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
    fs::create_directories(ZYL_AFDRUK_DIR);
  }

  // The faults of every document printed for the letter; its pages kept as
  // PNG beside the PDF.
  std::vector<std::string> Controleer(TAfdrukker& afdrukker) {
    std::vector<std::string> fouten;
    for (auto& afdruk : afdrukker.Afdrukken()) {
      PopplerTool("pdftoppm",
                  {"-png", "-r", "60", QString::fromStdString(afdruk.pdf),
                   QString::fromStdString(afdruk.pdf.substr(0, afdruk.pdf.size() - 4))});
      for (const std::string& fout : PageFaults(*afdruk.doc, afdruk.pdf))
        fouten.push_back(fs::path(afdruk.pdf).filename().string() + " " + fout);
    }
    return fouten;
  }
};

TEST_F(DemoAfdrukken, EveryDemoLetterPrintsEveryValueReadablyUnderItsHeader) {
  TVolProject vol = MaakVolProject(ZylSession());
  TProject& project = *vol.project;

  std::map<std::string, std::vector<std::string>> fouten;
  int gedrukt = 0;
  std::set<int> gezien;
  TBriefHandler& brieven = ZylSession().Brieven();
  for (int i = 0; i < brieven.Count(); ++i) {
    TBrief* brief = brieven.Get(i);
    if (brief->GetID() < 0 || !gezien.insert(brief->GetID()).second) continue;
    const std::string naam = std::to_string(brief->GetID()) + "-" + brief->GetMenuNaam();
    SCOPED_TRACE(naam);
    TAfdrukker afdrukker;
    afdrukker.Naam(naam);
    if (brief->GetID() == 1 || brief->GetID() == 5) {
      // The projects list and its line: printed from the main window's list.
      if (brief->GetID() == 5) continue;
      auto form = CreateFormOfClass(FindFormClass(1006), nullptr);
      auto* lijst = dynamic_cast<TProjectenLijstPrinter*>(form.get());
      ASSERT_NE(lijst, nullptr);
      TProjectList projecten;
      projecten.Add(&project);
      projecten.Add(vol.snelUren.get());
      lijst->ExecuteProjecten(projecten);
    } else if (Is<TFacturenOverzichtBrief>(brief)) {
      auto form =
          CreateFormOfClass(FindFormClassByName("TprintPrevFacturenOverzichtForm"), nullptr);
      auto* lijst = dynamic_cast<TFacturenLijstPrinter*>(form.get());
      ASSERT_NE(lijst, nullptr);
      TFactuurList facturen;
      for (TFactuur* f : vol.facturen)
        facturen.Add(f);
      lijst->ExecuteFacturen(facturen);
    } else {
      TIDObject* object = &project;
      if (brief->GetViewerForm() == FindFormClass(2022)) object = vol.snelUren.get();
      if (brief->GetViewerForm() == FindFormClass(2023)) object = vol.snelPrijs.get();
      if (Is<TFactuurBrief>(brief))
        object = Is<TRegieFactuurBrief>(brief) || Is<TRegieFactuurUitgebreidBrief>(brief)
                     ? vol.regie
                     : vol.factuur;
      RunBriefPreview(*brief, object, nullptr);
    }
    EXPECT_FALSE(afdrukker.Afdrukken().empty())
        << "nothing printed; windows: " << ::testing::PrintToString(afdrukker.gezien);
    gedrukt += static_cast<int>(afdrukker.Afdrukken().size());
    std::vector<std::string> f = Controleer(afdrukker);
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
    // The crew goes where the work order sends it: the site.
    if (brief->GetViewerForm() == FindFormClass(2009) ||
        brief->GetViewerForm() == FindFormClass(2028))
      for (const auto& afdruk : afdrukker.Afdrukken())
        if (PopplerTool("pdftotext", {QString::fromStdString(afdruk.pdf), "-"})
                .find(project.GetWerkStraat()) == std::string::npos)
          f.push_back("the work order does not name the site " + project.GetWerkStraat());
    if (!f.empty()) fouten[naam] = f;
  }
  EXPECT_GT(gedrukt, 40);
  for (const auto& [naam, lijst] : fouten) {
    std::string tekst;
    for (const std::string& f : lijst)
      tekst += "\n  " + f;
    ADD_FAILURE() << naam << ":" << tekst;
  }
}

}  // namespace
