// The project's print menu without widgets: where each letter goes and when
// it is enabled for the selected project and row.
#include <gtest/gtest.h>

#include <map>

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
  return s;
}
TBriefSoort Factuur() {
  TBriefSoort s;
  s.factuur = true;
  return s;
}

TEST_F(PrjMenuTest, LettersGoUnderTheirSubMenusAndTheRootStartsDisabled) {
  Brief(325, Calc(), "Materiaallijst");
  Brief(326, Calc(), "Urenlijst");
  Brief(324, Calc(), "Begroting");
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
  Brief(306, Factuur(), "Andere factuur");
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
  EXPECT_EQ(Captions(*calc.Kind("Offertes")), (std::vector<std::string>{"Begroting", "Offerte"}));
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

TEST_F(PrjMenuTest, LettersAreEnabledByIdKindAndStateOfTheProject) {
  TBrief* full = Brief(200, Calc());
  TBrief* uren327 = Brief(327, Offerte());
  TBrief* uren328 = Brief(328, Offerte());
  TBrief* begroting = Brief(324, Offerte());
  TBrief* off400 = Brief(400, Offerte());
  TBrief* regie302 = Brief(302, TBriefSoort{});
  TBrief* oplevering320 = Brief(320, TBriefSoort{});
  TBrief* altijd = Brief(336, Calc());
  TBriefSoort bon;
  bon.bon = true;
  TBrief* werkbon = Brief(310, bon);
  TBrief* regiebon = Brief(309, bon);
  TBriefSoort verbruik;
  verbruik.verbruik = true;
  TBrief* verbruikBrief = Brief(501, verbruik);

  TProject* p = NieuwProject("P", 0);
  TPrjMenuModel m = Model();
  m.Build(Alle());
  m.SetProject(p);
  EXPECT_TRUE(m.Root().enabled);
  struct Case {
    int state;
    int calcSoort;
    bool regie;
    TBrief* brief;
    bool enabled;
  };
  const Case cases[] = {
      {0, 0, false, full, true},          {0, 1, false, full, false},
      {0, 1, false, uren327, true},       {0, 1, false, begroting, true},
      {0, 1, false, off400, false},       {0, 1, false, uren328, false},
      {0, 2, false, uren328, true},       {0, 0, false, uren327, false},
      {0, 0, false, off400, true},        {0, 3, false, off400, true},
      {2, 3, true, regie302, true},       {1, 3, true, regie302, false},
      {2, 3, false, regie302, false},     {1, 0, false, oplevering320, false},
      {2, 0, false, oplevering320, true}, {0, 1, true, altijd, true},
      {0, 0, true, off400, false},        {0, 0, false, werkbon, false},
      {1, 0, false, werkbon, true},       {1, 0, false, regiebon, false},
      {1, 0, true, regiebon, true},       {0, 0, false, verbruikBrief, false},
      {2, 0, false, verbruikBrief, true},
  };
  for (const Case& c : cases) {
    p->SetProjectState(uint8_t(c.state));
    p->SetRegiewerk(c.regie);
    p->SetCalcSoort(c.calcSoort);
    EXPECT_EQ(m.IsBriefEnabled(c.brief), c.enabled)
        << c.brief->GetID() << " state " << c.state << " kind " << c.calcSoort;
  }
  m.SetProject(nullptr);
  EXPECT_FALSE(m.Root().enabled);
  EXPECT_FALSE(m.IsBriefEnabled(altijd));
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

TEST_F(PrjMenuTest, AnInvoiceRowEnablesItsOwnLetterTheBuiltInOneAndReminders) {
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
