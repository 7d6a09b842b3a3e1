// TKluisConsumptionStore: the data layer's TConsumptionStore over the shared connection.
// Bookings of staff, articles and general costs, and hours (kluisDataVerbruik.cpp).
// Main thread only.
#pragma once

#include "DataAccess/kluisConnection.h"
#include "DataAccess/kluisProjectStore.h"
#include "classes/ports/consumptionStore.h"

class TKluisConsumptionStore : public TConsumptionStore {
 public:
  explicit TKluisConsumptionStore(TKluisConnection& db, TKluisProjectStore& projecten)
      : db_(db), projecten_(projecten) {}
  TKluisConsumptionStore(const TKluisConsumptionStore&) = delete;
  TKluisConsumptionStore& operator=(const TKluisConsumptionStore&) = delete;

  // Bookings and hours (kluisDataVerbruik.cpp).
  void SaveNewVerbruik(TBaseVerbruik& verbruik) override;
  void UpdateVerbruik(TBaseVerbruik& verbruik) override;
  void DeleteVerbruik(TBaseVerbruik& verbruik) override;
  void LoadVerbruikPersoneel(TBaseVerbruikHandler& handler) override;
  void LoadVerbruikArtikelen(TBaseVerbruikHandler& handler) override;
  void LoadVerbruikAlgemeen(TBaseVerbruikHandler& handler) override;
  void DeleteVerbruikVanHandler(TProject& project, int handlerSoort) override;
  // Every booking row of the project, of both handlers.
  void DeleteVerbruikVanProject(TProject& project);
  // Every project, current and archived, as read from its row.
  void LoadUrenProjecten(TProjectListO& list) override;
  bool PersoneelHeeftUren(const Tpersoneel& personeel) override;
  void LoadGewerkteUren(const TIdList& personeel, TGewerktListO& list, TDateTime van,
                        TDateTime tot) override;
  int CountVerbruikPersoneel();
  bool CountVerbruikVanArtikel(const TArtikel& artikel) override;

 private:
  TKluisConnection& db_;
  TKluisProjectStore& projecten_;
};
