// The operations adder run headless: every question answered by a scripted
// session user interface, every notification recorded in order.
#include "classes/bewerkingenToevoeger.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>

#include "All/Intlist.h"
#include "classes/calcBewOpBouwdeel.h"
#include "projectStore.h"

namespace {

std::string ToevoegerJaNee(bool b) {
  return b ? "true" : "false";
}

// The catalogue with a glass-pane operation and an operation measured in its
// own dimensions.
class TToevoegerCatalogus : public TCatalogus {
 public:
  // Initialisers run in declaration order, after the base class has filled hout, grondverven and
  // the others. The three operations must therefore stay above the systems that put them in their
  // lists; moved below, a system would take up a pointer that is not set yet.
  TBewerking* ruitZetten = Bewerking(GlasZettenBewerkingId, "Ruit zetten", hout);
  TBewerking* plamuren = Bewerking(104, "Plamuren", hout);
  TBewerking* vullen = Bewerking(105, "Vullen", hout);
  TSysteem* metGlas = Systeem(3, "N03", {grondverven, ruitZetten});
  TSysteem* metMetaal = Systeem(4, "N04", {grondverven, metaalVerven, aflakken});
  TSysteem* metEigen = Systeem(5, "O05", {aflakken, plamuren, vullen});
  TSysteem* alleenMetaal = Systeem(6, "N06", {metaalVerven});

  TToevoegerCatalogus() {
    StandaardNormen();
    // The pane operation gets a norm with an article group, lak, just like a paint operation. That
    // makes it a real test that no article is asked for: the reason cannot be a norm without a
    // group. The two own-dimension norms below do pass null for the group.
    Norm(1, ruitZetten, kozijn, fOmtrek, lak, 5, 0.1, liter);
    Norm(1, plamuren, kozijn, fEigen, nullptr, 10, -1, nullptr);
    Norm(1, vullen, kozijn, fEigenAantal, nullptr, 4, -1, nullptr);
  }
};

// The session's questions with scripted answers; every call is logged.
class TToevoegerUI : public TFakeSessionUI {
 public:
  // One entry per call, the method's name first and its arguments after it, separated by bars. The
  // tests compare these strings literally, so a change of format here breaks expectations
  // throughout the file.
  std::vector<std::string> log;
  int kiesBewerkingResult = mrOk;
  std::vector<TBewerking*> gekozenBewerkingen;
  // As the tests use it: 0 overwrites the operations on the line, 1 adds to them, 2 cancels.
  int kopieAntwoord = 0;
  TKiesSysteemResult systeemKeuze;
  int ongeldigAntwoord = mrOk;
  // Per article question: the answer and the article; cancel when none left.
  std::deque<std::pair<int, TArtikel*>> artikelAntwoorden;
  // Set by KiesArtikel when it takes an answer from the queue and read back through
  // GetGekozenArtikel. A cancel because the queue is empty leaves the previous article standing
  // here, so the return value has to be looked at first.
  TArtikel* gekozenArtikel = nullptr;
  bool opslaan = false;
  bool gooiBijArtikel = false;

  void ShowMessage(const std::string& text) override {
    TFakeSessionUI::ShowMessage(text);
    log.push_back("ShowMessage|" + text);
  }
  // The callback is run once with null before the result is returned. The choice does not travel
  // through it: the operations are fetched separately with GetGekozenBewerkingen, which hands them
  // over even when the scripted result is a cancel.
  int KiesBewerking(TIdList& lijst, const std::function<void(TObject*)>& callback) override {
    log.push_back("KiesBewerking|" + Namen(lijst));
    callback(nullptr);
    return kiesBewerkingResult;
  }
  int GetKiesBewerkingResult() override { return kiesBewerkingResult; }
  void GetGekozenBewerkingen(TIdList& lijst) override {
    for (TBewerking* b : gekozenBewerkingen)
      lijst.Add(b);
  }
  int VraagBewerkingenKopie(int, TObject* systeem, int) override {
    log.push_back("VraagBewerkingenKopie|" +
                  (systeem ? static_cast<TSysteem*>(systeem)->GetCode() : std::string("-")));
    return kopieAntwoord;
  }
  TKiesSysteemResult KiesSysteem(TObject* ondergrond, int) override {
    log.push_back("KiesSysteem|" + static_cast<Tondergrond*>(ondergrond)->GetName());
    return systeemKeuze;
  }
  // The positions arrive as a plain TObject and are cast to TIntList without a check. They count
  // from 0 in the system's list: for N04, with metaalVerven second of three, the log shows 1.
  int ShowOngeldigeBewerkingen(TIdList& lijst, TObject*, TObject* posities,
                               bool uitSysteem) override {
    log.push_back(Format("ShowOngeldigeBewerkingen|%s|%s|%s", Namen(lijst),
                         static_cast<TIntList*>(posities)->JoinedText(','),
                         ToevoegerJaNee(uitSysteem)));
    return ongeldigAntwoord;
  }
  // The order matters: the question is logged first, so a run that throws or cancels still shows
  // it was asked. After that the exception goes before the queue, and an empty queue counts as a
  // cancel. A test that scripts too few answers thus sees its run cancelled instead of hanging or
  // crashing.
  int KiesArtikel(const std::vector<std::string>& caption, TObject*, bool opslaanMag,
                  TIdList& groepen, TObject*) override {
    log.push_back(Format("KiesArtikel|%s|%s|%s", JoinLines(caption), Namen(groepen),
                         ToevoegerJaNee(opslaanMag)));
    if (gooiBijArtikel) throw EZylException("De artikelkiezer faalt");
    if (artikelAntwoorden.empty()) return mrCancel;
    auto [antwoord, artikel] = artikelAntwoorden.front();
    artikelAntwoorden.pop_front();
    gekozenArtikel = artikel;
    return antwoord;
  }
  TArtikel* GetGekozenArtikel() override { return gekozenArtikel; }
  bool GetSaveArtikelChoice() override { return opslaan; }
  int WaarschuwZonderKeuze(const std::string& titel,
                           const std::vector<std::string>& regels) override {
    log.push_back("WaarschuwZonderKeuze|" + titel + "|" + JoinLines(regels));
    return mrOk;
  }
  // The warning's text lines are left out of the log; the tests tell the warnings apart by caption
  // and number.
  void ShowCondWarning(QWidget*, const std::string& caption, const std::vector<std::string>&,
                       int n) override {
    log.push_back(Format("ShowCondWarning|%s|%d", caption, n));
  }

  // The bar is part of the prefix, so a name that merely begins another method's name does not
  // match. What is returned starts after that bar: "KiesSysteem|Hout" gives "Hout" for
  // KiesSysteem.
  std::vector<std::string> CallsOf(const std::string& naam) const {
    std::vector<std::string> found;
    for (const std::string& c : log)
      if (c.rfind(naam + "|", 0) == 0) found.push_back(c.substr(naam.size() + 1));
    return found;
  }

 private:
  static std::string Namen(TIdList& lijst) {
    std::string namen;
    for (int i = 0; i < lijst.Count(); ++i)
      namen += (i ? "," : "") + static_cast<TNamedIdObject*>(lijst.Get(i))->GetName();
    return namen;
  }
};

// Keeps the notifications as plain numbers in order of arrival, and the operation only with a
// MeldSelecteer. Neither list empties itself, so a test that runs the adder more than once clears
// them or looks at the last entry.
class TToevoegerOwner : public TToevoegerEigenaar {
 public:
  std::vector<int> meldingen;
  std::vector<TconcrBewerking*> geselecteerd;
  void ToevoegerMelding(TToevoegerMelding melding, TconcrBewerking* bewerking) override {
    meldingen.push_back(melding);
    if (melding == MeldSelecteer) geselecteerd.push_back(bewerking);
  }
};

// Each test gets a real project with one line on a frame, over a fake store and the scripted
// interface. The line belongs to the project's tree, so regel is valid only until the project is
// reset. The catalogue is declared first and so outlives the members that point into it.
class Toevoeger : public ::testing::Test {
 protected:
  TToevoegerCatalogus cat;
  TFakeProjectStore store;
  TToevoegerUI ui;
  TToevoegerOwner owner;
  std::unique_ptr<TProject> project;
  TProjectDeelRegel* regel = nullptr;
  TBewerkingenToevoeger toevoeger;

  void SetUp() override {
    // The catalogue's norms and systems are copied into the separate store, so the project sees
    // the same rows while its own store calls are recorded in store.calls.
    store.normRijen = cat.data.normRijen;
    store.systeemRijen = cat.data.systeemRijen;
    gDataStores = StoresOf(store);
    gSessionUI = &ui;
    project = std::make_unique<TProject>();
    project->SetCalcSoort(0);
    auto* calc = static_cast<TCalc*>(project->GetCalc());
    auto* hoofd = new THoofdProjectdeel;
    calc->AddHoofdProjectdeel(hoofd, true);
    auto* deel = new Tprojectdeel;
    hoofd->AddProjectdeel(deel, true);
    regel = new TProjectDeelRegel;
    deel->AddRegel(regel, -1, true);
    regel->SetBouwdeel(cat.kozijn);
    toevoeger.SetRegel(nullptr);  // a new line may reuse a freed one's address
    toevoeger.Init(&owner, regel, true);
  }
  void TearDown() override {
    // The project goes first, while the globals still point at this test's store and interface;
    // only then are they handed back to the catalogue's own. A second call finds no project and
    // does no harm, which the tests that call TearDown in a loop depend on.
    project.reset();
    gDataStores = StoresOf(cat.data);
    gSessionUI = &cat.ui;
  }
  // The names of the line's operations: group 1, then " / " and group 2.
  std::string Inhoud() {
    std::string tekst;
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      tekst += (i ? "," : "") + regel->GetBewerking(i)->GetName();
    // The groups differ in separator as well: "Aflakken / Plamuren Vullen" is one operation in
    // group 1 and two in group 2. An empty line gives an empty string.
    if (regel->LosseBewerkingCount() > 0) tekst += " /";
    for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
      tekst += " " + regel->GetLosseBewerking(i)->GetName();
    return tekst;
  }
  // An operation already on the line before the run.
  void AlAanwezig(TBewerking* bewerking) {
    auto* op = new TconcrBewerking(regel, bewerking);
    op->SetFormule(cat.fOmtrek);
    regel->AddBewerking(op, true);
  }
};

}  // namespace

TEST_F(Toevoeger, ALooseChoiceAddsTheChosenOperationsWithTheirArticles) {
  ui.gekozenBewerkingen = {cat.aflakken, cat.schuren};
  // One answer is enough because sanding asks for no article. Were a second question put, the
  // empty queue would cancel the run and the line would stay empty.
  ui.artikelAntwoorden = {{mrOk, cat.hoogglans}};
  toevoeger.KiesBewerkingen();

  // The valid operations of the frame, sorted by name, each once.
  EXPECT_EQ(ui.CallsOf("KiesBewerking"),
            std::vector<std::string>{"Aflakken,Grondverven,Plamuren,Ruit zetten,Schuren,Vullen"});
  EXPECT_EQ(ui.CallsOf("KiesArtikel"),
            std::vector<std::string>{"Aflakken\r\nKozijn|lak|false"});  // no profile
  EXPECT_EQ(Inhoud(), "Aflakken,Schuren");
  TconcrBewerking* aflakken = regel->GetBewerking(0);
  ASSERT_NE(aflakken->GetConcrArtikel(), nullptr);
  EXPECT_EQ(aflakken->GetConcrArtikel()->GetArtikel(), cat.hoogglans);
  // Times are held in ten-thousandths: the norm of 8 reads 80000.
  EXPECT_EQ(aflakken->GetNormTijd(), 80000);
  EXPECT_EQ(aflakken->GetSysteem(), nullptr);
  EXPECT_EQ(regel->GetBewerking(1)->GetConcrArtikel(), nullptr);  // sanding needs none
  EXPECT_EQ(owner.meldingen, (std::vector<int>{1032, 1034, 1035, 1033, 1036}));
  EXPECT_EQ(owner.geselecteerd, std::vector<TconcrBewerking*>{regel->GetBewerking(1)});
}

TEST_F(Toevoeger, NothingIsAddedWithoutValidOperationsOrAfterACancel) {
  // The chooser cancelled.
  ui.kiesBewerkingResult = mrCancel;
  // The choice is filled in although the chooser is cancelled, to show that the result decides and
  // not the list. Here not even the closing 1036 is sent, unlike a run that is cancelled at an
  // article question.
  ui.gekozenBewerkingen = {cat.schuren};
  toevoeger.KiesBewerkingen();
  EXPECT_EQ(Inhoud(), "");
  EXPECT_TRUE(owner.meldingen.empty());

  // A building part of a substrate without norms: a warning, no chooser.
  regel->SetBouwdeel(cat.hek);
  ui.log.clear();
  toevoeger.KiesBewerkingen();
  EXPECT_EQ(ui.log, std::vector<std::string>{
                        "ShowMessage|Er zijn geen geldige bewerkingen voor dit bouwdeel.\r\n"
                        "Ga naar het normboek en herstel dit"});
}

TEST_F(Toevoeger, TheOverwriteAnswerDecidesWhatHappensToTheLinesOperations) {
  struct Geval {
    int antwoord;
    const char* inhoud;
  };
  for (const Geval& g : {Geval{0, "Grondverven,Aflakken"}, Geval{1, "Schuren,Grondverven,Aflakken"},
                         Geval{2, "Schuren"}}) {
    SCOPED_TRACE(g.antwoord);
    // Rebuilds the project and the line for each case, on top of the SetUp the framework already
    // did. The interface and the owner are not rebuilt, so the log is cleared by hand and the
    // answers are set anew; the cancelled case leaves its answers unused.
    SetUp();
    AlAanwezig(cat.schuren);
    ui.kopieAntwoord = g.antwoord;
    ui.artikelAntwoorden = {{mrOk, cat.wit}, {mrOk, cat.hoogglans}};
    toevoeger.PasSysteemToe(cat.nieuw);
    EXPECT_EQ(ui.CallsOf("VraagBewerkingenKopie"), std::vector<std::string>{"N01"});
    EXPECT_EQ(Inhoud(), g.inhoud);
    if (g.antwoord != 2) {
      EXPECT_EQ(regel->GetBewerking(regel->BewerkingCount() - 1)->GetSysteem(), cat.nieuw);
    }
    TearDown();
    ui.log.clear();
  }
}

TEST_F(Toevoeger, ACancelledSystemChoiceKeepsTheOperationsTheUserChoseToOverwrite) {
  AlAanwezig(cat.schuren);
  // Overwriting is agreed to before the system is known. The old operations may therefore not be
  // removed at that answer: the cancel that follows must still find Schuren on the line.
  ui.kopieAntwoord = 0;
  ui.systeemKeuze = {mrCancel, nullptr};
  toevoeger.PasSysteemToe(nullptr);
  EXPECT_EQ(ui.log, (std::vector<std::string>{"VraagBewerkingenKopie|-", "KiesSysteem|Hout"}));
  EXPECT_EQ(Inhoud(), "Schuren");

  // Chosen: the system's operations replace the old one.
  ui.systeemKeuze = {mrOk, cat.nieuw};
  ui.artikelAntwoorden = {{mrOk, cat.wit}, {mrOk, cat.hoogglans}};
  toevoeger.PasSysteemToe(nullptr);
  EXPECT_EQ(Inhoud(), "Grondverven,Aflakken");
}

TEST_F(Toevoeger, InvalidOperationsAreAskedAboutOnce) {
  struct Geval {
    TSysteem* systeem;
    int antwoord;
    const char* inhoud;
    size_t artikelVragen;
  };
  for (const Geval& g : {Geval{cat.metMetaal, mrCancel, "", 0},
                         Geval{cat.metMetaal, mrOk, "Grondverven,Aflakken", 2},
                         Geval{cat.alleenMetaal, mrOk, "", 0}}) {
    SCOPED_TRACE(g.systeem->GetCode() + Format(" %d", g.antwoord));
    SetUp();
    ui.log.clear();
    owner.meldingen.clear();
    ui.ongeldigAntwoord = g.antwoord;
    ui.artikelAntwoorden = {{mrOk, cat.wit}, {mrOk, cat.hoogglans}};
    toevoeger.PasSysteemToe(g.systeem);
    const std::string posities = g.systeem == cat.metMetaal ? "1" : "0";
    ASSERT_EQ(ui.CallsOf("ShowOngeldigeBewerkingen").size(), 1U);
    // Drops the names and keeps the positions and the flag: "names|1|true" becomes "1|true". The
    // assertion on the size above guards the index.
    EXPECT_EQ(ui.CallsOf("ShowOngeldigeBewerkingen")[0].substr(
                  ui.CallsOf("ShowOngeldigeBewerkingen")[0].find('|') + 1),
              posities + "|true");
    EXPECT_EQ(Inhoud(), g.inhoud);
    EXPECT_EQ(ui.CallsOf("KiesArtikel").size(), g.artikelVragen);
    EXPECT_EQ(owner.meldingen.back(), 1036);  // the end is told in every case
    TearDown();
  }
}

TEST_F(Toevoeger, OwnDimensionOperationsGoToTheirGroupAndAreExplainedOnceAfterTheArticles) {
  ui.artikelAntwoorden = {{mrOk, cat.hoogglans}};
  toevoeger.PasSysteemToe(cat.metEigen);
  EXPECT_EQ(Inhoud(), "Aflakken / Plamuren Vullen");
  EXPECT_TRUE(Is<TConcrBewEigenAfmeting>(regel->GetLosseBewerking(0)));
  EXPECT_EQ(regel->GetLosseBewerking(0)->GetSysteem(), cat.metEigen);
  std::vector<std::string> volgorde;
  for (const std::string& c : ui.log)
    volgorde.push_back(c.substr(0, c.find('|')));
  EXPECT_EQ(volgorde, (std::vector<std::string>{"KiesArtikel", "WaarschuwZonderKeuze"}));
  EXPECT_EQ(ui.CallsOf("WaarschuwZonderKeuze")[0],
            "Bewerking in systeem met eigen afmetingen|"
            "Bewerking(en) in een systeem met eigen afmetingen\r\n"
            "(Bv. het plamuren van een deur van 1 x 2m. is iets anders als 2 m2 plamuren)\r\n"
            "Vul deze afmetingen in het tweede grid in, bij het scherm bewerkingen/systemen");
  // The last one added is an own-dimension operation: selected, rows not redrawn.
  EXPECT_EQ(owner.meldingen, (std::vector<int>{1032, 1034, 1033, 1036}));
  EXPECT_EQ(owner.geselecteerd.back(), regel->GetLosseBewerking(1));

  // A loose choice has its own wording.
  ui.log.clear();
  ui.kopieAntwoord = 1;
  ui.gekozenBewerkingen = {cat.plamuren};
  toevoeger.KiesBewerkingen();
  // The title and the first line are both 30 characters; with the bar between them that makes 61.
  // The rest of the text is not compared.
  EXPECT_EQ(ui.CallsOf("WaarschuwZonderKeuze")[0].substr(0, 61),
            "Bewerking met eigen afmetingen|Bewerking met eigen afmetingen");
}

TEST_F(Toevoeger, ACancelledArticleChoiceLeavesTheLineAsItWas) {
  AlAanwezig(cat.schuren);
  ui.kopieAntwoord = 0;  // overwrite
  ui.artikelAntwoorden = {{mrOk, cat.wit}};  // the second question is cancelled
  // Drops the calls made while the line was set up, so the check at the end sees this run alone.
  store.calls.clear();
  toevoeger.PasSysteemToe(cat.onderhoud);
  EXPECT_EQ(ui.CallsOf("KiesArtikel").size(), 2U);
  EXPECT_EQ(Inhoud(), "Schuren");
  EXPECT_EQ(regel->GetBewerking(0)->GetFormule(), cat.fOmtrek);
  EXPECT_EQ(owner.meldingen, std::vector<int>{1036});
  // The line is stored again; nothing of the new operations reaches the store.
  for (const std::string& c : store.calls)
    EXPECT_EQ(c.find("DeleteConcrBewerking"), std::string::npos) << c;
}

// The exception does not leave PasSysteemToe: its text is shown, the operations added so far are
// taken off again and the list of added ones is empty. The closing 1036 is still sent.
TEST_F(Toevoeger, AFailureDuringTheRunIsShownAndRolledBack) {
  AlAanwezig(cat.schuren);
  ui.kopieAntwoord = 1;
  ui.gooiBijArtikel = true;
  toevoeger.PasSysteemToe(cat.nieuw);
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{"De artikelkiezer faalt"});
  EXPECT_EQ(Inhoud(), "Schuren");
  EXPECT_EQ(toevoeger.Toegevoegd().Count(), 0);
  EXPECT_EQ(owner.meldingen, std::vector<int>{1036});
}

TEST_F(Toevoeger, TheGlassPaneOperationNeverAsksForAnArticle) {
  // A single answer for two operations: a question for the pane would meet the empty queue and
  // cancel the whole run, grounding included.
  ui.artikelAntwoorden = {{mrOk, cat.wit}};
  toevoeger.PasSysteemToe(cat.metGlas);
  EXPECT_EQ(Inhoud(), "Grondverven,Ruit zetten");
  EXPECT_EQ(ui.CallsOf("KiesArtikel").size(), 1U);  // grounding only
  EXPECT_EQ(regel->GetBewerking(1)->GetConcrArtikel(), nullptr);
  EXPECT_EQ(ui.CallsOf("ShowCondWarning"),
            std::vector<std::string>{"Soort glas bepalen bij het zetten van een ruit|10"});

  // Chosen loose: the other warning; outside a dialog none.
  ui.log.clear();
  ui.kopieAntwoord = 1;
  ui.gekozenBewerkingen = {cat.ruitZetten};
  toevoeger.KiesBewerkingen();
  EXPECT_EQ(ui.CallsOf("ShowCondWarning"),
            std::vector<std::string>{"Soort glas bepalen bij het zetten van een ruit|8"});
  ui.log.clear();
  toevoeger.Init(&owner, regel, false);
  toevoeger.KiesBewerkingen();
  EXPECT_TRUE(ui.CallsOf("ShowCondWarning").empty());
  EXPECT_TRUE(ui.CallsOf("KiesArtikel").empty());
}

TEST_F(Toevoeger, AnArticleChosenWithTheTickIsRememberedInTheProfile) {
  Tprofiel profiel;
  project->SetProfiel(&profiel);
  ui.opslaan = true;
  ui.gekozenBewerkingen = {cat.aflakken};
  ui.artikelAntwoorden = {{mrOk, cat.hoogglans}};
  toevoeger.KiesBewerkingen();
  EXPECT_EQ(ui.CallsOf("KiesArtikel"), std::vector<std::string>{"Aflakken\r\nKozijn|lak|true"});
  ASSERT_NE(profiel.FindRegel(cat.aflakken, cat.kozijn), nullptr);
  EXPECT_EQ(profiel.FindRegel(cat.aflakken, cat.kozijn)->GetArtikel(), cat.hoogglans);

  // The next time the profile answers: no question.
  ui.log.clear();
  // Adding keeps the first Aflakken, so the one answered from the profile is found at index 1
  // below, and the refused Grondverven after it at index 2. That last one stays on the line,
  // without an article.
  ui.kopieAntwoord = 1;
  toevoeger.KiesBewerkingen();
  EXPECT_TRUE(ui.CallsOf("KiesArtikel").empty());
  EXPECT_EQ(regel->GetBewerking(1)->GetConcrArtikel()->GetArtikel(), cat.hoogglans);

  // An article of a group the operation does not take is refused.
  ui.log.clear();
  ui.opslaan = false;
  ui.gekozenBewerkingen = {cat.grondverven};
  ui.artikelAntwoorden = {{mrOk, cat.vuller}};
  toevoeger.KiesBewerkingen();
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{"Het gekozen artikel Houtvuller is niet toegestaan voor de "
                                     "bewerking Grondverven op bouwdeel Kozijn"});
  EXPECT_EQ(regel->GetBewerking(2)->GetConcrArtikel(), nullptr);
  // The profile is a local of this test and is gone before TearDown destroys the project, so the
  // project must let go of it here.
  project->SetProfiel(nullptr);
}

TEST_F(Toevoeger, ReplacingAnArticleTakesTheNewArticlesNormAndPrices) {
  ui.gekozenBewerkingen = {cat.grondverven};
  ui.artikelAntwoorden = {{mrOk, cat.wit}};
  toevoeger.KiesBewerkingen();
  TconcrBewerking* op = regel->GetBewerking(0);
  TConcrArtikel* artikel = op->GetConcrArtikel();
  ASSERT_NE(artikel, nullptr);
  EXPECT_EQ(op->GetNormTijd(), 60000);

  // Cancelled: nothing changes.
  owner.meldingen.clear();
  // The only answer was used up by adding the operation, so this question is cancelled: 2 means
  // unchanged, 1 further down means replaced. A replacement alters the same TConcrArtikel, which
  // is why the pointer taken earlier can still be used.
  EXPECT_EQ(toevoeger.WijzigArtikel(artikel), 2);
  EXPECT_EQ(artikel->GetArtikel(), cat.wit);
  EXPECT_TRUE(owner.meldingen.empty());

  ui.log.clear();
  ui.artikelAntwoorden = {{mrOk, cat.hoogglans}};
  EXPECT_EQ(toevoeger.WijzigArtikel(artikel), 1);
  EXPECT_EQ(ui.CallsOf("KiesArtikel"),
            std::vector<std::string>{"Grondverven\r\nKozijn|grondverf,Verf|false"});
  EXPECT_EQ(artikel->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(artikel->GetPrijs(PrijsInkoop), cat.hoogglans->GetPrijs()->GetPrijs(PrijsInkoop));
  EXPECT_EQ(op->GetNormTijd(), 70000);  // the main group's norm
  EXPECT_DOUBLE_EQ(artikel->GetNormVerbruik(), 0.12);
  EXPECT_EQ(op->GetNorm()->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(owner.meldingen, (std::vector<int>{1032, 1036}));
  EXPECT_EQ(ui.CallsOf("ShowCondWarning"), std::vector<std::string>{"Gebruikt artikel gewijzigd|6"});
}

TEST_F(Toevoeger, TheMessageInterfaceAddsWhatWaitsAndRefusesAnUnknownWay) {
  // The refusal comes before any notification: the single 1036 expected below belongs to the
  // second call.
  EXPECT_THROW(toevoeger.VoegToe(12), EZylAssertion);
  toevoeger.VoegToe(ToevoegenLos);  // nothing waits: only the end
  EXPECT_EQ(owner.meldingen, std::vector<int>{1036});
  EXPECT_EQ(Inhoud(), "");
}
