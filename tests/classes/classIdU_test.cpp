// Class ids both ways, the shared enumerations with their codes and texts,
// progress scaling, row colours and the error-information record.
#include "classes/classIdU.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <thread>
#include <vector>

#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/concrArtikelU.h"
#include "classes/factuurU.h"
#include "classes/orders.h"
#include "classes/sdCalcU.h"
#include "classes/verbruikU.h"
#include "common/childProcess.h"
#include "fakes/FakeSession.h"

namespace {

// Checks the look-ups between class ids and classes, the functions that turn stored codes into
// states, texts and colours, and the showing of error information. Where messages matter, a
// FakeSession is put up first and the texts shown to the user are read back from fake.ui.messages.
// Each id goes from number to class to instance and back to the number. A process can use its
// registry for the first time just once, so the threaded test repeats that moment in child
// processes.
TEST(ClassIds, EveryRegisteredDataClassAnswersItsOwnId) {
  FakeSession fake;
  const int ids[] = {1018, 1019, 1020, 1021, 1022, 1099, 1100, 1103, 1104, 1105, 1145,
                     4000, 4001, 4002, 4003, 4004, 4007, 4008, 4009, 4010, 4011, 4012};
  for (int id : ids) {
    TClass cls = ClassIdToIdClass(id);
    // The class pointer is dereferenced below, so an id without a class has to end the test here.
    ASSERT_NE(cls, nullptr) << id;
    EXPECT_EQ(IdClassToClassId(cls), id);
    std::unique_ptr<TObject> obj(cls->CreateInstance());
    ASSERT_NE(obj, nullptr) << cls->name;
    EXPECT_EQ(ObjectToClassID(obj.get()), id) << cls->name;
  }
  // An unknown id would have left a message, as the test for unknown ids shows, so an empty list
  // confirms the look-ups above once more.
  EXPECT_TRUE(fake.ui.messages.empty());
  TEmptyProject leeg;
  EXPECT_EQ(leeg.ClassID(), 1145);
}

// The number of wrong answers when several threads make the first look-ups of
// the registry at once.
int WrongFirstLookUps() {
  const std::pair<int, TClass> expected[] = {{4010, TConcrArtikel::StaticClass()},
                                             {4001, TConcrBewEigenAfmeting::StaticClass()},
                                             {4000, TconcrBewerking::StaticClass()},
                                             {1100, TconcrBouwdeel::StaticClass()}};
  constexpr int kThreads = 8;
  std::atomic<int> waiting{kThreads};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  // t is captured by value because the loop goes on changing it while the threads run; the other
  // variables are shared by reference.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Each thread counts itself in and then spins until all eight have arrived, so the look-ups
      // start together. Without this the first thread could be done before the last one exists.
      waiting.fetch_sub(1);
      while (waiting.load() > 0) {
      }
      // Eight threads over four pairs give each pair two threads: t = 1 and t = 5 both take 4001.
      // Both have the same parity, so 4010 and 4000 are looked up by id, 4001 and 1100 by class.
      const auto& [id, cls] = expected[t % std::size(expected)];
      if (t % 2 == 0 ? FindIdClass(id) != cls : IdClassToClassId(cls) != id) wrong.fetch_add(1);
    });
  // The threads use the local atomics and the table, so they must have ended before the count is
  // read and the function returns.
  for (std::thread& thread : threads)
    thread.join();
  return wrong.load();
}

// Each child process races on a registry nobody has used yet (CTest runs
// every test in a process of its own); one race alone may go right by luck.
TEST(ClassIds, FirstLookUpsFromSeveralThreadsAtOnce) {
  for (int run = 0; run < 20; ++run) {
    TChildProcess child([](TChildChannel&) { return WrongFirstLookUps(); });
    EXPECT_EQ(child.Wait(), 0) << "run " << run;
  }
}

TEST(ClassIds, UnknownIdsAndClassesAreReported) {
  FakeSession fake;
  for (int id : {4016, 4005, 1501, 3033}) {
    EXPECT_EQ(ClassIdToIdClass(id), nullptr);
    // The text contains the id, so a message left by the previous round cannot satisfy this check.
    EXPECT_EQ(fake.ui.messages.back(), Format("Kan idClass niet bepalen voor id: %d", id));
  }
  EXPECT_EQ(FindIdClass(4016), nullptr);
  EXPECT_EQ(IdClassToClassId(TBaseCalc::StaticClass()), -1);
  EXPECT_EQ(classIdToClassNoUI(1001, true), nullptr);
  EXPECT_EQ(fake.ui.messages.back(), "Kan class niet vinden in classIdToClassNoUI. ClassId: 1001");
  RegisterNoUIClass(1056, TXStringList::StaticClass());
  EXPECT_EQ(classIdToClassNoUI(1056, false), TXStringList::StaticClass());
  // Its class has just been registered under 1056 for classIdToClassNoUI, yet ObjectToClassID
  // still refuses the object with an assertion.
  TXStringList notAnIdObject;
  EXPECT_THROW(ObjectToClassID(&notAnIdObject), EZylAssertion);
  // Another layer adds its classes; one id can never name two classes.
  RegisterIdClass(3051, TOrder::StaticClass());
  EXPECT_EQ(ClassIdToIdClass(3051), TOrder::StaticClass());
  EXPECT_THROW(RegisterIdClass(3051, TMeerWerk::StaticClass()), EZylAssertion);
  EXPECT_EQ(ProducentClassID, 4019);
  EXPECT_EQ(FindIdClass(4015), TRegiewerkFactuur::StaticClass());
  // 4019 exists as a constant while no class is registered under it, so the look-up gives null.
  EXPECT_EQ(FindIdClass(ProducentClassID), nullptr);
}

TEST(Enumerations, TextsAndStoredCodes) {
  FakeSession fake;
  struct State {
    int state, code;
    const char* text;
  } states[] = {
      {0, 10, "Offerte"}, {1, 11, "In uitvoering"}, {2, 12, "Opgeleverd"}, {3, -1, "Onbekend"}};
  for (const State& s : states) {
    EXPECT_EQ(ProjectStateToString(s.state), s.text);
    EXPECT_EQ(ProjectStateToCode(s.state), s.code);
    // State 3 has no stored code and gives -1, so the way back is tried for 10, 11 and 12 alone.
    if (s.code != -1) {
      EXPECT_EQ(ProjectStateFromCode(s.code), s.state);
    }
  }
  EXPECT_TRUE(fake.ui.messages.empty());
  // An invalid code falls back to 0, which is also the state of a quotation; the message is what
  // tells the two apart.
  EXPECT_EQ(ProjectStateFromCode(13), 0);
  EXPECT_EQ(fake.ui.messages.back(), "Ongeldige projectstatus: 13");

  EXPECT_EQ(GetCalcSoortClassID(1), 4007);
  EXPECT_EQ(CalcSoortToString(3), "");
  EXPECT_EQ(OriginToString(0), "programma");
  EXPECT_EQ(OriginFromString("gebruiker"), 1);
  // The comparison is case-sensitive: "gebruiker" gives 1, the same word with a capital raises an
  // error.
  EXPECT_THROW(OriginFromString("Gebruiker"), EZylException);
  EXPECT_EQ(ChangeStateToString(2), "door gebruiker gewijzigd");
  EXPECT_EQ(ChangeStateToLongString(1), "Door de gebruiker toegevoegd.");
  TXStringList soorten = VerbruikSoortList();
  ASSERT_EQ(soorten.Count(), 3);
  EXPECT_EQ(soorten[2], "Al het verbruik inclusief meerkwerk");
  EXPECT_EQ(static_cast<TEnumValue*>(soorten.Objects(1))->Value, 1);
  EXPECT_EQ(ExportSoortToString(1), "Dbase");
  EXPECT_EQ(ExportSoortExtensie(0), "xls");
  EXPECT_EQ(ExportSoortFilter(0), "Excel bestand (*.xls)|*.XLS");
  EXPECT_EQ(ExportSoortFilter(2), "");
  EXPECT_EQ(DrieStaatToString(DrieStaatFromBool(false)), "Nee");
  EXPECT_EQ(DrieStaatToString(0), "Onbekend");
  EXPECT_EQ(CodeFromBool(7), -1);
  EXPECT_TRUE(IsCode1(1));
  // Here and in MeerwerkSoortFromBool 0 is the code for yes, so these codes must not be read as
  // booleans.
  EXPECT_TRUE(IsInclBtw(0));
  EXPECT_EQ(MeerwerkSoortFromBool(true), 0);
  // The mark is an amount of -1000 compared with a tolerance: 150 of the smallest units above it
  // still counts, 250 does not.
  EXPECT_TRUE(IsNietBerekend(-1000 * MoneyScale + 150));
  EXPECT_FALSE(IsNietBerekend(-1000 * MoneyScale + 250));
  for (int n : {3, 4, 9, 10})
    EXPECT_EQ(IsGeldigeFactuurNrLengte(n), n == 4 || n == 9) << n;
  const TProgressInterval interval = MakeProgressInterval(20, 60);
  // A quarter of the 40 between 20 and 60 is 10, so 30. Five of four steps would reach 70 and is
  // held at 60.
  EXPECT_EQ(ScaleProgress(1, 4, interval), 30);
  EXPECT_EQ(ScaleProgress(5, 4, interval), 60);
  EXPECT_EQ(ScaleProgress(0, 4, interval), 20);
}

TEST(Enumerations, RowColoursOfTheTree) {
  TCalc calc;
  THoofdProjectdeel hoofd;
  Tprojectdeel deel;
  TSdProjectDeel sdDeel;
  TProjectDeelRegel regel;
  TsdUrenRegel uren;
  TToeslagVastBedrag toeslag;
  EXPECT_EQ(GetPrjCompKleur(&calc), RGBColor(205, 201, 201));
  EXPECT_EQ(GetPrjCompKleur(&hoofd), RGBColor(95, 158, 160));
  EXPECT_EQ(GetPrjCompKleur(&deel), RGBColor(102, 205, 170));
  EXPECT_EQ(GetPrjCompKleur(&sdDeel), RGBColor(102, 205, 170));
  EXPECT_EQ(GetPrjCompKleur(&regel), RGBColor(255, 255, 230));
  EXPECT_EQ(GetPrjCompKleur(&uren), RGBColor(255, 255, 230));
  EXPECT_EQ(GetPrjCompKleur(&toeslag), RGBColor(222, 164, 100));
  // Null is a permitted argument and gives white, whereas an object of a class without a row
  // colour raises an assertion.
  EXPECT_EQ(GetPrjCompKleur(nullptr), clWhite);
  TOrder order;
  EXPECT_THROW(GetPrjCompKleur(&order), EZylAssertion);
  EXPECT_THROW(GetFactuurKleur(&order), EZylAssertion);
}

TEST(Enumerations, ErrorInformationShowsAndFocuses) {
  FakeSession fake;
  TerrorInfo info;
  bool focused = false;
  info.message = "Vul een naam in";
  // The assignment sets the flag and at the same time supplies the value that the callback
  // returns.
  info.focus = [&] { return focused = true; };
  ShowErrorInfo(info);
  EXPECT_EQ(fake.ui.messages, std::vector<std::string>{"Vul een naam in"});
  EXPECT_TRUE(focused);
  ClearErrorInfo(info);
  // A cleared record shows nothing, so the count stays at the one message from before.
  ShowErrorInfo(info);
  EXPECT_EQ(fake.ui.messages.size(), 1u);
}

}  // namespace
