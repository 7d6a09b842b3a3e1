// The new-project wizard's model.
#include "UI/wizard/core/nieuwProjectModelU.h"

#include <algorithm>

#include "All/zylDates.h"
#include "DataAccess/programSessionU.h"
#include "classes/calcU.h"
#include "classes/profielU.h"
#include "classes/projectCopierU.h"

// Carries one run of the new-project wizard from the first step to the stored project or its
// removal. The setters take each step's answer, and Volgende turns those answers into the next
// step, doing the loading or comparing that choice depends on. SlaProjectOp has to come before
// ZetWerkAdres and ZetCalcSoort, which both assert that project_ is set. The list of earlier
// projects, the chosen summary, the source and the comparison build on one another in that order.
// Afbreken undoes what the run stored.
TNieuwProjectModel::TNieuwProjectModel(TProgramSession& session) : session_(session) {}

TNieuwProjectModel::~TNieuwProjectModel() = default;

void TNieuwProjectModel::Begin(int state) {
  state_ = state;
  calcSoort_ = 0;
}

TNieuwProjectStap TNieuwProjectModel::EersteStap() const {
  if (state_ == 1 && session_.CondWarningEnabled(NieuwProjectWaarschuwing))
    return TNieuwProjectStap::Waarschuwing;
  return TNieuwProjectStap::Klant;
}

// Kinds 1 and 2 go to SdProjectInfo; 0 and 3 go to ProjectInfo.
TNieuwProjectStap TNieuwProjectModel::InfoStap() const {
  return calcSoort_ == 1 || calcSoort_ == 2 ? TNieuwProjectStap::SdProjectInfo
                                            : TNieuwProjectStap::ProjectInfo;
}

TNieuwProjectStap TNieuwProjectModel::Volgende(TNieuwProjectStap huidig) {
  using S = TNieuwProjectStap;
  switch (huidig) {
    case S::Waarschuwing:
      return S::Klant;
    case S::Klant:
      return S::WerkAdres;
    case S::WerkAdres:
      // State 1 leaves out the calculation kind and all copy steps. State 2 does ask for the kind,
      // but then goes straight to its information step.
      return state_ == 1 ? S::ProjectInfo : S::CalcSoort;
    case S::CalcSoort:
      // Nothing copied could stay in a time-and-material project: it keeps
      // no calculation.
      if (IsRegiewerk()) return InfoStap();
      // The flag, not the count, tells whether the list was built, so an empty result is not
      // queried again.
      if (!lijstGebouwd_) BouwSamenvattingen();
      return samenvattingen_.Count() > 0 ? S::WilKopieren : InfoStap();
    case S::WilKopieren:
      return wilKopieren_ ? S::KiesProject : InfoStap();
    case S::KiesProject:
      LaadBronCalc();
      // A source without any level to copy (inhoud_ 0) would give an empty choice, so the copy
      // questions are passed over.
      return samenvattingen_.Count() > 0 && inhoud_ != 0 ? S::WatKopieren : InfoStap();
    case S::WatKopieren:
      VergelijkPrijzen();
      if (vergelijking_->GetVerschilSoorten() != 0) return S::PrijsItems;
      // No price differences and nothing ticked: the answer is the same step, so the user stays
      // there until something is chosen.
      return wat_ == 0 ? S::WatKopieren : InfoStap();
    case S::PrijsItems:
      return InfoStap();
    case S::ProjectInfo:
    case S::SdProjectInfo:
    case S::Klaar:
      return S::Klaar;
  }
  return S::Klaar;
}

// The id decides what SlaProjectOp does: -1 is stored as a new customer, another id is used as it
// is. An own customer's id enters eigenKlanten_ once, and it stays there when a later pass hands
// in the same customer with eigen false, so a cancel still finds it.
void TNieuwProjectModel::ZetKlant(const TKlant& klant, bool eigen) {
  klant_ = std::make_unique<TKlant>();
  klant_->Assign(&klant);
  klant_->SetID(klant.GetID());
  if (eigen && klant.GetID() != -1 &&
      std::find(eigenKlanten_.begin(), eigenKlanten_.end(), klant.GetID()) == eigenKlanten_.end())
    eigenKlanten_.push_back(klant.GetID());
}

void TNieuwProjectModel::SlaProjectOp() {
  // A new customer is the session's from now on, like every stored one.
  auto opgeslagenKlant = [this]() -> TKlant* {
    if (klant_ == nullptr) return nullptr;
    if (klant_->GetID() == -1) {
      // A user item of the user database, like every customer made here.
      std::unique_ptr<TKlant> nieuw = TKlant::CreateNew();
      nieuw->Assign(klant_.get());
      nieuw->savenew();
      ZYL_ASSERT(nieuw->GetID() != -1, "de nieuwe klant heeft geen id");
      eigenKlanten_.push_back(nieuw->GetID());
      // The kept copy takes over the stored id, so a later call no longer sees -1 and does not
      // store the customer twice.
      klant_->SetID(nieuw->GetID());
      session_.Klanten().Add(nieuw.release());
    }
    return klant_.get();
  };
  if (opgeslagen_) {
    // Back to the customer step and on again: the project takes the
    // customer chosen now instead of keeping the first one.
    TKlant* klant = opgeslagenKlant();
    // The same customer again costs no replacement and no write.
    if (klant != nullptr && klant->GetID() != project_->GetKlant()->GetID()) {
      project_->ReplaceKlant(*klant);
      project_->update();
    }
    return;
  }
  // A project left over from a call that did not reach the release below is used again instead of
  // making a second one.
  if (eigenProject_ == nullptr) {
    eigenProject_ = std::make_unique<TProject>();
    // The data layer keeps no calculation of a time-and-material project:
    // a part it would never store could not be removed again either.
    eigenProject_->SetCalcSoort(state_ != 0 ? 3 : calcSoort_);
    if (klant_ != nullptr) eigenProject_->SetKlant(*klant_);
  }
  TProject& p = *eigenProject_;
  p.AssignNewCode();
  p.SetStartDatum(Now());
  p.SetPercMatKosten(session_.GetStandaardPercMatKosten());
  p.SetRegiewerk(state_ != 0);
  if (TKlant* klant = opgeslagenKlant()) {
    // Set again after storing, because the customer given at creation may still have had id -1.
    p.SetKlant(*klant);
    ZYL_ASSERT(p.GetKlant()->GetID() != -1, "de klant van het nieuwe project heeft geen id");
  }
  p.SetStartDatum(Now());
  p.SetProjectState(static_cast<uint8_t>(state_));
  Tprofiel* profiel = session_.Profielen().GetActiefProfiel();
  p.SetProfiel(profiel != nullptr ? profiel : session_.Profielen().GetStandaardProfiel());
  p.update();
  ZYL_ASSERT(p.GetID() != -1, "het nieuwe project heeft geen id");
  if (TBaseCalc* calc = p.GetCalcOf()) {
    ZYL_ASSERT(calc->GetID() != -1, "de calculatie van het nieuwe project heeft geen id");
    p.update();
  }
  // From here the session's project is only pointed at; eigenProject_ is empty, so its reset in
  // Afbreken cannot delete the project a second time.
  project_ = eigenProject_.release();
  session_.AddProject(project_);
  opgeslagen_ = true;
}

// Only fills the fields and does not call update(); on runs that pass the calculation kind, the
// update() in ZetCalcSoort follows.
void TNieuwProjectModel::ZetWerkAdres(const TWerkAdresGegevens& g) {
  ZYL_ASSERT(project_ != nullptr, "werkadres zonder project");
  project_->SetContactpersoonNaam(g.contactNaam);
  project_->SetContactpersoonTel(g.contactTel);
  project_->SetContactpersoonEmail(g.contactEmail);
  project_->SetWerkAdres(g.adres.straat, g.adres.postbus, g.adres.postcodePostbus, g.adres.postcode,
                         g.adres.plaats, g.adres.land);
  project_->SetTelefoon(g.telefoon);
  project_->SetOmschrijving(g.omschrijving);
}

void TNieuwProjectModel::ZetCalcSoort(int kind) {
  ZYL_ASSERT(project_ != nullptr, "soort calculatie zonder project");
  // gekozen_ points into samenvattingen_, so it must be dropped before the list is cleared.
  gekozen_ = nullptr;
  samenvattingen_.Clear();
  lijstGebouwd_ = false;
  calcSoort_ = kind;
  // A time-and-material project keeps the kind 3 it got in SlaProjectOp; the answer then lives
  // only in calcSoort_, where InfoStap reads it.
  if (!project_->IsRegiewerk()) project_->SetCalcSoort(kind);
  project_->update();
}

void TNieuwProjectModel::BouwSamenvattingen() {
  lijstGebouwd_ = true;
  samenvattingen_.Clear();
  gekozen_ = nullptr;
  ProjectStore().LoadProjectenNietGeopend(calcSoort_, samenvattingen_);
  // The new project is already stored, so the query can return it as its own source. Walking from
  // the end keeps the indexes still to visit right after a Delete.
  if (project_ != nullptr)
    for (int i = samenvattingen_.Count() - 1; i >= 0; --i)
      if (samenvattingen_.Get(i)->GetID() == project_->GetID()) samenvattingen_.Delete(i);
  samenvattingen_.SortByName();
}

void TNieuwProjectModel::KiesBron(TprojectNotOpen& gekozen) {
  gekozen_ = &gekozen;
  // The comparison may have been made on the old bron_, so it goes before that project is
  // replaced.
  vergelijking_.reset();
  bron_ = std::make_unique<TProject>();
  bron_->SetID(gekozen.GetID());
  bron_->load();
  ZYL_ASSERT(bron_->GetID() != -1, "het bronproject heeft geen id");
}

// A source without a calculation leaves inhoud_ at 0, which makes Volgende skip the choice of
// levels.
void TNieuwProjectModel::LaadBronCalc() {
  inhoud_ = 0;
  if (bron_ == nullptr) return;
  if (TBaseCalc* calc = bron_->GetCalc()) {
    calc->load();
    // The mask keeps the six low bits, one for each copy item: 71 (64 + 7) becomes 7, the items 0,
    // 1 and 2.
    inhoud_ = static_cast<uint8_t>(calc->GetVoortgang() & 63);
  }
}

void TNieuwProjectModel::VergelijkPrijzen() {
  vergelijking_.reset();
  ZYL_ASSERT(bron_ != nullptr, "geen bronproject bij wat kopiëren");
  TBaseCalc* calc = bron_->GetCalc();
  vergelijking_ = calc != nullptr ? calc->CreatePrijsVergelijking()
                                  : std::make_unique<TProjectPrijzenStandardPrijzen>(bron_.get());
  vergelijking_->Vergelijk(inhoud_);
}

void TNieuwProjectModel::KopieerVoorInfo() {
  if (!wilKopieren_ || bron_ == nullptr || project_ == nullptr || gekopieerd_ || IsRegiewerk())
    return;
  // Set before the copying starts, so returning to the information step cannot copy the same parts
  // into the project again.
  gekopieerd_ = true;
  TProjectKopieOpties opties;
  opties.wat = wat_;
  opties.prijsItems = prijsItems_;
  opties.projectVelden = false;
  TprojectCopier copier;
  copier.Setup(*bron_, opties, *project_);
  copier.Copy();
}

bool TNieuwProjectModel::KlantInGebruik(int klantId) const {
  for (int i = 0; i < session_.ProjectCount(); ++i) {
    TKlant* k = session_.GetProject(i)->GetKlant();
    if (k != nullptr && k->GetID() == klantId) return true;
  }
  return false;
}

// The project goes first: while it is in the session, KlantInGebruik would count it and keep the
// customer made for it. A second call finds no project and no ids and does nothing.
void TNieuwProjectModel::Afbreken() {
  if (project_ != nullptr && opgeslagen_) {
    // The session would otherwise ask about (or delete) the project's
    // customer; what happens to a customer is decided below, not there.
    project_->GetKlant()->SetID(-1);
    session_.DeleteProject(project_);
    project_ = nullptr;
    opgeslagen_ = false;
  }
  eigenProject_.reset();
  for (int id : eigenKlanten_)
    if (!KlantInGebruik(id))
      if (TKlant* klant = session_.GetKlantById(id)) session_.DeleteKlant(*klant);
  eigenKlanten_.clear();
}
