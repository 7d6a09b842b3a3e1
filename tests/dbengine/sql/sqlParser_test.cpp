// The statement parser: what each clause records in the statement model (no
// tables are opened: only the parse runs).
#include <gtest/gtest.h>

#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlStatement.h"
#include "dbengine/sql/sqlTestDb.h"
#include "kluis/kluisError.h"

namespace sqlparser_test {

// Parses one statement at a time and checks the model it leaves, or the text of the error it
// raises. Parse puts a new TQueryStatement in statement_ and returns its main query; ParseError
// runs the same path and turns the exception into text. A later call of either replaces the
// statement, so a reference from Parse holds only until the next call, and checks through
// statement_ concern the latest parse. Names such as t or u need no table behind them.
class SqlParser : public testing::Test {
 protected:
  TDataQuery& Parse(const std::string& sql) {
    statement_ = std::make_unique<TQueryStatement>(db_.db);
    statement_->Parser.ContextName = "SQL statement";
    // The order matters: NextToken reads the first token of the text just set, and ParseStatement
    // starts from that current token.
    statement_->Parser.SetText(sql);
    statement_->Parser.NextToken();
    statement_->MainQuery->ParseStatement(false, false, nullptr);
    return *statement_->MainQuery;
  }
  // An empty string means the parse succeeded, so a check against a message then fails. Only
  // EKluisEngineError is caught; another exception reaches the test framework.
  std::string ParseError(const std::string& sql) {
    try {
      Parse(sql);
    } catch (const EKluisEngineError& e) {
      return e.ErrorText;
    }
    return std::string();
  }
  // Declared before statement_, which is built on db_.db: members are destroyed in reverse order,
  // so the statement goes before its database.
  TSqlTestDb db_;
  std::unique_ptr<TQueryStatement> statement_;
};

TEST_F(SqlParser, SelectListItems) {
  EXPECT_TRUE(Parse("SELECT * FROM t").SelectAll);
  // A star counts as SelectAll only when it stands alone; with a second item the flag stays off.
  EXPECT_FALSE(Parse("SELECT *, a FROM t").SelectAll);
  struct TCase {
    const char* sql;
    const char* column;
    const char* alias;
    uint8_t aggregate;
    bool expression;
  };
  // An alias keeps only the part after its dot, so "x.y" gives "y". COUNT(*) records "*" as its
  // column, while SUM(a + b) has an empty column name and is marked as an expression beside its
  // aggregate.
  const TCase cases[] = {
      {"SELECT a b FROM t", "a", "b", akNone, false},
      {"SELECT a 'Total' FROM t", "a", "Total", akNone, false},
      {"SELECT a AS x.y FROM t", "a", "y", akNone, false},
      {"SELECT t.a FROM t", "a", "a", akNone, false},
      {"SELECT COUNT(*) FROM t", "*", "", akCount, false},
      {"SELECT SUM(a + b) FROM t", "", "", akSum, true},
      {"SELECT RUNSUM(a) FROM t", "a", "", akRunSum, false},
      {"SELECT a * 2 AS d FROM t", "", "d", akNone, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.sql);
    const TDataQuery& q = Parse(c.sql);
    // ASSERT rather than EXPECT, since the next line reads element 0.
    ASSERT_EQ(q.ResultColumns.size(), 1u);
    const TResultField& f = *q.ResultColumns[0];
    EXPECT_EQ(f.ColumnName, c.column);
    EXPECT_EQ(f.Alias, c.alias);
    EXPECT_EQ(f.Aggregate, c.aggregate);
    EXPECT_EQ(f.IsExpression, c.expression);
    EXPECT_EQ(q.HasExpressionColumns, c.expression);
  }
  // The expression text includes the aggregate around it, not just its argument.
  EXPECT_EQ(Parse("SELECT SUM(a + b) FROM t").ResultColumns[0]->ExpressionText, "SUM(a + b)");
  EXPECT_TRUE(Parse("SELECT AVG(a) FROM t").HasAverage);
}

TEST_F(SqlParser, SourceTablesAndJoins) {
  // Numbers follow the text: a is 1, b 2, c 3 and d 4. Moving d to the front therefore puts a at
  // index 1, still with number 1.
  const TDataQuery& q = Parse("SELECT * FROM a, b JOIN c ON b.x = c.x RIGHT JOIN d ON c.y = d.y");
  ASSERT_EQ(q.SourceTables.size(), 4u);
  // The RIGHT JOIN table stands first and keeps its number.
  EXPECT_EQ(q.SourceTables[0]->TableName, "d");
  EXPECT_EQ(q.SourceTables[0]->TableNumber, 4);
  EXPECT_EQ(q.SourceTables[1]->TableNumber, 1);
  EXPECT_TRUE(q.MultiTable);
  EXPECT_TRUE(q.HasCondition);
  // The ON conditions join the WHERE in one tree; each comparison of two
  // columns carries the kind of its join.
  EXPECT_EQ(q.Condition->OpCode, eoAnd);
  EXPECT_EQ(q.Condition->Left->JoinRole, jkInner);
  EXPECT_EQ(q.Condition->Right->JoinRole, jkRightOuter);

  // FULL is no join word right after a table name: it becomes the correlation name of a, and a
  // plain JOIN follows.
  const TDataQuery& full = Parse("SELECT * FROM a FULL JOIN b ON a.x = b.x");
  EXPECT_EQ(full.SourceTables[0]->CorrelationName, "FULL");
  // Brackets or quotes let a reserved word serve as a correlation name.
  EXPECT_EQ(Parse("SELECT * FROM t [WHERE]").SourceTables[0]->CorrelationName, "WHERE");
  EXPECT_EQ(Parse("SELECT * FROM t 'ORDER'").SourceTables[0]->CorrelationName, "ORDER");
  const TDataQuery& nested = Parse("SELECT * FROM (a JOIN b ON a.x = b.x) JOIN c ON b.y = c.y");
  EXPECT_EQ(nested.SourceTables.size(), 3u);
  // Parentheses in FROM must hold a join; around a single table the parse stops at the closing
  // one.
  EXPECT_EQ(ParseError("SELECT * FROM (a)"), "End of SELECT statement expected, instead found ')'");
  EXPECT_EQ(ParseError("SELECT * FROM ((a JOIN b ON a.x = b.x) JOIN c ON b.y = c.y)"),
            "Mismatched join parentheses");
  // The C++ escape makes this x\y.dat in the SQL. The part before the backslash is the database,
  // the extension is dropped, and without an alias the table name serves as correlation name.
  const TDataQuery& m = Parse("SELECT * FROM MEMORY m, 'x\\y.dat'");
  EXPECT_EQ(m.SourceTables[0]->DatabaseName, "Memory");
  EXPECT_EQ(m.SourceTables[1]->DatabaseName, "x");
  EXPECT_EQ(m.SourceTables[1]->TableName, "y");
  EXPECT_EQ(m.SourceTables[1]->CorrelationName, "y");
}

TEST_F(SqlParser, ClausesAndOptions) {
  const TDataQuery& q = Parse(
      "SELECT DISTINCT a, COUNT(*) FROM t WHERE a > ? GROUP BY 1, t.a HAVING SUM(a) > 1 "
      "ORDER BY a DESC, 2 ASC NOCASE TOP 5 WITH LOCKS LANGUAGE 'ANSI Standard' "
      "ENCRYPTED WITH '' NOJOINOPTIMIZE;");
  EXPECT_TRUE(q.Distinct);
  EXPECT_EQ(statement_->Parameters.size(), 1u);
  ASSERT_EQ(q.GroupBy.size(), 2u);
  EXPECT_EQ(q.GroupBy[0]->ColumnNumber, 1);
  EXPECT_EQ(q.GroupBy[1]->CorrelationName, "t");
  EXPECT_TRUE(q.HavingGiven);
  ASSERT_EQ(q.OrderBy.size(), 2u);
  EXPECT_TRUE(q.OrderBy[0]->Descending);
  EXPECT_EQ(q.OrderBy[1]->ColumnNumber, 2);
  EXPECT_FALSE(q.OrderBy[1]->Descending);
  // NOCASE is one flag for the whole ORDER BY, though it is written after the second column.
  EXPECT_TRUE(q.OrderByNoCase);
  EXPECT_EQ(q.TopCount, 5);
  EXPECT_TRUE(q.WithLocks);
  EXPECT_TRUE(q.LanguageGiven);
  EXPECT_TRUE(q.EncryptionGiven);
  EXPECT_FALSE(q.Encrypted);
  EXPECT_TRUE(q.NoJoinOptimize);
  EXPECT_TRUE(statement_->Parser.IsToken(tkEnd));

  const TDataQuery& u =
      Parse("SELECT a FROM t UNION ALL SELECT b FROM u UNION (SELECT c FROM v) ORDER BY 1 TOP 2");
  ASSERT_NE(u.NextUnion, nullptr);
  EXPECT_TRUE(u.HasUnion);
  // UnionAll sits on the query before the operator: the first is followed by UNION ALL, the second
  // by plain UNION.
  EXPECT_TRUE(u.UnionAll);
  EXPECT_FALSE(u.NextUnion->UnionAll);
  EXPECT_TRUE(u.NextUnion->NextUnion->Parenthesized);
  // The ORDER BY and TOP after the last member belong to the first query.
  EXPECT_EQ(u.OrderBy.size(), 1u);
  EXPECT_EQ(u.TopCount, 2);
  EXPECT_EQ(statement_->Queries.size(), 3u);

  const TDataQuery& s =
      Parse("SELECT a FROM t WHERE a IN (SELECT b FROM u) OR a NOT IN (SELECT c FROM v)");
  // The main query and its two sub-selects share one list, with the first sub-select at index 1.
  EXPECT_EQ(statement_->Queries.size(), 3u);
  EXPECT_TRUE(statement_->Queries[1]->IsSubQuery);
  EXPECT_TRUE(statement_->Queries[1]->RequestLive);
  (void)s;
  EXPECT_EQ(ParseError("SELECT a FROM t WHERE a IN (SELECT b INTO x FROM u)"),
            "The INTO clause can only be used with the master query");
  // The same IN form is accepted in WHERE above; here it stands in an ON condition.
  EXPECT_EQ(ParseError("SELECT a FROM t JOIN u ON a IN (SELECT b FROM v)"),
            "Sub-select queries are not allowed in WHERE or JOIN clause");
  EXPECT_EQ(ParseError("SELECT a FROM t GROUP BY +"),
            "Column name or column number expected in GROUP BY clause, instead found '+'");
  // The word after ENCRYPTED may be the password.
  EXPECT_EQ(ParseError("SELECT a FROM t ENCRYPTED x"),
            "WITH keyword expected after ENCRYPTED keyword, instead found '********'");
  // The LANGUAGE clause is valid, so the error comes from the sort constant alone.
  EXPECT_EQ(ParseError("SELECT a FROM t LANGUAGE 'ANSI Standard' SORT 'Nope'"),
            "Invalid sort constant 'Nope' specified after SORT keyword");
  EXPECT_EQ(ParseError("SELECT FROM t"), "Source column expression is empty");
  EXPECT_EQ(ParseError("SELECT a INTO , FROM t"),
            "Result table name expected in INTO clause, instead found ','");
}

// The inner blocks end each reference before a later Parse replaces the statement it points into.
TEST_F(SqlParser, ChangeAndTableStatementsModel) {
  {
    const TDataQuery& q = Parse("INSERT INTO t (a, 'b c') VALUES (?, ?) NOAUTOINC");
    ASSERT_EQ(q.UpdateColumns.size(), 2u);
    EXPECT_EQ(q.UpdateColumns[1]->ColumnName, "b c");
    EXPECT_EQ(q.UpdateValues.size(), 2u);
    EXPECT_EQ(statement_->Parameters.size(), 2u);
    EXPECT_TRUE(q.NoAutoInc);
  }
  {
    // Without a column list, a single "*" column stands for it, and the word after the table is
    // its correlation name.
    const TDataQuery& q = Parse("INSERT INTO t x VALUES (1)");
    EXPECT_EQ(q.SourceTables.front()->CorrelationName, "x");
    EXPECT_EQ(q.UpdateColumns.front()->ColumnName, "*");
  }
  EXPECT_TRUE(Parse("INSERT INTO t (SELECT * FROM s)").InsertFromSelect);
  // At the end of the text the token found is empty, hence the '' in the message.
  EXPECT_EQ(ParseError("INSERT INTO t (SELECT * FROM s"),
            "Right parentheses expected after SELECT statement, instead found ''");
  EXPECT_EQ(Parse("UPDATE t SET a = 1 COMMIT INTERVAL 100 FLUSH").CommitInterval, 100);
  // The table is t both times; the correlation names x and y make them differ.
  EXPECT_EQ(ParseError("UPDATE t x SET a = 1 FROM t y"),
            "The first source table specified in FROM clause must match the table being updated "
            "in the UPDATE statement");
  {
    // Each comma-separated change becomes one entry of CreateColumns, in the order written.
    // REDEFINE d e keeps the old name in ColumnName and the new one in NewName.
    const TDataQuery& q = Parse("ALTER TABLE t ADD c INTEGER AT 2, REDEFINE d e CHAR(10), DROP f");
    ASSERT_EQ(q.CreateColumns.size(), 3u);
    EXPECT_TRUE(q.CreateColumns[0]->IsAdd);
    EXPECT_EQ(q.CreateColumns[0]->Position, 2);
    EXPECT_TRUE(q.CreateColumns[1]->IsRedefine);
    EXPECT_EQ(q.CreateColumns[1]->ColumnName, "d");
    EXPECT_EQ(q.CreateColumns[1]->NewName, "e");
    EXPECT_EQ(q.CreateColumns[1]->Size, 10);
    EXPECT_TRUE(q.CreateColumns[2]->IsDrop);
  }
  {
    // Dropping the primary key is recorded as an index drop without column names.
    const TDataQuery& q = Parse("ALTER TABLE t DROP PRIMARY KEY");
    ASSERT_EQ(q.CreateIndexes.size(), 1u);
    EXPECT_TRUE(q.CreateIndexes[0]->IsDrop);
    EXPECT_TRUE(q.CreateIndexes[0]->ColumnNames.empty());
  }
  {
    // The name splits at the dot before the index; the database prefix stays in TargetTableName,
    // unlike in a FROM clause.
    const TDataQuery& q = Parse("DROP INDEX d\\t.i");
    EXPECT_EQ(q.TargetTableName, "d\\t");
    EXPECT_EQ(q.IndexName, "i");
    // This parse replaces the statement behind q, so the checks on q come first.
    EXPECT_EQ(Parse("DROP INDEX IF EXISTS t.i").TargetTableName, "t");
  }
  EXPECT_EQ(Parse("CREATE TABLE t (a INTEGER LAST AUTOINC -5)").LastAutoInc, -5);
  {
    const TDataQuery& q = Parse("CREATE UNIQUE NOCASE INDEX i ON t (a, b) COMPRESS FULL");
    const TCreateIndex& i = *q.CreateIndexes.front();
    EXPECT_TRUE(i.Unique && i.NoCase);
    EXPECT_EQ(i.Compression, 3);
    EXPECT_EQ(i.ColumnNames, (std::vector<std::string>{"a", "b"}));
  }
  EXPECT_TRUE(Parse("COMMIT WORK FLUSH").CommitFlush);
  EXPECT_EQ(Parse("ROLLBACK WORK").Kind, qkRollback);
  EXPECT_EQ(Parse("START TRANSACTION;").Kind, qkStartTransaction);
}

}  // namespace sqlparser_test
