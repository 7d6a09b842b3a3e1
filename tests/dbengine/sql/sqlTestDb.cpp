// The SQL tests' database: tables by code, rows as texts, results as texts.
#include "dbengine/sql/sqlTestDb.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "dbengine/kluisLocks.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"
#include "platform/numberText.h"

using namespace kluis;

namespace {

// Makes test tables from plain column and index descriptions, fills them from literal texts and
// runs statements whose results come back as texts. Insert sends each value through PutFieldText
// into a record buffer; Query binds its parameters, executes, and lets ReadResult turn the
// cursor's records back into texts through FieldText. Cursors and statements all work on db, which
// the constructor opens from the session, so they must be gone before the session is. Error and
// ErrorCode run the same Query and turn an engine error into a return value.
template <class T>
T Number(const std::string& text) {
  T v{};
  // The whole text must be used up: "12x" stops before its end and is refused, "40000" is out of
  // range for an int16_t, and an empty text fails as well.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size())
    throw std::runtime_error("not a number: " + text);
  return v;
}

std::string DoubleText(double v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  (void)ec;
  return std::string(buffer, end);
}

}  // namespace

TSqlTestDb::TSqlTestDb() : TSqlTestDb(std::filesystem::temp_directory_path().string()) {}

TSqlTestDb::TSqlTestDb(const std::string& root)
    : folder(root), session(std::make_unique<TDataSession>()) {
  // This goes through a free function and not through the session, so it outlasts the object
  // unless set again, as the destructor does.
  kluis::SetFileLockRetries(20, 1);
  session->SetPrivateDir(folder.MakeDir("private"));
  db = session->OpenDatabase("", folder.MakeDir("data"));
}

TSqlTestDb::~TSqlTestDb() {
  // The session goes first, while the lock retries set by the constructor still hold and before
  // the folder member is destroyed. From here on db must not be used.
  session.reset();
  kluis::SetFileLockRetries(0, -1);
}

void TSqlTestDb::CreateTable(const std::string& name, const std::vector<TSqlColumn>& columns,
                             const std::vector<TSqlIndex>& indexes) {
  TTableCreateArgs args;
  for (const TSqlColumn& c : columns) {
    TFieldDesc d;
    d.SetName(c.name);
    d.SetType(c.type);
    d.SetSubType(c.subType);
    d.SetDeclaredSize(c.size);
    d.SetDecimals(c.decimals);
    args.fields.push_back(d);
  }
  // Turns an index description into descriptor bytes. Key slots count from 0 but hold field
  // numbers, so fields {2, 1} with descending {true} gives slot 0 field 2 descending and slot 1
  // field 1 ascending.
  const auto describe = [](const TSqlIndex& index) {
    TIndexDesc d;
    d.SetName(index.name);
    for (size_t i = 0; i < index.fields.size(); ++i) {
      d.SetKeyFieldNumber(int(i), index.fields[i]);
      if (i < index.descending.size() && index.descending[i])
        d.Bytes()[TIndexDesc::kFieldDescending + i] = 1;
    }
    d.Bytes()[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(index.fields.size());
    d.Bytes()[TIndexDesc::kUnique] = index.unique ? 1 : 0;
    d.Bytes()[TIndexDesc::kCaseInsensitive] = index.caseInsensitive ? 1 : 0;
    // The flag for the whole index needs a true entry for every key field: {true} on a two-field
    // index leaves it 0, though the first field keeps its own flag.
    bool all = !index.descending.empty() && index.descending.size() == index.fields.size();
    for (bool b : index.descending)
      all = all && b;
    d.Bytes()[TIndexDesc::kDescending] = all ? 1 : 0;
    return d;
  };
  // The front slot belongs to the primary index. It stays an empty descriptor when no unnamed
  // index is given, so named indexes always start at the second slot; of several unnamed ones the
  // last wins.
  args.indexes.emplace_back();
  for (const TSqlIndex& i : indexes) {
    if (i.name.empty())
      args.indexes.front() = describe(i);
    else
      args.indexes.push_back(describe(i));
  }
  TDataCursor maker(db);
  maker.SetTableName(name);
  maker.SetExclusive(true);
  maker.CreateTable(args);
}

// Adds to an existing table, through a cursor opened for exclusive use. Unlike in CreateTable, an
// index without a name gets no special place here: it too is added as a secondary index.
void TSqlTestDb::AddIndex(const std::string& table, const TSqlIndex& index) {
  TDataCursor c(db);
  c.SetTableName(table);
  c.SetExclusive(true);
  c.Open();
  TIndexDesc d;
  d.SetName(index.name);
  for (size_t i = 0; i < index.fields.size(); ++i) {
    d.SetKeyFieldNumber(int(i), index.fields[i]);
    if (i < index.descending.size() && index.descending[i])
      d.Bytes()[TIndexDesc::kFieldDescending + i] = 1;
  }
  d.Bytes()[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(index.fields.size());
  d.Bytes()[TIndexDesc::kUnique] = index.unique ? 1 : 0;
  d.Bytes()[TIndexDesc::kCaseInsensitive] = index.caseInsensitive ? 1 : 0;
  c.AddSecondaryIndex(d);
}

void TSqlTestDb::Insert(const std::string& table, const std::vector<TSqlRow>& rows) {
  TDataCursor c(db);
  c.SetTableName(table);
  c.Open();
  // The size comes from the opened cursor, so Open has to come first. One buffer serves all rows.
  std::vector<uint8_t> record(c.RecordBufferSize());
  for (const TSqlRow& row : rows) {
    // Starting each row afresh keeps the previous row's values out of it. A row shorter than the
    // table leaves its last fields as InitRecord set them.
    c.InitRecord(record.data());
    for (size_t i = 0; i < row.size(); ++i)
      PutFieldText(c, static_cast<int>(i + 1), record.data(), row[i]);
    c.AppendRecord(record.data(), false);
  }
}

void TSqlTestDb::DropTable(const std::string& table) {
  TDataCursor c(db);
  c.SetTableName(table);
  c.DeleteTable();
}

bool TSqlTestDb::HasTable(const std::string& table) {
  return db->TableExists(table, false);
}

// Fills one field by its type: strings and BLOBs go in straight from the text, other types are
// first converted into a zeroed local buffer. Positions count from 1. A number, amount or date
// that can't be parsed throws std::runtime_error, not an engine error.
void PutFieldText(TDataCursor& cursor, int position, uint8_t* record, const TSqlValue& value) {
  if (!value) {
    // A null data pointer stores NULL, which differs from an empty text.
    cursor.PutField(position, record, nullptr);
    return;
  }
  TFieldDesc f;
  cursor.GetFieldDesc(position, f);
  const std::string& text = *value;
  uint8_t bytes[256] = {};
  switch (f.Type()) {
    case kdtString:
      cursor.PutField(position, record, text.c_str());
      return;
    case kdtBlob:
      cursor.OpenBlob(position, record, {.mode = bomWrite});
      cursor.PutBlob(position, record, false, static_cast<uint32_t>(text.size()), text.data(), 0);
      return;
    case kdtSmallInt:
      PutI16(bytes, 0, Number<int16_t>(text));
      break;
    case kdtWord:
      PutU16(bytes, 0, Number<uint16_t>(text));
      break;
    case kdtBoolean:
      // Booleans take 16 bits. Any text other than TRUE or 1 is stored as false, without an error.
      PutU16(bytes, 0, SameKeyword(text, "TRUE") || text == "1" ? 1 : 0);
      break;
    case kdtInteger:
      PutI32(bytes, 0, Number<int32_t>(text));
      break;
    case kdtLargeInt:
      PutI64(bytes, 0, Number<int64_t>(text));
      break;
    case kdtFloat:
      PutF64(bytes, 0, Number<double>(text));
      break;
    case kdtBcd: {
      int64_t amount = 0;
      // The amount counts ten-thousandths, as FieldText assumes when it reads it back: "12.5"
      // becomes 125000.
      if (!sqldate::ParseSqlCurr(text, amount)) throw std::runtime_error("not an amount: " + text);
      CurrToFieldBcd(f.Decimals(), bytes, amount);
      break;
    }
    case kdtDate: {
      int32_t day = 0;
      if (!sqldate::ParseSqlDate(text, day)) throw std::runtime_error("not a date: " + text);
      PutI32(bytes, 0, day);
      break;
    }
    default:
      // The text's own bytes are stored, cut off at the field's size; a shorter text is followed
      // by zeros.
      std::memcpy(bytes, text.data(), std::min<size_t>(text.size(), f.PhysicalSize()));
      break;
  }
  cursor.PutField(position, record, bytes);
}

std::string FieldText(TDataCursor& cursor, int position, uint8_t* record) {
  TFieldDesc f;
  cursor.GetFieldDesc(position, f);
  if (f.Type() == kdtBlob) {
    // GetField returns true for NULL; with no buffer it serves here just to ask that.
    if (cursor.GetField(position, record, nullptr)) return "NULL";
    const uint32_t size = cursor.OpenBlob(position, record);
    std::string text(size, '\0');
    if (size > 0) cursor.GetBlob(position, record, false, size, text.data(), 0);
    cursor.FreeBlob(position, record);
    return text;
  }
  uint8_t v[300] = {};
  if (cursor.GetField(position, record, v)) return "NULL";
  switch (f.Type()) {
    case kdtString:
      return std::string(reinterpret_cast<const char*>(v));
    case kdtSmallInt:
      return std::to_string(GetI16(v, 0));
    case kdtWord:
      return std::to_string(GetU16(v, 0));
    case kdtBoolean:
      return GetU16(v, 0) != 0 ? "TRUE" : "FALSE";
    case kdtInteger:
      return std::to_string(GetI32(v, 0));
    case kdtLargeInt:
      return std::to_string(GetI64(v, 0));
    // A timestamp is shown as its raw number, not as a date and time.
    case kdtFloat:
    case kdtTimeStamp:
      return DoubleText(GetF64(v, 0));
    case kdtBcd: {
      const int64_t amount = FieldBcdToCurr(v);
      const std::string digits = std::to_string(amount < 0 ? -amount : amount);
      // Padding to five digits guarantees one before the point: 5 becomes "00005" and then
      // "0.0005". The sign is set apart first, so -12500 gives "1.2500", then "1.25" and finally
      // "-1.25".
      const std::string padded =
          std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
      std::string text =
          padded.substr(0, padded.size() - 4) + "." + padded.substr(padded.size() - 4);
      // The point stops this loop, so zeros of the whole part survive: 100000 goes from "10.0000"
      // to "10." and then to "10".
      while (text.back() == '0')
        text.pop_back();
      if (text.back() == '.') text.pop_back();
      return (amount < 0 ? "-" : "") + text;
    }
    case kdtDate:
      return sqldate::DayNumberToSqlStr(GetI32(v, 0));
    case kdtTime:
      return sqldate::MsOfDayToSqlStr(GetI32(v, 0));
    default: {
      std::string hex;
      for (int i = 0; i < f.PhysicalSize(); ++i) {
        static const char* digits = "0123456789ABCDEF";
        // Two digits per byte, high half first: a byte of 79 gives "4F".
        hex += digits[v[i] >> 4];
        hex += digits[v[i] & 15];
      }
      return hex;
    }
  }
}

TSqlResult ReadResult(TDataCursor& cursor) {
  TSqlResult r;
  const int count = cursor.GetFieldCount();
  for (int p = 1; p <= count; ++p) {
    TFieldDesc f;
    cursor.GetFieldDesc(p, f);
    r.names.push_back(f.Name());
    r.types.push_back(f.Type());
  }
  std::vector<uint8_t> record(cursor.RecordBufferSize());
  // Reading starts at the beginning wherever the cursor stood; it's left at the end, and remains
  // the caller's.
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data())) {
    std::vector<std::string> row;
    for (int p = 1; p <= count; ++p)
      row.push_back(FieldText(cursor, p, record.data()));
    r.rows.push_back(std::move(row));
  }
  return r;
}

namespace {

// Parameter descriptors and their value buffer.
struct TParams {
  std::vector<TFieldDesc> descs;
  // Each parameter takes one flag byte, 1 for a value and 0 for NULL, followed by its bytes at
  // physical size. A NULL keeps its full room, filled with zeros.
  std::vector<uint8_t> buffer;
  // Lends pointers into both vectors, so this object must outlive their use and not change
  // meanwhile.
  TParamValues Values() const {
    return {static_cast<int>(descs.size()), descs.data(), buffer.data()};
  }
};

TParams BuildParams(const TSqlRunOptions& o) {
  TParams p;
  p.buffer.reserve(4096);
  for (size_t i = 0; i < o.params.size(); ++i) {
    // Parameters beyond the end of paramTypes count as integers.
    const uint8_t type = i < o.paramTypes.size() ? o.paramTypes[i] : uint8_t(kdtInteger);
    TFieldDesc d;
    d.SetType(type);
    const TSqlValue& v = o.params[i];
    if (type == kdtString) d.SetDeclaredSize(static_cast<uint8_t>(v ? v->size() + 1 : 1));
    // The physical size used below follows from the type and declared size, so both must be set by
    // now.
    d.UpdateFieldSizes();
    // Taken before the flag is added, so the offset points at the flag and the value starts one
    // byte later.
    d.SetOffset(static_cast<int16_t>(p.buffer.size()));
    p.buffer.push_back(v ? 1 : 0);
    std::vector<uint8_t> bytes(d.PhysicalSize(), 0);
    if (v) {
      switch (type) {
        case kdtString:
          std::memcpy(bytes.data(), v->data(), v->size());
          break;
        case kdtInteger:
          PutI32(bytes.data(), 0, Number<int32_t>(*v));
          break;
        case kdtFloat:
          PutF64(bytes.data(), 0, Number<double>(*v));
          break;
        case kdtDate: {
          int32_t day = 0;
          sqldate::ParseSqlDate(*v, day);
          PutI32(bytes.data(), 0, day);
          break;
        }
        default:
          break;
      }
    }
    p.buffer.insert(p.buffer.end(), bytes.begin(), bytes.end());
    p.descs.push_back(d);
  }
  return p;
}

}  // namespace

// The options are set before Prepare, and the parameters stay in a local while Execute uses them.
// The cursor is read in full before the statement goes out of scope.
TSqlResult TSqlTestDb::Query(const std::string& sql, const TSqlRunOptions& options) {
  TQueryStatement s(db);
  s.RequestLive = options.requestLive;
  s.SetMaxRowCount(options.maxRowCount);
  if (options.progress) s.SetProgressCallback(options.progress);
  s.Prepare(sql);
  const TParams params = BuildParams(options);
  TDataCursor* cursor = s.Execute(params.Values());
  TSqlResult r;
  // A statement that yields no cursor leaves names, types and rows empty, but still reports its
  // affected rows.
  if (cursor != nullptr) r = ReadResult(*cursor);
  r.live = s.LiveResult;
  r.rowsAffected = s.RowsAffected;
  return r;
}

// Returns 0 when the statement succeeds. Only engine errors are caught: a parameter text that
// Number refuses still throws to the caller.
uint16_t TSqlTestDb::ErrorCode(const std::string& sql, const TSqlRunOptions& options) {
  try {
    Query(sql, options);
  } catch (const EKluisEngineError& e) {
    return e.ErrorCode;
  }
  return 0;
}

std::string TSqlTestDb::Error(const std::string& sql, const TSqlRunOptions& options) {
  try {
    Query(sql, options);
  } catch (const EKluisEngineError& e) {
    return e.ErrorText;
  }
  return std::string();
}

std::vector<std::string> QueryRows(TSqlTestDb& db, const std::string& sql) {
  std::vector<std::string> out;
  for (const auto& row : db.Query(sql).rows) {
    std::string line;
    // The separator goes before every value but the first, so a row of 1, NULL and x reads
    // "1|NULL|x". A "|" inside a value isn't escaped.
    for (size_t i = 0; i < row.size(); ++i)
      line += (i > 0 ? "|" : "") + row[i];
    out.push_back(line);
  }
  return out;
}
