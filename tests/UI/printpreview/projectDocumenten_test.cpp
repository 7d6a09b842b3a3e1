// The remarks of the demo calculation formatted by level, with the empty
// lines around every main part; the remarks print without remarks says so;
// the project list repeats its line for every project in list order; the
// hours list through its preview counts the extra work without asking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UI/printpreview/core/projectPrintsU.h"
#include "UI/printpreview/printPrevProjectDocumentenU.h"
#include "classes/calcU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/projectdeelU.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"
#include "classes/verbruikU.h"
#include "previewFixture.h"

namespace {

using ::testing::ElementsAre;

// A table per line: "-" for an empty line, else the widths, the cells and
// the style: B bold, I italic, the size step.
std::vector<std::string> OpmerkingRegels(const TVerbruikTabellen& tabellen) {
  // Each table becomes one string, so ElementsAre can check count, order and style together. A
  // remark row with percentages 6 and 44, cells "x" and "y" and size step -2 reads "6/44 x: y -2".
  std::vector<std::string> regels;
  for (const TVerbruikTabel& t : tabellen) {
    // A table with a single column stands for the empty line, so its rows are not looked at.
    if (t.procenten.size() == 1) {
      regels.push_back("-");
      continue;
    }
    const TVerbruikRij& rij = t.rijen.at(0);
    // The percentages are scaled by MoneyScale, and the integer division drops any fraction. Cell
    // 0 of the row is left out of the string; the text starts at cell 1.
    std::string regel = std::to_string(t.procenten[0] / MoneyScale) + "/" +
                        std::to_string(t.procenten[1] / MoneyScale) + " " + rij[1].tekst + ": " +
                        rij[2].tekst + " ";
    // The style is read from cell 1 alone, so a difference in cell 2's style does not show in the
    // string.
    regel += rij[1].vet ? "B" : "";
    regel += rij[1].cursief ? "I" : "";
    regel += std::to_string(rij[1].grootteExtra);
    regels.push_back(regel);
  }
  return regels;
}

// Shortcuts into the project that the base fixture builds for each test, plus a way to strip its
// remarks so that a test sets just the ones it checks.
class ProjectDocumenten : public TPreviewTest {
 protected:
  TBaseCalc& Calc() { return *project->GetCalc(); }
  THoofdProjectdeel* Hoofd(int i) { return Calc().GetHoofdProjectdeel(i); }
  // Callers assert that the result is not null before they open a form with it.
  TBrief* BriefMetClassId(int id) { return ZylSession().Brieven().FindBriefByClassId(id); }
  // The demo calculation describes every element: none left.
  void GeenOpmerkingen() {
    // Descriptions sit on main parts, parts and lines, so all three levels are walked. One left
    // behind would give BouwOpmerkingen a row the tests do not expect.
    for (int h = 0; h < Calc().HoofdProjectdeelCount(); ++h) {
      THoofdProjectdeel* hoofd = Hoofd(h);
      hoofd->SetBeschrijving("");
      for (int d = 0; d < hoofd->ProjectdeelCount(); ++d) {
        auto* deel = static_cast<Tprojectdeel*>(hoofd->GetProjectdeel(d));
        deel->SetBeschrijving("");
        for (int r = 0; r < deel->RegelCount(); ++r)
          deel->GetRegel(r)->SetBeschrijving("");
      }
    }
    // Surcharges are reached through the calculation's handler, not through the tree of parts, and
    // need their own pass.
    TToeslagenHandler& toeslagen = Calc().ProjectToeslagenHandler();
    for (int i = 0; i < toeslagen.ToeslagCount(); ++i)
      toeslagen.GetToeslag(i)->SetBeschrijving("");
  }
};

TEST_F(ProjectDocumenten, RemarksByLevel) {
  GeenOpmerkingen();
  EXPECT_TRUE(BouwOpmerkingen(Calc()).empty());
  // Only a line: its row in the smaller type, an empty line after each main
  // part and before the second.
  TProjectDeelRegel* regel = static_cast<Tprojectdeel*>(Hoofd(0)->GetProjectdeel(0))->GetRegel(0);
  // The spaces around the text are deliberate: the expected row has it trimmed.
  regel->SetBeschrijving("  raam zit klem  ");
  EXPECT_THAT(OpmerkingRegels(BouwOpmerkingen(Calc())),
              ElementsAre("-", "6/44 " + regel->GetName() + ": raam zit klem -2", "-", "-"));

  // Emptying the one remark must take the empty lines away too, and gives the next case a clean
  // start.
  regel->SetBeschrijving("");
  EXPECT_TRUE(BouwOpmerkingen(Calc()).empty());

  // One remark per level in the second main part. Each level moves the first column in by 2 and
  // the pair keeps adding up to 50: 2/48, 4/46, 6/44. Only the main part is bold, and the
  // surcharge is small and italic with its name in quotes.
  THoofdProjectdeel* hoofd = Hoofd(1);
  hoofd->SetBeschrijving("Steiger nodig");
  TBaseProjectDeel* deel = hoofd->GetProjectdeel(0);
  deel->SetBeschrijving("Sleutel bij buren");
  TToeslag* toeslag = Calc().ProjectToeslagenHandler().GetToeslag(0);
  toeslag->SetBeschrijving("Afgesproken");
  EXPECT_THAT(
      OpmerkingRegels(BouwOpmerkingen(Calc())),
      ElementsAre("-", "-", "2/48 " + hoofd->GetName() + ": Steiger nodig B0", "-",
                  "4/46 " + deel->GetName() + ": Sleutel bij buren 0",
                  "6/44 Toeslag: " + SingleQuoted(toeslag->GetName()) + ": Afgesproken I-2"));
}

TEST_F(ProjectDocumenten, RemarksPrintWithoutRemarksSaysSo) {
  GeenOpmerkingen();
  TBrief* brief = BriefMetClassId(3060);
  ASSERT_NE(brief, nullptr);
  TprintPrevProjectOpmerkingenForm form;
  // The step is queued before Execute, which runs the form modally and returns once the step has
  // closed it. Clearing the modified flag first keeps the close question away.
  runner.Then([&](QDialog&) {
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.Execute(project.get(), brief);
  ASSERT_TRUE(runner.Done());
  EXPECT_THAT(ui->CallsOf("ShowMessage"),
              ::testing::Contains("Er zijn geen interne opmerkingen voor dit project"));
}

TEST_F(ProjectDocumenten, HoursListCountsTheExtraWork) {
  Tpersoneel lid(904, true);
  lid.SetName("Mulder");
  // One booking of 90 minutes goes to the order and one to the extra work, same person and date.
  // Together they make the 3:00 expected below; the order alone would give 1:30.
  for (bool meerwerk : {false, true}) {
    auto* v = new TVerbruikPersoneel();
    v->SetPersoneel(&lid);
    v->SetTijd(90);
    v->SetDatum(EncodeDate(2025, 5, 6));
    (meerwerk ? static_cast<TBaseVerbruikHandler*>(project->GetMeerWerk()) : project->GetOrder())
        ->AddVerbruik(v, false);
  }
  // Without extra work on the project the preview would have nothing to ask about, and the check
  // on the first dialog would prove nothing.
  ASSERT_TRUE(project->HasMeerwerk());
  TBrief* brief = BriefMetClassId(3059);
  ASSERT_NE(brief, nullptr);
  TprintPrevProjUrenExternForm form;
  runner.Then([&](QDialog& d) {
    // The runner hands this step the first dialog that opens, so a question before the preview
    // would arrive here instead of the form.
    EXPECT_EQ(&d, &form);  // nothing asked first
    const QString tekst = form.Document()->toPlainText();
    EXPECT_TRUE(tekst.contains("Personeel\tsofinummer\tdatum\turen"));
    // Both bookings on one row.
    EXPECT_TRUE(tekst.contains("Mulder\t06-05-2025\t3:00")) << tekst.toStdString();
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.Execute(project.get(), brief);
  EXPECT_TRUE(runner.Done());
}

// The list's texts given directly instead of from their rows.
class TTestProjectenLijst : public TPrintPrevProjForm {
 protected:
  // The list text holds the heading and the field prjRegels, where the repeated lines come. Any
  // other id gets the line itself, projectcode and prjOmschrijving with a dash between, which
  // project b turns into "B-2 - Schuur".
  std::string RtfTekst(int id) override {
    const char* veld = id == kProjectLijstTekst ? "prjRegels" : "projectcode";
    return std::string(R"({\rtf1\ansi )") + (id == kProjectLijstTekst ? "Projecten\\par " : "") +
           R"({\field{\*\fldinst MERGEFIELD )" + veld + R"(}{\fldrslt )" + veld + "}}" +
           (id == kProjectLijstTekst ? ""
                                     : " - {\\field{\\*\\fldinst MERGEFIELD prjOmschrijving}"
                                       "{\\fldrslt prjOmschrijving}}") +
           "\\par }";
  }
};

TEST_F(ProjectDocumenten, ProjectListRepeatsTheLineInListOrder) {
  TProject b, c;
  b.SetCode("B-2");
  b.SetOmschrijving("Schuur");
  c.SetCode("C-3");
  c.SetOmschrijving("Hek");
  TProjectList lijst;
  // C-3 goes in before B-2, so output sorted by code would fail the order checks.
  lijst.Add(&c);
  lijst.Add(project.get());
  lijst.Add(&b);
  TTestProjectenLijst form;
  runner.Then([&](QDialog&) {
    EXPECT_EQ(form.windowTitle().toStdString(), "Printen van de projecten");
    const std::string tekst = form.Document()->toPlainText().toStdString();
    const size_t c3 = tekst.find("C-3 - Hek");
    const size_t demo = tekst.find(project->GetCode() + " - " + project->GetOmschrijving());
    const size_t b2 = tekst.find("B-2 - Schuur");
    EXPECT_NE(tekst.find("Projecten"), std::string::npos) << tekst;
    // The positions must be real before they are compared: npos is the largest size_t, so a
    // missing last project would still pass the "less than" check.
    ASSERT_NE(c3, std::string::npos) << tekst;
    ASSERT_NE(demo, std::string::npos) << tekst;
    ASSERT_NE(b2, std::string::npos) << tekst;
    EXPECT_LT(c3, demo);
    EXPECT_LT(demo, b2);
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.ExecuteProjecten(lijst);
  EXPECT_TRUE(runner.Done());
  // The list points to two local projects and to the one the fixture owns. It is emptied while all
  // three still exist.
  lijst.Clear();
}

}  // namespace
