// TKluisCatalogueUseStore: the data layer's TCatalogueUseStore over the shared connection.
// Where the stored calculations use the catalogue (kluisDataCatalogus.cpp,
// kluisDataNormen.cpp).
// Main thread only.
#pragma once

#include "DataAccess/kluisConnection.h"
#include "classes/ports/catalogueUseStore.h"

class TKluisCatalogueUseStore : public TCatalogueUseStore {
 public:
  explicit TKluisCatalogueUseStore(TKluisConnection& db) : db_(db) {}
  TKluisCatalogueUseStore(const TKluisCatalogueUseStore&) = delete;
  TKluisCatalogueUseStore& operator=(const TKluisCatalogueUseStore&) = delete;

  // Some calculation article (zyl2) refers to the article.
  bool HasConcrArtikelen(const TArtikel& artikel) override;
  // Every calculation article of the article takes its name as description.
  void UpdateConcrArtikelOmschrijvingen(const TArtikel& artikel) override;
  // Some calculation operation names the system (by its object id). Outside
  // the data-entry mode the system must be a user item: made by the user or
  // a changed program system, which keeps its program id.
  bool SysteemInGebruik(const TSysteem& systeem) override;

 private:
  TKluisConnection& db_;
};
