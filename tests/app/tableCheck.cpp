/*
 * Opens a folder as a database in a session of its own, runs a verify-only repair on the tables
 * found there and returns the paths of those that fail.
 */
#include "app/tableCheck.h"

#include <filesystem>

#include "DataAccess/kluisData.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisSession.h"

std::vector<std::string> UnsoundTables(const std::string& folder) {
  TDataSession session;
  session.SetPrivateDir(folder);
  session.AddPassword(kStandaardTabelWachtwoord);
  TDataDirectory* db = session.OpenDatabase("", folder);
  std::vector<std::string> unsound;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The comparison is case-sensitive: "x.DAT" is verified, while "x.dat" is passed over.
    if (entry.path().extension() != ".DAT") continue;
    TDataCursor cursor(db);
    cursor.SetTableName(entry.path().stem().string());
    cursor.SetExclusive(true);
    cursor.SetReadOnly(true);
    if (!cursor.RepairTable({.verifyOnly = true})) unsound.push_back(entry.path().string());
  }
  session.CloseDatabase(db);
  return unsound;
}
