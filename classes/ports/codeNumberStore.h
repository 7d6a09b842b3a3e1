// The data layer's side of code numbering: the highest number in use among
// the stored codes of a prefix.
#pragma once

#include <string>

#include "classes/ports/dataStores.h"

class TCodeNumberStore {
 public:
  virtual ~TCodeNumberStore() = default;

  // The highest number in the stored codes that begin with the prefix (the
  // code handler's prefix of the class): customers (their own codes and the
  // projects' copies), projects; -1 when there is none.
  virtual int MaxKlantCodeNummer(const std::string& prefix) = 0;
  virtual int MaxProjectDagCodeNummer(const std::string& prefix) = 0;
  virtual int MaxProjectJaarCodeNummer(const std::string& prefix) = 0;
};

inline TCodeNumberStore& CodeNumberStore() { return DataStore(gDataStores.codeNumbers); }
