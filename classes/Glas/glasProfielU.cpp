// Glass profiles and their lines.
#include "classes/Glas/glasProfielU.h"

#include <vector>

#include "All/zylFormat.h"
#include "classes/ports/glassStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/profielU.h"

namespace {

// Remembers, per work profile, which pane goes with a wind-pressure row and a kind of glass. A
// selection is first turned into a row of the session's table, then FindRegel looks for the line
// with that row and the same four glass properties; ZetKeuze changes that line or adds one. Lines
// are read from the store on first use, so the lookups call LaadRegels before they touch the list.
// Changes stay in memory as flags and waiting lines until update writes them.
TGlasNenTable* NenTabel() {
  return SessionGlass().GetGlasNenTable();
}

}  // namespace

// ---- TGlasProfielregel ----

void TGlasProfielregel::SetRuit(TRuit* ruit) {
  // FindRegel reads the pane of each line without a null test, so a line must not lose its pane
  // here.
  ZYL_ASSERT(ruit != nullptr, "SetRuit zonder ruit");
  if (ruit == ruit_) return;
  ruit_ = ruit;
  SetNeedsSaving(true);
}

void TGlasProfielregel::SetWinddruk(TGlasNenRow* rij) {
  if (rij == winddruk_) return;
  winddruk_ = rij;
  SetNeedsSaving(true);
}

void TGlasProfielregel::SetNormglasCode(const std::string& code) {
  SetIfChangedStr(code, normglasCode_, this);
}

// The line holds no work profile of its own but asks its glass profile, which AddRegel sets.
Tprofiel* TGlasProfielregel::GetProfiel() const {
  return glasprofiel_ ? glasprofiel_->GetProfiel() : nullptr;
}

void TGlasProfielregel::Assign(const TIDObject* other) {
  const auto* regel = dynamic_cast<const TGlasProfielregel*>(other);
  ZYL_ASSERT(regel != nullptr, "TGlasProfielregel.Assign met een " + other->ClassName());
  SetWinddruk(regel->winddruk_);
  SetNormglasCode(regel->normglasCode_);
  SetRuit(regel->ruit_);
}

void TGlasProfielregel::savenew() {
  // A second insert of a stored line would duplicate it, so only id -1 is accepted.
  ZYL_ASSERT(GetID() == -1, "TGlasProfielregel.savenew van een opgeslagen regel");
  GlassStore().SaveNewGlasProfielRegel(*this);
  TIDObject::savenew();
}

void TGlasProfielregel::update() {
  // A new line is inserted whole, and savenew has then already cleared the flag, so there is
  // nothing left to update.
  if (GetID() == -1) {
    savenew();
    return;
  }
  // An unchanged stored line costs no write to the store.
  if (NeedsSaving()) {
    GlassStore().UpdateGlasProfielRegel(*this);
    SetNeedsSaving(false);
  }
  TIDObject::update();
}

// ---- TGlasProfiel ----

void TGlasProfiel::SetProfiel(Tprofiel* profiel) {
  ZYL_ASSERT(profiel != nullptr, "SetProfiel zonder profiel");
  profiel_ = profiel;
}

bool TGlasProfiel::LaadRegels() {
  if (IsOpened()) return false;
  // Set before reading, so that a later or nested call returns false and does not add the lines
  // twice.
  SetOpened(true);
  ZYL_ASSERT(profiel_ != nullptr, "glasprofiel zonder profiel");
  // An unstored work profile has no stored glass choices.
  if (profiel_->GetID() == -1) return true;
  std::vector<TGlasProfielRegelRij> rijen;
  GlassStore().LoadGlasProfielRegels(*this, rijen);
  for (const TGlasProfielRegelRij& rij : rijen) {
    // The store gives ids only; the row and the pane are looked up in the session, and a line is
    // built only when both exist.
    TGlasNenRow* winddruk = NenTabel() ? NenTabel()->GetRij(rij.winddrukId) : nullptr;
    if (winddruk == nullptr) {
      ShowMessageFmtBeep(
          "Onbekende winddruk met id %d bij het lezen van het glasprofiel (regel met id %d)",
          rij.winddrukId, rij.id);
      continue;
    }
    auto* ruit = dynamic_cast<TRuit*>(SessionCatalogue().GetArtikelById(rij.ruitId));
    if (ruit == nullptr) {
      ShowMessageFmtBeep("Onbekende ruit met id %d bij het lezen van het glasprofiel", rij.ruitId);
      continue;
    }
    auto regel = std::make_unique<TGlasProfielregel>(rij.id, true);
    regel->SetNormglasCode(rij.normglasCode);
    regel->SetRuit(ruit);
    regel->SetWinddruk(winddruk);
    // The three setters above marked the line as changed, although it equals what is stored;
    // without this reset every read would lead to a needless save.
    regel->SetNeedsSaving(false);
    AddRegel(std::move(regel), false);
  }
  return true;
}

TGlasProfielregel* TGlasProfiel::AddRegel(std::unique_ptr<TGlasProfielregel> regel, bool nieuw) {
  regel->SetGlasProfiel(this);
  return regels_.Add(std::move(regel), nieuw);
}

TGlasProfielregel* TGlasProfiel::GetRegel(int i) {
  LaadRegels();
  return regels_.regels.Get(i);
}

int TGlasProfiel::AantalRegels() {
  LaadRegels();
  return regels_.regels.Count();
}

TGlasProfielregel* TGlasProfiel::FindRegel(TGlasNenRow* rij, bool dubbelglas, uint8_t glassoort,
                                           bool figuratief, bool gelaagd) {
  ZYL_ASSERT(rij != nullptr, "FindRegel zonder winddruk");
  LaadRegels();
  // All four glass properties and the row must match. A line for the same row with laminated glass
  // is passed over when plain glass is asked.
  for (TGlasProfielregel* regel : regels_.regels) {
    const TRuit* ruit = regel->GetRuit();
    if (regel->GetWinddruk() == rij && ruit->GetGlasSoort() == glassoort &&
        ruit->IsGelaagd() == gelaagd && ruit->IsDubbelGlas() == dubbelglas &&
        ruit->IsFiguratief() == figuratief)
      return regel;
  }
  return nullptr;
}

void TGlasProfiel::VerwijderRegel(TGlasProfielregel* regel, bool bewaar) {
  // The line is found by its address, so an equal line from another glass profile is refused.
  const int index = regels_.regels.IndexOf(regel);
  ZYL_ASSERT(index >= 0, "VerwijderRegel: de regel hoort niet bij dit glasprofiel");
  regels_.NeemWeg(index, bewaar);
}

void TGlasProfiel::VerwijderRuit(const TRuit* ruit) {
  LaadRegels();
  for (int i = regels_.regels.Count() - 1; i >= 0; --i)
    if (regels_.regels.Get(i)->GetRuit() == ruit) regels_.NeemWeg(i, true);
}

std::string TGlasProfiel::NENCodeVoor(const TRuit* ruit) const {
  TGlasNenTable* tabel = NenTabel();
  // Without a table the column is -1 as well, so the table is not touched in the next line unless
  // it exists.
  const int kolom = tabel ? tabel->ZoekKolom(ruit) : -1;
  return kolom < 0 ? "" : tabel->GetNENRuit(kolom)->GetCode();
}

void TGlasProfiel::ZetKeuze(const TGlasKeuze& keuze, const TconcrRuit& concrRuit) {
  TRuit* ruit = concrRuit.GetRuit();
  if (ruit == nullptr) return;
  TGlasNenRow* rij = NenTabel() ? NenTabel()->FindRijVoor(keuze) : nullptr;
  if (rij == nullptr) return;
  const std::string code = NENCodeVoor(ruit);
  // The key is the kind of glass, not the pane itself: choosing another pane of the same kind
  // replaces the pane in the existing line instead of adding a second one.
  if (TGlasProfielregel* regel = FindRegel(rij, ruit->IsDubbelGlas(), ruit->GetGlasSoort(),
                                           ruit->IsFiguratief(), ruit->IsGelaagd())) {
    regel->SetWinddruk(rij);
    regel->SetRuit(ruit);
    regel->SetNormglasCode(code);
    return;
  }
  auto regel = std::make_unique<TGlasProfielregel>(-1, true);
  regel->SetWinddruk(rij);
  regel->SetNormglasCode(code);
  regel->SetRuit(ruit);
  AddRegel(std::move(regel), true);
}

TGlasProfielregel* TGlasProfiel::GetRegelVoor(const TGlasKeuze& keuze) {
  TGlasNenRow* rij = NenTabel() ? NenTabel()->FindRijVoor(keuze) : nullptr;
  if (rij == nullptr) return nullptr;
  return FindRegel(rij, keuze.dubbelglas, keuze.glassoort, keuze.figuratief, keuze.gelaagd);
}

bool TGlasProfiel::NeedsSaving() const {
  // Removed lines and new ones count too, so a profile whose own fields are unchanged can still
  // need saving.
  return TNamedIdObject::NeedsSaving() || regels_.HeeftWijzigingen();
}

void TGlasProfiel::Assign(const TIDObject* other) {
  ZYL_ASSERT(Is<TGlasProfiel>(other), "TGlasProfiel.Assign met een " + other->ClassName());
  TNamedIdObject::Assign(other);
}

void TGlasProfiel::update() {
  // The callback deletes the stored row of a line that was taken out with bewaar. The lines are
  // handled before the base update clears the profile's own flag.
  regels_.Bewaar([](TGlasProfielregel& regel) { GlassStore().DeleteGlasProfielRegel(regel); });
  TNamedIdObject::update();
}
