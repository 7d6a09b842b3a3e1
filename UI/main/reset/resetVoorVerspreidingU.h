// The maker's reset of a working installation into one fit for
// distribution: the user database's tables emptied, the settings record, VAT,
// profile, wages, length unit and invoice number set to what a new user
// starts with, and both databases repaired. Before anything is emptied the
// session is saved, the tables flushed and a verified zip of the user
// database and the settings file written into the backup folder; any failure
// there stops the reset with nothing emptied.
// Thread-safety: GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "All/zylDates.h"

class TProgramSession;

struct TResetTabel {
  std::string naam;
  int64_t rijen = 0;
};

class TResetVoorVerspreiding {
 public:
  using TLog = std::function<void(const std::string&)>;
  TResetVoorVerspreiding(TProgramSession& session, TLog log);

  // The tables of zyl2 emptied, in this order.
  static const std::vector<std::string>& Tabellen();
  // The VAT percentage (× 10000) the default VAT value gets.
  static constexpr int64_t kStandaardBtw = 21 * 10000;

  // The rows each table holds now (-1 for a table that cannot be read).
  std::vector<TResetTabel> TelRijen();
  // The second question's lines: what is destroyed.
  static std::vector<std::string> VernietigRegels(const std::vector<TResetTabel>& tabellen);

  // Both questions (default "Nee"), then the whole reset; answers whether it
  // ran to the end. A failure is logged and shown; it stops before the
  // tables are emptied when it happens before.
  bool Run();

  // The steps, in order, for the form and the tests.
  void Opslaan();
  // The zip's full name, or empty with the reason logged.
  std::string MaakBackup();
  void Leeg();
  void ZetStandaarden();
  void Herstel();

  // The zip name in the backup folder for the moment: never one of the
  // backup tool's names, and never an existing file.
  static std::string BackupNaam(const std::string& folder, TDateTime moment);

 private:
  void Log(const std::string& line) {
    if (log_) log_(line);
  }

  TProgramSession& session_;
  TLog log_;
};
