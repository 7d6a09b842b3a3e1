// TKluisNormStore: the data layer's TNormStore over the shared connection.
// The program's norms per substrate and the user's norms (kluisDataNormen.cpp).
// Main thread only.
#pragma once

#include "DataAccess/kluisConnection.h"
#include "classes/ports/normStore.h"

class TKluisNormStore : public TNormStore {
 public:
  explicit TKluisNormStore(TKluisConnection& db) : db_(db) {}
  TKluisNormStore(const TKluisNormStore&) = delete;
  TKluisNormStore& operator=(const TKluisNormStore&) = delete;

  // The norm class of a stored kind code (none for another code) and back.
  static TClass NormClassFromCode(int code);
  static int NormCodeOfClass(TClass cls);
  // The program norms of a substrate: the BLOB of the norm row whose id is
  // the substrate's.
  void LoadOndergrondNormen(Tondergrond& ondergrond, TBaseNormList& list) override;
  void LoadNormenOf(int catalogue, int key, TBaseNormList& list);
  void LoadUserNorms(TBaseNormList& list) override;
  void SaveNewUserNorm(TUserNorm& norm) override;
  void UpdateUserNorm(TUserNorm& norm) override;

 private:
  TKluisConnection& db_;
};
