// Visitors walk a project in order (the project, its calculation with main
// parts, parts and lines, the handlers, its documents), and the project-part
// wrappers answer the levels of a calculation alike.
#include "classes/visitorU.h"

#include <gtest/gtest.h>

#include "All/XStringList.h"
#include "classes/calcU.h"
#include "classes/factuurHandlerU.h"
#include "classes/orders.h"
#include "classes/prjDeelWrapper.h"
#include "fakes/FakeSession.h"

namespace {

// Writes every visit it receives.
class TLogVisitor : public TVisitor {
 public:
  std::vector<std::string> log;
  bool acceptProject = true;
  bool acceptLines = true;
  // Turning acceptProject off refuses the project alone; a node of another type gets through
  // whatever the switch says.
  bool AcceptsNode(TPrjComp* node) override { return !Is<TProject>(node) || acceptProject; }
  bool AcceptsCalcNode(TPrjComp* node) override {
    return !Is<TProjectDeelRegel>(node) || acceptLines;
  }
  void VisitProject(TProject*) override { log.push_back("project"); }
  void VisitCalc(TPrjDeelWrapper& w) override { log.push_back("calc " + w.GetNaam()); }
  void VisitHoofdProjectdeel(TPrjDeelWrapper& w) override { log.push_back("hoofd " + w.GetNaam()); }
  void VisitProjectdeel(TPrjDeelWrapper& w) override { log.push_back("deel " + w.GetNaam()); }
  void VisitRegel(TPrjDeelWrapper& w) override { log.push_back("regel " + w.GetNaam()); }
  void VisitToeslag(TToeslag* t) override { log.push_back("toeslag " + t->GetName()); }
  void VisitToeslagenHandler(TToeslagenHandler*) override { log.push_back("toeslagen"); }
  void VisitFactuurHandler(TFactuurHandler*) override { log.push_back("facturen"); }
  void VisitMeerWerk(TMeerWerk*) override { log.push_back("meerwerk"); }
  void VisitOrder(TOrder*) override { log.push_back("werkbon"); }
  void VisitDocument(TProject*, const std::string& naam) override { log.push_back("doc " + naam); }
  // The type test leaves two closing entries in the log, for the calculation and for the project.
  // Both come after everything beneath them, so this visit marks the end of a node, not its start.
  void VisitComponent(TPrjComp* c) override {
    if (Is<TProject>(c) || Is<TBaseCalc>(c)) log.push_back("einde " + c->ClassName());
  }
};

// Archives of project folders: one with two documents.
class TArchiefData : public TFakeStores {
 public:
  bool ArchiefZipExists(const std::string&) override { return true; }
  // The names go in with the folder in front, while the expected log has the bare "doc brief.rtf":
  // the folder is taken off before VisitDocument gets the name.
  void ListArchiefZip(const std::string& folder, TXStringList& list) override {
    list.Add(folder + "brief.rtf");
    list.Add(folder + "offerte.rtf");
  }
};

// project > calculation > H (D1 > R1, R2; D2 > R3), surcharge on D1.
struct Tree : ::testing::Test {
  FakeSession fake;
  TArchiefData archief;
  std::unique_ptr<TProject> project;
  TBaseCalc* calc = nullptr;
  // Raw pointers to nodes that the constructor hangs in the tree. The fixture deletes none of them
  // itself; its destructor only resets project.
  THoofdProjectdeel* hoofd = new THoofdProjectdeel;
  Tprojectdeel *d1 = new Tprojectdeel, *d2 = new Tprojectdeel;
  TProjectDeelRegel *r1 = new TProjectDeelRegel, *r2 = new TProjectDeelRegel,
                    *r3 = new TProjectDeelRegel;

  Tree() {
    gDataStores = StoresOf(archief);
    project = std::make_unique<TProject>();
    project->SetCode("P7");
    project->SetCalcSoort(0);
    calc = project->GetCalc();
    calc->AddHoofdProjectdeel(hoofd, true);
    d1->SetName("D1");
    d1->SetAantal(2);
    d2->SetName("D2");
    // D1's total quantity becomes 2 x 3 = 6. D2 gets no quantity, counts as 1 and so comes to 1 x
    // 3 = 3.
    hoofd->SetAantal(3);
    hoofd->AddProjectdeel(d1, true);
    hoofd->AddProjectdeel(d2, true);
    r1->SetName("R1");
    r2->SetName("R2");
    r3->SetName("R3");
    r1->SetAantal(5);
    d1->AddRegel(r1, -1, true);
    d1->AddRegel(r2, -1, true);
    d2->AddRegel(r3, -1, true);
    auto* t = new TToeslagVastBedrag;
    t->SetName("T");
    // The surcharge is added to the calculation but aimed at D1. The walk therefore meets it after
    // the whole tree, while D1's wrapper counts it as its own.
    t->SetDoel(d1);
    t->SetWaarde(40000);
    calc->AddToeslag(t, true);
  }
  ~Tree() override {
    // The project goes first, while the stores it was built with are still in place. Then the
    // global moves to fake.data, because archief is destroyed before fake (members go in reverse
    // order of declaration) and must not stay behind in it.
    project.reset();
    gDataStores = StoresOf(fake.data);
  }
};

TEST_F(Tree, AWalkVisitsInTheProjectsOrder) {
  TLogVisitor visitor;
  project->Accept(visitor);
  // Depth first: a part is followed by its own lines before the next part starts, and the
  // surcharges wait until the last line is done. The calculation closes before the invoices, and
  // the project closes after its documents.
  const std::vector<std::string> expected{"project",
                                          "calc het hele project",
                                          "hoofd Schilderwerk",
                                          "deel D1",
                                          "regel R1",
                                          "regel R2",
                                          "deel D2",
                                          "regel R3",
                                          "toeslagen",
                                          "toeslag T",
                                          "einde TCalc",
                                          "facturen",
                                          "meerwerk",
                                          "werkbon",
                                          "doc brief.rtf",
                                          "doc offerte.rtf",
                                          "einde TProject"};
  EXPECT_EQ(visitor.log, expected);

  TLogVisitor zonderRegels;
  zonderRegels.acceptLines = false;
  calc->Accept(zonderRegels);
  EXPECT_EQ(std::count(zonderRegels.log.begin(), zonderRegels.log.end(), "regel R1"), 0);
  // This walk starts at the calculation, so entry 0 is the calculation, 1 the main part and 2 the
  // first part: refusing lines does not hide their parts.
  EXPECT_EQ(zonderRegels.log[2], "deel D1");

  TLogVisitor niets;
  // A refused project cuts off everything below it and its own closing visit as well.
  niets.acceptProject = false;
  project->Accept(niets);
  EXPECT_TRUE(niets.log.empty());

  TVisitor leeg;  // overrides nothing
  project->Accept(leeg);
  EXPECT_EQ(leeg.ResultCount(), 0);
}

TEST_F(Tree, TheCollectingVisitorListsTheCalculationTree) {
  TPrjCompVisitor visitor;
  calc->Accept(visitor);
  TPrjCompList& list = visitor.GetList();
  // One calculation, one main part, two parts and three lines make 7; the surcharge is not in the
  // list. The assertion stops the test before Get could run past the end.
  ASSERT_EQ(list.Count(), 7);
  const TPrjComp* order[] = {calc, hoofd, d1, r1, r2, d2, r3};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(list.Get(i), order[i]) << i;
}

TEST_F(Tree, WrappersAnswerEachLevelAlike) {
  // index is the place among brothers, counted from 0. totaal multiplies the quantities from the
  // main part down to the part, and a line takes over the 6 of its part. The three pointers name
  // the element itself and what lies above it; deeper levels answer null.
  struct Case {
    TCalcElt* element;
    int aantal, index, totaal;
    const char* naam;
    TCalcElt *hoofdDeel, *deel, *regel;
    int toeslagen;
  } cases[] = {
      {calc, 1, 0, 1, "het hele project", nullptr, nullptr, nullptr, 0},
      {hoofd, 3, 0, 3, "Schilderwerk", hoofd, nullptr, nullptr, 0},
      {d1, 2, 0, 6, "D1", hoofd, d1, nullptr, 1},
      {d2, 1, 1, 3, "D2", hoofd, d2, nullptr, 0},
      {r1, 1, 0, 6, "R1", hoofd, d1, r1, 0},  // a line answers 1 whatever its quantity
  };
  for (const Case& c : cases) {
    std::unique_ptr<TPrjDeelWrapper> w = createPrjDeelWrapper(c.element);
    EXPECT_EQ(w->GetElement(), c.element);
    EXPECT_EQ(w->GetAantal(), c.aantal) << c.naam;
    EXPECT_EQ(w->GetIndex(), c.index) << c.naam;
    EXPECT_EQ(w->GetTotaalAantal(), c.totaal) << c.naam;
    EXPECT_EQ(w->GetNaam(), c.naam);
    EXPECT_EQ(w->GetHoofdProjectdeel(), c.hoofdDeel) << c.naam;
    EXPECT_EQ(w->GetProjectdeel(), c.deel) << c.naam;
    EXPECT_EQ(w->GetRegel(), c.regel) << c.naam;
    EXPECT_EQ(w->GetCalc(), calc);
    EXPECT_EQ(w->GetCalcViaHoofdProjectdeel(), calc);
    EXPECT_EQ(w->ToeslagCount(), c.toeslagen) << c.naam;
  }
  std::unique_ptr<TPrjDeelWrapper> deel = createPrjDeelWrapper(d1);
  EXPECT_EQ(deel->GetToeslagBedragPerStuk(1), 40000);
  // The amount per piece, 40000, is multiplied by D1's total quantity of 6, not by its own
  // quantity of 2.
  EXPECT_EQ(deel->GetToeslagBedragTotaal(1), 6 * 40000);
  EXPECT_EQ(deel->ToeslagBedragPerStukAsString(1), "4,00");
  EXPECT_EQ(deel->GetInhoudBits(), 32 + 4);
  // One counter runs through all three calls, so the 2 is a total and does not show which level
  // supplied which visit. ToeslagCount gives these levels only 1 together, so the two methods do
  // not count alike.
  int passed = 0;
  deel->ForEachToeslag([&](TToeslag*) { ++passed; });
  createPrjDeelWrapper(hoofd)->ForEachToeslag([&](TToeslag*) { ++passed; });
  createPrjDeelWrapper(r1)->ForEachToeslag([&](TToeslag*) { ++passed; });
  EXPECT_EQ(passed, 2);

  std::unique_ptr<TPrjDeelWrapper> regel = createPrjDeelWrapper(r1);
  EXPECT_EQ(regel->CreateProjectdeelWrapper()->GetElement(), d1);
  // IsZelfde is more than a comparison of elements: the main part says yes to a part beneath it
  // and the calculation to a line, yet a part says no to its own line.
  EXPECT_TRUE(createPrjDeelWrapper(hoofd)->IsZelfde(*deel));
  EXPECT_FALSE(deel->IsZelfde(*regel));
  EXPECT_TRUE(regel->IsZelfde(*createPrjDeelWrapper(r1)));
  EXPECT_TRUE(createPrjDeelWrapper(calc)->IsZelfde(*regel));
  EXPECT_EQ(regel->GetArbeidsKosten(1, GeenToeslagen), 0);
  EXPECT_EQ(regel->GetTijd(GeenToeslagen), 0);

  // Written out instead of EXPECT_THROW because the message text is checked too; ADD_FAILURE
  // catches the case where nothing is thrown.
  try {
    createPrjDeelWrapper(nullptr);
    ADD_FAILURE();
  } catch (const EZylAssertion& e) {
    EXPECT_NE(std::string(e.what()).find("createPrjDeelWrapper prjdeel=nil"), std::string::npos);
  }
  // A surcharge is accepted by the compiler as an argument but is no level of the tree, so it is
  // refused at run time.
  TToeslagVastBedrag toeslag;
  EXPECT_THROW(createPrjDeelWrapper(&toeslag), EZylAssertion);
  EXPECT_THROW(createPrjDeelWrapper(hoofd)->CreateProjectdeelWrapper(), EZylAssertion);
}

}  // namespace
