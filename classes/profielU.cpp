// Work profiles: their lines, the handler with the active profile, and their
// storage.
#include "classes/profielU.h"

#include <algorithm>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/glassStore.h"
#include "classes/ports/profileStore.h"
#include "classes/ports/projectStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/Glas/glasProfielU.h"
#include "classes/Glas/ruitU.h"
#include "classes/artikelU.h"
#include "classes/projectU.h"

namespace {
// Serves as name and description of the default profile. GetStandaardProfiel looks for this exact
// name and adds a profile when none has it.
const char* const kStandaard = "Standaard";
}

// ---- TProfielRegel ----

void TProfielRegel::SetArtikel(TArtikel* artikel) {
  if (artikel == artikel_) return;
  artikel_ = artikel;
  SetNeedsSaving(true);
}

void TProfielRegel::Assign(const TIDObject* other) {
  const auto* regel = dynamic_cast<const TProfielRegel*>(other);
  ZYL_ASSERT(regel != nullptr, "TProfielRegel.Assign met een " + other->ClassName());
  bewerking_ = regel->bewerking_;
  bouwdeel_ = regel->bouwdeel_;
  artikel_ = regel->artikel_;
  SetNeedsSaving(true);
}

void TProfielRegel::savenew() {
  ZYL_ASSERT(GetID() == -1, "TProfielRegel.savenew van een opgeslagen regel");
  ProfileStore().SaveNewProfielRegel(*this);
  TIDObject::savenew();
}

void TProfielRegel::update() {
  ZYL_ASSERT(artikel_ != nullptr, "profielregel zonder artikel");
  // A new article is saved first, so that it is stored before the line that refers to it.
  if (artikel_->GetID() == -1) artikel_->update();
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) ProfileStore().UpdateProfielRegel(*this);
  TIDObject::update();
}

TProfielRegel* TProfielRegelList::FindRegel(const TBewerking* bewerking,
                                            const TBouwdeel* bouwdeel) const {
  if (bewerking == nullptr || bouwdeel == nullptr) return nullptr;
  for (TProfielRegel* regel : *this)
    if (regel->GetBewerking() == bewerking && regel->GetBouwdeel() == bouwdeel) return regel;
  return nullptr;
}

// ---- Tprofiel ----

Tprofiel::Tprofiel(int id, bool visible)
    : TNamedIdObject(id, visible), glasprofiel_(std::make_unique<TGlasProfiel>(-1, true)) {
  glasprofiel_->SetProfiel(this);
}

Tprofiel::~Tprofiel() = default;

void Tprofiel::SetOmschrijving(const std::string& text) {
  SetIfChangedStr(text, omschrijving_, this);
}

void Tprofiel::LaadRegels() {
  if (regelsGeladen_ || GetID() == -1) return;
  // Set before the read, so that a call such as FindRegel made while the lines come in does not
  // start the read again.
  regelsGeladen_ = true;
  ProfileStore().LoadProfielRegels(*this);
  // Lines just read are no change. This also clears a mark set earlier, so change the name or
  // description after the lines are read, as HerstelStandaard does.
  SetNeedsSaving(false);
}

// Takes the line over and returns it. It returns nullptr, and the line is destroyed, when the
// bewerking, bouwdeel or artikel is missing, or when controleer is set and the pair already has a
// line; without controleer a second line for the pair is accepted.
TProfielRegel* Tprofiel::AddRegel(std::unique_ptr<TProfielRegel> regel, bool nieuw,
                                  bool controleer) {
  EnsureLoaded();
  if (regel->GetBewerking() == nullptr || regel->GetBouwdeel() == nullptr ||
      regel->GetArtikel() == nullptr)
    return nullptr;
  regel->SetProfiel(this);
  if (controleer && FindRegel(regel->GetBewerking(), regel->GetBouwdeel()) != nullptr)
    return nullptr;
  return regels_.Add(std::move(regel), nieuw);
}

TProfielRegel* Tprofiel::AddProfielRegel(int id, TBewerking* bewerking, bool controleer, bool nieuw,
                                         TArtikel* artikel, TBouwdeel* bouwdeel) {
  auto regel = std::make_unique<TProfielRegel>(bewerking, bouwdeel, artikel);
  regel->SetID(id);
  regel->SetOrigin(OriginGebruiker);
  // Comes after the other setters, so that only the id decides: -1 is a line still to be stored.
  regel->SetNeedsSaving(id == -1);
  return AddRegel(std::move(regel), nieuw, controleer);
}

TProfielRegel* Tprofiel::FindRegel(const TBewerking* bewerking, const TBouwdeel* bouwdeel) {
  LaadRegels();
  return regels_.regels.FindRegel(bewerking, bouwdeel);
}

TProfielRegel* Tprofiel::GetRegel(int i) {
  LaadRegels();
  return regels_.regels.Get(i);
}

int Tprofiel::AantalRegels() {
  LaadRegels();
  return regels_.regels.Count();
}

void Tprofiel::VerwijderRegel(TProfielRegel* regel, bool bewaar) {
  const int index = regels_.regels.IndexOf(regel);
  ZYL_ASSERT(index >= 0, "VerwijderRegel: de regel hoort niet bij profiel " + GetName());
  regels_.NeemWeg(index, bewaar);
}

// Reads the lines first, or stored ones would be missed; their rows go when update() runs
// SaveRegels. The loop runs backwards because each NeemWeg shortens the list.
void Tprofiel::WisRegels() {
  LaadRegels();
  for (int i = regels_.regels.Count() - 1; i >= 0; --i)
    regels_.NeemWeg(i, true);
}

void Tprofiel::VerwijderArtikel(const TArtikel* artikel) {
  LaadRegels();
  for (int i = regels_.regels.Count() - 1; i >= 0; --i)
    if (regels_.regels.Get(i)->GetArtikel() == artikel) regels_.NeemWeg(i, true);
}

void Tprofiel::VerwijderGlasRuit(const TRuit* ruit) {
  glasprofiel_->VerwijderRuit(ruit);
}

// Drops the lines together with their unsaved changes, so save first when those count. For a
// stored profile the next LaadRegels reads the lines again.
void Tprofiel::Ontladen() {
  regels_.Clear();
  regelsGeladen_ = false;
  ZYL_ASSERT(!NeedsSaving(), "een ontladen profiel hoeft niet opgeslagen te worden");
}

void Tprofiel::OntladenAlsGeladen(bool opslaan) {
  if (!regelsGeladen_) return;
  if (opslaan) update();
  Ontladen();
}

bool Tprofiel::NeedsSaving() const {
  // While the lines are not read the answer is false, even if the profile's own row has changed;
  // update() therefore tests that flag itself.
  if (!regelsGeladen_) return false;
  return TNamedIdObject::NeedsSaving() || regels_.HeeftWijzigingen() || glasprofiel_->NeedsSaving();
}

void Tprofiel::Assign(const TIDObject* other) {
  const auto* profiel = dynamic_cast<const Tprofiel*>(other);
  ZYL_ASSERT(profiel != nullptr, "Tprofiel.Assign met een " + other->ClassName());
  TNamedIdObject::Assign(other);
  SetOmschrijving(profiel->omschrijving_);
}

void Tprofiel::AssignDynamic(const TIDObject* other) {
  Assign(other);
  // Const is cast away because AantalRegels and GetRegel may first have to read the source's
  // lines. The source must be another profile: the count is taken anew on each pass and would grow
  // along with a copy onto itself.
  auto* profiel = const_cast<Tprofiel*>(static_cast<const Tprofiel*>(other));
  for (int i = 0; i < profiel->AantalRegels(); ++i) {
    std::unique_ptr<TIDObject> kopie = profiel->GetRegel(i)->Clone();
    auto regel = std::unique_ptr<TProfielRegel>(static_cast<TProfielRegel*>(kopie.release()));
    regel->SetNeedsSaving(true);
    AddRegel(std::move(regel), true, false);
  }
}

// The archive comes late because it has to be read from the store. A refusal by IsDeletable adds
// no text here, so false can come with an empty message.
bool Tprofiel::CanDelete(std::string& message) const {
  message.clear();
  TprofielHandler* handler = SessionCatalogue().GetProfielHandler();
  if (handler == nullptr || handler->AantalProfielen() <= 1) {
    message = "Er moet minimaal één profiel overblijven";
    return false;
  }
  TSessionProjects& projects = SessionProjects();
  for (int i = 0; i < projects.OpenProjectCount(); ++i)
    if (projects.GetOpenProject(i)->GetProfiel() == this) {
      message = "Er is nog minimaal één actief project dat dit profiel gebruikt";
      return false;
    }
  if (GetID() != -1) {
    TProjectListO archief;
    ProjectStore().LoadArchiefProjectenVanProfiel(*const_cast<Tprofiel*>(this), archief);
    if (archief.NotEmpty()) {
      message = Format("Het project (%s) uit het archief gebruikt dit profiel nog",
                       SingleQuoted(archief.Get(0)->GetCode()));
      return false;
    }
  }
  return IsDeletable();
}

void Tprofiel::SaveRegels() {
  regels_.Bewaar([](TProfielRegel& regel) { ProfileStore().DeleteProfielRegel(regel); });
}

void Tprofiel::savenew() {
  // LaadRegels does not set this while the id is -1. Without it, the first call after the profile
  // has an id would read lines on top of those in memory.
  regelsGeladen_ = true;
  ProfileStore().SaveNewProfiel(*this);
  TNamedIdObject::savenew();
  // The lines of a new profile are stored with it.
  SaveRegels();
  glasprofiel_->update();
}

void Tprofiel::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  // A changed row is written also when the lines were never read.
  if (TNamedIdObject::NeedsSaving()) ProfileStore().UpdateProfiel(*this);
  if (regelsGeladen_) SaveRegels();
  glasprofiel_->update();
  TNamedIdObject::update();
}

// ---- TprofielHandler ----

void TprofielHandler::AddProfiel(std::unique_ptr<Tprofiel> profiel) {
  ZYL_ASSERT(profiel != nullptr, "AddProfiel zonder profiel");
  profielen_.Add(profiel.release());
}

Tprofiel* TprofielHandler::FindById(int id) const {
  return static_cast<Tprofiel*>(profielen_.FindByID(id));
}

Tprofiel* TprofielHandler::FindByName(const std::string& naam) const {
  return static_cast<Tprofiel*>(profielen_.FindByName(naam));
}

void TprofielHandler::Laad() {
  ProfileStore().LoadProfielen(*this);
  profielen_.SortByName();
  for (Tprofiel* profiel : profielen_)
    profiel->SetNeedsSaving(false);
  TSessionSettings& session = SessionSettings();
  const int id = session.GetActiefProfielId();
  if (id == -1) return;
  if (Tprofiel* profiel = FindById(id)) {
    SetActiefProfiel(profiel);
    return;
  }
  ShowMessageFmtBeep("Kan standaard profiel met ID: %d niet vinden", id);
  if (profielen_.IsEmpty()) return;
  // The list is sorted by now, so this is the first profile by name; its id replaces the unknown
  // one in the settings.
  MaakActief(profielen_.Get(0));
  ShowMessageBeep("Het programma neemt standaard profiel: " + actief_->GetOmschrijving());
}

// Keeps actief_ and the session setting in step. A profile not yet stored has id -1, the same
// value as none, so save it before making it active.
void TprofielHandler::MaakActief(Tprofiel* profiel) {
  actief_ = profiel;
  SessionSettings().SetActiefProfielId(profiel ? profiel->GetID() : -1);
}

void TprofielHandler::SetActiefProfiel(Tprofiel* profiel) {
  // The previous profile is saved before Ontladen drops its lines; choosing the same profile again
  // leaves it loaded.
  if (actief_ != nullptr && actief_ != profiel) {
    actief_->update();
    actief_->Ontladen();
  }
  MaakActief(profiel);
}

void TprofielHandler::VerwijderProfiel(Tprofiel* profiel) {
  const int index = profielen_.IndexOf(profiel);
  if (index < 0) return;
  // Extracted and kept, because update() still needs the object to delete its rows.
  verwijderd_.Add(profielen_.Extract(index));
  // The profile that moves into the gap becomes active, or else the last one: of three, removing
  // index 2 gives min(2, 1) = 1.
  if (profiel != actief_) return;
  // A profile on its way out is not saved as the one active before.
  if (profielen_.IsEmpty())
    MaakActief(nullptr);
  else
    MaakActief(profielen_.Get(std::min(index, profielen_.Count() - 1)));
}

void TprofielHandler::VerwijderArtikelUitProfielen(const TArtikel* artikel) {
  const auto* ruit = dynamic_cast<const TRuit*>(artikel);
  for (Tprofiel* profiel : profielen_) {
    if (ruit != nullptr)
      profiel->VerwijderGlasRuit(ruit);
    else
      profiel->VerwijderArtikel(artikel);
  }
}

void TprofielHandler::HerstelStandaard() {
  // Works from the end, so the first profile survives. With three profiles and the third active,
  // the second becomes active and then the first.
  while (profielen_.Count() > 1) {
    Tprofiel* laatste = profielen_.Last();
    laatste->WisRegels();
    laatste->update();
    VerwijderProfiel(laatste);
  }
  update();
  if (profielen_.IsEmpty()) return;
  Tprofiel* eerste = profielen_.Get(0);
  // Must precede the new names: it may read the lines, and LaadRegels ends by clearing the change
  // mark, so the names would not be written.
  eerste->WisRegels();
  eerste->SetOmschrijving(kStandaard);
  eerste->SetName(kStandaard);
  eerste->update();
}

Tprofiel* TprofielHandler::GetStandaardProfiel() {
  for (Tprofiel* profiel : profielen_)
    if (profiel->GetName() == kStandaard) return profiel;
  auto profiel = std::make_unique<Tprofiel>(-1, true);
  profiel->SetOrigin(OriginGebruiker);
  profiel->SetName(kStandaard);
  profiel->SetOmschrijving(kStandaard);
  Tprofiel* added = profielen_.Add(profiel.release());
  added->savenew();
  return added;
}

// Without opslaan, unsaved line changes are lost, while removed profiles stay in verwijderd_ for a
// later update().
void TprofielHandler::OntlaadAlle(bool opslaan) {
  if (opslaan) update();
  for (Tprofiel* profiel : profielen_)
    profiel->OntladenAlsGeladen(opslaan);
}

bool TprofielHandler::NeedsSaving() const {
  return profielen_.AnyNeedsSaving() || verwijderd_.NotEmpty();
}

void TprofielHandler::update() {
  profielen_.SaveAll();
  for (Tprofiel* profiel : verwijderd_) {
    // Never stored, so it has no rows to delete; its update() would even store it as new.
    if (profiel->GetID() == -1) continue;
    // Lines and glass lines go before the profile they belong to. WisRegels loads the lines, so
    // that update() can delete their rows.
    profiel->WisRegels();
    profiel->update();
    GlassStore().DeleteGlasProfielRegels(*profiel->GetGlasProfiel());
    ProfileStore().DeleteProfiel(*profiel);
  }
  // Only after the loop: if a store call throws, the removed profiles stay listed and NeedsSaving
  // keeps reporting them.
  verwijderd_.Clear();
  TIDObject::update();
}
