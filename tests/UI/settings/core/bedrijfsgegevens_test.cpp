// The check of the company's own details before they are saved: the
// details every letter needs, then each number given, by field.
#include <gtest/gtest.h>

#include "DataAccess/zylSessionNawU.h"
#include "UI/settings/core/bedrijfsgegevensU.h"

namespace {

// Fills in a set of details that passes the check, from which each case then changes something.
// Fax and G-rekening are not set, so the unchanged set also shows that these two may be missing.
void Volledig(TLicentieHouder& h) {
  h.SetName("Schildersbedrijf De Kwast");
  h.SetStraat("Verfstraat 1");
  h.SetPostcode("3511 AB");
  h.SetPlaats("Utrecht");
  h.SetTelefoon("030-1234567");
  h.SetMobiel("+31 6 12345678");
  h.SetEmail("kwast@example.org");
  h.SetRekeningnummer("NL91 ABNA 0417 1643 00");
  h.SetBtwNummer("NL123456782B01");
  h.SetKvkNummer("30123456");
}

TEST(Bedrijfsgegevens, TheFirstFaultNamesItsFieldAndAnOptionalFieldMayStayEmpty) {
  struct Case {
    const char* wat;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*zet)(TLicentieHouder&);
    const char* melding;  // its start
    const char* veld;
  };
  // The wrong IBAN has 01 where the accepted one has 00 as its last two digits, so only the check
  // on the digits can refuse it. The last row is a phone number of 19 characters that must pass.
  const Case cases[] = {
      {"volledig", [](TLicentieHouder&) {}, "", ""},
      {"alleen wat nodig is",
       [](TLicentieHouder& h) {
         // Together with the two calls below this empties six optional fields and leaves only
         // name, street, postcode and place.
         for (auto set : {&TLicentieHouder::SetTelefoon, &TLicentieHouder::SetMobiel,
                          &TLicentieHouder::SetEmail, &TLicentieHouder::SetRekeningnummer})
           (h.*set)("");
         h.SetBtwNummer("");
         h.SetKvkNummer("");
       },
       "", ""},
      {"naam en plaats leeg: de laatste",
       [](TLicentieHouder& h) {
         // Two required fields are at fault here, and the one reported is the place.
         h.SetName(" ");
         h.SetPlaats("");
       },
       "De plaats mag niet leeg zijn", "plaats"},
      {"straat leeg", [](TLicentieHouder& h) { h.SetStraat(""); }, "De straat mag niet leeg zijn",
       "straat"},
      {"telefoon met letters", [](TLicentieHouder& h) { h.SetTelefoon("030-12345ab"); },
       "Telefoon: ", "telefoon"},
      {"fax met letters", [](TLicentieHouder& h) { h.SetFax("030-123456x"); }, "Fax: ", "fax"},
      {"e-mail zonder domein", [](TLicentieHouder& h) { h.SetEmail("kwast@"); },
       "E-mail: ", "email"},
      {"IBAN fout", [](TLicentieHouder& h) { h.SetRekeningnummer("NL91ABNA0417164301"); },
       "Rekeningnummer: Het IBAN komt niet door de 97-proef", "rekeningnummer"},
      {"G-rekening fout", [](TLicentieHouder& h) { h.SetGRekening("12345678"); },
       "G-rekening: ", "G_Rekening"},
      {"btw-nummer te kort", [](TLicentieHouder& h) { h.SetBtwNummer("NL12"); },
       "BTW-nummer: Het btwnummer moet 14 karakters lang zijn", "btwnummer"},
      {"KvK-nummer met letters", [](TLicentieHouder& h) { h.SetKvkNummer("12ab"); },
       "KvK-nummer: Het KvK-nummer '12ab' moet uit 8 cijfers bestaan", "kvkNummer"},
      {"telefoon langer dan 15 tekens",
       [](TLicentieHouder& h) { h.SetTelefoon("+31 (0)30 123 45 67"); }, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wat);
    // A new holder for each row, so no change carries over to the next.
    TLicentieHouder h;
    Volledig(h);
    c.zet(h);
    const TBedrijfsgegevensFout fout = ControleerBedrijfsgegevens(h);
    // Compares only as many characters as the expected start has. For an accepted case that is
    // zero characters, which would match any message, so the next check on emptiness is what
    // catches an unwanted one.
    EXPECT_EQ(fout.melding.substr(0, std::string(c.melding).size()), c.melding);
    EXPECT_EQ(fout.melding.empty(), std::string(c.melding).empty()) << fout.melding;
    EXPECT_EQ(fout.veld, c.veld);
  }
}

}  // namespace
