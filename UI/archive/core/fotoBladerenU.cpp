/*
 * Index arithmetic on a 0-based list; the caller keeps the index and passes it with the count.
 */
#include "UI/archive/core/fotoBladerenU.h"

#include <algorithm>

namespace FotoBladeren {

int Volgende(int index, int count) {
  return count <= 0 ? -1 : (std::max(index, -1) + 1) % count;
}

int Vorige(int index, int count) {
  if (count <= 0) return -1;
  // An index beyond count also goes to the last photo.
  return index <= 0 || index > count ? count - 1 : index - 1;
}

int NaVerwijderen(int index, int count) {
  if (count <= 0) return -1;
  return std::clamp(index, 0, count - 1);
}

std::string Positie(int index, int count) {
  return std::to_string(count <= 0 ? 0 : index + 1) + " / " + std::to_string(std::max(count, 0));
}

int PijlDekking(int x, int breedte) {
  const int zone = breedte / 5;
  if (zone <= 0 || x < 0 || x >= zone) return 0;
  // For breedte 500 the zone is 100: x 90 gives a = 10 and opacity 50, x 0 gives 5000, capped at
  // 200.
  const long a = long(zone - x) * 100 / zone;
  return int(std::min<long>(a * a / 2, 200));
}

}  // namespace FotoBladeren
