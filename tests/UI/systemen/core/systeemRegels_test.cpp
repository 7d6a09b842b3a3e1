// The systems editor's rules: code checks, the pinboard and its drops,
// deleting and moving a system's operations.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "UI/systemen/core/systeemRegelsU.h"
#include "classes/bewerkingU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/systeemU.h"

namespace {

// Stands in for the catalogue's lookup and compares codes exactly, case included. A rule that
// trims or capitalises what was typed must therefore do so before it asks, or " o2" would not be
// found as O2.
const TCodeBestaat kSysRegelsBestaat = [](const std::string& code) {
  static const std::set<std::string> codes = {"N1", "O2", "NBUITEN"};
  return codes.count(code) > 0;
};

// Two substrates, four operations (three on wood, one on stone) and systems
// made of them, without a database.
class SysteemDropTest : public ::testing::Test {
 protected:
  // Tests pick operations by index: 0, 1 and 2 (Schuren, Gronden, Lakken) are on wood, 3
  // (Voorstrijken) is on stone. The names that Namen returns come from the kinds set here, not
  // from the operations themselves.
  SysteemDropTest() {
    hout.SetName("Hout");
    steen.SetName("Steen");
    const char* namen[] = {"Schuren", "Gronden", "Lakken", "Voorstrijken"};
    for (int i = 0; i < 4; ++i) {
      ops[i] = std::make_unique<TBewerking>(100 + i, true);
      soorten[i].SetName(namen[i]);
      ops[i]->SetBewerkingSoort(&soorten[i]);
      ops[i]->SetOndergrond(i < 3 ? &hout : &steen);
    }
  }
  // Adds the operations in the order of `met`, so {2, 0} would give Lakken before Schuren. The
  // rows point to the fixture's operations, which have to outlive the system.
  std::unique_ptr<TSysteem> Systeem(const std::string& code, Tondergrond* o,
                                    std::initializer_list<int> met) {
    auto s = std::make_unique<TSysteem>();
    s->SetCode(code);
    s->SetOndergrond(o);
    for (int i : met) {
      auto* b = new TSysteemBewerking();
      b->SetBewerking(ops[i].get());
      s->AddSysteemBewerking(b, true);
    }
    // Runs the load for a system made with an empty list, such as the paste target N2, before a
    // test starts adding rows to it.
    if (s->SysteemBewerkingCount() == 0) s->EnsureBewerkingenGeladen();
    return s;
  }
  // Keeps the list's order and its doubles, so one comparison checks content, order and count
  // together.
  static std::vector<std::string> Namen(TSysteem& s) {
    std::vector<std::string> out;
    for (int i = 0; i < s.SysteemBewerkingCount(); ++i)
      out.push_back(s.GetSysteemBewerking(i)->GetBewerking()->GetName());
    return out;
  }
  static std::vector<TSysteemBewerking*> Alle(TSysteem& s) {
    std::vector<TSysteemBewerking*> out;
    for (int i = 0; i < s.SysteemBewerkingCount(); ++i)
      out.push_back(s.GetSysteemBewerking(i));
    return out;
  }
  // Declared before `ops` because the operations point to these kinds and substrates: members are
  // destroyed in reverse order, so the operations go first.
  TBewerkingSoort soorten[4];
  Tondergrond hout{1, true};
  Tondergrond steen{2, true};
  std::unique_ptr<TBewerking> ops[4];
};

}  // namespace

// The existence check gets prefix and code joined: "N" with "1" is the known N1, while "O" with
// "1" is the free O1. Missing fields are reported together, code first, and a description of
// blanks counts as missing.
TEST(SysteemCode, NewSystemDialogRefusals) {
  struct Case {
    std::string prefix, code, omschrijving;
    std::vector<std::string> fouten;
  } cases[] = {
      {"N", "10", "Buitenwerk", {}},
      {"N", "", "Buitenwerk", {"U moet eerst een systeemcode invullen"}},
      {"O", "7", "  ", {"U moet eerst de omschrijving invullen"}},
      {"N", "1", "x", {"Systeem met code 'N1' bestaat al"}},
      {"O", "1", "x", {}},  // the prefix makes another code
      {"N",
       "",
       "",
       {"U moet eerst een systeemcode invullen", "U moet eerst de omschrijving invullen"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NieuwSysteemFouten(c.prefix, c.code, c.omschrijving, kSysRegelsBestaat), c.fouten)
        << c.prefix << c.code;
  // A code longer than the column keeps behind its prefix is refused whole.
  EXPECT_EQ(NieuwSysteemFouten("N", "BUITENKOZIJNEN-2026", "x", kSysRegelsBestaat, 19),
            std::vector<std::string>{});
  // The limit counts the code without its prefix: "BUITENKOZIJNEN-2026" is 14 + 5 = 19 characters
  // and fits, and the added A makes 20.
  EXPECT_EQ(NieuwSysteemFouten("N", "BUITENKOZIJNEN-2026A", "x", kSysRegelsBestaat, 19),
            std::vector<std::string>{
                "De code 'BUITENKOZIJNEN-2026A' is te lang: er passen hoogstens 19 tekens in"});
}

TEST(SysteemCode, CopyEditAndTypedCodes) {
  struct Case {
    std::string code, fout;
  } kopie[] = {
      {"N1..?", ""},  // the proposal is accepted once no system has it
      {" o9 ", ""},
      {"", "De code mag niet leeg zijn"},
      {"   ", "De code mag niet leeg zijn"},
      {"X1", "Iedere code moet met een N (nieuwbouw) of O (onderhoud) beginnen"},
      {" o2", "Er is al een systeem met code O2"},
  };
  // Blanks around the code are dropped and letters capitalised before the other checks, so " o9 "
  // passes as O9 and " o2" collides with O2.
  for (const Case& c : kopie)
    EXPECT_EQ(KopieSysteemFout(c.code, kSysRegelsBestaat), c.fout) << c.code;
  EXPECT_EQ(KopieSysteemFout("N1-BUITENKOZIJNEN-26", kSysRegelsBestaat, 20), "");
  // Here the limit covers the whole code, its N or O included. "N1-BUITENKOZIJNEN-26" is exactly
  // 20 characters; this one is 22 after its leading blank is dropped, and the message quotes the
  // cleaned code.
  EXPECT_EQ(KopieSysteemFout(" n1-buitenkozijnen-2026", kSysRegelsBestaat, 20),
            "De code 'N1-BUITENKOZIJNEN-2026' is te lang: er passen hoogstens 20 tekens in");

  EXPECT_FALSE(EditCodeBestaatAl(" n1 ", "N1", kSysRegelsBestaat));  // its own code
  EXPECT_TRUE(EditCodeBestaatAl("o2", "N1", kSysRegelsBestaat));
  EXPECT_FALSE(EditCodeBestaatAl("N3", "N1", kSysRegelsBestaat));

  // The caret keeps its position unless the cleaned text is shorter: "n 1 a" with the caret at 5
  // becomes "N1A" with the caret at 3. Capitalising leaves the ü as it is.
  struct Typed {
    std::string in, uit;
    int caret, caretUit;
  } typed[] = {{"n 1 a", "N1A", 5, 3}, {" o2", "O2", 1, 1}, {"", "", 0, 0}, {"n-ü", "N-ü", 2, 2}};
  for (const Typed& t : typed) {
    EXPECT_EQ(CodeZonderBlanco(t.in), t.uit);
    EXPECT_EQ(CaretNaOpschonen(t.caret, CodeZonderBlanco(t.in)), t.caretUit) << t.in;
  }
}

TEST_F(SysteemDropTest, PastingThePinboardTwiceAsksAboutDoublesTheSecondTime) {
  auto bron = Systeem("N1", &hout, {0, 1, 2});
  auto doel = Systeem("N2", &hout, {});
  TPrikbord prikbord;
  prikbord.Vul({bron->GetSysteemBewerking(0), bron->GetSysteemBewerking(2)});
  EXPECT_EQ(prikbord.HintTekst(), "Schuren\r\nLakken");
  EXPECT_EQ(prikbord.Get(0)->GetOwner(), bron.get());  // still names its system

  // `vraag` builds the callback that plays the user. It counts the questions, records the names
  // offered, checks that each box starts ticked and then puts `antwoord` in place of the ticks;
  // `ok` false plays Cancel.
  int vragen = 0;
  std::vector<std::string> gevraagd;
  auto vraag = [&](bool ok, std::vector<bool> antwoord) {
    // `ok` and `antwoord` are captured by value because the returned lambda outlives the call to
    // `vraag`; the counters are captured by reference so that the test can read them.
    return [&, ok, antwoord](const std::vector<std::string>& namen, std::vector<bool>& vinkjes) {
      ++vragen;
      gevraagd = namen;
      EXPECT_EQ(vinkjes, std::vector<bool>(namen.size(), true));
      vinkjes = antwoord;
      return ok;
    };
  };
  std::string rapport;
  EXPECT_EQ(VoegDropToe(*doel, prikbord.DropLijst(*doel), vraag(true, {}), rapport),
            TDropUitkomst::Toegevoegd);
  EXPECT_EQ(vragen, 0);
  EXPECT_EQ(Namen(*doel), (std::vector<std::string>{"Schuren", "Lakken"}));
  // The added row belongs to the target, although the pinboard's copy still names N1 as its
  // system.
  EXPECT_EQ(doel->GetSysteemBewerking(1)->GetOwner(), doel.get());
  EXPECT_EQ(prikbord.Count(), 2);  // kept for the next paste

  // Cancelled: nothing is added.
  EXPECT_EQ(VoegDropToe(*doel, prikbord.DropLijst(*doel), vraag(false, {true, true}), rapport),
            TDropUitkomst::Afgebroken);
  // Both boxes were ticked in the cancelled answer, so the callback's return value outranks the
  // ticks.
  EXPECT_EQ(doel->SysteemBewerkingCount(), 2);
  EXPECT_EQ(vragen, 1);
  EXPECT_EQ(gevraagd, (std::vector<std::string>{"Schuren", "Lakken"}));

  // Only the ticked double ("Lakken") goes in.
  EXPECT_EQ(VoegDropToe(*doel, prikbord.DropLijst(*doel), vraag(true, {false, true}), rapport),
            TDropUitkomst::Toegevoegd);
  EXPECT_EQ(Namen(*doel), (std::vector<std::string>{"Schuren", "Lakken", "Lakken"}));
}

TEST_F(SysteemDropTest, AnotherSubstrateCancelsTheWholeDrop) {
  auto bron = Systeem("N1", &hout, {0, 1});
  auto steenSysteem = Systeem("O5", &steen, {3});
  auto doel = Systeem("N2", &hout, {2});
  TPrikbord prikbord;
  std::vector<TSysteemBewerking*> mix = Alle(*bron);
  mix.push_back(steenSysteem->GetSysteemBewerking(0));
  prikbord.Vul(mix);
  std::string rapport;
  // The callback would agree to any doubles, so the refusal can come from the substrate check
  // alone.
  EXPECT_EQ(VoegDropToe(
                *doel, prikbord.DropLijst(*doel),
                [](const std::vector<std::string>&, std::vector<bool>&) { return true; }, rapport),
            TDropUitkomst::VerkeerdeOndergrond);
  EXPECT_EQ(Namen(*doel), std::vector<std::string>{"Lakken"});  // the fitting ones neither
  EXPECT_EQ(rapport,
            "Bewerking Voorstrijken van het prikbord heeft de verkeerde ondergrond: Steen.\r\n"
            "Het (doel)systeem N2 heeft ondergrond Hout");
  // Forgetting O5 clears the owner of its own copy at index 2 and leaves the copies from N1 alone.
  prikbord.VergeetSysteem(steenSysteem.get());  // removed: its copies stay, unowned
  EXPECT_EQ(prikbord.Get(2)->GetOwner(), nullptr);
  EXPECT_EQ(prikbord.Get(0)->GetOwner(), bron.get());
  prikbord.Leeg();
  EXPECT_TRUE(prikbord.IsLeeg());
}

// Planning goes from the highest index down and ends at the first protected row. With 2 to 6
// selected and 4 protected, 6 and 5 go while 2 and 3 stay, though they are not protected
// themselves. Removing in descending order keeps the remaining indexes valid.
TEST(SysteemBewerkingen, DeleteStopsAtTheFirstProtectedOne) {
  struct Case {
    std::vector<int> geselecteerd;
    std::set<int> beschermd;
    std::vector<int> weg;
    bool gestopt;
    int aantalNa, selectie;
  } cases[] = {
      // The third from the bottom is a program item: the two below go.
      {{2, 3, 4, 5, 6}, {4}, {6, 5}, true, 8, 2},
      {{0, 1}, {}, {1, 0}, false, 1, 0},
      {{9}, {}, {9}, false, 9, 8},  // the last one: capped at the new last
      {{3}, {3}, {}, true, 10, 3},
      {{0}, {}, {0}, false, 0, -1},
  };
  for (const Case& c : cases) {
    const TVerwijderPlan plan =
        PlanVerwijderen(c.geselecteerd, [&](int i) { return c.beschermd.count(i) == 0; });
    EXPECT_EQ(plan.weg, c.weg);
    EXPECT_EQ(plan.beschermd, c.gestopt);
    // The new selection is the lowest selected index, capped at the last row left: index 9 with 9
    // rows left becomes 8, and index 0 with none left becomes -1.
    EXPECT_EQ(SelectieNaVerwijderen(c.geselecteerd, c.aantalNa), c.selectie);
  }
}

TEST_F(SysteemDropTest, MovingAnOperation) {
  EXPECT_EQ(VerplaatsFout(0), "Selecteer minimaal één bewerking");
  EXPECT_EQ(VerplaatsFout(2), "Verplaatsen kan alleen maar met één bewerking");
  EXPECT_EQ(VerplaatsFout(1), "");
  auto s = Systeem("N1", &hout, {0, 1, 2});
  EXPECT_FALSE(VerplaatsSysteemBewerking(*s, 1, 1));  // onto itself
  // With three rows the last valid target is 2, so 3 is refused and the list stays as it was.
  EXPECT_FALSE(VerplaatsSysteemBewerking(*s, 0, 3));
  EXPECT_EQ(Namen(*s), (std::vector<std::string>{"Schuren", "Gronden", "Lakken"}));
  // The moved row takes index 0 and the rows that stood above it shift down one place.
  EXPECT_TRUE(VerplaatsSysteemBewerking(*s, 2, 0));
  EXPECT_EQ(Namen(*s), (std::vector<std::string>{"Lakken", "Schuren", "Gronden"}));
}
