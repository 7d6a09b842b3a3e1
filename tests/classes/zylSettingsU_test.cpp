// The settings file: every field of the record written and read back, the
// little-endian layout, the load's repairs, the accessors' fallbacks, damaged
// and short files, and the replacing save.
#include "classes/zylSettingsU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>

#include "All/zylStream.h"
#include "classes/memento/memento.h"
#include "tests/classes/fakes/FakeSession.h"
#include "tests/common/tempFolder.h"

namespace so = settingsoffset;

namespace {

// The quarter is exact in binary, so dates derived from it, such as one day later, can be compared
// with plain equality.
constexpr TDateTime kSettingsNow = 46000.25;  // a fixed "now"

std::string ReadSettingsBytes(const std::string& path) {
  // Binary mode keeps the bytes as they are on disk, without any translation of line ends.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteSettingsBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A record in which every field holds a value of its own that no repair
// changes, and the reserved bytes a pattern.
TZylSettingsRecord DistinctSettings() {
  // The order matters: first the pattern over the whole record, then the fields on top of it, then
  // the few fixed values. What no field setter touches keeps the pattern.
  TZylSettingsRecord r(kSettingsNow);
  for (size_t i = 0; i < SettingsRecordSize; ++i)
    r.Bytes()[i] = static_cast<uint8_t>(i * 7 + 3);
  for (const TSettingField& f : SettingFields()) {
    // The offset serves as seed, so two fields of the same kind get different contents and a
    // swapped pair would show up. An Int32 at offset 4 gets -4007, one at offset 8 gets -8007.
    const auto seed = static_cast<int32_t>(f.offset);
    switch (f.kind) {
      case TSettingKind::Int32:
        r.SetInt32(f.offset, -seed * 1000 - 7);
        break;
      case TSettingKind::Int64:
      case TSettingKind::Currency:
        // The factor is larger than 32 bits can hold, so for an offset above 0 the upper half of
        // the field carries data too.
        r.SetInt64(f.offset, -int64_t{seed} * 123456789012LL);
        break;
      case TSettingKind::Date:
        r.SetDate(f.offset, 40000.5 + seed);
        break;
      case TSettingKind::Single:
        // A quarter plus a whole number is finite, so the repair for glass units that are no
        // number leaves it alone.
        r.SetSingle(f.offset, 0.25f + static_cast<float>(seed));
        break;
      case TSettingKind::Flag:
        r.SetFlag(f.offset, seed % 2 == 1);
        break;
      case TSettingKind::Byte:
        r.SetByte(f.offset, static_cast<uint8_t>(seed % 200));
        break;
      case TSettingKind::Char:
        r.SetByte(f.offset, '.');
        break;
      case TSettingKind::Prefix:
        r.SetFactuurPrefix("FAC-ü");
        break;
      case TSettingKind::Bytes:
        break;  // the pattern
    }
  }
  // Values the load keeps as they are.
  r.SetInt32(so::Magic, SettingsMagic);
  // These lines must follow the loop, which has just put values derived from the offset in the
  // same fields. An unknown update code, for example, would be set to 1000 by the load, and the
  // round trip would then fail.
  r.SetInt64(so::Versie, SettingsVersie);
  r.SetInt32(so::UpdateCode, 1004);
  r.SetFlag(so::CondWarningsInit, true);
  r.SetFlag(so::FoutFiltersInit, true);
  r.SetFlag(so::EersteGebruik, false);
  return r;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return folder_.Path() + "/Palentor.dat"; }

  // Passes the fixed moment as "now", so a date filled in by a repair can be compared exactly.
  TSettingsLoad Load(TZylSettingsRecord& r, TConcrmementoHandler& m) {
    return LoadSettingsFile(Path(), r, m, kSettingsNow);
  }

  TTempFolder folder_;
  FakeSession session_;
};

TEST_F(SettingsFileTest, EveryFieldAndReservedByteRoundTripsAndTheFileIsLaidOutAsStated) {
  TZylSettingsRecord written = DistinctSettings();
  TConcrmementoHandler mementos;
  mementos.GetMemento(1049, -1)->AddFloatArray({1, 2, 3, 4});
  mementos.GetMemento(1001, 3)->AddStringArray({"map", "ü"});
  // Saved one day after the fixed moment, so that the stamp in LaatsteOpslag can only come from
  // the save and not from the load, which gets kSettingsNow.
  SaveSettingsFile(Path(), written, mementos, kSettingsNow + 1);

  TMemoryStream mementoBytes;
  mementos.SaveToStream(mementoBytes);
  const std::string file = ReadSettingsBytes(Path());
  // The file has three parts: the record, zero bytes up to SettingsMementoOffset, and from there
  // to the end exactly the stream the memento handler writes by itself.
  ASSERT_EQ(file.size(), SettingsMementoOffset + mementoBytes.Size());
  EXPECT_EQ(file.substr(SettingsRecordSize, SettingsMementoOffset - SettingsRecordSize),
            std::string(SettingsMementoOffset - SettingsRecordSize, '\0'));
  EXPECT_EQ(file.substr(SettingsMementoOffset), mementoBytes.DataString());

  TZylSettingsRecord read(kSettingsNow);
  TConcrmementoHandler readMementos;
  EXPECT_EQ(Load(read, readMementos), TSettingsLoad::Loaded);
  EXPECT_TRUE(session_.ui.messages.empty());
  // Compared field by field first, because a failure then names the field and the byte; the
  // comparison of the whole record below adds the bytes outside the fields.
  for (const TSettingField& f : SettingFields())
    for (size_t i = f.offset; i < f.offset + f.width; ++i)
      ASSERT_EQ(read.Bytes()[i], written.Bytes()[i]) << f.name << " byte " << i;
  // This also holds for the save date, which the read record has as one day later. So
  // SaveSettingsFile puts the stamp in the caller's record as well, not just in the file.
  EXPECT_EQ(read.Bytes(), written.Bytes());  // reserved bytes too
  EXPECT_EQ(read.GetDate(so::LaatsteOpslag), kSettingsNow + 1);
  EXPECT_EQ(read.GetFactuurPrefix(), "FAC-ü");
  // The mementos are compared by writing them out again: equal streams mean that nothing was lost
  // on the way.
  TMemoryStream again;
  readMementos.SaveToStream(again);
  EXPECT_EQ(again.DataString(), mementoBytes.DataString());
}

TEST(SettingsRecord, FieldsAreLittleEndianWhateverTheMachine) {
  TZylSettingsRecord r(kSettingsNow);
  r.SetInt32(so::StandaardBtwId, -2);
  r.SetInt64(so::UurloonVerkoop, 40 * MoneyScale);
  r.SetSingle(so::GlasMinEenheid0, 0.5f);
  r.SetDate(so::LaatsteBackup, 2.0);
  // The expected bytes, lowest first: -2 is FFFFFFFE in two's complement; 40 x 10000 = 400000 is
  // 061A80, stored as 80 1A 06; 0.5 as a float is 3F000000; and 2.0 as a double is 40 followed by
  // seven zero bytes.
  struct Case {
    size_t offset;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {so::StandaardBtwId, {0xFE, 0xFF, 0xFF, 0xFF}},
      {so::UurloonVerkoop, {0x80, 0x1A, 0x06, 0, 0, 0, 0, 0}},
      {so::GlasMinEenheid0, {0, 0, 0, 0x3F}},
      {so::LaatsteBackup, {0, 0, 0, 0, 0, 0, 0, 0x40}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        std::vector<uint8_t>(r.Bytes().begin() + static_cast<long>(c.offset),
                             r.Bytes().begin() + static_cast<long>(c.offset + c.bytes.size())),
        c.bytes)
        << c.offset;
  EXPECT_THROW(r.GetInt32(so::UurloonVerkoop), EZylAssertion);  // a Currency field
  // The setters guard the kind as well: Magic is an Int32 field and refuses a float.
  EXPECT_THROW(r.SetSingle(so::Magic, 1), EZylAssertion);
}

TEST_F(SettingsFileTest, TheLoadRepairsWhatTheRecordGetsWrong) {
  // Each case spoils a record that is otherwise good, and check looks at the record that was read
  // back, not at the spoiled one.
  struct Case {
    const char* what;
    std::function<void(TZylSettingsRecord&)> damage;
    std::function<void(TZylSettingsRecord&)> check;
  } cases[] = {
      {"unknown update code",
       [](TZylSettingsRecord& r) {
         r.SetInt32(so::UpdateCode, 7);
         // An old date, so that the check can see that the repair of the code also moves the last
         // update check to now.
         r.SetDate(so::LaatsteUpdateCheck, 1);
       },
       [](TZylSettingsRecord& r) {
         EXPECT_EQ(r.GetInt32(so::UpdateCode), 1000);
         EXPECT_EQ(r.GetDate(so::LaatsteUpdateCheck), kSettingsNow);
       }},
      {"warnings not initialised",
       [](TZylSettingsRecord& r) {
         r.SetFlag(so::CondWarningsInit, false);
         // With the init flag off the stored switches do not count: this one is off in the file,
         // yet after the load it is on like the rest.
         r.SetCondWarningEnabled(100, false);
       },
       [](TZylSettingsRecord& r) {
         EXPECT_TRUE(r.GetFlag(so::CondWarningsInit));
         for (int n = 0; n < CondWarningCount; ++n)
           EXPECT_TRUE(r.IsCondWarningEnabled(n)) << n;
       }},
      {"error filters not initialised",
       [](TZylSettingsRecord& r) { r.SetFlag(so::FoutFiltersInit, false); },
       [](TZylSettingsRecord& r) {
         // Both filters must be on after the load, which a plain zeroed table would not give,
         // since an unknown id answers 0.
         EXPECT_EQ(r.GetKeyedFlag(1501), 1);
         EXPECT_EQ(r.GetKeyedFlag(1502), 1);
       }},
      {"empty prefix", [](TZylSettingsRecord& r) { r.SetFactuurPrefix(""); },
       [](TZylSettingsRecord& r) { EXPECT_EQ(r.GetFactuurPrefix(), "F"); }},
      {"prefix length byte beyond the field",
       [](TZylSettingsRecord& r) { r.Bytes()[so::FactuurPrefix] = 200; },
       [](TZylSettingsRecord& r) { EXPECT_EQ(r.GetFactuurPrefix().size(), FactuurPrefixMax); }},
      {"old version", [](TZylSettingsRecord& r) { r.SetInt64(so::Versie, 400); },
       [](TZylSettingsRecord& r) { EXPECT_EQ(r.GetInt64(so::Versie), 1000); }},
      {"first use",
       [](TZylSettingsRecord& r) {
         r.SetFlag(so::EersteGebruik, true);
         r.SetDate(so::LaatsteOpschoning, 3);
       },
       [](TZylSettingsRecord& r) { EXPECT_EQ(r.GetDate(so::LaatsteOpschoning), kSettingsNow); }},
      {"glass units no number",
       [](TZylSettingsRecord& r) {
         r.SetSingle(so::GlasMinEenheid0, std::numeric_limits<float>::quiet_NaN());
         r.SetSingle(so::GlasMinEenheid1, std::numeric_limits<float>::infinity());
       },
       [](TZylSettingsRecord& r) {
         // The repair gives 1 for both units, although a fresh record holds 0.5 for the second
         // one.
         EXPECT_EQ(r.GetSingle(so::GlasMinEenheid0), 1.0f);
         EXPECT_EQ(r.GetSingle(so::GlasMinEenheid1), 1.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new record for each case, so that one damage cannot carry over into the next; the file
    // itself is replaced by each save.
    TZylSettingsRecord r = DistinctSettings();
    c.damage(r);
    TConcrmementoHandler m;
    SaveSettingsFile(Path(), r, m, kSettingsNow);
    TZylSettingsRecord read(kSettingsNow);
    EXPECT_EQ(Load(read, m), TSettingsLoad::Loaded);
    c.check(read);
  }
  // Repairs are silent: none of the cases above left a message for the user.
  EXPECT_TRUE(session_.ui.messages.empty());
}

TEST(SettingsRecord, AccessorsFallBackOnValuesOutOfRange) {
  TZylSettingsRecord r(kSettingsNow);
  // Working time is in hours times 10000. 95000 is 9.5 hours and too low, so 37.5 hours is
  // answered, split into "37" and "30"; 10 hours is accepted as it is.
  struct TimeCase {
    TMoney stored, answered;
    const char *uren, *minuten;
  } weeks[] = {{95000, 375000, "37", "30"}, {100000, 100000, "10", "00"}, {0, 375000, "37", "30"}};
  for (const TimeCase& c : weeks) {
    r.SetInt64(so::WerktijdPerWeek, c.stored);
    EXPECT_EQ(r.GetWerktijdPerWeek(), c.answered);
    EXPECT_EQ(r.GetWerktijdPerWeekUren(), c.uren);
    EXPECT_EQ(r.GetWerktijdPerWeekMinuten(), c.minuten);
  }
  // The bounds 1 and 14 themselves are valid; outside them the answer is 7.5. NaN must fall back
  // too, although each ordering comparison with it is false.
  for (auto [stored, answered] : std::vector<std::pair<float, float>>{
           {0.5f, 7.5f}, {1, 1}, {14, 14}, {14.5f, 7.5f}, {std::nanf(""), 7.5f}}) {
    r.SetSingle(so::UrenPerDag, stored);
    EXPECT_EQ(r.GetUrenPerDag(), answered) << stored;
  }
  // Lengths 4 and 9 are kept, while 3 and 12 give 6.
  for (auto [stored, answered] :
       std::vector<std::pair<int, int>>{{12, 6}, {3, 6}, {4, 4}, {9, 9}}) {
    r.SetByte(so::FactuurNummerLengte, static_cast<uint8_t>(stored));
    EXPECT_EQ(r.GetFactuurNummerLengte(), answered);
    EXPECT_EQ(r.GetByte(so::FactuurNummerLengte), stored);  // the stored byte stays
  }
  // Only 0 and 1 are used as wage numbers elsewhere in these tests; number 2 answers 0 and does
  // not throw.
  EXPECT_EQ(r.GetStandaardUurloon(2), 0);

  r.SetInt32(so::UpdateCode, 999);
  EXPECT_EQ(r.GetUpdateTime(), utElkeWeek);
  r.SetInt32(so::UpdateCode, 1004);
  EXPECT_EQ(r.GetUpdateTime(), utElkeMaand);

  r.SetInt32(so::BackupCode, 5);
  TBackupTime moment{};
  TDateTime last = 0;
  // An unknown backup code is repaired while it is being read: the record then holds 1001. The
  // last backup is put 100 days before the whole day of now: 46000.25 loses its fraction, and
  // 46000 - 100 = 45900.
  r.GetBackupSchedule(moment, last, kSettingsNow);
  EXPECT_EQ(moment, btNaElkGebruik);
  EXPECT_EQ(r.GetInt32(so::BackupCode), 1001);
  EXPECT_EQ(last, 46000 - 100);

  const char system = DecimalSeparatorChar();
  // SetByte goes round the check that SetDecimalSeparator makes. The getter then answers the
  // system's character and, unlike the invoice number length above, also writes it into the
  // record.
  r.SetByte(so::DecimaalTeken, ';');
  EXPECT_EQ(r.GetDecimalSeparator(), system);
  EXPECT_EQ(r.GetByte(so::DecimaalTeken), system);
  EXPECT_THROW(r.SetDecimalSeparator(';'), EZylAssertion);
}

TEST(SettingsRecord, KeyedFlagsTakeTheFirstFreeEntryAndNothingWhenFull) {
  TZylSettingsRecord r(kSettingsNow);  // table empty after the reset
  // Even reading an unknown id takes up an entry.
  EXPECT_EQ(r.GetKeyedFlag(1600), 0);  // entered with 0
  r.SetKeyedFlag(1601, 5);
  EXPECT_EQ(r.GetKeyedFlag(1601), 5);
  // Ids 1600 and 1601 already hold two entries, so FoutFilterCount - 2 new ones fill the table
  // exactly.
  for (int id = 2000; id < 2000 + FoutFilterCount - 2; ++id)
    r.SetKeyedFlag(id, 1);
  // A copy, not a reference, so the comparison below can see whether the set or the get of id 3000
  // changed a byte.
  const auto full = r.Bytes();
  r.SetKeyedFlag(3000, 1);
  EXPECT_EQ(r.GetKeyedFlag(3000), 0);
  EXPECT_EQ(r.Bytes(), full);  // nothing stored
  r.SetKeyedFlag(1600, 9);     // a known id still changes
  EXPECT_EQ(r.GetKeyedFlag(1600), 9);
}

TEST_F(SettingsFileTest, DamagedShortAndMissingFilesLoadWithTheirMessageAndUsableValues) {
  const std::string damagedText =
      "Het bestand " + Path() + " met de programmainstellingen is beschadigd.";
  TZylSettingsRecord good = DistinctSettings();
  TConcrmementoHandler none;
  SaveSettingsFile(Path(), good, none, kSettingsNow);
  const std::string goodBytes = ReadSettingsBytes(Path());
  // Only the first byte changes, and it belongs to the magic number; the rest of the contents
  // stays good, which is why the prefix can still be read in this case.
  std::string wrongMagic = goodBytes;
  wrongMagic[0] = 'X';
  // The border lies at SettingsRecordSize: one byte less is Short, and a file that ends right
  // after the record still loads, without the zero bytes and the mementos.
  struct Case {
    const char* what;
    std::optional<std::string> contents;  // none: no file
    TSettingsLoad result;
    bool message;
  } cases[] = {
      {"missing", std::nullopt, TSettingsLoad::Missing, false},
      {"empty", std::string(), TSettingsLoad::Short, true},
      {"19 bytes", goodBytes.substr(0, 19), TSettingsLoad::Short, true},
      {"one byte short", goodBytes.substr(0, SettingsRecordSize - 1), TSettingsLoad::Short, true},
      {"wrong magic", wrongMagic, TSettingsLoad::Damaged, true},
      {"record only", goodBytes.substr(0, SettingsRecordSize), TSettingsLoad::Loaded, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.ui.messages.clear();
    // Removes what the previous case left, or "missing" would find a file. An empty string in
    // contents still writes a file of 0 bytes, which is Short and gives a message, whereas a
    // missing file is silent.
    std::filesystem::remove(Path());
    if (c.contents) WriteSettingsBytes(Path(), *c.contents);
    TZylSettingsRecord r(kSettingsNow);
    TConcrmementoHandler m;
    EXPECT_EQ(Load(r, m), c.result);
    EXPECT_EQ(session_.ui.messages,
              c.message ? std::vector<std::string>{damagedText} : std::vector<std::string>{});
    EXPECT_EQ(r.GetInt32(so::Magic), SettingsMagic);  // the next save writes it
    // For these two results nothing of the file is used: even with one byte missing, the prefix is
    // the default "F" and not the "FAC-ü" that was in it.
    if (c.result == TSettingsLoad::Short || c.result == TSettingsLoad::Missing) {
      EXPECT_EQ(r.GetStandaardUurloon(1), 40 * MoneyScale);
      EXPECT_EQ(r.GetStandaardUurloon(0), 35 * MoneyScale);
      EXPECT_TRUE(r.GetFlag(so::EersteGebruik));
      EXPECT_TRUE(r.IsCondWarningEnabled(100));
      EXPECT_EQ(r.GetFactuurPrefix(), "F");
      EXPECT_EQ(r.GetSingle(so::GlasMinEenheid1), 0.5f);
      EXPECT_EQ(r.GetInt32(so::StandaardBtwId), -1);
      EXPECT_EQ(r.GetByte(so::DecimaalTeken), ',');
      // A first start's material-cost percentage is none, not the fill.
      EXPECT_EQ(r.GetStandaardPercMatKosten(), 0);
    } else {
      EXPECT_EQ(r.GetFactuurPrefix(), "FAC-ü");  // used as read
    }
    EXPECT_EQ(m.Store().Count(), 0);
  }
}

TEST_F(SettingsFileTest, ADamagedMementoAreaKeepsTheMementosReadBeforeIt) {
  TZylSettingsRecord r = DistinctSettings();
  TConcrmementoHandler m;
  m.GetMemento(1049, -1)->AddIntArray({1, 2});
  m.GetMemento(1050, -1)->AddIntArray({3});
  SaveSettingsFile(Path(), r, m, kSettingsNow);
  std::string bytes = ReadSettingsBytes(Path());
  // Cut inside the second memento: the closing count and part of its last one.
  bytes.resize(bytes.size() - 6);
  WriteSettingsBytes(Path(), bytes);
  TConcrmementoHandler read;
  // A cut in the memento area does not spoil the settings: the result stays Loaded, the first
  // memento is kept and the incomplete second one is dropped.
  EXPECT_EQ(Load(r, read), TSettingsLoad::Loaded);
  ASSERT_EQ(read.Store().Count(), 1);
  EXPECT_EQ(read.Store()[0]->GetClassID(), 1049);
}

TEST_F(SettingsFileTest, FilesOfAnyLengthAndContentLoadWithoutOverreading) {
  // The fixed seed gives the same files on each run, so a failing round number can be repeated.
  // Lengths run from 0 to 2599.
  std::mt19937 random(22);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(static_cast<size_t>(random() % 2600), '\0');
    for (char& b : bytes)
      b = static_cast<char>(random());
    // The explicit length 4 keeps the two zero bytes, at which the string would otherwise end. The
    // size test keeps files shorter than 4 bytes short, since replace would lengthen them.
    if (round % 2 == 0 && bytes.size() >= 4) bytes.replace(0, 4, std::string("\xD2\x04\0\0", 4));
    WriteSettingsBytes(Path(), bytes);
    TZylSettingsRecord r(kSettingsNow);
    TConcrmementoHandler m;
    // The result itself is free here; what counts is that no contents make the load throw and that
    // the prefix never exceeds its field.
    EXPECT_NO_THROW(Load(r, m)) << round;
    EXPECT_LE(r.GetFactuurPrefix().size(), FactuurPrefixMax);
  }
}

TEST_F(SettingsFileTest, SavingReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  WriteSettingsBytes(Path(), std::string(5000, 'x'));
  TZylSettingsRecord r = DistinctSettings();
  TConcrmementoHandler m;
  SaveSettingsFile(Path(), r, m, kSettingsNow);
  // An empty handler writes two counts of 4 bytes, hence the 8. The exact size also shows that
  // nothing of the 5000 old bytes is left behind.
  EXPECT_EQ(std::filesystem::file_size(Path()), SettingsMementoOffset + 8);  // N, N
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_.Path()))
    ++files;
  EXPECT_EQ(files, 1);
  // The save does not create missing folders; it reports the failure with an exception.
  EXPECT_THROW(SaveSettingsFile(folder_.Path() + "/geen/map/Palentor.dat", r, m, kSettingsNow),
               EZylException);
}

}  // namespace
