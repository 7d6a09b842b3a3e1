// Work profiles: lines, the handler with its active profile, the deletion
// rules, storage, and the norm calculator taking its article from the
// project's profile.
#include <gtest/gtest.h>

#include "classes/calcBewOpBouwdeel.h"
#include "classes/projectU.h"
#include "glasFixture.h"

namespace {

class Profielen : public ::testing::Test {
 protected:
  TGlasCatalogus cat;
  // Refers to the handler inside the catalogue, so cat has to be declared first.
  TprofielHandler& handler = cat.profielen;

  // Adds a profile that passes for a stored, unchanged one. The flag is cleared after the setters,
  // and the plain pointer is taken before the move because the handler owns the profile
  // afterwards; it is valid as long as the handler keeps it.
  Tprofiel* Profiel(int id, const char* naam) {
    auto profiel = std::make_unique<Tprofiel>(id, true);
    profiel->SetName(naam);
    profiel->SetOmschrijving(std::string("omschrijving ") + naam);
    profiel->SetNeedsSaving(false);
    Tprofiel* p = profiel.get();
    handler.AddProfiel(std::move(profiel));
    return p;
  }
  // This is the log of the data layer itself, not a copy: clearing it here starts a new
  // measurement.
  std::vector<std::string>& calls = cat.data.calls;
};

}  // namespace

TEST_F(Profielen, ALineNeedsItsThreePartsAndAPairStandsOnce) {
  Tprofiel profiel;
  EXPECT_NE(profiel.AddProfielRegel(-1, cat.grondverven, true, true, cat.wit, cat.kozijn), nullptr);
  // The pair of operation and building part is the key. Another article does not make it a new
  // line, so with the check on the add answers null and the first article stays.
  EXPECT_EQ(profiel.AddProfielRegel(-1, cat.grondverven, true, true, cat.hoogglans, cat.kozijn),
            nullptr);
  EXPECT_EQ(profiel.AddProfielRegel(-1, cat.grondverven, true, true, nullptr, cat.deur), nullptr);
  ASSERT_EQ(profiel.AantalRegels(), 1);
  EXPECT_EQ(profiel.FindRegel(cat.grondverven, cat.kozijn)->GetArtikel(), cat.wit);
  EXPECT_EQ(profiel.FindRegel(cat.grondverven, nullptr), nullptr);
  EXPECT_EQ(profiel.GetRegel(0)->GetProfiel(), &profiel);
  // Without the check a second line of the pair is taken.
  EXPECT_NE(profiel.AddProfielRegel(-1, cat.grondverven, false, true, cat.hoogglans, cat.kozijn),
            nullptr);
  EXPECT_EQ(profiel.AantalRegels(), 2);
}

TEST_F(Profielen, TheHandlerLoadsSortsAndMakesTheSessionsProfileActive) {
  // The rows arrive with Zakelijk first, so finding Particulier at index 0 shows that loading
  // sorts by name.
  cat.data.profielRijen = {{12, "Zakelijk", "voor bedrijven"}, {11, "Particulier", "thuis"}};
  cat.session.actiefProfielId = 12;
  handler.Laad();
  ASSERT_EQ(handler.AantalProfielen(), 2);
  EXPECT_EQ(handler.GetProfiel(0)->GetName(), "Particulier");
  EXPECT_EQ(handler.GetActiefProfiel(), handler.FindById(12));
  // The lookup by name ignores case, unlike the search for the standard profile further down.
  EXPECT_EQ(handler.FindByName("zakelijk"), handler.FindById(12));
  EXPECT_TRUE(cat.ui.messages.empty());
  EXPECT_FALSE(handler.NeedsSaving());
}

TEST_F(Profielen, AnActiveIdThatNamesNoProfileIsReportedAndRepaired) {
  cat.data.profielRijen = {{12, "Zakelijk", "voor bedrijven"}, {11, "Particulier", "thuis"}};
  cat.session.actiefProfielId = 99;
  handler.Laad();
  // The second message names the replacing profile by its description, "thuis", and not by its
  // name. The session's ID is changed from 99 to 11 along with it.
  EXPECT_EQ(cat.ui.messages,
            (std::vector<std::string>{"Kan standaard profiel met ID: 99 niet vinden",
                                      "Het programma neemt standaard profiel: thuis"}));
  EXPECT_EQ(handler.GetActiefProfiel()->GetID(), 11);
  EXPECT_EQ(cat.session.actiefProfielId, 11);
}

TEST_F(Profielen, LinesAreReadOnFirstUseSavedAndDroppedWhenAnotherBecomesActive) {
  Tprofiel* a = Profiel(11, "A");
  Tprofiel* b = Profiel(12, "B");
  // The row without an article is skipped when the lines are read, so the count below is 1 and not
  // 2.
  cat.data.profielRegelRijen[11] = {{70, cat.grondverven, cat.kozijn, cat.wit},
                                    {71, cat.aflakken, cat.kozijn, nullptr}};  // no article
  handler.SetActiefProfiel(a);
  EXPECT_EQ(cat.session.actiefProfielId, 11);
  // The description changed but the lines were never read: nothing to save.
  a->SetOmschrijving("anders");
  // This has to be asked before the count, since counting is what reads the lines from the data
  // layer.
  EXPECT_FALSE(a->NeedsSaving());
  EXPECT_EQ(a->AantalRegels(), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoadProfielRegels 11"), 1);
  EXPECT_FALSE(a->NeedsSaving());  // reading clears the flag

  // One new line and one removed stored line give both kinds of change; the save writes the delete
  // of row 70 before the insert.
  a->AddProfielRegel(-1, cat.aflakken, true, true, cat.hoogglans, cat.deur);
  a->VerwijderRegel(a->FindRegel(cat.grondverven, cat.kozijn), true);
  EXPECT_TRUE(a->NeedsSaving());
  EXPECT_TRUE(handler.NeedsSaving());
  calls.clear();
  handler.SetActiefProfiel(b);  // A is saved and dropped
  EXPECT_EQ(calls, (std::vector<std::string>{"DeleteProfielRegel 70",
                                             "SaveNewProfielRegel Lak hoogglans"}));
  EXPECT_FALSE(a->RegelsGeladen());
  EXPECT_EQ(cat.session.actiefProfielId, 12);

  // A line added and removed again before the save is never stored.
  b->AddProfielRegel(-1, cat.aflakken, true, true, cat.hoogglans, cat.deur);
  b->WisRegels();
  calls.clear();
  b->update();
  // Looks for calls that begin with "SaveNew", so other calls, such as reading the lines, may
  // occur.
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                           [](const std::string& c) { return c.rfind("SaveNew", 0) == 0; }));
}

// The calculator gets from the operation up to the calculation and its project, and there finds
// the profile. Its line for this pair names hoogglans, which becomes the article of the norm
// without a choice by the user.
TEST_F(Profielen, TheNormCalculatorTakesTheArticleOfTheProjectsProfile) {
  cat.StandaardNormen();
  Tprofiel* profiel = Profiel(11, "A");
  cat.data.profielRegelRijen[11] = {{70, cat.grondverven, cat.kozijn, cat.hoogglans}};
  TProject project;
  project.SetProfiel(profiel);
  TTestMargeCalc calc;
  // The owner is the link to the project; without it the calculation would have no profile to
  // consult.
  calc.SetOwner(&project);
  auto* regel = new TTestRegel(cat.kozijn);
  calc.AddChild(0, regel, false);
  TconcrBewerking* op = regel->AddBewerking(cat.grondverven);
  op->GetCalculator()->Bereken();
  EXPECT_TRUE(op->GetCalculator()->IsArtikelGekozen());
  EXPECT_EQ(op->GetNorm()->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(op->GetNormTijd(), 70000);
}

// Three obstacles are tried in turn: being the only profile, use by an open project and use by an
// archived one. For the archive the message names the first of the two projects.
TEST_F(Profielen, DeletingAProfileIsRefusedWhileItIsTheLastOrInUse) {
  Tprofiel* a = Profiel(11, "A");
  std::string message;
  EXPECT_FALSE(a->CanDelete(message));
  EXPECT_EQ(message, "Er moet minimaal één profiel overblijven");
  Tprofiel* b = Profiel(12, "B");
  TProject open;
  open.SetProfiel(a);
  cat.session.openProjecten = {&open};
  EXPECT_FALSE(a->CanDelete(message));
  EXPECT_EQ(message, "Er is nog minimaal één actief project dat dit profiel gebruikt");
  cat.data.archief[12] = {"P2019-004", "P2019-007"};
  EXPECT_FALSE(b->CanDelete(message));
  EXPECT_EQ(message, "Het project ('P2019-004') uit het archief gebruikt dit profiel nog");
  cat.session.openProjecten.clear();
  // The same string is passed each time, so the empty text at the end shows that success wipes the
  // earlier refusal.
  EXPECT_TRUE(a->CanDelete(message));
  EXPECT_EQ(message, "");
}

TEST_F(Profielen, RemovingTheActiveProfileAndTheStandardProfile) {
  Profiel(11, "standaard");  // not the standard: the name is case-sensitive
  Tprofiel* b = Profiel(12, "B");
  Tprofiel* c = Profiel(13, "C");
  handler.SetActiefProfiel(c);
  // The profile leaves the list at once and the session's ID moves from 13 to 12, but its rows go
  // at the next update.
  handler.VerwijderProfiel(c);
  EXPECT_EQ(handler.GetActiefProfiel(), b);
  EXPECT_EQ(cat.session.actiefProfielId, 12);
  EXPECT_TRUE(handler.NeedsSaving());
  calls.clear();
  handler.update();
  // The lines are read first so that they can be deleted, and the profile's own row goes last,
  // after the rows that belong to it.
  EXPECT_EQ(calls, (std::vector<std::string>{"LoadProfielRegels 13", "DeleteGlasProfielRegels 13",
                                             "DeleteProfiel C"}));
  EXPECT_FALSE(handler.NeedsSaving());

  calls.clear();
  // There is no profile with exactly this name, so one is made and stored right away, without
  // waiting for an update. The second request below answers the same object.
  Tprofiel* standaard = handler.GetStandaardProfiel();
  EXPECT_EQ(standaard->GetName(), "Standaard");
  EXPECT_EQ(standaard->GetOmschrijving(), "Standaard");
  EXPECT_EQ(calls, std::vector<std::string>{"SaveNewProfiel Standaard"});
  EXPECT_EQ(handler.AantalProfielen(), 3);
  EXPECT_EQ(handler.GetStandaardProfiel(), standaard);
}

TEST_F(Profielen, ResettingLeavesOneStandardProfileWithoutLines) {
  Tprofiel* a = Profiel(11, "A");
  Profiel(12, "B");
  cat.data.profielRegelRijen[11] = {{70, cat.grondverven, cat.kozijn, cat.wit}};
  cat.data.profielRegelRijen[12] = {{80, cat.grondverven, cat.kozijn, cat.wit}};
  // Profile A survives as an object and is renamed, while B is deleted. The lines of both go,
  // although neither profile had read them yet.
  handler.HerstelStandaard();
  ASSERT_EQ(handler.AantalProfielen(), 1);
  EXPECT_EQ(handler.GetProfiel(0), a);
  EXPECT_EQ(a->GetName(), "Standaard");
  EXPECT_EQ(a->AantalRegels(), 0);
  // Looks up each call separately, so the order of the writes is not fixed by this test.
  for (const char* call : {"DeleteProfielRegel 80", "DeleteProfiel B", "DeleteProfielRegel 70",
                           "UpdateProfiel Standaard"})
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
}

TEST_F(Profielen, ACopyOfAProfileTakesNewLinesStoredWithItsFirstSave) {
  Tprofiel* a = Profiel(11, "A");
  cat.data.profielRegelRijen[11] = {{70, cat.grondverven, cat.kozijn, cat.wit}};
  // Copying A takes along lines that A itself has not read yet. They become new lines of the copy,
  // so row 70 stays with A.
  std::unique_ptr<TIDObject> kopie = a->Clone();
  auto& k = static_cast<Tprofiel&>(*kopie);
  EXPECT_EQ(k.GetName(), "A");
  EXPECT_EQ(k.GetOmschrijving(), "omschrijving A");
  EXPECT_EQ(k.AantalRegels(), 1);
  calls.clear();
  k.update();
  // The profile goes before its line, which needs the new profile's ID.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"SaveNewProfiel A", "SaveNewProfielRegel Grondverf wit"}));
  EXPECT_FALSE(k.NeedsSaving());
}

TEST_F(Profielen, RemovingAnArticleOrAPaneFromEveryProfile) {
  Tprofiel* a = Profiel(11, "A");
  a->AddProfielRegel(-1, cat.grondverven, true, true, cat.wit, cat.kozijn);
  TconcrRuit ruit;
  ruit.SetRuit(cat.hr);
  TGlasKeuze keuze = MaakGlasKeuze({10, 1, false}, true, false, GlasSoortGeen, 1);
  cat.data.glasKeuzes[11] = {};
  a->GetGlasProfiel()->ZetKeuze(keuze, ruit);
  EXPECT_EQ(a->GetGlasProfiel()->AantalRegels(), 1);
  // One call serves both kinds: given a paint it removes the ordinary lines, given a pane the
  // glass choices.
  handler.VerwijderArtikelUitProfielen(cat.wit);
  EXPECT_EQ(a->AantalRegels(), 0);
  handler.VerwijderArtikelUitProfielen(cat.hr);
  EXPECT_EQ(a->GetGlasProfiel()->AantalRegels(), 0);

  // Removing a pane from the catalogue drops its glass choices first.
  a->GetGlasProfiel()->ZetKeuze(keuze, ruit);
  cat.hr->Remove();
  EXPECT_EQ(a->GetGlasProfiel()->AantalRegels(), 0);
  EXPECT_EQ(cat.session.verwijderd.back(), "delete HR++");
}
