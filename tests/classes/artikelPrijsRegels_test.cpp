// The price rules on loose articles: the raise and its clamping, the margin,
// both in one undo group that takes them back; the percentage question's
// remembered value and check; the packaging checks; the history line.
#include "classes/artikelPrijsRegelsU.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "classes/artikelU.h"
#include "classes/prijsU.h"

namespace {

// Keeps each price as it was before a change, group by group, and puts the
// newest group back on UndoLast; PrijsChanged raises at the chosen call.
class TPrijsUndoStandIn {
 public:
  // The rules under test switch this on and off. PrijsChanged does not look at it, so the flag
  // only lets a test see that recording is off again afterwards.
  void SetEnabled(bool on) { recording = on; }
  // Also gives open_ a known empty state again after EndGroup has moved its contents away.
  void BeginGroup() { open_.clear(); }
  // Has to be called before the price changes, because it copies the values the price holds at
  // that moment.
  void PrijsChanged(TArtikelPrijs* prijs) {
    // Counts down per call. The default -1 goes on to -2, -3 and so passes; 1 lets the first call
    // through and throws on the second. The throw comes before push_back, so the failing price is
    // not in the group.
    if (werpBij-- == 0) throw std::runtime_error("kapot");
    open_.push_back({prijs, prijs->GetInkoop(), prijs->GetPercVerkoop(), prijs->GetPrijsDatum(),
                     prijs->NeedsSaving()});
  }
  // Stores a group even when nothing was recorded in it, so IsEmpty after a rule has run means
  // that the rule closed no group at all.
  void EndGroup() { groepen_.push_back(std::move(open_)); }
  // Needs at least one closed group. It walks backwards so that a price recorded twice in one
  // group ends with its oldest values.
  void UndoLast() {
    for (auto it = groepen_.back().rbegin(); it != groepen_.back().rend(); ++it) {
      it->prijs->SetPrijs(PrijsInkoop, it->inkoop);
      it->prijs->SetPercVerkoop(it->perc);
      it->prijs->SetPrijsDatum(it->datum);
      // Comes after the three setters, so that the recorded mark wins over one they may leave.
      it->prijs->SetNeedsSaving(it->needsSaving);
    }
    groepen_.pop_back();
  }
  int GroupCount() const { return static_cast<int>(groepen_.size()); }
  bool IsEmpty() const { return groepen_.empty(); }
  bool recording = false;
  int werpBij = -1;

 private:
  // The state of one price before a change. The pointer is borrowed: the price must live until its
  // group is undone.
  struct TOud {
    TArtikelPrijs* prijs;
    TMoney inkoop, perc;
    TDateTime datum;
    bool needsSaving;
  };
  std::vector<TOud> open_;
  std::vector<std::vector<TOud>> groepen_;
};

// Articles with a price each, outside any session.
class PrijsRegels : public ::testing::Test {
 protected:
  // Makes an article with its price; the fixture owns both and the caller gets a plain pointer.
  // Amounts and percentages carry four decimals: 123400 is 12.34 and 200000 is 20 %.
  TArtikel* MetPrijs(TMoney inkoop, TMoney perc) {
    auto artikel = std::make_unique<TArtikel>(static_cast<int>(artikelen_.size()) + 1, true);
    auto prijs = std::make_unique<TArtikelPrijs>(static_cast<int>(prijzen_.size()) + 1, true);
    artikel->SetPrijs(prijs.get());
    prijs->SetPrijs(PrijsInkoop, inkoop);
    prijs->SetPercVerkoop(perc);
    // A date of 1.0 and a cleared saving mark are the starting state, so a rule that touches the
    // price shows in both.
    prijs->SetPrijsDatum(1.0);
    prijs->SetNeedsSaving(false);
    lijst.Add(artikel.get());
    artikelen_.push_back(std::move(artikel));
    prijzen_.push_back(std::move(prijs));
    return artikelen_.back().get();
  }
  // Borrows its articles: one test adds an article that lives on the stack.
  TArtikelList lijst;
  TPrijsUndoStandIn undo;

 private:
  // Declared before artikelen_ and therefore destroyed after it, so no article is left pointing at
  // a price that is already gone.
  std::vector<std::unique_ptr<TArtikelPrijs>> prijzen_;
  std::vector<std::unique_ptr<TArtikel>> artikelen_;
};

}  // namespace

// The result is the amount times (1000000 + percentage) / 1000000, rounded to a whole
// ten-thousandth: 123400 × 0.9 gives 111060.
TEST(PrijsVerhoging, RaisesRoundToFourDecimalsAndNeverGoBelowZero) {
  struct Case {
    TMoney inkoop, perc, uit;
  };
  // The last case doubles 900000000000000. Multiplying it by 2000000 before dividing would give
  // 1.8e21, more than 64 bits hold, so the calculation needs a wider intermediate.
  for (const Case& c :
       {Case{123400, -100000, 111060},                       // 12.34 - 10 % = 11.106
        Case{123400, -1500000, 0},                           // -150 %: clamped
        Case{123400, -1000000, 0},                           // -100 % exactly
        Case{123400, 0, 123400}, Case{10000, 33333, 10333},  // 1 + 3.3333 %: 1.033333 → 1.0333
        Case{5, 100000, 6},                                  // 0.0005 + 10 %: half to even
        Case{0, 250000, 0}, Case{900000000000000LL, 1000000, 1800000000000000LL}}) {
    EXPECT_EQ(VerhoogdeInkoop(c.inkoop, c.perc), c.uit) << c.inkoop << " " << c.perc;
  }
}

// Follows article a from 123400 by +10 % to 135740 and by -150 % to 0, then sets a margin of 35 %.
// Each call makes a group of its own, and undoing them must pass the same stations in reverse.
TEST_F(PrijsRegels, TwoRaisesAndAMarginAreTakenBackGroupByGroup) {
  TArtikel* a = MetPrijs(123400, 200000);
  TArtikel* b = MetPrijs(50000, 0);
  TArtikel zonderPrijs(99, true);  // passed over
  lijst.Add(&zonderPrijs);
  EXPECT_TRUE(VerhoogInkoopprijzen(lijst, 100000, undo, 10.0));
  EXPECT_TRUE(VerhoogInkoopprijzen(lijst, -1500000, undo, 11.0));
  // 135740 less 150 % would be negative and is clamped. From 0 the old amount cannot be calculated
  // back, which is why the undo keeps values and not percentages.
  EXPECT_EQ(a->GetPrijs()->GetInkoop(), 0);
  EXPECT_TRUE(ZetMarge(lijst, 350000, undo, 12.0));
  EXPECT_EQ(b->GetPrijs()->GetPercVerkoop(), 350000);
  EXPECT_EQ(b->GetPrijs()->GetPrijsDatum(), 12.0);
  EXPECT_TRUE(a->GetPrijs()->NeedsSaving());
  EXPECT_EQ(undo.GroupCount(), 3);
  EXPECT_FALSE(undo.recording);

  undo.UndoLast();
  EXPECT_EQ(b->GetPrijs()->GetPercVerkoop(), 0);
  undo.UndoLast();
  // Only the second raise is taken back here; the first, 123400 × 1.1, still stands.
  EXPECT_EQ(a->GetPrijs()->GetInkoop(), 135740);
  undo.UndoLast();
  EXPECT_EQ(a->GetPrijs()->GetInkoop(), 123400);
  EXPECT_EQ(b->GetPrijs()->GetInkoop(), 50000);
  EXPECT_EQ(a->GetPrijs()->GetPercVerkoop(), 200000);
  // The date and the saving mark return too, so an undone price looks as if it had never been
  // changed.
  EXPECT_EQ(a->GetPrijs()->GetPrijsDatum(), 1.0);
  EXPECT_FALSE(a->GetPrijs()->NeedsSaving());
  EXPECT_TRUE(undo.IsEmpty());
}

TEST_F(PrijsRegels, AFailingRecordStillClosesTheGroup) {
  MetPrijs(123400, 0);
  MetPrijs(50000, 0);
  // The first price is recorded, the second call throws.
  undo.werpBij = 1;
  EXPECT_THROW(VerhoogInkoopprijzen(lijst, 100000, undo, 10.0), std::runtime_error);
  EXPECT_FALSE(undo.recording);
  // The exception reaches the caller, yet the group is closed with the first price in it, so what
  // was recorded can still be undone.
  EXPECT_EQ(undo.GroupCount(), 1);
  undo.UndoLast();
  EXPECT_EQ(lijst.Get(0)->GetPrijs()->GetInkoop(), 123400);
}

// A percentage of 0 means no change, for the margin as well: the 20 % of the article stays and
// does not become 0. The result false tells the caller that nothing was done.
TEST_F(PrijsRegels, ZeroPercentChangesNothingAndRecordsNoGroup) {
  TArtikel* a = MetPrijs(123400, 200000);
  EXPECT_FALSE(VerhoogInkoopprijzen(lijst, 0, undo, 10.0));
  EXPECT_FALSE(ZetMarge(lijst, 0, undo, 10.0));
  EXPECT_TRUE(undo.IsEmpty());
  EXPECT_EQ(a->GetPrijs()->GetPercVerkoop(), 200000);
  EXPECT_FALSE(a->GetPrijs()->NeedsSaving());
}

// The remembered value has four decimals and its text at most two: 123456 is 12.3456 and becomes
// 12,35, while 150000 loses its zeros and becomes 15. Values outside -1000 to 10000 percent are
// pulled to the nearest end.
TEST(PercentageVraag, RememberedValuesAreClampedAndTextsChecked) {
  struct Case {
    TMoney onthouden;
    const char* tekst;
  };
  for (const Case& c : {Case{200000000, "10000"}, Case{-20000000, "-1000"}, Case{123456, "12,35"},
                        Case{150000, "15"}, Case{0, "0"}}) {
    EXPECT_EQ(PercentageVraagTekst(c.onthouden), c.tekst);
  }
  // An empty result means the text is a valid percentage.
  EXPECT_EQ(PercentageFout("12,5"), "");
  EXPECT_EQ(PercentageFout("-3"), "");
  EXPECT_NE(PercentageFout("12a").find("Het percentage is niet geldig: "), std::string::npos);
  EXPECT_NE(PercentageFout("").find("Het percentage is niet geldig: "), std::string::npos);
  EXPECT_EQ(PercentageVanTekst(" 12,5 "), 125000);
  // Unreadable text gives 0, the value that the raise and the margin take as no change.
  EXPECT_EQ(PercentageVanTekst("x"), 0);
}

// The order is a readable size, a size above 0, a unit, a kind of packaging. Several cases fail on
// more than one point and show which message wins: -1 without a unit still reports the size.
TEST(VerpakkingControle, TheFirstFailingCheckSpeaks) {
  struct Case {
    const char* grootte;
    bool eenheid, soort;
    const char* begin;
  };
  for (const Case& c : {
           Case{"2,5", true, true, ""},
           Case{"abc", true, true, "Fout bij de grootte van de verpakking: "},
           Case{"", false, false, "Fout bij de grootte van de verpakking: "},
           Case{"0", true, true, "De verpakking mag niet grootte 0 of minder hebben"},
           Case{"-1", false, true, "De verpakking mag niet grootte 0 of minder hebben"},
           Case{"1", false, false, "Er is geen eenheid geselecteerd"},
           Case{"1", true, false, "Er is geen soort verpakking geselecteerd"},
       }) {
    const std::string fout = ControleerVerpakking(c.grootte, c.eenheid, c.soort);
    EXPECT_EQ(fout.substr(0, std::string(c.begin).size()), c.begin) << c.grootte;
    // An empty expected beginning matches any text in the comparison above, so this line is what
    // proves that the valid case gives no message.
    EXPECT_EQ(fout.empty(), std::string(c.begin).empty()) << c.grootte;
  }
  EXPECT_DOUBLE_EQ(VerpakkingGrootte("2,5"), 2.5);
}

TEST_F(PrijsRegels, HistoryFollowsArticleAndPrice) {
  TArtikel* a = MetPrijs(10000, 0);
  EXPECT_EQ(ArtikelHistorie(*a), 0);
  a->GetPrijs()->SetOrigId(7);
  a->GetPrijs()->SetOrigin(OriginGebruiker);
  // Only the price was made the user's here, and that alone turns the history from 0 into 2.
  EXPECT_EQ(ArtikelHistorie(*a), 2);
  EXPECT_EQ(ArtikelHistorieTekst(2), "door gebruiker gewijzigd");
  TArtikel* eigen = MetPrijs(10000, 0);
  eigen->SetOrigin(OriginGebruiker);
  eigen->GetPrijs()->SetOrigin(OriginGebruiker);
  EXPECT_EQ(ArtikelHistorie(*eigen), 1);
  EXPECT_EQ(ArtikelHistorieHint(1), "Door de gebruiker toegevoegd.");
}

// Visible articles are listed in both modes, hidden ones only with the first mode and only when
// their origin is the user. The suffix XXX marks a user article whose orig id is -1; visibility
// plays no part in it.
TEST_F(PrijsRegels, AGroupListsVisibleArticlesAndWithAllTheHiddenOnesOfTheUser) {
  struct Case {
    uint8_t origin;
    int progId;
    bool visible, metAlle, zonder;
    const char* tekst;
  };
  for (const Case& c : {Case{OriginProgramma, -1, true, true, true, "Verf"},
                        Case{OriginProgramma, -1, false, false, false, "Verf"},
                        Case{OriginGebruiker, 7, false, true, false, "Verf"},
                        Case{OriginGebruiker, -1, false, true, false, "VerfXXX"},
                        Case{OriginGebruiker, -1, true, true, true, "VerfXXX"}}) {
    TArtikel a(1, c.visible);
    a.SetName("Verf");
    a.SetOrigin(c.origin);
    a.SetOrigId(c.progId);
    EXPECT_EQ(ArtikelInLijst(a, true), c.metAlle) << int(c.origin) << c.progId << c.visible;
    EXPECT_EQ(ArtikelInLijst(a, false), c.zonder) << int(c.origin) << c.progId << c.visible;
    EXPECT_EQ(ArtikelLijstTekst(a), c.tekst);
  }
}
