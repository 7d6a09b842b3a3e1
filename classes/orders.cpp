// The consumption handlers: membership, reading and saving, totals, the
// aggregations per period and article, and visits.
#include "classes/orders.h"

#include "classes/btwU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/gewerktU.h"
#include "classes/ports/consumptionStore.h"
#include "classes/verbruikU.h"
#include "classes/visitorU.h"
#include "classes/yearMonthWeek.h"

// The three child groups set up here are 0 staff hours, 1 articles and 2 general costs.
// GetVerbruikGroep, ChildListClass and the casts in the getters and aggregations all depend on
// these numbers, so a change of order or count has to be made in all of them together.
TBaseVerbruikHandler::TBaseVerbruikHandler(int id, TProject* project) : TProjectPart(id, true) {
  SetChildGroupCount(3);
  SetOwner(project);
}

// Null for a group outside 0 to 2. The owning and the plain list class hold the same base type, so
// the lists do not guard a group's class: that rests on GetVerbruikGroep choosing the group at
// AddVerbruik.
TClass TBaseVerbruikHandler::ChildListClass(int group, bool owning) const {
  if (group < 0 || group > 2) return nullptr;
  return owning ? TBaseVerbruikListO::StaticClass() : TBaseVerbruikList::StaticClass();
}

// ---- Reading, saving, removing ----

void TBaseVerbruikHandler::WisVerbruik() {
  // Bookings that an invoice keeps to save go away with the groups.
  if (TProject* project = GetProject())
    if (TFactuurHandler* facturen = project->FindFactuurHandler()) facturen->VergeetBoekingen();
  // Goes through the child groups directly, not through Groep, which would first read the bookings
  // that are about to be dropped.
  for (int g = 0; g < ChildGroupCount(); ++g)
    ClearChildGroup(g);
  // With the flag left on, load would return at once and the handler would stay empty instead of
  // being read again at the next use.
  SetOpened(false);
  SetLoaded(false);
}

// Does nothing when already opened, without a project, or for a project with ID -1, which has no
// rows to read. In that last case the handler stays unopened and the getters work on the bookings
// in memory.
void TBaseVerbruikHandler::load() {
  TProject* project = GetProject();
  if (IsOpened() || project == nullptr || project->GetID() == -1) return;
  // Set before the reading, because load can be entered again from inside: StoreTotalsInProject
  // asks for totals, these go through Groep, and Groep calls load. The flag makes that inner call
  // return at once.
  SetOpened(true);
  ConsumptionStore().LoadVerbruikPersoneel(*this);
  ConsumptionStore().LoadVerbruikArtikelen(*this);
  ConsumptionStore().LoadVerbruikAlgemeen(*this);
  TProjectPart::load();
  StoreTotalsInProject();
}

void TBaseVerbruikHandler::update() {
  TProject* project = GetProject();
  if (project == nullptr) return;
  // A handler of an unstored project was never opened, yet its new bookings
  // are kept like those of a quotation.
  bool wijzigingen = IsOpened();
  // New or removed bookings in one of the groups are enough to save. An opened handler goes on to
  // save without this test, so edits to existing bookings do not depend on the queues.
  for (int g = 0; g < ChildGroupCount(); ++g)
    wijzigingen = wijzigingen || HasNewChildren(g) || HasRemovedChildren(g);
  if (!wijzigingen) return;
  if (project->GetID() == -1) {
    // The project goes first, so that it has its ID by the time the bookings are saved. Once it
    // has one, load would no longer stop at the -1 test, hence the opened flag right after:
    // reading then would bring in bookings the handler already holds.
    project->update();
    // Everything the project has is in memory: nothing is to be read.
    SetOpened(true);
  }
  SaveAllChildGroups();
  TProjectPart::update();
  // Last, after the bookings themselves are saved: it concerns the amounts that
  // StoreTotalsInProject put in the project.
  project->UpdateVerbruikBedragen();
}

void TBaseVerbruikHandler::RemoveDB() {
  TProject* project = GetProject();
  // The kind from GetSoort limits the deletion to this handler: 1 for the work order, 2 for the
  // extra work. A project with ID -1 has no rows, but its groups are still emptied below.
  if (project != nullptr && project->GetID() != -1)
    ConsumptionStore().DeleteVerbruikVanHandler(*project, GetSoort());
  if (project != nullptr)
    if (TFactuurHandler* facturen = project->FindFactuurHandler()) facturen->VergeetBoekingen();
  // Comes after VergeetBoekingen, so that the invoices hold no bookings of a group being emptied.
  // Unlike WisVerbruik this leaves the opened flag as it was.
  for (int g = 0; g < ChildGroupCount(); ++g)
    ClearChildGroup(g);
}

// ---- Membership ----

int TBaseVerbruikHandler::GetVerbruikGroep(const TBaseVerbruik* verbruik) {
  ZYL_ASSERT(verbruik != nullptr, "GetVerbruikGroep zonder verbruik");
  if (Is<TVerbruikPersoneel>(verbruik)) return 0;
  if (Is<TVerbruikArtikel>(verbruik)) return 1;
  if (Is<TVerbruikAlgemeen>(verbruik)) return 2;
  return -1;
}

// The booking is placed first and the totals are stored after it, so they include it. For a stored
// project whose bookings were not read yet, working out the totals also triggers that reading.
void TBaseVerbruikHandler::AddVerbruik(TBaseVerbruik* verbruik, bool queueInsert) {
  ZYL_ASSERT(verbruik != nullptr, "AddVerbruik zonder verbruik");
  AddChild(GetVerbruikGroep(verbruik), verbruik, queueInsert);
  // The handler must be the owner, since a booking finds its way to the handler and its project
  // through its owner.
  ZYL_ASSERT(verbruik->GetOwner() == this, "het verbruik hoort na toevoegen niet bij de handler");
  StoreTotalsInProject();
}

// The invoices let go of the booking while it is still in its group; after RemoveChild the pointer
// may no longer be used. The totals follow last, so they leave the booking out.
void TBaseVerbruikHandler::VerwijderVerbruik(TBaseVerbruik* verbruik, bool queueDelete) {
  ZYL_ASSERT(verbruik != nullptr, "VerwijderVerbruik zonder verbruik");
  if (TProject* project = GetProject())
    if (TFactuurHandler* facturen = project->FindFactuurHandler())
      facturen->VergeetBoeking(verbruik);
  RemoveChild(GetVerbruikGroep(verbruik), verbruik, queueDelete);
  StoreTotalsInProject();
}

// BeginUpdate and EndUpdate must come in pairs. With two nested brackets the inner end brings the
// depth from 2 to 1 and stores nothing; the outer end brings it to 0 and stores the totals.
void TBaseVerbruikHandler::EndUpdate() {
  if (--updateDepth_ == 0) StoreTotalsInProject();
}

// The common entry to the bookings for the getters, lists, totals and aggregations of this class:
// load runs first, so none of them needs to call it. After the first reading that call returns at
// once. The list stays the handler's.
TBaseVerbruikList* TBaseVerbruikHandler::Groep(int group) {
  load();
  return static_cast<TBaseVerbruikList*>(GetChildList(group));
}

TVerbruikPersoneel* TBaseVerbruikHandler::GetVerbruikPersoneel(int i) {
  return static_cast<TVerbruikPersoneel*>(Groep(0)->Get(i));
}

int TBaseVerbruikHandler::AantalVerbruikPersoneel() {
  return Groep(0)->Count();
}

TVerbruikArtikel* TBaseVerbruikHandler::GetVerbruikArtikel(int i) {
  return static_cast<TVerbruikArtikel*>(Groep(1)->Get(i));
}

int TBaseVerbruikHandler::AantalVerbruikArtikel() {
  return Groep(1)->Count();
}

TVerbruikAlgemeen* TBaseVerbruikHandler::GetVerbruikAlgemeen(int i) {
  return static_cast<TVerbruikAlgemeen*>(Groep(2)->Get(i));
}

int TBaseVerbruikHandler::AantalVerbruikAlgemeen() {
  return Groep(2)->Count();
}

bool TBaseVerbruikHandler::HeeftVerbruikPersoneel() {
  return AantalVerbruikPersoneel() > 0;
}

bool TBaseVerbruikHandler::HeeftVerbruikArtikel() {
  return AantalVerbruikArtikel() > 0;
}

bool TBaseVerbruikHandler::HeeftVerbruikAlgemeen() {
  return AantalVerbruikAlgemeen() > 0;
}

// ---- Booking lists ----

void TBaseVerbruikHandler::GetVerbruikAlgemeenLijst(TBaseVerbruikList& list) {
  list.AddList(*Groep(2));
}

void TBaseVerbruikHandler::GetAlleVerbruik(TBaseVerbruikList& list) {
  for (int group : {2, 1, 0})
    list.AddList(*Groep(group));
}

std::unique_ptr<TBaseVerbruikList> TBaseVerbruikHandler::MaakVerbruikLijst() {
  auto list = std::make_unique<TBaseVerbruikList>();
  GetAlleVerbruik(*list);
  return list;
}

void TBaseVerbruikHandler::GetOngefactureerd(TBaseVerbruikList& list) {
  // Entries the caller already had in the list lie before start and are left alone. With 2 entries
  // present and 3 bookings added, the loop looks at indexes 4, 3 and 2.
  const int start = list.Count();
  GetAlleVerbruik(list);
  // Backwards, because a deletion shifts the later entries down; going forward would skip the
  // entry after each deleted one.
  for (int i = list.Count() - 1; i >= start; --i)
    if (list.Get(i)->IsGefactureerd()) list.Delete(i);
}

bool TBaseVerbruikHandler::HeeftOngefactureerd() {
  for (int group : {1, 0, 2})
    if (Groep(group)->HeeftOngefactureerd()) return true;
  return false;
}

void TBaseVerbruikHandler::GetVerbruikVanFactuur(TFactuur* factuur, TBaseVerbruikList* list) {
  ZYL_ASSERT(factuur != nullptr, "GetVerbruikVanFactuur zonder factuur");
  ZYL_ASSERT(list != nullptr, "GetVerbruikVanFactuur zonder lijst");
  // The loop below deletes entries from the list. A list that owns its items would free bookings
  // that still belong to the handler.
  ZYL_ASSERT(!list->OwnsItem(), "GetVerbruikVanFactuur met een lijst die zijn items bezit");
  const int start = list->Count();
  GetAlleVerbruik(*list);
  for (int i = list->Count() - 1; i >= start; --i)
    if (list->Get(i)->GetFactuur() != factuur) list->Delete(i);
}

void TBaseVerbruikHandler::VulJaarWeken(TYearWeekList& list) {
  for (int group : {1, 0, 2})
    Groep(group)->VulJaarWeken(list);
}

// ---- Totals ----

TMoney TBaseVerbruikHandler::GroepTotaal(int group, int kind) {
  TMoney sum = 0;
  // Rounding happens per booking, before the addition, so the total equals the sum of the amounts
  // as shown per line. Two bookings of 1.004 give 1.00 + 1.00 = 2.00, where rounding afterwards
  // would give 2.01.
  for (TBaseVerbruik* verbruik : *Groep(group))
    sum += RoundMoneyToCents(verbruik->GetTotaleKosten(kind));
  return sum;
}

TMoney TBaseVerbruikHandler::GetTotaalPersoneel(int kind) {
  return GroepTotaal(0, kind);
}

TMoney TBaseVerbruikHandler::GetTotaalArtikel(int kind) {
  return GroepTotaal(1, kind);
}

TMoney TBaseVerbruikHandler::GetTotaalAlgemeen(int kind) {
  return GroepTotaal(2, kind);
}

TMoney TBaseVerbruikHandler::GetTotaalKosten(int kind) {
  return GetTotaalPersoneel(kind) + GetTotaalArtikel(kind) + GetTotaalAlgemeen(kind);
}

TMoney TBaseVerbruikHandler::GetKorting() {
  TProject* project = GetProject();
  return project ? project->GetKorting() : 0;
}

TMoney TBaseVerbruikHandler::GetTotaalNaKorting(int kind) {
  TMoney total = GetTotaalKosten(kind);
  // The discount touches the sale total alone: 500.00 with a discount of 50.00 gives 450.00, while
  // the purchase total stays whole. Because kind is tested first, a purchase total also works
  // without a project; a sale total then runs into the assertion of IsProjectRegiewerk.
  if (kind == 1 && IsProjectRegiewerk()) total -= GetKorting();
  return total;
}

TMoney TBaseVerbruikHandler::GetBtwPercentage() {
  TProject* project = GetProject();
  return project ? project->GetBtwPerc() : 0;
}

TMoney TBaseVerbruikHandler::GetBtwBedrag(int kind) {
  // VAT is taken over the total as a whole, after the discount, and not summed per booking.
  return BtwBedrag(GetTotaalNaKorting(kind), GetBtwPercentage());
}

double TBaseVerbruikHandler::GetTotaalMinuten() {
  double sum = 0;
  for (TBaseVerbruik* verbruik : *Groep(0))
    sum += static_cast<TVerbruikPersoneel*>(verbruik)->GetTijd();
  return sum;
}

bool TBaseVerbruikHandler::IsProjectRegiewerk() {
  TProject* project = GetProject();
  ZYL_ASSERT(project != nullptr, "Kan project niet vinden voor verbruikhandler");
  return project->IsRegiewerk();
}

// ---- Aggregations ----

void TBaseVerbruikHandler::VulGewerktPerDag(TGewerktDagListO& list) {
  for (TBaseVerbruik* verbruik : *Groep(0)) {
    auto* uren = static_cast<TVerbruikPersoneel*>(verbruik);
    const TUren hours = MinutenNaarUren(uren->GetTijd());
    if (TGewerktDag* dag =
            list.Find(uren->GetPersoneel(), uren->GetKostenPerEenheid(1), uren->GetDatum()))
      dag->AddUren(hours);
    else
      list.Add(new TGewerktDag(uren->GetPersoneel(), hours, uren->GetKostenPerEenheid(0),
                               uren->GetKostenPerEenheid(1), uren->GetDatum()));
  }
}

void TBaseVerbruikHandler::VulGewerktPerWeek(TGewerktWeekListO& list) {
  for (TBaseVerbruik* verbruik : *Groep(0)) {
    auto* uren = static_cast<TVerbruikPersoneel*>(verbruik);
    const TUren hours = MinutenNaarUren(uren->GetTijd());
    // The week's own year, not the calendar year of the date: 30 December 2024 lies in ISO week 1
    // of 2025. With the calendar year those hours would land in week 1 of 2024.
    const int jaar = uren->GetWeekJaar();
    const int week = uren->GetWeek();
    if (TGewerktWeek* entry = list.Find(uren->GetPersoneel(), jaar, week))
      entry->AddUren(hours);
    else
      list.Add(
          new TGewerktWeek(uren->GetPersoneel(), hours, jaar, week, uren->GetKostenPerEenheid(0)));
  }
}

void TBaseVerbruikHandler::VulGewerktPerMaand(TGewerktMaandListO& list) {
  for (TBaseVerbruik* verbruik : *Groep(0)) {
    auto* uren = static_cast<TVerbruikPersoneel*>(verbruik);
    const TUren hours = MinutenNaarUren(uren->GetTijd());
    // Rates are no part of the key here. All hours of a person in the month come together, and the
    // entry carries the purchase rate of its first booking.
    if (TGewerktMaand* entry = list.Find(uren->GetPersoneel(), uren->GetJaar(), uren->GetMaand()))
      entry->AddUren(hours);
    else
      list.Add(new TGewerktMaand(uren->GetPersoneel(), hours, uren->GetJaar(), uren->GetMaand(),
                                 uren->GetKostenPerEenheid(0)));
  }
}

namespace {

// A new entry of an article list: the booking's quantity, article, colour
// number, both prices per unit and, when given, its description.
TVerbruikArtikel* NieuweArtikelRegel(const TVerbruikArtikel& verbruik, bool metOmschrijving) {
  // Built up field by field instead of cloned: the date and the invoice are not taken over, as one
  // entry can stand for bookings of several days.
  auto* regel = new TVerbruikArtikel();
  regel->SetAantal(verbruik.GetAantal());
  regel->SetArtikel(verbruik.GetArtikel());
  regel->SetKleurNr(verbruik.GetKleurNr());
  regel->SetKostenPerEenheid(0, verbruik.GetKostenPerEenheid(0));
  regel->SetKostenPerEenheid(1, verbruik.GetKostenPerEenheid(1));
  if (metOmschrijving) regel->SetOmschrijving(verbruik.GetOmschrijving());
  return regel;
}

}  // namespace

void TBaseVerbruikHandler::VulArtikelVerbruikTotalen(TVerbruikArtikelListO& list) {
  for (TBaseVerbruik* verbruik : *Groep(1)) {
    auto* artikel = static_cast<TVerbruikArtikel*>(verbruik);
    // The 1 compares on the sales price. Bookings of 3 and 5 pieces with the same sales price but
    // purchase prices of 2.00 and 2.50 become one entry of 8, with the 2.00 of the first.
    if (TVerbruikArtikel* entry = list.FindZelfde(artikel, 1))
      entry->SetAantal(entry->GetAantal() + artikel->GetAantal());
    else
      list.Add(NieuweArtikelRegel(*artikel, false));
  }
}

// Shared by the week and month variants, which differ in the period test they pass. The kind
// decides which price must be equal; a difference in the other price does not split an entry.
void TBaseVerbruikHandler::VulArtikelVerbruikPerPeriode(
    int kind, TVerbruikArtikelListO& list,
    const std::function<bool(const TBaseVerbruik*, const TBaseVerbruik*)>& zelfdePeriode) {
  for (TBaseVerbruik* verbruik : *Groep(1)) {
    auto* artikel = static_cast<TVerbruikArtikel*>(verbruik);
    bool matched = false;
    for (TVerbruikArtikel* entry : list)
      if (entry->GetArtikel() == artikel->GetArtikel() &&
          entry->GetKleurNr() == artikel->GetKleurNr() && zelfdePeriode(entry, artikel) &&
          entry->GetKostenPerEenheid(kind) == artikel->GetKostenPerEenheid(kind)) {
        entry->SetAantal(entry->GetAantal() + artikel->GetAantal());
        matched = true;
      }
    // A full copy, unlike NieuweArtikelRegel, because the period test compares later bookings with
    // the date of this entry. The list takes over ownership through release.
    if (!matched) list.Add(static_cast<TVerbruikArtikel*>(artikel->Clone().release()));
  }
}

void TBaseVerbruikHandler::VulArtikelVerbruikPerWeek(int kind, TVerbruikArtikelListO& list) {
  VulArtikelVerbruikPerPeriode(kind, list, [](const TBaseVerbruik* a, const TBaseVerbruik* b) {
    return a->InZelfdeWeek(b);
  });
}

void TBaseVerbruikHandler::VulArtikelVerbruikPerMaand(int kind, TVerbruikArtikelListO& list) {
  VulArtikelVerbruikPerPeriode(kind, list, [](const TBaseVerbruik* a, const TBaseVerbruik* b) {
    return a->InZelfdeMaand(b);
  });
}

// ---- TOrder ----

TMeerWerk* TOrder::GetMeerWerk() {
  TProject* project = GetProject();
  return project ? project->GetMeerWerk() : nullptr;
}

// Stores both kinds, each through GetTotaalNaKorting, so the project's sale amount already has the
// discount taken off. TVerbruikForFactuur overrides this with nothing, which keeps an invoice
// preview from overwriting the project's amounts.
void TOrder::StoreTotalsInProject() {
  TProject* project = GetProject();
  if (project == nullptr) return;
  for (int kind = 0; kind <= 1; ++kind)
    project->SetVerbruikBedrag(kind, GetTotaalNaKorting(kind));
}

// False means the visitor refused this node and nothing was visited. The bookings are not loaded
// here; a visitor that asks for them through the getters causes the reading.
bool TOrder::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitOrder(this);
  return true;
}

void TOrder::SetKorting(TMoney korting) {
  if (TProject* project = GetProject()) project->SetKorting(korting);
}

std::string TOrder::GetRedenKorting() {
  TProject* project = GetProject();
  return project ? project->GetRedenKorting() : "";
}

void TOrder::SetRedenKorting(const std::string& reden) {
  if (TProject* project = GetProject()) project->SetRedenKorting(reden);
}

// ---- TMeerWerk ----

bool TMeerWerk::IsRegiewerk() {
  TProject* project = GetProject();
  // Without a project the answer is true, where TOrder would run into an assertion. The flag asked
  // is that of the extra work, so it can differ from the project's own time-and-material flag.
  return project == nullptr || !project->GetMwAangenomen();
}

TOrder* TMeerWerk::GetOrder() {
  TProject* project = GetProject();
  return project ? project->GetOrder() : nullptr;
}

// Goes to the project's amounts for extra work, apart from those of TOrder, so the two handlers do
// not overwrite each other's totals.
void TMeerWerk::StoreTotalsInProject() {
  TProject* project = GetProject();
  if (project == nullptr) return;
  for (int kind = 0; kind <= 1; ++kind)
    project->SetMeerwerkBedrag(kind, true, GetTotaalNaKorting(kind));
}

bool TMeerWerk::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  // After the acceptance test, so a visitor that refuses the node costs no reading.
  LoadDeep();
  visitor.VisitMeerWerk(this);
  return true;
}

// ---- TVerbruikForFactuur ----

void TVerbruikForFactuur::VulGewerktPerDagOms(TGewerktDagOmsListO& list,
                                              const TVerbruikFilter& filter) {
  for (int i = 0; i < ChildCount(0); ++i) {
    auto* uren = static_cast<TVerbruikPersoneel*>(GetChild(0, i));
    // An empty filter converts to false, so the test is skipped and every staff booking takes
    // part.
    if (filter && !filter(uren)) continue;
    const TUren hours = MinutenNaarUren(uren->GetTijd());
    // The description is part of the key, beside the staff member, sales rate and day: two tasks
    // on one day stay separate entries, where VulGewerktPerDag would add them up.
    if (TGewerktDagOms* dag = list.Find(uren->GetPersoneel(), uren->GetOmschrijving(),
                                        uren->GetKostenPerEenheid(1), uren->GetDatum()))
      dag->AddUren(hours);
    else
      list.Add(new TGewerktDagOms(uren->GetPersoneel(), hours, uren->GetKostenPerEenheid(0),
                                  uren->GetKostenPerEenheid(1), uren->GetDatum(),
                                  uren->GetOmschrijving()));
  }
}

void TVerbruikForFactuur::VulArtikelVerbruik(TVerbruikArtikelListO& list,
                                             const TVerbruikFilter& filter) {
  for (int i = 0; i < ChildCount(1); ++i) {
    auto* artikel = static_cast<TVerbruikArtikel*>(GetChild(1, i));
    if (filter && !filter(artikel)) continue;
    // Equal articles with different descriptions stay apart here, which is why the new entry below
    // is made with its description: later bookings are compared with it.
    if (TVerbruikArtikel* entry =
            list.FindZelfdeMetOmschrijving(artikel, 1, artikel->GetOmschrijving()))
      entry->SetAantal(entry->GetAantal() + artikel->GetAantal());
    else
      list.Add(NieuweArtikelRegel(*artikel, true));
  }
}
