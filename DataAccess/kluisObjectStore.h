// TKluisObjectStore: the data layer's TObjectStore over the shared connection.
// Objects of any class: the class-to-table registry and version as the model asks
// for them, units, an object's extra information, deleting a row and
// going back to a program item (kluisDataNormen.cpp, kluisData.cpp).
// Main thread only.
#pragma once

#include <string>

#include "DataAccess/kluisCatalogueStore.h"
#include "DataAccess/kluisConnection.h"
#include "classes/ports/objectStore.h"

class TKluisObjectStore : public TObjectStore {
 public:
  explicit TKluisObjectStore(TKluisConnection& db, TKluisCatalogueStore& catalogus)
      : db_(db), catalogus_(catalogus) {}
  TKluisObjectStore(const TKluisObjectStore&) = delete;
  TKluisObjectStore& operator=(const TKluisObjectStore&) = delete;

  std::string GetTableName(TClass cls) override { return db_.GetTableName(cls); }
  double GetDbVersion() override { return db_.DbVersion(); }
  // The units of the program table "eenheid", made by the factory.
  void LoadEenheden(TUnitList& list, TunitFactory& factory) override;
  // The ExtraInfo BLOB of the object's row, raw; by the stored id for tables
  // both catalogues hold, by the object id for the user's own tables.
  void LoadExtraInfo(TNamedIdObject& obj) override;
  void SaveExtraInfo(TNamedIdObject& obj) override;
  // Deletes the user row (by its user id) and loads the program version.
  void ResetToProgramVersion(TIDObject& obj) override;
  // The row of the object's id in the table of its class in zyl2.
  void DeleteObject(TIDObject& obj);
  void DeleteObjectInZyl2(TIDObject& obj) override;
  void BeginUpdateBatch() override { db_.BeginUpdateBatch(); }
  void EndUpdateBatch() override { db_.EndUpdateBatch(); }

 private:
  TKluisConnection& db_;
  TKluisCatalogueStore& catalogus_;
};
