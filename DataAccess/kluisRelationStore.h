// TKluisRelationStore: the data layer's TRelationStore over the shared connection.
// Customers, staff, the user's VAT values and the logo (kluisDataRelaties.cpp).
// Main thread only.
#pragma once

#include <string>

#include "DataAccess/kluisConnection.h"
#include "DataAccess/kluisObjectStore.h"
#include "classes/ports/relationStore.h"

class TDataSet;
class TKlantList;
class TPersoneelList;

class TKluisRelationStore : public TRelationStore {
 public:
  explicit TKluisRelationStore(TKluisConnection& db, TKluisObjectStore& objecten)
      : db_(db), objecten_(objecten) {}
  TKluisRelationStore(const TKluisRelationStore&) = delete;
  TKluisRelationStore& operator=(const TKluisRelationStore&) = delete;

  void DeleteKlant(TKlant& klant) override;
  // Customers (kluisDataRelaties.cpp): every row of klant appended to the
  // list (which owns them), visible, origin 1, not needing saving.
  void LoadKlanten(TKlantList& list);
  static void ReadKlant(TDataSet& ds, TKlant& klant);
  void LoadKlant(TKlant& klant) override;
  void SaveNewKlant(TKlant& klant) override;
  void UpdateKlant(TKlant& klant) override;
  // Staff: every row of personeel appended to the list (which owns them).
  void LoadPersoneel(TPersoneelList& list);
  void SaveNewPersoneel(Tpersoneel& personeel) override;
  void UpdatePersoneel(Tpersoneel& personeel) override;
  void DeletePersoneel(Tpersoneel& personeel) override;
  // The user's VAT values (zyl2): the insert gives the value its row's id.
  void SaveNewBtw(TBTW& btw) override;
  void DeleteBtw(TBTW& btw) override;

 private:
  TKluisConnection& db_;
  TKluisObjectStore& objecten_;
};
