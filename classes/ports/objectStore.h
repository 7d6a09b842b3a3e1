// The data layer's operations on any stored object: its table, its extra
// info, the return to the program version, the units, the database version
// and the batching of updates.
#pragma once

#include <string>

#include "All/zylBase.h"
#include "classes/ports/dataStores.h"

class TIDObject;
class TNamedIdObject;
class TUnitList;
class TunitFactory;

class TObjectStore {
 public:
  virtual ~TObjectStore() = default;

  // The table registered for a data class; a class without one is a
  // programming error of the data layer.
  virtual std::string GetTableName(TClass cls) = 0;

  // Reads the "ExtraInfo" blob of the object's row (by its DbId, in the
  // catalogue of its origin) into its memo and clears needs-saving; raises
  // "Kan extra info van %s met id %d niet laden" when the row is missing.
  virtual void LoadExtraInfo(TNamedIdObject& obj) = 0;
  // Writes the object's memo into the "ExtraInfo" blob of its row.
  virtual void SaveExtraInfo(TNamedIdObject& obj) = 0;

  // Deletes the user row of a stored object, makes it a program item again
  // (userid -1, origin program) and has it load the program version.
  virtual void ResetToProgramVersion(TIDObject& obj) = 0;
  // Deletes the stored object's row in the user database.
  virtual void DeleteObjectInZyl2(TIDObject& obj) = 0;

  // Appends one unit per row of the program table "eenheid", made by the
  // factory, with the origin of the catalogue read; the dataset is closed also
  // on failure.
  virtual void LoadEenheden(TUnitList& list, TunitFactory& factory) = 0;

  // The database version (dbVersion.dat).
  virtual double GetDbVersion() = 0;

  // Between Begin and End the updates of stored rows are held back and written
  // at End, each table opened once: many small updates cost what one does.
  // Nothing reads the held-back rows meanwhile. Pairs nest; the outermost End
  // writes. A data layer without batches writes at once.
  virtual void BeginUpdateBatch() = 0;
  virtual void EndUpdateBatch() = 0;
};

inline TObjectStore& ObjectStore() { return DataStore(gDataStores.objects); }

// Holds the data layer's updates back for one scope; Schrijf writes them.
// Leaving the scope otherwise (a failure) still writes what was held back,
// as the updates would have been written one by one, unless that fails too.
class TUpdateBatch {
 public:
  explicit TUpdateBatch(TObjectStore& data) : data_(&data) { data.BeginUpdateBatch(); }
  ~TUpdateBatch() {
    if (data_ == nullptr) return;
    try {
      data_->EndUpdateBatch();
    } catch (...) {  // the failure that ends the scope is the one to report
    }
  }
  void Schrijf() {
    TObjectStore* data = data_;
    data_ = nullptr;
    data->EndUpdateBatch();
  }
  TUpdateBatch(const TUpdateBatch&) = delete;
  TUpdateBatch& operator=(const TUpdateBatch&) = delete;

 private:
  TObjectStore* data_;
};
