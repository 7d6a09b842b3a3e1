// Systems: the code rules and messages, operations read on first use, user
// copies, comparison, the save rules and adding a system's operations to a
// line.
#include "classes/systeemU.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"
#include "classes/calcBewOpBouwdeel.h"

namespace {

// Google Test builds a new fixture for each test, so a test starts with its own catalogue, and
// edits to cat.nieuw or cat.onderhoud do not carry over through this member.
class Systems : public ::testing::Test {
 protected:
  TCatalogus cat;
};

}  // namespace

// "  n12 " is stored as "N12". A refused code such as "X1" leaves the old code N01 in place, gives
// one message and does not mark the system for saving.
TEST_F(Systems, CodesAreTrimmedUpperCasedAndChecked) {
  struct Case {
    const char* code;
    const char* stored;
    const char* msg;
  };
  for (const Case& c :
       {Case{"  n12 ", "N12", nullptr},
        Case{"X1", "N01", "Iedere code moet met een N (nieuwbouw) of O (onderhoud) beginnen"},
        Case{"   ", "N01", "De code mag niet leeg zijn"}, Case{"o7", "O7", nullptr}}) {
    TSysteem systeem(5, true);
    systeem.SetCode("N01");
    // SetCode has just been called with N01, so the flag and the messages are reset here to show
    // what the tested code alone does.
    systeem.SetNeedsSaving(false);
    cat.ui.messages.clear();
    systeem.SetCode(c.code);
    EXPECT_EQ(systeem.GetCode(), c.stored) << c.code;
    EXPECT_EQ(systeem.NeedsSaving(), c.msg == nullptr) << c.code;
    // Comparing the whole list means an accepted code has to stay silent and a refused one has to
    // give exactly one message.
    EXPECT_EQ(cat.ui.messages, c.msg ? std::vector<std::string>{c.msg} : std::vector<std::string>{})
        << c.code;
  }
  EXPECT_TRUE(cat.nieuw->IsNieuwbouw());
  EXPECT_FALSE(cat.onderhoud->IsNieuwbouw());
}

TEST_F(Systems, SortingByCodeIgnoresCase) {
  TSysteem a(10, true), b(11, true), c(12, true);
  a.SetCode("O5");
  b.SetCode("N2");
  c.SetCode("N1");
  // The systems live on the stack, so the list may refer to them but must not delete them. They go
  // in as O5, N2, N1, the exact reverse of the expected order.
  TSysteemList list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  list.SortOpCode();
  EXPECT_EQ(list.CodesAsString(", "), "N1, N2, O5");
}

TEST_F(Systems, OperationsAreReadOnceInTheirOrder) {
  // This count is the first question about O02 and triggers the read; the questions after it are
  // answered from memory.
  ASSERT_EQ(cat.onderhoud->SysteemBewerkingCount(), 3);
  EXPECT_EQ(cat.onderhoud->GetSysteemBewerking(0)->GetBewerking(), cat.schuren);
  EXPECT_EQ(cat.onderhoud->GetSysteemBewerking(2)->GetBewerking(), cat.aflakken);
  EXPECT_EQ(cat.onderhoud->GetSysteemBewerking(1)->GetOrigin(), OriginProgramma);
  EXPECT_TRUE(cat.onderhoud->ContainsBewerking(cat.grondverven));
  // The first question about N01 is this one, which is why its load comes second in the log.
  EXPECT_FALSE(cat.nieuw->ContainsBewerking(cat.schuren));
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"LoadSysteemBewerkingen O02", "LoadSysteemBewerkingen N01"}));
  // An entry with no operation set is refused. It is passed with get(), so the unique_ptr still
  // frees it after the exception.
  auto zonderBewerking = std::make_unique<TSysteemBewerking>();
  EXPECT_THROW(cat.nieuw->AddSysteemBewerking(zonderBewerking.get(), false), EZylAssertion);
}

TEST_F(Systems, SystemsWithTheSameOperationsInAnotherOrderDiffer) {
  TSysteem ander(3, true);
  ander.SetCode("N01");
  // The rows are filled under the system's id, 3, before the comparison, because the operations
  // are read on first use. Both systems have code N01 and the same two operations, so the order
  // alone makes them differ.
  cat.data.systeemRijen[3] = {cat.aflakken, cat.grondverven};
  EXPECT_FALSE(cat.nieuw->CompareWith(&ander, nullptr));
  cat.data.systeemRijen[4] = {cat.grondverven, cat.aflakken};
  TSysteem zelfde(4, true);
  zelfde.SetCode("N01");
  EXPECT_TRUE(cat.nieuw->CompareWith(&zelfde, nullptr));
}

TEST_F(Systems, AUserCopyOfAProgramSystemHasNewOperations) {
  // The copy keeps code O02 and remembers the program system by GetProgId, 2. Its operations have
  // id -1, so they are saved as new rows.
  std::unique_ptr<TIDObject> copy = cat.onderhoud->CopyAsUserItem();
  auto* kopie = static_cast<TSysteem*>(copy.get());
  EXPECT_EQ(kopie->GetCode(), "O02");
  EXPECT_EQ(kopie->GetOrigin(), OriginGebruiker);
  EXPECT_EQ(kopie->GetProgId(), 2);
  ASSERT_EQ(kopie->SysteemBewerkingCount(), 3);
  EXPECT_EQ(kopie->GetSysteemBewerking(0)->GetID(), -1);
  EXPECT_EQ(kopie->GetSysteemBewerking(0)->GetOwner(), kopie);
  // Copying works from a program system; a system that is already a user copy refuses it.
  EXPECT_THROW(kopie->CopyAsUserItem(), EZylAssertion);

  cat.data.calls.clear();
  // The system's row is written before the rows of its operations, which follow in their own
  // order.
  kopie->update();
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"SaveNewSysteem O02", "SaveNewSysteemBewerking Schuren",
                                      "SaveNewSysteemBewerking Grondverven",
                                      "SaveNewSysteemBewerking Aflakken"}));
}

TEST_F(Systems, ProgramSystemsSaveTheirOperationsOnlyInTheDataEntryMode) {
  // Counting reads the operations in before one of them is moved.
  cat.nieuw->SysteemBewerkingCount();
  TSysteemBewerking* tweede = cat.nieuw->GetSysteemBewerking(1);
  // The second operation moves to the front, so the order of ids 101 and 102 becomes 102, 101.
  cat.nieuw->MoveChild(0, 1, 0);
  EXPECT_TRUE(tweede->NeedsSaving());
  cat.nieuw->SetLangtekst("Grond- en aflak");
  cat.data.calls.clear();
  // Outside the data entry mode the changed operations are skipped but stay marked, so the later
  // update can still write them.
  cat.nieuw->update();
  EXPECT_EQ(cat.data.calls, std::vector<std::string>{"UpdateSysteem N01"});

  // With the mode on, the two waiting operations are written in their new order. The system row is
  // not written again, as the first update already saved it.
  TInvoerModusAan invoer;
  cat.data.calls.clear();
  cat.nieuw->update();
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"UpdateSysteemBewerking 102", "UpdateSysteemBewerking 101"}));
}

TEST_F(Systems, DeletingAUserSystemDeletesItsOperationsFirst) {
  std::unique_ptr<TIDObject> copy = cat.nieuw->CopyAsUserItem();
  auto* kopie = static_cast<TSysteem*>(copy.get());
  // The copy is saved first so that it has rows to delete. The operations then go from last to
  // first, 5002 before 5001, and the system goes last.
  kopie->update();
  cat.data.calls.clear();
  kopie->VerwijderSysteem();
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"DeleteSysteemBewerking 5002", "DeleteSysteemBewerking 5001",
                                      "DeleteSysteem N01"}));
}

TEST_F(Systems, ASystemPutsItsOperationsOnALine) {
  cat.StandaardNormen();
  TTestMargeCalc calc;
  auto* regel = new TTestRegel(cat.kozijn);
  calc.AddChild(0, regel, false);
  TconcrBouwdeel* deel = regel->AddConcrBouwdeel();
  deel->GetMeetstaat()->SetHoogte(20000);
  deel->GetMeetstaat()->SetBreedte(10000);
  for (int i = 0; i < cat.onderhoud->SysteemBewerkingCount(); ++i) {
    // The line gets the operation itself, not the system's entry for it, so the link to the system
    // has to be set separately before the calculation.
    TconcrBewerking* op =
        regel->AddBewerking(cat.onderhoud->GetSysteemBewerking(i)->GetBewerking());
    op->SetSysteem(cat.onderhoud);
    op->GetCalculator()->Bereken();
  }
  // Group 1 of a line holds its operations; they keep the order in which the system lists them.
  ASSERT_EQ(regel->ChildCount(1), 3);
  auto* eerste = static_cast<TconcrBewerking*>(regel->GetChild(1, 0));
  EXPECT_EQ(eerste->GetBewerking(), cat.schuren);
  EXPECT_EQ(eerste->GetSysteem(), cat.onderhoud);
  // Sanding 3 and lacquering 8 minutes a metre on 6 metres; grounding has two
  // norms and waits for its article.
  EXPECT_FLOAT_EQ(regel->GetTijd(GeenToeslagen), 66);
  std::vector<std::string> names, values;
  eerste->GetXMLFields(names);
  eerste->GetXMLValues(values);
  // The values are checked by position, so a field inserted before these two would shift them.
  EXPECT_EQ(values[2], "2");
  EXPECT_EQ(values[3], "O02");
}
