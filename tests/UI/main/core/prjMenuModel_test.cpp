// The project's print menu without widgets: where each letter goes and when
// it is enabled for the selected project and row.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "UI/main/core/prjMenuModelU.h"
#include "classes/briefU.h"
#include "mainSessionFixture.h"

namespace {

class PrjMenuTest : public TMainSessionTest {
 protected:
  // A letter of the kind, with its menu name.
  TBrief* Brief(int id, TBriefSoort soort, const std::string& naam = "") {
    brieven_.push_back(std::make_unique<TBrief>(id, true));
    TBrief* b = brieven_.back().get();
    b->SetName(naam.empty() ? "brief " + std::to_string(id) : naam);
    soorten_[b] = soort;
    return b;
  }
  TPrjMenuModel Model(bool invoer = false) {
    return TPrjMenuModel([this](TBrief& b) { return soorten_.at(&b); }, invoer);
  }
  std::vector<TBrief*> Alle() const {
    std::vector<TBrief*> v;
    for (const auto& b : brieven_)
      v.push_back(b.get());
    return v;
  }
  static std::vector<std::string> Captions(const TMenuEntry& e) {
    std::vector<std::string> v;
    for (const auto& k : e.kinderen)
      v.push_back(k->caption);
    return v;
  }

  std::vector<std::unique_ptr<TBrief>> brieven_;
  std::map<TBrief*, TBriefSoort> soorten_;
};

TBriefSoort Calc() {
  TBriefSoort s;
  s.calc = true;
  return s;
}
TBriefSoort Offerte() {
  TBriefSoort s = Calc();
  s.offerte = true;
  s.plaats = TCalcPlaats::Offertes;
  return s;
}
TBriefSoort Factuur() {
  TBriefSoort s;
  s.factuur = true;
  return s;
}

TEST_F(PrjMenuTest, LettersGoUnderTheirSubMenusAndTheRootStartsDisabled) {
  TBriefSoort materialen = Calc();
  materialen.plaats = TCalcPlaats::Materialen;
  TBriefSoort uren = Offerte();
  uren.plaats = TCalcPlaats::Uren;
  Brief(601, materialen, "Materiaallijst");
  Brief(602, uren, "Urenlijst");
  Brief(400, Offerte(), "Offerte");
  Brief(200, Calc(), "Calculatie");
  TBriefSoort verborgen = Calc();
  verborgen.toon = false;
  Brief(201, verborgen, "Verborgen calc");
  TBriefSoort verbruik;
  verbruik.verbruik = true;
  verbruik.toon = false;
  Brief(500, verbruik, "Niet getoond verbruik");
  Brief(304, Factuur(), "Factuur");
  TBriefSoort oud = Factuur();
  oud.oudeFactuur = true;
  Brief(306, oud, "Oude factuur");
  Brief(kIngebouwdeFactuurBrief, Factuur(), "Ingebouwd");
  TPrjMenuModel m = Model();
  m.Build(Alle());
  TMenuEntry& root = m.Root();
  EXPECT_EQ(Captions(root),
            (std::vector<std::string>{"Calculatie", "Verbruik (intern)", "Uren (extern)",
                                      "Facturen", "Bonnen", "Weekstaten"}));
  TMenuEntry& calc = *root.Kind("Calculatie");
  EXPECT_EQ(Captions(calc), (std::vector<std::string>{"Meetstaat", "Offertes", "Uren", "Materialen",
                                                      "Calculatie", "Verborgen calc"}));
  EXPECT_EQ(Captions(*calc.Kind("Materialen")), std::vector<std::string>{"Materiaallijst"});
  EXPECT_EQ(Captions(*calc.Kind("Uren")), std::vector<std::string>{"Urenlijst"});
  EXPECT_EQ(Captions(*calc.Kind("Offertes")), std::vector<std::string>{"Offerte"});
  EXPECT_TRUE(root.Kind("Verbruik (intern)")->kinderen.empty());
  EXPECT_EQ(Captions(*root.Kind("Facturen")), (std::vector<std::string>{"Factuur", "Ingebouwd"}));
  EXPECT_FALSE(root.enabled);
  EXPECT_FALSE(calc.enabled);
}

TEST_F(PrjMenuTest, InTheDataEntryModeEachEntryShowsItsLetterId) {
  Brief(200, Calc(), "Calculatie");
  TPrjMenuModel m = Model(true);
  m.Build(Alle());
  EXPECT_EQ(Captions(*m.Root().Kind("Calculatie")).back(), "Calculatie (200)");
}

TEST_F(PrjMenuTest, TheSameProjectSelectedAgainAfterAStateChangeIsEvaluatedAgain) {
  TBriefSoort bon;
  bon.bon = true;
  TBrief* werkbon = Brief(310, bon);
  TProject* p = NieuwProject("P", 0);
  TPrjMenuModel m = Model();
  m.Build(Alle());
  m.SetProject(p);
  m.SetRijObject(p);
  const TMenuEntry* entry = nullptr;
  for (const auto& kind : m.Root().Kind("Bonnen")->kinderen)
    if (kind->brief == werkbon) entry = kind.get();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->enabled);
  // Moved to execution and still the selected row: the work order is offered.
  p->SetProjectState(1);
  m.SetProject(p);
  m.SetRijObject(p);
  EXPECT_TRUE(entry->enabled);
}

// The reminder only once the invoice was sent: before, it has no date to
// remind of.
TEST_F(PrjMenuTest, AnInvoiceRowEnablesItsOwnLetterTheBuiltInOneAndRemindersOnceSent) {
  TBrief* ingebouwd = Brief(kIngebouwdeFactuurBrief, Factuur());
  TBriefSoort aanmaning = Factuur();
  aanmaning.aanmaning = true;
  TBrief* herinnering = Brief(340, aanmaning);
  TBrief* ander = Brief(304, Factuur());
  TProject* p = NieuwProject("P", 1);
  TFactuur& f = NieuweFactuur(*p, "F", 1);
  TPrjMenuModel m = Model();
  m.Build(Alle());
  m.SetProject(p);
  m.SetRijObject(&f);
  EXPECT_TRUE(m.IsBriefEnabled(ingebouwd));
  EXPECT_FALSE(m.IsBriefEnabled(herinnering));
  f.SetVerstuurd(true);
  f.SetVerstuurdDatum(Today());
  m.SetRijObject(&f);
  EXPECT_TRUE(m.IsBriefEnabled(herinnering));
  // Not the invoice's own letter (this session names none).
  EXPECT_FALSE(m.IsBriefEnabled(ander));
  // A project row in state 0: no invoice letter at all.
  p->SetProjectState(0);
  m.SetRijObject(p);
  EXPECT_FALSE(m.IsBriefEnabled(ingebouwd));
  EXPECT_FALSE(m.IsBriefEnabled(herinnering));
}

}  // namespace

namespace {

// The print menu of the delivered catalogue's letters, classified as the
// windows classify them.
class DemoPrjMenuTest : public TMainSessionTest {
 protected:
  DemoPrjMenuTest() : menu_(BriefSoortVan, false) {
    TBriefHandler& handler = ZylSession().Brieven();
    for (int i = 0; i < handler.Count(); ++i)
      alle_.push_back(handler.Get(i));
    menu_.Build(alle_);
  }

  static std::set<int> Ids(const TMenuEntry& entry, bool alleenAan) {
    std::set<int> ids;
    for (const auto& kind : entry.kinderen) {
      if (kind->brief != nullptr && (kind->enabled || !alleenAan)) ids.insert(kind->brief->GetID());
      ids.merge(Ids(*kind, alleenAan));
    }
    return ids;
  }
  std::set<int> Onder(const std::vector<std::string>& pad) {
    const TMenuEntry* entry = &menu_.Root();
    for (const std::string& naam : pad)
      entry = entry->Kind(naam);
    return entry != nullptr ? Ids(*entry, false) : std::set<int>{};
  }

  std::vector<TBrief*> alle_;
  TPrjMenuModel menu_;
};

std::set<int> operator+(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST_F(DemoPrjMenuTest, TheDeliveredLettersGoWhereTheirPreviewsPrint) {
  EXPECT_EQ(Onder({"Calculatie", "Meetstaat"}), (std::set<int>{2017, 2018}));
  EXPECT_EQ(Onder({"Calculatie", "Offertes"}),
            (std::set<int>{2001, 2000, 2002, 2019, 2032, 2026, 2029, 2030, 2022, 2023}));
  EXPECT_EQ(Onder({"Calculatie", "Uren"}), (std::set<int>{20, 2031, 2034}));
  EXPECT_EQ(Onder({"Calculatie", "Materialen"}), std::set<int>{2013});
  // Invoices print with their own letter or the time-and-material ones; the
  // older letters run from the invoices' "Maak factuur".
  EXPECT_EQ(Onder({"Facturen"}),
            (std::set<int>{kIngebouwdeFactuurBrief, 340, 341, 342, 2040, 302, 331, 2005}));
  // Each entry there tells its letter by its caption.
  std::set<std::string> captions;
  for (const auto& kind : menu_.Root().Kind("Facturen")->kinderen)
    EXPECT_TRUE(captions.insert(kind->caption).second) << "twice: " << kind->caption;
  // The entry that runs the week-statement wizard carries a week statement.
  const TMenuEntry* weekstaten = menu_.Root().Kind("Weekstaten");
  ASSERT_NE(weekstaten->brief, nullptr);
  EXPECT_TRUE(Is<TWeekStaatBrief>(weekstaten->brief));
}

// Which letters each kind of project offers in each state, for the project
// row and for its invoices' rows: a full calculation has two part invoices
// and the extra work's, a quick one by hours a single invoice, a
// time-and-material project one of its own.
TEST_F(DemoPrjMenuTest, EachDeliveredLetterIsOfferedWhereItPrintsAndNowhereElse) {
  const int weekstaat = menu_.Root().Kind("Weekstaten")->brief->GetID();
  const std::set<int> volledig = {2017, 2018, 2001, 2000, 2002, 2019, 2032, 2026,
                                  2029, 2030, 20,   2031, 2034, 2013, 2044, weekstaat};
  const std::set<int> opUren = {2022, 2019, 2032, 2044, weekstaat};
  const std::set<int> perEenheid = {2023, 2019, 2032, 2044, weekstaat};
  // Consumption, external hours, work orders and the delivery note.
  const std::set<int> uitvoering = {2012, 2015, 2016, 2041, 2042, 2043, 2009, 2010, 2011};
  const std::set<int> regieUitvoering = {2012, 2015, 2016, 2041, 2042, 2043, 2009, 2010, 2025};
  const std::set<int> factuurRij = {kIngebouwdeFactuurBrief, 2005};
  enum Soort { Volledig, OpUren, PerEenheid, Regie };
  struct Case {
    Soort soort;
    int state;
    int rij;  // -1 the project, else its invoice's index
    std::set<int> aan;
  };
  const Case cases[] = {
      {Volledig, 0, -1, volledig},
      {Volledig, 1, -1, volledig + uitvoering + std::set<int>{2028, 340, 341, 2040}},
      {Volledig, 1, 0, volledig + uitvoering + std::set<int>{2028, 340} + factuurRij},
      {Volledig, 2, 1, volledig + uitvoering + std::set<int>{2028, 341} + factuurRij},
      {Volledig, 2, 2, volledig + uitvoering + std::set<int>{2028, 2040} + factuurRij},
      {OpUren, 0, -1, opUren},
      {OpUren, 1, -1, opUren + uitvoering + std::set<int>{342}},
      {OpUren, 2, 0, opUren + uitvoering + std::set<int>{342} + factuurRij},
      {PerEenheid, 0, -1, perEenheid},
      {PerEenheid, 1, -1, perEenheid + uitvoering},
      {PerEenheid, 2, -1, perEenheid + uitvoering},
      {Regie, 0, -1, {weekstaat}},
      {Regie, 1, -1, regieUitvoering + std::set<int>{weekstaat}},
      {Regie, 1, 0, regieUitvoering + std::set<int>{weekstaat} + factuurRij},
      {Regie, 2, -1, regieUitvoering + std::set<int>{weekstaat, 302, 331}},
      {Regie, 2, 0, regieUitvoering + std::set<int>{weekstaat, 302, 331} + factuurRij},
  };
  std::set<int> ergens;
  int n = 0;
  for (const Case& c : cases) {
    TProject* p = NieuwProject("P" + std::to_string(++n), c.state);
    p->SetCalcSoort(c.soort == Regie ? 3 : int(c.soort));
    p->SetRegiewerk(c.soort == Regie);
    // Sent, so that a reminder may be printed for each.
    if (c.soort == Volledig) {
      NieuweFactuur(*p, "A", 1, true);
      NieuweFactuur(*p, "A", 2, true);
      NieuweFactuur(*p, "A", 3, true, TmeerWerkFactuur::StaticClass());
    } else if (c.soort == OpUren) {
      NieuweFactuur(*p, "B", 1, true);
    } else if (c.soort == Regie) {
      NieuweFactuur(*p, "R", 1, true, TRegiewerkFactuur::StaticClass());
    }
    menu_.SetProject(p);
    menu_.SetRijObject(c.rij < 0 ? static_cast<TObject*>(p)
                                 : p->GetFactuurHandler()->GetFactuur(c.rij));
    const std::set<int> aan = Ids(menu_.Root(), true);
    EXPECT_EQ(aan, c.aan) << "kind " << c.soort << ", state " << c.state << ", row " << c.rij;
    ergens.merge(std::set<int>(aan));
  }
  // Every delivered letter is offered somewhere, but those other windows run:
  // the older invoices ("Maak factuur"), the customers' and the staff's
  // letters, the week statements the wizard chooses from, the management
  // prints and the invoice overview.
  const std::set<int> elders = {2004, 2045, 2014, 2021, 108, 307, 308, 2033, 2035, 2036, 3057};
  for (TBrief* brief : alle_) {
    const int id = brief->GetID();
    EXPECT_NE(ergens.count(id) + elders.count(id), 0u) << id << " " << brief->GetMenuNaam();
    EXPECT_FALSE(ergens.count(id) != 0 && elders.count(id) != 0) << id;
  }
}

}  // namespace
