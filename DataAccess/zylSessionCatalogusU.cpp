// The session's catalogue lists: look-ups, hashes, adding and removing.
#include "DataAccess/zylSessionCatalogusU.h"

#include "All/invoerU.h"
#include "All/zylText.h"
#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/dubbelePrijzenU.h"
#include "DataAccess/kluisData.h"
#include "classes/Glas/ruitU.h"
#include "classes/dutchCollation.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/catalogueStore.h"
#include "classes/ports/relationStore.h"
#include "classes/progressInfoU.h"
#include "platform/scopeGuard.h"

namespace {

// A look-up by id in a list that has no hash; nullptr for a negative id.
template <class TItem, class TList>
TItem* FindInList(const TList& list, int id) {
  if (id < 0) return nullptr;
  return static_cast<TItem*>(list.FindByID(id));
}

// The data layer's catalogue number of an item's origin.
int CatalogueOf(const TIDObject& obj) {
  // 1 is the number of the user database zyl2; an origin other than OriginGebruiker counts as
  // zyl1, which is 0.
  return obj.GetOrigin() == OriginGebruiker ? 1 : 0;
}

// The catalogue's loaders read through the program's one data layer.
TKluisData& CatalogusData() {
  // Loading can't go on without a TKluisData, hence the assert. CountDubbelePrijsGroepen and
  // GetGlasRuiten do this cast themselves and carry on without one.
  auto* data = dynamic_cast<TKluisData*>(gDataStores.objects);
  ZYL_ASSERT(data != nullptr, "de datalaag leest geen catalogus");
  return *data;
}

}  // namespace

TZylSessionCatalogus::TZylSessionCatalogus()
    : mementos_(CreateMementoHandler()),
      profielen_(std::make_unique<TprofielHandler>()),
      unitHandler_(std::make_unique<TUnitHandler>()),
      nenTable_(std::make_unique<TGlasNenTable>()),
      normBoek_(std::make_unique<TnormBoek>()),
      gebruikerToeslagen_(std::make_unique<TSessionToeslagenHandler>(this)) {}

TZylSessionCatalogus::~TZylSessionCatalogus() {
  // Articles point at prices, groups and producers: they go first.
  profielen_.reset();
  artikelen_.Clear();
  artikelPrijzen_.Clear();
}

// ---- Loading articles and prices ----

void TZylSessionCatalogus::LoadArtikelen(int from, int to) {
  ::LoadArtikelen(CatalogusData(), *this, from, (from + to) / 2, progress_);
  // The loader call above gets the first half of the progress range: 0 to 100 becomes 0 to 50.
  // Sorting and indexing come after it, since they work on the finished list; the groups keep
  // lists of their own and need their own sort.
  artikelen_.SortByName();
  for (TArtikelGroep* g : artikelGroepen_)
    g->SortArtikelen();
  RebuildArtikelIndex();
}

void TZylSessionCatalogus::LoadArtikelOmschrijvingen(TBaseProgressInfo* progress) {
  ::LoadArtikelOmschrijvingen(CatalogusData(), *this, progress);
}

int TZylSessionCatalogus::CountDubbelePrijsGroepen() {
  auto* data = dynamic_cast<TKluisData*>(gDataStores.objects);
  if (data == nullptr) return 0;
  TKluisDubbelePrijzenData prijsData(*data);
  return TDubbelePrijzen(*this, prijsData).CountGroups();
}

// Loads with the given progress in place of the session's own and puts that back afterwards; an
// empty splash leaves the session's own in use. It doesn't clear the article list itself:
// ReinitArtikelGroepen does that before it calls this.
void TZylSessionCatalogus::ReloadArtikelen(const TProgress& splash) {
  if (!splash) {
    LoadArtikelen(0, 100);
    return;
  }
  TProgress eigen = std::move(progress_);
  progress_ = splash;
  // The guard restores progress_ also when the load throws. It must be declared after eigen, which
  // it refers to, so that eigen is still alive when it runs.
  auto terug = platform::OnExit([&] { progress_ = std::move(eigen); });
  LoadArtikelen(0, 100);
}

void TZylSessionCatalogus::LoadArtikelPrijzen() {
  ::LoadArtikelPrijzen(CatalogusData(), *this);
}

void TZylSessionCatalogus::ReloadArtikelPrijzen() {
  artikelPrijzen_.Clear();
  // The hash still points at the prices just cleared. Invalidated, it makes GetArtikelPrijsById
  // search the list until the hash is built again.
  prijsHash_.Invalidate();
  LoadArtikelPrijzen();
}

// Drops all articles and reads them again while the groups stay. The links from prices and groups
// to the articles are cut first, then the list is emptied, and the optional reload of the prices
// comes at a moment when no article in the list points at them.
void TZylSessionCatalogus::ReinitArtikelGroepen(TBaseProgressInfo* progress, bool metPrijzen) {
  // Prices outlive their articles: they must not keep a freed owner.
  for (TArtikel* a : artikelen_) {
    // A price may have another article as its owner; that link is left alone.
    if (a->GetPrijs() != nullptr && a->GetPrijs()->GetOwner() == a) a->GetPrijs()->ClearOwner();
    if (a->GetArtikelGroep() != nullptr) a->GetArtikelGroep()->VerwijderArtikel(a);
  }
  artikelen_.Clear();
  InvalidateArtikelIndex();
  if (metPrijzen) ReloadArtikelPrijzen();
  if (progress != nullptr) progress->SetMessage("Opnieuw initialiseren artikelgroepen");
  ReloadArtikelen();
}

// ---- Hashes ----

void TZylSessionCatalogus::RebuildBewerkingBouwdeelHashes() {
  bewerkingHash_.Build(bewerkingen_, kKleineHashBuckets);
  bouwdeelHash_.Build(bouwdelen_, kKleineHashBuckets);
}

void TZylSessionCatalogus::RebuildArtikelIndex() {
  artikelHash_.Build(artikelen_, kGroteHashBuckets);
}

// ---- Look-ups ----

Tondergrond* TZylSessionCatalogus::GetOndergrondById(int id) {
  return FindInList<Tondergrond>(ondergronden_, id);
}

TBouwDeelSoort* TZylSessionCatalogus::GetBouwDeelSoortById(int id) {
  ZYL_ASSERT(id != -1, "bouwdeelsoort zonder id");
  return FindInList<TBouwDeelSoort>(bouwdeelSoorten_, id);
}

TBouwdeelSubtype* TZylSessionCatalogus::GetBouwdeelSubtypeById(int id) {
  return FindInList<TBouwdeelSubtype>(bouwdeelSubtypes_, id);
}

TGlans* TZylSessionCatalogus::GetGlansById(int id) {
  return FindInList<TGlans>(glansen_, id);
}

TUnit* TZylSessionCatalogus::GetEenheidById(int id) {
  return id < 0 ? nullptr : unitHandler_->GetById(id);
}

TUnit* TZylSessionCatalogus::FindEenheidByName(const std::string& name) {
  for (int i = 0; i < unitHandler_->UnitCount(); ++i)
    if (SameNameNl(unitHandler_->GetUnit(i)->GetName(), name)) return unitHandler_->GetUnit(i);
  return nullptr;
}

std::string TZylSessionCatalogus::GetStandaardLengteEenheidNaam() {
  TUnit* unit = GetStandaardLengteEenheid();
  return unit != nullptr ? unit->GetName() : std::string();
}

TBewerkingSubtype* TZylSessionCatalogus::GetBewerkingSubtypeById(int id) {
  return FindInList<TBewerkingSubtype>(bewerkingSubtypes_, id);
}

TBewerkingSoort* TZylSessionCatalogus::GetBewerkingSoortById(int id) {
  return FindInList<TBewerkingSoort>(bewerkingSoorten_, id);
}

TBewerking* TZylSessionCatalogus::GetBewerkingById(int id) {
  if (id < 0) return nullptr;
  // Falls back on the list search until the hash is built. After that a miss in the hash is final,
  // so an item added to the list later stays unknown until RebuildBewerkingBouwdeelHashes runs
  // again. GetBouwdeelById works the same way.
  if (!bewerkingHash_.IsBuilt()) return FindInList<TBewerking>(bewerkingen_, id);
  return static_cast<TBewerking*>(bewerkingHash_.FindById(id));
}

TBouwdeel* TZylSessionCatalogus::GetBouwdeelById(int id) {
  if (id < 0) return nullptr;
  if (!bouwdeelHash_.IsBuilt()) return FindInList<TBouwdeel>(bouwdelen_, id);
  return static_cast<TBouwdeel*>(bouwdeelHash_.FindById(id));
}

TFormule* TZylSessionCatalogus::GetFormuleById(int id) {
  return FindInList<TFormule>(formules_, id);
}

Thoutzwaarte* TZylSessionCatalogus::GetHoutzwaarteById(int id) {
  return FindInList<Thoutzwaarte>(houtzwaartes_, id);
}

void TZylSessionCatalogus::SaveGlansen() {
  for (TGlans* glans : glansen_)
    glans->update();
}

void TZylSessionCatalogus::SaveHoutzwaartes() {
  for (Thoutzwaarte* houtzwaarte : houtzwaartes_)
    houtzwaarte->update();
}

TIsolatieKlasse* TZylSessionCatalogus::GetIsolatieKlasseById(int id) {
  return FindInList<TIsolatieKlasse>(isolatieKlassen_, id);
}

TVerpakkingSoort* TZylSessionCatalogus::GetVerpakkingSoortById(int id) {
  return FindInList<TVerpakkingSoort>(verpakkingSoorten_, id);
}

// Adds to the caller's list without emptying it. The comparison is by pointer, so a null soort
// collects the items that have none.
void TZylSessionCatalogus::GetBewerkingenVanSoort(const TBewerkingSoort* soort,
                                                  TBewerkingList& list) {
  for (TBewerking* b : bewerkingen_)
    if (b->GetBewerkingSoort() == soort) list.Add(b);
}

void TZylSessionCatalogus::GetBouwdelenVanOndergrond(const Tondergrond* ondergrond,
                                                     TBouwdeelList& list) {
  for (TBouwdeel* b : bouwdelen_)
    if (b->GetOndergrond() == ondergrond) list.Add(b);
}

// ---- Articles and prices ----

void TZylSessionCatalogus::GetGlasRuiten(TRuitList& list) {
  if (!glasInfoGelezen_) {
    // Set before the load, so a later call doesn't ask again, even when the data layer is of
    // another kind or the load throws.
    glasInfoGelezen_ = true;
    if (auto* data = dynamic_cast<TKluisData*>(gDataStores.objects))
      data->LoadAllGlasInfo(0, 100, {});
  }
  for (TArtikel* artikel : artikelen_)
    if (auto* ruit = dynamic_cast<TRuit*>(artikel)) list.Add(ruit);
}

TArtikel* TZylSessionCatalogus::GetArtikelById(int id) {
  if (id < 0) return nullptr;
  if (!artikelHash_.IsBuilt()) return FindInList<TArtikel>(artikelen_, id);
  return static_cast<TArtikel*>(artikelHash_.FindById(id));
}

TArtikel* TZylSessionCatalogus::FindArtikelByName(const std::string& name) {
  return static_cast<TArtikel*>(artikelen_.FindByName(name));
}

// Puts the article in its group, when there is one, and in the session. For a series of additions
// pass rebuild as false: a rebuild takes in the whole list, while an invalid index just sends
// look-ups to the list until RebuildArtikelIndex is called.
void TZylSessionCatalogus::AddArtikel(TArtikel* artikel, TArtikelGroep* groep, bool rebuild) {
  ZYL_ASSERT(artikel != nullptr && artikel->GetID() >= 0, "artikel zonder id in de sessie");
  if (groep != nullptr) groep->AddArtikel(artikel);
  artikelen_.Add(artikel);
  if (rebuild)
    RebuildArtikelIndex();
  else
    InvalidateArtikelIndex();
}

TArtikelPrijs* TZylSessionCatalogus::GetArtikelPrijsById(int id) {
  if (id < 0) return nullptr;
  if (!prijsHash_.IsBuilt()) return FindInList<TArtikelPrijs>(artikelPrijzen_, id);
  return static_cast<TArtikelPrijs*>(prijsHash_.FindById(id));
}

void TZylSessionCatalogus::AddArtikelPrijs(TArtikelPrijs* prijs) {
  artikelPrijzen_.Add(prijs);
  RebuildPrijsHash();
}

// Null is accepted because RemoveArtikelFromSession passes whatever GetPrijs gives. A price that
// isn't the user's own stays in store and session unless IsInvoerModus holds.
void TZylSessionCatalogus::RemoveArtikelPrijs(TArtikelPrijs* prijs) {
  if (prijs == nullptr) return;
  if (prijs->GetOrigin() != OriginGebruiker && !IsInvoerModus()) return;
  // The store comes first because it still needs the object, and an exception there leaves the
  // list complete. A price with a negative id skips the store.
  if (prijs->GetID() >= 0) CatalogueStore().DeleteArtikelPrijs(*prijs, CatalogueOf(*prijs));
  artikelPrijzen_.Remove(prijs);
  RebuildPrijsHash();
}

TArtikelGroep* TZylSessionCatalogus::GetArtikelGroepById(int id) {
  return FindInList<TArtikelGroep>(artikelGroepen_, id);
}

THoofdArtikelGroep* TZylSessionCatalogus::GetHoofdArtikelGroepById(int id) {
  return FindInList<THoofdArtikelGroep>(hoofdArtikelGroepen_, id);
}

void TZylSessionCatalogus::GetArtikelGroepenVanHoofdgroep(const THoofdArtikelGroep* hoofdgroep,
                                                          TArtikelGroepList& list) {
  for (TArtikelGroep* g : artikelGroepen_)
    if (g->GetHoofdArtikelGroep() == hoofdgroep) list.Add(g);
}

void TZylSessionCatalogus::GetArtikelenVanProducent(Tproducent* producent, bool alleenZichtbaar,
                                                    TArtikelList& list) {
  for (TArtikel* a : artikelen_)
    if (a->GetProducent() == producent && (!alleenZichtbaar || a->IsVisible())) list.Add(a);
}

void TZylSessionCatalogus::GetAllArtikelen(TArtikelList& list) {
  for (TArtikel* a : artikelen_)
    list.Add(a);
}

// ---- Systems, producers, staff, customers ----

TSysteem* TZylSessionCatalogus::FindSysteemByCode(const std::string& code) {
  // Just the wanted code is normalised. The stored code is compared as it is, so a system is found
  // when its own code is already trimmed and in capitals.
  const std::string wanted = TrimUpper(code);
  for (TSysteem* s : systemen_)
    if (s->GetCode() == wanted) return s;
  return nullptr;
}

TSysteem* TZylSessionCatalogus::GetSysteemById(int id) {
  return FindInList<TSysteem>(systemen_, id);
}

void TZylSessionCatalogus::AddSysteem(TSysteem* systeem) {
  systemen_.Add(systeem);
  systeem->SetOwner(this);
}

void TZylSessionCatalogus::RemoveSysteem(TSysteem* systeem) {
  if (systeem->GetID() >= 0) CatalogueStore().DeleteSysteem(*systeem);
  systemen_.Remove(systeem);
}

Tproducent* TZylSessionCatalogus::GetProducentById(int id) {
  return FindInList<Tproducent>(producenten_, id);
}

void TZylSessionCatalogus::AddProducent(Tproducent* producent) {
  ZYL_ASSERT(producent != nullptr && producent->GetID() > 0, "producent zonder id in de sessie");
  producenten_.Add(producent);
}

void TZylSessionCatalogus::GetProducenten(TProducentList& list, bool all) {
  for (Tproducent* p : producenten_)
    if (all || p->IsVisible()) list.Add(p);
}

Tpersoneel* TZylSessionCatalogus::GetPersoneelById(int id) {
  return FindInList<Tpersoneel>(personeel_, id);
}

void TZylSessionCatalogus::DeletePersoneel(Tpersoneel* p) {
  if (p == nullptr || personeel_.IndexOf(p) < 0) {
    ShowMessageFmtBeep("Kan personeel met id:  %d niet vinden", p != nullptr ? p->GetID() : -1);
    return;
  }
  RelationStore().DeletePersoneel(*p);
  personeel_.Remove(p);
}

TKlant* TZylSessionCatalogus::GetKlantById(int id) {
  return FindInList<TKlant>(klanten_, id);
}

// ---- VAT ----

TBTW* TZylSessionCatalogus::GetStandaardBtw() {
  // The stored id wins as long as a value in the list has it. Otherwise a replacement is chosen,
  // stored and reported, so this getter can write a setting and show a message.
  const int id = settings_.GetInt32(settingsoffset::StandaardBtwId);
  for (TBTW* b : btw_)
    if (b->GetID() == id) return b;
  if (btw_.Count() == 0) {
    ShowMessageBeep("Er zijn geen btwWaardes vul ze eerst in bij instellingen");
    return nullptr;
  }
  // In the order of their percentages the first value is 0 % when there is
  // one: reverse charge, which would leave the VAT off every invoice of a new
  // project. The first value that charges VAT is taken instead; 0 % only when
  // there is nothing else.
  TBTW* first = btw_.Get(0);
  // Relies on the list being in rising order, which AddBtw restores with Sort. With 0, 6 and 19
  // the loop stops at 6; with 0 alone, first keeps its starting value.
  for (TBTW* b : btw_)
    if (b->GetPercentage() > 0) {
      first = b;
      break;
    }
  settings_.SetInt32(settingsoffset::StandaardBtwId, first->GetID());
  ShowMessageBeep("Kan de goed btw-waarde niet vinden. Het programma neemt: " +
                  first->GetPercentageTekst());
  return first;
}

TMoney TZylSessionCatalogus::GetBtwPercentage() {
  TBTW* btw = GetStandaardBtw();
  // Percentages are scaled by MoneyScale, so 19 % is written as 19 * MoneyScale. It is the answer
  // when the VAT list is empty.
  return btw != nullptr ? btw->GetPercentage() : 19 * MoneyScale;
}

void TZylSessionCatalogus::SetStandaardBtw(TBTW* btw) {
  if (btw == nullptr || btw_.IndexOf(btw) < 0) throw EZylException("Onbekende BTW-waarde");
  settings_.SetInt32(settingsoffset::StandaardBtwId, btw->GetID());
}

void TZylSessionCatalogus::AddBtw(TBTW* btw) {
  // A value already in the list is not saved again, but the sort below still runs and puts a
  // changed percentage in its place.
  if (btw_.IndexOf(btw) < 0) {
    RelationStore().SaveNewBtw(*btw);
    btw_.Add(btw);
  }
  btw_.Sort();
}

void TZylSessionCatalogus::DeleteBtw(TBTW* btw) {
  if (btw == nullptr || btw_.IndexOf(btw) < 0)
    throw EZylException(
        Format("kan btw: %s niet wissen", btw != nullptr ? btw->GetPercentageTekst() : ""));
  if (btw->GetID() < 0) return;
  // Store first: an exception there leaves the list complete. If this was the default, the setting
  // keeps its id and the next GetStandaardBtw picks another value.
  RelationStore().DeleteBtw(*btw);
  btw_.Remove(btw);
}

// ---- Deleting ----

void TZylSessionCatalogus::RemoveArtikelFromSession(TArtikel* artikel) {
  // The price goes first, while the article can still be asked for it. This also happens for an
  // article that is not in the session's list, for which the method ends at the next line.
  RemoveArtikelPrijs(artikel->GetPrijs());
  if (artikelen_.IndexOf(artikel) < 0) return;
  if (artikel->GetArtikelGroep() != nullptr) artikel->GetArtikelGroep()->VerwijderArtikel(artikel);
  artikelen_.Remove(artikel);
}

// Returns 1 when the article is deleted and 2 when it is merely hidden. In input mode it is
// deleted from zyl1, and a user article from zyl2 as well. Otherwise a user article goes from
// zyl2, and an article of the program catalogue is kept but made invisible. In all these cases it
// leaves the profiles first.
int TZylSessionCatalogus::DeleteArtikel(TArtikel* artikel, bool rebuild) {
  profielen_->VerwijderArtikelUitProfielen(artikel);
  int answer = 1;
  if (IsInvoerModus()) {
    CatalogueStore().DeleteArtikel(*artikel, 0);
    if (artikel->GetOrigin() == OriginGebruiker) CatalogueStore().DeleteArtikel(*artikel, 1);
    RemoveArtikelFromSession(artikel);
  } else if (artikel->IsUserItem()) {
    CatalogueStore().DeleteArtikel(*artikel, 1);
    RemoveArtikelFromSession(artikel);
  } else {
    artikel->Hide();
    artikel->update();
    answer = 2;
  }
  // Needed because the hash may still hold the removed article. With rebuild false, as suits a
  // series of deletions, look-ups use the list until the next rebuild.
  if (rebuild)
    RebuildArtikelIndex();
  else
    InvalidateArtikelIndex();
  return answer;
}

void TZylSessionCatalogus::RemoveProducent(Tproducent& producent) {
  ZYL_ASSERT(producenten_.IndexOf(&producent) >= 0, "onbekende producent");
  if (gSessionUI != nullptr) gSessionUI->BeginBusy();
  // The guard ends the busy state on every way out, also when the store throws.
  auto klaar = platform::OnExit([] {
    if (gSessionUI != nullptr) gSessionUI->EndBusy();
  });
  if (producent.IsUserItem()) {
    CatalogueStore().DeleteProducent(producent);
    producenten_.Remove(&producent);
  } else {
    // Hidden instead of deleted: the producer stays in the list, so GetProducentById still finds
    // it, while GetProducenten leaves it out unless all is set.
    producent.SetVisible(false);
    producent.update();
  }
}
