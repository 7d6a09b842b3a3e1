/*
 * Keeps the program-wide list of mapper schemas, which each TTableMapper joins when constructed
 * and leaves when destroyed.
 */
#include "DataAccess/tableMapper.h"

#include <algorithm>

namespace {

// Built on first use, so static mappers in different source files can enrol in any order.
std::vector<const TMapperKolommen*>& Mappers() {
  static std::vector<const TMapperKolommen*> mappers;
  return mappers;
}

}  // namespace

const std::vector<const TMapperKolommen*>& AlleTableMappers() {
  return Mappers();
}

void MeldTableMapperAan(const TMapperKolommen& kolommen) {
  Mappers().push_back(&kolommen);
}

void MeldTableMapperAf(const TMapperKolommen& kolommen) {
  std::erase(Mappers(), &kolommen);
}
