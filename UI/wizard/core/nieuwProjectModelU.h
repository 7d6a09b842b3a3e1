// What the new-project wizard knows and does without its forms: the steps
// and which one follows which, the new project stored once the customer is
// known, the earlier projects to copy from with the chosen source and its
// price comparison, the copy before the information step, and what a cancel
// removes again. The forms only hand in the user's answers.
// Thread-safety: GUI thread only (it works on the session).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/klantU.h"
#include "classes/nawObjectU.h"
#include "classes/prijsVergelijkingU.h"
#include "classes/projectU.h"

class TProgramSession;

// The wizard's steps; the two information forms are one step each.
enum class TNieuwProjectStap : int {
  Waarschuwing,  // conditional warning 4
  Klant,
  WerkAdres,
  CalcSoort,
  WilKopieren,
  KiesProject,
  WatKopieren,
  PrijsItems,
  ProjectInfo,    // full calculation, kind 3, or a new project in state 1
  SdProjectInfo,  // the quick calculations
  Klaar,
};

// The answers of the work-address step.
struct TWerkAdresGegevens {
  TAdres adres;
  std::string telefoon;
  std::string contactNaam;
  std::string contactTel;
  std::string contactEmail;
  std::string omschrijving;
};

inline constexpr int NieuwProjectWaarschuwing = 4;

class TNieuwProjectModel {
 public:
  explicit TNieuwProjectModel(TProgramSession& session);
  ~TNieuwProjectModel();
  TNieuwProjectModel(const TNieuwProjectModel&) = delete;
  TNieuwProjectModel& operator=(const TNieuwProjectModel&) = delete;

  // A new run for a project in the state (0, 1 or 2 of the project lists).
  void Begin(int state);
  int GetState() const { return state_; }
  // The conditional warning first for state 1 while the user wants it.
  TNieuwProjectStap EersteStap() const;
  // The step after the current one, with the work the decision needs: the
  // list of earlier projects, the source's calculation, the comparison.
  TNieuwProjectStap Volgende(TNieuwProjectStap huidig);
  // The information step of the chosen calculation kind.
  TNieuwProjectStap InfoStap() const;

  // ---- The answers of the steps ----
  // The customer step: a customer of the session (with id) or a new one
  // (without); a copy is kept. eigen: the customer was made during this
  // run, so a cancel deletes it again unless a project has it.
  void ZetKlant(const TKlant& klant, bool eigen = false);
  const TKlant* GetKlant() const { return klant_.get(); }
  // Creates and stores the new project after the customer step; a later
  // pass only gives the stored project another chosen customer.
  void SlaProjectOp();
  void ZetWerkAdres(const TWerkAdresGegevens& gegevens);
  // Drops the list of earlier projects and the chosen one; the project
  // gets the kind (0 full, 1 hours, 2 price per unit, 3 none) and is stored.
  void ZetCalcSoort(int kind);
  int GetCalcSoort() const { return calcSoort_; }
  void ZetWilKopieren(bool wil) { wilKopieren_ = wil; }
  bool WilKopieren() const { return wilKopieren_; }
  // A project of a list other than "Calculaties" is time and material.
  bool IsRegiewerk() const { return state_ != 0; }
  // The stored projects of the chosen kind, sorted by name, without the new one.
  const TprojectNotOpenListO& Samenvattingen() const { return samenvattingen_; }
  // Remembers the chosen summary (one of Samenvattingen) and loads its
  // project as the source.
  void KiesBron(TprojectNotOpen& gekozen);
  TprojectNotOpen* GetGekozen() const { return gekozen_; }
  TProject* GetBron() const { return bron_.get(); }
  // The levels the source's calculation has (bit n: copy item n).
  uint8_t GetInhoud() const { return inhoud_; }
  void ZetWat(uint8_t wat) { wat_ = wat; }
  uint8_t GetWat() const { return wat_; }
  TProjectPrijzenStandardPrijzen* GetVergelijking() const { return vergelijking_.get(); }
  void ZetPrijsItems(TVerschilSoorten items) { prijsItems_ = items; }
  TVerschilSoorten GetPrijsItems() const { return prijsItems_; }
  // Before the information step: the copy, when copying was wanted and a
  // source was chosen; once per run.
  void KopieerVoorInfo();

  // ---- The end ----
  // Removes what this run stored: the project, and a customer this run
  // made that no other project uses; a chosen customer stays.
  void Afbreken();
  // The new project (the session's once stored); nullptr when none.
  TProject* GetProject() const { return project_; }
  bool IsOpgeslagen() const { return opgeslagen_; }
  bool HasSourceProject() const { return bron_ != nullptr; }

 private:
  void BouwSamenvattingen();
  void LaadBronCalc();
  void VergelijkPrijzen();
  bool KlantInGebruik(int klantId) const;

  TProgramSession& session_;
  int state_ = 0;
  int calcSoort_ = 0;
  std::unique_ptr<TKlant> klant_;
  // Owned until stored; then the session's.
  std::unique_ptr<TProject> eigenProject_;
  TProject* project_ = nullptr;
  bool opgeslagen_ = false;
  // The customers this run stored.
  std::vector<int> eigenKlanten_;
  bool wilKopieren_ = false;
  bool lijstGebouwd_ = false;
  TprojectNotOpenListO samenvattingen_;
  TprojectNotOpen* gekozen_ = nullptr;
  std::unique_ptr<TProject> bron_;
  uint8_t inhoud_ = 0;
  uint8_t wat_ = 0;
  std::unique_ptr<TProjectPrijzenStandardPrijzen> vergelijking_;
  TVerschilSoorten prijsItems_ = 0;
  bool gekopieerd_ = false;
};
