// Customers, staff and the logo row written and read back.
#include <gtest/gtest.h>

#include "DataAccess/codec.h"
#include "businessRecordsFixture.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"

namespace {

using RelatiesTest = TBusinessRecordsTest;

// Builds a customer with every text set here derived from the name or fixed. No text in the
// visiting address is repeated in the invoice address, so a column read into the wrong field shows
// up when a loaded customer is compared with this one.
std::unique_ptr<TKlant> VolledigeKlant(const std::string& naam) {
  auto k = std::make_unique<TKlant>();
  k->SetOrigin(OriginGebruiker);
  k->SetName(naam);
  k->SetCode("K-" + naam);
  k->SetVoorvoegsel("van");
  TAdres adres;
  adres.straat = "Dorpsstraat 1";
  adres.postbus = "Postbus 7";
  adres.postcodePostbus = "1000 AB";
  adres.postcode = "1234 AB";
  adres.plaats = "Verfstad";
  adres.land = "Nederland";
  k->SetAdres(adres);
  TAdres factuur;
  factuur.straat = "Kade 2";
  factuur.postbus = "Postbus 9";
  factuur.postcodePostbus = "5678 CD";
  factuur.postcode = "2000 CD";
  factuur.plaats = "Kwaststad";
  factuur.land = "België";
  k->SetFactuurAdres(factuur);
  k->SetFktAdresIsAdres(false);
  k->SetFktNaam("Boekhouding " + naam);
  k->SetFktVoorvoegsel("de");
  k->SetEmail(naam + "@example.nl");
  k->SetBtwNr("NL001");
  k->SetTelefoon("010-1");
  k->SetTelefoon2("010-2");
  k->SetMobiel("06-1");
  k->SetFax("010-3");
  return k;
}

// Two customers are stored, and the second is then made to differ from the first in name,
// visibility and invoice name. Reading the wrong row, or missing the update, can therefore not
// pass unnoticed.
TEST_F(RelatiesTest, CustomersRoundTripEveryColumnAndLoadByTheirOwnId) {
  TKluisData& d = Open();
  auto eerste = VolledigeKlant("Jansen");
  auto tweede = VolledigeKlant("Pietersen");
  tweede->SetVisible(false);
  d.SaveNewKlant(*eerste);
  d.SaveNewKlant(*tweede);
  // The fixture's extraInfo must hold both ids in the order of saving, so this check has to come
  // before anything else that could add to it.
  EXPECT_EQ(extraInfo, (std::vector<int>{eerste->GetID(), tweede->GetID()}));
  // Changed after the insert, so the new text can only come back if UpdateKlant wrote it.
  tweede->SetFktNaam("Nieuwe boekhouding");
  d.UpdateKlant(*tweede);

  TKlantListO klanten;
  d.LoadKlanten(klanten);
  ASSERT_EQ(klanten.Count(), 2);
  for (TKlant* k : klanten) {
    EXPECT_TRUE(k->IsVisible()) << "a customer stored invisible still loads visible";
    EXPECT_EQ(k->GetOrigin(), OriginGebruiker);
    EXPECT_FALSE(k->NeedsSaving());
  }
  // Loading by id reads that customer's row, not the table's first.
  TKlant byId(tweede->GetID(), true);
  d.LoadKlant(byId);
  // A loaded customer is visible even when it was stored invisible, so the expected object is set
  // visible before the two are compared.
  tweede->SetVisible(true);
  EXPECT_TRUE(byId.CompareWith(tweede.get(), nullptr)) << "every field read back";
  EXPECT_EQ(byId.GetFktNaam(), "Nieuwe boekhouding");
  EXPECT_EQ(byId.GetFactuurAdres().postcodePostbus, "5678 CD");
  EXPECT_EQ(byId.GetAdres().postbus, "Postbus 7");
  EXPECT_FALSE(byId.GetFktAdresIsAdres());

  TKlant missing(987654, true);
  EXPECT_EQ(ErrorOf([&] { d.LoadKlant(missing); }), "Kan klant met id: 987654 niet vinden");
}

// Money is in units of 1/10000: 35 * MoneyScale + 5000 stands for 35.5 and 52 * MoneyScale + 1 for
// 52.0001, which tests the last decimal place. Bas has no end date and Eva has a zero purchase
// rate and zero hours, so empty and zero values are covered too.
TEST_F(RelatiesTest, StaffRoundTripsRatesHoursAndServiceDates) {
  TKluisData& d = Open();
  struct Case {
    std::string naam;
    TDateTime inDienst, uitDienst;
    TMoney inkoop, verkoop;
    int64_t uren;
  } cases[] = {
      {"Bas", EncodeDate(2020, 3, 1), EmptyDate, 35 * MoneyScale + 5000, 52 * MoneyScale + 1,
       380000},
      {"Eva", EncodeDate(2019, 1, 31), EncodeDate(2024, 12, 31), 0, 45 * MoneyScale, 0},
  };
  // Kept until the end of the test, because the saved objects are both the expected values and the
  // source of the ids to look up.
  std::vector<std::unique_ptr<Tpersoneel>> saved;
  for (const Case& c : cases) {
    auto p = std::make_unique<Tpersoneel>();
    p->SetName(c.naam);
    p->SetVoorvoegsel("de");
    p->SetStraat("Laan 3");
    p->SetPlaats("Verfstad");
    p->SetEmail(c.naam + "@example.nl");
    p->SetInDienst(c.inDienst);
    p->SetUitDienst(c.uitDienst);
    p->SetSofinummer("123456782");
    p->SetUurloonInkoop(c.inkoop);
    p->SetUurloonVerkoop(c.verkoop);
    p->SetWerkurenPerWeek(c.uren);
    d.SaveNewPersoneel(*p);
    saved.push_back(std::move(p));
  }
  // The phone number is set after the insert, so the comparison below also proves that
  // UpdatePersoneel reached Eva's row.
  saved[1]->SetTelefoon("010-9");
  d.UpdatePersoneel(*saved[1]);

  TPersoneelListO loaded;
  d.LoadPersoneel(loaded);
  ASSERT_EQ(loaded.Count(), 2);
  for (const auto& p : saved) {
    // Members are looked up by id, so the test does not depend on the order in which LoadPersoneel
    // returns them.
    auto* back = static_cast<Tpersoneel*>(loaded.FindByID(p->GetID()));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->CompareWith(p.get(), nullptr)) << p->GetName();
    EXPECT_FALSE(back->NeedsSaving());
  }
  EXPECT_EQ(static_cast<Tpersoneel*>(loaded.FindByID(saved[0]->GetID()))->GetUitDienst(),
            EmptyDate);

  d.DeletePersoneel(*saved[0]);
  EXPECT_EQ(RowCount(zyl2, "personeel"), 1);
}

// Each case overwrites the same row, so the count stays at one and the values read belong to the
// latest save.
TEST_F(RelatiesTest, TheLogoRowTakesTheGraphicItsCallerGives) {
  TKluisData& d = Open();
  const int id = 1;
  // The demo installation's row of the company logo, without a picture.
  ASSERT_EQ(RowCount(zyl2, "logo"), 1);
  // Four escaped bytes and the six of " beeld" make the length of 10. The space also ends the last
  // escape, which would otherwise take the letters b, e and e as further hex digits.
  const std::string bytes("\xFF\xD8\xFF\xE0 beeld", 10);
  struct Case {
    const std::string* graphic;
    int classId;
    int storedClass;
    bool compressed;
  } cases[] = {
      {&bytes, 1055, 1055, false},  // a JPEG is kept as it is
      {&bytes, 1056, 1056, true},   // a bitmap is compressed
      {nullptr, 1056, -1, false},   // no graphic: empty data, class -1
  };
  for (const Case& c : cases) {
    d.SaveLogo(id, kZyl2, c.graphic, c.classId, 4.5);
    auto rows = Rows(zyl2, "logo", {"data", "breedte", "classID"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["classID"], std::to_string(c.storedClass));
    EXPECT_EQ(rows[0]["breedte"], "4.5");
    if (c.graphic == nullptr) {
      EXPECT_EQ(rows[0]["data"], "");
      continue;
    }
    TMemoryStream stored(rows[0]["data"]);
    TMemoryStream decoded;
    // Decoding with the flag of the case shows which way the bytes were stored: the same picture
    // must come back uncompressed for 1055 and compressed for 1056.
    DecodeStream(stored, decoded, c.compressed);
    EXPECT_EQ(decoded.DataString(), bytes) << c.classId;
  }
  // A logo id without a row gets its row.
  EXPECT_EQ(ErrorOf([&] { d.SaveLogo(id + 1, kZyl2, &bytes, 1055, 1); }), "");
  // The first row must stay beside the new one, which is expected second in the result.
  auto rows = Rows(zyl2, "logo", {"id", "classID", "breedte"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]["id"], std::to_string(id + 1));
  EXPECT_EQ(rows[1]["classID"], "1055");
  EXPECT_EQ(rows[1]["breedte"], "1");
}

}  // namespace
