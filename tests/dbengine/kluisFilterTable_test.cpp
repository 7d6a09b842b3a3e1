// A table of filters over a large table: every filter selects the same
// records whether the planner answers it from indexes (ascending, descending,
// descending fields, case-insensitive, several fields, the text index) or
// each record is tested, also inside a key range, on a table with a locale
// and with a callback filter after it; counts, record numbers and navigation
// follow the visible set, also while records are added, changed and deleted
// through the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbengine/cursorFixture.h"
#include "dbengine/filterFixture.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisTableMaintenance.h"

namespace {

// The sanitizer build runs a smaller table: the same cases, a fifth of the time
// (g++ says so by __SANITIZE_ADDRESS__, clang by __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define ZYL_FILTER_TABLE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYL_FILTER_TABLE_SANITIZED 1
#endif
#endif
#ifdef ZYL_FILTER_TABLE_SANITIZED
constexpr int32_t kRows = 20000;
#else
constexpr int32_t kRows = 100000;
#endif
constexpr int32_t kLocaleRows = 3000;

enum TField { fId = 1, fQty, fName, fPrice, fDay, fScore, fFlag, fBig, fWords, fMemo };

// Indexes: Qty (not unique), Name case-sensitive and case-insensitive, Price
// descending, Day descending with Qty after it, Flag, Big descending and not
// unique, the text index over Words and Memo.
TTableCreateArgs Definition(uint16_t language) {
  TTableCreateArgs a;
  a.languageId = language;
  a.fields = {MakeField("Id", kdtInteger),       MakeField("Qty", kdtInteger),
              MakeField("Name", kdtString, 24),  MakeField("Price", kdtBcd, 0, 0, 2),
              MakeField("Day", kdtDate),         MakeField("Score", kdtFloat),
              MakeField("Flag", kdtBoolean),     MakeField("Big", kdtLargeInt),
              MakeField("Words", kdtString, 40), MakeField("Memo", kdtBlob, 0, kstMemo)};
  TIndexDesc byDay = MakeIndex("ByDay", {fDay, fQty}, false);
  byDay.Bytes()[TIndexDesc::kFieldDescending] = 1;
  a.indexes = {MakeIndex("", {fId}),
               MakeIndex("ByQty", {fQty}, false),
               MakeIndex("ByName", {fName}, false),
               MakeIndex("ByNameCI", {fName}, false, 0, true),
               MakeIndex("ByPrice", {fPrice}, false, 0, false, true),
               byDay,
               MakeIndex("ByFlag", {fFlag}, false),
               MakeIndex("ByBig", {fBig}, false, 1, false, true)};
  a.textIndex.SetKeyFieldNumber(0, fWords);
  a.textIndex.SetKeyFieldNumber(1, fMemo);
  return a;
}

const char* const kNames[] = {"Verf", "verf",  "Kwast",   "kwast", "Roller", "Lak",
                              "lak",  "Beits", "Plamuur", "Tape",  "Ëmail",  "émail"};
const char* const kWords[] = {"rood", "blauw", "groen", "grijs", "wit", "zwart", "the", "verf"};

uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

void PutValue(TDataCursor& c, uint8_t* record, int field, const void* value) {
  c.PutField(field, record, value);
}

void FillRow(TDataCursor& c, uint8_t* r, int32_t i) {
  c.InitRecord(r);
  const uint32_t h = Mix(uint32_t(i));
  const int32_t id = i;
  PutValue(c, r, fId, &id);
  if (i % 13 != 0) {
    const int32_t qty = int32_t(h % 1000) - 100;
    PutValue(c, r, fQty, &qty);
  }
  if (i % 17 != 0) {
    const std::string name = std::string(kNames[h % 12]) + "-" + std::to_string((h >> 8) % 50);
    PutValue(c, r, fName, name.c_str());
  }
  uint8_t bcd[kluis::kBcdSize];
  CurrToFieldBcd(2, bcd, int64_t((h >> 4) % 10000) * 100);  // 0.00 .. 99.99
  PutValue(c, r, fPrice, bcd);
  const int32_t day = sqldate::EncodeDayNumber(2020, 1, 1) + int32_t((h >> 12) % 400);
  PutValue(c, r, fDay, &day);
  const double score = double((h >> 3) % 1000) / 1000.0;
  PutValue(c, r, fScore, &score);
  const uint16_t flag = (h >> 20) % 3 == 0 ? 1 : 0;
  PutValue(c, r, fFlag, &flag);
  const int64_t big = (int64_t((h >> 2) % 2000) - 1000) * 1000000000LL;
  PutValue(c, r, fBig, &big);
  if (i % 5 != 0) {
    const std::string words =
        std::string(kWords[h % 8]) + " " + kWords[(h >> 5) % 8] + " " + kWords[(h >> 9) % 6] + "en";
    PutValue(c, r, fWords, words.c_str());
  }
  if (i % 97 == 0) {
    const std::string memo = std::string("de zee is ") + kWords[(h >> 7) % 8] + " vandaag";
    c.OpenBlob(fMemo, r, {.engineOwned = true, .mode = bomWrite});
    c.PutBlob(fMemo, r, false, uint32_t(memo.size()), memo.data(), 0);
  }
}

void Build(TCursorFixture& f, const std::string& name, uint16_t language, int32_t rows) {
  // Caches that hold the table, as a program that reads large tables sets them.
  f.session->RecordBufferMemory = 32 << 20;
  f.session->MaxRecordBuffers = 1 << 20;
  f.session->IndexBufferMemory = 32 << 20;
  f.session->BlobBufferMemory = 4 << 20;
  f.Create(name, Definition(language));
  TDataCursor& c = f.Open(name, true);
  std::vector<uint8_t> r(c.RecordBufferSize());
  for (int32_t i = 1; i <= rows; ++i) {
    FillRow(c, r.data(), i);
    c.AppendRecord(r.data(), false);
  }
  f.CloseAll();
}

// The record numbers the cursor shows, in its order.
std::vector<int32_t> Walk(TDataCursor& c) {
  std::vector<int32_t> out;
  c.SetToBegin();
  while (c.GetNextRecord(nullptr))
    out.push_back(c.GetCurrentRecordId());
  return out;
}

struct TCase {
  const char* text;
  int level;  // the planner's level for the filter
  TFilterOptions options = {};
};

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"Qty = 500", 2},
      {"Qty <> 500", 2},
      {"Qty > 800", 2},
      {"Qty >= 800", 2},
      {"Qty < -50", 2},
      {"Qty <= -50", 2},
      {"Qty > 2.5 AND Qty < 7.5", 2},
      {"100 > Qty", 2},
      {"Qty IS NULL", 2},
      {"Qty IS NOT NULL", 2},
      {"Qty BETWEEN 100 AND 200", 2},
      {"Qty NOT BETWEEN 0 AND 849", 2},
      {"Qty IN (1, 2, 3, 500, -100, 5000)", 2},
      {"Qty NOT IN (1, 2, 3)", 2},
      {"Name = 'Verf-7'", 2},
      {"Name <> 'Verf-7'", 2},
      {"Name > 'Tape'", 2},
      {"Name < 'Kwast'", 2},
      {"Name <= 'Lak-3'", 2},
      {"Name BETWEEN 'Beits' AND 'Kwast-2'", 2},
      {"Name = 'verf*'", 2},
      {"Name = 'verf*'", 2, {.caseInsensitive = true}},
      {"Name = 'verf*'", 2, {.noPartialCompare = true}},
      {"Name = 'VERF-7'", 2, {.caseInsensitive = true}},
      {"Name <> 'lak*'", 2, {.caseInsensitive = true}},
      {"Name = 'émail-1*'", 2},
      {"Name LIKE 'Ro%'", 2},
      {"Name NOT LIKE 'k%'", 2},
      {"Name LIKE 'Ro_ler%'", 0},
      {"UPPER(Name) = 'LAK-3'", 2},
      {"UPPER(Name) > 'T'", 2},
      {"Name IN ('Lak-1', 'lak-1', 'Tape-9')", 2},
      {"Name IS NULL", 2},
      {"Price > 50.5", 2},
      {"Price BETWEEN 10 AND 20.25", 2},
      {"Price <= 1", 2},
      {"Price = 12.34", 2},
      {"Day > '2020-06-01'", 2},
      {"Day BETWEEN '2020-02-01' AND '2020-02-29'", 2},
      {"Day = '2020-03-15' AND Qty > 400", 2},
      {"Big < -900000000000", 2},
      {"Big >= 5", 2},
      {"Flag", 2},
      {"NOT Flag", 2},
      {"Flag <> False", 2},
      {"Score > 0.5", 0},
      {"TEXTSEARCH('rood' IN Words)", 2},
      {"TEXTSEARCH('rood blauw' IN Words)", 2},
      {"TEXTSEARCH('gr*' IN Words)", 2},
      {"TEXTSEARCH('the' IN Words)", 2},
      {"NOT TEXTSEARCH('wit' IN Words)", 2},
      {"TEXTSEARCH('zee groen' IN Memo)", 2},
      {"Qty > 500 AND Name = 'verf*'", 2},
      {"(Qty < 100 OR Qty > 900) AND NOT Flag", 2},
      {"Qty > 300 AND Score < 0.2", 1},
      {"Price > 90 OR Name IS NULL", 2},
      {"NOT (Qty BETWEEN 100 AND 900 OR Name LIKE 'K%')", 2},
      {"Qty = 500 OR Qty = 501 OR Qty = 502", 2},
      {"Score < 0.3 AND TEXTSEARCH('zwart' IN Words) AND Price < 50", 1},
  };
  return cases;
}

// Each case planned and scanned on the cursor as it stands (index, range).
void CheckCases(TDataCursor& c, const std::vector<TCase>& cases, bool checkLevels) {
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.text);
    TFilter* planned = c.SetFilter(k.text, k.options);
    TFilter* scanned = c.SetFilter(k.text, k.options);
    ForceScan(scanned->Expression());
    if (checkLevels) {
      EXPECT_EQ(planned->OptimizeLevel(), k.level);
    }
    c.ActivateFilter(planned);
    const int32_t count = c.GetRecordCount();
    c.ActivateFilter(scanned);
    const std::vector<int32_t> want = Records(scanned->Bitmap());
    ASSERT_EQ(Records(planned->Bitmap()), want);
    // Both together show what each shows alone.
    EXPECT_EQ(c.GetRecordCount(), count);
    c.DropFilter();
  }
}

TEST(KluisFilterTable, EveryFilterSelectsTheSameRecordsPlannedOrScanned) {
  TCursorFixture f;
  Build(f, "Groot", 0, kRows);
  TDataCursor& c = f.Open("Groot");
  ASSERT_EQ(c.GetRecordCount(), kRows);
  CheckCases(c, Cases(), true);

  // A callback filter after an expression filter, planned or scanned: it is
  // asked only about the records the expression lets through, and the two
  // show what one expression holding both conditions shows.
  TFilter* both = c.SetFilter("(Qty BETWEEN 100 AND 300 OR Name = 'lak*') AND Score < 0.5");
  ForceScan(both->Expression());
  c.ActivateFilter(both);
  const std::vector<int32_t> wanted = Walk(c);
  c.DropFilter(both);
  for (const bool scan : {false, true}) {
    SCOPED_TRACE(scan ? "scanned" : "planned");
    TFilter* expression = c.SetFilter("Qty BETWEEN 100 AND 300 OR Name = 'lak*'");
    if (scan) ForceScan(expression->Expression());
    c.ActivateFilter(expression);
    const int32_t passed = c.GetRecordCount();
    int32_t calls = 0;
    TFilter* callback = c.SetFilter(
        nullptr, {.evaluateLast = true,
                  .ownsExpression = false,
                  .callback = [&calls](void*, TDataCursor& cursor, const uint8_t* record, int32_t) {
                    ++calls;
                    double score = 1;
                    cursor.GetField(fScore, record, &score);
                    return score < 0.5;
                  }});
    c.ActivateFilter(callback);
    EXPECT_EQ(calls, passed);
    EXPECT_EQ(c.GetRecordCount(), int32_t(wanted.size()));
    EXPECT_EQ(Walk(c), wanted);
    c.DropFilter();
  }

  // Navigation and numbers through a filter, in index order and backwards.
  c.SetIndexName("ByName");
  TFilter* filter = c.SetFilter("Qty BETWEEN 100 AND 300 AND NOT Flag");
  c.ActivateFilter(filter);
  const int32_t visible = c.GetRecordCount();
  std::vector<int32_t> order = Walk(c);
  ASSERT_EQ(int32_t(order.size()), visible);
  for (const int32_t n : {1, 2, visible / 3, visible / 2 + 1, visible - 1, visible}) {
    ASSERT_TRUE(c.SetToRecNo(n));
    EXPECT_EQ(c.GetCurrentRecordId(), order[size_t(n - 1)]);
    EXPECT_EQ(c.GetRecNo(), n);
  }
  c.SetToEnd();
  for (int32_t n = visible; n > visible - 50; --n) {
    ASSERT_TRUE(c.GetPriorRecord(nullptr));
    EXPECT_EQ(c.GetCurrentRecordId(), order[size_t(n - 1)]);
  }
  EXPECT_EQ(c.GetRecNo(), visible - 49);

  // The same cases inside a key range of another index.
  c.DropFilter();
  c.SetIndexName("ByQty");
  std::vector<uint8_t> lo(c.RecordBufferSize()), hi(c.RecordBufferSize());
  c.InitRecord(lo.data());
  c.InitRecord(hi.data());
  // More than half of the table: the range's bitmap comes from its complement.
  const int32_t from = -50, to = 800;
  c.PutField(fQty, lo.data(), &from);
  c.PutField(fQty, hi.data(), &to);
  c.SetRange(true, lo.data(), 1, hi.data(), 1);
  // A filter every record passes shows the range as the index does.
  const int32_t inRange = c.GetRecordCount();
  const std::vector<int32_t> rangeOrder = Walk(c);
  TFilter* all = c.SetFilter("Id > 0 OR Id <= 0");
  c.ActivateFilter(all);
  EXPECT_EQ(c.GetRecordCount(), inRange);
  EXPECT_EQ(Walk(c), rangeOrder);
  c.DropFilter(all);
  std::vector<TCase> ranged;
  for (size_t i = 0; i < Cases().size(); i += 4)
    ranged.push_back(Cases()[i]);
  CheckCases(c, ranged, false);
  c.ResetRange();

  // Changes through the cursor: the upkept set is the one built anew.
  int32_t next = kRows;
  for (const char* index : {"ByPrice", ""}) {
    SCOPED_TRACE(index);
    c.SetIndexName(index);
    TFilter* kept = c.SetFilter("Qty BETWEEN 100 AND 300 OR Name = 'lak*'");
    c.ActivateFilter(kept);
    std::vector<uint8_t> r(c.RecordBufferSize());
    for (int32_t i = 0; i < 300; ++i) {
      const uint32_t h = Mix(uint32_t(i + 7777));
      switch (h % 3) {
        case 0:
          FillRow(c, r.data(), ++next);
          c.AppendRecord(r.data());
          break;
        case 1:
          ASSERT_TRUE(c.SetToRecNo(int32_t(h % uint32_t(c.GetRecordCount())) + 1));
          ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
          if ((h >> 4) % 2 == 0) {
            const int32_t qty = int32_t(h % 700) - 100;
            c.PutField(fQty, r.data(), &qty);
          } else {
            // A field the filter does not read.
            const int64_t big = int64_t(h);
            c.PutField(fBig, r.data(), &big);
          }
          c.ModifyRecord(r.data());
          break;
        default:
          ASSERT_TRUE(c.SetToRecNo(int32_t(h % uint32_t(c.GetRecordCount())) + 1));
          ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
          c.DeleteRecord(r.data());
          break;
      }
    }
    const std::vector<int32_t> upkept = Records(kept->Bitmap());
    const int32_t count = c.GetRecordCount();
    const std::vector<int32_t> shown = Walk(c);
    c.DeactivateFilter(kept);
    c.ActivateFilter(kept);
    EXPECT_EQ(Records(kept->Bitmap()), upkept);
    EXPECT_EQ(c.GetRecordCount(), count);
    EXPECT_EQ(int32_t(shown.size()), count);
    EXPECT_EQ(Walk(c), shown);
    c.DropFilter();
  }
}

TEST(KluisFilterTable, LocaleTablesSelectTheSameRecordsPlannedOrScanned) {
  TCursorFixture f;
  Build(f, "Dutch", 0x0413, kLocaleRows);
  TDataCursor& c = f.Open("Dutch");
  CheckCases(c, Cases(), true);
  c.SetIndexName("ByNameCI");
  std::vector<int32_t> all = Walk(c);
  TFilter* filter = c.SetFilter("Name >= 'kwast' AND Name < 'Roller'");
  c.ActivateFilter(filter);
  std::vector<int32_t> shown = Walk(c);
  EXPECT_EQ(int32_t(shown.size()), c.GetRecordCount());
  EXPECT_GT(shown.size(), 0u);
  EXPECT_LT(shown.size(), all.size());
}

}  // namespace
