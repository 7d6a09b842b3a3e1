// Stored sizes of the settings record per version.
#include "All/settingsVersion.h"

#include <cmath>

int SettingsRecordSize(int64_t version) {
  // version / 100, rounded with halves to even.
  const long double n = std::nearbyintl(static_cast<long double>(version) / 100);
  if (n == 1) return 752;
  if (n == 2) return 768;
  if (n == 3) return 1088;
  if (n == 4) return 1096;
  if (n == 5) return 1097;
  if (n >= 6 && n <= 8) return 1104;
  return 1112;
}
