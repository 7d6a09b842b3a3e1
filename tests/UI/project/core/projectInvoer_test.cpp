// The project dialog's input checks and the customer dialog's change test.
#include <gtest/gtest.h>

#include "All/zylMoney.h"
#include "UI/project/core/klantVergelijkU.h"
#include "UI/project/core/projectInfoInvoerU.h"

namespace {

// The cases write their numbers with a point; each point becomes what DecimalSeparatorChar()
// gives, so "55.5" turns into "55,5" where that is a comma. Other characters stay, so "1." keeps
// its bare separator at the end.
std::string InvoerGetal(const char* tekst) {
  std::string s = tekst;
  for (char& c : s)
    if (c == '.') c = DecimalSeparatorChar();
  return s;
}

}  // namespace

TEST(ProjectInfoInvoer, TheFirstBadFieldGivesItsMessage) {
  struct {
    TProjectInfoInvoer invoer;
    // Index of the refused field in the order of the struct: 0 and 1 for the wages, 2 and 3 for
    // the single and double glass minimum, -1 when nothing is refused.
    int veld;
    bool melding;
  } gevallen[] = {
      {{"45", "55.5", "1", "1.5", false}, -1, false},
      {{"", "55", "1", "1", false}, 0, true},
      {{"45", "-1", "1", "1", false}, 1, true},
      {{"x", "y", "1", "1", true}, -1, false},  // time and material: wages not asked
      {{"45", "55", "1", "veel", false}, 3, true},
      {{"45", "55", "1.", "1", true}, 2, true},
  };
  for (auto& g : gevallen) {
    // Converted in a copy, so that a failure prints the text as the table has it.
    TProjectInfoInvoer invoer = g.invoer;
    for (std::string* s :
         {&invoer.inkoopLoon, &invoer.verkoopLoon, &invoer.minEnkelGlas, &invoer.minDubbelGlas})
      *s = InvoerGetal(s->c_str());
    // Neither a field index nor -1, so a call that leaves veld alone fails the comparison below.
    int veld = -2;
    const std::string melding = ProjectInfoInvoerMelding(invoer, veld);
    EXPECT_EQ(veld, g.veld) << g.invoer.inkoopLoon << "|" << g.invoer.minDubbelGlas;
    EXPECT_EQ(!melding.empty(), g.melding);
  }
  int veld = 0;
  EXPECT_EQ(ProjectInfoInvoerMelding({"45", "-2", "1", "1", false}, veld),
            "Uurloon mag niet negatief zijn");
}

TEST(KlantVergelijk, EveryEditedFieldCountsAndTheUnusedInvoiceAddressDoesNot) {
  TKlant basis;
  basis.SetName("Bakker");
  basis.SetCode("K1");
  using TWijzig = void (*)(TKlant&);
  struct {
    const char* wat;
    TWijzig wijzig;
    bool gelijk;
  } gevallen[] = {
      {"niets", [](TKlant&) {}, true},
      {"naam in hoofdletters", [](TKlant& k) { k.SetName("BAKKER"); }, false},
      {"code", [](TKlant& k) { k.SetCode("K2"); }, false},
      {"btw-nummer", [](TKlant& k) { k.SetBtwNr("NL1"); }, false},
      {"telefoon 2", [](TKlant& k) { k.SetTelefoon2("06"); }, false},
      {"ongebruikt factuuradres", [](TKlant& k) { k.SetFktNaam("Ander"); }, true},
      {"factuuradres in gebruik",
       [](TKlant& k) {
         // Without this the new name would not count, as the row above shows.
         k.SetFktAdresIsAdres(false);
         k.SetFktNaam("Ander");
       },
       false},
  };
  for (const auto& g : gevallen) {
    // A fresh copy for each row: an edit from one row must not make the next one differ.
    TKlant kopie;
    kopie.Assign(&basis);
    g.wijzig(kopie);
    EXPECT_EQ(KlantVeldenGelijk(kopie, basis), g.gelijk) << g.wat;
  }
}
