// TKluisCodeNumberStore: the data layer's TCodeNumberStore over the shared connection.
// The highest numbers of the stored customer and project codes (kluisDataIdLists.cpp).
// Main thread only.
#pragma once

#include <string>

#include "DataAccess/kluisConnection.h"
#include "classes/ports/codeNumberStore.h"

class TKluisCodeNumberStore : public TCodeNumberStore {
 public:
  explicit TKluisCodeNumberStore(TKluisConnection& db) : db_(db) {}
  TKluisCodeNumberStore(const TKluisCodeNumberStore&) = delete;
  TKluisCodeNumberStore& operator=(const TKluisCodeNumberStore&) = delete;

  // Adds the numbers of the stored codes longer than 8 characters that
  // begin with the prefix: the code without its first 7 characters.
  void CollectCodeNumbers(const std::string& tableName, const std::string& fieldName,
                          const std::string& prefix, TIntList& numbers);
  int MaxKlantCodeNummer(const std::string& prefix) override;
  int MaxProjectDagCodeNummer(const std::string& prefix) override;
  int MaxProjectJaarCodeNummer(const std::string& prefix) override;

 private:
  TKluisConnection& db_;
};
