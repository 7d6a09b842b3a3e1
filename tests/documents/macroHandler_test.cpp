// The letters' macro registry: registration and numbering, look-ups by code
// and class, the value rules of the name, project and invoice macros, moving
// sources (and the guard that moves them back), and the company logo's
// delivery with its time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "DataAccess/dataThreadsU.h"
#include "DataAccess/demoCatalogusFixture.h"
#include "DataAccess/demoProject.h"
#include "DataAccess/zylSessionNawU.h"
#include "classes/calcU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"
#include "documents/macroHandlerU.h"
#include "documents/macroMerge.h"

namespace {

// Checks TMacrohandler through the values its macros answer. The fixture fills a company record
// and binds the session's callbacks to its own members; a test then takes a handler from Maak,
// finds macros by code and reads their text. Tests that need other data point the macros at local
// objects through TMacroBronGuard, whose end of scope restores the handler's own. The logo tests
// replace the session's delivery with TMacroTestLevering, so that loading and waiting run without
// a real time-out.
class MacroHandlerTest : public TDemoCatalogusTest {
 protected:
  // The callbacks capture this and read the members when called, so a test can change logoAan
  // after the handler exists. Street and PO box are both filled in on purpose: the look-up test
  // relies on the PO box winning.
  MacroHandlerTest() {
    lic.SetName("Schildersbedrijf De Kwast");
    lic.SetStraat("Verfstraat 1");
    lic.SetPostbus("12");
    lic.SetPostcode("1000 AA");
    lic.SetBtwNummer("NL001");
    sessie.licentieHouder = [this] { return &lic; };
    sessie.zylSoftware = [this] { return &zyl; };
    sessie.logoInDocumenten = [this] { return logoAan; };
  }
  // The constructor alone registers just four macros; RegisterAll adds the rest that the tests
  // look up.
  std::unique_ptr<TMacrohandler> Maak() {
    auto h = std::make_unique<TMacrohandler>(sessie);
    h->RegisterAll();
    return h;
  }

  TLicentieHouder lic;
  TZylSoftware zyl;
  bool logoAan = false;
  TMacroSessie sessie;
};

// Letters and lists can rely on stable numbers only if registering twice neither adds macros nor
// moves them, so the first outcome is recorded and compared with the second.
TEST_F(MacroHandlerTest, RegistrationNumbersEveryMacroOnceInGroupOrder) {
  TMacrohandler h(sessie);
  ASSERT_EQ(h.MacroCount(), 4);
  EXPECT_EQ(h.GetMacro(0)->GetMacroCode(), "Datum");
  h.RegisterAll();
  const int n = h.MacroCount();
  std::vector<std::string> codes;
  for (int i = 0; i < n; ++i) {
    // The ID is the list position counted from one: index 0 has ID 1.
    EXPECT_EQ(h.GetMacro(i)->GetID(), i + 1);
    codes.push_back(h.GetMacro(i)->GetMacroCode());
  }
  h.RegisterAll();  // a second time changes nothing
  ASSERT_EQ(h.MacroCount(), n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(h.GetMacro(i)->GetID(), i + 1);
    EXPECT_EQ(h.GetMacro(i)->GetMacroCode(), codes[i]);
  }
  EXPECT_EQ(codes.front(), "Datum");
  // Index 4 is the first macro added by RegisterAll, right after the constructor's four.
  EXPECT_EQ(codes[4], "licNaam");
  EXPECT_EQ(codes.back(), "meerwerkOverz");

  struct Case {
    const char* code;
    TClass cls;
    const char* caption;
  };
  const Case cases[] = {
      {"klTeller", TTellerMacro::StaticClass(), "Klantteller"},
      {"licPostbus", TNAWPostbusMacro::StaticClass(), "Licentiehouder postbus"},
      {"prjOpmerkingen", TPrjOpmerkingenMacro::StaticClass(), "Projectopmerkingen"},
      {"prjUrenRgls", TPrjUrenRegels::StaticClass(), "Urenregels"},
      {"Klantregels", TKlantRegelsMacro::StaticClass(), "Klantregels"},
      {"Weeknummers", TWeekNummersWeekstaatMacro::StaticClass(), "Weeknummers"},
      {"FctOverz", TFactuurOverzichtMacro::StaticClass(), "Facturenoverzicht"},
      {"Zyl-software", TNAWNaamMacro::StaticClass(), "Zyl-software"},
      {"licBedrijfslogo", TLogoMacro::StaticClass(), "Licentiehouder logo"},
  };
  for (const Case& c : cases) {
    // The checks below are shared by all rows, so the trace names the code that failed.
    SCOPED_TRACE(c.code);
    TBaseMacro* m = h.FindMacro(c.code);
    // Stops here on a missing macro, because the next lines dereference it.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ClassType(), c.cls);
    EXPECT_EQ(m->GetCaption(), c.caption);
  }
  EXPECT_EQ(h.FindMacro("Weeknummers")->GetDescription(), "Weeknummers (weekstaat)");
  EXPECT_EQ(h.FindMacro("projectcode")->GetFixedText(), "projectcode");
}

TEST_F(MacroHandlerTest, LookUpsIgnoreCaseAndBlanksAndAnswerNothingForUnknownCodes) {
  auto h = Maak();
  // Compares pointers: both spellings must lead to the same macro object, not merely to equal
  // text.
  EXPECT_EQ(h->FindMacro("  KLNAAM "), h->FindMacro("klNaam"));
  // Two codes that differ in case: the first in list order wins.
  EXPECT_EQ(h->FindMacro("fctOverz")->ClassType(), TFactuurOverzichtMacro::StaticClass());
  EXPECT_EQ(h->FindMacro("onbekend"), nullptr);
  // An unknown code gives empty text instead of an exception, although FindMacro answers null for
  // it.
  EXPECT_EQ(h->GetMacroText("onbekend"), "");
  // Asking for the general class gives the licensee's name macro, which stands first among those
  // RegisterAll adds.
  EXPECT_EQ(h->FindMacroByClass(TNAWMacro::StaticClass())->GetMacroCode(), "licNaam");
  EXPECT_EQ(h->FindTellerMacro()->GetMacroCode(), "klTeller");
  EXPECT_EQ(h->FindRegiewerkFactuurMacro()->GetMacroCode(), "fctVerbrRegie");
  EXPECT_EQ(h->FindFactuurNummerMacro()->GetMacroCode(), "fktNr");

  // Table macros answer their markers; the mended PO box reads the PO box.
  const std::pair<const char*, const char*> markers[] = {
      {"Meetstaat", "#@@#"},
      {"Offerteregels", "#@@@@@#"},
      {"prjUrenRgls", "&*****&"},
      {"prjOpmerkingen", "#++**#"},
      {"FctOverz", "TFactuurOverzichtMacro"},
      {"fctVerbrRegie", "#++#"},
      {"Klantregels", "#%%%%%%%#"},
      {"licBedrijfslogo", ""},
  };
  for (const auto& [code, marker] : markers)
    EXPECT_EQ(h->GetMacroText(code), marker) << code;
  EXPECT_EQ(h->GetMacroText("licPostbus"), "12");
  // The street is filled in as Verfstraat 1, but a PO box takes its place and gets the word
  // Postbus in front.
  EXPECT_EQ(h->GetMacroText("licStraat"), "Postbus 12");
  EXPECT_EQ(h->GetMacroText("licBtwnummer"), "NL001");
  // The counter has no value until a function is set; from then on the macro prints what that
  // function returns.
  EXPECT_EQ(h->GetMacroText("klTeller"), "");
  h->SetTeller([] { return 42; });
  EXPECT_EQ(h->GetMacroText("klTeller"), "42");
  // The handler's empty project gets no quote number.
  EXPECT_EQ(h->GetMacroText("offNr"), "");
}

// One handler is read before and after the customer changes, which also shows that the macros work
// out their text at the moment of asking.
TEST_F(MacroHandlerTest, NameAndAddressRulesFollowThePoBoxAndTheInvoiceAddress) {
  auto h = Maak();
  TKlant* k = h->GetKlant();
  k->SetName("Jansen");
  k->SetVoorvoegsel("de");
  k->SetStraat("Kerkweg 3");
  k->SetPostcode("2000 BB");
  k->SetPlaats("Delft");
  // While this is set, the invoice macros take their values from the customer's own name and
  // address.
  k->SetFktAdresIsAdres(true);
  struct Case {
    const char* code;
    const char* zonder;  // without PO box
    const char* met;     // with PO box 7, postcode 2001 CC
  };
  // The invoice rows do not all follow the PO box: fctPostc changes to 2001 CC, while fctStraat
  // and fctPostcPlaats keep the visiting address.
  const Case cases[] = {
      {"klStraat", "Kerkweg 3", "Postbus 7"},
      {"klPostc", "2000 BB", "2001 CC"},
      {"klPostcPl", "2000 BB Delft", "2001 CC Delft"},
      {"klPostbus", "", "7"},
      {"klVnAn", "de Jansen", "de Jansen"},
      {"fctVnAn", "de Jansen", "de Jansen"},
      {"fctStraat", "Kerkweg 3", "Kerkweg 3"},
      {"fctPostc", "2000 BB", "2001 CC"},
      {"fctPostcPlaats", "2000 BB Delft", "2000 BB Delft"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(h->GetMacroText(c.code), c.zonder) << c.code;
  k->SetPostbus("7");
  k->SetPostcodePostbus("2001 CC");
  for (const Case& c : cases)
    EXPECT_EQ(h->GetMacroText(c.code), c.met) << c.code;
  // The company's details keep one postcode (userData.ini has no other): with
  // a PO box it is the PO box's.
  EXPECT_EQ(h->GetMacroText("licStraat"), "Postbus 12");
  EXPECT_EQ(h->GetMacroText("licPostcode"), "1000 AA");

  // A separate invoice address answers its own fields.
  k->SetFktAdresIsAdres(false);
  k->SetFktNaam("Bouw BV");
  k->SetFktStraat("Havenweg 9");
  EXPECT_EQ(h->GetMacroText("fctNaam"), "Bouw BV");
  // The separate invoice name is printed without the customer's prefix "de".
  EXPECT_EQ(h->GetMacroText("fctVnAn"), "Bouw BV");
  EXPECT_EQ(h->GetMacroText("fctStraat"), "Havenweg 9");

  // Staff still in service: no out-of-service date.
  h->GetPersoneel()->SetInDienst(EncodeDate(2020, 3, 1));
  // Day before month: 1 March 2020 reads 01-03-2020.
  EXPECT_EQ(h->GetMacroText("persInDienst"), "01-03-2020");
  EXPECT_EQ(h->GetMacroText("persUitDienst"), "");
}

TEST_F(MacroHandlerTest, InvoiceAmountsAndInvoiceMacrosWithoutAnInvoice) {
  auto h = Maak();
  // With the handler's own empty objects the macro prints its name in brackets instead of an
  // amount.
  EXPECT_EQ(h->GetMacroText("factuurbedrag"), "[Factuurbedrag]");

  std::unique_ptr<TProject> project = MaakDemoProject(catalogus);
  // The rate is a scaled money value, so 21 percent is 21 times MoneyScale. It is set before the
  // totals are stored and read.
  project->SetBtwPerc(21 * MoneyScale);
  project->StoreAllTotals();
  // Both expected texts are fixed here, before the rate drops to zero further down. At 21 percent
  // a net amount of 100 corresponds to 121 including VAT.
  const std::string bedrag = MoneyToStr(project->GetCalc()->GetTotaalExclBtw(1));
  const std::string metBtw =
      MoneyToStr(project->GetCalc()->GetTotaalExclBtw(1) + project->GetCalc()->GetBtwBedrag(1));
  bool inclBtw = false;
  {
    TMacroBronGuard guard(*h);
    guard.SetProjectSource([&] { return project.get(); });
    // The lambda holds inclBtw by reference, so flipping the variable changes the next answer
    // without setting the source again.
    guard.SetFactuurBedragSource([&] { return inclBtw; }, nullptr);
    EXPECT_EQ(h->GetMacroText("factuurbedrag"), bedrag);
    inclBtw = true;
    EXPECT_EQ(h->GetMacroText("factuurbedrag"), metBtw + " (Incl. 21% BTW)");
    // A rate of zero goes before the including-VAT choice: inclBtw is still true, yet the net
    // amount is printed with "Btw verlegd".
    project->SetBtwPerc(0);
    EXPECT_EQ(h->GetMacroText("factuurbedrag"), bedrag + " (Btw verlegd)");
    EXPECT_EQ(h->GetMacroText("projectcode"), project->GetCode());

    // The project is no invoice: the invoice macros say where it went wrong.
    const std::pair<const char*, const char*> fouten[] = {
        {"FctDlBdr", "Fout in macro deelfactuurbedrag"},
        {"FctOmschr", "Fout in macro TFactuurOmschrijvingMacro"},
        {"FctBTWBedr", "Fout in macro deelfactuurBTW"},
        {"fctBedrIncBTW", "Fout in macro deelfactuurBTW"},
        {"fctAanhefBTW", "Fout in macro deelfactuurBTWAanhef"},
        {"FctDtm", ""},
    };
    // The invoice date is the exception in this list, with empty text instead of an error message.
    for (const auto& [code, text] : fouten)
      EXPECT_EQ(h->GetMacroText(code), text) << code;
  }
  // Back on the handler's own objects.
  EXPECT_EQ(h->GetMacroText("factuurbedrag"), "[Factuurbedrag]");
  // Checks the object behind the macro, since equal text alone would not prove that the source
  // moved back.
  EXPECT_EQ(h->FindMacro("FctNr")->GetBron(), h->GetFactuur());
}

TEST_F(MacroHandlerTest, AQuoteNumberALetterTakesIsStoredByTheProjectsSaveNotByTheMerge) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus);
  // Takes the quote number away and saves, so that the unsaved change found later can only come
  // from the merge.
  project->SetOfferteNummer(-1);
  project->update();
  std::vector<std::string> geschreven;
  // Hooked in after that first update, so its writes are not in the list.
  rijGeschreven = [&](const std::string& tabel, TRijSchrijving, int) {
    geschreven.push_back(tabel);
  };
  auto h = Maak();
  std::string nummer;
  {
    TMacroBronGuard guard(*h);
    guard.SetProjectSource([&] { return project.get(); });
    // Reading the macro is what gives the project its number; the second read has to find that
    // number and not take a new one.
    nummer = MacroMergeValue(*h->FindMacro("offNr")).text;
    // A second letter prints the same number.
    EXPECT_EQ(MacroMergeValue(*h->FindMacro("offNr")).text, nummer);
  }
  EXPECT_EQ(nummer, std::to_string(project->GetOfferteNummer()));
  EXPECT_GT(project->GetOfferteNummer(), 0);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(geschreven.empty()) << geschreven.front();
  // The new number lives in memory and marks the project as changed; the update below then writes
  // the project row.
  EXPECT_TRUE(project->NeedsSaving());
  project->update();
  EXPECT_NE(std::find(geschreven.begin(), geschreven.end(), "project"), geschreven.end());
}

TEST_F(MacroHandlerTest, TheGuardPutsEverySourceBackAlsoAfterAnException) {
  auto h = Maak();
  // These objects are declared outside the throwing block, so they outlive the guard that points
  // macros at them.
  TKlant ander;
  ander.SetName("Pietersen");
  Tpersoneel pers;
  pers.SetSofinummer("123");
  TFactuur factuur;
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus);
  // Unwinding destroys the guard before EXPECT_THROW catches the exception, so the checks below
  // see the restored sources.
  EXPECT_THROW(
      {
        TMacroBronGuard guard(*h);
        guard.SetKlantSource([&] { return &ander; });
        guard.SetPersSource([&] { return &pers; });
        guard.SetProjectSource([&] { return project.get(); });
        guard.SetFactuurSource([&] { return &factuur; });
        EXPECT_EQ(h->GetMacroText("klNaam"), "Pietersen");
        EXPECT_EQ(h->GetMacroText("persSofi"), "123");
        // The staff member's name macros keep the handler's own staff object.
        EXPECT_EQ(h->FindMacro("persNaam")->GetBron(), h->GetPersoneel());
        throw std::runtime_error("preview kapot");
      },
      std::runtime_error);
  EXPECT_EQ(h->FindMacro("klNaam")->GetBron(), h->GetKlant());
  // The customer source also feeds the invoice address macros, so these have to come back along
  // with klNaam.
  EXPECT_EQ(h->FindMacro("fctNaam")->GetBron(), h->GetKlant());
  EXPECT_EQ(h->FindMacro("persSofi")->GetBron(), h->GetPersoneel());
  EXPECT_EQ(h->FindMacro("projectcode")->GetBron(), h->GetProject());
  EXPECT_EQ(h->FindMacro("FctBdr")->GetBron(), h->GetFactuur());
  // A customer macro moved by a preview that lost its customer still moves
  // back and forth.
  h->SetKlantSource([] { return nullptr; });
  h->ResetKlantSource();
  EXPECT_EQ(h->FindMacro("klNaam")->GetBron(), h->GetKlant());
}

TEST_F(MacroHandlerTest, CollectorsPickTheirGroups) {
  auto h = Maak();
  // This list hides the fixture's company record of the same name for the rest of the test.
  TMacroList lic;
  h->GetLicentiehouderMacros(lic);
  EXPECT_EQ(lic.Count(), 14);
  // The same handler gives one macro more after the switch, 15 instead of 14, so the setting is
  // read when the list is collected.
  logoAan = true;
  TMacroList metLogo;
  h->GetLicentiehouderMacros(metLogo);
  EXPECT_EQ(metLogo.Count(), 15);
  EXPECT_EQ(metLogo.Last()->GetMacroCode(), "licBedrijfslogo");
  TMacroList algemeen;
  h->GetAlgemeneMacros(algemeen);
  EXPECT_EQ(algemeen.Count(), 17);
  // Datum closes this group although it is registered first, so the collector has an order of its
  // own.
  EXPECT_EQ(algemeen.Last()->GetMacroCode(), "Datum");

  TMacroList klant;
  h->GetKlantMacros(klant);
  EXPECT_EQ(klant.Count(), 14 + 8);  // customer and invoice address
  TMacroList factuur;
  h->GetFactuurMacros(factuur);
  EXPECT_EQ(factuur.Count(), 15);
  TMacroList project;
  h->GetProjectMacros(project);
  // The parts add up to 35; the 15 matches the invoice group counted above.
  EXPECT_EQ(project.Count(),
            2 + 14 + 15 + 3 + 1);  // numbers, project, invoice, work order, extra work
  TMacroList pers;
  h->GetPersMacros(pers);
  EXPECT_EQ(pers.Count(), 4);

  // A copy holds clones with the values frozen.
  auto kopie = KopieerMacros(lic);
  ASSERT_EQ(kopie->Count(), lic.Count());
  EXPECT_EQ(kopie->Get(0)->GetFixedText(), "Schildersbedrijf De Kwast");
  // The clone must be another object, so that sorting or changing the copy leaves the collected
  // macros alone.
  EXPECT_NE(kopie->Get(0), lic.Get(0));
  SortMacrosOpCaption(*kopie);
  // Before sorting, the first entry held the company name; by caption the address comes first.
  EXPECT_EQ(kopie->Get(0)->GetCaption(), "Licentiehouder adres");
}

// The session's delivery as a test drives it: the load is answered by a
// posted result that only the wait runs.
struct TMacroTestLevering {
  // The answer that is waiting to be delivered; the load fills it and the wait runs and clears it.
  std::function<void()> posted;
  int waits = 0;
  // Gives the session a load function and a wait function. With bezorg false nothing is posted, so
  // the wait finds nothing to run and reports what klaar says. Both functions capture this, so the
  // struct has to outlive the handlers that use them.
  TLogoLevering Levering(TLogoData antwoord, bool bezorg) {
    return {[this, antwoord, bezorg](int, TLogoCallback cb) {
              // The callback and the answer are copied, because they are used after the load call
              // has returned.
              if (bezorg) posted = [cb, antwoord] { cb(antwoord); };
            },
            [this](const std::function<bool()>& klaar, std::chrono::milliseconds) {
              // The duration is ignored, so a time-out costs the test no time.
              ++waits;
              if (posted) posted();
              posted = nullptr;
              // Asked after the delivery has run, so the result tells whether that delivery
              // completed the load.
              return klaar();
            }};
  }
};

TEST_F(MacroHandlerTest, TheLogoComesFromTheDeliveryAndAnErrorShowsOnce) {
  TMacroTestLevering t;
  TLogoData jpeg;
  jpeg.bytes = "JPEG";
  jpeg.classId = kJpegClassId;
  jpeg.breedte = 4.5;
  sessie.logo = t.Levering(jpeg, true);
  auto h = Maak();
  Tlogo* logo = h->GetLogoMacro()->GetLogo();
  // Nothing has arrived yet: the posted answer runs only inside the wait that GetGraphic starts.
  EXPECT_FALSE(logo->IsGeladen());
  const std::string* graphic = logo->GetGraphic();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(*graphic, "JPEG");
  EXPECT_EQ(logo->GetBreedteCm(), 4.5);
  EXPECT_EQ(t.waits, 1);
  logo->GetGraphic();
  EXPECT_EQ(t.waits, 1);  // loaded: no more waiting

  // An error: shown once, then no picture.
  TLogoData fout;
  fout.errorText = "Logo niet leesbaar";
  h->ReloadLogo();
  logo = h->GetLogoMacro()->GetLogo();
  TMacroTestLevering t2;
  // The delivery is replaced before the new handler is made, so this handler starts with the
  // failing one.
  sessie.logo = t2.Levering(fout, true);
  auto h2 = Maak();
  Tlogo* logo2 = h2->GetLogoMacro()->GetLogo();
  EXPECT_EQ(logo2->GetGraphic(), nullptr);
  // The second request must stay silent; the list below expects exactly one message.
  EXPECT_EQ(logo2->GetGraphic(), nullptr);
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{"Logo niet leesbaar"});

  // Nothing comes: the time-out lets the letter print without the logo.
  TMacroTestLevering t3;
  sessie.logo = t3.Levering({}, false);
  auto h3 = Maak();
  EXPECT_EQ(h3->GetLogoMacro()->GetLogo()->GetGraphic(), nullptr);
  // After a time-out the logo stays marked as not loaded.
  EXPECT_FALSE(h3->GetLogoMacro()->GetLogo()->IsGeladen());
}

}  // namespace
