// Hours worked: the rows, their grouping per period, and the day, week and
// month entries with their look-ups and sorts.
#include "classes/gewerktU.h"

#include <cmath>

#include "All/zylText.h"
#include "classes/ports/consumptionStore.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"
#include "classes/yearMonthWeek.h"

namespace {

// Staff members by name without regard to case.
int CompareNamen(const Tpersoneel* a, const Tpersoneel* b) {
  return CompareTextCallback(NameOrUndefined(a), NameOrUndefined(b));
}

// Gives -1, 0 or 1. Subtracting the values themselves could overflow: for 3 and 5 this is 0 - 1 =
// -1.
int CompareInts(int a, int b) {
  return (a > b) - (a < b);
}

// Works for every list whose entries have GetUren. The sum is in whole fixed-point units, so
// adding loses nothing; an empty list gives 0.
template <class T>
TUren SomUren(const T& list) {
  TUren sum = 0;
  for (auto* entry : list)
    sum += entry->GetUren();
  return sum;
}

// The ISO week of a date and its year; 0, 0 for a date without one.
int IsoWeek(TDateTime date, int& jaar) {
  jaar = 0;
  try {
    return WeekNumber(date, jaar);
  } catch (const EConvertError&) {
    // WeekNumber gets jaar by reference and may have written to it before throwing, so it is
    // cleared again.
    jaar = 0;
    return 0;
  }
}

// Part 0 is the year, any other value the month. A date that can't be decoded gives 0 for both.
int DatumDeel(TDateTime date, int part) {
  int y = 0, m = 0, d = 0;
  if (!TryDecodeDate(date, y, m, d)) return 0;
  return part == 0 ? y : m;
}

}  // namespace

// Rounds to the nearest unit on each call: 90 minutes is 15000, 20 minutes is 3333. Three separate
// conversions of 20 minutes therefore add up to 9999, while 60 minutes at once gives 10000.
TUren MinutenNaarUren(double minutes) {
  return std::llround(minutes * UrenScale / 60);
}

std::string UrenTekst(TUren uren) {
  return HoursToHMText(static_cast<double>(uren) / UrenScale);
}

// ---- TGewerkt ----

TGewerkt::TGewerkt(Tpersoneel* personeel, TProject* project, TDateTime datum, TUren uren,
                   TMoney uurloonVerkoop)
    : personeel_(personeel),
      project_(project),
      datum_(datum),
      uren_(uren),
      uurloonVerkoop_(uurloonVerkoop) {}

int TGewerkt::GetJaar() const {
  return DatumDeel(datum_, 0);
}

int TGewerkt::GetMaand() const {
  return DatumDeel(datum_, 1);
}

// The number alone doesn't identify a week; compare it together with GetWeekJaar, not with
// GetJaar.
int TGewerkt::GetWeek() const {
  int jaar;
  return IsoWeek(datum_, jaar);
}

int TGewerkt::GetWeekJaar() const {
  int jaar;
  // Called for the year it writes to jaar; the week number is dropped. Around New Year this year
  // can differ from GetJaar by one.
  IsoWeek(datum_, jaar);
  return jaar;
}

void TGewerkt::Assign(const TIDObject* other) {
  TIDObject::Assign(other);
  const auto* src = dynamic_cast<const TGewerkt*>(other);
  // An object of another class has by now passed on its id-object state; the fields of this class
  // then keep their values.
  if (src == nullptr) return;
  personeel_ = src->personeel_;
  project_ = src->project_;
  datum_ = src->datum_;
  uren_ = src->uren_;
}

// ---- TGewerktList ----

TUren TGewerktList::GetTotaalUren() const {
  return SomUren(*this);
}

// Only the name is compared, so the rows of two members with the same name are mixed by date.
void TGewerktList::Sorteer() {
  Sort([](TGewerkt* a, TGewerkt* b) {
    const int byName = CompareNamen(a->GetPersoneel(), b->GetPersoneel());
    return byName != 0 ? byName : CompareDays(a->GetDatum(), b->GetDatum());
  });
}

TGewerktListO::TGewerktListO() {
  SetOwnsItem(true);
}

TGewerktListO::~TGewerktListO() {
  // The rows refer to the projects: they go first.
  Clear();
}

void TGewerktListO::LaadProjecten() {
  if (projectenGeladen_) return;
  projectenGeladen_ = true;
  projecten_ = std::make_unique<TProjectListO>();
  ConsumptionStore().LoadUrenProjecten(*projecten_);
}

// Loads the projects on first use, so no earlier LaadProjecten call is needed. The project belongs
// to projecten_ and must not be used after this list is gone.
TProject* TGewerktListO::GetProject(int id) {
  LaadProjecten();
  return static_cast<TProject*>(projecten_->FindByID(id));
}

// ---- TGroupByPersProjTijdVak ----

void TGroupByPersProjTijdVak::SetPeriode(int periode) {
  // Entries already added were summed under the old period and can't be split again.
  ZYL_ASSERT(IsEmpty(), "de periode van een gevulde urenlijst kan niet meer wijzigen");
  periode_ = periode;
}

// Searches the whole list from the start. Members and projects match by pointer, so two objects
// with the same id count as different. Every period other than 0 and 1 is compared by month. Rows
// without a valid date all have period 0 of year 0 and so match each other.
TGewerkt* TGroupByPersProjTijdVak::FindZelfdePeriode(const TGewerkt* rij) const {
  if (periode_ == 0) return nullptr;
  for (TGewerkt* entry : *this) {
    if (entry->GetPersoneel() != rij->GetPersoneel() || entry->GetProject() != rij->GetProject())
      continue;
    // A week is an ISO week with its own year: the last days of December
    // can belong to week 1 of the next year.
    const bool zelfde =
        periode_ == 1
            ? entry->GetWeek() == rij->GetWeek() && entry->GetWeekJaar() == rij->GetWeekJaar()
            : entry->GetMaand() == rij->GetMaand() && entry->GetJaar() == rij->GetJaar();
    if (zelfde) return entry;
  }
  return nullptr;
}

// With period 1, rows of 15000 and 20000 for the same member, project and week become one entry of
// 35000. That entry keeps the date of the first row added, and Sorteer orders by it.
void TGroupByPersProjTijdVak::AddRij(TGewerkt* rij) {
  // Sorteer reads the project's code without a null check, so no row without a project may enter.
  ZYL_ASSERT(rij != nullptr && rij->GetProject() != nullptr, "urenregel zonder project");
  ZYL_ASSERT(rij->GetPersoneel() != nullptr, "urenregel zonder personeelslid");
  if (TGewerkt* entry = FindZelfdePeriode(rij)) {
    entry->AddUren(rij->GetUren());
    return;
  }
  // The copy made below has no other owner; a list that doesn't own its entries would leak it.
  ZYL_ASSERT(OwnsItem(), "groeperen vraagt een lijst die zijn regels bezit");
  // A copy, because later AddUren calls would otherwise change the caller's row. release() hands
  // it from the smart pointer to the list.
  auto* kopie = static_cast<TGewerkt*>(rij->Clone().release());
  // Later rows are matched on these fields, so a copy that differs in them would start a second
  // entry for the same group.
  ZYL_ASSERT(kopie->GetJaar() == rij->GetJaar() && kopie->GetPersoneel() == rij->GetPersoneel() &&
                 kopie->GetProject() == rij->GetProject(),
             "de kopie van een urenregel wijkt af");
  Add(kopie);
}

void TGroupByPersProjTijdVak::Sorteer() {
  Sort([](TGewerkt* a, TGewerkt* b) {
    // The arguments are swapped to put the latest date first.
    const int byDate = CompareDays(b->GetDatum(), a->GetDatum());
    if (byDate != 0) return byDate;
    const int byName = CompareNamen(a->GetPersoneel(), b->GetPersoneel());
    if (byName != 0) return byName;
    return CompareTextCallback(a->GetProject()->GetCode(), b->GetProject()->GetCode());
  });
}

// ---- TGewerktDag ----

TGewerktDag::TGewerktDag(Tpersoneel* personeel, TUren uren, TMoney uurloonInkoop,
                         TMoney uurloonVerkoop, TDateTime datum)
    : personeel_(personeel), uren_(uren), uurloon_{uurloonInkoop, uurloonVerkoop}, datum_(datum) {}

// Kind 0 is the purchase rate and 1 the sales rate, the order in which the constructor fills the
// array.
TMoney TGewerktDag::GetUurloon(int kind) const {
  ZYL_ASSERT(kind == 0 || kind == 1, "ongeldige prijssoort");
  return uurloon_[kind];
}

// The hours carry a factor UrenScale that has to be divided out again: 15000 (1.5 hours) at a rate
// of 40.00 costs 60.00.
TMoney TGewerktDag::GetKosten(int kind) const {
  return ScaleMoney(UrenScale, static_cast<double>(uren_), GetUurloon(kind));
}

void TGewerktDagList::Sorteer() {
  Sort([](TGewerktDag* a, TGewerktDag* b) {
    const int byName = CompareNamen(a->GetPersoneel(), b->GetPersoneel());
    return byName != 0 ? byName : CompareDays(a->GetDatum(), b->GetDatum());
  });
}

TUren TGewerktDagList::GetTotaalUren() const {
  return SomUren(*this);
}

TGewerktDag* TGewerktDagListO::Find(const Tpersoneel* personeel, TMoney uurloonVerkoop,
                                    TDateTime datum) const {
  // The purchase rate takes no part in the match: hours added to the day found are costed at the
  // purchase rate that day already has.
  for (TGewerktDag* dag : *this)
    if (dag->GetPersoneel() == personeel && SameDay(dag->GetDatum(), datum) &&
        dag->GetUurloon(1) == uurloonVerkoop)
      return dag;
  return nullptr;
}

void TGewerktDagListO::SorteerOpDatum() {
  Sort([](TGewerktDag* a, TGewerktDag* b) {
    const int byDate = CompareDays(a->GetDatum(), b->GetDatum());
    return byDate != 0 ? byDate : CompareNamen(a->GetPersoneel(), b->GetPersoneel());
  });
}

TGewerktDagOms* TGewerktDagOmsList::Find(const Tpersoneel* personeel,
                                         const std::string& omschrijving, TMoney uurloonVerkoop,
                                         TDateTime datum) const {
  for (TGewerktDagOms* dag : *this)
    if (dag->GetPersoneel() == personeel && dag->GetOmschrijving() == omschrijving &&
        SameDay(dag->GetDatum(), datum) && dag->GetUurloon(1) == uurloonVerkoop)
      return dag;
  return nullptr;
}

// ---- Weeks and months ----

template <class T>
T* TGewerktPeriodeListOf<T>::Find(const Tpersoneel* personeel, int jaar, int nummer) const {
  // Pass the ISO week's own year for weeks; with the calendar year an entry around New Year can be
  // missed.
  for (T* entry : *this)
    if (entry->GetPersoneel() == personeel && entry->GetJaar() == jaar &&
        entry->GetNummer() == nummer)
      return entry;
  return nullptr;
}

template <class T>
void TGewerktPeriodeListOf<T>::Sorteer() {
  // The year goes before the number, so week 52 of one year precedes week 1 of the next. The base
  // class depends on T, hence this-> to reach its Sort.
  this->Sort([](T* a, T* b) {
    if (a->GetJaar() != b->GetJaar()) return CompareInts(a->GetJaar(), b->GetJaar());
    if (a->GetNummer() != b->GetNummer()) return CompareInts(a->GetNummer(), b->GetNummer());
    return CompareNamen(a->GetPersoneel(), b->GetPersoneel());
  });
}

template <class T>
TUren TGewerktPeriodeListOf<T>::GetTotaalUren() const {
  return SomUren(*this);
}

// The member templates are defined in this source file and declared extern in the header. A list
// of another period type needs its own instantiation here, or it won't link.
template class TGewerktPeriodeListOf<TGewerktWeek>;
template class TGewerktPeriodeListOf<TGewerktMaand>;

void TGewerktMaandList::VulJaarMaanden(TYearMonthList& list) const {
  // Several members can have an entry for the same month; AddUnique keeps that month single. The
  // casts lose nothing, as the entry stores both values as uint16_t.
  for (TGewerktMaand* entry : *this)
    list.AddUnique(static_cast<uint16_t>(entry->GetJaar()),
                   static_cast<uint16_t>(entry->GetMaand()));
}
