// TKluisCatalogueStore: the data layer's TCatalogueStore over the shared connection.
// The catalogue's items both catalogues hold: suppliers, systems and their
// operations, articles and their prices, wood weights and glosses
// (kluisDataCatalogus.cpp, kluisDataSoorten.cpp).
// Main thread only.
#pragma once

#include <string>

#include "DataAccess/kluisConnection.h"
#include "classes/ports/catalogueStore.h"

class TKluisCatalogueStore : public TCatalogueStore {
 public:
  explicit TKluisCatalogueStore(TKluisConnection& db) : db_(db) {}
  TKluisCatalogueStore(const TKluisCatalogueStore&) = delete;
  TKluisCatalogueStore& operator=(const TKluisCatalogueStore&) = delete;

  // A system's code in memory: "N" (new work) or "O" (maintenance), then the
  // stored code trimmed and in upper case; Split answers the stored code.
  static std::string JoinSysteemCode(const std::string& code, bool nieuwbouw);
  static std::string SplitSysteemCode(const std::string& code, bool& nieuwbouw);
  // Suppliers (kluisDataCatalogus.cpp): zyl1 in the data-entry mode, else
  // zyl2; the first update of a program supplier outside that mode gives it
  // a user copy in zyl2 that names it in progID.
  void SaveNewProducent(Tproducent& producent) override;
  void UpdateProducent(Tproducent& producent) override;
  void DeleteProducent(Tproducent& producent) override;
  // Systems and their operations. A system's operation rows name it by the
  // object id of its own row (a changed program system: its user row's), so
  // a program system changed outside the data-entry mode keeps its object id
  // and still reads and writes the operations of its user copy.
  void LoadSysteemBewerkingen(TSysteem& systeem) override;
  void SaveNewSysteemBewerking(TSysteemBewerking& bewerking) override;
  void UpdateSysteemBewerking(TSysteemBewerking& bewerking) override;
  void DeleteSysteemBewerking(TSysteemBewerking& bewerking) override;
  void SaveNewSysteem(TSysteem& systeem) override;
  void UpdateSysteem(TSysteem& systeem) override;
  // By its origin and user id: the row of a changed program system is its
  // user copy's.
  void DeleteSysteem(TSysteem& systeem) override;
  // Articles and their prices (kluisDataCatalogus.cpp): zyl1 in the
  // data-entry mode, else zyl2; the first update of a program article or
  // price outside that mode writes one zyl2 row naming it in progID, and the
  // object, keeping its program id, stands for that row from then on.
  void LoadArtikel(TArtikel& artikel) override;
  // A wood weight's name in the catalogue of its origin; a gloss is not
  // stored (kluisDataSoorten.cpp).
  void SaveNewHoutzwaarte(Thoutzwaarte& houtzwaarte) override;
  void UpdateHoutzwaarte(Thoutzwaarte& houtzwaarte) override;
  void SaveNewGlans(TGlans& glans) override;
  void UpdateGlans(TGlans& glans) override;
  void SaveNewArtikel(TArtikel& artikel) override;
  void UpdateArtikel(TArtikel& artikel) override;
  // All columns on the article's row in the catalogue; its price is stored.
  void WriteArtikel(TArtikel& artikel, int catalogue);
  void DeleteArtikel(TArtikel& artikel, int catalogue) override;
  void LoadArtikelOmschrijving(TArtikel& artikel) override;
  bool CountConcrArtikelen(const TArtikel& artikel) override;
  // The column of table HoofdArtikelGroep that tells whether property index
  // (kmKleur..kmGlans) applies.
  static std::string HoofdArtikelGroepVeldNaam(int index);
  // Rereads the price's row; nothing changes when it is gone.
  void LoadArtikelPrijs(TArtikelPrijs& prijs) override;
  void SaveNewArtikelPrijs(TArtikelPrijs& prijs) override { SaveNewArtikelPrijs(prijs, false); }
  // keepId: the new row takes the price's own id instead of giving it one.
  void SaveNewArtikelPrijs(TArtikelPrijs& prijs, bool keepId);
  void WriteArtikelPrijs(int catalogue, TArtikelPrijs& prijs);
  void UpdateArtikelPrijs(TArtikelPrijs& prijs) override;
  void DeleteArtikelPrijs(TArtikelPrijs& prijs, int catalogue) override;
  // Rereads the supplier's row; it is marked opened in any case.
  void LoadProducent(Tproducent& producent) override;

 private:
  TKluisConnection& db_;
};
