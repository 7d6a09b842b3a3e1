// The customer list through its preview: a letter for every customer lists
// them once, sorted by name without regard to case, and its PDF shows the
// rows; a letter for one customer lists exactly that one and shows nothing
// without one; designing repaints the table; the counter is gone after the
// report; the customer chooser's texts and its cancel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTextBlock>

#include "UI/printpreview/KiesKlantenFormU.h"
#include "UI/printpreview/printPreviewKlantenU.h"
#include "documents/docTestApp.h"
#include "documents/sessieMacrosU.h"
#include "previewFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The texts of the document's paragraphs that hold a tab.
std::vector<std::string> KlantTabRegels(QTextDocument& doc) {
  // Paragraphs without a tab are passed over, so element 0 is the column header and the customers
  // follow from element 1.
  std::vector<std::string> regels;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (b.text().contains('\t')) regels.push_back(b.text().toStdString());
  return regels;
}

class KlantenOverzicht : public TPreviewTest {
 protected:
  KlantenOverzicht() {
    // The letter may not be found, and a constructor cannot use ASSERT; the tests that need it
    // check the pointer first.
    lijst = ZylSession().Brieven().FindBriefById(2014);
    if (lijst != nullptr) lijst->SetEditorForm(LetterEditor("TEditMacroKlantenForm", 6009));
  }
  // Makes a customer and hands it to the session's list, returning what Add returns. Postcode and
  // phones are the same for all, so rows differ by name, code, place and street.
  TKlant* Klant(const std::string& voorvoegsel, const std::string& naam, const std::string& code,
                const std::string& plaats) {
    auto klant = std::make_unique<TKlant>(-1, true);
    klant->SetVoorvoegsel(voorvoegsel);
    klant->SetName(naam);
    klant->SetCode(code);
    // Counted before the customer is added, so the first one lives at Kerkweg 1. The house number
    // thus shows the order of adding, even after the list is sorted.
    klant->SetStraat("Kerkweg " + std::to_string(ZylSession().Klanten().Count() + 1));
    klant->SetPostcode("1234 AB");
    klant->SetPlaats(plaats);
    klant->SetTelefoon("010-55501");
    klant->SetMobiel("06-1234567");
    return ZylSession().Klanten().Add(klant.release());
  }
  TBrief* lijst = nullptr;
};

TEST_F(KlantenOverzicht, ALetterForEveryCustomerListsThemSortedAndExportsThem) {
  ASSERT_NE(lijst, nullptr);
  ASSERT_TRUE(lijst->IsVoorIeder());
  // Added in the reverse of the expected order: Aalders comes out first with Kerkweg 3, then
  // bakker with 2 and de Vries with 1.
  Klant("de", "Vries", "K2", "Zwolle");
  Klant("", "bakker", "K1", "Amersfoort");
  Klant("", "Aalders", "", "Utrecht");
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClass(2014), nullptr);
  // The same object seen through two types: as the letter window it is run, as the customer
  // preview it is inspected. The unique_ptr keeps ownership.
  auto* venster = dynamic_cast<TBriefVenster*>(form.get());
  ASSERT_NE(venster, nullptr);
  auto& klanten = dynamic_cast<TPrintPreviewKlantenForm&>(*form);
  const std::string pdf = home / "klanten.pdf";
  runner.Then([&](QDialog&) {
    EXPECT_EQ(klanten.windowTitle().toStdString(), "Overzicht klanten");
    // Filling the letter must not count as an edit by the user, and the cursor must stand at the
    // start.
    EXPECT_FALSE(klanten.GetModified());
    EXPECT_EQ(klanten.Editor()->textCursor().position(), 0);
    // Phones are fitted to their narrow columns; the rest shows whole.
    const std::vector<std::string> regels = KlantTabRegels(*klanten.Document());
    // The header and three customers; the assertion also protects the indexing below.
    ASSERT_EQ(regels.size(), 4u);
    EXPECT_EQ(regels[0], "Naam\tStraat\tPostcode\tPlaats\tTelefoon\tMobiel");
    EXPECT_THAT(regels[1], StartsWith("Aalders\tKerkweg 3\t1234 AB\tUtrecht\t010-55"));
    EXPECT_THAT(regels[2], StartsWith("bakker\tKerkweg 2\t1234 AB\tAmersfoort\t010-55"));
    EXPECT_THAT(regels[3], StartsWith("de Vries\tKerkweg 1\t1234 AB\tZwolle\t010-55"));
    klanten.ExportPdf(pdf);
    klanten.Actie("actSluit")->trigger();
  });
  // Run as the customer window's letter menu runs it: for its current one.
  EXPECT_EQ(venster->ExecuteBrief(*lijst, ZylSession().Klanten().Get(1)), mrOk);
  ASSERT_TRUE(runner.Done());
  TMacrohandler& macros = *SessionMacroHandler();
  // Once the report is over, the name macro must read from the handler's own customer.
  EXPECT_EQ(macros.FindMacro("klNaam")->GetBron(), macros.GetKlant());

  const std::string tekst = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
  SCOPED_TRACE(tekst);
  EXPECT_THAT(tekst, HasSubstr("Overzicht klanten"));
  const size_t aalders = tekst.find("Aalders");
  const size_t bakker = tekst.find("bakker");
  const size_t vries = tekst.find("de Vries");
  // These come before the comparisons because npos is the largest size_t: a missing "de Vries"
  // would otherwise still count as standing after bakker.
  ASSERT_NE(aalders, std::string::npos);
  ASSERT_NE(bakker, std::string::npos);
  ASSERT_NE(vries, std::string::npos);
  EXPECT_LT(aalders, bakker);
  EXPECT_LT(bakker, vries);
  EXPECT_THAT(tekst, HasSubstr("Amersfoort"));
  EXPECT_THAT(tekst, Not(HasSubstr("#%%%%%%%#")));
}

TEST_F(KlantenOverzicht, ForOneCustomerOrNoneAndWithoutCustomers) {
  ASSERT_NE(lijst, nullptr);
  struct TGeval {
    bool voorIeder;
    bool metKlanten;
    bool metKlant;
    int antwoord;
    int regels;  // the header and the rows; -1 nothing shown
  };
  // In order: one customer given, so the header and that row; none given, so nothing; a letter for
  // everyone while the session has no customers, which shows nothing whether or not a customer is
  // passed.
  for (const TGeval& g : {TGeval{false, true, true, mrOk, 2}, TGeval{false, true, false, 2, -1},
                          TGeval{true, false, true, 1, -1}, TGeval{true, false, false, 1, -1}}) {
    SCOPED_TRACE(testing::Message() << g.voorIeder << g.metKlanten << g.metKlant);
    // The cases share one session, so the customers of the previous case have to go first.
    ZylSession().Klanten().Clear();
    // Never added to the session's list, so the third case passes a customer while that list is
    // empty. Declared before the form, it outlives it.
    TKlant los(-1, true);
    los.SetName("Losse klant");
    TKlant* klant = &los;
    if (g.metKlanten) {
      Klant("", "Eerste", "", "Ede");
      klant = Klant("", "Tweede", "", "Epe");
    }
    lijst->SetVoorIeder(g.voorIeder);
    TPrintPreviewKlantenForm form;
    std::vector<std::string> regels;
    // Queued when a preview is expected; otherwise the step would stay behind, fail the Done check
    // and wait for the next case's dialog.
    if (g.regels >= 0)
      runner.Then([&](QDialog&) {
        regels = KlantTabRegels(*form.Document());
        form.Actie("actSluit")->trigger();
      });
    const int voor = runner.Runs();
    EXPECT_EQ(form.PaintKlanten(g.metKlant ? klant : nullptr, lijst), g.antwoord);
    EXPECT_TRUE(runner.Done());
    // The difference counts the dialogs answered in this case: 1 when the preview appeared, 0 when
    // it did not.
    EXPECT_EQ(runner.Runs() - voor, g.regels >= 0 ? 1 : 0);
    if (g.regels < 0) continue;
    ASSERT_EQ(static_cast<int>(regels.size()), g.regels);
    // Eerste is in the session too, so this proves that the customer passed in was used and not
    // the first of the list.
    EXPECT_THAT(regels[1], StartsWith("Tweede\t"));
  }
}

TEST_F(KlantenOverzicht, DesigningRepaintsTheTableAndTheCounterEndsWithTheReport) {
  ASSERT_NE(lijst, nullptr);
  Klant("", "Aalders", "", "Utrecht");
  TMacrohandler& macros = *SessionMacroHandler();
  macros.SetTeller([] { return 7; });
  // Checked beforehand, so that the empty value at the end is a real change.
  ASSERT_EQ(macros.FindTellerMacro()->GetValue(), "7");
  TPrintPreviewKlantenForm form;
  runner.Then([&](QDialog&) {
    // The letter's editor (a stand-in here) answers Ok: the letter is
    // filled again, with its table once.
    runner.Then([](QDialog& editor) {
      // Queued from inside the preview's step because the editor opens during EditTemplate, while
      // the preview is still showing.
      dynamic_cast<TZylbaseDialogCancelOkForm&>(editor).OkAction()->trigger();
    });
    form.EditTemplate();
    // The header and one customer; more lines would mean that the table was added to the old one.
    EXPECT_EQ(KlantTabRegels(*form.Document()).size(), 2u);
    EXPECT_FALSE(form.GetModified());
    form.Actie("actSluit")->trigger();
  });
  // No customer is needed, as this letter is for every customer.
  EXPECT_EQ(form.PaintKlanten(nullptr, lijst), mrOk);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(macros.FindTellerMacro()->GetValue(), "");
}

TEST_F(KlantenOverzicht, TheChooserListsCodeAndNameAndACancelLeavesTheListEmpty) {
  TKlant* metCode = Klant("van", "Dam", "K7", "Ede");
  TKlant* zonder = Klant("", "Smit", "", "Epe");
  TKiesKlantenForm kiezer;
  EXPECT_EQ(kiezer.windowTitle().toStdString(), "Kies klanten");
  // Code, prefix and name are joined by single spaces; an empty code or prefix leaves no space
  // behind, as "Smit" shows.
  EXPECT_EQ(kiezer.ItemText(metCode), "K7 van Dam");
  EXPECT_EQ(kiezer.ItemText(zonder), "Smit");

  TPrintPreviewKlantenForm form;
  // Both rounds use the same form, with the cancel first: after a choice, an empty list would no
  // longer be the expected outcome.
  for (bool afbreken : {true, false}) {
    SCOPED_TRACE(afbreken);
    runner.Then([afbreken](QDialog& d) {
      auto& k = dynamic_cast<TKiesKlantenForm&>(d);
      EXPECT_EQ(k.lbLeft->count(), 2);
      if (afbreken) {
        k.AfbrekenExecute();
        return;
      }
      // Clears the selection first so that exactly the second customer moves to the right.
      k.lbLeft->clearSelection();
      k.lbLeft->item(1)->setSelected(true);
      k.btnRightClick();
      k.SluitenExecute();
    });
    form.ChooseKlanten();
    EXPECT_TRUE(runner.Done());
    if (afbreken) {
      EXPECT_TRUE(form.Klanten().IsEmpty());
    } else {
      ASSERT_EQ(form.Klanten().Count(), 1);
      // Compares pointers: the list holds the session's own customer, not a copy.
      EXPECT_EQ(form.Klanten().Get(0), zonder);
    }
  }
}

}  // namespace
