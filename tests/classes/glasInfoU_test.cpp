// Glass codes: reading, writing back, the check's messages and the build-up
// comparison.
#include <gtest/gtest.h>

#include "All/zylText.h"
#include "classes/Glas/glasInfoU.h"

namespace {

// Returns the message CheckGlasCode gives for a code it must refuse. A code that is accepted after
// all is recorded as a failure naming that code, and the calling test goes on with whatever
// message there is.
std::string Melding(const std::string& code) {
  std::string message;
  EXPECT_FALSE(CheckGlasCode(code, message)) << code;
  return message;
}

}  // namespace

TEST(GlasCode, EveryKindOfCodeReadsWritesBackAndReadsToTheSameBuildUp) {
  // One row of the table: the code as typed, the form in which the writer gives it back, the
  // number of leaves, the plates in the first leaf, and the total thickness. That last number
  // leaves out cavities and foils: 4-15Ne-44.1 gives 4 + 4 + 4 = 12.
  struct Case {
    const char* code;
    const char* geschreven;
    int bladen;
    int platenEerste;
    int dikte;  // plates only
  };
  // Digits without a slash are split into plates: 44 is two plates of 4 and 1010 two of 10, while
  // 10 is one plate. A single plate of 25 keeps a slash, and /25 is written back as 25/. Spaces
  // and letter case are evened out, * becomes FT, and a coating bar before the foil count moves to
  // the end.
  const Case cases[] = {
      {"4", "4", 1, 1, 4},
      {"10", "10", 1, 1, 10},
      {"44", "4/4", 1, 2, 8},
      {"1010", "10/10", 1, 2, 20},
      {"33.2", "3/3.2", 1, 2, 6},
      {"3/3.2", "3/3.2", 1, 2, 6},
      {"25/", "25/", 1, 1, 25},
      {"/25", "25/", 1, 1, 25},
      {"4 - 15 ar - 4", "4-15Ar-4", 2, 1, 8},
      {"4-12-4", "4-12-4", 2, 1, 8},
      {"1010-16-10", "10/10-16-10", 2, 2, 30},
      {"4-15Ne-44.1", "4-15Ne-4/4.1", 2, 1, 12},
      {"4-12Kr-4-12Kr-4", "4-12Kr-4-12Kr-4", 3, 1, 12},
      {"4ft", "4FT", 1, 1, 4},
      {"4*", "4FT", 1, 1, 4},
      {"6HS-16Ar-33.2FT", "6HS-16Ar-3/3.2FT", 2, 1, 12},
      {"|4-15Ar-4|", "|4-15Ar-4|", 2, 1, 8},
      {"3/3|.2", "3/3.2|", 1, 2, 6},
      {"33.2*|", "3/3.2FT|", 1, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string message;
    // The check and the reader are called separately on the same text, because both have to accept
    // it.
    EXPECT_TRUE(CheckGlasCode(c.code, message)) << message;
    TRuitType ruit;
    ASSERT_NO_THROW(ruit.SetCode(c.code));
    EXPECT_EQ(ruit.GetCode(), c.geschreven);
    EXPECT_EQ(ruit.AantalBladen(), c.bladen);
    EXPECT_EQ(ruit.GetBlad(0)->GetAantalPlaten(), c.platenEerste);
    EXPECT_EQ(ruit.TotaleDikte(), c.dikte);
    TRuitType terug;
    // Reading the written form again must give an equal build-up and the same text, so writing
    // loses nothing and a second round changes nothing.
    ASSERT_NO_THROW(terug.SetCode(ruit.GetCode()));
    std::string verschillen;
    EXPECT_TRUE(ruit.isEqual(&terug, verschillen)) << verschillen;
    EXPECT_EQ(terug.GetCode(), c.geschreven);
  }
}

TEST(GlasCode, ALeafCarriesFoilsHardeningAndCoatings) {
  TRuitType ruit;
  // The bar in front is the coating on the outside of the leaf and the one behind it the coating
  // on the inside; .2 is the number of foils.
  ruit.SetCode("|33.2HS|-16Ar-4");
  TGlasBlad* blad = ruit.GetBlad(0);
  EXPECT_TRUE(blad->IsGelaagd());
  EXPECT_EQ(blad->GetFolies(), 2);
  EXPECT_EQ(blad->GetGlasSoort(), GlasSoortHS);
  EXPECT_EQ(blad->GetBuitenCoating(), CoatingGecoat);
  EXPECT_EQ(blad->GetBinnenCoating(), CoatingGecoat);
  // The pane as a whole counts as HS and as laminated although only its first leaf is.
  EXPECT_EQ(ruit.GetGlasSoort(), GlasSoortHS);
  EXPECT_TRUE(ruit.IsGelaagd());
  EXPECT_FALSE(ruit.IsEnkelGlas());
  ASSERT_NE(ruit.GetSpouw(0), nullptr);
  EXPECT_EQ(ruit.GetSpouw(0)->GetDikte(), 16);
  EXPECT_EQ(ruit.GetSpouw(0)->GetVulling(), SpouwArgon);
  // Two leaves have one cavity between them; asking for a second one gives null and does not
  // throw.
  EXPECT_EQ(ruit.GetSpouw(1), nullptr);
  EXPECT_EQ(ruit.GetBlad(1)->GetGlasSoort(), GlasSoortGeen);
  EXPECT_EQ(ruit.GetBlad(1)->GetBuitenCoating(), CoatingOngecoat);

  // A one-leaf code on double glazing leaves one leaf.
  ruit.SetCode("4");
  EXPECT_EQ(ruit.AantalBladen(), 1);
  EXPECT_TRUE(ruit.IsEnkelGlas());
  EXPECT_EQ(ruit.GetGlasSoort(), GlasSoortGeen);
}

TEST(GlasCode, RefusedCodesGiveTheirMessageAndLeaveTheBuildUp) {
  // A code needs leaf and cavity in turn, so 4-4 and 4-12-4-12, with an even number of parts, get
  // the same message. The order of the checks shows too: 4- also has two parts, but its empty leaf
  // is reported first. A foil count too large for a number gets the message of a missing one, and
  // 255 mm is the thickest plate allowed.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Lege code"},
      {"   ", "Lege code"},
      {"4x4", "x is een ongeldig teken"},
      {"4é4", "é is een ongeldig teken"},
      {"4-0-4", "Spouwdikte moet positief zijn"},
      {"4*4", "De * om gehard aan te geven mag alleen achteraan staan"},
      {"4.", "De . voor het aantal folies moet gevolgd worden door een getal"},
      {"4.2.3", "De . voor het aantal folies moet gevolgd worden door een getal"},
      {"-4", "Lege glascode"},
      {"4-", "Lege glascode"},
      {"4-4", "Tussen twee glasbladen moet een spouw staan"},
      {"4-12-4-12", "Tussen twee glasbladen moet een spouw staan"},
      {"4--4", "'' is not a valid integer value"},
      {"4-Ar-4", "'' is not a valid integer value"},
      {"4-12ArAr-4", "Onbekende spouwvulling: ArAr"},
      {"4-12-4A-12-4", "Een glasblad moet glasplaten met een dikte in hele millimeters hebben"},
      {"4|4", "Een glasblad moet glasplaten met een dikte in hele millimeters hebben"},
      {"FT", "Een glasblad moet glasplaten met een dikte in hele millimeters hebben"},
      {"4/256", "Een glasplaat mag niet dikker zijn dan 255 mm"},
      {"300/-12-4", "Een glasplaat mag niet dikker zijn dan 255 mm"},
      {"4.99999999999", "De . voor het aantal folies moet gevolgd worden door een getal"},
  };
  for (const auto& [code, expected] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Melding(code), expected);
    TRuitType ruit;
    // Starting from a valid double pane makes a half-read code visible: the comparison at the end
    // of the loop fails if any leaf or cavity was already replaced before the refusal.
    ruit.SetCode("4-15Ar-4");
    try {
      ruit.SetCode(code);
      // Reached only when SetCode did not throw. ADD_FAILURE records this without leaving the
      // loop, so the remaining codes are still tried.
      ADD_FAILURE() << "geen fout";
    } catch (const EZylException& e) {
      // The exception wraps the message of the check and quotes the code after RemoveSpaces, not
      // as it was passed in.
      EXPECT_EQ(e.Message(), std::string("Fout in glascode ") + RemoveSpaces(code) +
                                 ". Foutmelding: " + expected);
    }
    EXPECT_EQ(ruit.GetCode(), "4-15Ar-4");
  }
}

TEST(GlasCode, LeafAndCavityReadersUseTheSameRules) {
  TGlasBlad blad;
  blad.SetCode("33.2");
  EXPECT_EQ(blad.GetAantalPlaten(), 2);
  // SetCode overwrites in order and keeps surplus plates; SetCodeNieuw starts empty.
  blad.SetCode("5");
  // The first plate of the earlier 3/3.2 is overwritten by 5 and the second stays 3; the foil
  // count is not kept, or .2 would follow.
  EXPECT_EQ(blad.GetCode(), "5/3");
  blad.SetCodeNieuw("5");
  EXPECT_EQ(blad.GetCode(), "5");
  EXPECT_THROW(blad.SetCode("4a"), EZylException);
  EXPECT_EQ(blad.GetCode(), "5");
  // A single plate can also be set from text. The limit of 255 holds here as well, but it comes
  // out as an EConvertError.
  EXPECT_THROW(blad.SetPlaatDikte(0, "256"), EConvertError);

  TSpouw spouw;
  spouw.SetSpouwCode("15 kr");
  EXPECT_EQ(spouw.GetSpouwCode(), "15Kr");
  EXPECT_THROW(spouw.SetSpouwCode("0"), EZylException);
  std::string message;
  EXPECT_TRUE(CheckSpouwCode("12", message));
  EXPECT_FALSE(CheckGlasBladCode("", message));
  EXPECT_EQ(message, "Lege glascode");

  // No filling code means air. An unknown one gives SpouwOnbekend instead of an exception, so a
  // caller has to test for that value.
  EXPECT_EQ(SpouwVullingVanCode(""), SpouwLucht);
  EXPECT_EQ(SpouwVullingVanCode(" ar "), SpouwArgon);
  EXPECT_EQ(SpouwVullingVanCode("xe"), SpouwOnbekend);
  EXPECT_EQ(SpouwVullingToStr(SpouwArgon), "Aragon");
  EXPECT_EQ(GlasTypeToStr(4), "GeEmailleerd en gefigureerd glas");
  EXPECT_EQ(GlasTypeToStr(9), "");
  EXPECT_EQ(GlasBladSoortToStr(GlasSoortGeen), "");
}

TEST(GlasCode, SplitsSpouwSplitsOnlyThreeParts) {
  std::string code = "4-15Ar-4", spouw;
  // Both arguments are changed: the middle part is cut out of the code and handed over in the
  // second one.
  TRuitType::SplitsSpouw(code, spouw);
  EXPECT_EQ(code, "4-4");
  EXPECT_EQ(spouw, "15Ar");
  code = "4-12-4-12-4";
  TRuitType::SplitsSpouw(code, spouw);
  EXPECT_EQ(code, "4-12-4-12-4");
  // With five parts the code is left alone and the second argument is emptied, so the 15Ar of the
  // previous call does not linger.
  EXPECT_EQ(spouw, "");
}

TEST(GlasCode, ComparingTwoBuildUpsNamesEveryDifference) {
  TRuitType a, b;
  a.SetCode("4-15Ar-4");
  b.SetCode("4");
  std::string verschillen;
  EXPECT_FALSE(a.isEqual(&b, verschillen));
  // With unequal numbers of leaves this is the only message; leaves and cavities are not compared
  // one by one.
  EXPECT_EQ(verschillen, "Het eigen ruittype heeft 2 glasbladen, de andere 1");

  b.SetCode("|5FT-12-33.2|");
  // The kind of glass is set on the leaf itself, after SetCode has built that leaf.
  b.GetBlad(1)->SetSoortGlas(GlasTypeFiguurglas);
  EXPECT_FALSE(a.isEqual(&b, verschillen));
  // The text is replaced, not added to: the message of the previous comparison is gone.
  // Differences follow the build-up from the first leaf through the cavity to the second. The
  // second leaves have one plate against two, so only the count is named there and not the
  // thicknesses 4 and 3.
  EXPECT_EQ(verschillen,
            "Dikte van eigen glasplaat is 4 de anders is 5\r\n"
            "Het eigen glasblad heeft bij gehard:  de andere is FT\r\n"
            "Het eigen glasblad heeft bij buitencoating: Ongecoat de andere is Gecoat\r\n"
            "De eigen spouwdikte is 15, de andere is 12\r\n"
            "De eigen spouwvulling is Aragon, de andere is Lucht\r\n"
            "Het eigen glasblad heeft 1 glasplaten, de andere 2 glasplaten\r\n"
            "Het eigen glasblad heeft bij soortGlas: Float de andere is Figuurglas\r\n"
            "Het eigen glasblad heeft bij binnencoating: Ongecoat de andere is Gecoat\r\n"
            "Het eigen glasblad heeft 0 folies de andere 2");

  TRuitType kopie;
  kopie.CopyFrom(&b);
  EXPECT_TRUE(kopie.isEqual(&b, verschillen)) << verschillen;
  // CopyFrom also takes over the kind of glass that was set apart from the code.
  EXPECT_TRUE(kopie.IsFiguratief());
  // A bare TRuitElement cannot be compared and throws, whereas asking it for its code returns a
  // text saying that it has none.
  EXPECT_THROW(TRuitElement().isEqual(&a, verschillen), EZylException);
  EXPECT_EQ(TRuitElement().GetCode(), "Weet gecode niet voor class: TRuitElement");
}

TEST(GlasCode, EveryCodeTheCheckAcceptsReadsAndWritesBack) {
  // Random texts over the code's characters (and a few others): the check and
  // the reader never disagree and nothing accepted is lost in writing.
  const std::string alphabet = "0123456789112*-././|ArNeKrFTHS |x";
  // The fixed start value gives the same texts on every run, so a failure can be repeated. The
  // unsigned 32-bit arithmetic wraps by definition, and the upper 16 bits are returned because the
  // low bits of such a generator repeat quickly.
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  int accepted = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string code;
    // Lengths run from 1 to 12, so the empty code is not tried here.
    const int length = 1 + static_cast<int>(next() % 12);
    for (int i = 0; i < length; ++i)
      code += alphabet[next() % alphabet.size()];
    std::string message;
    const bool ok = CheckGlasCode(code, message);
    TRuitType ruit;
    if (!ok) {
      // A refusal must hold on both sides: a code the check turns down may not be read either.
      EXPECT_THROW(ruit.SetCode(code), EZylException) << code;
      continue;
    }
    ++accepted;
    ASSERT_NO_THROW(ruit.SetCode(code)) << code;
    TRuitType terug;
    ASSERT_NO_THROW(terug.SetCode(ruit.GetCode())) << code << " -> " << ruit.GetCode();
    std::string verschillen;
    EXPECT_TRUE(ruit.isEqual(&terug, verschillen)) << code << ": " << verschillen;
  }
  // Guards against a test that proves nothing: if nearly all random texts were refused, the round
  // trip above would hardly be exercised.
  EXPECT_GT(accepted, 500);
}
