// The lists a session keeps for the whole run (customers, staff, articles,
// norms, the projects of the main window) and what another workstation
// stored since they were read: the engine's change counters of their tables
// are noted as a list is read, and a window that shows the list first reads
// it again when they moved (the main window each time it is activated), so
// that a workstation never edits a stale copy. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TKluisData;
class TZylSession;

enum class TSessieLijst { klanten, personeel, artikelen, normen, projecten };

class TSessieLijsten {
 public:
  TSessieLijsten(TKluisData& data, TZylSession& sessie);

  // The tables the list is read from (user catalogue).
  static std::vector<std::string> Tabellen(TSessieLijst lijst);
  // Notes the counters of the list's tables: call as the list is read.
  void Gelezen(TSessieLijst lijst);
  // Whether a table of the list changed since it was read (false for a list
  // never noted).
  bool Gewijzigd(TSessieLijst lijst);
  // When a table of the list changed and nothing of the list waits to be
  // saved: the list read again in place (its objects stay and take the
  // stored values, rows it lacks join it, customers another workstation
  // deleted leave it; a project archived or deleted elsewhere stays as it
  // was). Answers whether it was read again.
  bool Ververs(TSessieLijst lijst);

 private:
  using TTellers = std::vector<std::array<int32_t, 3>>;
  TTellers Tellers(TSessieLijst lijst);
  bool HeeftOnopgeslagen(TSessieLijst lijst);
  void LeesOpnieuw(TSessieLijst lijst);
  void LeesProjectenOpnieuw();

  TKluisData& data_;
  TZylSession& sessie_;
  std::map<TSessieLijst, TTellers> gelezen_;
};
