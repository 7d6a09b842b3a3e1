// The map page of an address: the search text travels as one encoded query
// value, so no part of an address can change the page or the host.
#include "classes/adresOpKaartU.h"

#include <gtest/gtest.h>

TEST(AdresOpKaart, SearchTextIsOneEncodedQueryValueOnTheSetHost) {
  struct {
    TAdres adres;
    const char* verwacht;
  } gevallen[] = {
      {{"Dorpsstraat 1", "", "", "1234 AB", "", ""},
       "https://www.google.com/maps?q=1234%20AB%2C%20Dorpsstraat%201%2C%20Nederland"},
      {{"Rue & Co #2?x=1", "", "", "", "Liège", "België"},
       "https://www.google.com/"
       "maps?q=Li%C3%A8ge%2C%20Rue%20%26%20Co%20%232%3Fx%3D1%2C%20Belgi%C3%AB"},
      {{"Dorpsstraat 1", "", "", "", "", "Duitsland"}, ""},  // no postcode or place
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(MaakKaartAdres(g.adres), g.verwacht) << g.adres.straat;

  SetKaartDienstHost("kaart.example.org");
  EXPECT_EQ(MaakKaartAdres({"", "", "", "", "Ede", ""}),
            "https://kaart.example.org/maps?q=Ede%2C%20Nederland");
  SetKaartDienstHost("www.google.com");
  EXPECT_EQ(PercentEncode("aZ09-._~/"), "aZ09-._~%2F");
}
