// The winter-painting letters on the demo template: the letter merged for
// every chosen customer in turn, each letter on a page of its own in the
// PDF, the progress per customer and at the end, the customer macros back
// at the handler's own customer; a cancelled choice makes no letter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTextBlock>

#include "UI/baseForms/progressFormU.h"

#include "UI/printpreview/KiesKlantenFormU.h"
#include "UI/printpreview/printPrevWinterschilderFormU.h"
#include "documents/docTestApp.h"
#include "documents/sessieMacrosU.h"
#include "previewFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Records every progress step and then passes it on to the real form, so the run itself goes on as
// usual.
class TWinterschilderMetVoortgang : public TprintPrevWinterschilderForm {
 public:
  using TprintPrevWinterschilderForm::TprintPrevWinterschilderForm;
  std::vector<TVoortgangStap> stappen;
  std::string venster;

 protected:
  void Voortgang(const TVoortgangStap& stap) override {
    stappen.push_back(stap);
    // There may be no progress window at a step, hence the null check; the last title seen is
    // kept.
    if (ProgressForm() != nullptr) venster = ProgressForm()->windowTitle().toStdString();
    TprintPrevWinterschilderForm::Voortgang(stap);
  }
};

class WinterLetters : public TPreviewTest {
 protected:
  WinterLetters() {
    brief = ZylSession().Brieven().FindBriefById(2021);
    // The constructor only guards against a missing letter; each test asserts that it was found
    // before using it.
    if (brief != nullptr) brief->SetEditorForm(FindFormClass(6009));
    for (const char* naam : {"Aalders", "Bosman", "Claessen"}) {
      auto* klant = new TKlant(-1, true);
      klant->SetName(naam);
      klant->SetStraat(std::string(naam) + "straat 1");
      ZylSession().Klanten().Add(klant);
    }
  }
  // The chooser: every customer chosen and OK, or cancelled.
  void KiesAlle(bool ok = true) {
    runner.Then([ok](QDialog& d) {
      auto& kiezer = dynamic_cast<TKiesKlantenForm&>(d);
      kiezer.btnAllRightClick();
      if (ok)
        kiezer.SluitenExecute();
      else
        kiezer.AfbrekenExecute();
    });
  }
};

TEST_F(WinterLetters, EveryChosenCustomerGetsALetterOnItsOwnPage) {
  ASSERT_NE(brief, nullptr);
  EXPECT_NE(FindFormClass(2021), nullptr);
  TWinterschilderMetVoortgang form;
  const std::string pdf = home / "winter.pdf";
  int paginaGrenzen = 0;
  KiesAlle();
  runner.Then([&](QDialog&) {
    // The page break policy is a set of flags, so it is tested with a bit mask.
    for (QTextBlock b = form.Document()->begin(); b.isValid(); b = b.next())
      if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ++paginaGrenzen;
    // The PDF is made while the preview is open and is read back after it has closed.
    form.ExportPdf(pdf);
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  EXPECT_EQ(form.PaintKlanten(nullptr, brief), mrOk);
  ASSERT_TRUE(runner.Done());
  // Three letters need two breaks, since the first letter starts the document.
  EXPECT_EQ(paginaGrenzen, 2);
  EXPECT_EQ(form.venster, kWinterschilderVoortgang);
  // The customers share the first 90 percent evenly: 90 / 3 gives 30, 60 and 90. Reading the
  // generated file takes the progress on to 92 and 98. Another number of customers would change
  // the first three values.
  EXPECT_THAT(form.stappen, ElementsAre(TVoortgangStap{"Aalders", 30}, TVoortgangStap{"Bosman", 60},
                                        TVoortgangStap{"Claessen", 90},
                                        TVoortgangStap{"Inlezen gegenereerd bestand", 92},
                                        TVoortgangStap{"Inlezen gegenereerd bestand", 98}));
  EXPECT_EQ(form.HuidigeKlant(), nullptr);
  TMacrohandler& macros = *SessionMacroHandler();
  // The merge points the customer macros at each chosen customer in turn. Afterwards they must
  // refer to the handler's own customer again, or later letters would use the wrong one.
  EXPECT_EQ(macros.FindMacro("klNaam")->GetBron(), macros.GetKlant());

  // pdftotext ends every page with a form feed: one letter on each.
  const std::string tekst = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
  // Starts with one empty page and opens another at every form feed. The form feed after the last
  // letter thus leaves a blank page at the end, which is removed before counting.
  std::vector<std::string> paginas(1);
  for (char c : tekst)
    if (c == '\f')
      paginas.emplace_back();
    else
      paginas.back() += c;
  if (paginas.back().find_first_not_of(" \n") == std::string::npos) paginas.pop_back();
  ASSERT_EQ(paginas.size(), 3u) << tekst;
  const char* namen[] = {"Aalders", "Bosman", "Claessen"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(namen[i]);
    EXPECT_THAT(paginas[i], HasSubstr(std::string(namen[i]) + "straat 1"));
    EXPECT_THAT(paginas[i], HasSubstr("schilderen in de winter"));
    // No page may hold the street of another customer, which would show that letters ran together
    // or were merged with the wrong customer.
    for (int j = 0; j < 3; ++j) {
      if (j != i) {
        EXPECT_EQ(paginas[i].find(std::string(namen[j]) + "straat"), std::string::npos);
      }
    }
  }
}

TEST_F(WinterLetters, ACancelledChoiceMakesNoLetter) {
  ASSERT_NE(brief, nullptr);
  TWinterschilderMetVoortgang form;
  KiesAlle(false);
  EXPECT_EQ(form.PaintKlanten(nullptr, brief), mrCancel);
  EXPECT_TRUE(runner.Done());
  EXPECT_THAT(form.stappen, IsEmpty());
  TMacrohandler& macros = *SessionMacroHandler();
  // The macros must refer to the handler's own customer after a cancelled choice as well.
  EXPECT_EQ(macros.FindMacro("klNaam")->GetBron(), macros.GetKlant());
}

}  // namespace
