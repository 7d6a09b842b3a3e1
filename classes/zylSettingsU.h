// The program's settings file "Palentor.dat": the fixed settings record, its
// accessors with their fallbacks, and reading and writing the file with the
// remembered user-interface state behind the record.
// Thread-safety: one thread (the GUI thread) at a time.
//
// File layout:
//
//   offset | size     | content
//   0      | 1112     | the settings record (below)
//   1112   | 888      | zero bytes
//   2000   | to end   | the memento stream (classes/memento/memento.h)
//
// The record. Integers little-endian; Currency an int64 holding value × 10000;
// a date a double day count since 30-12-1899; a single a 4-byte IEEE float; a
// flag a byte 0 or 1. Offsets not listed are reserved and kept as read.
//
//   offset | kind     | content
//   0      | int32    | magic number 1234
//   8      | int64    | record version, 1000
//   16     | flag     | beep before messages
//   20     | int32    | id of the default VAT value
//   24     | int32    | id of the default length unit
//   28     | byte     | clean-up interval kind 0..5
//   32     | Currency | default hourly wage, sales (price kind 1)
//   40     | Currency | default hourly wage, purchase (price kind 0)
//   48     | date     | time of the last save
//   56     | int32    | id of the default profile, -1 none
//   60     | byte     | reserved (the resets write 0)
//   61     | 378      | reserved (the reset before distribution writes 0xFF)
//   569    | byte     | customer with its last project: 0 remove, 1 keep, 2 ask
//   571    | flag     | conditional-warning switches initialised
//   572    | 101      | on/off byte of conditional warning n at 572 + n
//   676    | int32    | reserved (the reset before distribution writes 1)
//   680    | byte     | decimal separator "," or "."
//   688    | Currency | working time per week in hours
//   696    | flag     | company logo in documents
//   697    | flag     | upper-case postcodes while typing
//   698    | flag     | upper-case places while typing
//   700    | single   | minimum chargeable unit, simple glass
//   704    | single   | minimum chargeable unit, other glass
//   708    | flag ×4  | rich-text view: spaces, tabs, new-line marks, page numbers
//   712    | flag     | first use
//   720    | Currency | default material-cost percentage
//   728    | int32    | backup moment code 1000..1003
//   736    | date     | time of the last backup start
//   744    | int32    | running counter
//   748    | single   | working hours per day
//   752    | int32    | project-code numbering: 0 per day, 1 per year
//   756    | int32    | update-check moment code 1000..1004
//   760    | date     | time of the last update check
//   768    | flag     | error-filter table initialised
//   769    | 50 × 5   | error-filter table: int32 filter id (0 free), byte value
//   1024   | 32       | settings of the old-projects check
//   1056   | 32       | invoice prefix: length byte, up to 25 characters
//   1088   | date     | date of the last periodic clean-up
//   1096   | byte     | digits of invoice numbers 4..9
//   1097   | byte     | invoice numbering: 0 per prefix, 1 per year and prefix
//   1098   | flag     | photos in the calculation
//   1099   | byte     | photo quality 0..100
//   1100   | flag     | web map of an address
//   1104   | date     | time of the last compression of archived documents
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "All/backupTime.h"
#include "All/checkUpdateTime.h"
#include "All/zylDates.h"
#include "All/zylMoney.h"

class TmementoHandler;

enum class TSettingKind : uint8_t {
  Int32,
  Int64,
  Currency,
  Date,
  Single,
  Flag,
  Byte,
  Char,
  Prefix,  // length byte and up to 25 characters in a 32-byte block
  Bytes,   // a block of raw bytes
};

// The offsets of the record, named as the table above names them.
namespace settingsoffset {
inline constexpr size_t Magic = 0;
inline constexpr size_t Versie = 8;
inline constexpr size_t Beep = 16;
inline constexpr size_t StandaardBtwId = 20;
inline constexpr size_t StandaardLengteEenheidId = 24;
inline constexpr size_t OpschoonInterval = 28;
inline constexpr size_t UurloonVerkoop = 32;
inline constexpr size_t UurloonInkoop = 40;
inline constexpr size_t LaatsteOpslag = 48;
inline constexpr size_t StandaardProfielId = 56;
inline constexpr size_t Gereserveerd60 = 60;
inline constexpr size_t Gereserveerd61 = 61;
inline constexpr size_t KlantBijLaatsteProject = 569;
inline constexpr size_t CondWarningsInit = 571;
inline constexpr size_t CondWarnings = 572;
inline constexpr size_t Gereserveerd676 = 676;
inline constexpr size_t DecimaalTeken = 680;
inline constexpr size_t WerktijdPerWeek = 688;
inline constexpr size_t LogoInDocumenten = 696;
inline constexpr size_t PostcodeHoofdletters = 697;
inline constexpr size_t PlaatsHoofdletters = 698;
inline constexpr size_t GlasMinEenheid0 = 700;
inline constexpr size_t GlasMinEenheid1 = 704;
inline constexpr size_t RtfSpaties = 708;
inline constexpr size_t RtfTabs = 709;
inline constexpr size_t RtfRegeleinden = 710;
inline constexpr size_t RtfPaginanummers = 711;
inline constexpr size_t EersteGebruik = 712;
inline constexpr size_t PercMatKosten = 720;
inline constexpr size_t BackupCode = 728;
inline constexpr size_t LaatsteBackup = 736;
inline constexpr size_t Volgnummer = 744;
inline constexpr size_t UrenPerDag = 748;
inline constexpr size_t ProjectCodePerJaar = 752;
inline constexpr size_t UpdateCode = 756;
inline constexpr size_t LaatsteUpdateCheck = 760;
inline constexpr size_t FoutFiltersInit = 768;
inline constexpr size_t FoutFilters = 769;
inline constexpr size_t OudeProjecten = 1024;
inline constexpr size_t FactuurPrefix = 1056;
inline constexpr size_t LaatsteOpschoning = 1088;
inline constexpr size_t FactuurNummerLengte = 1096;
inline constexpr size_t FactuurNummeringPerJaar = 1097;
inline constexpr size_t FotosInCalculatie = 1098;
inline constexpr size_t FotoKwaliteit = 1099;
inline constexpr size_t WebKaart = 1100;
inline constexpr size_t LaatsteCompressie = 1104;
}  // namespace settingsoffset

struct TSettingField {
  const char* name;
  size_t offset;
  TSettingKind kind;
  size_t width;  // bytes
};

// Every field of the record, in offset order. The typed accessors check
// their offset against this table, so a field is never read as another kind.
std::span<const TSettingField> SettingFields();
const TSettingField* FindSettingField(size_t offset);

inline constexpr size_t SettingsRecordSize = 1112;
inline constexpr size_t SettingsMementoOffset = 2000;
inline constexpr int32_t SettingsMagic = 1234;
inline constexpr int64_t SettingsVersie = 1000;
inline constexpr int CondWarningCount = 101;
inline constexpr int FoutFilterCount = 50;
inline constexpr size_t OudeProjectenSize = 32;
inline constexpr size_t FactuurPrefixMax = 25;

using TOldPrjsBlock = std::array<uint8_t, OudeProjectenSize>;

class TZylSettingsRecord {
 public:
  // As ResetSettings leaves it.
  explicit TZylSettingsRecord(TDateTime now = Now()) { Reset(now); }

  // The in-memory fill before a load: every byte 0x01, both glass minimum
  // units 1.0, update-check code 1001 checked now, the error-filter table 0.
  void Reset(TDateTime now);
  // The values a new user starts with (the reset before distribution), over
  // Reset; the catalogue ids (VAT, length unit, profile) become -1, none.
  void SetDistributionDefaults(TDateTime now);
  // The load's repairs: magic number, empty prefix "F", an unknown
  // update-check code 1000 checked now, the version, the conditional
  // warnings and the error-filter table when not initialised.
  void Repair(TDateTime now);

  // ---- Typed access by offset; an offset of another kind is an assertion ----
  int32_t GetInt32(size_t offset) const;
  void SetInt32(size_t offset, int32_t value);
  int64_t GetInt64(size_t offset) const;  // Int64 and Currency
  void SetInt64(size_t offset, int64_t value);
  TDateTime GetDate(size_t offset) const;
  void SetDate(size_t offset, TDateTime value);
  float GetSingle(size_t offset) const;
  void SetSingle(size_t offset, float value);
  uint8_t GetByte(size_t offset) const;  // Byte, Flag, Char
  void SetByte(size_t offset, uint8_t value);
  bool GetFlag(size_t offset) const { return GetByte(offset) != 0; }
  void SetFlag(size_t offset, bool on) { SetByte(offset, on ? 1 : 0); }

  const std::array<uint8_t, SettingsRecordSize>& Bytes() const { return bytes_; }
  std::array<uint8_t, SettingsRecordSize>& Bytes() { return bytes_; }

  // ---- The session's accessors ----
  bool Beep() const { return GetFlag(settingsoffset::Beep); }
  // Kind 0 purchase, 1 sales, any other 0.
  TMoney GetStandaardUurloon(int kind) const;
  void SetStandaardUurloon(int kind, TMoney amount);
  TMoney GetStandaardPercMatKosten() const { return GetInt64(settingsoffset::PercMatKosten); }
  // Hours × 10000; a stored value below 10 hours answers 37.5 hours.
  TMoney GetWerktijdPerWeek() const;
  // Whole hours and minutes of that value, each of at least two digits.
  std::string GetWerktijdPerWeekUren() const;
  std::string GetWerktijdPerWeekMinuten() const;
  // Between 1 and 14 inclusive, else 7.5.
  float GetUrenPerDag() const;
  bool GetProjectCodePerJaar() const { return GetInt32(settingsoffset::ProjectCodePerJaar) == 1; }
  // The stored separator when it is "," or "."; else the current one, which
  // is stored. Either way it becomes the number conversion's separator.
  char GetDecimalSeparator();
  void SetDecimalSeparator(char c);
  // An unknown code becomes 1001, the last backup the whole day 100 days
  // before now.
  void GetBackupSchedule(TBackupTime& moment, TDateTime& lastBackup, TDateTime now = Now());
  // An unknown code answers "every week".
  TUpdateTime GetUpdateTime() const;
  void GetUpdateSchedule(TUpdateTime& moment, TDateTime& lastCheck) const;
  void SetLastUpdateCheck(TDateTime now = Now()) {
    SetDate(settingsoffset::LaatsteUpdateCheck, now);
  }
  // The byte of a filter id; a missing id is entered with 0 in the first
  // free entry (when there is one) and answers 0.
  uint8_t GetKeyedFlag(int32_t filterId);
  // A missing id takes the first free entry; with none nothing is stored.
  void SetKeyedFlag(int32_t filterId, uint8_t value);
  TOldPrjsBlock GetOldPrjsSettings() const;
  void SetOldPrjsSettings(const TOldPrjsBlock& block);
  // At most 25 bytes, read and written; a damaged length byte is clamped.
  std::string GetFactuurPrefix() const;
  void SetFactuurPrefix(const std::string& prefix);
  // 4..9, else 6; the stored byte is not changed.
  int GetFactuurNummerLengte() const;
  int GetFactuurNummeringPerJaar() const {
    return GetByte(settingsoffset::FactuurNummeringPerJaar);
  }
  // n = 0..100; another n is an assertion.
  bool IsCondWarningEnabled(int n) const;
  void SetCondWarningEnabled(int n, bool on);
  int32_t NextVolgnummer();

 private:
  const uint8_t* At(size_t offset, TSettingKind kind, size_t width) const;
  uint8_t* At(size_t offset, TSettingKind kind, size_t width);

  std::array<uint8_t, SettingsRecordSize> bytes_{};
};

// How a load went. Every outcome leaves a usable record.
enum class TSettingsLoad : uint8_t {
  Loaded,   // read as stored
  Damaged,  // wrong magic number: message shown, the record used as read
  Short,    // shorter than the record: message shown, the defaults used
  Missing,  // no file: the defaults, no message (the caller decides)
};

// Reads the file into the record (after Reset) and the mementos into the
// handler, repairs the record and checks the glass minimum units. The
// damage message goes through the session's user interface; no read error
// of the file passes on.
TSettingsLoad LoadSettingsFile(const std::string& fileName, TZylSettingsRecord& record,
                               TmementoHandler& mementos, TDateTime now = Now());

// Sets the time of the last save and writes record, zero bytes and mementos
// under a temporary name in the same folder, flushed, then renamed over the
// old file: a crash never leaves half a settings file. Write errors pass on
// (EZylException naming the file).
void SaveSettingsFile(const std::string& fileName, TZylSettingsRecord& record,
                      TmementoHandler& mementos, TDateTime now = Now());
