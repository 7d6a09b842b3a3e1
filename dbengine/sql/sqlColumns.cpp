// Result columns: the select list bound to source columns, typed and named;
// the checks of ORDER BY, GROUP BY, DISTINCT and HAVING; aggregates folded per
// group; and the in-place sorts of the result table that give DISTINCT,
// GROUP BY and ORDER BY.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "dbengine/kluisLocale.h"
#include "dbengine/kluisRecordSort.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlResultRecord.h"
#include "dbengine/sql/sqlSource.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

using namespace kluis;

namespace {

// The limit is tested after stars are expanded, so SELECT * over wide tables can reach it although
// the statement itself is short.
constexpr size_t kMaxColumns = 1024;
// Counted in bytes, not characters, so names with multi-byte characters are cut after fewer
// characters.
constexpr size_t kNameBytes = 30;

std::string FirstBytes(const std::string& s, size_t n) {
  return s.substr(0, utf8::FitBytes(s, n));
}

// The last n bytes of s, cut at a character boundary.
std::string LastBytes(const std::string& s, size_t n) {
  if (s.size() <= n) return s;
  size_t start = s.size() - n;
  // Bytes of the form 10xxxxxx continue a UTF-8 character. Stepping over them drops a character
  // that the cut split, so the result may be a little shorter than n.
  while (start < s.size() && (static_cast<uint8_t>(s[start]) & 0xC0) == 0x80)
    ++start;
  return s.substr(start);
}

// Keeps the suffix whole and drops bytes from the front of the base when both do not fit. A
// 30-byte base with n = 1 keeps its last 28 bytes and ends in "_1".
std::string AppendNameSuffix(const std::string& base, int n) {
  const std::string suffix = "_" + std::to_string(n);
  if (base.size() + suffix.size() <= kNameBytes) return base + suffix;
  return LastBytes(base, kNameBytes - suffix.size()) + suffix;
}

// The empty string for no aggregate lets the caller put the prefix before a column name without
// testing for one.
const char* AggregatePrefix(uint8_t aggregate) {
  switch (aggregate) {
    case akSum:
      return "Sum Of ";
    case akRunSum:
      return "Running Sum Of ";
    case akMin:
      return "Min Of ";
    case akMax:
      return "Max Of ";
    case akAvg:
      return "Average Of ";
    case akCount:
      return "Count Of ";
    default:
      return "";
  }
}

const char* AggregateName(uint8_t aggregate) {
  switch (aggregate) {
    case akSum:
      return "SUM";
    case akRunSum:
      return "RUNSUM";
    case akMin:
      return "MIN";
    case akMax:
      return "MAX";
    case akAvg:
      return "AVG";
    default:
      return "COUNT";
  }
}

[[noreturn]] void RaiseColumnName(const std::string& name, const std::string& correlation,
                                  const std::string& where) {
  RaiseSqlError("Invalid column name '" + name + "'" + " or table correlation name " + "'" +
                correlation + "'" + " specified in " + where);
}

// Two expressions written alike: the same operators, functions, columns and
// constants, whatever types binding gave them.
bool SameExpression(const TExpToken* a, const TExpToken* b) {
  // Two absent operands count as alike, while one absent operand against a present one does not.
  if (a == nullptr || b == nullptr) return a == b;
  if (a->Kind != b->Kind || a->OpCode != b->OpCode) return false;
  if (a->Kind == ekColumn) {
    if (!ExprSameName(a->ColumnName, b->ColumnName)) return false;
    // Tables are compared only when both sides name one, because binding fills in TableName and an
    // unbound token may lack it. T.A therefore matches a bare A.
    if (!a->TableName.empty() && !b->TableName.empty() && !ExprSameName(a->TableName, b->TableName))
      return false;
  } else if (a->Kind == ekConstant) {
    // Constants match by their text and not by their value, so 1 and 1.0 count as different.
    if (a->IsNull != b->IsNull || a->IsParameter != b->IsParameter || a->Text != b->Text)
      return false;
  }
  if (!SameExpression(a->Left, b->Left) || !SameExpression(a->Right, b->Right)) return false;
  if (a->ArgumentCount() != b->ArgumentCount()) return false;
  for (size_t i = 0; i < a->ArgumentCount(); ++i)
    if (!SameExpression(a->GetArgument(i), b->GetArgument(i))) return false;
  return true;
}

// The result type of an aggregate over a source type.
void AggregateResultType(TResultField& c) {
  // Only the Result fields change; DataType keeps the source type. An aggregate or type not
  // handled below, such as MIN or a SUM of BCD, keeps the result type the caller has already
  // filled in.
  const uint8_t t = c.DataType;
  auto set = [&](uint8_t type, int32_t size) {
    c.ResultType = type;
    c.ResultSize = size;
    c.ResultSubType = 0;
    c.ResultDecimals = 0;
  };
  switch (c.Aggregate) {
    case akSum:
    case akRunSum:
      // Both tests look at t, the source type, and not at the type just set. A SUM of SmallInt
      // therefore stops at Integer and is not widened again to LargeInt by the next line.
      if (t == kdtSmallInt || t == kdtWord) set(kdtInteger, 4);
      if (t == kdtInteger) set(kdtLargeInt, 8);
      break;
    case akAvg:
      // Integer averages are held as floats, so the fraction survives the division in
      // FinishGroupAverages.
      if (t == kdtSmallInt || t == kdtInteger || t == kdtWord || t == kdtLargeInt) set(kdtFloat, 8);
      break;
    case akCount:
      set(kdtInteger, 4);
      break;
    default:
      break;
  }
}

}  // namespace

// ---- resolving names ---------------------------------------------------------------------------

TSourceTable* TDataQuery::FindSourceTable(const std::string& correlationName) const {
  if (SourceTables.empty()) return nullptr;
  // An empty name means the first table. Binding relies on this for COUNT(*) and for expressions
  // that name no table. An unknown name gives null, and reporting it is left to the caller.
  if (correlationName.empty()) return SourceTables.front().get();
  for (const auto& t : SourceTables)
    if (ExprSameName(t->CorrelationName, correlationName)) return t.get();
  return nullptr;
}

TSourceTable* TDataQuery::ResolveColumnReference(const std::string& correlation,
                                                 const std::string& column,
                                                 uint16_t& fieldNumber) const {
  // Field number 0 stays in place when the reference is to a whole table, that is, an empty column
  // or "*". Callers must not take it for a real field, since those are numbered from 1.
  fieldNumber = 0;
  const bool whole = column.empty() || column == "*";
  TFieldDesc f;
  if (!correlation.empty()) {
    TSourceTable* t = FindSourceTable(correlation);
    if (t == nullptr) return nullptr;
    if (whole) return t;
    if (!t->FindField(column, f)) return nullptr;
    fieldNumber = static_cast<uint16_t>(f.FieldNumber());
    return t;
  }
  if (whole) return FindSourceTable(std::string());
  TSourceTable* found = nullptr;
  // The loop goes on after the first hit, since only a look at the remaining tables can show that
  // the name is ambiguous. A name qualified by its table never gets here.
  for (const auto& t : SourceTables) {
    if (!t->FindField(column, f)) continue;
    // A name two tables have cannot be told apart without its table.
    if (found != nullptr)
      RaiseSqlError("Ambiguous column name '" + column + "'" + " found in source tables");
    found = t.get();
    fieldNumber = static_cast<uint16_t>(f.FieldNumber());
  }
  return found;
}

// Binds a token to its source column and copies that column's type into it. The token is changed
// only after the column has been found, so a false return leaves it as it was.
bool TDataQuery::ResolveSourceColumn(TExpToken* t) const {
  uint16_t number = 0;
  TSourceTable* table;
  if (t->Kind == ekColumn) {
    table = ResolveColumnReference(t->TableName, t->ColumnName, number);
  } else {
    // A quoted text naming a column: the first table that has it.
    table = nullptr;
    TFieldDesc f;
    // Stops at the first match, so a quoted text found in two tables does not raise the ambiguity
    // error that a column reference would.
    for (const auto& s : SourceTables)
      if ((t->TableName.empty() || ExprSameName(s->CorrelationName, t->TableName)) &&
          s->FindField(t->ColumnName, f)) {
        table = s.get();
        number = static_cast<uint16_t>(f.FieldNumber());
        break;
      }
  }
  if (table == nullptr) return false;
  TFieldDesc f;
  // Number 0 comes from a whole-table reference, and the table's first column then stands for it.
  if (number == 0 ? !table->FirstColumn(f) : !table->FieldByNumber(number, f)) return false;
  t->FieldNumber = static_cast<uint16_t>(f.FieldNumber());
  t->SourceTable = table;
  // The correlation name is written back so that later steps see a qualified column even when the
  // statement left the table out. BindResultColumns copies it into the result column.
  t->TableName = table->CorrelationName;
  t->DataType = f.Type();
  t->SubType = f.SubType();
  t->DataSize = f.IsAutoInc() ? 4 : f.PhysicalSize();
  t->Scale = f.Type() == kdtBcd ? f.Decimals() : 0;
  return true;
}

TResultField* TDataQuery::FindResultColumn(bool aggregatesAllowed, const std::string& name,
                                           const std::string& correlation) const {
  // The first match in select-list order wins. With a correlation name only the source column name
  // is compared; without one the alias counts too, so in "B AS A, A" the name A finds column 1.
  // When aggregates are not allowed, an aggregate can still be found by its alias, as in ORDER BY
  // Total for SUM(Amount) AS Total.
  for (const auto& c : ResultColumns) {
    if (!correlation.empty()) {
      if (ExprSameName(c->CorrelationName, correlation) && ExprSameName(c->ColumnName, name) &&
          (aggregatesAllowed || c->Aggregate == akNone))
        return c.get();
    } else if ((ExprSameName(c->ColumnName, name) &&
                (aggregatesAllowed || c->Aggregate == akNone)) ||
               ExprSameName(c->Alias, name)) {
      return c.get();
    }
  }
  return nullptr;
}

// ---- the select list ---------------------------------------------------------------------------

void TDataQuery::BindResultColumns() {
  // 1. Stars become the columns of their tables.
  for (size_t i = 0; i < ResultColumns.size();) {
    TResultField& item = *ResultColumns[i];
    // COUNT(*) also has "*" as its column name, but it is an aggregate and must not be expanded.
    if (item.ColumnName != "*" || item.Aggregate != akNone) {
      ++i;
      continue;
    }
    if (!item.Alias.empty())
      RaiseSqlError("Invalid use of column correlation name '" + item.Alias + "'" + " for " + "'" +
                    "*" + "'" + " specified in source columns");
    std::vector<TSourceTable*> tables;
    if (!item.CorrelationName.empty()) {
      TSourceTable* t = FindSourceTable(item.CorrelationName);
      if (t == nullptr) RaiseColumnName("*", item.CorrelationName, "source columns");
      tables.push_back(t);
    } else {
      for (const auto& t : SourceTables)
        tables.push_back(t.get());
      // SELECT * lists the tables by TableNumber, whatever order SourceTables holds them in. The
      // sort works on a separate list of pointers, so SourceTables itself keeps its order.
      std::stable_sort(tables.begin(), tables.end(), [](TSourceTable* a, TSourceTable* b) {
        return a->TableNumber < b->TableNumber;
      });
    }
    std::vector<std::unique_ptr<TResultField>> expanded;
    for (TSourceTable* t : tables) {
      const int count = t->Cursor->GetFieldCount();
      for (int p = 1; p <= count; ++p) {
        TFieldDesc f;
        t->Cursor->GetFieldDesc(p, f);
        auto c = std::make_unique<TResultField>(this);
        c->ColumnName = f.Name();
        c->CorrelationName = t->CorrelationName;
        c->Alias = f.Name();
        c->ExpressionText = f.Name();
        TExpToken* token = PopExpToken();
        token->Kind = ekColumn;
        token->Text = f.Name();
        token->ColumnName = f.Name();
        // Each expanded token is qualified with its table. Without that, a column name shared by
        // two joined tables would raise the ambiguity error when the types are resolved.
        token->TableName = t->CorrelationName;
        c->Expression.reset(token);
        expanded.push_back(std::move(c));
      }
    }
    const size_t n = expanded.size();
    // Destroys the star item, so the reference "item" must not be used after this.
    ResultColumns.erase(ResultColumns.begin() + static_cast<std::ptrdiff_t>(i));
    ResultColumns.insert(ResultColumns.begin() + static_cast<std::ptrdiff_t>(i),
                         std::make_move_iterator(expanded.begin()),
                         std::make_move_iterator(expanded.end()));
    // Skips the new columns. In "A, *, B" over a table of three columns, i goes from 1 to 4 and
    // lands on B.
    i += n;
  }
  // 2.
  if (ResultColumns.size() > kMaxColumns)
    RaiseSqlError("Maximum number of columns (" + std::to_string(kMaxColumns) +
                  ") in result set exceeded");
  // 3, 4, 5. Types.
  TTypeCheckSettings settings;
  settings.ErrorCode = KLUIS_SQLPARSE;
  settings.ContextName = "source columns";
  settings.QuotedNames = true;
  settings.Resolver = [this](TExpToken* t) { return ResolveSourceColumn(t); };
  settings.AttachAuxTable = [this](const std::string& name) { return AttachIdentityTable(name); };
  for (auto& item : ResultColumns) {
    TResultField& c = *item;
    // Must come before anything reads the token's type, size or table name, because checking
    // resolves the column references and fills those in.
    CheckExpressionTypes(settings, nullptr, c.Expression.get());
    const TExpToken* top = c.Expression.get();
    // For an aggregate the top token is the function itself, so the source column, if there is
    // just one, is its first argument.
    const TExpToken* argument = c.Aggregate != akNone ? top->GetArgument(0) : nullptr;
    const TExpToken* lone = c.Aggregate != akNone ? argument : top;
    // An expression that turns out to be a single column is treated as that column from here on.
    // The naming step then gives it a source field number, and the GROUP BY check counts it as a
    // plain column. An alias the user wrote is kept.
    if (c.IsExpression && lone != nullptr && lone->Kind == ekColumn) {
      c.IsExpression = false;
      c.CorrelationName = lone->TableName;
      c.ColumnName = lone->ColumnName;
      if (c.AliasIsDefault && c.Aggregate == akNone) c.Alias = lone->ColumnName;
    }
    c.DataType = top->DataType;
    c.SubType = top->SubType;
    c.Size = std::min<int32_t>(top->DataSize, 251);
    c.Decimals = top->DataType == kdtBcd ? top->Scale : 0;
    if (c.DataType == kdtString && c.Size < 2) c.Size = 2;
    if (exprtype::IsBytesType(c.DataType)) {
      // Tests the expression's own size, because c.Size has already been capped at 251 and could
      // not show the excess.
      if (top->DataSize > kMaxStringSize)
        RaiseSqlError("Column expression '" + c.ExpressionText + "'" +
                      " exceeds the maximum allowable field size");
      if (c.Size < 1) c.Size = 1;
    }
    if (c.DataType == kdtNone) {
      // The NULL literal alone: a column that is always empty.
      c.DataType = kdtString;
      c.Size = 2;
    }
    c.ResultType = c.DataType;
    c.ResultSubType = c.SubType == kstAutoInc ? 0 : c.SubType;
    c.ResultSize = c.Size;
    c.ResultDecimals = c.Decimals;
    if (c.DataType == kdtBlob) {
      HasBlobColumns = true;
      if (c.IsExpression) HasBlobExpression = true;
    }
    // Has to follow the assignments above, since it replaces the result type only for the
    // aggregates that change it.
    AggregateResultType(c);
  }
  // 6. Sources and names.
  for (size_t i = 0; i < ResultColumns.size(); ++i) {
    TResultField& c = *ResultColumns[i];
    // Numbers run from 1 in select-list order. ORDER BY, GROUP BY and HAVING use them, and
    // ResultDesc takes the same numbers.
    c.FieldNumber = static_cast<uint16_t>(i + 1);
    std::string text;
    const bool countStar = c.Aggregate == akCount && c.ColumnName == "*";
    if (countStar) {
      c.CountStar = true;
      TSourceTable* t = FindSourceTable(c.CorrelationName);
      if (t == nullptr) RaiseColumnName("*", c.CorrelationName, "source columns");
      TFieldDesc first;
      t->FirstColumn(first);
      c.SourceTable = t;
      c.CorrelationName = t->CorrelationName;
      // COUNT(*) has no column of its own, so it is tied to the first column of its table.
      c.SourceFieldNumber = static_cast<uint16_t>(first.FieldNumber());
      text = "*";
    } else {
      uint16_t number = 0;
      // An expression passes an empty column name, which makes the resolver return a table without
      // looking for a field. SourceFieldNumber is then left alone.
      const std::string column = c.IsExpression ? std::string() : c.ColumnName;
      TSourceTable* t = ResolveColumnReference(c.CorrelationName, column, number);
      if (t == nullptr) RaiseColumnName(c.ColumnName, c.CorrelationName, "source columns");
      c.SourceTable = t;
      c.CorrelationName = t->CorrelationName;
      if (!c.IsExpression) {
        c.SourceFieldNumber = number;
        text = c.ColumnName;
      }
    }
    // The name: the alias, or one made from the column and the aggregate.
    std::string name;
    if (!c.Alias.empty() && !(c.Aggregate != akNone && c.AliasIsDefault)) {
      // An alias keeps its last 30 bytes, while a made-up name keeps its first 30 so that the
      // prefix survives. "Average Of " takes 11 bytes, which leaves 19 for the column name.
      name = LastBytes(c.Alias, kNameBytes);
    } else if (!text.empty()) {
      name = FirstBytes(AggregatePrefix(c.Aggregate) + text, kNameBytes);
    } else {
      name =
          c.Aggregate == akNone ? "Expression" : std::string(AggregatePrefix(c.Aggregate)) + "Expr";
    }
    // Suffixes are added to the first form of the name, so repeats become A_1 and A_2 and not
    // A_1_2.
    const std::string base = name;
    int n = 0;
    // A renamed column may clash with one already passed, so the scan repeats until a full pass
    // finds no clash. After A and A_1, a third A becomes A_1, clashes again and ends as A_2. Only
    // earlier columns are compared: in "A, A, A_1" the second takes A_1 and the third becomes
    // A_1_1.
    for (bool clash = true; clash;) {
      clash = false;
      for (size_t j = 0; j < i; ++j)
        if (ExprSameName(ResultColumns[j]->Alias, name)) {
          name = AppendNameSuffix(base, ++n);
          clash = true;
        }
    }
    c.Alias = name;
  }
  // 7. Aggregates beside plain columns need GROUP BY.
  bool aggregates = false, plain = false;
  // Expressions made only of constants count as neither kind, so SELECT COUNT(*), 'x' needs no
  // GROUP BY.
  for (const auto& c : ResultColumns) {
    if (c->Aggregate != akNone)
      aggregates = true;
    else if (!c->IsExpression || HasColumnReference(c->Expression.get()))
      plain = true;
  }
  // The main query is judged by its own GROUP BY. A query that is neither main nor a subquery also
  // passes if the main query has one, and a subquery that is not the main query is not refused
  // here.
  if (aggregates && plain && !HasGroupBy &&
      (IsMainQuery() || (!IsSubQuery && !Statement->MainQuery->HasGroupBy)))
    RaiseSqlError("Invalid use of aggregate function(s), the necessary GROUP BY clause is missing");
  // 8. The query after UNION must match.
  if (HasUnion && NextUnion != nullptr) {
    const std::string kind = UnionAll ? "UNION ALL" : "UNION";
    // The next query must be bound before this one, because its stars have to be expanded and its
    // result types set for the comparison to mean anything.
    if (NextUnion->ResultColumns.size() != ResultColumns.size())
      RaiseSqlError("The number of columns  in the " + kind + " query must match the " +
                    " number of columns in the master query");
    for (size_t i = 0; i < ResultColumns.size(); ++i) {
      const TResultField& mine = *ResultColumns[i];
      const TResultField& theirs = *NextUnion->ResultColumns[i];
      // Types must be equal, with no widening between them, so an Integer column against a
      // SmallInt one is refused. Sizes and decimals are not compared.
      if (mine.ResultType != theirs.ResultType)
        RaiseSqlError("Type mismatch between column expression '" + theirs.ExpressionText + "'" +
                      " in the " + kind + " query and " + "column expression " + "'" +
                      mine.ExpressionText + "'" + " in the master query");
    }
  }
}

bool TDataQuery::IsAggregateOnly() const {
  // Constants alone give a row per source row, not one row.
  bool any = false;
  for (const auto& c : ResultColumns) {
    if (c->Aggregate != akNone) {
      any = true;
      continue;
    }
    // One plain column is enough to say no: SUM(A), B gives false, while SUM(A), 'x' gives true.
    // IsExpression must already be settled by BindResultColumns.
    if (!c->IsExpression || HasColumnReference(c->Expression.get())) return false;
  }
  return any;
}

bool TDataQuery::IsCountStarOnly() const {
  // CountStar is set while the select list is bound, so the answer is false before that. Only the
  // tables and the columns are looked at, not whether the query filters its rows.
  return SourceTables.size() == 1 && ResultColumns.size() == 1 && ResultColumns.front()->CountStar;
}

// ---- ORDER BY, GROUP BY, DISTINCT --------------------------------------------------------------

void TDataQuery::BindOrderBy() {
  if (OrderBy.size() > kMaxColumns)
    RaiseSqlError("Maximum number of columns (" + std::to_string(kMaxColumns) +
                  ") in ORDER BY clause " + "exceeded");
  for (auto& o : OrderBy) {
    // An item given by position, or one with neither number nor name, which fails the range test
    // as number 0. A name that was resolved earlier also takes this path if binding runs again.
    if (o->ColumnNumber != 0 || o->ColumnName.empty()) {
      if (o->ColumnNumber < 1 || o->ColumnNumber > ResultColumns.size() ||
          ResultColumns[o->ColumnNumber - 1u]->ResultType == kdtBlob)
        RaiseSqlError("Invalid column number '" + std::to_string(o->ColumnNumber) + "'" +
                      " specified in ORDER BY clause");
      continue;
    }
    // Aggregates are excluded by source name, so ORDER BY Amount does not pick SUM(Amount); the
    // aggregate's alias does.
    const TResultField* c = FindResultColumn(false, o->ColumnName, o->CorrelationName);
    if (c == nullptr) RaiseColumnName(o->ColumnName, o->CorrelationName, "ORDER BY clause");
    o->ColumnNumber = c->FieldNumber;
  }
}

void TDataQuery::BindGroupBy() {
  if (GroupBy.size() > kMaxColumns)
    RaiseSqlError("Maximum number of columns (" + std::to_string(kMaxColumns) +
                  ") in GROUP BY clause " + "exceeded");
  for (auto& g : GroupBy) {
    if (g->ColumnNumber != 0 || g->ColumnName.empty()) {
      if (g->ColumnNumber < 1 || g->ColumnNumber > ResultColumns.size())
        RaiseSqlError("Invalid column number '" + std::to_string(g->ColumnNumber) + "'" +
                      " specified in GROUP BY clause");
    } else {
      const TResultField* c = FindResultColumn(false, g->ColumnName, g->CorrelationName);
      if (c == nullptr) RaiseColumnName(g->ColumnName, g->CorrelationName, "GROUP BY clause");
      g->ColumnNumber = c->FieldNumber;
    }
    // Safe to index, because both branches above leave a number from 1 to the size of the select
    // list or raise an error.
    const TResultField& c = *ResultColumns[g->ColumnNumber - 1u];
    if (c.ResultType == kdtBlob)
      RaiseSqlError("Invalid BLOB column '" + c.ColumnName + "'" + " specified in GROUP BY clause");
  }
}

void TDataQuery::CheckDistinct() {
  if (ResultColumns.size() > kMaxColumns)
    RaiseSqlError("Maximum number of columns (" + std::to_string(kMaxColumns) +
                  ") in DISTINCT clause " + "exceeded");
  // DISTINCT compares whole rows, so a BLOB anywhere in the select list rules it out, not just one
  // among chosen keys.
  for (const auto& c : ResultColumns)
    if (c->ResultType == kdtBlob)
      RaiseSqlError("Invalid BLOB column '" + c->ColumnName + "'" +
                    " specified in DISTINCT clause");
}

void TDataQuery::ComputeOrderSatisfied() {
  // Decides whether the grouping or DISTINCT sort already leaves the rows in ORDER BY order, so
  // that ApplyOrderBy can skip its own sort. The column numbers of both clauses must be bound
  // first, since only numbers are compared.
  OrderSatisfied = false;
  if (!HasOrderBy || OrderByNoCase) return;
  for (const auto& o : OrderBy)
    if (o->Descending) return;
  if (HasGroupBy && !AggregateOnly) {
    // The two lists must agree item by item. GROUP BY 2, 1 with ORDER BY 2, 1 needs no further
    // sort, whereas ORDER BY 2 alone is sorted again.
    if (OrderBy.size() != GroupBy.size()) return;
    for (size_t i = 0; i < OrderBy.size(); ++i)
      if (OrderBy[i]->ColumnNumber != GroupBy[i]->ColumnNumber) return;
    OrderSatisfied = true;
  } else if (Distinct) {
    if (OrderBy.size() != ResultColumns.size()) return;
    // DISTINCT sorts on the columns from left to right, so only ORDER BY 1, 2, 3 and so on through
    // the last column matches it.
    for (size_t i = 0; i < OrderBy.size(); ++i)
      if (OrderBy[i]->ColumnNumber != i + 1) return;
    OrderSatisfied = true;
  }
}

// ---- HAVING ------------------------------------------------------------------------------------

void TDataQuery::CheckHavingCondition() {
  TTypeCheckSettings settings;
  settings.ErrorCode = KLUIS_SQLPARSE;
  settings.ContextName = "HAVING clause";
  settings.QuotedNames = true;
  settings.WrapBooleans = true;
  settings.Resolver = [this](TExpToken* t) {
    // Names are looked up among the result columns, not the source tables. Aggregates are allowed
    // so that the argument of SUM(Amount) resolves even if Amount appears in the select list only
    // inside that SUM.
    const TResultField* c = FindResultColumn(true, t->ColumnName, t->TableName);
    if (c == nullptr) return false;
    t->FieldNumber = c->FieldNumber;
    t->TableName = c->CorrelationName;
    // The value will be read from the group's result record through FieldNumber, so no source
    // table belongs to the token.
    t->SourceTable = nullptr;
    t->DataType = c->ResultType;
    t->SubType = c->ResultSubType;
    t->DataSize = c->ResultSize;
    t->Scale = c->ResultDecimals;
    return true;
  };
  CheckExpressionTypes(settings, nullptr, HavingCondition.get());
  if (HavingCondition->DataType != kdtBoolean)
    RaiseSqlError("HAVING clause must be a boolean expression");
}

void TDataQuery::BindHaving() {
  struct TBind {
    TDataQuery& q;
    void Walk(TExpToken*& t) {
      if (t == nullptr) return;
      // An aggregate call is replaced by a reference to the result column that already holds its
      // value for the group. HAVING SUM(A) > 10 thus requires SUM(A) in the select list, and
      // nothing is computed a second time.
      if (t->Kind == ekFunction && AggregateCodeOfName(t->Text) != 0) {
        const uint8_t aggregate = t->OpCode == eoSum      ? akSum
                                  : t->OpCode == eoRunSum ? akRunSum
                                  : t->OpCode == eoMin    ? akMin
                                  : t->OpCode == eoMax    ? akMax
                                  : t->OpCode == eoAvg    ? akAvg
                                                          : akCount;
        const TResultField* found = nullptr;
        for (const auto& c : q.ResultColumns)
          if (c->Aggregate == aggregate &&
              SameExpression(c->Expression->GetArgument(0), t->GetArgument(0))) {
            found = c.get();
            break;
          }
        if (found == nullptr)
          RaiseSqlError("Expression in HAVING clause not found in source columns");
        // Read before the tree is freed. Because t is a reference to the parent's own pointer,
        // assigning the new token below also links it into the tree.
        TExpToken* parent = t->Parent;
        FreeExpTokenTree(t);
        t = PopExpToken();
        t->Kind = ekColumn;
        t->Text = found->Alias;
        t->ColumnName = found->Alias;
        t->FieldNumber = found->FieldNumber;
        t->TableName = found->CorrelationName;
        t->DataType = found->ResultType;
        t->SubType = found->ResultSubType;
        t->DataSize = found->ResultSize;
        t->Scale = found->ResultDecimals;
        t->Parent = parent;
        // The old arguments are gone and the new token has none, so there is nothing further down
        // to walk.
        return;
      }
      Walk(t->Left);
      Walk(t->Right);
      for (TExpToken*& a : t->Arguments)
        Walk(a);
    }
  } bind{*this};
  // Walk may replace the root itself, so the smart pointer gives up the tree first and takes back
  // whatever root holds afterwards. The catch does the same, so a raised error does not leak the
  // tree.
  TExpToken* root = HavingCondition.release();
  try {
    bind.Walk(root);
  } catch (...) {
    HavingCondition.reset(root);
    throw;
  }
  HavingCondition.reset(root);
}

bool TDataQuery::TestHaving(uint8_t* group) {
  TExpTreePtr v(EvaluateExpression(HavingCondition.get(), group, this, SortId, LanguageId,
                                   ResultColumnValue));
  // A condition that comes out NULL counts as not met, as in WHERE, so the group is dropped.
  return !v->IsNull && exprvalue::Truth(v.get());
}

void TDataQuery::ResultColumnValue(void* context, void* row, TExpToken* result) {
  // The context is the query that TestHaving passed as "this", and row is the group record under
  // test.
  auto* q = static_cast<TDataQuery*>(context);
  ReadRecordField(*q->ResultCursor, q->ResultDesc(result->FieldNumber), static_cast<uint8_t*>(row),
                  result);
}

const TFieldDesc& TDataQuery::ResultDesc(uint16_t fieldNumber) const {
  // Field numbers start at 1, so 0, the mark of an unbound reference, is refused here instead of
  // indexing before the list.
  if (fieldNumber < 1 || fieldNumber > ResultDescs.size())
    RaiseSqlError("Invalid column number '" + std::to_string(fieldNumber) + "'");
  return ResultDescs[fieldNumber - 1u];
}

// ---- aggregates --------------------------------------------------------------------------------

void TDataQuery::AccumulateGroupRow(bool startsGroup, const uint8_t* row, uint8_t* group) {
  for (const auto& item : ResultColumns) {
    const TResultField& c = *item;
    if (c.Aggregate == akNone) continue;
    const TFieldDesc& f = ResultDesc(c.FieldNumber);
    bool valueNull;
    // A new group starts from the value already in its record. RUNSUM does so only for the very
    // first group; later groups add their first row to the record's total. If that total stands at
    // 12 and the next group starts with 3, it becomes 15.
    if (startsGroup && (FirstGroupRow || c.Aggregate != akRunSum)) {
      // The group keeps its own value.
      valueNull = resultrecord::IsNull(group, f);
      // A COUNT over a NULL starts at 0 instead of NULL. A value that is present stays as it is,
      // so a row must arrive with 1 in its COUNT field for the total to come out right.
      if (c.Aggregate == akCount && valueNull) {
        resultrecord::PutI32(group, f, 0);
      }
    } else {
      valueNull = resultrecord::IsNull(row, f);
      if (!valueNull) AccumulateAggregate(c, f, group, row);
    }
    // AVG needs to know how many values went into its sum, so a separate count field goes up for
    // each value that is not NULL. An unset count is taken as 0.
    if (c.Aggregate == akAvg && !valueNull) {
      const TFieldDesc& count = ResultDesc(c.CountColumn);
      resultrecord::PutI32(
          group, count,
          (resultrecord::IsNull(group, count) ? 0 : resultrecord::GetI32(group, count)) + 1);
    }
  }
  FirstGroupRow = false;
}

void TDataQuery::AccumulateAggregate(const TResultField& c, const TFieldDesc& f, uint8_t* group,
                                     const uint8_t* row) {
  using namespace resultrecord;
  // The caller has already left out NULL row values, so v always points to a real value.
  const bool empty = IsNull(group, f);
  const uint8_t* a = Value(group, f);
  const uint8_t* v = Value(row, f);
  const auto overflow = [&] {
    exprvalue::RaiseOverflow(std::string("'") + AggregateName(c.Aggregate) + "'");
  };
  if (c.Aggregate == akCount) {
    // Added in 64 bits so that going past INT32_MAX is seen and raised, not wrapped. The row's own
    // value plays no part.
    const int64_t n = (empty ? 0 : int64_t(GetI32(group, f))) + 1;
    if (n > INT32_MAX) overflow();
    PutI32(group, f, static_cast<int32_t>(n));
    return;
  }
  // The first real value becomes the result. A group that opens with NULLs is therefore not stuck
  // at NULL, and MIN and MAX need no starting value.
  if (empty) {
    std::memcpy(ValueOut(group, f), v, f.PhysicalSize());
    SetPresent(group, f);
    return;
  }
  if (c.Aggregate == akMin || c.Aggregate == akMax) {
    // Strings follow the query's language and sort order, so MIN and MAX agree with that ordering.
    // On a tie the value already held stays.
    const int order = CompareValues(f, v, a, LanguageId, SortId);
    if (c.Aggregate == akMin ? order < 0 : order > 0)
      std::memcpy(ValueOut(group, f), v, f.PhysicalSize());
    return;
  }
  // SUM, RUNSUM, AVG
  uint8_t* out = ValueOut(group, f);
  switch (f.Type()) {
    case kdtInteger:
    case kdtDate:
    case kdtTime: {
      int32_t r;
      // The checked add raises an SQL error where a plain add would be undefined behaviour in C++.
      if (__builtin_add_overflow(kluis::GetI32(a, 0), kluis::GetI32(v, 0), &r)) overflow();
      kluis::PutI32(out, 0, r);
      break;
    }
    case kdtSmallInt: {
      int16_t r;
      if (__builtin_add_overflow(kluis::GetI16(a, 0), kluis::GetI16(v, 0), &r)) overflow();
      kluis::PutI16(out, 0, r);
      break;
    }
    case kdtWord: {
      uint16_t r;
      if (__builtin_add_overflow(kluis::GetU16(a, 0), kluis::GetU16(v, 0), &r)) overflow();
      kluis::PutU16(out, 0, r);
      break;
    }
    case kdtFloat:
    case kdtTimeStamp:
      kluis::PutF64(out, 0, kluis::GetF64(a, 0) + kluis::GetF64(v, 0));
      break;
    case kdtLargeInt: {
      int64_t r;
      if (__builtin_add_overflow(kluis::GetI64(a, 0), kluis::GetI64(v, 0), &r)) overflow();
      kluis::PutI64(out, 0, r);
      break;
    }
    case kdtBcd: {
      int64_t x, y, r;
      // BCD values are added as scaled 64-bit integers. A value that does not fit that form raises
      // the same overflow error as a sum that is too large.
      if (!FieldBcdToCurr(a, x) || !FieldBcdToCurr(v, y) || __builtin_add_overflow(x, y, &r))
        overflow();
      CurrToFieldBcd(f.Decimals(), out, r);
      break;
    }
    default:
      break;
  }
}

void TDataQuery::FinishGroupAverages(uint8_t* group) {
  using namespace resultrecord;
  // Turns the sums that AccumulateGroupRow left in the AVG fields into averages, in place. It must
  // run just once per group, after its last row, because a second run would divide again. For 10,
  // NULL and 20 the sum is 30, the count 2 and the average 15.
  for (const auto& item : ResultColumns) {
    const TResultField& c = *item;
    if (c.Aggregate != akAvg) continue;
    const TFieldDesc& f = ResultDesc(c.FieldNumber);
    const TFieldDesc& countField = ResultDesc(c.CountColumn);
    const int32_t count = IsNull(group, countField) ? 0 : GetI32(group, countField);
    // No value to average: the average is NULL, not 0.
    if (count == 0 || IsNull(group, f)) {
      SetNull(group, f);
      continue;
    }
    uint8_t* out = ValueOut(group, f);
    switch (f.Type()) {
      case kdtDate:
      case kdtTime:
        // Integer division, so any fraction of the date or time unit is cut off toward zero.
        kluis::PutI32(out, 0, kluis::GetI32(out, 0) / count);
        break;
      case kdtFloat:
      case kdtTimeStamp:
        kluis::PutF64(out, 0, kluis::GetF64(out, 0) / count);
        break;
      case kdtBcd: {
        const long double q = static_cast<long double>(FieldBcdToCurr(out)) / count;
        // Rounds to the nearest scaled unit, halves away from zero: a scaled sum of 10 over 4
        // values is 2.5 and becomes 3.
        CurrToFieldBcd(f.Decimals(), out, static_cast<int64_t>(std::llround(q)));
        break;
      }
      default:
        break;
    }
  }
}

// ---- sorting the result ------------------------------------------------------------------------

TRecordSortRequest TDataQuery::SortRequest(const std::vector<std::pair<uint16_t, bool>>& keys,
                                           bool noCase) const {
  TRecordSortRequest request;
  for (const auto& [column, descending] : keys) {
    // A copy of the descriptor, so the sort direction marked in its bytes does not leak into
    // ResultDescs, which other sorts and field reads share.
    TFieldDesc d = ResultDesc(column);
    d.Bytes()[kSortDescendingByte] = descending ? 1 : 0;
    request.keyFields.push_back(d);
  }
  request.noCase = noCase;
  return request;
}

TRecordSortRequest TDataQuery::OrderByRequest() const {
  std::vector<std::pair<uint16_t, bool>> keys;
  // Relies on the numbers set by BindOrderBy; an item still at 0 would raise an error in
  // ResultDesc.
  for (const auto& o : OrderBy)
    keys.emplace_back(o->ColumnNumber, o->Descending);
  return SortRequest(keys, OrderByNoCase);
}

void TDataQuery::SortResult(const std::vector<std::pair<uint16_t, bool>>& keys, int32_t limit,
                            bool distinct, bool grouping, bool noCase) {
  TRecordSortRequest request = SortRequest(keys, noCase);
  request.limit = limit;
  request.distinct = distinct;
  if (grouping) {
    // Must be set before every grouping sort, because AccumulateGroupRow clears it after the first
    // row and RUNSUM depends on it to start a new total.
    FirstGroupRow = true;
    request.group = [this](bool start, const uint8_t* row, uint8_t* group) {
      AccumulateGroupRow(start, row, group);
    };
    if (HasAverage) request.finish = [this](uint8_t* group) { FinishGroupAverages(group); };
    // For a HAVING on AVG, finish has to run before keep; otherwise the test would see the sum and
    // not the average.
    if (HasHaving) request.keep = [this](uint8_t* group) { return TestHaving(group); };
  }
  ResultCursor->SortRecords(request);
}

void TDataQuery::ApplyOrderBy() {
  // A live result, a missing cursor or a statement other than SELECT leaves everything untouched,
  // RowsAffected included.
  if (Kind != qkSelect || LiveResult || ResultCursor == nullptr) return;
  if (HasOrderBy && !OrderSatisfied) {
    TRecordSortRequest request = OrderByRequest();
    request.limit = ResultLimit();
    // A negative limit means no limit. A member of a union is not cut here, since the limit
    // applies to the combined rows.
    ResultCursor->SortRecords(request);
  } else if (HasUnion && !IsUnionMember && ResultLimit() >= 0 &&
             ResultCursor->GetRecordCount() > ResultLimit()) {
    // A limit on a union without ORDER BY keeps the first rows as they stand.
    SortResult({}, ResultLimit(), false, false, false);
  }
  // Counted after the sort and the limit, so it gives the rows the caller will actually see.
  RowsAffected = ResultCursor->GetRecordCount();
  ResultCursor->SetToBegin();
}

int resultrecord::CompareValues(const TFieldDesc& f, const uint8_t* a, const uint8_t* b,
                                uint16_t languageId, uint16_t sortId) {
  // Compares instead of subtracting, which could overflow for large values of opposite sign. A
  // floating NaN comes out as equal to everything, so it never replaces a MIN or MAX already held.
  const auto order = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
  switch (f.Type()) {
    case kdtString: {
      const auto text = [&](const uint8_t* p) {
        const char* s = reinterpret_cast<const char*>(p);
        // The length is bounded by the field because a string that fills it may have no
        // terminator. Bytes after a terminator are ignored.
        return std::string_view(s, strnlen(s, f.PhysicalSize()));
      };
      return CompareText(languageId, sortId, text(a), false, 0, text(b));
    }
    case kdtBoolean:
    case kdtWord:
      return order(kluis::GetU16(a, 0), kluis::GetU16(b, 0));
    case kdtSmallInt:
      return order(kluis::GetI16(a, 0), kluis::GetI16(b, 0));
    case kdtInteger:
    case kdtDate:
    case kdtTime:
      return order(kluis::GetI32(a, 0), kluis::GetI32(b, 0));
    case kdtLargeInt:
      return order(kluis::GetI64(a, 0), kluis::GetI64(b, 0));
    case kdtFloat:
    case kdtTimeStamp:
      return order(kluis::GetF64(a, 0), kluis::GetF64(b, 0));
    case kdtBcd:
      return order(FieldBcdToCurr(a), FieldBcdToCurr(b));
    default:
      // Other types are ordered by their raw bytes, taken as unsigned, over the whole field width.
      return std::memcmp(a, b, f.PhysicalSize());
  }
}
