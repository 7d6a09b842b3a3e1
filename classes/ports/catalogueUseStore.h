// Where the catalogue is used in the stored calculations: whether an article
// or a system is in use, and bringing the calculations' copies of an
// article's description up to date after the article changed.
#pragma once

#include "classes/ports/dataStores.h"

class TArtikel;
class TSysteem;

class TCatalogueUseStore {
 public:
  virtual ~TCatalogueUseStore() = default;
  // Some calculation article (zyl2) refers to the article.
  virtual bool HasConcrArtikelen(const TArtikel& artikel) = 0;
  // Every calculation article of the article takes its name as description.
  virtual void UpdateConcrArtikelOmschrijvingen(const TArtikel& artikel) = 0;
  // Some calculation operation names the system.
  virtual bool SysteemInGebruik(const TSysteem& systeem) = 0;
};

inline TCatalogueUseStore& CatalogueUseStore() {
  return DataStore(gDataStores.catalogueUse);
}
