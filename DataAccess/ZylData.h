// The data layer as the model sees it: every database access of a business
// object goes through the one global TZylData. Declared here, header-only, so
// that the model links without the concrete layer, which derives from it.
#pragma once

#include <string>

#include "All/zylBase.h"

class TIDObject;
class TNamedIdObject;
class TUnitList;
class TunitFactory;

class TZylData : public TObject {
  ZYL_CLASS(TZylData, TObject)
 public:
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

  // Appends one unit per row of the program table "eenheid", made by the
  // factory, with the origin of the catalogue read; the dataset is closed also
  // on failure.
  virtual void LoadEenheden(TUnitList& list, TunitFactory& factory) = 0;
};

// The program's data layer; set by the start-up (or a test).
inline TZylData* gZylData = nullptr;

inline TZylData& ZylData() {
  ZYL_ASSERT(gZylData != nullptr, "de datalaag is niet aangemaakt");
  return *gZylData;
}
