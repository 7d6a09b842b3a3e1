// The code creators' store on the data layer.
#include "DataAccess/zylSessionCodeStoreU.h"

#include "DataAccess/kluisData.h"

// Each method calls data_ anew, so it works on whatever data layer is open at that moment; the
// numbers pass through unchanged and nothing is cached here.
int TKluisCodeStore::MaxKlantCodeNummer(const std::string& prefix) {
  return data_().MaxKlantCodeNummer(prefix);
}

int TKluisCodeStore::MaxProjectCodeNummer(const std::string& prefix) {
  return data_().MaxProjectDagCodeNummer(prefix);
}

int TKluisCodeStore::GetFactuurNummer() {
  return data_().GetFactuurNummer();
}

void TKluisCodeStore::UpdateFactuurNummer(int nummer) {
  data_().UpdateFactuurNummer(nummer);
}
