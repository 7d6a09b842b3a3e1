// Hours worked, gathered from the staff-hour bookings: rows per project and
// date (read by the data layer for a date range) with their grouping per
// staff member, project and week or month; per staff member and day, per day
// with a description (invoice lines), per staff member and ISO week and per
// staff member and month. Hours are fixed point (hours × 10000), like money.
// Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "classes/IDObject.h"

class TProject;
class TProjectListO;
class TYearMonthList;
class Tpersoneel;

// Hours with four decimals (1.5 hours is 15000).
using TUren = int64_t;
inline constexpr TUren UrenScale = 10000;

// Minutes as hours with four decimals.
TUren MinutenNaarUren(double minutes);
// "h:mm" of the hours.
std::string UrenTekst(TUren uren);

// A row of hours of one staff member on one project on one date.
class TGewerkt : public TIDObject {
  ZYL_CLASS(TGewerkt, TIDObject)
 public:
  TGewerkt() = default;
  TGewerkt(Tpersoneel* personeel, TProject* project, TDateTime datum, TUren uren,
           TMoney uurloonVerkoop);

  Tpersoneel* GetPersoneel() const { return personeel_; }
  TProject* GetProject() const { return project_; }
  TDateTime GetDatum() const { return datum_; }
  TUren GetUren() const { return uren_; }
  void AddUren(TUren uren) { uren_ += uren; }
  TMoney GetUurloonVerkoop() const { return uurloonVerkoop_; }
  int GetJaar() const;
  int GetMaand() const;
  // The ISO week and the year it belongs to.
  int GetWeek() const;
  int GetWeekJaar() const;
  std::string GetUrenTekst() const { return UrenTekst(uren_); }
  // The id-object state, staff member, project, date and hours (not the
  // rate).
  void Assign(const TIDObject* other) override;

 private:
  Tpersoneel* personeel_ = nullptr;  // not owned
  TProject* project_ = nullptr;      // not owned
  TDateTime datum_ = 0;
  TUren uren_ = 0;
  TMoney uurloonVerkoop_ = 0;
};

class TGewerktList : public TTypedListOf<TGewerkt, TIdList> {
  ZYL_CLASS(TGewerktList, TIdList)
 public:
  TUren GetTotaalUren() const;
  // By staff member name without regard to case, then the earliest date.
  void Sorteer();
};

// The rows read for a date range, owned, with the projects they refer to.
class TGewerktListO : public TGewerktList {
  ZYL_CLASS(TGewerktListO, TGewerktList)
 public:
  TGewerktListO();
  ~TGewerktListO() override;
  // Once: every project of both kinds, archived and current.
  void LaadProjecten();
  TProject* GetProject(int id);

 private:
  std::unique_ptr<TProjectListO> projecten_;
  bool projectenGeladen_ = false;
};

// Hour rows summed per staff member, project and period: 0 none (every row
// its own entry), 1 ISO week, 2 month.
class TGroupByPersProjTijdVak : public TGewerktList {
  ZYL_CLASS(TGroupByPersProjTijdVak, TGewerktList)
 public:
  int GetPeriode() const { return periode_; }
  // Only while the list is empty.
  void SetPeriode(int periode);
  // Adds the hours to the entry of the same member, project and period, or
  // appends a copy of the row (the list must own its entries).
  void AddRij(TGewerkt* rij);
  TGewerkt* FindZelfdePeriode(const TGewerkt* rij) const;
  // The latest date first, then staff member name, then project code.
  void Sorteer();

 private:
  int periode_ = 0;
};

class TGroupByPersProjTijdVakO : public TGroupByPersProjTijdVak {
  ZYL_CLASS(TGroupByPersProjTijdVakO, TGroupByPersProjTijdVak)
 public:
  TGroupByPersProjTijdVakO() { SetOwnsItem(true); }
};

// Hours of one staff member on one day at one sales rate.
class TGewerktDag : public TIDObject {
  ZYL_CLASS(TGewerktDag, TIDObject)
 public:
  TGewerktDag() = default;
  TGewerktDag(Tpersoneel* personeel, TUren uren, TMoney uurloonInkoop, TMoney uurloonVerkoop,
              TDateTime datum);

  Tpersoneel* GetPersoneel() const { return personeel_; }
  TUren GetUren() const { return uren_; }
  void AddUren(TUren uren) { uren_ += uren; }
  TMoney GetUurloon(int kind) const;
  TDateTime GetDatum() const { return datum_; }
  std::string GetDatumTekst() const { return DateToDMYText(datum_); }
  std::string GetUurloonTekst(int kind) const { return MoneyToStr(GetUurloon(kind)); }
  // Rate × hours.
  TMoney GetKosten(int kind) const;
  std::string GetKostenTekst(int kind) const { return MoneyToStr(GetKosten(kind)); }
  std::string GetUrenTekst() const { return UrenTekst(uren_); }

 private:
  Tpersoneel* personeel_ = nullptr;  // not owned
  TUren uren_ = 0;
  TMoney uurloon_[2] = {0, 0};
  TDateTime datum_ = 0;
};

// A day of hours with the bookings' description, for invoice lines.
class TGewerktDagOms : public TGewerktDag {
  ZYL_CLASS(TGewerktDagOms, TGewerktDag)
 public:
  TGewerktDagOms() = default;
  TGewerktDagOms(Tpersoneel* personeel, TUren uren, TMoney uurloonInkoop, TMoney uurloonVerkoop,
                 TDateTime datum, std::string omschrijving)
      : TGewerktDag(personeel, uren, uurloonInkoop, uurloonVerkoop, datum),
        omschrijving_(std::move(omschrijving)) {}
  const std::string& GetOmschrijving() const { return omschrijving_; }

 private:
  std::string omschrijving_;
};

class TGewerktDagList : public TTypedListOf<TGewerktDag, TIdList> {
  ZYL_CLASS(TGewerktDagList, TIdList)
 public:
  // By staff member name without regard to case, then the earliest day.
  void Sorteer();
  TUren GetTotaalUren() const;
  std::string GetTotaalUrenTekst() const { return UrenTekst(GetTotaalUren()); }
};

class TGewerktDagListO : public TGewerktDagList {
  ZYL_CLASS(TGewerktDagListO, TGewerktDagList)
 public:
  TGewerktDagListO() { SetOwnsItem(true); }
  // The day of the member (same object) on the same calendar day at the
  // same sales rate; none otherwise.
  TGewerktDag* Find(const Tpersoneel* personeel, TMoney uurloonVerkoop, TDateTime datum) const;
  // By the earliest day, then staff member name.
  void SorteerOpDatum();
};

class TGewerktDagOmsList : public TTypedListOf<TGewerktDagOms, TGewerktDagList> {
  ZYL_CLASS(TGewerktDagOmsList, TGewerktDagList)
 public:
  // As the day's Find, and the same description (case-sensitive).
  TGewerktDagOms* Find(const Tpersoneel* personeel, const std::string& omschrijving,
                       TMoney uurloonVerkoop, TDateTime datum) const;
};
ZYL_DECLARE_LISTO(TGewerktDagOms)

// Hours of one staff member in one period of a year: an ISO week (the year
// is the week's year) or a month.
class TGewerktPeriode : public TIDObject {
  ZYL_CLASS(TGewerktPeriode, TIDObject)
 public:
  TGewerktPeriode() = default;
  TGewerktPeriode(Tpersoneel* personeel, TUren uren, int jaar, int nummer, TMoney uurloonInkoop)
      : personeel_(personeel),
        uren_(uren),
        jaar_(static_cast<uint16_t>(jaar)),
        nummer_(static_cast<uint16_t>(nummer)),
        uurloonInkoop_(uurloonInkoop) {}

  Tpersoneel* GetPersoneel() const { return personeel_; }
  TUren GetUren() const { return uren_; }
  void AddUren(TUren uren) { uren_ += uren; }
  int GetJaar() const { return jaar_; }
  // The week or the month.
  int GetNummer() const { return nummer_; }
  TMoney GetUurloonInkoop() const { return uurloonInkoop_; }
  std::string GetUrenTekst() const { return UrenTekst(uren_); }

 private:
  Tpersoneel* personeel_ = nullptr;  // not owned
  TUren uren_ = 0;
  uint16_t jaar_ = 0;
  uint16_t nummer_ = 0;
  TMoney uurloonInkoop_ = 0;
};

class TGewerktWeek : public TGewerktPeriode {
  ZYL_CLASS(TGewerktWeek, TGewerktPeriode)
 public:
  using TGewerktPeriode::TGewerktPeriode;
  int GetWeek() const { return GetNummer(); }
  std::string GetJaarTekst() const { return std::to_string(GetJaar()); }
  std::string GetWeekTekst() const { return ZeroPad(GetWeek(), 2); }
};

class TGewerktMaand : public TGewerktPeriode {
  ZYL_CLASS(TGewerktMaand, TGewerktPeriode)
 public:
  using TGewerktPeriode::TGewerktPeriode;
  int GetMaand() const { return GetNummer(); }
  std::string GetJaarTekst() const { return ZeroPad(GetJaar(), 4); }
  std::string GetMaandTekst() const { return MonthShortName(GetMaand()); }
};

// The week and month lists share their look-up, sort and total.
template <class T>
class TGewerktPeriodeListOf : public TTypedListOf<T, TIdList> {
 public:
  // The entry of the staff member (same object) in that year and week or
  // month; none otherwise.
  T* Find(const Tpersoneel* personeel, int jaar, int nummer) const;
  // By year, week or month, then staff member name.
  void Sorteer();
  TUren GetTotaalUren() const;
  std::string GetTotaalUrenTekst() const { return UrenTekst(GetTotaalUren()); }
};

class TGewerktWeekList : public TGewerktPeriodeListOf<TGewerktWeek> {
  ZYL_CLASS(TGewerktWeekList, TIdList)
};
ZYL_DECLARE_LISTO(TGewerktWeek)

class TGewerktMaandList : public TGewerktPeriodeListOf<TGewerktMaand> {
  ZYL_CLASS(TGewerktMaandList, TIdList)
 public:
  void VulJaarMaanden(TYearMonthList& list) const;
};
ZYL_DECLARE_LISTO(TGewerktMaand)

extern template class TGewerktPeriodeListOf<TGewerktWeek>;
extern template class TGewerktPeriodeListOf<TGewerktMaand>;
