// The settings record and file: explicit little-endian fields by offset, the
// accessors' fallbacks, and a load that survives any file.
#include "classes/zylSettingsU.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <utility>

#include "All/zylFormat.h"
#include "All/zylStream.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/memento/memento.h"
#include "platform/replaceFile.h"

namespace so = settingsoffset;

namespace {

using K = TSettingKind;

// Keeps the program settings in a fixed byte record and moves it to and from disk. This table
// gives each field's offset, kind and width; the typed accessors go through At, which checks a
// request against it before LoadLE or StoreLE touches the bytes, so the layout does not depend on
// the machine's byte order. Several accessors replace an unusable stored value when it is read.
// LoadSettingsFile resets the record, reads the file or takes the defaults, and then runs Repair;
// SaveSettingsFile writes the record, padding and the mementos.
constexpr TSettingField kSettingFields[] = {
    {"magic", so::Magic, K::Int32, 4},
    {"versie", so::Versie, K::Int64, 8},
    {"beep", so::Beep, K::Flag, 1},
    {"standaardBtwId", so::StandaardBtwId, K::Int32, 4},
    {"standaardLengteEenheidId", so::StandaardLengteEenheidId, K::Int32, 4},
    {"opschoonInterval", so::OpschoonInterval, K::Byte, 1},
    {"uurloonVerkoop", so::UurloonVerkoop, K::Currency, 8},
    {"uurloonInkoop", so::UurloonInkoop, K::Currency, 8},
    {"laatsteOpslag", so::LaatsteOpslag, K::Date, 8},
    {"standaardProfielId", so::StandaardProfielId, K::Int32, 4},
    {"gereserveerd60", so::Gereserveerd60, K::Byte, 1},
    {"gereserveerd61", so::Gereserveerd61, K::Bytes, 378},
    {"klantBijLaatsteProject", so::KlantBijLaatsteProject, K::Byte, 1},
    {"condWarningsInit", so::CondWarningsInit, K::Flag, 1},
    {"condWarnings", so::CondWarnings, K::Bytes, CondWarningCount},
    {"gereserveerd676", so::Gereserveerd676, K::Int32, 4},
    {"decimaalTeken", so::DecimaalTeken, K::Char, 1},
    {"werktijdPerWeek", so::WerktijdPerWeek, K::Currency, 8},
    {"logoInDocumenten", so::LogoInDocumenten, K::Flag, 1},
    {"postcodeHoofdletters", so::PostcodeHoofdletters, K::Flag, 1},
    {"plaatsHoofdletters", so::PlaatsHoofdletters, K::Flag, 1},
    {"glasMinEenheid0", so::GlasMinEenheid0, K::Single, 4},
    {"glasMinEenheid1", so::GlasMinEenheid1, K::Single, 4},
    {"rtfSpaties", so::RtfSpaties, K::Flag, 1},
    {"rtfTabs", so::RtfTabs, K::Flag, 1},
    {"rtfRegeleinden", so::RtfRegeleinden, K::Flag, 1},
    {"rtfPaginanummers", so::RtfPaginanummers, K::Flag, 1},
    {"eersteGebruik", so::EersteGebruik, K::Flag, 1},
    {"percMatKosten", so::PercMatKosten, K::Currency, 8},
    {"backupCode", so::BackupCode, K::Int32, 4},
    {"laatsteBackup", so::LaatsteBackup, K::Date, 8},
    {"volgnummer", so::Volgnummer, K::Int32, 4},
    {"urenPerDag", so::UrenPerDag, K::Single, 4},
    {"projectCodePerJaar", so::ProjectCodePerJaar, K::Int32, 4},
    {"updateCode", so::UpdateCode, K::Int32, 4},
    {"laatsteUpdateCheck", so::LaatsteUpdateCheck, K::Date, 8},
    {"foutFiltersInit", so::FoutFiltersInit, K::Flag, 1},
    {"foutFilters", so::FoutFilters, K::Bytes, FoutFilterCount * 5},
    {"oudeProjecten", so::OudeProjecten, K::Bytes, OudeProjectenSize},
    {"factuurPrefix", so::FactuurPrefix, K::Prefix, 32},
    {"laatsteOpschoning", so::LaatsteOpschoning, K::Date, 8},
    {"factuurNummerLengte", so::FactuurNummerLengte, K::Byte, 1},
    {"factuurNummeringPerJaar", so::FactuurNummeringPerJaar, K::Byte, 1},
    {"fotosInCalculatie", so::FotosInCalculatie, K::Flag, 1},
    {"fotoKwaliteit", so::FotoKwaliteit, K::Byte, 1},
    {"webKaart", so::WebKaart, K::Flag, 1},
    {"laatsteCompressie", so::LaatsteCompressie, K::Date, 8},
};

// A currency field is a scaled 64-bit integer, so the Int64 accessors serve it too, and the Byte
// accessors serve flags and characters. It works one way only: asking an Int64 field as Currency
// is refused.
bool KindFits(TSettingKind fieldKind, TSettingKind asked) {
  if (fieldKind == asked) return true;
  if (asked == K::Int64) return fieldKind == K::Currency;
  if (asked == K::Byte) return fieldKind == K::Flag || fieldKind == K::Char;
  return false;
}

// Runs from the last byte down, so p[0] ends in the lowest bits: 01 02 00 00 gives 0x0201, which
// is 513. The test i-- > 0 lets the unsigned index stop after 0 without wrapping.
uint64_t LoadLE(const uint8_t* p, size_t width) {
  uint64_t v = 0;
  for (size_t i = width; i-- > 0;)
    v = (v << 8) | p[i];
  return v;
}

// Writes the lowest byte first and drops whatever lies above the width: 1501 (0x05DD) in four
// bytes becomes DD 05 00 00.
void StoreLE(uint8_t* p, uint64_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) {
    p[i] = static_cast<uint8_t>(v & 0xFF);
    v >>= 8;
  }
}

// The place of error-filter entry i and its value byte.
size_t FilterIdOffset(int i) {
  // An entry takes five bytes, the id in the first four and the value in the fifth, so entry 3
  // starts 15 bytes into the block.
  return so::FoutFilters + static_cast<size_t>(i) * 5;
}

// The record's error-filter ids and values are read without the typed
// accessors: the table is one block of raw bytes.
int32_t FilterIdAt(const std::array<uint8_t, SettingsRecordSize>& b, int i) {
  return static_cast<int32_t>(static_cast<uint32_t>(LoadLE(&b[FilterIdOffset(i)], 4)));
}

// The first match wins, -1 when there is none. Searching for id 0 finds the first free entry,
// because a cleared table is all zeros.
int FindFilter(const std::array<uint8_t, SettingsRecordSize>& b, int32_t id) {
  for (int i = 0; i < FoutFilterCount; ++i)
    if (FilterIdAt(b, i) == id) return i;
  return -1;
}

// A single that formats as a money amount: a finite number whose value ×
// 10000 fits the amount's 64 bits.
bool IsValidMinEenheid(float unit) {
  // The bound lies just under the largest signed 64-bit value, about 9.22e18: a unit of 1e14
  // passes as 1e18, one of 1e15 would need 1e19 and fails. The finite test keeps out NaN and
  // infinity.
  return std::isfinite(unit) && std::fabs(static_cast<double>(unit)) * MoneyScale < 9.2e18;
}

}  // namespace

std::span<const TSettingField> SettingFields() {
  return kSettingFields;
}

// Matches the start of a field only; an offset halfway a field gives nullptr.
const TSettingField* FindSettingField(size_t offset) {
  for (const TSettingField& f : kSettingFields)
    if (f.offset == offset) return &f;
  return nullptr;
}

// ---- Raw access ----

const uint8_t* TZylSettingsRecord::At(size_t offset, TSettingKind kind, size_t width) const {
  // Kind is checked besides width because equal widths can hold different things: GetInt32 on
  // glasMinEenheid0 has the right four bytes but fails on Single.
  const TSettingField* f = FindSettingField(offset);
  ZYL_ASSERT(
      f != nullptr && KindFits(f->kind, kind) && f->width == width,
      Format("Instelling op offset %d heeft een ander soort veld", static_cast<int>(offset)));
  return &bytes_[offset];
}

uint8_t* TZylSettingsRecord::At(size_t offset, TSettingKind kind, size_t width) {
  // Borrows the const overload so that the check exists once; casting const away is allowed
  // because this object itself is not const.
  return const_cast<uint8_t*>(std::as_const(*this).At(offset, kind, width));
}

int32_t TZylSettingsRecord::GetInt32(size_t offset) const {
  return static_cast<int32_t>(static_cast<uint32_t>(LoadLE(At(offset, K::Int32, 4), 4)));
}

void TZylSettingsRecord::SetInt32(size_t offset, int32_t value) {
  StoreLE(At(offset, K::Int32, 4), static_cast<uint32_t>(value), 4);
}

int64_t TZylSettingsRecord::GetInt64(size_t offset) const {
  return static_cast<int64_t>(LoadLE(At(offset, K::Int64, 8), 8));
}

void TZylSettingsRecord::SetInt64(size_t offset, int64_t value) {
  StoreLE(At(offset, K::Int64, 8), static_cast<uint64_t>(value), 8);
}

TDateTime TZylSettingsRecord::GetDate(size_t offset) const {
  // The field holds the bit pattern of the double, so the bits are reinterpreted; a numeric
  // conversion would give a different value.
  return std::bit_cast<double>(LoadLE(At(offset, K::Date, 8), 8));
}

void TZylSettingsRecord::SetDate(size_t offset, TDateTime value) {
  StoreLE(At(offset, K::Date, 8), std::bit_cast<uint64_t>(value), 8);
}

float TZylSettingsRecord::GetSingle(size_t offset) const {
  return std::bit_cast<float>(static_cast<uint32_t>(LoadLE(At(offset, K::Single, 4), 4)));
}

void TZylSettingsRecord::SetSingle(size_t offset, float value) {
  StoreLE(At(offset, K::Single, 4), std::bit_cast<uint32_t>(value), 4);
}

uint8_t TZylSettingsRecord::GetByte(size_t offset) const {
  return *At(offset, K::Byte, 1);
}

void TZylSettingsRecord::SetByte(size_t offset, uint8_t value) {
  *At(offset, K::Byte, 1) = value;
}

// ---- Resets and repairs ----

void TZylSettingsRecord::Reset(TDateTime now) {
  // A field not set after this keeps the pattern: a byte reads as 1, an int32 as 16843009 and a
  // single as about 2.4e-38.
  bytes_.fill(0x01);
  SetSingle(so::GlasMinEenheid0, 1.0f);
  SetSingle(so::GlasMinEenheid1, 1.0f);
  SetInt32(so::UpdateCode, updateTime2Integer(utBijElkGebruik));
  SetLastUpdateCheck(now);
  // Zero ids make every entry free for SetKeyedFlag; with the fill left in place it would find no
  // free entry.
  std::fill_n(&bytes_[so::FoutFilters], FoutFilterCount * 5, uint8_t{0});
}

// Fields not named here keep the fill from Reset, and some rely on their accessor's fallback: the
// hours per day then read as 7.5 and the invoice number length, stored as 1, reads as 6.
void TZylSettingsRecord::SetDistributionDefaults(TDateTime now) {
  Reset(now);
  SetFlag(so::Beep, true);
  SetInt32(so::StandaardBtwId, -1);
  SetInt32(so::StandaardLengteEenheidId, -1);
  SetByte(so::OpschoonInterval, 1);
  // Amounts are stored in ten-thousandths, so 40 is kept as 400000.
  SetInt64(so::UurloonVerkoop, 40 * MoneyScale);
  SetInt64(so::UurloonInkoop, 35 * MoneyScale);
  // Left as filled it would read as 7234017283807,67 % and the settings
  // dialog's price page would refuse to close until the user mended it.
  SetInt64(so::PercMatKosten, 0);
  SetDate(so::LaatsteOpslag, now);
  SetInt32(so::StandaardProfielId, -1);
  SetByte(so::Gereserveerd60, 0);
  std::fill_n(&bytes_[so::Gereserveerd61], 378, uint8_t{0xFF});
  SetByte(so::KlantBijLaatsteProject, 2);
  // Off, so that Repair switches on each warning; the warning bytes themselves are not set here.
  SetFlag(so::CondWarningsInit, false);
  SetInt32(so::Gereserveerd676, 1);
  SetByte(so::DecimaalTeken, ',');
  SetInt64(so::WerktijdPerWeek, 36 * MoneyScale);
  SetFlag(so::LogoInDocumenten, false);
  SetFlag(so::PostcodeHoofdletters, true);
  SetFlag(so::PlaatsHoofdletters, true);
  // Replaces the 1.0 that Reset put here, as the next line does for the second minimum.
  SetSingle(so::GlasMinEenheid0, 0.3f);
  SetSingle(so::GlasMinEenheid1, 0.5f);
  SetFlag(so::RtfSpaties, false);
  SetFlag(so::RtfTabs, false);
  SetFlag(so::RtfRegeleinden, false);
  SetFlag(so::RtfPaginanummers, true);
  // LoadSettingsFile looks at this flag after the repair and then sets the last clean-up date to
  // now.
  SetFlag(so::EersteGebruik, true);
  // Left as filled, photos would be stored at JPEG quality 1.
  SetByte(so::FotoKwaliteit, 80);
  // The error-filter table is left uninitialised here (Reset cleared it and
  // its flag stays 1 from the fill): mark it uninitialised so the repair
  // enters the program's filters.
  SetFlag(so::FoutFiltersInit, false);
  // Left as filled, the old-projects block would read as set up with a
  // minimum age and an interval of 16843009 days: nothing would ever be
  // offered. Uninitialised, the check takes its own defaults.
  std::fill_n(&bytes_[so::OudeProjecten], OudeProjectenSize, uint8_t{0});
  // Stays empty only until Repair, which turns an empty prefix into "F".
  SetFactuurPrefix("");
}

// Runs at the end of every load, whatever the reading gave. The two init flags make their blocks
// run once per record, so warnings and filters that the user changed survive later loads.
void TZylSettingsRecord::Repair(TDateTime now) {
  // Overwrites the stored mark, so whether the file was damaged must be judged before this call,
  // as LoadSettingsFile does.
  SetInt32(so::Magic, SettingsMagic);
  if (GetFactuurPrefix().empty()) SetFactuurPrefix("F");
  // An unknown code becomes utHandmatig, unlike the utBijElkGebruik of a fresh record, and the
  // last check moves to now along with it.
  if (!IsUpdateTimeCode(GetInt32(so::UpdateCode))) {
    SetInt32(so::UpdateCode, updateTime2Integer(utHandmatig));
    SetLastUpdateCheck(now);
  }
  SetInt64(so::Versie, SettingsVersie);
  if (!GetFlag(so::CondWarningsInit)) {
    SetFlag(so::CondWarningsInit, true);
    for (int n = 0; n < CondWarningCount; ++n)
      SetCondWarningEnabled(n, true);
  }
  if (!GetFlag(so::FoutFiltersInit)) {
    // An uninitialised table holds whatever an older record had there; its
    // entries mean nothing, and left in place they could fill every entry.
    SetFlag(so::FoutFiltersInit, true);
    std::fill_n(&bytes_[so::FoutFilters], FoutFilterCount * 5, uint8_t{0});
    // Works on the table just cleared: 1501 finds no entry of its own and takes entry 0, then 1502
    // takes entry 1.
    SetKeyedFlag(1501, 1);
    SetKeyedFlag(1502, 1);
  }
}

// ---- Accessors ----

TMoney TZylSettingsRecord::GetStandaardUurloon(int kind) const {
  // Kind 0 is the purchase rate and 1 the sales rate; another kind reads as 0 here and is ignored
  // by SetStandaardUurloon.
  if (kind == 0) return GetInt64(so::UurloonInkoop);
  if (kind == 1) return GetInt64(so::UurloonVerkoop);
  return 0;
}

void TZylSettingsRecord::SetStandaardUurloon(int kind, TMoney amount) {
  if (kind == 0) SetInt64(so::UurloonInkoop, amount);
  if (kind == 1) SetInt64(so::UurloonVerkoop, amount);
}

TMoney TZylSettingsRecord::GetWerktijdPerWeek() const {
  const TMoney stored = GetInt64(so::WerktijdPerWeek);
  // Anything under 10 hours, zero and negative amounts included, reads as 37.5 hours. Multiplying
  // before dividing keeps this in whole numbers: 3750000 / 10 is 375000. The stored value is not
  // changed.
  return stored < 10 * MoneyScale ? 375 * MoneyScale / 10 : stored;
}

std::string TZylSettingsRecord::GetWerktijdPerWeekUren() const {
  int h = 0, m = 0;
  HoursToHM(static_cast<double>(GetWerktijdPerWeek()) / MoneyScale, h, m);
  // At least two digits, so 8 is shown as 08.
  return Format("%.2d", h);
}

std::string TZylSettingsRecord::GetWerktijdPerWeekMinuten() const {
  int h = 0, m = 0;
  HoursToHM(static_cast<double>(GetWerktijdPerWeek()) / MoneyScale, h, m);
  return Format("%.2d", m);
}

float TZylSettingsRecord::GetUrenPerDag() const {
  const float uren = GetSingle(so::UrenPerDag);
  // A NaN fails both comparisons and therefore also gives 7.5.
  return uren >= 1 && uren <= 14 ? uren : 7.5f;
}

// Reading has two effects, so this is not const: a stored character other than comma or point is
// replaced in the record by the separator now in use, and the result is passed to
// SetDecimalSeparatorChar.
char TZylSettingsRecord::GetDecimalSeparator() {
  char c = static_cast<char>(GetByte(so::DecimaalTeken));
  if (c != ',' && c != '.') {
    c = DecimalSeparatorChar();
    SetByte(so::DecimaalTeken, static_cast<uint8_t>(c));
  }
  SetDecimalSeparatorChar(c);
  return c;
}

void TZylSettingsRecord::SetDecimalSeparator(char c) {
  // Checked before either place is written, so that the record and the separator in use stay
  // equal.
  ZYL_ASSERT(c == ',' || c == '.', "decimaalteken moet ',' of '.' zijn");
  SetDecimalSeparatorChar(c);
  SetByte(so::DecimaalTeken, static_cast<uint8_t>(c));
}

void TZylSettingsRecord::GetBackupSchedule(TBackupTime& moment, TDateTime& lastBackup,
                                           TDateTime now) {
  // An unknown code is replaced first, because the lines below read the schedule back from the
  // record.
  if (!IsBackupTimeCode(GetInt32(so::BackupCode))) {
    SetInt32(so::BackupCode, backupTime2Integer(btNaElkGebruik));
    // A whole day, a hundred days back, so that the last backup counts as long ago: 45000.75 gives
    // 44900.
    SetDate(so::LaatsteBackup, std::trunc(now) - 100);
  }
  moment = Integer2BackupTime(GetInt32(so::BackupCode));
  lastBackup = GetDate(so::LaatsteBackup);
}

TUpdateTime TZylSettingsRecord::GetUpdateTime() const {
  return Integer2UpdateTime(GetInt32(so::UpdateCode));
}

void TZylSettingsRecord::GetUpdateSchedule(TUpdateTime& moment, TDateTime& lastCheck) const {
  moment = GetUpdateTime();
  lastCheck = GetDate(so::LaatsteUpdateCheck);
}

// Asking for an unknown id also enters it with value 0, which takes up a free entry. With a full
// table nothing is entered and the answer is still 0.
uint8_t TZylSettingsRecord::GetKeyedFlag(int32_t filterId) {
  const int i = FindFilter(bytes_, filterId);
  if (i >= 0) return bytes_[FilterIdOffset(i) + 4];
  SetKeyedFlag(filterId, 0);
  return 0;
}

// Looks for the id's own entry first and only then for a free one, so an id never gets a second
// entry. When the table is full a new id is dropped without a message. Id 0 means free, so it
// cannot serve as a filter id.
void TZylSettingsRecord::SetKeyedFlag(int32_t filterId, uint8_t value) {
  int i = FindFilter(bytes_, filterId);
  if (i < 0) i = FindFilter(bytes_, 0);
  if (i < 0) return;
  StoreLE(&bytes_[FilterIdOffset(i)], static_cast<uint32_t>(filterId), 4);
  bytes_[FilterIdOffset(i) + 4] = value;
}

TOldPrjsBlock TZylSettingsRecord::GetOldPrjsSettings() const {
  TOldPrjsBlock block{};
  std::copy_n(&bytes_[so::OudeProjecten], OudeProjectenSize, block.begin());
  return block;
}

void TZylSettingsRecord::SetOldPrjsSettings(const TOldPrjsBlock& block) {
  std::copy(block.begin(), block.end(), &bytes_[so::OudeProjecten]);
}

std::string TZylSettingsRecord::GetFactuurPrefix() const {
  // The first byte is the length and the text follows it, without a terminating zero to rely on.
  const uint8_t* p = At(so::FactuurPrefix, K::Prefix, 32);
  // The length byte is outside input: never more than the field holds.
  const size_t n = std::min<size_t>(p[0], FactuurPrefixMax);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

void TZylSettingsRecord::SetFactuurPrefix(const std::string& prefix) {
  uint8_t* p = At(so::FactuurPrefix, K::Prefix, 32);
  // The byte at n is the first one dropped. If the limit falls inside a two-byte character such as
  // C3 A9, that byte is A9, a continuation byte, and n steps back so that C3 goes as well.
  size_t n = std::min(prefix.size(), FactuurPrefixMax);
  // Cut on a character boundary: never half a UTF-8 sequence.
  if (n < prefix.size())
    while (n > 0 && (static_cast<uint8_t>(prefix[n]) & 0xC0) == 0x80)
      --n;
  p[0] = static_cast<uint8_t>(n);
  // Bytes beyond n keep their earlier content; readers must go by the length byte.
  std::copy_n(prefix.data(), n, p + 1);
}

int TZylSettingsRecord::GetFactuurNummerLengte() const {
  const int n = GetByte(so::FactuurNummerLengte);
  // A length outside 4 to 9 reads as 6 while the stored byte stays as it is.
  return n >= 4 && n <= 9 ? n : 6;
}

bool TZylSettingsRecord::IsCondWarningEnabled(int n) const {
  ZYL_ASSERT(n >= 0 && n < CondWarningCount, Format("Ongeldige waarschuwing %d", n));
  // Reads the byte directly, since At would refuse a single byte out of a Bytes block; the
  // assertion above guards the index instead. Any value but zero counts as on.
  return bytes_[so::CondWarnings + static_cast<size_t>(n)] != 0;
}

void TZylSettingsRecord::SetCondWarningEnabled(int n, bool on) {
  ZYL_ASSERT(n >= 0 && n < CondWarningCount, Format("Ongeldige waarschuwing %d", n));
  bytes_[so::CondWarnings + static_cast<size_t>(n)] = on ? 1 : 0;
}

// Stores the new number before returning it, so the next call continues from there; it reaches the
// disk only with SaveSettingsFile. After 2147483647 comes -2147483648.
int32_t TZylSettingsRecord::NextVolgnummer() {
  // Wraps like the stored int32 would rather than overflowing.
  const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(GetInt32(so::Volgnummer)) + 1u);
  SetInt32(so::Volgnummer, next);
  return next;
}

// ---- The file ----

TSettingsLoad LoadSettingsFile(const std::string& fileName, TZylSettingsRecord& record,
                               TmementoHandler& mementos, TDateTime now) {
  // Gives the record a known content before anything can fail.
  record.Reset(now);
  TSettingsLoad result = TSettingsLoad::Loaded;
  std::error_code ec;
  // With the error code this overload does not throw; a folder, or a path that cannot be examined,
  // counts as missing. Missing gives the defaults without the message about damage.
  if (!std::filesystem::is_regular_file(fileName, ec)) {
    record.SetDistributionDefaults(now);
    result = TSettingsLoad::Missing;
  } else {
    const std::string damaged =
        Format("Het bestand %s met de programmainstellingen is beschadigd.", fileName);
    try {
      TFileStream file(fileName, fmOpenRead);
      // Only too short is refused; a longer file is normal, since the mementos follow the record.
      if (file.Size() < static_cast<int64_t>(SettingsRecordSize)) {
        record.SetDistributionDefaults(now);
        result = TSettingsLoad::Short;
      } else {
        file.ReadBuffer(record.Bytes().data(), SettingsRecordSize);
        // Here the bytes that were read stay in the record and go on to Repair, whereas a short or
        // unreadable file is replaced by the defaults.
        if (record.GetInt32(settingsoffset::Magic) != SettingsMagic)
          result = TSettingsLoad::Damaged;
        // A file that ends at or before this offset has no mementos, and the handler is then left
        // untouched.
        if (file.Size() > static_cast<int64_t>(SettingsMementoOffset)) {
          try {
            file.SetPosition(SettingsMementoOffset);
            mementos.LoadFromStream(file);
          } catch (...) {
            // A damaged memento area costs only the remembered state.
          }
        }
      }
    } catch (const Exception&) {
      // Unreadable: as short as nothing.
      record.SetDistributionDefaults(now);
      result = TSettingsLoad::Short;
    }
    // Shown after the try block, when the file object is gone and the file is closed.
    if (result == TSettingsLoad::Damaged || result == TSettingsLoad::Short)
      ShowMessageBeep(damaged);
  }
  record.Repair(now);
  if (record.GetFlag(settingsoffset::EersteGebruik))
    record.SetDate(settingsoffset::LaatsteOpschoning, now);
  // Runs for each outcome, because a NaN or huge single read from the file could not be formatted
  // as a money amount.
  for (size_t offset : {settingsoffset::GlasMinEenheid0, settingsoffset::GlasMinEenheid1})
    if (!IsValidMinEenheid(record.GetSingle(offset))) record.SetSingle(offset, 1.0f);
  return result;
}

void SaveSettingsFile(const std::string& fileName, TZylSettingsRecord& record,
                      TmementoHandler& mementos, TDateTime now) {
  // Set before the record is copied to the stream, so the file carries its own save time; the
  // record keeps it even when writing fails.
  record.SetDate(settingsoffset::LaatsteOpslag, now);
  // Everything is assembled in memory first, so an exception while the mementos are saved comes
  // before the file is opened.
  TMemoryStream stream;
  stream.WriteBuffer(record.Bytes().data(), SettingsRecordSize);
  // Fills the gap between record and mementos, so that these start exactly where LoadSettingsFile
  // sets its position.
  const std::string zeros(SettingsMementoOffset - SettingsRecordSize, '\0');
  stream.WriteBuffer(zeros.data(), static_cast<int64_t>(zeros.size()));
  mementos.SaveToStream(stream);
  try {
    platform::TReplacingFile file(fileName);
    file.Write(std::string_view(reinterpret_cast<const char*>(stream.Memory()),
                                static_cast<size_t>(stream.Size())));
    file.Commit();
  } catch (const platform::EFileWriteError& e) {
    // Turns the platform's error into one that names the settings file and keeps the cause in its
    // text.
    throw EZylException(
        Format("Kan de programmainstellingen niet opslaan in %s: %s", fileName, e.what()));
  }
}
