// Articles and article groups: properties, the completeness and deletion
// checks with their messages, the description read on first use, removal,
// saving and the small lists.
#include "classes/artikelU.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"
#include "classes/concrArtikelU.h"

namespace {

class Articles : public ::testing::Test {
 protected:
  TCatalogus cat;

  // A user-made article of the group, stored, visible unless said.
  TArtikel* UserArtikel(const char* naam, TArtikelGroep* groep, bool zichtbaar = true) {
    // The id follows from the number of articles, so it stays unique as long as the list only
    // grows.
    auto* artikel = cat.artikelen.Add(new TArtikel(600000 + cat.artikelen.Count(), true));
    artikel->SetName(naam);
    artikel->SetOrigin(OriginGebruiker);
    artikel->SetProducent(cat.fabrikant);
    groep->AddArtikel(artikel);
    // NieuwePrijs returns a unique_ptr. The release hands the price to the catalogue's list;
    // without it the price would be destroyed at the end of this statement.
    cat.prijzen.Add(artikel->NieuwePrijs().release());
    if (!zichtbaar) artikel->SetVisible(false);
    // Last, after all the setters, so that the article counts as stored and a later change is what
    // marks it.
    artikel->SetNeedsSaving(false);
    return artikel;
  }
};

}  // namespace

TEST_F(Articles, PropertiesComeFromTheMainGroup) {
  EXPECT_TRUE(cat.wit->HeeftKenmerk(kmGlans));
  EXPECT_FALSE(cat.wit->HeeftKenmerk(kmHoutzwaarte));
  EXPECT_TRUE(cat.vuller->HeeftKenmerk(kmHoutzwaarte));
  // A property number the main group does not have answers false and raises nothing.
  EXPECT_FALSE(cat.verf->HeeftKenmerk(9));
  EXPECT_EQ(cat.wit->GetEenheid(), cat.liter);
  EXPECT_EQ(cat.wit->GetArtikelGroepEenheidTekst(false), "liter");
  EXPECT_EQ(cat.wit->GetPadTekst(), "\\Verf\\grondverf\\Grondverf wit");

  TArtikel zonderGroep;
  EXPECT_EQ(zonderGroep.GetPadTekst(), "");
  // Without a group there is no main group to ask, and the question raises. The path of the same
  // article is merely empty.
  EXPECT_THROW(zonderGroep.HeeftKenmerk(kmGlans), EZylAssertion);
  // A name of one space counts as no name, and the path shows a placeholder in its place.
  TArtikel* leeg = UserArtikel(" ", cat.lak);
  EXPECT_EQ(leeg->GetPadTekst(), "\\Verf\\lak\\<lege artikelnaam>");
}

// The check stops at the first problem, so each step below repairs one thing and then sees the
// next message or success.
TEST_F(Articles, CompletenessCheckNamesTheFirstMissingThing) {
  std::string msg;
  EXPECT_FALSE(cat.wit->Controleer(msg));
  EXPECT_EQ(msg, "Glans is nog niet toegekend");
  TGlans glans(1, true);
  cat.wit->SetGlans(&glans);
  EXPECT_TRUE(cat.wit->Controleer(msg));
  // Success empties the text, so the message of the earlier failure does not linger with the
  // caller.
  EXPECT_EQ(msg, "");
  // Amounts have four decimals: -15000 is shown as -1,50.
  cat.wit->GetPrijs()->SetPrijs(PrijsInkoop, -15000);
  EXPECT_FALSE(cat.wit->Controleer(msg));
  EXPECT_EQ(msg, "Het inkoopbedrag moet minimaal 0 zijn. Het is -1,50");

  EXPECT_FALSE(cat.vuller->Controleer(msg));
  EXPECT_EQ(msg, "Houtzwaarte is nog niet ingevuld");
  Thoutzwaarte zwaar(1, true);
  cat.vuller->SetHoutzwaarte(&zwaar);
  // The wood weight is filled in by now, so the missing maker is the next thing the check meets.
  cat.vuller->SetProducent(nullptr);
  EXPECT_FALSE(cat.vuller->Controleer(msg));
  EXPECT_EQ(msg, "De fabrikant is nog niet ingevuld");
}

// One message comes back per refusal, so every article is set up to meet the reason that is being
// tested.
TEST_F(Articles, DeletionChecks) {
  std::string msg;
  // An article of the standard supplier stays.
  EXPECT_FALSE(cat.wit->CanDelete(msg));
  // The first sentence is exactly 60 characters long; the explanation after it is checked only by
  // two fragments.
  EXPECT_EQ(msg.substr(0, 60), "Het is van de standaard producent en kan niet gewist worden.");
  EXPECT_NE(msg.find("\r\nAls u een bewerking"), std::string::npos);
  EXPECT_NE(msg.find("per artikelgroep is er per artikelgroep precies"), std::string::npos);

  // The last visible article of its group, even when unused.
  TArtikel* eigen = UserArtikel("Eigen lak", cat.plamuur);
  // Hidden articles do not count for the group. With the filler hidden, the user's article is the
  // last visible one and may not go.
  cat.vuller->SetVisible(false);
  EXPECT_FALSE(eigen->CanDelete(msg));
  EXPECT_EQ(msg,
            "De artikelgroep plamuur heeft na het wissen van Eigen lak geen artikelen meer. Soms "
            "kunt u bewerkingen daardoor niet uitvoeren omdat er geen artikelen voor zijn");

  // A hidden program item is already out of sight.
  EXPECT_FALSE(cat.vuller->CanDelete(msg));
  EXPECT_EQ(msg, "Het artikel is al onzichtbaar en het is samen met Palentor geïnstalleerd");

  // Hidden user items: unused ones go, used ones stay hidden.
  TArtikel* ongebruikt = UserArtikel("Oud", cat.lak, false);
  EXPECT_TRUE(ongebruikt->CanDelete(msg));
  EXPECT_EQ(msg, "");
  TArtikel* gebruikt = UserArtikel("Nog gebruikt", cat.lak, false);
  // The test data layer reports the ids in this set as used elsewhere.
  cat.data.gebruikteArtikelen.insert(gebruikt->GetID());
  EXPECT_FALSE(gebruikt->CanDelete(msg));
  EXPECT_EQ(msg,
            "'Nog gebruikt' wordt al ergens anders gebruikt en kan niet gewist worden en blijft "
            "daarom verborgen");
  EXPECT_FALSE(gebruikt->IsOngebruikt());
  EXPECT_FALSE(cat.hoogglans->IsOngebruikt());  // only user items can be unused

  // Stays in force until the end of the test. The same article that could be deleted above is now
  // refused, so this mode goes before the check on use.
  TInvoerModusAan invoer;
  EXPECT_FALSE(ongebruikt->CanDelete(msg));
  EXPECT_EQ(msg,
            "Je kunt geen artikelen verwijderen in de invoerversie. Klanten kunnen al projecten "
            "met dit artikel gemaakt hebben");
}

// White is the normal colour and yellow a hidden article. Grey appears for a visible article of
// user origin that carries an orig id.
TEST_F(Articles, RowColours) {
  EXPECT_EQ(cat.wit->GetRowColour(), clWhite);
  cat.wit->SetVisible(false);
  EXPECT_EQ(cat.wit->GetRowColour(), RGBColor(255, 255, 0));
  cat.hoogglans->SetOrigin(OriginGebruiker);
  cat.hoogglans->SetUserId(3);
  cat.hoogglans->SetOrigId(1002);
  EXPECT_EQ(cat.hoogglans->GetRowColour(), RGBColor(224, 224, 224));
}

// The description is fetched at the first request and kept. Filling it in that way must not mark
// the article, or merely looking at it would cause a write at the next save; only SetOmschrijving
// marks it.
TEST_F(Articles, DescriptionIsReadOnceWithoutMarkingTheArticle) {
  cat.data.omschrijvingen[1001] = "Witte grondverf op terpentinebasis";
  EXPECT_EQ(cat.wit->GetOmschrijving(), "Witte grondverf op terpentinebasis");
  EXPECT_EQ(cat.wit->GetOmschrijving(), "Witte grondverf op terpentinebasis");
  EXPECT_FALSE(cat.wit->NeedsSaving());
  // The complete call log after two requests: one read.
  EXPECT_EQ(cat.data.calls, std::vector<std::string>{"LoadArtikelOmschrijving 1001"});
  cat.wit->SetOmschrijving("Anders");
  EXPECT_TRUE(cat.wit->NeedsSaving());
}

TEST_F(Articles, SavingWritesThePriceFirst) {
  TArtikel nieuw;
  nieuw.SetName("Nieuwe lak");
  // The group now points at an article on the stack, which the last line of this test takes out
  // again before the article is destroyed.
  cat.lak->AddArtikel(&nieuw);
  std::unique_ptr<TArtikelPrijs> prijs = nieuw.NieuwePrijs();
  EXPECT_EQ(prijs->GetOwner(), &nieuw);
  EXPECT_EQ(prijs->GetOrigin(), OriginGebruiker);
  // The new article has a new price, and update writes both: the price is already stored when the
  // article is written.
  nieuw.update();
  cat.wit->update();  // unchanged: nothing
  cat.wit->SetKleur("ivoor");
  cat.wit->update();
  // The unchanged article leaves no trace in this list. After its colour changes it is updated and
  // not inserted, because it was stored before.
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"SaveNewArtikelPrijs", "SaveNewArtikel Nieuwe lak",
                                      "UpdateArtikel Grondverf wit"}));
  EXPECT_FALSE(cat.wit->NeedsSaving());
  // Needed because the catalogue outlives this local article and the group would keep a dangling
  // pointer.
  cat.lak->VerwijderArtikel(&nieuw);
}

// The observer hears of the removal before the session handles the deletion.
TEST_F(Articles, RemovalTellsTheObserverThenTheSessionDecides) {
  cat.hoogglans->Remove();
  EXPECT_EQ(cat.session.verwijderd,
            (std::vector<std::string>{"observer Lak hoogglans", "delete Lak hoogglans"}));
}

TEST_F(Articles, CopiesShareThePriceAndOwnTheirPackaging) {
  TVerpakking verpakking(cat.hoogglans);
  verpakking.SetGegevens(cat.blik, cat.liter, 2.5);
  cat.hoogglans->SetVerpakking(&verpakking);
  std::unique_ptr<TIDObject> clone = cat.hoogglans->Clone();
  auto* kopie = static_cast<TArtikel*>(clone.get());
  EXPECT_EQ(kopie->GetName(), "Lak hoogglans");
  // The same price object, not an equal one: a price changed through the copy changes for the
  // original too. The packaging below is a separate object with the same contents.
  EXPECT_EQ(kopie->GetPrijs(), cat.hoogglans->GetPrijs());
  // A copy counts as made by the user, whatever it was copied from.
  EXPECT_EQ(kopie->GetOrigin(), OriginGebruiker);
  ASSERT_NE(kopie->GetVerpakking(), nullptr);
  EXPECT_NE(kopie->GetVerpakking(), cat.hoogglans->GetVerpakking());
  EXPECT_EQ(kopie->GetVerpakking()->GetGrootte(), 2.5);
  EXPECT_TRUE(kopie->CompareWith(cat.hoogglans, nullptr));
  kopie->SetKleur("rood");
  EXPECT_FALSE(kopie->CompareWith(cat.hoogglans, nullptr));
}

TEST_F(Articles, GroupsAndTheirArticles) {
  TArtikel* tweede = UserArtikel("Lak zijdeglans", cat.lak);
  TArtikelList weg;
  weg.Add(cat.hoogglans);
  // The two lists are taken together, and the second may be null. Removing the gloss lacquer alone
  // leaves the satin one; with both lists the group has nothing left.
  EXPECT_FALSE(cat.lak->WordtLeegZonder(&weg, nullptr));
  TArtikelList ookWeg;
  ookWeg.Add(tweede);
  EXPECT_TRUE(cat.lak->WordtLeegZonder(&weg, &ookWeg));

  TNamedIDlist producenten;
  cat.lak->GetProducenten(false, producenten);
  EXPECT_EQ(producenten.Count(), 1);  // both from the same maker
  tweede->SetVisible(false);
  cat.hoogglans->SetVisible(false);
  EXPECT_TRUE(cat.lak->IsEmpty());
  // The question is whether the removal empties the group, so a group without visible articles
  // answers false.
  EXPECT_FALSE(cat.lak->WordtLeegZonder(&weg, nullptr));  // already empty

  TArtikelGroepList groepen;
  GroepenVanHoofdgroep(cat.verf, groepen);
  EXPECT_EQ(groepen.Count(), 2);
  TArtikelGroepList alle;
  alle.AddList(cat.session.groepen);
  // Tests for a subset and so works in one direction: the main group's two groups are among all
  // groups, but not the other way round.
  EXPECT_TRUE(groepen.AllesIn(alle));
  EXPECT_FALSE(alle.AllesIn(groepen));
  // Both lacquers are hidden by now, so their group drops out; the primer group keeps its visible
  // white paint.
  groepen.VerwijderLegeGroepen();
  ASSERT_EQ(groepen.Count(), 1);
  EXPECT_EQ(groepen.Get(0), cat.grondverf);
}

// The number given to Add counts only for a new article. A repeat adds one and ignores it: the
// lacquer starts at 1 and becomes 2, not 11.
TEST_F(Articles, ChosenArticlesCountOneUpPerRepeat) {
  TartikelGekozenListO gekozen;
  EXPECT_EQ(gekozen.Add(cat.wit, 5), nullptr);
  gekozen.Add(cat.hoogglans, 1);
  TartikelGekozen* entry = gekozen.Add(cat.hoogglans, 10);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetAantal(), 2);
  gekozen.SorteerOpAantal();
  // The highest count comes first: 5 before 2.
  EXPECT_EQ(gekozen.Get(0)->GetArtikel(), cat.wit);
  TartikelGekozenList wijzers;
  EXPECT_THROW(wijzers.Add(cat.wit, 1), EZylAssertion);
}

TEST_F(Articles, CalculationArticlesAreReportedAndSortedByNameThenSalesPrice) {
  TConcrArtikelListO list;
  auto maak = [&](TArtikel* artikel, TMoney verkoop) {
    auto* art = list.Add(new TConcrArtikel());
    art->SetCatalogusArtikel(artikel);
    art->SetPrijs(PrijsVerkoop, verkoop);
    return art;
  };
  TConcrArtikel* duur = maak(cat.wit, 200000);
  TConcrArtikel* lak = maak(cat.hoogglans, 10000);
  TConcrArtikel* goedkoop = maak(cat.wit, 100000);
  TConcrArtikel* zonder = maak(nullptr, 0);
  // The id is set because the report names the article by it.
  zonder->SetID(9);
  list.ControleerEnSorteer();
  EXPECT_EQ(cat.ui.messages,
            std::vector<std::string>{"ConcrArtikel met id: 9 heeft geen soort artikel"});
  // An article without a catalogue article is reported but stays in the list, in front of the
  // named ones.
  EXPECT_EQ(list.Get(0), zonder);
  EXPECT_EQ(list.Get(1), goedkoop);
  EXPECT_EQ(list.Get(2), duur);
  EXPECT_EQ(list.Get(3), lak);
}
