// Catalogue formulas and their dimensions.
#include "classes/formuleU.h"

#include <gtest/gtest.h>

#include "fakes/FakeSession.h"

namespace {

// Joins the class names of the formula's dimensions in index order, each followed by a space, so
// one comparison checks kind, order and count at once. The expected texts therefore end in a
// space, and a formula without dimensions gives an empty string.
std::string Classes(const TFormule& f) {
  std::string s;
  for (int i = 0; i < f.AfmetingCount(); ++i)
    s += std::string(f.GetAfmetingClass(i)->name) + " ";
  return s;
}

struct Formules : ::testing::Test {
  FakeSession fake;
};

TEST_F(Formules, VariablesBecomeDimensionsOnceInOrder) {
  TFormule f(3, true);
  // H and h are the same variable and give one THoogte, placed where H first appears; HA is read
  // as a whole name, not as H followed by A.
  f.SetFormuleTekst("2 * (H + B) * HA + h");
  EXPECT_EQ(Classes(f), "THoogte TBreedte THoogteAantal ");
  EXPECT_FALSE(f.HasEigenAfmeting());
  EXPECT_TRUE(f.NeedsSaving());

  // The pointer is compared, not the class, to show that setting the same text keeps the objects
  // themselves.
  TAfmeting* first = f.GetAfmeting(0);
  f.SetFormuleTekst("2 * (H + B) * HA + h");  // unchanged: the same dimensions
  EXPECT_EQ(f.GetAfmeting(0), first);

  // A different text replaces the whole set of dimensions. Names match in either case, yet the
  // text is kept as typed.
  f.SetFormuleTekst("EL * ea + extla");
  EXPECT_EQ(Classes(f), "TEigenLengte TEigenAantal TExtraLengteAantal ");
  EXPECT_TRUE(f.HasEigenAfmeting());
  EXPECT_EQ(f.GetFormuleTekst(), "EL * ea + extla");
}

TEST_F(Formules, UnknownVariableIsReportedAndLeftOut) {
  TFormule f;
  f.SetFormuleTekst("L * B");
  EXPECT_EQ(Classes(f), "TBreedte ");
  EXPECT_EQ(fake.ui.messages, std::vector<std::string>{"Onbekende var in formule L"});
}

TEST_F(Formules, VariableNamesAndResultClasses) {
  const std::pair<const char*, TClass> names[] = {
      {"H", THoogte::StaticClass()},         {"eh", TEigenHoogte::StaticClass()},
      {"B", TBreedte::StaticClass()},        {"EB", TEigenBreedte::StaticClass()},
      {"EL", TEigenLengte::StaticClass()},   {"A", TAantalAfmeting::StaticClass()},
      {"EA", TEigenAantal::StaticClass()},   {"om", TOntwikkeldeMaat::StaticClass()},
      {"EXTL", TExtraLengte::StaticClass()}, {"BA", TBreedteAantal::StaticClass()},
      {"HA", THoogteAantal::StaticClass()},  {"EXTLA", TExtraLengteAantal::StaticClass()},
  };
  for (const auto& [name, cls] : names)
    EXPECT_EQ(GetAfmetingClassVanVarNaam(name), cls) << name;
  EXPECT_TRUE(fake.ui.messages.empty());

  EXPECT_EQ(FormuleResultClassVanDimensie(0), TAantalAfmeting::StaticClass());
  EXPECT_EQ(FormuleResultClassVanDimensie(1), TOmtrekAfmeting::StaticClass());
  EXPECT_EQ(FormuleResultClassVanDimensie(2), TOppervlakteAfmeting::StaticClass());
  EXPECT_EQ(FormuleResultClassVanDimensie(3), TVolumeAfmeting::StaticClass());
  EXPECT_EQ(FormuleResultClassVanDimensie(4), nullptr);
}

TEST_F(Formules, TextIsCutAt200Characters) {
  TFormule f;
  // The text is 1 + 250 + 3 = 254 characters long. The first 200 are H and 199 spaces, so B is
  // gone before the dimensions are made.
  f.SetFormuleTekst("H" + std::string(250, ' ') + "+ B");
  EXPECT_EQ(f.GetFormuleTekst().size(), 200u);
  EXPECT_EQ(Classes(f), "THoogte ");
}

}  // namespace
