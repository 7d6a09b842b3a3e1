// The customer observer (what reaches which project, what is asked) and
// the article observer's registrations.
#include "DataAccess/zylObserversU.h"

#include <gtest/gtest.h>

#include <set>

#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"
#include "recordingSessionUI.h"

namespace {

// Saving is only recorded: the rows are the data layer's business.
class TObsKlant : public TKlant {
 public:
  // The change mark is cleared after the name is set, so a customer counts as changed only through
  // what a test does to it.
  TObsKlant(int id, const std::string& naam) : TKlant(id, true) {
    SetName(naam);
    ResetGewijzigd();
  }
  void update() override { ++saves; }
  int saves = 0;
};

class TObsProject : public TProject {
 public:
  // The project keeps a customer object of its own, reached through GetKlant. Its change mark is
  // cleared, as filling it in is no change by the user.
  TObsProject(const std::string& code, const TKlant& klant) : TProject(false) {
    SetCode(code);
    SetKlant(klant);
    GetKlant()->ResetGewijzigd();
  }
  void update() override { ++saves; }
  int saves = 0;
};

class TObsSessie : public TObserverSessie {
 public:
  // Hands out plain pointers; the projects stay owned by the vector below.
  void GetProjecten(TProjectList& list) override {
    for (auto& p : projecten)
      list.Add(p.get());
  }
  // An unknown id gives null, as a customer need not be in the session.
  TKlant* GetKlantById(int id) override {
    for (auto& k : klanten)
      if (k->GetID() == id) return k.get();
    return nullptr;
  }
  std::vector<std::unique_ptr<TObsKlant>> klanten;
  std::vector<std::unique_ptr<TObsProject>> projecten;
};

// Records the candidates offered and chooses the projects named in kies.
class TObsUI : public TRecordingSessionUI {
 public:
  // Each code is preceded by a space, so an offer of A and B reads "Kies Smit: A B". An empty kies
  // stands for a cancelled dialog.
  int KiesProjectenVoorKlant(TKlant& klant, TProjectList& kandidaten,
                             TProjectList& gekozen) override {
    std::string offered;
    for (TProject* p : kandidaten) {
      offered += " " + p->GetCode();
      if (kies.count(p->GetCode())) gekozen.Add(p);
    }
    calls.push_back("Kies " + klant.GetName() + ":" + offered);
    return kies.empty() ? mrCancel : mrOk;
  }
  std::set<std::string> kies;
};

struct ObserverFixture {
  // The observer is the last member, so sessie and ui exist before it is built from them.
  ObserverFixture() : observer(sessie, ui) {
    sessie.klanten.push_back(std::make_unique<TObsKlant>(1, "Jansen"));
    sessie.klanten.push_back(std::make_unique<TObsKlant>(2, "Pieters"));
    // The code is set before the projects are made, so that it is there when A and B take over
    // this customer.
    K1().SetCode("K1");
    sessie.projecten.push_back(std::make_unique<TObsProject>("A", K1()));
    sessie.projecten.push_back(std::make_unique<TObsProject>("B", K1()));
    sessie.projecten.push_back(std::make_unique<TObsProject>("C", *sessie.klanten[1]));
  }
  TObsKlant& K1() { return *sessie.klanten[0]; }
  TObsProject& P(int i) { return *sessie.projecten[i]; }
  // Gives the save counts as one text: "A0B1C0 K0" means that B was saved once and A, C and the
  // first customer not at all.
  std::string Saves() {
    std::string s;
    for (auto& p : sessie.projecten)
      s += p->GetCode() + std::to_string(p->saves);
    return s + " K" + std::to_string(K1().saves);
  }
  TObsSessie sessie;
  TObsUI ui;
  TObserver observer;
};

}  // namespace

// Each case renames one customer object to Smit and checks three things: who was offered, who was
// saved, and what B's customer is called afterwards.
TEST(KlantObserver, ChangedCustomersReachTheChosenProjects) {
  struct Case {
    const char* name;
    int change;  // -1 the session's customer, 0..2 a project's copy, 9 a customer apart
    std::set<std::string> kies;
    std::vector<std::string> asked;
    const char* saves;
    const char* naamB;
  };
  const Case cases[] = {
      {"session customer, B chosen", -1, {"B"}, {"Kies Smit: A B"}, "A0B1C0 K0", "Smit"},
      {"session customer, cancelled", -1, {}, {"Kies Smit: A B"}, "A0B0C0 K0", "Jansen"},
      // A's own copy: B is offered, the session's customer is left alone.
      {"copy of A", 0, {"B"}, {"Kies Smit: B"}, "A0B1C0 K0", "Smit"},
      // C's copy: no other project has that customer.
      {"copy of C", 2, {"A", "B"}, {}, "A0B0C0 K0", "Jansen"},
      // A customer object apart (the customers form): offered, then the
      // session's customer takes it over, is saved and offers again.
      {"customer apart", 9, {"A"}, {"Kies Smit: A B", "Kies Smit: A B"}, "A2B0C0 K1", "Jansen"},
  };
  for (const Case& c : cases) {
    ObserverFixture f;
    f.ui.kies = c.kies;
    TKlant apart(1, true);
    TKlant& changed = c.change == -1 ? f.K1() : c.change == 9 ? apart : *f.P(c.change).GetKlant();
    // Takes over the data of the session's customer before the renaming, so the two differ in name
    // alone.
    if (c.change == 9) apart.Assign(&f.K1());
    changed.SetName("Smit");
    {
      // The guard switches the observer on for this block. The block closes before the check
      // below, which expects it off again.
      TObserverActief on(f.observer);
      f.observer.KlantChanged(changed);
    }
    EXPECT_FALSE(f.observer.IsActive()) << c.name;
    std::vector<std::string> asked;
    // Other recorded calls are left out; the table lists the questions about projects and nothing
    // else.
    for (const std::string& call : f.ui.calls)
      if (call.rfind("Kies ", 0) == 0) asked.push_back(call);
    EXPECT_EQ(asked, c.asked) << c.name;
    EXPECT_EQ(f.Saves(), c.saves) << c.name;
    EXPECT_EQ(f.P(1).GetKlant()->GetName(), c.naamB) << c.name;
  }
}

TEST(KlantObserver, InactiveDoesNothingAndTheGuardRestoresOnFailure) {
  ObserverFixture f;
  f.ui.kies = {"A"};
  f.K1().SetName("Smit");
  // The observer has not been switched on, so nothing is asked and the change mark stays on the
  // customer.
  f.observer.KlantChanged(f.K1());
  EXPECT_TRUE(f.ui.calls.empty());
  EXPECT_TRUE(f.K1().IsGewijzigd());

  f.observer.SetActive(true);
  try {
    // The exception leaves the block, which destroys the guard. As the observer was already on, it
    // must stay on; the second round does the same from the off state.
    TObserverActief on(f.observer);
    throw std::runtime_error("opslaan mislukt");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(f.observer.IsActive());  // its previous state, not off
  f.observer.SetActive(false);
  try {
    TObserverActief on(f.observer);
    throw std::runtime_error("opslaan mislukt");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(f.observer.IsActive());

  // An operation outside a calculation has no candidates.
  TconcrBewerking los;
  // Set to true beforehand, so that false can only come from the observer.
  bool changed = true;
  f.observer.PropagateConcrBewerking(los, 100000, 50000, changed);
  EXPECT_FALSE(changed);
}

TEST(ArtikelObserver, RegisteredReceiversHearOfRemovedAndChangedArticles) {
  TArtikelObserver observer;
  TArtikel artikel;
  std::vector<std::string> heard;
  // Their values do not matter: the address of each serves as the key under which a receiver is
  // registered and removed.
  int sessie = 0, artikelenForm = 0, profielenForm = 0;
  observer.Register(
      &sessie, [&](TArtikel&) { heard.push_back("sessie weg"); }, nullptr);
  observer.Register(&artikelenForm, nullptr, [&](TArtikel&) { heard.push_back("form anders"); });
  // The profiles form closes while it hears of the removal.
  observer.Register(
      &profielenForm,
      [&](TArtikel&) {
        heard.push_back("profielen weg");
        // Two receivers, this one included, are removed while the notification is still running,
        // so the observer's loop must withstand changes to its list.
        observer.Unregister(&profielenForm);
        observer.Unregister(&artikelenForm);
      },
      nullptr);
  // The first change reaches the form, and the removal reaches the session and then the profiles
  // form. That one takes both forms off the list, so the second change is heard by nobody and one
  // receiver remains.
  observer.NotifyChange(artikel);
  observer.NotifyDelete(artikel);
  observer.NotifyChange(artikel);
  EXPECT_EQ(heard, (std::vector<std::string>{"form anders", "sessie weg", "profielen weg"}));
  EXPECT_EQ(observer.Count(), 1);
}
