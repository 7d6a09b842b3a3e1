// The program norms as the program catalogue keeps them: all norms of one
// substrate packed end to end in one BLOB of 41-byte records, and the norm
// objects made of those records against the session's catalogue.
// The records are read and written byte by byte in little-endian order, so
// the stored norms mean the same on any machine.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TProgNorm;
class TZylSessionCatalogus;

// One packed record. A kind of article of 50000 or more names the main article
// group (value - 50000), -1 none, any other value an article group; time and
// consumption are minutes and amounts per result unit (-1 consumption: none);
// the last four bytes are not used.
struct TPackedNorm {
  int id = 0;
  int bouwdeel = 0;
  int formule = 0;
  int bewerking = 0;
  int soort = 1;
  int artikelSoort = -1;
  float tijd = 0;
  bool zichtbaar = true;
  float verbruik = -1;
  int eenheid = -1;
};
constexpr size_t kPackedNormSize = 41;
constexpr int kHoofdArtikelGroepSleutel = 50000;

std::string PackNorm(const TPackedNorm& norm);
// Reads kPackedNormSize bytes.
TPackedNorm UnpackNorm(const char* record);
// Every record of a norm BLOB in order. A size that is no whole number of
// records fails its assertion: the program catalogue is the maker's, and a
// BLOB cut short means a damaged installation.
std::vector<TPackedNorm> UnpackNormen(std::string_view bytes);

// A norm of the record's kind (1 norm-book, 2 derived, 3 forbidden, 4
// unknown, 5 user norm; any other code is reported and gives a plain
// program norm). Nullptr, with the message naming its ids, when the
// operation is not in the catalogue; a missing formula or kind of article is
// reported and that part left empty.
std::unique_ptr<TProgNorm> ReadNormRecord(const TPackedNorm& record,
                                          TZylSessionCatalogus& catalogus);
