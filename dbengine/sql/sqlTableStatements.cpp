// CREATE TABLE, ALTER TABLE, DROP TABLE, CREATE INDEX, DROP INDEX and the
// transaction statements. The table statements work through a cursor of their
// own on the named table, opened exclusively only while they run, and turn the
// parsed columns and indexes into field and index descriptors.
#include <algorithm>

#include "dbengine/kluisMaintenance.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlSource.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"

namespace {

// Binding gives the query its ResultCursor; executing dispatches on Kind to one method per
// statement, and kinds not listed there go to the transaction method. CREATE TABLE and ALTER TABLE
// both fill a TTableCreateArgs, the first from the parsed columns, the second from the table's
// present definition with the parsed changes laid over it. The descriptor helpers take a lookup,
// so a column name can resolve against a field list or an open cursor. BindTableStatement must run
// before ExecuteTableStatement, because the table methods dereference ResultCursor.
constexpr int kMaxIndexFields = 16;

// The caller picks the number, by which index descriptors later refer to the column. A NewName,
// when given, wins over ColumnName.
TFieldDesc FieldDescOf(const TCreateField& c, int16_t number) {
  TFieldDesc d;
  d.SetFieldNumber(number);
  d.SetName(c.NewName.empty() ? c.ColumnName : c.NewName);
  d.SetDescription(c.Description);
  d.SetType(c.DataType);
  d.SetSubType(c.SubType);
  // Only string and byte types take a declared size, and only BCD takes decimals; other types keep
  // what the new descriptor holds.
  if (c.DataType == kdtString || c.DataType == kdtBytes || c.DataType == kdtVarBytes)
    d.SetDeclaredSize(c.Size);
  if (c.DataType == kdtBcd) d.SetDecimals(c.Decimals);
  d.SetRequired(c.Required);
  d.SetCharCase(c.CharCase);
  d.SetMinValue(c.MinValue);
  d.SetMaxValue(c.MaxValue);
  d.SetDefaultValue(c.DefaultValue);
  d.SetComputed(false);
  return d;
}

// The field number of each column name, found by name among fields.
template <class Lookup>
void SetIndexFields(TIndexDesc& d, const TCreateIndex& index, Lookup lookup) {
  const size_t n = std::min<size_t>(index.ColumnNames.size(), kMaxIndexFields);
  for (size_t i = 0; i < n; ++i)
    d.SetKeyFieldNumber(static_cast<int>(i), lookup(index.ColumnNames[i]));
  // Stored from the same n as the loop, so the count agrees with the slots filled: three names
  // fill slots 0 to 2 and give 3.
  d.Bytes()[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(n);
}

// The lookup answers a field number or raises with the message it is handed, so the error names
// both the column and the index.
template <class Lookup>
TIndexDesc IndexDescOf(const TCreateIndex& index, Lookup lookup) {
  TIndexDesc d;
  d.SetName(index.IndexName);
  uint8_t* b = d.Bytes();
  b[TIndexDesc::kDescending] = index.Descending ? 1 : 0;
  b[TIndexDesc::kCaseInsensitive] = index.NoCase ? 1 : 0;
  b[TIndexDesc::kUnique] = index.Unique ? 1 : 0;
  b[TIndexDesc::kCompression] = index.Compression;
  SetIndexFields(d, index, [&](const std::string& name) {
    return lookup(name, "Invalid field name '" + name + "'" + " specified for index " + "'" +
                            index.IndexName + "'");
  });
  // The direction is held for the whole index and again per key field, both from one flag. The
  // loop relies on the field count that SetIndexFields has just stored.
  for (int i = 0; i < d.KeyFieldCount(); ++i)
    b[TIndexDesc::kFieldDescending + size_t(i)] = index.Descending ? 1 : 0;
  return d;
}

// Sets only the key fields; name, uniqueness and direction stay as a new TIndexDesc has them.
template <class Lookup>
TIndexDesc TextIndexDescOf(const TCreateIndex& index, Lookup lookup) {
  TIndexDesc d;
  SetIndexFields(d, index, [&](const std::string& name) {
    return lookup(name, "Invalid field name '" + name + "'" + " specified for text index");
  });
  return d;
}

// A lookup of column names among field descriptors.
auto FieldsLookup(const std::vector<TFieldDesc>& fields) {
  // Captures the vector by reference: it must outlive the lookup, and names resolve against the
  // fields as they stand at the call.
  return [&fields](const std::string& name, const std::string& missing) -> int16_t {
    for (const TFieldDesc& f : fields)
      if (ExprSameName(f.Name(), name)) return f.FieldNumber();
    RaiseSqlError(missing);
  };
}

// The table is closed again however the statement ends.
struct TCloseAfter {
  TDataCursor& cursor;
  ~TCloseAfter() {
    // Destructors are noexcept by default, so an engine error leaving this one would terminate the
    // program.
    try {
      if (cursor.IsOpen()) cursor.Close();
    } catch (const EKluisEngineError&) {
      // The statement's own error, when there is one, is the one to report.
    }
  }
};

}  // namespace

void TDataQuery::BindTableStatement() {
  // Transaction statements fall outside this range and get no cursor. The test relies on the table
  // kinds being contiguous in the enum.
  if (Kind < qkCreateTable || Kind > qkDropIndex) return;
  // A table without a name is no table of any database.
  if (TargetTableName.empty()) LocateTable(*Statement->Database, TargetTableName, IntoMemory);
  CreateResultCursor();
  ResultCursor->SetExclusive(true);
  ResultCursor->SetInMemory(IntoMemory);
  ResultCursor->SetTemporary(false);
  ResultCursor->SetQueryResult(false);
  // The handler captures the statement, not this query, so the statement must live as long as the
  // cursor can ask for a password.
  TQueryStatement* statement = Statement;
  ResultCursor->SetPasswordHandler(
      [statement](TDataCursor&) { return statement->RequestPassword(); });
}

void TDataQuery::ExecuteTableStatement() {
  RowsAffected = 0;
  switch (Kind) {
    case qkCreateTable:
      ExecuteCreateTable();
      break;
    case qkAlterTable:
      ExecuteAlterTable();
      break;
    case qkDropTable:
      ExecuteDropTable();
      break;
    case qkCreateIndex:
      ExecuteCreateIndex();
      break;
    case qkDropIndex:
      ExecuteDropIndex();
      break;
    default:
      ExecuteTransactionStatement();
      break;
  }
  // An exception skips this line; a quiet IF EXISTS or IF NOT EXISTS return does not, and counts
  // as executed.
  Executed = true;
}

void TDataQuery::ExecuteCreateTable() {
  TDataCursor& cursor = *ResultCursor;
  TTableCreateArgs args;
  for (size_t i = 0; i < CreateColumns.size(); ++i)
    args.fields.push_back(FieldDescOf(*CreateColumns[i], static_cast<int16_t>(i + 1)));
  const auto lookup = FieldsLookup(args.fields);
  // The first entry is the primary key's place, as ExecuteAlterTable also assumes, so a table
  // declared without indexes still gets an empty descriptor there.
  if (CreateIndexes.empty()) args.indexes.emplace_back();
  for (const auto& index : CreateIndexes)
    args.indexes.push_back(IndexDescOf(*index, lookup));
  if (TextIndex) args.textIndex = TextIndexDescOf(*TextIndex, lookup);
  // Tested after the descriptors are built, so an index on an unknown column raises even when the
  // table already exists.
  if (IfNotExists && ResultDatabase->TableExists(cursor.TableName(), IntoMemory)) return;
  args.languageId = LanguageId;
  args.sortId = SortId;
  args.spaceChars = SpaceChars;
  args.includeChars = IncludeChars;
  args.hasStopWords = StopWordsGiven;
  args.stopWords = StopWords;
  args.blobBlockSize = BlobBlockSize;
  args.description = Description;
  args.password = Password;
  args.encrypted = Encrypted;
  args.userMinorVersion = UserMinorVersion;
  args.userMajorVersion = UserMajorVersion;
  TCloseAfter close{cursor};
  cursor.CreateTable(args);
}

void TDataQuery::ExecuteCreateIndex() {
  TDataCursor& cursor = *ResultCursor;
  // Declared before Open, so the early return and any error below both close the table.
  TCloseAfter close{cursor};
  cursor.Open();
  const TCreateIndex& index = *CreateIndexes.front();
  const TIndexDesc desc =
      IndexDescOf(index, [&](const std::string& name, const std::string& missing) -> int16_t {
        TFieldDesc f;
        if (!cursor.FindFieldDesc(name, f)) RaiseSqlError(missing);
        return f.FieldNumber();
      });
  // The name alone decides, whatever columns the existing index has; the column names of this
  // statement were already checked above.
  if (IfNotExists && cursor.IndexExists(index.IndexName)) return;
  cursor.AddSecondaryIndex(desc);
}

void TDataQuery::ExecuteDropTable() {
  TDataCursor& cursor = *ResultCursor;
  if (IfExists && !ResultDatabase->TableExists(cursor.TableName(), IntoMemory)) return;
  cursor.DeleteTable();
}

void TDataQuery::ExecuteDropIndex() {
  TDataCursor& cursor = *ResultCursor;
  TCloseAfter close{cursor};
  cursor.Open();
  // The primary key is tested with HasNoPrimaryKey, not looked up by name like the other indexes.
  if (ExprSameName(IndexName, "PRIMARY")) {
    if (IfExists && cursor.HasNoPrimaryKey()) return;
    cursor.DeleteIndex(std::string());
    return;
  }
  if (IfExists && !cursor.IndexExists(IndexName)) return;
  cursor.DeleteIndex(IndexName);
}

// Edits a copy of the definition: table options first, then columns, then indexes, and hands the
// result over in one AlterTable call. An error before that call, such as an unknown column, leaves
// the table unaltered.
void TDataQuery::ExecuteAlterTable() {
  TDataCursor& cursor = *ResultCursor;
  TTableAlterArgs alter;
  TTableCreateArgs& args = alter.definition;
  bool hadPrimary;
  {
    // This scope closes the table before AlterTable runs. hadPrimary is read here, while the table
    // is open and before the index steps overwrite the copy.
    TCloseAfter close{cursor};
    cursor.Open();
    args = TTableRebuild::DefinitionOf(cursor);
    hadPrimary = !cursor.HasNoPrimaryKey();
  }
  // The Given flags decide, not the values: an option the text leaves out keeps what was read from
  // the table.
  if (EncryptionGiven) {
    args.encrypted = Encrypted;
    args.password = Password;
  }
  if (LanguageGiven) args.languageId = LanguageId;
  if (SortGiven) args.sortId = SortId;
  if (BlobBlockSizeGiven) args.blobBlockSize = BlobBlockSize;
  if (DescriptionGiven) args.description = Description;
  if (UserMajorVersionGiven) args.userMajorVersion = UserMajorVersion;
  if (UserMinorVersionGiven) args.userMinorVersion = UserMinorVersion;
  std::vector<TFieldDesc>& fields = args.fields;
  // Taken before any change, so a dropped number is not reused: with fields 1 to 4, dropping 4 and
  // then adding a column gives it number 5.
  int16_t highest = 0;
  for (const TFieldDesc& f : fields)
    highest = std::max(highest, f.FieldNumber());
  // The iterator answered is good only until fields is next inserted into or erased from.
  const auto find = [&](const std::string& name) {
    auto it = std::find_if(fields.begin(), fields.end(),
                           [&](const TFieldDesc& f) { return ExprSameName(f.Name(), name); });
    if (it == fields.end()) RaiseSqlError("Column " + name + " not found");
    return it;
  };
  // AT n: the nth place, the last one when n lies beyond it.
  const auto place = [&](const TFieldDesc& d, int16_t position) {
    // A position below 1 also means the end. With A, B, C, position 2 gives A, new, B, C and
    // position 4 gives A, B, C, new.
    if (position >= 1 && size_t(position) <= fields.size())
      fields.insert(fields.begin() + (position - 1), d);
    else
      fields.push_back(d);
  };
  // Each item sees the result of those before it: a column renamed earlier in the list is found
  // only by its new name.
  for (const auto& item : CreateColumns) {
    const TCreateField& c = *item;
    if (c.IsAdd) {
      place(FieldDescOf(c, ++highest), c.Position);
    } else if (c.IsRedefine) {
      auto it = find(c.ColumnName);
      TFieldDesc d = *it;
      // A new type replaces subtype, size and decimals together, with 0 where they do not apply,
      // so nothing of the old type lingers.
      if (c.DataType != kdtNone) {
        d.SetType(c.DataType);
        d.SetSubType(c.SubType);
        d.SetDeclaredSize(
            c.DataType == kdtString || c.DataType == kdtBytes || c.DataType == kdtVarBytes ? c.Size
                                                                                           : 0);
        d.SetDecimals(c.DataType == kdtBcd ? c.Decimals : 0);
      }
      if (!c.NewName.empty()) d.SetName(c.NewName);
      if (c.DescriptionGiven) d.SetDescription(c.Description);
      if (c.CharCaseGiven) d.SetCharCase(c.CharCase);
      if (c.RequiredGiven) d.SetRequired(c.Required);
      if (c.DefaultGiven) d.SetDefaultValue(c.DefaultValue);
      if (c.MinGiven) d.SetMinValue(c.MinValue);
      if (c.MaxGiven) d.SetMaxValue(c.MaxValue);
      if (c.Position != 0) {
        // The copy d survives the erase, and the position counts among the remaining fields:
        // moving B of A, B, C, D to 3 gives A, C, B, D.
        fields.erase(it);
        place(d, c.Position);
      } else {
        *it = d;
      }
    } else if (c.IsDrop) {
      fields.erase(find(c.ColumnName));
    }
  }
  // Built after the column changes, so index clauses can use added columns and new names, but not
  // dropped ones.
  const auto lookup = FieldsLookup(fields);
  bool droppedPrimary = false;
  for (const auto& index : CreateIndexes) {
    // Both branches work on the first entry, the primary key. A drop lets a later ADD in the same
    // list pass the check below; an ADD before the drop is refused when the table had a key.
    if (index->IsDrop) {
      args.indexes.front() = TIndexDesc();
      droppedPrimary = true;
      continue;
    }
    if (index->IsAdd && hadPrimary && !droppedPrimary)
      RaiseSqlError("Cannot REDEFINE the primary key using the ADD keyword");
    args.indexes.front() = IndexDescOf(*index, lookup);
  }
  if (TextIndex) args.textIndex = TextIndexDescOf(*TextIndex, lookup);
  args.hasStopWords = StopWordsGiven;
  args.stopWords = StopWords;
  args.spaceChars = SpaceChars;
  args.includeChars = IncludeChars;
  alter.lastAutoIncValue = LastAutoInc;
  alter.suppressBackups = NoBackup;
  // A dropped column's values go by the statement's own word; any other loss
  // (values a redefined column cannot hold, keys a new unique key refuses)
  // refuses the change and leaves the table as it was.
  cursor.SetDataLostHandler(
      [](TDataCursor&, int cause, bool&, bool& go, const std::string&) { go = cause == 3; });
  // Clears the handler when AlterTable throws as well, so later work on this cursor does not run
  // under this statement's rule.
  struct TDropHandler {
    TDataCursor& c;
    ~TDropHandler() { c.SetDataLostHandler(nullptr); }
  } drop{cursor};
  cursor.AlterTable(alter);
}

// ---- transactions ------------------------------------------------------------------------------

void TDataQuery::ExecuteTransactionStatement() {
  // Works on the database directly, since BindTableStatement makes no cursor for these kinds.
  TDataDirectory& db = *Statement->Database;
  const auto raise = [&](const std::string& message) {
    RaiseSqlError(message + "'" + db.GetDatabaseName() + "'", db.GetDatabaseName());
  };
  switch (Kind) {
    case qkStartTransaction:
      if (db.InTransaction()) raise("Transaction already in progress for database ");
      db.StartTransaction();
      break;
    case qkRollback:
      if (!db.InTransaction()) raise("Transaction not in progress for database ");
      db.Rollback();
      break;
    case qkCommit:
      if (!db.InTransaction()) raise("Transaction not in progress for database ");
      db.Commit({.end = true, .flush = CommitFlush});
      break;
    default:
      break;
  }
}
