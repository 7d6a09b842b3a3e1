// Source tables: where references lead, opening, reading columns, the filters
// kept on their cursors, and the nested-loop navigation over joins.
#include "dbengine/sql/sqlSource.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

using namespace kluis;

namespace {

// The folder with links resolved, or empty when it does not exist.
std::string RealFolder(const std::string& folder) {
  // The error_code overload keeps canonical from throwing, so a folder that cannot be resolved
  // gives an empty string. Both callers test for that before they compare, so two unresolvable
  // folders never match through this function.
  std::error_code ec;
  std::filesystem::path p = std::filesystem::canonical(folder, ec);
  if (ec) return std::string();
  return p.string();
}

}  // namespace

// The AUTOINC test comes first because its value is read from a fixed offset in the record, not
// from the field's own offset, and so has no flag byte to consult.
void ReadRecordField(TDataCursor& cursor, const TFieldDesc& f, uint8_t* record, TExpToken* r) {
  if (f.IsAutoInc()) {
    const int32_t id = GetI32(record, kAutoIncOffset);
    r->SetDataSize(4);
    r->PutI32(id);
    r->IsNull = id == 0;  // the zero-filled record of a table at its end
    return;
  }
  // A stored field is a flag byte followed by its value, and a zero flag means NULL. A zero-filled
  // record therefore reads as NULL in these columns, which the outer joins below rely on.
  const uint8_t* at = record + f.Offset();
  if (at[0] == 0) {
    exprvalue::SetNull(r);
    return;
  }
  r->IsNull = false;
  switch (f.Type()) {
    case kdtString: {
      const char* text = reinterpret_cast<const char*>(at + 1);
      // The length is bounded by the field's size, so a string that fills its whole width without
      // a terminator still reads exactly that many characters.
      r->PutText(std::string_view(text, strnlen(text, f.PhysicalSize())));
      break;
    }
    case kdtBlob: {
      const std::string bytes =
          ReadRecordBlob(cursor, f.Position(), record, {.engineOwned = true, .mode = bomRead});
      const bool memo = f.SubType() == kstMemo;
      // One byte more than the BLOB is reserved and zeroed before the copy, which leaves a
      // terminator behind the text. A memo counts it in its size: 5 characters give a size of 6,
      // while 5 bytes of another BLOB give 5.
      r->ReserveValue(static_cast<int32_t>(bytes.size() + 1));
      r->ZeroValue(r->ReservedBytes());
      if (!bytes.empty()) std::memcpy(r->Value(), bytes.data(), bytes.size());
      r->SetDataSize(static_cast<int32_t>(bytes.size() + (memo ? 1 : 0)));
      // An empty memo counts as NULL; an empty BLOB of another subtype stays a non-NULL value of
      // size 0.
      if (memo && bytes.empty()) r->IsNull = true;
      break;
    }
    default:
      r->SetDataSize(f.PhysicalSize());
      std::memcpy(r->Value(), at + 1, f.PhysicalSize());
      break;
  }
}

bool IsWholeNumberType(uint8_t type) {
  return type == kdtSmallInt || type == kdtWord || type == kdtInteger || type == kdtLargeInt;
}

// The default branch reads four bytes for INTEGER and for any type without a case of its own, so
// the type has to pass IsWholeNumberType first.
int64_t WholeNumberAt(uint8_t type, const uint8_t* v) {
  switch (type) {
    case kdtSmallInt:
      return GetI16(v, 0);
    case kdtWord:
      return GetU16(v, 0);
    case kdtLargeInt:
      return GetI64(v, 0);
    default:
      return GetI32(v, 0);
  }
}

std::string ReadRecordBlob(TDataCursor& cursor, int position, uint8_t* record,
                           const TBlobOpenOptions& options) {
  const uint32_t size = cursor.OpenBlob(position, record, options);
  // The guard is set up after OpenBlob has succeeded, so a failed open frees nothing. Its
  // destructor also runs while another error unwinds, where a second exception leaving it would
  // end the program.
  struct TFree {
    TDataCursor& c;
    int field;
    uint8_t* record;
    ~TFree() {
      try {
        c.FreeBlob(field, record);
      } catch (const EKluisEngineError&) {
        // The read's own error, when there is one, is the one to report.
      }
    }
  } release{cursor, position, record};
  std::string bytes(size, '\0');
  if (size > 0) cursor.GetBlob(position, record, false, size, bytes.data(), 0);
  return bytes;
}

// ---- table references ---------------------------------------------------------------------------

TTableLocation LocateTable(TDataDirectory& statementDatabase, const std::string& reference,
                           bool inMemory) {
  const auto refuse = [&]() -> void {
    RaiseSqlError("Table reference '" + reference + "'" +
                  " lies outside the folders of the open databases");
  };
  // The path is normalized before anything is examined, since the checks below look for '/' alone.
  const std::string path = NormalizePathDelimiters(Trim(reference));
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  TTableLocation at;
  at.inMemory = inMemory;
  at.table = ExtractTableName(path, ".DAT");
  if (at.table.empty() || at.table == "." || at.table == ".." ||
      path.find(':') != std::string::npos)
    refuse();
  // Compares whole segments, so "a/../b" is refused at its second segment while a folder named
  // "..x" passes. Using <= lets the last segment be examined too; after it, start lies one past
  // the size and the loop ends.
  for (size_t start = 0; start <= folder.size();) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    if (folder.compare(start, end - start, "..") == 0) refuse();
    start = end + 1;
  }
  // The in-memory database has no folders, so a reference with a slash cannot lead into it. The
  // directory of the result stays empty.
  if (inMemory) {
    if (slash != std::string::npos) refuse();
    return at;
  }
  if (slash == std::string::npos) {
    at.directory = statementDatabase.GetDirectory();
    return at;
  }
  // A folder must be one the session already works in.
  const std::string wanted = RealFolder(folder.empty() ? "/" : folder);
  if (wanted.empty()) refuse();
  TDataSession& session = statementDatabase.Session();
  // The private folder is tried first, then the folders of the open databases; in-memory databases
  // are left out because they have no folder to match.
  std::vector<std::string> allowed{session.GetPrivateDir()};
  for (const auto& db : session.Databases())
    if (!db->InMemory()) allowed.push_back(db->GetDirectory());
  for (const std::string& candidate : allowed) {
    // Both sides are compared with links resolved, but the location returned carries the session's
    // own spelling of the folder, not the one in the reference.
    if (!candidate.empty() && RealFolder(candidate) == wanted) {
      at.directory = AddTrailingDelimiter(candidate);
      return at;
    }
  }
  refuse();
  return at;
}

bool SameFolder(const std::string& a, const std::string& b) {
  // Equal text settles the matter without touching the file system. It also makes two empty
  // directories, those of in-memory tables, count as one folder.
  if (a == b) return true;
  const std::string ra = RealFolder(a);
  return !ra.empty() && ra == RealFolder(b);
}

// ---- joins --------------------------------------------------------------------------------------

TTableJoin::TTableJoin(TSourceTable* source, TSourceTable* target, TExpToken* condition,
                       uint8_t kind)
    : Source(source), Kind(kind), Target(target), Condition(condition) {}

// DropFilter reaches the cursor through Target, so while a filter is set the target table must
// still exist when its join is destroyed.
TTableJoin::~TTableJoin() {
  try {
    DropFilter();
  } catch (const EKluisEngineError&) {
    // The cursor goes with its table; its filters go with it.
  }
}

// Takes over the condition. A plain join adopts it together with the kind; a join that already has
// a kind keeps it and combines the two conditions under a new operator node.
void TTableJoin::AddCondition(uint8_t kind, TExpToken* condition) {
  if (condition == nullptr) return;
  if (Kind == jkPlain) {
    Kind = kind;
    Condition.reset(condition);
    return;
  }
  TExpToken* op = PopExpToken();
  op->Kind = ekBinaryOperator;
  op->DataType = kdtBoolean;
  op->DataSize = 2;
  // The operator that stood above the condition in its own tree decides how it is combined: below
  // an OR it is added with OR, otherwise with AND. It has to be read before the Parent link is
  // redirected to the new node.
  const TExpToken* parent = condition->Parent;
  if (parent != nullptr && parent->Kind == ekBinaryOperator &&
      (parent->OpCode == eoAnd || parent->OpCode == eoOr)) {
    op->Text = parent->Text;
    op->OpCode = parent->OpCode;
  } else {
    op->Text = "AND";
    op->OpCode = eoAnd;
  }
  // The old condition is released before the pointer is reset to op; a reset without that would
  // delete a tree that is now op's left child.
  op->Left = Condition.release();
  op->Right = condition;
  op->Left->Parent = op;
  op->Right->Parent = op;
  Condition.reset(op);
}

namespace {
// Swaps the operands of each comparison and mirrors its operator, so the truth value stays the
// same: a < b becomes b > a. Unary and logical operators are only descended through, and function
// nodes stay as they are.
void Reverse(TExpToken* t) {
  if (t == nullptr) return;
  if (t->Kind == ekUnaryOperator) {
    Reverse(t->Left);
  } else if (t->Kind == ekBinaryOperator && IsComparisonOperator(t->OpCode)) {
    std::swap(t->Left, t->Right);
    t->OpCode = MirroredComparison(t->OpCode);
  } else if (t->Kind == ekBinaryOperator) {
    Reverse(t->Left);
    Reverse(t->Right);
  }
}
}  // namespace

// BuildFilterExpression takes the left operand of a comparison as the source side and the right
// one as the target side. A condition written the other way round has to be turned here before it
// is used.
void TTableJoin::ReverseCondition() {
  Reverse(Condition.get());
}

// Builds a new tree on each call, because the constants depend on the source's current row.
// Condition itself stays unchanged, and the caller owns the result.
TExpToken* TTableJoin::BuildFilterExpression() const {
  TDataQuery& q = *Source->Query;
  struct TBuild {
    TDataQuery& q;
    TExpToken* Copy(const TExpToken* t) {
      if (t == nullptr) return nullptr;
      TExpTreePtr n(PopExpToken());
      n->Assign(*t);
      // The child links are cleared before anything below can fail, so that an unfinished copy
      // shares no nodes with the condition when it is freed.
      n->Left = n->Right = nullptr;
      n->Arguments.clear();
      n->Parent = nullptr;
      if (t->Kind == ekUnaryOperator) {
        n->Left = Copy(t->Left);
      } else if (t->Kind == ekBinaryOperator && IsComparisonOperator(t->OpCode)) {
        // The target operand moves to the left and the folded source operand to the right, so the
        // operator is mirrored. With s.x < t.y and a source row where x is 5, the filter becomes
        // t.y > 5.
        n->Left = Copy(t->Right);
        n->Right = FoldConstantOperand(t->Right, t->Left, &q, q.SortId, q.LanguageId,
                                       TDataQuery::SourceColumnValue);
        n->OpCode = MirroredComparison(t->OpCode);
      } else if (t->Kind == ekBinaryOperator) {
        n->Left = Copy(t->Left);
        n->Right = Copy(t->Right);
      } else if (t->Kind == ekFunction) {
        // Arguments that refer to a column are copied, the others are evaluated once here. An
        // absent argument keeps its place as a null pointer, so the numbering stays intact.
        for (size_t i = 0; i < t->ArgumentCount(); ++i) {
          const TExpToken* a = t->GetArgument(i);
          n->SetArgument(i, a == nullptr            ? nullptr
                            : HasColumnReference(a) ? Copy(a)
                                                    : q.EvaluateConstant(a));
        }
      }
      for (TExpToken* c : {n->Left, n->Right})
        if (c != nullptr) c->Parent = n.get();
      for (TExpToken* a : n->Arguments)
        if (a != nullptr) a->Parent = n.get();
      return n.release();
    }
  } build{q};
  return build.Copy(Condition.get());
}

void TTableJoin::ApplyFilter(TExpToken* expression) {
  TDataCursor& cursor = *Target->Cursor;
  // The first positioning creates and activates the filter. Later source rows only exchange its
  // expression, so the join keeps one filter on the target's cursor.
  if (Filter != nullptr) {
    cursor.SetFilterExpression(expression, Filter);
    return;
  }
  TFilterOptions options;
  options.allowCostDecisions = false;
  options.estimateCosts = false;
  options.evaluateLast = true;
  options.expression = expression;
  Filter = cursor.SetFilter(nullptr, options);
  cursor.ActivateFilter(Filter);
}

// Fills the target's SeekRecords when the index can answer. On false the caller must fall back to
// the filter, and a filter set earlier is still there to be reused.
bool TTableJoin::SeekTarget(const TExpToken* expression) {
  TDataCursor& cursor = *Target->Cursor;
  // Another filter or a range narrows the target too: the bitmaps answer.
  const size_t own = Filter != nullptr ? 1 : 0;
  if (!cursor.PhysicalOrder() || cursor.RangeActive() || cursor.FilterCount() != own) return false;
  if (!cursor.ConditionRecords(expression, Target->SeekRecords)) return false;
  // A filter of an earlier positioning would hide the records sought.
  DropFilter();
  return true;
}

// Sets Seeking, by which the target's Next chooses between the record list and the cursor.
// SeekTarget only looks at the expression, which is freed here afterwards; ApplyFilter takes it
// over.
void TTableJoin::PositionTarget() {
  TExpTreePtr expression(BuildFilterExpression());
  Target->Seeking = SeekTarget(expression.get());
  if (!Target->Seeking) ApplyFilter(expression.release());
}

void TTableJoin::DropFilter() {
  if (Filter == nullptr) return;
  TFilter* filter = Filter;
  // Cleared before the cursor is called, so a drop that fails is not tried again by the
  // destructor.
  Filter = nullptr;
  if (Target->Cursor && Target->Cursor->IsOpen()) Target->Cursor->DropFilter(filter);
}

// A plain join has no condition to apply, so its target simply runs through its rows for every
// source row, as a cross product. A left outer join reports a match even when nothing was found,
// since the target then stands at its end and reads as NULL.
bool TTableJoin::FindMatch() {
  if (Kind != jkPlain) PositionTarget();
  const bool found = Target->FindFirst(Kind);
  return found || Kind == jkLeftOuter;
}

// ---- source tables ------------------------------------------------------------------------------

TSourceTable::TSourceTable(TDataQuery* query) : Query(query) {}

// The joins go first, then the cursor, and the database handle last, because the cursor was
// created on that handle.
TSourceTable::~TSourceTable() {
  while (!Joins.empty())
    Joins.pop_back();
  FreeRecordBuffer();
  if (Cursor) {
    try {
      Cursor->Close();
    } catch (const EKluisEngineError&) {
      // A destructor reports nothing; the cursor goes regardless.
    }
    Cursor.reset();
  }
  if (Database != nullptr) Database->Session().CloseDatabase(Database);
}

// Derives the names from the reference alone, without checking where it leads; Open settles them
// again through LocateTable. Once the cursor is open the call changes nothing.
void TSourceTable::SetTableName(const std::string& reference) {
  if (Cursor && Cursor->IsOpen()) return;
  const std::string path = NormalizePathDelimiters(reference);
  Reference = reference;
  if (InMemory) {
    TableName = ExtractTableName(path, ".DAT");
    DatabaseName = "Memory";
  } else if (path.empty() || path.find(':') != std::string::npos ||
             path.find('/') != std::string::npos) {
    TableName = ExtractTableName(path, ".DAT");
    DatabaseName = RemoveTrailingDelimiters(ExtractFileDir(path));
  } else {
    TableName = ExtractTableName(path, ".DAT");
    DatabaseName = Query->Statement->Database->GetDirectory();
  }
  // A table without a correlation name is known by its table name; one set earlier is kept.
  if (CorrelationName.empty()) CorrelationName = ExtractTableName(TableName, ".DAT");
}

void TSourceTable::SetCorrelationName(const std::string& name) {
  if ((Cursor && Cursor->IsOpen()) || name == CorrelationName) return;
  CorrelationName = name;
}

void TSourceTable::Open(bool requestLive) {
  TDataDirectory& own = *Query->Statement->Database;
  // The reference is resolved before any database is opened, so one that leads elsewhere raises
  // with nothing to undo.
  const TTableLocation at = LocateTable(own, Reference, InMemory);
  TableName = at.table;
  if (!InMemory) DatabaseName = at.directory;
  TDataSession& session = own.Session();
  // A handle from an earlier Open is kept and reused; the destructor closes it once.
  if (Database == nullptr)
    Database =
        InMemory ? session.OpenDatabase("Memory", "") : session.OpenDatabase("", at.directory);
  Cursor = std::make_unique<TDataCursor>(Database);
  Cursor->SetTableName(TableName);
  Cursor->SetReadOnly(!requestLive);
  Cursor->SetExclusive(false);
  Cursor->SetInMemory(InMemory);
  Cursor->SetNaturalOrder(true);
  TQueryStatement* statement = Query->Statement;
  Cursor->SetPasswordHandler([statement](TDataCursor&) { return statement->RequestPassword(); });
  // The password handler holds a pointer to the statement and serves this call only. The guard
  // removes it when Open returns and also when it fails.
  struct TRemoveHandler {
    TDataCursor& c;
    ~TRemoveHandler() { c.SetPasswordHandler(nullptr); }
  } remove{*Cursor};
  Cursor->Open();
  const int count = Cursor->GetFieldCount();
  fields_.assign(size_t(count), TFieldDesc());
  for (int p = 1; p <= count; ++p) {
    Cursor->GetFieldDesc(p, fields_[size_t(p - 1)]);
    const int16_t number = fields_[size_t(p - 1)].FieldNumber();
    // Field numbers may have gaps, while positions run from 1. Numbers 1 and 3 at positions 1 and
    // 2 give the table {0, 1, 0, 2}, where 0 marks a number without a field.
    if (number > 0) {
      if (size_t(number) >= positionOfNumber_.size()) positionOfNumber_.resize(size_t(number) + 1);
      positionOfNumber_[size_t(number)] = static_cast<int16_t>(p);
    }
  }
  // An empty buffer makes First, ReadColumn and FindFromCurrent allocate one that fits the cursor
  // just opened.
  RecordSize = 0;
  RecordBuffer.clear();
}

// The zero fill makes the columns read as NULL until a record has been fetched.
void TSourceTable::AllocRecordBuffer() {
  RecordSize = Cursor->RecordBufferSize();
  RecordBuffer.assign(RecordSize, 0);
}

void TSourceTable::FreeRecordBuffer() {
  RecordBuffer.clear();
  RecordSize = 0;
}

bool TSourceTable::FindField(const std::string& name, TFieldDesc& desc) const {
  for (const TFieldDesc& f : fields_)
    if (ExprSameName(f.Name(), name)) {
      desc = f;
      return true;
    }
  return false;
}

// The pointer leads into fields_ and holds only until Open fills that list again.
const TFieldDesc* TSourceTable::FieldOfNumber(uint16_t number) const {
  if (number >= positionOfNumber_.size() || positionOfNumber_[number] == 0) return nullptr;
  return &fields_[size_t(positionOfNumber_[number] - 1)];
}

bool TSourceTable::FieldByNumber(uint16_t number, TFieldDesc& desc) const {
  const TFieldDesc* f = FieldOfNumber(number);
  if (f == nullptr) return false;
  desc = *f;
  return true;
}

bool TSourceTable::FirstColumn(TFieldDesc& desc) const {
  if (fields_.empty()) return false;
  desc = fields_.front();
  return true;
}

// The token must already carry the field number; its column name serves only the error message.
void TSourceTable::ReadColumn(TExpToken* result) {
  const TFieldDesc* f = FieldOfNumber(result->FieldNumber);
  if (f == nullptr)
    RaiseSqlError("Invalid column name '" + result->ColumnName + "'" +
                  " or table correlation name " + "'" + CorrelationName + "'");
  if (RecordBuffer.empty()) AllocRecordBuffer();
  ReadRecordField(*Cursor, *f, RecordBuffer.data(), result);
}

// A second condition on the same target joins the existing entry if that one is plain or of the
// same kind. An inner and a left outer join to one target stay two entries. The condition's
// ownership passes to the join.
void TSourceTable::AddJoin(uint8_t kind, TExpToken* condition, TSourceTable* target) {
  for (auto& j : Joins) {
    if (j->Target == target && (j->Kind == jkPlain || j->Kind == kind)) {
      j->AddCondition(kind, condition);
      return;
    }
  }
  Joins.push_back(std::make_unique<TTableJoin>(this, target, condition, kind));
}

// Numbers the targets down the chain: with A at level 0, A to B to C gives B level 1 and C level
// 2. Plain joins are passed over, and the recursion ends only if the joins form no cycle.
void TSourceTable::SetJoinLevels() {
  for (auto& j : Joins) {
    if (j->Kind == jkPlain) continue;
    j->Target->JoinLevel = static_cast<uint16_t>(JoinLevel + 1);
    j->Target->SetJoinLevels();
  }
}

bool TSourceTable::HasJoinTo(const TSourceTable* table) const {
  for (const auto& j : Joins)
    if (j->Kind != jkPlain && j->Target == table) return true;
  return false;
}

// Resets both the record list position and the cursor, since Seeking decides only in Next which of
// them is used.
void TSourceTable::First() {
  if (RecordBuffer.empty()) AllocRecordBuffer();
  SeekNext = 0;
  Cursor->SetToBegin();
  Next();
}

void TSourceTable::Next() {
  if (!Seeking) {
    AtEnd = !Cursor->GetNextRecord(RecordBuffer.data());
    return;
  }
  constexpr size_t kAhead = 64;
  while (SeekNext < SeekRecords.size()) {
    // The records sought lie apart: the pages of the next ones in one read.
    if (SeekNext % kAhead == 0)
      Cursor->ReadRecordsAhead(SeekRecords.data() + SeekNext,
                               std::min(kAhead, SeekRecords.size() - SeekNext));
    // A record that GetRecordAt does not deliver is passed over, and the loop goes on with the
    // next number.
    if (Cursor->GetRecordAt(SeekRecords[SeekNext++], RecordBuffer.data())) {
      AtEnd = false;
      return;
    }
  }
  // At the end the record reads as all NULL, as after the last record.
  std::fill(RecordBuffer.begin(), RecordBuffer.end(), uint8_t(0));
  AtEnd = true;
}

// Stops at the first join without a match; the later ones are then not positioned, and the callers
// move on to another row.
bool TSourceTable::MatchJoins() {
  for (auto& j : Joins)
    if (!j->FindMatch()) return false;
  return true;
}

// Runs with this table's record all NULL, so the join conditions are folded with NULLs. The result
// of FindMatch is ignored; the call is made for the positions it leaves.
void TSourceTable::PositionJoinsAtEnd() {
  for (auto& j : Joins) {
    j->FindMatch();
    // A target that the NULL row matches nothing of stands its own joins at
    // their ends as well (an outer join's FindFirst has done so already), so
    // no table behind reads a row of an earlier positioning.
    if (j->Target->AtEnd && j->Kind != jkLeftOuter) j->Target->PositionJoinsAtEnd();
  }
}

// Finds the first row for which all joins match. The kind is that of the join leading to this
// table and matters only when no row is left.
bool TSourceTable::FindFirst(uint8_t kind) {
  First();
  for (;;) {
    if (AtEnd) {
      // The row goes on with this table at its end for an outer join: the
      // tables behind it stand at their ends too, also when rows were tried.
      if (kind == jkLeftOuter) PositionJoinsAtEnd();
      return false;
    }
    if (MatchJoins()) return true;
    Next();
  }
}

// Works like an odometer with the last join turning fastest. Two targets with two rows each give
// (b1,c1), (b1,c2), (b2,c1), (b2,c2), and only then does this table move to its next row.
bool TSourceTable::FindNext() {
  if (Joins.empty()) {
    Next();
    return !AtEnd;
  }
  if (AdvanceJoins(static_cast<int>(Joins.size()) - 1)) return true;
  for (;;) {
    Next();
    if (AtEnd) return false;
    if (MatchJoins()) return true;
  }
}

// When target i has no more rows, the join before it advances and target i starts over. It calls
// FindFirst directly, without positioning again, because this table's row, on which the filter or
// record list depends, has not changed. Below index 0 there is nothing left to advance.
bool TSourceTable::AdvanceJoins(int i) {
  if (i < 0) return false;
  TTableJoin& j = *Joins[size_t(i)];
  if (j.Target->FindNext()) return true;
  if (!AdvanceJoins(i - 1)) return false;
  return j.Target->FindFirst(j.Kind) || j.Kind == jkLeftOuter;
}

// Unlike First, this goes on from where the cursor stands. At the end the joined tables are put at
// their ends too, so their columns show no row of an earlier match.
bool TSourceTable::FindFromCurrent() {
  if (RecordBuffer.empty()) AllocRecordBuffer();
  for (;;) {
    Next();
    if (AtEnd) {
      PositionJoinsAtEnd();
      return false;
    }
    if (MatchJoins()) return true;
  }
}

bool TSourceTable::TextContainsWords(const std::string& words, const std::string& text) {
  // Without a cursor the text functions here answer false or 0 instead of failing, and so does
  // LastAutoIncValue.
  return Cursor && Cursor->TextContainsWords(0, words, text);
}

int32_t TSourceTable::CountTextOccurrences(const std::string& words, const std::string& text) {
  return Cursor ? Cursor->CountTextOccurrences(0, words, text) : 0;
}

int32_t TSourceTable::LastAutoIncValue() {
  return Cursor ? Cursor->GetLastAutoIncValue() : 0;
}
