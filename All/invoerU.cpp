// The maker's data-entry mode and its marker file.
#include "All/invoerU.h"

#include <fstream>
#include <string>

namespace {
bool invoerModus = false;
}  // namespace

void InitInvoerModus(const std::filesystem::path& programDir, std::string_view accessText) {
  invoerModus = false;
  if (accessText.empty()) return;
  std::ifstream file(programDir / "invoer" / "invoer.dat", std::ios::binary);
  if (!file) return;
  // Only as much of the first line as can still match is read, however
  // large the file is.
  std::string line;
  char c;
  while (line.size() <= accessText.size() && file.get(c) && c != '\n' && c != '\r')
    line.push_back(c);
  invoerModus = line == accessText;
}

bool IsInvoerModus() {
  return invoerModus;
}

bool IsNotInvoerModus() {
  return !invoerModus;
}
