// The statement parser: recursive descent with one token of look-ahead over
// the token stream of the statement's expression parser, which parses every
// expression inside a statement. It records what is written; binding resolves
// it. SELECT is parsed here; the other statements are recognised and refused
// until their execution exists.
#include <charconv>

#include "dbengine/kluisLocale.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/kluisWords.h"
#include "dbengine/sql/exprFunctions.h"
#include "dbengine/sql/exprParser.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/sqlLiterals.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlSource.h"
#include "dbengine/sql/sqlStatement.h"

namespace {

constexpr int32_t kMaxNameChars = 255;

// Names and source texts pass through here before they are stored. A longer text is shortened
// without an error, so two names that differ only past the limit become equal.
std::string Cut(const std::string& s) {
  return std::string(exprtext::Utf8Prefix(s, kMaxNameChars));
}

// Words that end a FROM table where its correlation name could stand.
const std::vector<const char*> kFromEndWords = {
    "LEFT", "RIGHT", "INNER", "JOIN",      "WHERE",    "ORDER",          "GROUP", "HAVING",
    "TOP",  "RANGE", "WITH",  "ENCRYPTED", "LANGUAGE", "NOJOINOPTIMIZE", "UNION"};

// akNone also tells ParseResultColumn that a function is an ordinary one and not an aggregate.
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
  // Each node reached is marked, but the operands of a comparison are not entered. With a LEFT
  // JOIN on a.x = b.x AND a.y > 5, the AND and both comparisons are marked, while only a.x = b.x
  // gets the join's kind, since the other has no column on its right.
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
  // An unchanged name returns before the alias is looked at, so an alias that was cleared on
  // purpose isn't filled again.
  if (name == ColumnName) return;
  ColumnName = name;
  // The column's name serves as alias until one is written. The star stands for many columns and
  // so gives none.
  if (Alias.empty() && name != "*") Alias = name;
}

// ---- the frame
// -----------------------------------------------------------------------------------

void TDataQuery::RaiseExpected(const std::string& prefix) const {
  // The prefixes passed in end with an open quote, which is closed here after the token. Callers
  // go on as if the expected token were there, so they depend on this call not returning.
  Statement->Parser.RaiseParseError(prefix + Statement->ErrorTokenText() + "'");
}

void TDataQuery::ParseStatement(bool isSubQuery, bool isUnionMember, TDataQuery* unionParent) {
  // A query that has already run keeps its parsed state; parsing it again would throw that state
  // away in Reset.
  if (Executed) return;
  Reset();
  // Set after Reset, so they hold whatever Reset does to the fields. ParseSelect reads them to
  // decide which trailing clauses and which end check belong to this query.
  IsSubQuery = isSubQuery;
  IsUnionMember = isUnionMember;
  UnionParent = unionParent;
  if (isSubQuery || isUnionMember) RequestLive = true;
  TExpressionParser& p = Statement->Parser;
  if (p.IsToken('(')) {
    Kind = qkSelect;
    p.NextToken();
    // Only the opening parenthesis is taken here. The flag makes ParseSelect demand and take the
    // closing one, before it looks for UNION.
    Parenthesized = true;
    if (!p.IsKeyword("SELECT")) RaiseExpected("SELECT keyword expected, instead found '");
    ParseSelect();
  } else if (p.IsKeyword("SELECT")) {
    Kind = qkSelect;
    ParseSelect();
  } else if (p.IsKeyword("INSERT")) {
    Kind = qkInsert;
    ParseInsert();
  } else if (p.IsKeyword("UPDATE")) {
    Kind = qkUpdate;
    ParseUpdate();
  } else if (p.IsKeyword("DELETE")) {
    Kind = qkDelete;
    ParseDelete();
  } else if (p.IsKeyword("CREATE")) {
    p.NextToken();
    if (p.IsKeyword("TABLE")) {
      Kind = qkCreateTable;
      // These words may stand before INDEX. The token isn't consumed, because ParseCreateIndex
      // reads the options itself, starting from this very word.
      ParseCreateTable();
    } else if (p.IsKeyword("INDEX") || p.IsKeyword("UNIQUE") || p.IsKeyword("ASC") ||
               p.IsKeyword("ASCENDING") || p.IsKeyword("DESC") || p.IsKeyword("DESCENDING") ||
               p.IsKeyword("NOCASE")) {
      Kind = qkCreateIndex;
      ParseCreateIndex();
    } else {
      RaiseExpected(
          "TABLE, INDEX, UNIQUE, ASC, ASCENDING, DESC, DESCENDING, or NOCASE keyword expected, "
          "instead found '");
    }
  } else if (p.IsKeyword("ALTER")) {
    p.NextToken();
    if (!p.IsKeyword("TABLE")) RaiseExpected("TABLE keyword expected, instead found '");
    Kind = qkAlterTable;
    ParseAlterTable();
  } else if (p.IsKeyword("DROP")) {
    p.NextToken();
    if (p.IsKeyword("TABLE")) {
      Kind = qkDropTable;
      ParseDropTable();
    } else if (p.IsKeyword("INDEX")) {
      Kind = qkDropIndex;
      ParseDropIndex();
    } else {
      RaiseExpected("TABLE or INDEX keyword expected, instead found '");
    }
  } else if (p.IsKeyword("START")) {
    p.NextToken();
    if (!p.IsKeyword("TRANSACTION")) RaiseExpected("TRANSACTION keyword expected, instead found '");
    Kind = qkStartTransaction;
    // The transaction statements have no parse method of their own: each one steps past its words
    // and goes straight to the end check.
    p.NextToken();
    ParseEndOfStatement();
  } else if (p.IsKeyword("ROLLBACK")) {
    Kind = qkRollback;
    p.NextToken();
    if (p.IsKeyword("WORK")) p.NextToken();
    ParseEndOfStatement();
  } else if (p.IsKeyword("COMMIT")) {
    Kind = qkCommit;
    p.NextToken();
    if (p.IsKeyword("WORK")) p.NextToken();
    // FLUSH is taken for COMMIT alone; after ROLLBACK it would fail the end check.
    if (p.IsKeyword("FLUSH")) {
      CommitFlush = true;
      p.NextToken();
    }
    ParseEndOfStatement();
  } else {
    RaiseExpected(
        "SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, or DROP keyword expected, instead found "
        "'");
  }
}

// Takes the closing semicolon and leaves whatever follows it as the current token. The end of the
// text is accepted too. Kind must be set before the call, since the error names the statement by
// it.
void TDataQuery::ParseEndOfStatement() {
  TExpressionParser& p = Statement->Parser;
  if (p.IsToken(';')) {
    p.NextToken();
    return;
  }
  if (p.IsToken(tkEnd)) return;
  p.RaiseParseError("End of " + StatementName(Kind) + " statement expected, " + "instead found " +
                    "'" + Statement->ErrorTokenText() + "'");
}

void TDataQuery::CheckCorrelationName(const std::string& name, const TSourceTable* table) const {
  // The table being checked is already in the list, so it is passed in and skipped; otherwise it
  // would clash with itself.
  for (const auto& t : SourceTables)
    if (t.get() != table && ExprSameName(t->CorrelationName, name))
      Statement->Parser.RaiseParseError("Duplicate table correlation name '" + name + "'" +
                                        " found in source tables");
}

std::string TDataQuery::ParseTableReference(bool& inMemory, const std::string& missingMessage) {
  TExpressionParser& p = Statement->Parser;
  // The output is set on each call, so callers may pass an uninitialised variable.
  inMemory = false;
  if (p.IsKeyword("MEMORY")) {
    inMemory = true;
    p.NextToken();
  }
  if (!p.IsNameToken()) RaiseExpected(missingMessage);
  std::string name = Cut(p.GetTokenText());
  p.NextToken();
  // One backslash may join a second name: data\orders is stored as one string. The cut is applied
  // again to the joined text, so the whole, not each half, keeps to the limit.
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
    // Words such as WHERE also pass as name tokens. Without this test, FROM orders WHERE would
    // name the table WHERE and lose the clause. The list differs by statement, so the caller
    // supplies it; a new clause word after a table must be added there.
    for (const char* w : endWords)
      ends = ends || p.IsKeyword(w);
    if (!ends) {
      name = Cut(p.GetTokenText());
      p.NextToken();
    }
  }
  // Without a written name the table keeps the correlation name it has, and that one is checked
  // for duplicates as well.
  if (!name.empty()) table.SetCorrelationName(name);
  CheckCorrelationName(table.CorrelationName, &table);
}

// ---- SELECT
// --------------------------------------------------------------------------------------

void TDataQuery::ParseSelect() {
  // The clauses are read in one fixed order and each optional one returns at once when its first
  // word isn't there. A clause out of place is therefore not skipped: it stays as the current
  // token and fails at the next check. The method steps past the current token without testing it,
  // so callers must have seen SELECT.
  TExpressionParser& p = Statement->Parser;
  p.NextToken();
  if (p.IsKeyword("ALL")) p.NextToken();
  if (p.IsKeyword("DISTINCT")) {
    Distinct = true;
    p.NextToken();
  }
  for (;;) {
    // The item joins the list before it is parsed. The list holds pointers, so the reference stays
    // valid when the list grows.
    ResultColumns.push_back(std::make_unique<TResultField>(this));
    TResultField& item = *ResultColumns.back();
    ParseResultColumn(item);
    ParseAlias(item);
    if (!p.IsToken(',')) break;
    p.NextToken();
  }
  // A star among other columns, as in SELECT *, a, doesn't count.
  SelectAll = ResultColumns.size() == 1 && ResultColumns.front()->ColumnName == "*";
  ParseInto();
  if (!p.IsKeyword("FROM")) RaiseExpected("FROM keyword expected, instead found '");
  p.NextToken();
  ParseFromList(kFromEndWords);
  ParseWhere();
  ParseGroupBy();
  ParseHaving();
  // A union member leaves ORDER BY alone, so the clause after the last SELECT is still the current
  // token when control comes back to the first query of the chain.
  if (!IsUnionMember) ParseOrderBy();
  ParseSelectOptions();
  // The parenthesis closes before UNION is looked for, so (SELECT ...) UNION SELECT ... leaves the
  // union outside it.
  if (Parenthesized) {
    if (!p.IsToken(')'))
      RaiseExpected("Right parentheses expected after SELECT statement, instead found '");
    p.NextToken();
  }
  ParseUnion();
  // Each member parses the next one inside ParseUnion, so this line is reached again from the last
  // query to the first. Only the first reads the ORDER BY and TOP that follow the chain. The end
  // of the statement is checked by that query or by a single SELECT, and a subquery leaves it to
  // the statement around it.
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
  // ContextName names the clause while its expression is parsed. The methods that change it put
  // back "SQL statement" before they return; a new one must do the same, or later parsing goes on
  // under the wrong name.
  p.ContextName = "source column expression";
  // Marks where the text begins that GetMarkedText returns below; the next MarkStart replaces the
  // mark.
  p.MarkStart();
  if (p.IsToken(tkEnd) || p.IsToken(',') || p.IsKeyword("FROM"))
    p.RaiseParseError("Source column expression is empty");
  // The flags say what the expression may hold: aggregates and the star are allowed here, while
  // parameters and subselects are not.
  TExpTreePtr e(p.ParseExpression(pfAggregates | pfAllColumns | pfPredicates));
  if (!e) p.RaiseParseError("Source column expression is empty");
  const TExpToken* top = e.get();
  const uint8_t aggregate =
      top->Kind == ekFunction ? AggregateOfCode(top->OpCode) : uint8_t(akNone);
  // Three cases follow: a plain column, an aggregate at the top, and any other expression. Only
  // the first, and an aggregate over a plain column, fill in a column name; the rest are marked as
  // expressions and keep their source text.
  if (top->Kind == ekColumn) {
    item.IsExpression = false;
    item.ExpressionText = Cut(p.GetMarkedText());
    item.CorrelationName = top->TableName;
    item.SetColumnName(top->ColumnName);
  } else if (aggregate != akNone) {
    item.Aggregate = aggregate;
    if (aggregate == akAvg) HasAverage = true;
    if (const TExpToken* a = top->GetArgument(0)) {
      // Refuses SUM(MAX(a)), where the argument itself holds an aggregate.
      if (HasAggregate(a)) p.RaiseParseError("Aggregate functions cannot be nested");
      if (a->Kind == ekColumn) {
        item.IsExpression = false;
        item.CorrelationName = a->TableName;
        item.SetColumnName(a->ColumnName);
        // SetColumnName has just made the column's name the alias. For SUM(Price) that would give
        // the sum the name of the plain column, so the alias is emptied; ParseAlias runs next and
        // may still set one.
        item.Alias.clear();
      } else {
        item.IsExpression = true;
        item.ExpressionText = Cut(p.GetMarkedText());
        HasExpressionColumns = true;
      }
    }
  } else {
    // An aggregate must be the top of its expression: SUM(a) is accepted, SUM(a) + 1 is refused
    // here.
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
  // In an alias written as t.Total the part before the point is read first and then overwritten,
  // so only Total stays.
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
  // A union member or subselect has no result table of its own to name, so only the statement's
  // main query may have the clause.
  if (this != Statement->MainQuery)
    p.RaiseParseError("The INTO clause can only be used with the master query");
  p.NextToken();
  const char* missing = "Result table name expected in INTO clause, instead found '";
  if (p.IsKeyword("MEMORY")) {
    IntoMemory = true;
    p.NextToken();
    // After MEMORY the name is optional: INTO MEMORY FROM ... leaves the target name as it was.
    // FROM must be excluded, since it would otherwise be read as the name.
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
  // Parentheses around joins build no tree. They are only counted here, and ParseJoins takes one
  // off the count for each closing one.
  while (p.IsToken('(')) {
    ++count;
    p.NextToken();
  }
}

void TDataQuery::ParseFromList(const std::vector<const char*>& endWords) {
  TExpressionParser& p = Statement->Parser;
  // The table number and the count of open parentheses run through the whole list; ParseJoins
  // changes both through references, so joined tables and comma tables share one numbering.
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
    // Numbers start at 1 and follow the order in which the tables are written, which need not be
    // their order in the list.
    table.TableNumber = ++tableNumber;
    table.SetTableName(name);
    ParseCorrelationName(table, endWords);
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
    // JOIN without a word before it is an inner join.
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
      // The new table of a right join goes to the front, so the list order changes but the numbers
      // don't: a RIGHT JOIN b lists b with number 2 before a with number 1. The reference taken
      // above stays valid, because only the pointer moves.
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
    // Only ON ends the name here, because a joined table must be followed by its condition.
    ParseCorrelationName(table, {"ON"});
    if (!p.IsKeyword("ON")) RaiseExpected("ON keyword expected in JOIN clause, instead found '");
    p.NextToken();
    // The condition is already part of the query's Condition when it is marked. The marks are what
    // still tells it apart from the WHERE conditions that are joined to the same tree later.
    // Subselects aren't allowed in it.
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
  // ParseJoins sets the same flag, since its conditions and the WHERE clause end up in one tree.
  HasCondition = true;
  p.NextToken();
  ParseCondition(true);
}

TExpToken* TDataQuery::ParseCondition(bool allowSubSelects) {
  TExpressionParser& p = Statement->Parser;
  p.ContextName = "WHERE or JOIN clause";
  // A closing parenthesis counts as an empty clause too, because it may end a SELECT in
  // parentheses.
  if (p.IsToken(tkEnd) || p.IsToken(';') || p.IsToken(')'))
    p.RaiseParseError("WHERE or JOIN clause is empty");
  TExpToken* condition = p.ParseExpression(pfPredicates | pfParameters |
                                           (allowSubSelects ? uint32_t(pfSubSelects) : 0u));
  if (condition == nullptr) p.RaiseParseError("WHERE or JOIN clause is empty");
  // Each call adds its expression with AND. For a JOIN b ON a.x = b.x WHERE a.y > 5 the tree
  // becomes a.x = b.x AND a.y > 5. The pointer returned still belongs to that tree, so a caller
  // may mark nodes but must not free them.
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
      // The first name turns out to be a correlation name only when a point follows, so it is held
      // back until the next token is known.
      item.CorrelationName = name;
      item.ColumnName = Cut(p.GetTokenText());
      p.NextToken();
    } else {
      item.ColumnName = name;
    }
  } else if (p.IsToken(tkInteger)) {
    const std::string text = p.GetTokenText();
    int32_t n = 0;
    // The whole token must be a number that fits an int32. A larger one raises the conversion
    // error, not the parse error.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size())
      RaiseConvertError("'%s' is not a valid integer value", text);
    // Held at 65535 instead of wrapping: 70000 would otherwise turn into column 4464, which might
    // exist.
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
    // GROUP BY 2, t.City gives one item with ColumnNumber 2 and one with CorrelationName t and
    // ColumnName City.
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
  // HAVING allows aggregates, which WHERE doesn't, and its tree is kept apart from Condition.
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
  // ParseUnion reads this flag: an ORDER BY before UNION is refused, while the one after the last
  // member is read by the first query once the whole chain is parsed.
  HasOrderBy = true;
  for (;;) {
    OrderBy.push_back(std::make_unique<TOrderByField>(this));
    TOrderByField& item = *OrderBy.back();
    if (!p.IsNameToken() && !p.IsToken(tkInteger))
      RaiseExpected("Column name or column number expected in ORDER BY clause, instead found '");
    ParseColumnItem(p, item, "");
    // Ascending is the default, so the word is only stepped over.
    if (p.IsKeyword("ASC") || p.IsKeyword("ASCENDING")) {
      p.NextToken();
    } else if (p.IsKeyword("DESC") || p.IsKeyword("DESCENDING")) {
      item.Descending = true;
      p.NextToken();
    }
    if (!p.IsToken(',')) break;
    p.NextToken();
  }
  // Read once after the whole list, so it holds for all the columns and can't be given for a
  // single one.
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
  // Any int32 the token can hold is stored as it is, without a range test here. A number too large
  // for it raises the conversion error above.
  TopCount = n;
  p.NextToken();
}

void TDataQuery::ParseSelectOptions() {
  TExpressionParser& p = Statement->Parser;
  // The order is TOP, WITH LOCKS, LANGUAGE, ENCRYPTED, NOJOINOPTIMIZE. Each may be left out, but
  // one written too early leaves those before it unread, and they fail at the check that follows.
  ParseTop();
  if (p.IsKeyword("WITH")) {
    p.NextToken();
    if (!p.IsKeyword("LOCKS"))
      RaiseExpected("LOCKS keyword expected after WITH keyword, instead found '");
    WithLocks = true;
    p.NextToken();
  }
  ParseLanguage();
  ParseEncryption();
  if (p.IsKeyword("NOJOINOPTIMIZE")) {
    NoJoinOptimize = true;
    p.NextToken();
  }
}

void TDataQuery::ParseLanguage() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("LANGUAGE")) return;
  p.NextToken();
  const std::string language = p.GetTokenText();
  if (!IsLanguageName(language))
    p.RaiseParseError("Invalid language constant '" + language + "'" +
                      " specified after LANGUAGE keyword");
  // Stored before SORT is read, because a sort name is looked up under the language: the same word
  // may be valid for one and not for another.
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

void TDataQuery::ParseEncryption() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("ENCRYPTED")) return;
  // The word after ENCRYPTED, the password and the token after it may all be
  // the password: no message shows them.
  try {
    p.NextToken();
    // The position is recorded before the token is tested, so when the test below fails the error
    // handler already knows to hide it. Keep this order for any token added here.
    Statement->MaskedTokens.push_back(p.TokenStart());
    if (!p.IsKeyword("WITH"))
      RaiseExpected("WITH keyword expected after ENCRYPTED keyword, instead found '");
    p.NextToken();
    Statement->MaskedTokens.push_back(p.TokenStart());
    Password = Cut(p.GetTokenText());
    p.NextToken();
    Statement->MaskedTokens.push_back(p.TokenStart());
  } catch (EKluisEngineError& e) {
    // Engine errors raised inside the block, from RaiseExpected or from the parser itself, leave
    // through this call instead of directly.
    Statement->RaiseMasked(e);
  }
  // The two flags differ when the password is empty: the clause was written, but no encryption is
  // asked for.
  Encrypted = !Password.empty();
  EncryptionGiven = true;
}

void TDataQuery::ParseUnion() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("UNION")) return;
  // Checked before a query is added. The member just parsed has no ORDER BY of its own, so this
  // can only hit the first query of the chain.
  if (HasOrderBy) p.RaiseParseError("You cannot use an ORDER BY clause within a UNIONed query");
  HasUnion = true;
  RequestLive = true;
  TDataQuery* next = Statement->AddQuery();
  next->RequestLive = true;
  NextUnion = next;
  p.NextToken();
  // The flag sits on the query to the left of the UNION and describes its link to NextUnion, not
  // the member that follows.
  UnionAll = p.IsKeyword("ALL");
  if (UnionAll) p.NextToken();
  // The member parses its own UNION in turn, so a chain of n queries nests n calls deep and ends
  // when a member finds no further UNION.
  next->ParseStatement(false, true, this);
}

// ---- INSERT, UPDATE and DELETE
// -------------------------------------------------------------------

namespace {
// Words that end an UPDATE's or DELETE's FROM table where its correlation name
// could stand.
const std::vector<const char*> kUpdateFromEndWords = {
    "LEFT", "RIGHT", "INNER", "JOIN", "WHERE", "NOAUTOINC", "COMMIT", "NOJOINOPTIMIZE"};
const std::vector<const char*> kDeleteFromEndWords = {"LEFT",  "RIGHT",  "INNER",         "JOIN",
                                                      "WHERE", "COMMIT", "NOJOINOPTIMIZE"};

// Used where a correlation name could stand without AS, in the UPDATE statement's FROM list.
bool IsKeywordOf(const TExpressionParser& p, const std::vector<const char*>& words) {
  for (const char* w : words)
    if (p.IsKeyword(w)) return true;
  return false;
}

// A parsed string constant that names a column becomes that column.
void TextConstantAsColumn(TExpToken* t) {
  // A column may be written as a quoted string, which the expression parser delivers as a string
  // constant. Parameters are left alone, even when they carry a string.
  if (t->Kind != ekConstant || t->DataType != kdtString || t->IsParameter) return;
  const std::string name = t->ValueText();
  t->ColumnName = name;
  // An empty text can't name a column, so the token stays a constant and its type isn't saved.
  if (name.empty()) return;
  // The constant's own type is saved before the kind changes, so the token still carries what it
  // was parsed as.
  t->HasSavedType = true;
  t->SavedType = t->DataType;
  t->SavedSubType = t->SubType;
  t->SavedSize = t->DataSize;
  t->SavedScale = t->Scale;
  t->Kind = ekColumn;
}

// The integer after a keyword (INTERVAL, AT, SIZE, VERSION).
int64_t ParseIntegerToken(TDataQuery& q, TExpressionParser& p, const std::string& expected) {
  if (!p.IsToken(tkInteger)) p.RaiseParseError(expected + q.Statement->ErrorTokenText() + "'");
  // The token's text must fit an int64 as a whole, otherwise the conversion error is raised.
  // Callers then narrow the result to their field, some by clamping and some by keeping the low 16
  // bits.
  const std::string text = p.GetTokenText();
  int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size())
    RaiseConvertError("'%s' is not a valid integer value", text);
  p.NextToken();
  return n;
}
}  // namespace

TSourceTable& TDataQuery::AddTargetTable(TExpressionParser& p, const std::string& missing) {
  SourceTables.push_back(std::make_unique<TSourceTable>(this));
  TSourceTable& table = *SourceTables.back();
  bool inMemory;
  const std::string name = ParseTableReference(inMemory, missing);
  (void)p;
  table.InMemory = inMemory;
  // The target is the first table of the statement, so it takes number 1; ParseUpdate goes on
  // counting from there. The returned reference stays valid while more tables are added, because
  // the list holds pointers.
  table.TableNumber = 1;
  table.SetTableName(name);
  return table;
}

void TDataQuery::ParseInsert() {
  TExpressionParser& p = Statement->Parser;
  RequestLive = true;
  p.NextToken();
  if (!p.IsKeyword("INTO")) RaiseExpected("INTO keyword expected, instead found '");
  p.NextToken();
  if (!p.IsNameToken()) RaiseExpected("Table name expected after INTO clause, instead found '");
  TSourceTable& table =
      AddTargetTable(p, "Table name expected after INTO keyword, instead found '");
  // The correlation name is written without AS here. VALUES and SELECT must be excluded, because
  // they pass as name tokens.
  if (p.IsNameToken() && !p.IsKeyword("VALUES") && !p.IsKeyword("SELECT")) {
    table.SetCorrelationName(Cut(p.GetTokenText()));
    p.NextToken();
  }
  bool selectInParentheses = false;
  // A parenthesis may open the column list or a SELECT, and only the token after it tells which.
  // By then the parenthesis is consumed, so the choice is remembered in the flag.
  if (p.IsToken('(')) {
    p.NextToken();
    if (p.IsKeyword("SELECT")) {
      selectInParentheses = true;
    } else if (p.IsNameToken()) {
      for (;;) {
        UpdateColumns.push_back(std::make_unique<TUpdateField>(this));
        ParseTargetColumn(*UpdateColumns.back(), false);
        if (!p.IsToken(',')) break;
        p.NextToken();
      }
      if (!p.IsToken(')'))
        RaiseExpected("Right parentheses expected after list of table columns, instead found '");
      p.NextToken();
    }
  }
  // Without a column list one entry named * stands in for the table's columns, so later code finds
  // at least one entry.
  if (UpdateColumns.empty()) {
    UpdateColumns.push_back(std::make_unique<TUpdateField>(this));
    UpdateColumns.back()->ColumnName = "*";
  }
  if (!selectInParentheses && p.IsKeyword("VALUES")) {
    p.NextToken();
    if (!p.IsToken('('))
      RaiseExpected("Left parentheses expected after VALUES keyword, instead found '");
    p.NextToken();
    for (;;) {
      UpdateValues.push_back(std::make_unique<TUpdateValue>(this));
      ParseValue(*UpdateValues.back());
      if (!p.IsToken(',')) break;
      p.NextToken();
    }
    if (!p.IsToken(')'))
      RaiseExpected("Right parentheses expected after list of values, instead found '");
    p.NextToken();
  } else {
    if (!p.IsKeyword("SELECT"))
      RaiseExpected("VALUES or SELECT  keyword expected, instead found '");
    InsertFromSelect = true;
    TDataQuery* source = Statement->AddQuery();
    source->RequestLive = true;
    InsertSource = source;
    if (selectInParentheses) {
      // The opening parenthesis is already gone, so ParseStatement would not see it and would not
      // ask for the closing one.
      source->ParseParenthesizedSubSelect();
    } else {
      // Parsed as a subquery, so it doesn't check the end of the statement; the INSERT still has
      // its own options to read.
      source->ParseStatement(true, false, nullptr);
    }
    // Read into a result table of its own: the rows added never meet the
    // rows read, also when the source is the target.
    source->RequestLive = false;
  }
  if (p.IsKeyword("NOAUTOINC")) {
    NoAutoInc = true;
    p.NextToken();
  }
  ParseCommitOptions();
  ParseEndOfStatement();
}

void TDataQuery::ParseParenthesizedSubSelect() {
  // Does what ParseStatement would do for a SELECT in parentheses whose opening one has been read.
  // The current token must be SELECT, because ParseSelect steps past it untested.
  Reset();
  IsSubQuery = true;
  RequestLive = true;
  Kind = qkSelect;
  Parenthesized = true;
  ParseSelect();
}

void TDataQuery::ParseUpdate() {
  TExpressionParser& p = Statement->Parser;
  RequestLive = true;
  p.NextToken();
  uint16_t tableNumber = 1;
  int open = 0;
  if (!p.IsNameToken()) RaiseExpected("Table name expected, instead found '");
  CountOpenParentheses(open);
  TSourceTable& target = AddTargetTable(p, "Table name expected, instead found '");
  if (p.IsKeyword("AS")) {
    p.NextToken();
    if (!p.IsNameToken())
      RaiseExpected("Symbol or string expected after AS keyword, instead found '");
    target.SetCorrelationName(Cut(p.GetTokenText()));
    p.NextToken();
  } else if (p.IsNameToken() && !p.IsKeyword("SET")) {
    target.SetCorrelationName(Cut(p.GetTokenText()));
    p.NextToken();
  }
  if (!p.IsKeyword("SET")) RaiseExpected("SET keyword expected, instead found '");
  p.NextToken();
  // Each round adds one column and one value, so the two lists have equal length and the same
  // index belongs together.
  for (;;) {
    UpdateColumns.push_back(std::make_unique<TUpdateField>(this));
    // Only a primary is parsed on the left side. A full expression would take Price = 5 as a
    // comparison and swallow the assignment sign.
    ParseTargetColumn(*UpdateColumns.back(), true);
    if (!p.IsToken('='))
      RaiseExpected("Assignment (=) operator expected after column name, instead found '");
    p.NextToken();
    UpdateValues.push_back(std::make_unique<TUpdateValue>(this));
    ParseValue(*UpdateValues.back());
    if (!p.IsToken(',')) break;
    p.NextToken();
  }
  if (p.IsKeyword("FROM")) {
    p.NextToken();
    const std::string mismatch =
        "The first source table specified in FROM clause must match the table being updated in "
        "the UPDATE statement";
    for (bool first = true;; first = false) {
      // The first table in FROM repeats the one being updated: it is compared with target and not
      // added again. Tables after it are new entries.
      CountOpenParentheses(open);
      TSourceTable* table = &target;
      if (first) {
        // Only one direction is refused here: MEMORY in FROM when the target was written without
        // it.
        if (p.IsKeyword("MEMORY") && !target.InMemory) p.RaiseParseError(mismatch);
        bool inMemory;
        const std::string name = ParseTableReference(
            inMemory, "Table name expected after FROM keyword, instead found '");
        // The name may carry a path or an extension, so it is brought to the bare table name
        // before the comparison.
        if (!ExprSameName(kluis::ExtractTableName(kluis::NormalizePathDelimiters(name), ".DAT"),
                          target.TableName))
          p.RaiseParseError(mismatch);
      } else {
        SourceTables.push_back(std::make_unique<TSourceTable>(this));
        table = SourceTables.back().get();
        bool inMemory;
        const std::string name = ParseTableReference(
            inMemory, "Table name expected after FROM keyword, instead found '");
        table->InMemory = inMemory;
        table->TableNumber = ++tableNumber;
        table->SetTableName(name);
      }
      std::string correlation;
      if (p.IsKeyword("AS")) {
        p.NextToken();
        if (!p.IsNameToken())
          RaiseExpected("Symbol or string expected after AS keyword, instead found '");
        correlation = Cut(p.GetTokenText());
        p.NextToken();
      } else if (p.IsNameToken() && !IsKeywordOf(p, kUpdateFromEndWords)) {
        correlation = Cut(p.GetTokenText());
        p.NextToken();
      }
      if (first) {
        // Without a correlation name in FROM the table name is compared. UPDATE Orders o ... FROM
        // Orders o matches, while FROM Orders alone doesn't, since "Orders" is not "o".
        const std::string written = correlation.empty() ? target.TableName : correlation;
        if (!ExprSameName(written, target.CorrelationName)) p.RaiseParseError(mismatch);
      } else if (!correlation.empty()) {
        table->SetCorrelationName(correlation);
      }
      CheckCorrelationName(table->CorrelationName, table);
      // Joins may follow the first table as well. A right join puts its table in front of the
      // target, so the target is found by its number 1 and not by its place in the list.
      ParseJoins(tableNumber, open);
      if (!p.IsToken(',')) break;
      MultiTable = true;
      p.NextToken();
    }
  }
  ParseWhere();
  if (p.IsKeyword("NOAUTOINC")) {
    NoAutoInc = true;
    p.NextToken();
  }
  // The order at the end is NOAUTOINC, COMMIT, NOJOINOPTIMIZE; each is optional.
  ParseCommitOptions();
  if (p.IsKeyword("NOJOINOPTIMIZE")) {
    NoJoinOptimize = true;
    p.NextToken();
  }
  ParseEndOfStatement();
}

void TDataQuery::ParseDelete() {
  TExpressionParser& p = Statement->Parser;
  RequestLive = true;
  p.NextToken();
  if (!p.IsKeyword("FROM")) RaiseExpected("FROM keyword expected, instead found '");
  p.NextToken();
  // Shares the table list with SELECT, joins included. The end words differ, because other options
  // can follow the table here.
  ParseFromList(kDeleteFromEndWords);
  ParseWhere();
  ParseCommitOptions();
  if (p.IsKeyword("NOJOINOPTIMIZE")) {
    NoJoinOptimize = true;
    p.NextToken();
  }
  ParseEndOfStatement();
}

void TDataQuery::ParseTargetColumn(TUpdateField& item, bool primaryOnly) {
  TExpressionParser& p = Statement->Parser;
  p.ContextName = "table column";
  p.MarkStart();
  TExpTreePtr e(primaryOnly ? p.ParsePrimary(0) : p.ParseExpression(0));
  if (!e) p.RaiseParseError("Table column name is empty");
  // Done before the names are copied below, so a quoted column name arrives in ColumnName.
  TextConstantAsColumn(e.get());
  item.SourceText = Cut(p.GetMarkedText());
  item.CorrelationName = e->TableName;
  item.ColumnName = e->ColumnName;
  item.Expression = std::move(e);
  p.ContextName = "SQL statement";
}

void TDataQuery::ParseValue(TUpdateValue& item) {
  TExpressionParser& p = Statement->Parser;
  p.ContextName = "value expression";
  p.MarkStart();
  // Parameters are the one extra allowed. Subselects and aggregates aren't, so a value can't read
  // other rows by itself.
  TExpTreePtr e(p.ParseExpression(pfParameters));
  if (!e) p.RaiseParseError("Value expression is empty");
  item.SourceText = Cut(p.GetMarkedText());
  item.Expression = std::move(e);
  p.ContextName = "SQL statement";
}

void TDataQuery::ParseCommitOptions() {
  TExpressionParser& p = Statement->Parser;
  // The forms are COMMIT INTERVAL n, COMMIT INTERVAL n FLUSH and COMMIT FLUSH. COMMIT alone is
  // refused.
  if (!p.IsKeyword("COMMIT")) return;
  p.NextToken();
  if (p.IsKeyword("INTERVAL")) {
    p.NextToken();
    const int64_t n = ParseIntegerToken(
        *this, p, "Integer value expected after INTERVAL keyword, instead found '");
    // Clamped to the field's range: 5000000000 becomes 2147483647 instead of wrapping to some
    // unrelated interval.
    CommitInterval = static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
    CommitIntervalGiven = true;
    if (p.IsKeyword("FLUSH")) {
      CommitFlush = true;
      p.NextToken();
    }
  } else if (p.IsKeyword("FLUSH")) {
    CommitFlush = true;
    p.NextToken();
  } else {
    RaiseExpected("INTERVAL and/or FLUSH keywords expected after COMMIT keyword, instead found '");
  }
}

// ---- table, index and transaction statements
// -----------------------------------------------------

void TDataQuery::ParseIfNotExists() {
  TExpressionParser& p = Statement->Parser;
  // Without IF the flag stays as it is; once IF is read, the other two words are required.
  if (!p.IsKeyword("IF")) return;
  p.NextToken();
  if (!p.IsKeyword("NOT")) RaiseExpected("NOT keyword expected after IF keyword, instead found '");
  p.NextToken();
  if (!p.IsKeyword("EXISTS"))
    RaiseExpected("EXISTS keyword expected after NOT keyword, instead found '");
  p.NextToken();
  IfNotExists = true;
}

void TDataQuery::ParseIfExists() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("IF")) return;
  p.NextToken();
  if (!p.IsKeyword("EXISTS"))
    RaiseExpected("EXISTS keyword expected after IF keyword, instead found '");
  p.NextToken();
  IfExists = true;
}

void TDataQuery::ParseTargetTable(const std::string& missing) {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsNameToken()) RaiseExpected(missing);
  bool inMemory;
  // Uses the same two fields as the INTO clause of a SELECT; Kind tells which meaning they have.
  TargetTableName = ParseTableReference(inMemory, missing);
  IntoMemory = inMemory;
}

std::string TDataQuery::ParseValueToken() {
  TExpressionParser& p = Statement->Parser;
  // Takes the current token whatever its kind, and keeps it as text. Descriptions, defaults and
  // limits go through here, so their values aren't compared with the column's type at this point.
  std::string text = Cut(p.GetTokenText());
  p.NextToken();
  return text;
}

namespace {
// Tells a key clause from a column definition. PRIMARY itself is in the list, because the options
// before it may be left out.
bool StartsIndexOptions(const TExpressionParser& p) {
  return p.IsKeyword("CONSTRAINT") || p.IsKeyword("PRIMARY") || p.IsKeyword("UNIQUE") ||
         p.IsKeyword("ASC") || p.IsKeyword("ASCENDING") || p.IsKeyword("DESC") ||
         p.IsKeyword("DESCENDING") || p.IsKeyword("NOCASE");
}
}  // namespace

void TDataQuery::ParseCreateTable() {
  TExpressionParser& p = Statement->Parser;
  p.NextToken();
  ParseIfNotExists();
  ParseTargetTable("Table name expected after CREATE TABLE keywords, instead found '");
  if (!p.IsToken('('))
    RaiseExpected("Left parentheses expected before list of table columns, instead found '");
  p.NextToken();
  // The words that open the key clause or a table option. They are tested only where a column
  // definition could begin, so a DESCRIPTION straight after a type belongs to the column, and one
  // after a comma belongs to the table.
  const auto endsColumns = [&] {
    return StartsIndexOptions(p) || p.IsKeyword("TEXT") || p.IsKeyword("DESCRIPTION") ||
           p.IsKeyword("BLOB") || p.IsKeyword("LANGUAGE") || p.IsKeyword("ENCRYPTED") ||
           p.IsKeyword("USER") || p.IsToken(')');
  };
  while (!endsColumns()) {
    CreateColumns.push_back(std::make_unique<TCreateField>(this));
    TCreateField& field = *CreateColumns.back();
    ParseColumnDefinition(field, true);
    // Runs after the definition is parsed, with the column's place in the table counted from 1.
    // ALTER TABLE passes 0, as its columns have no place from their order.
    field.AssignFromColumn(static_cast<uint16_t>(CreateColumns.size()));
    if (!p.IsToken(',')) {
      // The column options come in one order: DESCRIPTION, NOT NULL, DEFAULT, MIN, MAX, CHARCASE.
      // One out of order ends the list of columns and fails at the closing parenthesis.
      if (p.IsKeyword("DESCRIPTION")) {
        p.NextToken();
        field.Description = ParseValueToken();
      }
      if (p.IsKeyword("NOT")) {
        p.NextToken();
        if (!p.IsKeyword("NULL"))
          RaiseExpected("NULL keyword expected after NOT keyword, instead found '");
        p.NextToken();
        field.Required = true;
      }
      if (p.IsKeyword("DEFAULT")) {
        p.NextToken();
        field.DefaultValue = ParseValueToken();
      }
      if (p.IsKeyword("MIN") || p.IsKeyword("MINIMUM")) {
        p.NextToken();
        field.MinValue = ParseValueToken();
      }
      if (p.IsKeyword("MAX") || p.IsKeyword("MAXIMUM")) {
        p.NextToken();
        field.MaxValue = ParseValueToken();
      }
      if (p.IsKeyword("CHARCASE")) {
        p.NextToken();
        field.CharCase = ParseCharCase();
      }
    }
    if (!p.IsToken(',')) break;
    p.NextToken();
  }
  // At most one key clause is read, and the options stand before PRIMARY KEY, not after it.
  if (StartsIndexOptions(p)) {
    SkipConstraintName();
    CreateIndexes.push_back(std::make_unique<TCreateIndex>(this));
    TCreateIndex& index = *CreateIndexes.back();
    ParseIndexOptions(index);
    ParsePrimaryKeyWords();
    ParseIndexColumns(index);
    ParseCompression(index);
  }
  ParseTableOptions();
  if (!p.IsToken(')'))
    RaiseExpected("Right parentheses expected after CREATE TABLE statement, instead found '");
  p.NextToken();
  ParseEndOfStatement();
}

uint8_t TDataQuery::ParseCharCase() {
  TExpressionParser& p = Statement->Parser;
  // NOCHANGE is 0, LOWER 1 and UPPER 2.
  uint8_t value = 0;
  if (p.IsKeyword("UPPER")) {
    value = 2;
  } else if (p.IsKeyword("LOWER")) {
    value = 1;
  } else if (!p.IsKeyword("NOCHANGE")) {
    RaiseExpected(
        "UPPER, LOWER, or NOCHANGE keyword expected after CHARCASE keyword, instead found '");
  }
  p.NextToken();
  return value;
}

void TDataQuery::SkipConstraintName() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("CONSTRAINT")) return;
  // Steps over the keyword and then over the name, which is neither checked nor kept.
  p.NextToken();
  p.NextToken();
}

void TDataQuery::ParsePrimaryKeyWords() {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsKeyword("PRIMARY")) RaiseExpected("PRIMARY keyword expected, instead found '");
  p.NextToken();
  if (!p.IsKeyword("KEY"))
    RaiseExpected("KEY keyword expected after PRIMARY keyword, instead found '");
  p.NextToken();
}

void TDataQuery::ParseCreateIndex() {
  TExpressionParser& p = Statement->Parser;
  CreateIndexes.push_back(std::make_unique<TCreateIndex>(this));
  TCreateIndex& index = *CreateIndexes.back();
  // ParseStatement has stopped at the first option or at INDEX itself, so the options are read
  // first and INDEX is demanded after them.
  ParseIndexOptions(index);
  if (!p.IsKeyword("INDEX")) RaiseExpected("INDEX keyword expected, instead found '");
  p.NextToken();
  ParseIfNotExists();
  if (!p.IsNameToken()) RaiseExpected("Index name expected after INDEX keyword, instead found '");
  index.IndexName = Cut(p.GetTokenText());
  p.NextToken();
  if (!p.IsKeyword("ON")) RaiseExpected("ON keyword expected after index name, instead found '");
  p.NextToken();
  ParseTargetTable("Table name expected after ON keyword, instead found '");
  ParseIndexColumns(index);
  ParseCompression(index);
  ParseEndOfStatement();
}

void TDataQuery::ParseAlterTable() {
  TExpressionParser& p = Statement->Parser;
  p.NextToken();
  ParseTargetTable("Table name expected after ALTER TABLE keywords, instead found '");
  while (p.IsKeyword("ADD") || p.IsKeyword("REDEFINE") || p.IsKeyword("DROP")) {
    if (p.IsKeyword("DROP")) {
      p.NextToken();
      // The key is dropped through an entry in CreateIndexes that has IsDrop set and no columns.
      if (p.IsKeyword("CONSTRAINT") || p.IsKeyword("PRIMARY")) {
        SkipConstraintName();
        CreateIndexes.push_back(std::make_unique<TCreateIndex>(this));
        CreateIndexes.back()->IsDrop = true;
        ParsePrimaryKeyWords();
      } else {
        if (p.IsKeyword("COLUMN")) p.NextToken();
        CreateColumns.push_back(std::make_unique<TCreateField>(this));
        TCreateField& field = *CreateColumns.back();
        field.IsDrop = true;
        // A type isn't required when dropping: the name alone identifies the column.
        ParseColumnDefinition(field, false);
        field.AssignFromColumn(0);
      }
    } else {
      const bool add = p.IsKeyword("ADD");
      p.NextToken();
      if (!StartsIndexOptions(p)) {
        if (p.IsKeyword("COLUMN")) p.NextToken();
        CreateColumns.push_back(std::make_unique<TCreateField>(this));
        TCreateField& field = *CreateColumns.back();
        field.IsAdd = add;
        field.IsRedefine = !add;
        // An added column needs a type. A redefined one may go without, since it can be followed
        // by a new name or by options alone.
        ParseColumnDefinition(field, add);
        // After REDEFINE and the old name, a token that begins no option and ends nothing is a
        // second definition: REDEFINE Old New with a type. ParseColumnDefinition then hangs the
        // old name below the new one. A new column option must be added to this list, or its
        // keyword will be read as a column name.
        if (!add && !p.GetTokenText().empty() &&
            !(p.IsKeyword("AT") || p.IsKeyword("DESCRIPTION") || p.IsKeyword("NOT") ||
              p.IsKeyword("DEFAULT") || p.IsKeyword("MIN") || p.IsKeyword("MINIMUM") ||
              p.IsKeyword("MAX") || p.IsKeyword("MAXIMUM") || p.IsKeyword("CHARCASE") ||
              p.IsToken(';') || p.IsToken(',') || p.IsToken(tkEnd)))
          ParseColumnDefinition(field, false);
        field.AssignFromColumn(0);
        if (!p.IsToken(',')) ParseAlterColumnOptions(field);
      } else {
        SkipConstraintName();
        CreateIndexes.push_back(std::make_unique<TCreateIndex>(this));
        TCreateIndex& index = *CreateIndexes.back();
        index.IsAdd = add;
        index.IsRedefine = !add;
        ParseIndexOptions(index);
        ParsePrimaryKeyWords();
        ParseIndexColumns(index);
        ParseCompression(index);
      }
    }
    // Each action after a comma must start with ADD, REDEFINE or DROP again; otherwise the loop
    // ends and the table options are tried.
    if (!p.IsToken(',')) break;
    p.NextToken();
  }
  ParseTableOptions();
  if (p.IsKeyword("NOBACKUP")) {
    NoBackup = true;
    p.NextToken();
  }
  ParseEndOfStatement();
}

void TDataQuery::ParseAlterColumnOptions(TCreateField& field) {
  TExpressionParser& p = Statement->Parser;
  // Unlike the options in CREATE TABLE, each one here also sets a flag. A redefined column that
  // doesn't mention an option can thus be told from one that sets it to an empty or zero value.
  if (p.IsKeyword("AT")) {
    p.NextToken();
    const int64_t n =
        ParseIntegerToken(*this, p, "Integer value expected after AT keyword, instead found '");
    // Clamped, so 40000 becomes 32767 and not a negative position.
    field.Position = static_cast<int16_t>(std::clamp<int64_t>(n, INT16_MIN, INT16_MAX));
  }
  if (p.IsKeyword("DESCRIPTION")) {
    p.NextToken();
    field.Description = ParseValueToken();
    field.DescriptionGiven = true;
  }
  if (p.IsKeyword("NOT")) {
    p.NextToken();
    if (!p.IsKeyword("NULL"))
      RaiseExpected("NULL keyword expected after NOT keyword, instead found '");
    p.NextToken();
    field.Required = field.RequiredGiven = true;
  }
  if (p.IsKeyword("DEFAULT")) {
    p.NextToken();
    field.DefaultValue = ParseValueToken();
    field.DefaultGiven = true;
  }
  if (p.IsKeyword("MIN") || p.IsKeyword("MINIMUM")) {
    p.NextToken();
    field.MinValue = ParseValueToken();
    field.MinGiven = true;
  }
  if (p.IsKeyword("MAX") || p.IsKeyword("MAXIMUM")) {
    p.NextToken();
    field.MaxValue = ParseValueToken();
    field.MaxGiven = true;
  }
  if (p.IsKeyword("CHARCASE")) {
    p.NextToken();
    field.CharCase = ParseCharCase();
    field.CharCaseGiven = true;
  }
}

void TDataQuery::ParseDropTable() {
  TExpressionParser& p = Statement->Parser;
  p.NextToken();
  ParseIfExists();
  ParseTargetTable("Table name expected after DROP TABLE keywords, instead found '");
  ParseEndOfStatement();
}

void TDataQuery::ParseDropIndex() {
  TExpressionParser& p = Statement->Parser;
  const std::string missing = "Table name expected after DROP INDEX keywords, instead found '";
  p.NextToken();
  ParseIfExists();
  if (!p.IsNameToken()) RaiseExpected(missing);
  if (p.IsKeyword("MEMORY")) {
    IntoMemory = true;
    p.NextToken();
    if (!p.IsNameToken()) RaiseExpected(missing);
  }
  // Saved before ParseIndexName moves on, since only the token after the name tells whether it was
  // a path.
  const std::string remembered = Cut(p.GetTokenText());
  std::string prefix;
  ParseIndexName();
  if (p.IsToken('\\')) {
    p.NextToken();
    if (!p.IsNameToken()) RaiseExpected(missing);
    prefix = remembered + "\\";
    ParseIndexName();
  }
  TargetTableName = Cut(prefix + TargetTableName);
  ParseEndOfStatement();
}

void TDataQuery::ParseIndexName() {
  TExpressionParser& p = Statement->Parser;
  p.ContextName = "index name expression";
  TExpTreePtr e(p.ParsePrimary(0));
  if (!e) p.RaiseParseError("Index name expression is empty");
  // Orders.ByDate parses like a column reference: the part before the point is the table and the
  // rest the index. A quoted index name arrives as a constant, so its value is used instead.
  TargetTableName = Cut(e->TableName);
  IndexName = Cut(e->Kind == ekConstant ? e->ValueText() : e->ColumnName);
  p.ContextName = "SQL statement";
}

void TDataQuery::ParseColumnDefinition(TCreateField& field, bool typeRequired) {
  TExpressionParser& p = Statement->Parser;
  p.ContextName = "table column";
  p.MarkStart();
  TExpTreePtr e(p.ParsePrimary(0));
  if (!e) p.RaiseParseError("Table column name is empty");
  TextConstantAsColumn(e.get());
  // Whatever the name was parsed as, the node is made an untyped column. Its DataType can then
  // show below whether ParseDataType found a type.
  e->Kind = ekColumn;
  e->DataType = kdtNone;
  e->SubType = kstNone;
  e->DataSize = 0;
  e->Scale = 0;
  // On a second call for the same field the earlier column becomes the left child of the new one,
  // so the field holds new name over old name. It must be released before the assignment below,
  // which would otherwise free it.
  e->Left = field.Column.release();
  if (e->Left != nullptr) e->Left->Parent = e.get();
  field.Column = std::move(e);
  TExpToken* column = field.Column.get();
  p.ParseDataType(column, 0, !typeRequired);
  // The size is worked out only when a type was written; a column to be dropped or renamed may
  // have none.
  if (column->DataType != kdtNone) {
    TTypeCheckSettings settings;
    settings.ErrorCode = KLUIS_SQLPARSE;
    settings.TableName = TargetTableName;
    settings.ContextName = "table column";
    SetCastTargetSize(settings, column);
  }
  field.SourceText = Cut(p.GetMarkedText());
  p.ContextName = "SQL statement";
}

void TDataQuery::ParseIndexOptions(TCreateIndex& index) {
  TExpressionParser& p = Statement->Parser;
  // The order is UNIQUE, then the direction, then NOCASE. A word out of order stays unread and
  // fails at the keyword the caller expects next.
  if (p.IsKeyword("UNIQUE")) {
    index.Unique = true;
    p.NextToken();
  }
  if (p.IsKeyword("ASC") || p.IsKeyword("ASCENDING")) {
    index.Descending = false;
    p.NextToken();
  } else if (p.IsKeyword("DESC") || p.IsKeyword("DESCENDING")) {
    index.Descending = true;
    p.NextToken();
  }
  if (p.IsKeyword("NOCASE")) {
    index.NoCase = true;
    p.NextToken();
  }
}

void TDataQuery::ParseIndexColumn(TCreateIndex& index) {
  TExpressionParser& p = Statement->Parser;
  p.ContextName = "index column";
  p.MarkStart();
  TExpToken* t = p.ParsePrimary(0);
  if (t == nullptr) p.RaiseParseError("Index column name is empty");
  if (!index.Columns) {
    // The columns form a chain through Left: for (A, B), A is the head and B its left child. The
    // new node is attached before its table name is checked, so the index already owns it if that
    // check raises an error.
    index.Columns.reset(t);
  } else {
    TExpToken* last = index.Columns.get();
    while (last->Left != nullptr)
      last = last->Left;
    last->Left = t;
    t->Parent = last;
  }
  if (!t->TableName.empty())
    p.RaiseParseError("Invalid use of table correlation name '" + t->TableName + "'" +
                      " specified in indexed columns");
  const std::string text = Cut(p.GetMarkedText());
  // Collects the columns as written, joined with a comma: "A, B".
  index.ColumnText = index.ColumnText.empty() ? text : index.ColumnText + ", " + text;
  p.ContextName = "SQL statement";
}

void TDataQuery::ParseIndexColumns(TCreateIndex& index) {
  TExpressionParser& p = Statement->Parser;
  if (!p.IsToken('(')) RaiseExpected("Left parentheses expected, instead found '");
  p.NextToken();
  for (;;) {
    ParseIndexColumn(index);
    if (!p.IsToken(',')) break;
    p.NextToken();
  }
  if (!p.IsToken(')')) RaiseExpected("Right parentheses expected, instead found '");
  p.NextToken();
  // Called once the chain is complete, as the names are built from all of its columns.
  index.BuildColumnNames();
}

void TDataQuery::ParseCompression(TCreateIndex& index) {
  TExpressionParser& p = Statement->Parser;
  // Without the clause the index keeps the compression it was created with.
  if (!p.IsKeyword("COMPRESS")) return;
  p.NextToken();
  if (p.IsKeyword("FULL")) {
    index.Compression = 3;
  } else if (p.IsKeyword("DUPBYTE")) {
    index.Compression = 1;
  } else if (p.IsKeyword("TRAILBYTE")) {
    index.Compression = 2;
  } else if (p.IsKeyword("NONE")) {
    index.Compression = 0;
  } else {
    RaiseExpected(
        "FULL, DUPBYTE, TRAILBYTE, or NONE keyword expected after COMPRESS keyword, instead found "
        "'");
  }
  p.NextToken();
}

std::string TDataQuery::ParseConstantText(const char* context, const char* empty) {
  TExpressionParser& p = Statement->Parser;
  p.ContextName = context;
  p.MarkStart();
  // A sum rather than a single token, so the text may be put together from several constants.
  TExpTreePtr e(p.ParseSum(0));
  if (!e) p.RaiseParseError(empty);
  TTypeCheckSettings settings;
  settings.ErrorCode = KLUIS_SQLPARSE;
  settings.ContextName = context;
  // Types are checked before the evaluation, which works on the checked tree.
  CheckExpressionTypes(settings, nullptr, e.get());
  TExpTreePtr v(EvaluateConstant(e.get()));
  // A null result gives an empty text. A result that isn't a string is replaced by the text of the
  // parsed token, so a number stays as it was written.
  std::string text = v->IsNull ? std::string() : v->ValueText();
  if (v->DataType != kdtString && !v->IsNull) text = e->Text;
  p.ContextName = "SQL statement";
  return Cut(text);
}

void TDataQuery::ParseTableOptions() {
  TExpressionParser& p = Statement->Parser;
  // Serves CREATE TABLE and ALTER TABLE. The order is TEXT INDEX, DESCRIPTION, BLOB BLOCK SIZE,
  // LANGUAGE, ENCRYPTED, USER versions, LAST AUTOINC; each may be left out.
  if (p.IsKeyword("TEXT")) {
    p.NextToken();
    if (!p.IsKeyword("INDEX"))
      RaiseExpected("INDEX keyword expected after TEXT keyword, instead found '");
    p.NextToken();
    TextIndex = std::make_unique<TCreateIndex>(this);
    if (!p.IsToken('('))
      RaiseExpected("Left parentheses expected after TEXTINDEX keyword, instead found '");
    p.NextToken();
    for (;;) {
      // The text index uses the same column chain as an ordinary index, so the rule against table
      // names in columns holds here too.
      ParseIndexColumn(*TextIndex);
      if (!p.IsToken(',')) break;
      p.NextToken();
    }
    if (!p.IsToken(')'))
      RaiseExpected("Right parentheses expected after TEXT INDEX clause, instead found '");
    p.NextToken();
    TextIndex->BuildColumnNames();
    // Stop words, space characters and include characters are read only after a TEXT INDEX clause
    // and in this order.
    if (p.IsKeyword("STOP")) {
      p.NextToken();
      if (!p.IsKeyword("WORDS"))
        RaiseExpected("WORDS keyword expected after STOP keyword, instead found '");
      p.NextToken();
      StopWords = kluis::SplitAtBlanks(ParseConstantText("stop words", "Stop words are empty"));
      StopWordsGiven = true;
    }
    if (p.IsKeyword("SPACE")) {
      p.NextToken();
      if (!p.IsKeyword("CHARS"))
        RaiseExpected("CHARS keyword expected after SPACE keyword, instead found '");
      p.NextToken();
      SpaceChars = TextToCharSet(ParseConstantText("character set", "Character set is empty"));
    }
    if (p.IsKeyword("INCLUDE")) {
      p.NextToken();
      if (!p.IsKeyword("CHARS"))
        RaiseExpected("CHARS keyword expected after INCLUDE keyword, instead found '");
      p.NextToken();
      IncludeChars = TextToCharSet(ParseConstantText("character set", "Character set is empty"));
    }
  }
  if (p.IsKeyword("DESCRIPTION")) {
    p.NextToken();
    Description = ParseValueToken();
    DescriptionGiven = true;
  }
  if (p.IsKeyword("BLOB")) {
    p.NextToken();
    if (!p.IsKeyword("BLOCK"))
      RaiseExpected("BLOCK keyword expected after BLOB keyword, instead found '");
    p.NextToken();
    if (!p.IsKeyword("SIZE"))
      RaiseExpected("SIZE keyword expected after BLOCK keyword, instead found '");
    p.NextToken();
    const int64_t n =
        ParseIntegerToken(*this, p, "Integer value expected after SIZE keyword, instead found '");
    // Keeps the low 16 bits instead of clamping: 4096 stays 4096, and 65537 is stored as 1. The
    // user versions below do the same.
    BlobBlockSize = static_cast<uint16_t>(n & 0xFFFF);
    BlobBlockSizeGiven = true;
  }
  ParseLanguage();
  ParseEncryption();
  // Up to two version clauses, major and minor in either order. If the same one is written twice,
  // the second value replaces the first.
  for (int i = 0; i < 2 && p.IsKeyword("USER"); ++i) {
    p.NextToken();
    const bool major = p.IsKeyword("MAJOR");
    if (!major && !p.IsKeyword("MINOR"))
      RaiseExpected("MAJOR or MINOR keyword expected after USER keyword, instead found '");
    p.NextToken();
    if (!p.IsKeyword("VERSION"))
      RaiseExpected(std::string("VERSION keyword expected after ") + (major ? "MAJOR" : "MINOR") +
                    " keyword, instead found '");
    p.NextToken();
    const int64_t n = ParseIntegerToken(
        *this, p, "Integer value expected after VERSION keyword, instead found '");
    if (major) {
      UserMajorVersion = static_cast<uint16_t>(n & 0xFFFF);
      UserMajorVersionGiven = true;
    } else {
      UserMinorVersion = static_cast<uint16_t>(n & 0xFFFF);
      UserMinorVersionGiven = true;
    }
  }
  if (p.IsKeyword("LAST")) {
    p.NextToken();
    if (!p.IsKeyword("AUTOINC"))
      RaiseExpected("AUTOINC keyword expected after LAST keyword, instead found '");
    p.NextToken();
    p.ContextName = "next auto-increment number";
    p.MarkStart();
    // ParseUnary lets the number carry a sign, which isn't part of the integer constant itself.
    TExpTreePtr e(p.ParseUnary(0));
    if (!e) p.RaiseParseError("Next auto-increment number is empty");
    const TExpToken* c = e.get();
    // The sign is noted before c steps down to the operand. Only one sign is taken off, so with
    // two of them c is still an operator and is refused below.
    const bool negate = c->Kind == ekUnaryOperator && c->OpCode == eoNegate;
    if (c->Kind == ekUnaryOperator && (c->OpCode == eoNegate || c->OpCode == eoUnaryPlus))
      c = c->Left;
    if (c == nullptr || c->Kind != ekConstant || c->DataType != kdtInteger || c->IsParameter)
      p.RaiseParseError("Integer constant expected after AUTOINC keyword, instead found '" +
                        (c != nullptr ? c->Text : e->Text) + "'");
    LastAutoInc = negate ? -c->ValueI32() : c->ValueI32();
    p.ContextName = "SQL statement";
  }
}
