// Profile names (new, copied, edited) and the building parts offered for
// the chosen substrates.
#include <gtest/gtest.h>

#include <memory>

#include "UI/kies/core/profielKeuzeU.h"
#include "classes/bouwdeelU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/profielU.h"

namespace {

// Checks the naming rules for profiles against a handler filled by the test, and the texts offered
// for building parts under different choices of substrates. This helper makes a profile, hands its
// ownership to the handler and returns a raw pointer, which has to be taken before the move
// because the unique_ptr is empty afterwards.
Tprofiel* ProfielTestVoeg(TprofielHandler& handler, int id, const std::string& naam) {
  auto profiel = std::make_unique<Tprofiel>(id, true);
  profiel->SetName(naam);
  Tprofiel* p = profiel.get();
  handler.AddProfiel(std::move(profiel));
  return p;
}

}  // namespace

TEST(ProfielNamen, NewCopiedAndEditedNames) {
  TprofielHandler handler;
  Tprofiel* standaard = ProfielTestVoeg(handler, 1, "Standaard");
  Tprofiel* twee = ProfielTestVoeg(handler, 2, "profiel_2");  // case does not matter
  ProfielTestVoeg(handler, 3, "Profiel_3");
  // With three profiles present, numbers 2 and 3 among them and one of those in lower case, the
  // new name gets number 4.
  EXPECT_EQ(NieuweProfielNaam(handler), "Profiel_4");

  EXPECT_EQ(KopieProfielNaam(handler, "Standaard"), "Standaard1");
  ProfielTestVoeg(handler, 4, "Standaard1");
  EXPECT_EQ(KopieProfielNaam(handler, "Standaard"), "Standaard2");
  // The copy number goes behind the whole name and does not count up a digit already there:
  // Standaard1 gives Standaard11, not Standaard2.
  EXPECT_EQ(KopieProfielNaam(handler, "Standaard1"), "Standaard11");

  struct {
    const char* naam;
    const char* fout;
  } gevallen[] = {
      {"", "De profielnaam mag niet leeg zijn"},
      {"   ", "De profielnaam mag niet leeg zijn"},
      {"Profiel_3", "Deze profielnaam wordt al gebruikt"},
      {" standaard ", "Deze profielnaam wordt al gebruikt"},
      {"Profiel_2", ""},  // its own name
      {"Nieuw", ""},
  };
  // The profile being edited is passed along, so its own name in another letter case passes, while
  // spaces or letter case around another profile's name do not hide the double.
  for (const auto& g : gevallen)
    EXPECT_EQ(ProfielNaamFout(handler, twee, g.naam), g.fout) << g.naam;
  EXPECT_EQ(ProfielNaamFout(handler, standaard, "Standaard"), "");
}

TEST(BouwdelenKeuze, OneSubstrateByNameSeveralWithTheirSubstrate) {
  Tondergrond hout(1, true), steen(2, true);
  hout.SetName("Hout");
  steen.SetName("Steen");
  TBouwDeelSoort deurSoort(10, true), kozijnSoort(11, true), muurSoort(12, true);
  deurSoort.SetName("Deur");
  kozijnSoort.SetName("Kozijn");
  muurSoort.SetName("Muur");
  TBouwdeel deur(10, true), kozijn(11, true), muur(12, true);
  deur.SetBouwdeelSoort(&deurSoort);
  kozijn.SetBouwdeelSoort(&kozijnSoort);
  muur.SetBouwdeelSoort(&muurSoort);
  deur.SetOndergrond(&hout);
  kozijn.SetOndergrond(&hout);
  muur.SetOndergrond(&steen);
  const std::vector<TBouwdeel*> alle{&deur, &kozijn, &muur};
  auto teksten = [&](const std::vector<Tondergrond*>& ondergronden) {
    std::vector<std::string> out;
    for (const TBouwdeelKeuzeItem& item : BouwdelenVoorOndergronden(alle, ondergronden))
      out.push_back(item.tekst);
    return out;
  };
  EXPECT_EQ(teksten({&hout}), (std::vector<std::string>{"Deur", "Kozijn"}));
  EXPECT_EQ(teksten({&steen}), (std::vector<std::string>{"Muur"}));
  const std::vector<std::string> metOndergrond{"Deur (Hout)", "Kozijn (Hout)", "Muur (Steen)"};
  EXPECT_EQ(teksten({&hout, &steen}), metOndergrond);
  // No substrate chosen gives the same list as both chosen, with the substrate in brackets.
  EXPECT_EQ(teksten({}), metOndergrond);
}
