// The consumption handlers of a project: the work order (every project has
// one) and the extra work (made on the project's first request). Each holds
// the bookings it was given in three child groups (staff hours, articles,
// general costs), totals them per price kind with the discount of a
// time-and-material project and VAT, writes its totals into the project, and
// aggregates the bookings per day, ISO week, month and article. The invoice
// preview's handler is a work order that is never read or stored.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/projectU.h"

class TBaseVerbruik;
class TBaseVerbruikList;
class TFactuur;
class TGewerktDagListO;
class TGewerktDagOmsListO;
class TGewerktMaandListO;
class TGewerktWeekListO;
class TVerbruikAlgemeen;
class TVerbruikArtikel;
class TVerbruikArtikelListO;
class TVerbruikPersoneel;
class TYearWeekList;

// Whether a booking takes part in an invoice line; none: every booking.
using TVerbruikFilter = std::function<bool(TBaseVerbruik*)>;

class TBaseVerbruikHandler : public TProjectPart {
  ZYL_CLASS(TBaseVerbruikHandler, TProjectPart)
 public:
  TBaseVerbruikHandler() : TBaseVerbruikHandler(-1, nullptr) {}
  TBaseVerbruikHandler(int id, TProject* project);

  using TProjectPart::GetTotaalKosten;

  // 1 for the work order, 2 for the extra work.
  virtual int GetSoort() const = 0;
  virtual bool IsRegiewerk() = 0;
  // Takes the bookings out without queuing their deletion and marks the
  // handler not opened, so that the next use reads them again.
  virtual void WisVerbruik();
  virtual bool HeeftVerbruikPersoneel();
  virtual bool HeeftVerbruikArtikel();
  virtual bool HeeftVerbruikAlgemeen();
  // Takes the booking out of its group (queued for deletion when asked).
  virtual void VerwijderVerbruik(TBaseVerbruik* verbruik, bool queueDelete);

  TClass ChildListClass(int group, bool owning) const override;
  void GetXMLFields(std::vector<std::string>& names) override { names = {"id"}; }
  void GetXMLValues(std::vector<std::string>& values) override { values = {IdAsString()}; }
  // Reads the bookings of a stored project once, then stores the totals.
  void load() override;
  // Writes the bookings whatever the project's state; an unstored project
  // with new bookings is stored first.
  void update() override;
  // Deletes this handler's consumption rows (the other handler's stay).
  void RemoveDB() override;
  void Remove() override { RemoveDB(); }

  // ---- Membership ----

  // 0 staff, 1 article, 2 general; -1 for another class.
  static int GetVerbruikGroep(const TBaseVerbruik* verbruik);
  void AddVerbruik(TBaseVerbruik* verbruik, bool queueInsert);
  // Totals are stored at the end of the outermost bracket (and at every add
  // and remove).
  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();

  TVerbruikPersoneel* GetVerbruikPersoneel(int i);
  int AantalVerbruikPersoneel();
  TVerbruikArtikel* GetVerbruikArtikel(int i);
  int AantalVerbruikArtikel();
  TVerbruikAlgemeen* GetVerbruikAlgemeen(int i);
  int AantalVerbruikAlgemeen();

  // ---- Booking lists (the bookings stay owned by the handler) ----

  void GetVerbruikAlgemeenLijst(TBaseVerbruikList& list);
  // General, then article, then staff bookings.
  void GetAlleVerbruik(TBaseVerbruikList& list);
  std::unique_ptr<TBaseVerbruikList> MaakVerbruikLijst();
  void GetOngefactureerd(TBaseVerbruikList& list);
  bool HeeftOngefactureerd();
  // The list must not own its items.
  void GetVerbruikVanFactuur(TFactuur* factuur, TBaseVerbruikList* list);
  // The ISO week-years and weeks of the bookings.
  void VulJaarWeken(TYearWeekList& list);

  // ---- Totals (kind 0 purchase, 1 sale) ----

  // Each booking rounded to cents.
  TMoney GetTotaalPersoneel(int kind);
  TMoney GetTotaalArtikel(int kind);
  TMoney GetTotaalAlgemeen(int kind);
  TMoney GetTotaalKosten(int kind);
  TMoney GetKorting();
  // The sale total of a time-and-material project less the discount.
  TMoney GetTotaalNaKorting(int kind);
  TMoney GetBtwPercentage();
  // The VAT on the total after discount (the VAT rule, classes/btwU.h).
  TMoney GetBtwBedrag(int kind);
  double GetTotaalMinuten();
  double GetTotaalUren() { return GetTotaalMinuten() / 60; }
  std::string GetTotaalUrenTekst() { return HoursToHMText(GetTotaalUren()); }
  // The project's time-and-material flag; a handler without project is a
  // programming error.
  bool IsProjectRegiewerk();

  // ---- Aggregations (new entries are owned by the list) ----

  // Per staff member, sales rate and day.
  void VulGewerktPerDag(TGewerktDagListO& list);
  // Per staff member and ISO week (with its week-year).
  void VulGewerktPerWeek(TGewerktWeekListO& list);
  void VulGewerktPerMaand(TGewerktMaandListO& list);
  // Per article, colour number and sales price.
  void VulArtikelVerbruikTotalen(TVerbruikArtikelListO& list);
  // Per article, colour number, price of the kind and ISO week or month.
  void VulArtikelVerbruikPerWeek(int kind, TVerbruikArtikelListO& list);
  void VulArtikelVerbruikPerMaand(int kind, TVerbruikArtikelListO& list);

 private:
  // Every booking of the group, read first.
  TBaseVerbruikList* Groep(int group);
  TMoney GroepTotaal(int group, int kind);
  void VulArtikelVerbruikPerPeriode(
      int kind, TVerbruikArtikelListO& list,
      const std::function<bool(const TBaseVerbruik*, const TBaseVerbruik*)>& zelfdePeriode);

  int updateDepth_ = 0;
};

class TOrder : public TBaseVerbruikHandler {
  ZYL_CLASS(TOrder, TBaseVerbruikHandler)
 public:
  using TBaseVerbruikHandler::TBaseVerbruikHandler;
  int GetSoort() const override { return 1; }
  bool IsRegiewerk() override { return IsProjectRegiewerk(); }
  std::string GetXMLTag() override { return "verbruik"; }
  std::string GetDescription() const override { return "verbruik"; }
  TOrder* GetOrder() override { return this; }
  TMeerWerk* GetMeerWerk() override;
  void StoreTotalsInProject() override;
  bool AcceptChildren(TVisitor& visitor) override;

  std::string GetTotaalPersoneelTekst() { return MoneyToStr(GetTotaalPersoneel(1)); }
  std::string GetTotaalArtikelTekst() { return MoneyToStr(GetTotaalArtikel(1)); }
  std::string GetTotaalAlgemeenTekst() { return MoneyToStr(GetTotaalAlgemeen(1)); }
  std::string GetTotaalNaKortingTekst() { return MoneyToStr(GetTotaalNaKorting(1)); }
  std::string GetTotaalKostenTekst() { return MoneyToStr(GetTotaalKosten(1)); }
  // The project's discount and its reason.
  void SetKorting(TMoney korting);
  std::string GetRedenKorting();
  void SetRedenKorting(const std::string& reden);
};

class TMeerWerk : public TBaseVerbruikHandler {
  ZYL_CLASS(TMeerWerk, TBaseVerbruikHandler)
 public:
  using TBaseVerbruikHandler::TBaseVerbruikHandler;
  int GetSoort() const override { return 2; }
  // Unless the extra work was accepted for a fixed amount.
  bool IsRegiewerk() override;
  std::string GetXMLTag() override { return "meerwerk"; }
  std::string GetDescription() const override { return "meerwerk"; }
  TOrder* GetOrder() override;
  TMeerWerk* GetMeerWerk() override { return this; }
  void StoreTotalsInProject() override;
  // Loads its whole tree before it is visited.
  bool AcceptChildren(TVisitor& visitor) override;
};

// The bookings of one invoice, for its preview: never read, stored or
// written into the project.
class TVerbruikForFactuur : public TOrder {
  ZYL_CLASS(TVerbruikForFactuur, TOrder)
 public:
  using TOrder::TOrder;
  void load() override {}
  void StoreTotalsInProject() override {}

  // Per staff member, description, sales rate and day.
  void VulGewerktPerDagOms(TGewerktDagOmsListO& list, const TVerbruikFilter& filter);
  // Per article, colour number, sales price and description.
  void VulArtikelVerbruik(TVerbruikArtikelListO& list, const TVerbruikFilter& filter);
};
