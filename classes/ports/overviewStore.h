// What the overviews over all projects read: the invoices of a year and of
// a list of projects, and the period the staff bookings span.
#pragma once

#include "All/zylDates.h"
#include "classes/ports/dataStores.h"

class TProjectList;

class TOverviewStore {
 public:
  virtual ~TOverviewStore() = default;
  // Light projects (code, customer name, description) with their invoices
  // of the year, appended to the list (which owns them).
  virtual void LoadFactuurOverzicht(int jaar, TProjectList& projects) = 0;
  // The invoices of every project of the list whose handler is not loaded
  // yet.
  virtual void LoadFacturenVanProjecten(TProjectList& projects) = 0;
  // The dates of the first and the last staff booking; false, and both
  // EmptyDate, without any.
  virtual bool GetVerbruikPersoneelPeriode(TDateTime& begin, TDateTime& eind) = 0;
};

inline TOverviewStore& OverviewStore() {
  return DataStore(gDataStores.overviews);
}
