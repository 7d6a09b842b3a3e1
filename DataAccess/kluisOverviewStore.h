// TKluisOverviewStore: the data layer's TOverviewStore over the shared connection.
// What the overviews over all projects read: invoices of a year or of a
// list of projects, the period of the staff bookings (kluisDataFactuur.cpp,
// kluisDataVerbruik.cpp).
// Main thread only.
#pragma once

#include "DataAccess/kluisConnection.h"
#include "classes/ports/overviewStore.h"

class TKluisOverviewStore : public TOverviewStore {
 public:
  explicit TKluisOverviewStore(TKluisConnection& db) : db_(db) {}
  TKluisOverviewStore(const TKluisOverviewStore&) = delete;
  TKluisOverviewStore& operator=(const TKluisOverviewStore&) = delete;

  // Light projects (code, customer name, description) with their invoices
  // of the year, appended to the list (which owns them).
  void LoadFactuurOverzicht(int jaar, TProjectList& projects) override;
  // The invoices of every project of the list whose handler is not loaded
  // yet, through one statement joined with a memory table of their ids.
  void LoadFacturenVanProjecten(TProjectList& projects) override;
  // The dates of the first and the last staff booking; false, and both
  // EmptyDate, without any.
  bool GetVerbruikPersoneelPeriode(TDateTime& begin, TDateTime& eind) override;

 private:
  TKluisConnection& db_;
};
