// The statement parser: recursive descent with one token of look-ahead over
// the token stream of the statement's expression parser, which parses every
// expression inside a statement. It records what is written; binding resolves
// it. SELECT is parsed here; the other statements are recognised and refused
// until their execution exists.
#include <charconv>

#include "dbengine/kluisLocale.h"
#include "dbengine/sql/exprFunctions.h"
#include "dbengine/sql/exprParser.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/sqlLiterals.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlSource.h"
#include "dbengine/sql/sqlStatement.h"

namespace {

constexpr int32_t kMaxNameChars = 255;

std::string Cut(const std::string& s) {
  return std::string(exprtext::Utf8Prefix(s, kMaxNameChars));
}

// Words that end a FROM table where its correlation name could stand.
const std::vector<const char*> kFromEndWords = {
    "LEFT", "RIGHT", "INNER", "JOIN",      "WHERE",    "ORDER",          "GROUP", "HAVING",
    "TOP",  "RANGE", "WITH",  "ENCRYPTED", "LANGUAGE", "NOJOINOPTIMIZE", "UNION"};

uint8_t AggregateOfCode(uint8_t op) {
  switch (op) {
    case eoSum:
      return akSum;
    case eoRunSum:
      return akRunSum;
    case eoCount:
      return akCount;
    case eoMin:
      return akMin;
    case eoMax:
      return akMax;
    case eoAvg:
      return akAvg;
    default:
      return akNone;
  }
}

// Marks a JOIN ... ON condition: its nodes through AND, OR and unary operators
// come from a JOIN clause, and each comparison of two column sides gets the
// join's kind.
void MarkJoinCondition(uint8_t kind, TExpToken* t) {
  if (t == nullptr) return;
  t->JoinChecked = 1;
  if (t->Kind == ekUnaryOperator) {
    MarkJoinCondition(kind, t->Left);
  } else if (t->Kind == ekBinaryOperator && (t->OpCode == eoAnd || t->OpCode == eoOr)) {
    MarkJoinCondition(kind, t->Left);
    MarkJoinCondition(kind, t->Right);
  } else if (t->Kind == ekBinaryOperator && IsComparisonOperator(t->OpCode) &&
             HasColumnReference(t->Left) && HasColumnReference(t->Right)) {
    t->JoinRole = kind;
  }
}

}  // namespace

void TResultField::SetColumnName(const std::string& name) {
  if (name == ColumnName) return;
  ColumnName = name;
  if (Alias.empty() && name != "*") Alias = name;
}

// ---- the frame
// -----------------------------------------------------------------------------------

void TDataQuery::RaiseExpected(const std::string& prefix) const {
  Statement->Parser.RaiseParseError(prefix + Statement->Parser.GetTokenText() + "'");
}

void TDataQuery::RaiseNotBuilt() const {
  Statement->Parser.RaiseParseError(StatementName(Kind) +
                                    " statements are not supported by this version of the engine");
}

void TDataQuery::ParseStatement(bool isSubQuery, bool isUnionMember, TDataQuery* unionParent) {
  if (Executed) return;
  Reset();
  IsSubQuery = isSubQuery;
  IsUnionMember = isUnionMember;
  UnionParent = unionParent;
  if (isSubQuery || isUnionMember) RequestLive = true;
  TExpressionParser& p = Statement->Parser;
  if (p.IsToken('(')) {
    Kind = qkSelect;
    p.NextToken();
    Parenthesized = true;
    if (!p.IsKeyword("SELECT")) RaiseExpected("SELECT keyword expected, instead found '");
    ParseSelect();
  } else if (p.IsKeyword("SELECT")) {
    Kind = qkSelect;
    ParseSelect();
  } else if (p.IsKeyword("INSERT")) {
    Kind = qkInsert;
    RaiseNotBuilt();
  } else if (p.IsKeyword("UPDATE")) {
    Kind = qkUpdate;
    RaiseNotBuilt();
  } else if (p.IsKeyword("DELETE")) {
    Kind = qkDelete;
    RaiseNotBuilt();
  } else if (p.IsKeyword("CREATE")) {
    p.NextToken();
    if (p.IsKeyword("TABLE")) {
      Kind = qkCreateTable;
    } else if (p.IsKeyword("INDEX") || p.IsKeyword("UNIQUE") || p.IsKeyword("ASC") ||
               p.IsKeyword("ASCENDING") || p.IsKeyword("DESC") || p.IsKeyword("DESCENDING") ||
               p.IsKeyword("NOCASE")) {
      Kind = qkCreateIndex;
    } else {
      RaiseExpected(
          "TABLE, INDEX, UNIQUE, ASC, ASCENDING, DESC, DESCENDING, or NOCASE keyword expected, "
          "instead found '");
    }
    RaiseNotBuilt();
  } else if (p.IsKeyword("ALTER")) {
    p.NextToken();
    if (!p.IsKeyword("TABLE")) RaiseExpected("TABLE keyword expected, instead found '");
    Kind = qkAlterTable;
    RaiseNotBuilt();
  } else if (p.IsKeyword("DROP")) {
    p.NextToken();
    if (p.IsKeyword("TABLE")) {
      Kind = qkDropTable;
    } else if (p.IsKeyword("INDEX")) {
      Kind = qkDropIndex;
    } else {
      RaiseExpected("TABLE or INDEX keyword expected, instead found '");
    }
    RaiseNotBuilt();
  } else if (p.IsKeyword("START")) {
    p.NextToken();
    if (!p.IsKeyword("TRANSACTION")) RaiseExpected("TRANSACTION keyword expected, instead found '");
    Kind = qkStartTransaction;
    RaiseNotBuilt();
  } else if (p.IsKeyword("ROLLBACK")) {
    Kind = qkRollback;
    RaiseNotBuilt();
  } else if (p.IsKeyword("COMMIT")) {
    Kind = qkCommit;
    RaiseNotBuilt();
  } else {
    RaiseExpected(
        "SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, or DROP keyword expected, instead found "
        "'");
  }
}

void TDataQuery::ParseEndOfStatement() {
  TExpressionParser& p = Statement->Parser;
  if (p.IsToken(';')) {
    p.NextToken();
    return;
  }
  if (p.IsToken(tkEnd)) return;
  p.RaiseParseError("End of " + StatementName(Kind) + " statement expected, " + "instead found " +
                    "'" + p.GetTokenText() + "'");
}

void TDataQuery::CheckCorrelationName(const std::string& name, const TSourceTable* table) const {
  for (const auto& t : SourceTables)
    if (t.get() != table && ExprSameName(t->CorrelationName, name))
      Statement->Parser.RaiseParseError("Duplicate table correlation name '" + name + "'" +
                                        " found in source tables");
}

std::string TDataQuery::ParseTableReference(bool& inMemory, const std::string& missingMessage) {
  TExpressionParser& p = Statement->Parser;
  inMemory = false;
  if (p.IsKeyword("MEMORY")) {
    inMemory = true;
    p.NextToken();
  }
  if (!p.IsNameToken()) RaiseExpected(missingMessage);
  std::string name = Cut(p.GetTokenText());
  p.NextToken();
  if (p.IsToken('\\')) {
    p.NextToken();
    if (!p.IsNameToken()) RaiseExpected(missingMessage);
    name = Cut(name + "\\" + p.GetTokenText());
    p.NextToken();
  }
  return name;
}

void TDataQuery::ParseCorrelationName(TSourceTable& table,
                                      const std::vector<const char*>& endWords) {
  TExpressionParser& p = Statement->Parser;
  std::string name;
  if (p.IsKeyword("AS")) {
    p.NextToken();
    if (!p.IsNameToken())
      RaiseExpected("Symbol or string expected after AS keyword, instead found '");
    name = Cut(p.GetTokenText());
    p.NextToken();
  } else if (p.IsNameToken()) {
    bool ends = false;
    for (const char* w : endWords)
      ends = ends || p.IsKeyword(w);
    if (!ends) {
      name = Cut(p.GetTokenText());
      p.NextToken();
    }
  }
  if (!name.empty()) table.SetCorrelationName(name);
  CheckCorrelationName(table.CorrelationName, &table);
}

// ---- SELECT
// --------------------------------------------------------------------------------------

void TDataQuery::ParseSelect() {
  TExpressionParser& p = Statement->Parser;
  p.NextToken();
  if (p.IsKeyword("ALL")) p.NextToken();
  if (p.IsKeyword("DISTINCT")) {
    Distinct = true;
    p.NextToken();
  }
  for (;;) {
    ResultColumns.push_back(std::make_unique<TResultField>(this));
    TResultField& item = *ResultColumns.back();
    ParseResultColumn(item);
    ParseAlias(item);
    if (!p.IsToken(',')) break;
    p.NextToken();
  }
  SelectAll = ResultColumns.size() == 1 && ResultColumns.front()->ColumnName == "*";
  ParseInto();
  if (!p.IsKeyword("FROM")) RaiseExpected("FROM keyword expected, instead found '");
  p.NextToken();
  ParseFromList();
  ParseWhere();
  ParseGroupBy();
  ParseHaving();
  if (!IsUnionMember) ParseOrderBy();
  ParseSelectOptions();
  if (Parenthesized) {
    if (!p.IsToken(')'))
      RaiseExpected("Right parentheses expected after SELECT statement, instead found '");
    p.NextToken();
  }
  ParseUnion();
  if (HasUnion && !IsUnionMember) {
    ParseOrderBy();
    ParseTop();
    if (!IsSubQuery) ParseEndOfStatement();
  } else if (!HasUnion && !IsUnionMember && !IsSubQuery) {
    ParseEndOfStatement();
  }
}

void TDataQuery::ParseResultColumn(TResultField& item) {
  TExpressionParser& p = Statement->Parser;
  p.ContextName = "source column expression";
  p.MarkStart();
  if (p.IsToken(tkEnd) || p.IsToken(',') || p.IsKeyword("FROM"))
    p.RaiseParseError("Source column expression is empty");
  TExpTreePtr e(p.ParseExpression(pfAggregates | pfAllColumns | pfPredicates));
  if (!e) p.RaiseParseError("Source column expression is empty");
  const TExpToken* top = e.get();
  const uint8_t aggregate =
      top->Kind == ekFunction ? AggregateOfCode(top->OpCode) : uint8_t(akNone);
  if (top->Kind == ekColumn) {
    item.IsExpression = false;
    item.ExpressionText = Cut(p.GetMarkedText());
    item.CorrelationName = top->TableName;
    item.SetColumnName(top->ColumnName);
  } else if (aggregate != akNone) {
    item.Aggregate = aggregate;
    if (aggregate == akAvg) HasAverage = true;
    if (const TExpToken* a = top->GetArgument(0)) {
      if (HasAggregate(a)) p.RaiseParseError("Aggregate functions cannot be nested");
      if (a->Kind == ekColumn) {
        item.IsExpression = false;
        item.CorrelationName = a->TableName;
        item.SetColumnName(a->ColumnName);
        item.Alias.clear();
      } else {
        item.IsExpression = true;
        item.ExpressionText = Cut(p.GetMarkedText());
        HasExpressionColumns = true;
      }
    }
  } else {
    if (HasAggregate(top))
      p.RaiseParseError("Aggregate functions cannot be used within expressions");
    item.IsExpression = true;
    item.ExpressionText = Cut(p.GetMarkedText());
    HasExpressionColumns = true;
  }
  item.Expression = std::move(e);
  p.ContextName = "SQL statement";
}

void TDataQuery::ParseAlias(TResultField& item) {
  TExpressionParser& p = Statement->Parser;
  std::string name;
  if (p.IsKeyword("AS")) {
    p.NextToken();
    if (!p.IsNameToken())
      RaiseExpected("Symbol or string expected after AS keyword, instead found '");
  } else if (!p.IsNameToken() || p.IsKeyword("INTO") || p.IsKeyword("FROM")) {
    return;
  }
  item.Alias = Cut(p.GetTokenText());
  item.AliasIsDefault = false;
  p.NextToken();
  if (p.IsToken('.')) {
    p.NextToken();
    if (!p.IsNameToken())
      RaiseExpected("Symbol or string expected after table correlation name, instead found '");
    item.Alias = Cut(p.GetTokenText());
    p.NextToken();
  }
}

void TDataQuery::ParseInto() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("INTO")) return;
  if (this != Statement->MainQuery)
    p.RaiseParseError("The INTO clause can only be used with the master query");
  p.NextToken();
  const char* missing = "Result table name expected in INTO clause, instead found '";
  if (p.IsKeyword("MEMORY")) {
    IntoMemory = true;
    p.NextToken();
    if (p.IsNameToken() && !p.IsKeyword("FROM")) {
      TargetTableName = Cut(p.GetTokenText());
      p.NextToken();
    }
    return;
  }
  if (!p.IsNameToken()) RaiseExpected(missing);
  std::string name = Cut(p.GetTokenText());
  p.NextToken();
  if (p.IsToken('\\')) {
    p.NextToken();
    if (!p.IsNameToken()) RaiseExpected(missing);
    name = Cut(name + "\\" + p.GetTokenText());
    p.NextToken();
  }
  TargetTableName = name;
}

void TDataQuery::CountOpenParentheses(int& count) {
  TExpressionParser& p = Statement->Parser;
  while (p.IsToken('(')) {
    ++count;
    p.NextToken();
  }
}

void TDataQuery::ParseFromList() {
  TExpressionParser& p = Statement->Parser;
  uint16_t tableNumber = 0;
  int open = 0;
  for (;;) {
    SourceTables.push_back(std::make_unique<TSourceTable>(this));
    TSourceTable& table = *SourceTables.back();
    CountOpenParentheses(open);
    bool inMemory;
    const std::string name =
        ParseTableReference(inMemory, "Table name expected after FROM keyword, instead found '");
    table.InMemory = inMemory;
    table.TableNumber = ++tableNumber;
    table.SetTableName(name);
    ParseCorrelationName(table, kFromEndWords);
    ParseJoins(tableNumber, open);
    if (!p.IsToken(',')) break;
    MultiTable = true;
    p.NextToken();
  }
}

void TDataQuery::ParseJoins(uint16_t& tableNumber, int& openParentheses) {
  TExpressionParser& p = Statement->Parser;
  bool joined = false;
  while (p.IsKeyword("JOIN") || p.IsKeyword("INNER") || p.IsKeyword("LEFT") ||
         p.IsKeyword("RIGHT")) {
    uint8_t kind = jkInner;
    if (p.IsKeyword("INNER")) {
      p.NextToken();
      if (!p.IsKeyword("JOIN"))
        RaiseExpected("JOIN keyword expected after INNER keyword, instead found '");
    } else if (p.IsKeyword("LEFT") || p.IsKeyword("RIGHT")) {
      const bool left = p.IsKeyword("LEFT");
      kind = left ? jkLeftOuter : jkRightOuter;
      p.NextToken();
      if (p.IsKeyword("OUTER")) p.NextToken();
      if (!p.IsKeyword("JOIN"))
        RaiseExpected(std::string("JOIN keyword expected after ") + (left ? "LEFT" : "RIGHT") +
                      " or OUTER keyword, instead found '");
    }
    p.NextToken();  // past JOIN
    MultiTable = true;
    joined = true;
    auto made = std::make_unique<TSourceTable>(this);
    TSourceTable& table = *made;
    if (kind == jkRightOuter) {
      SourceTables.insert(SourceTables.begin(), std::move(made));
    } else {
      SourceTables.push_back(std::move(made));
    }
    bool inMemory;
    const std::string name =
        ParseTableReference(inMemory, "Table name expected after JOIN keyword, instead found '");
    table.InMemory = inMemory;
    table.TableNumber = ++tableNumber;
    table.SetTableName(name);
    ParseCorrelationName(table, {"ON"});
    if (!p.IsKeyword("ON")) RaiseExpected("ON keyword expected in JOIN clause, instead found '");
    p.NextToken();
    MarkJoinCondition(kind, ParseCondition(false));
    HasCondition = true;
    while (openParentheses > 0) {
      if (!p.IsToken(')')) p.RaiseParseError("Mismatched join parentheses");
      p.NextToken();
      --openParentheses;
    }
  }
  if (joined && p.IsKeyword("FULL"))
    p.RaiseParseError(
        "Full outer joins are currently not supported in Kluis SQL SELECT statements");
}

void TDataQuery::ParseWhere() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("WHERE")) return;
  HasCondition = true;
  p.NextToken();
  ParseCondition(true);
}

TExpToken* TDataQuery::ParseCondition(bool allowSubSelects) {
  TExpressionParser& p = Statement->Parser;
  p.ContextName = "WHERE or JOIN clause";
  if (p.IsToken(tkEnd) || p.IsToken(';') || p.IsToken(')'))
    p.RaiseParseError("WHERE or JOIN clause is empty");
  TExpToken* condition = p.ParseExpression(pfPredicates | pfParameters |
                                           (allowSubSelects ? uint32_t(pfSubSelects) : 0u));
  if (condition == nullptr) p.RaiseParseError("WHERE or JOIN clause is empty");
  AddAndCondition(Condition, condition);
  p.ContextName = "SQL statement";
  return condition;
}

namespace {
// A name (with an optional correlation name before a point) or a column number.
template <class TItem>
void ParseColumnItem(TExpressionParser& p, TItem& item, const std::string& missing) {
  if (p.IsNameToken()) {
    const std::string name = Cut(p.GetTokenText());
    p.NextToken();
    if (p.IsToken('.')) {
      p.NextToken();
      item.CorrelationName = name;
      item.ColumnName = Cut(p.GetTokenText());
      p.NextToken();
    } else {
      item.ColumnName = name;
    }
  } else if (p.IsToken(tkInteger)) {
    const std::string text = p.GetTokenText();
    int32_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size())
      RaiseConvertError("'%s' is not a valid integer value", text);
    item.ColumnNumber = static_cast<uint16_t>(std::min<int32_t>(n, 65535));
    p.NextToken();
  } else {
    p.Expected(missing);
  }
}
}  // namespace

void TDataQuery::ParseGroupBy() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("GROUP")) return;
  p.NextToken();
  if (!p.IsKeyword("BY")) RaiseExpected("BY keyword expected after GROUP keyword, instead found '");
  p.NextToken();
  HasGroupBy = true;
  for (;;) {
    GroupBy.push_back(std::make_unique<TGroupByField>(this));
    if (!p.IsNameToken() && !p.IsToken(tkInteger))
      RaiseExpected("Column name or column number expected in GROUP BY clause, instead found '");
    ParseColumnItem(p, *GroupBy.back(), "");
    if (!p.IsToken(',')) break;
    p.NextToken();
  }
}

void TDataQuery::ParseHaving() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("HAVING")) return;
  HasHaving = true;
  HavingGiven = true;
  p.NextToken();
  p.ContextName = "HAVING clause";
  if (p.IsToken(tkEnd) || p.IsToken(';') || p.IsToken(')'))
    p.RaiseParseError("HAVING clause is empty");
  HavingCondition.reset(p.ParseExpression(pfAggregates));
  if (!HavingCondition) p.RaiseParseError("HAVING clause is empty");
  p.ContextName = "SQL statement";
}

void TDataQuery::ParseOrderBy() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("ORDER")) return;
  p.NextToken();
  if (!p.IsKeyword("BY")) RaiseExpected("BY keyword expected after ORDER keyword, instead found '");
  p.NextToken();
  HasOrderBy = true;
  for (;;) {
    OrderBy.push_back(std::make_unique<TOrderByField>(this));
    TOrderByField& item = *OrderBy.back();
    if (!p.IsNameToken() && !p.IsToken(tkInteger))
      RaiseExpected("Column name or column number expected in ORDER BY clause, instead found '");
    ParseColumnItem(p, item, "");
    if (p.IsKeyword("ASC") || p.IsKeyword("ASCENDING")) {
      p.NextToken();
    } else if (p.IsKeyword("DESC") || p.IsKeyword("DESCENDING")) {
      item.Descending = true;
      p.NextToken();
    }
    if (!p.IsToken(',')) break;
    p.NextToken();
  }
  if (p.IsKeyword("NOCASE")) {
    OrderByNoCase = true;
    p.NextToken();
  }
}

void TDataQuery::ParseTop() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("TOP")) return;
  p.NextToken();
  if (!p.IsToken(tkInteger))
    RaiseExpected("Integer value expected after TOP keyword, instead found '");
  const std::string text = p.GetTokenText();
  int32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size())
    RaiseConvertError("'%s' is not a valid integer value", text);
  TopCount = n;
  p.NextToken();
}

void TDataQuery::ParseSelectOptions() {
  TExpressionParser& p = Statement->Parser;
  ParseTop();
  if (p.IsKeyword("WITH")) {
    p.NextToken();
    if (!p.IsKeyword("LOCKS"))
      RaiseExpected("LOCKS keyword expected after WITH keyword, instead found '");
    WithLocks = true;
    p.NextToken();
  }
  if (p.IsKeyword("LANGUAGE")) {
    p.NextToken();
    const std::string language = p.GetTokenText();
    if (!IsLanguageName(language))
      p.RaiseParseError("Invalid language constant '" + language + "'" +
                        " specified after LANGUAGE keyword");
    LanguageId = LanguageIdOfName(language);
    LanguageGiven = true;
    p.NextToken();
    if (p.IsKeyword("SORT")) {
      p.NextToken();
      const std::string sort = p.GetTokenText();
      if (!IsSortName(LanguageId, sort))
        p.RaiseParseError("Invalid sort constant '" + sort + "'" + " specified after SORT keyword");
      SortId = SortIdOfName(LanguageId, sort);
      SortGiven = true;
      p.NextToken();
    }
  }
  if (p.IsKeyword("ENCRYPTED")) {
    p.NextToken();
    if (!p.IsKeyword("WITH"))
      RaiseExpected("WITH keyword expected after ENCRYPTED keyword, instead found '");
    p.NextToken();
    Password = Cut(p.GetTokenText());
    Encrypted = !Password.empty();
    EncryptionGiven = true;
    p.NextToken();
  }
  if (p.IsKeyword("NOJOINOPTIMIZE")) {
    NoJoinOptimize = true;
    p.NextToken();
  }
}

void TDataQuery::ParseUnion() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("UNION")) return;
  if (HasOrderBy) p.RaiseParseError("You cannot use an ORDER BY clause within a UNIONed query");
  HasUnion = true;
  RequestLive = true;
  TDataQuery* next = Statement->AddQuery();
  next->RequestLive = true;
  NextUnion = next;
  p.NextToken();
  UnionAll = p.IsKeyword("ALL");
  if (UnionAll) p.NextToken();
  next->ParseStatement(false, true, this);
}
