// The data layer's side of the catalogue: the kinds (wood weights, glosses),
// articles and their prices, suppliers, and systems with their operations.
// Inserts give the object its new id.
#pragma once

#include "classes/ports/dataStores.h"

class TArtikel;
class TArtikelPrijs;
class TGlans;
class TSysteem;
class TSysteemBewerking;
class Thoutzwaarte;
class Tproducent;

class TCatalogueStore {
 public:
  virtual ~TCatalogueStore() = default;

  virtual void SaveNewHoutzwaarte(Thoutzwaarte& houtzwaarte) = 0;
  virtual void UpdateHoutzwaarte(Thoutzwaarte& houtzwaarte) = 0;
  virtual void SaveNewGlans(TGlans& glans) = 0;
  virtual void UpdateGlans(TGlans& glans) = 0;

  // The article's row from the catalogue of its origin; a missing row is
  // reported and leaves the article as it was.
  virtual void LoadArtikel(TArtikel& artikel) = 0;
  // A new row (zyl1 in the data-entry mode, else zyl2) for an article with a
  // stored price.
  virtual void SaveNewArtikel(TArtikel& artikel) = 0;
  // Outside the data-entry mode a program article gets a user copy in zyl2
  // and becomes that user item.
  virtual void UpdateArtikel(TArtikel& artikel) = 0;
  // The description of the article's row (SetOmschrijvingGeladen); nothing
  // when the row is missing.
  virtual void LoadArtikelOmschrijving(TArtikel& artikel) = 0;
  // Some calculation article refers to the article.
  virtual bool CountConcrArtikelen(const TArtikel& artikel) = 0;
  virtual void LoadArtikelPrijs(TArtikelPrijs& prijs) = 0;
  virtual void SaveNewArtikelPrijs(TArtikelPrijs& prijs) = 0;
  virtual void UpdateArtikelPrijs(TArtikelPrijs& prijs) = 0;
  // Deleting catalogue rows for the session: the row of the item's stored id
  // in the given catalogue (0 zyl1, 1 zyl2), or in that of its origin.
  virtual void DeleteArtikelPrijs(TArtikelPrijs& prijs, int catalogue) = 0;
  virtual void DeleteArtikel(TArtikel& artikel, int catalogue) = 0;

  // Rereads the supplier's row; a missing row shows "Kan gegevens van
  // fabrikant %s met id %d niet lezen".
  virtual void LoadProducent(Tproducent& producent) = 0;
  // zyl1 in the data-entry mode, else zyl2; the supplier gets its id.
  virtual void SaveNewProducent(Tproducent& producent) = 0;
  // A program supplier outside the data-entry mode gets a user copy in zyl2
  // and becomes that user item.
  virtual void UpdateProducent(Tproducent& producent) = 0;
  virtual void DeleteProducent(Tproducent& producent) = 0;

  // Adds the system's stored operations in their order.
  virtual void LoadSysteemBewerkingen(TSysteem& systeem) = 0;
  virtual void SaveNewSysteemBewerking(TSysteemBewerking& bewerking) = 0;
  virtual void UpdateSysteemBewerking(TSysteemBewerking& bewerking) = 0;
  virtual void DeleteSysteemBewerking(TSysteemBewerking& bewerking) = 0;
  virtual void SaveNewSysteem(TSysteem& systeem) = 0;
  virtual void UpdateSysteem(TSysteem& systeem) = 0;
  virtual void DeleteSysteem(TSysteem& systeem) = 0;
};

inline TCatalogueStore& CatalogueStore() { return DataStore(gDataStores.catalogue); }
