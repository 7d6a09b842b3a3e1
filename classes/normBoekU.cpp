// The norm book: look-ups with user norms applied, the user norms' loading,
// linking and saving, and the changes of the norm-book screen.
#include "classes/normBoekU.h"

#include <cmath>

#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/normStore.h"
#include "classes/ports/objectStore.h"

namespace {

int64_t AsStored(double value) {
  // Times and consumptions are kept as whole ten-thousandths: 12.5 becomes 125000 and 12.34567
  // becomes 123457. Whole numbers let SetNormWaarde and ResetWaarde compare with plain equality.
  return static_cast<int64_t>(std::llround(value * 10000));
}

bool IsForbidden(const TBaseNorm* norm) {
  return Is<TForbiddenNorm>(norm);
}

// The first norm of the list that is not forbidden and asks for exactly this
// kind of article (none for none).
TBaseNorm* FirstAllowedFor(const TBaseNormList& normen, const TNamedIdObject* soort) {
  for (TBaseNorm* norm : normen)
    if (!IsForbidden(norm) && norm->GetArtikelSoort() == soort) return norm;
  return nullptr;
}

// Keeps the switch as it was when the scope ends.
class TSwitchOff {
 public:
  // Scopes may nest: LinkUserNorm opens one inside that of EnsureUserNormsLoaded, remembers false
  // and puts false back, and the outer one restores the original setting.
  explicit TSwitchOff(TnormBoek& boek) : boek_(boek), was_(boek.GetGebruikersnormenAan()) {
    boek_.SetGebruikersnormenAan(false);
  }
  ~TSwitchOff() { boek_.SetGebruikersnormenAan(was_); }
  TSwitchOff(const TSwitchOff&) = delete;
  TSwitchOff& operator=(const TSwitchOff&) = delete;

 private:
  TnormBoek& boek_;
  bool was_;
};

}  // namespace

void TNormboekNormContainer::LoadOndergrondNormen(TondergrondNormListO& list) {
  NormStore().LoadOndergrondNormen(*list.GetOndergrond(), list);
}

TnormBoek& NormBoek() {
  TnormBoek* boek = SessionCatalogue().GetNormBoek();
  ZYL_ASSERT(boek != nullptr, "geen normenboek in de sessie");
  return *boek;
}

TnormBoek::TnormBoek() : container_(std::make_unique<TNormboekNormContainer>()) {}

TnormBoek::~TnormBoek() = default;

TUserNorm* TnormBoek::GetUserNorm(int i) const {
  // The cast relies on gebruikersnormen_ holding only TUserNorm objects: the first read asserts
  // it, SetNormWaarde adds nothing else, and VernieuwGebruikersnormen expects the same of its
  // list.
  return static_cast<TUserNorm*>(gebruikersnormen_.Get(i));
}

void TnormBoek::EnsureUserNormsLoaded() {
  if (gebruikersnormenGeladen_) return;
  TSwitchOff off(*this);
  // Set before the linking, because LinkUserNorm calls GetNorm and GetNorm calls this method
  // again; with the flag still false that would recurse without end.
  gebruikersnormenGeladen_ = true;
  NormStore().LoadUserNorms(gebruikersnormen_);
  for (TBaseNorm* norm : gebruikersnormen_) {
    ZYL_ASSERT(Is<TUserNorm>(norm), "een gelezen gebruikersnorm is een " + norm->ClassName());
    LinkUserNorm(static_cast<TUserNorm*>(norm));
    // Linking writes the values through the setters; clearing the flag afterwards keeps a norm
    // that was just read out of HeeftOnopgeslagen.
    norm->SetNeedsSaving(false);
  }
}

bool TnormBoek::HeeftOnopgeslagen() const {
  if (nieuweNormen_.Count() > 0 || verwijderdeNormen_.Count() > 0) return true;
  for (TBaseNorm* norm : gebruikersnormen_)
    if (norm->NeedsSaving()) return true;
  return false;
}

void TnormBoek::VernieuwGebruikersnormen(TBaseNormListO& vers) {
  if (!gebruikersnormenGeladen_) return;
  TSwitchOff off(*this);
  // Backwards, because Extract shortens vers and the positions still to visit must not shift.
  // Norms the book already has stay in vers, with the caller.
  for (int i = vers.Count() - 1; i >= 0; --i) {
    auto* norm = static_cast<TUserNorm*>(vers.Get(i));
    // Linked first: a stored value that does not override takes the
    // program norm's, as at the first read.
    LinkUserNorm(norm);
    const int plaats = gebruikersnormen_.IndexOfId(norm->GetID());
    if (plaats < 0) {
      gebruikersnormen_.Add(vers.Extract(i));
      norm->SetNeedsSaving(false);
      continue;
    }
    auto* bestaand = static_cast<TUserNorm*>(gebruikersnormen_.Get(plaats));
    bestaand->SetTijd(norm->GetTijd());
    bestaand->SetVerbruik(norm->GetVerbruik());
    bestaand->SetNeedsSaving(false);
  }
}

void TnormBoek::LinkUserNorm(TUserNorm* norm) {
  // With the switch on, GetNorm could answer a user norm for this key, even this very norm once it
  // is in the list, instead of the program norm it has to be linked to.
  TSwitchOff off(*this);
  TBaseNorm* prog = GetNorm(norm->GetBewerking(), norm->GetBouwdeel(), norm->GetExtraSleutel(),
                            norm->GetArtikelSoort());
  ZYL_ASSERT(Is<TProgNorm>(prog) && !Is<TUserNorm>(prog), "gebruikersnorm zonder programmanorm");
  // A negative stored value is not overridden: the program norm's stays.
  const int64_t tijd = norm->GetTijd();
  const int64_t verbruik = norm->GetVerbruik();
  // Both values are read before SetProgNorm and written back after it, so linking can't replace an
  // override. With a stored time of 125000 and a consumption of -1, the time is set again and the
  // consumption stays as SetProgNorm leaves it.
  norm->SetProgNorm(static_cast<TProgNorm*>(prog));
  if (tijd >= 0) norm->SetTijd(tijd);
  if (verbruik >= 0) norm->SetVerbruik(verbruik);
}

TBaseNorm* TnormBoek::ApplyUserNorm(TBaseNorm* norm) {
  if (Is<TUserNorm>(norm)) return norm;
  TBaseNorm* user = gebruikersnormen_.FindNormByKey(
      norm->GetBouwdeel(), norm->GetBewerking(), norm->GetExtraSleutel(), norm->GetArtikelSoort());
  return user ? user : norm;
}

bool TnormBoek::ApplyUserNorms(TBaseNormList& list) {
  ZYL_ASSERT(!list.OwnsItem(), "ApplyUserNorms op een lijst die eigenaar is");
  if (!gebruikersnormenAan_) return false;
  bool replaced = false;
  for (int i = 0; i < list.Count(); ++i) {
    TBaseNorm* norm = list.Get(i);
    ZYL_ASSERT(Is<TProgNorm>(norm), "ApplyUserNorms: " + norm->ClassName() + " is geen prognorm");
    TBaseNorm* user = ApplyUserNorm(norm);
    if (user != norm) {
      list.Put(i, user);
      replaced = true;
    }
  }
  return replaced;
}

TondergrondNormListO* TnormBoek::LijstVan(TBouwdeel* bouwdeel) {
  ZYL_ASSERT(bouwdeel != nullptr, "normen zonder bouwdeel");
  TondergrondNormListO* list = container_->GetOndergrondNormen(bouwdeel->GetOndergrond());
  ZYL_ASSERT(list != nullptr, "geen normlijst voor de ondergrond van " + bouwdeel->GetName());
  return list;
}

TBaseNorm* TnormBoek::GetNorm(TBewerking* bewerking, TBouwdeel* bouwdeel, int32_t extraSleutel,
                              TNamedIdObject* artikel) {
  EnsureUserNormsLoaded();
  ZYL_ASSERT(bewerking != nullptr, "GetNorm zonder bewerking");
  ZYL_ASSERT(bouwdeel != nullptr, "GetNorm zonder bouwdeel");
  ZYL_ASSERT(bewerking->GetOndergrond() == bouwdeel->GetOndergrond(),
             "bewerking " + bewerking->GetName() + " en bouwdeel " + bouwdeel->GetName() +
                 " hebben een andere ondergrond");
  TBaseNorm* norm = container_->GetNorm(bewerking, bouwdeel, extraSleutel, artikel);
  // container_ answers the program norm and only this step lays a user norm over it, which is why
  // LinkUserNorm reaches the bare program norm by turning the switch off.
  if (gebruikersnormenAan_) norm = ApplyUserNorm(norm);
  ZYL_ASSERT(norm != nullptr, "GetNorm zonder norm");
  return norm;
}

bool TnormBoek::GetNormen(TBouwdeel* bouwdeel, TBewerking* bewerking, TBaseNormList& list) {
  EnsureUserNormsLoaded();
  // Collected apart from the caller's list, which may already hold norms of earlier look-ups: the
  // replacement and its answer then concern only the norms found here.
  TBaseNormList found;
  FindNormenVoor(LijstVan(bouwdeel)->GetHash(), bouwdeel, bewerking, found);
  const bool replaced = ApplyUserNorms(found);
  list.AddList(found);
  return replaced;
}

bool TnormBoek::GetNormenVoorBouwdeel(TBouwdeel* bouwdeel, TBaseNormList& list) {
  EnsureUserNormsLoaded();
  TBaseNormList found;
  container_->GetNormenVoorBouwdeel(bouwdeel, found);
  const bool replaced = ApplyUserNorms(found);
  list.AddList(found);
  return replaced;
}

void TnormBoek::GetBewerkingenVoorBouwdeel(TBouwdeel* bouwdeel, TBewerkingList& bewerkingen) {
  TBaseNormList normen;
  GetNormenVoorBouwdeel(bouwdeel, normen);
  for (TBaseNorm* norm : normen) {
    if (IsForbidden(norm) || norm->GetBewerking() == nullptr) continue;
    if (norm->GetBewerking()->GetOndergrond() == bouwdeel->GetOndergrond())
      bewerkingen.Add(norm->GetBewerking());
  }
}

TBaseNorm* TnormBoek::FindNormVoorArtikelGroep(TBouwdeel* bouwdeel, TBewerking* bewerking,
                                               const TArtikelGroep* groep) {
  TBaseNormList normen;
  GetNormen(bouwdeel, bewerking, normen);
  return FirstAllowedFor(normen, groep);
}

TBaseNorm* TnormBoek::FindNormVoorGroepOfHoofdgroep(TBouwdeel* bouwdeel, TBewerking* bewerking,
                                                    const TArtikelGroep* groep) {
  // One look-up serves both the group and the main group.
  TBaseNormList normen;
  GetNormen(bouwdeel, bewerking, normen);
  // A norm for the group itself wins even when one for the main group stands earlier in the list.
  // Without a group only a norm without an article kind can match, and no main group is tried.
  if (TBaseNorm* norm = FirstAllowedFor(normen, groep)) return norm;
  const THoofdArtikelGroep* hoofdgroep = groep ? groep->GetHoofdArtikelGroep() : nullptr;
  if (hoofdgroep == nullptr) return nullptr;
  return FirstAllowedFor(normen, hoofdgroep);
}

TBaseNorm* TnormBoek::FindNorm(TBouwdeel* bouwdeel, TBewerking* bewerking,
                               const TArtikel* artikel) {
  if (artikel != nullptr)
    return FindNormVoorGroepOfHoofdgroep(bouwdeel, bewerking, artikel->GetArtikelGroep());
  TBaseNormList normen;
  GetNormen(bouwdeel, bewerking, normen);
  for (TBaseNorm* norm : normen)
    if (!IsForbidden(norm)) return norm;
  return nullptr;
}

void TnormBoek::GetArtikelGroepen(TBouwdeel* bouwdeel, TBewerking* bewerking,
                                  TArtikelGroepList& groups) {
  TBaseNormList normen;
  GetNormen(bouwdeel, bewerking, normen);
  if (normen.Count() == 1 && IsForbidden(normen.Get(0))) return;
  ArtikelGroepenVanNormen(normen, groups);
}

void TnormBoek::GetVerbruikEenheden(const TArtikel* artikel, TUnitList& units) {
  // Tries every pair of operation and building part that share a substrate, each with its own norm
  // look-up, so the work grows with the product of their counts. The article must not be nullptr.
  TSessionCatalogue& session = SessionCatalogue();
  for (int o = 0; o < session.OndergrondCount(); ++o) {
    Tondergrond* ondergrond = session.GetOndergrond(o);
    for (int b = 0; b < session.BewerkingCount(); ++b) {
      TBewerking* bewerking = session.GetBewerking(b);
      if (bewerking->GetOndergrond() != ondergrond) continue;
      for (int d = 0; d < session.BouwdeelCount(); ++d) {
        TBouwdeel* bouwdeel = session.GetBouwdeel(d);
        if (bouwdeel->GetOndergrond() != ondergrond) continue;
        auto* norm = dynamic_cast<TNorm*>(
            FindNormVoorGroepOfHoofdgroep(bouwdeel, bewerking, artikel->GetArtikelGroep()));
        if (norm != nullptr && !IsForbidden(norm) && norm->GetVerbruikEenheid() != nullptr)
          units.Add(norm->GetVerbruikEenheid());
      }
    }
  }
  // One unit can turn up under many pairs; doubles that the caller already had in units go as
  // well.
  units.RemoveDoubles();
}

TBewArtSoort* TnormBoek::GetBewArtSoort(int i, Tondergrond* ondergrond) {
  return container_->GetBewArtSoort(i, ondergrond);
}

int TnormBoek::BewArtSoortCount(Tondergrond* ondergrond) {
  return container_->BewArtSoortCount(ondergrond);
}

int TnormBoek::NormCount(Tondergrond* ondergrond) {
  return container_->NormCount(ondergrond);
}

void TnormBoek::AddFormulesToBouwdeel(TBouwdeel* bouwdeel) {
  // Takes the substrate's own list without ApplyUserNorms, so the formulas come from the program
  // norms.
  AddFormulesVanNormen(*LijstVan(bouwdeel), bouwdeel);
}

namespace {

// The common path of SetNormTijd and SetNormVerbruik.
template <class Get, class Set>
TBaseNorm* SetNormWaarde(TBaseNorm* norm, int64_t waarde, Get get, Set set, TBaseNormList& nieuw,
                         TBaseNormList& gebruikers) {
  auto* prog = dynamic_cast<TProgNorm*>(norm);
  ZYL_ASSERT(prog != nullptr, "alleen een norm van het normenboek kan gewijzigd worden");
  // Nothing is made for an unchanged value: on a time of 125000, typing 12.5 gives the same norm
  // back, while 13 becomes 130000 and goes on.
  if (get(*prog) == waarde) return norm;
  if (auto* user = dynamic_cast<TUserNorm*>(prog)) {
    set(*user, waarde);
    return user;
  }
  auto* user = new TUserNorm();
  user->SetOrigin(OriginGebruiker);
  // Linked before the value is set, the order LinkUserNorm also keeps, so that linking can't undo
  // the new value.
  user->SetProgNorm(prog);
  set(*user, waarde);
  // It joins both lists: nieuweNormen_ makes Save call savenew for it, gebruikersnormen_ lets the
  // look-ups find it at once.
  nieuw.Add(user);
  gebruikers.Add(user);
  return user;
}

}  // namespace

TBaseNorm* TnormBoek::SetNormTijd(TBaseNorm* norm, double minuten) {
  // Save returns at once while the user norms were never read, so a change made without this call
  // would not be stored. Pass the norm as the look-ups answer it: a program norm gets a new user
  // norm without a search for an existing one.
  EnsureUserNormsLoaded();
  ZYL_ASSERT(!IsForbidden(norm), "de tijd van een verboden norm kan niet gewijzigd worden");
  return SetNormWaarde(
      norm, AsStored(minuten), [](const TNorm& n) { return n.GetTijd(); },
      [](TNorm& n, int64_t v) { n.SetTijd(v); }, nieuweNormen_, gebruikersnormen_);
}

TBaseNorm* TnormBoek::SetNormVerbruik(TBaseNorm* norm, double verbruik) {
  EnsureUserNormsLoaded();
  ZYL_ASSERT(!IsForbidden(norm), "het verbruik van een verboden norm kan niet gewijzigd worden");
  return SetNormWaarde(
      norm, AsStored(verbruik), [](const TNorm& n) { return n.GetVerbruik(); },
      [](TNorm& n, int64_t v) { n.SetVerbruik(v); }, nieuweNormen_, gebruikersnormen_);
}

// The common path of ResetTijd and ResetVerbruik: the program norm's value
// back, or, when the user norm holds it already, the user norm removed.
template <class Get, class Set>
TBaseNorm* TnormBoek::ResetWaarde(TUserNorm* norm, Get get, Set set) {
  TProgNorm* prog = norm->GetProgNorm();
  ZYL_ASSERT(prog != nullptr, "gebruikersnorm zonder programmanorm");
  // Take a user norm with time 130000 over a program norm with 125000. When their consumptions are
  // equal, ResetTijd sets 125000, finds no difference left and removes the user norm; when they
  // differ, the user norm stays for its consumption.
  if (get(*norm) != get(*prog)) {
    set(*norm, get(*prog));
    // Put back in its last difference, the user norm has nothing of its own
    // left: it goes, and the cell shows the program norm again.
    if (norm->GetTijd() != prog->GetTijd() || norm->GetVerbruik() != prog->GetVerbruik())
      return norm;
  }
  // The caller has to go on with the answered norm: the user norm has left the look-ups and is
  // kept only until the next Save.
  RemoveUserNorm(norm);
  return prog;
}

TBaseNorm* TnormBoek::ResetTijd(TUserNorm* norm) {
  return ResetWaarde(
      norm, [](const TNorm& n) { return n.GetTijd(); }, [](TNorm& n, int64_t v) { n.SetTijd(v); });
}

TBaseNorm* TnormBoek::ResetVerbruik(TUserNorm* norm) {
  return ResetWaarde(
      norm, [](const TNorm& n) { return n.GetVerbruik(); },
      [](TNorm& n, int64_t v) { n.SetVerbruik(v); });
}

void TnormBoek::RemoveUserNorm(TUserNorm* norm) {
  const int i = gebruikersnormen_.IndexOf(norm);
  ZYL_ASSERT(i >= 0, "RemoveUserNorm van een onbekende gebruikersnorm");
  gebruikersnormen_.Extract(i);
  // A removed norm that stayed in nieuweNormen_ would still be written by the next Save.
  nieuweNormen_.Remove(norm);
  verwijderdeNormen_.Add(norm);
}

void TnormBoek::update() {
  Save();
  TIDObject::update();
}

void TnormBoek::Save() {
  if (!gebruikersnormenGeladen_) return;
  // Removals go first: a user norm can be removed and made anew for the same key between two
  // saves, and the old one then leaves the store before the new one is written.
  for (int i = verwijderdeNormen_.Count() - 1; i >= 0; --i) {
    TBaseNorm* norm = verwijderdeNormen_.Get(i);
    if (norm->GetID() != -1) ObjectStore().DeleteObjectInZyl2(*norm);
  }
  verwijderdeNormen_.Clear();
  for (TBaseNorm* norm : nieuweNormen_)
    norm->savenew();
  // Emptied so that the next Save doesn't call savenew for them again; the norms live on in
  // gebruikersnormen_, which SaveAll goes through next.
  nieuweNormen_.Clear();
  gebruikersnormen_.SaveAll();
}
