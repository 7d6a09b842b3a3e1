// The engine's SELECTs against SQLite's: queries generated from a seed over
// small tables without NULLs (comparisons, BETWEEN, IN lists and IN
// sub-selects, AND, OR and NOT, ORDER BY, GROUP BY with the aggregates,
// DISTINCT, joins of two to four tables in every FROM order, LEFT JOIN, UNION
// and UNION ALL) run on both and compared as sorted rows; then generated
// UPDATE, DELETE and INSERT statements (conditions as above, sub-selects on
// the table being changed, UPDATE and DELETE through a join), each followed
// by the changed table's rows and the count of rows changed. Every statement
// also runs on a copy of the engine's database without indexes, whose rows
// must be the same: a query's rows never depend on an index. CI runs a fixed
// seed; ZYL_DIFFERENTIAL_SEED and ZYL_DIFFERENTIAL_QUERIES pick others.
//
// Where the dialect's own rules give other rows or an error, the generator
// leaves the form out or SQLite is given the dialect's meaning; all of them
// are listed here, and everything else must agree:
// - '/' between whole numbers gives a FLOAT quotient: no '/' is generated.
// - A UNION chain groups from its end (A UNION ALL B UNION C is A UNION ALL
//   (B UNION C)): SQLite is given that grouping for a mixed chain.
// - Join conditions are planned in the order written: one that joins two
//   tables neither of which is reached yet from the first table of FROM may
//   make a third the target of two joins, which is refused. Each generated
//   join condition joins a table that an earlier condition joined (or one
//   that none did yet) to a new one, in either operand order; other
//   comparisons of two tables stand under OR or NOT, where they are tested on
//   each joined row.
// - Each operand of a comparison reads one table at most (a comparison of
//   two tables is a join condition, whose operands may not mix tables).
// - A text that names a column stands for that column where no column
//   stands beside it: texts that name columns are compared with a column
//   only (on either side), where they are texts in both dialects.
// - The members of a UNION have the same column types (the rows are copied
//   into the first member's columns as they are); GROUP BY and ORDER BY name
//   result columns; the aggregates of HAVING stand in the select list, and
//   HAVING takes no COUNT(*); a NULL literal, two signs or two NOTs in a row
//   are not written.
// - A row that a LEFT JOIN leaves NULL compares by the dialect's NULL rules
//   (two-valued: NULL <> 1 holds, and a NULL text compares as the empty
//   one), and a condition of JOIN ON on the first table filters that table:
//   compared with SQLite, the joined table's columns are tested only by =, <,
//   >, <=, >=, BETWEEN and IN on numbers and = on texts, without NOT, and ON
//   names the joined table only. A LEFT JOIN followed by an inner join makes
//   the rows the outer join left NULL NULL behind it too, where SQLite drops
//   them: such queries are compared between the two engine databases only.
// - UPDATE and DELETE through a join are written UPDATE t SET ... FROM t JOIN
//   u ON ... and DELETE FROM t, u WHERE ...; SQLite is given UPDATE ... FROM
//   and DELETE ... WHERE EXISTS. The dialect sets a target row once for each
//   joined row, SQLite once: their SET values are constants or columns the
//   statement leaves alone. A join does not read the target table twice.
// - SQLite (3.40) reads an IN sub-select on the table being changed while
//   the change goes on, where an index answers it or it stands under OR, so
//   rows changed already count: its rows to change are found by a SELECT
//   first and then changed by rowid, which gives the rows the table held
//   when the statement began.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "dbengine/sql/sqlTestDb.h"
#include "kluis/kluisError.h"

namespace sqldifferential_test {

constexpr unsigned kCiSeed = 20240611;
constexpr int kCiQueries = 400;
constexpr int kCiChanges = 300;

// A value as both engines' rows are compared: a number to nine significant
// digits (so an INTEGER 3 and a FLOAT 3.0 agree, and so do the last digits of
// an average), anything else as it is.
std::string Normal(const std::string& text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return text;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9g", v == 0 ? 0.0 : v);
  return buffer;
}

using TRows = std::vector<std::string>;

std::string RowText(const std::vector<std::string>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i)
    line += (i ? "|" : "") + Normal(values[i]);
  return line;
}

class TSqlite {
 public:
  TSqlite() { sqlite3_open(":memory:", &db_); }
  ~TSqlite() { sqlite3_close(db_); }
  TSqlite(const TSqlite&) = delete;
  TSqlite& operator=(const TSqlite&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error != nullptr ? error : "?";
      sqlite3_free(error);
      throw std::runtime_error("SQLite: " + message + " in " + sql);
    }
  }

  // The rows the last change statement changed.
  int Changes() { return sqlite3_changes(db_); }

  TRows Query(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_) + " in " + sql);
    TRows rows;
    int step;
    while ((step = sqlite3_step(s)) == SQLITE_ROW) {
      std::vector<std::string> values;
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const unsigned char* text = sqlite3_column_text(s, c);
        values.push_back(sqlite3_column_type(s, c) == SQLITE_NULL
                             ? "NULL"
                             : std::string(reinterpret_cast<const char*>(text)));
      }
      rows.push_back(RowText(values));
    }
    sqlite3_finalize(s);
    if (step != SQLITE_DONE)
      throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
    std::sort(rows.begin(), rows.end());
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

TRows EngineRows(TSqlTestDb& db, const std::string& sql) {
  TRows rows;
  for (const auto& row : db.Query(sql).rows)
    rows.push_back(RowText(row));
  std::sort(rows.begin(), rows.end());
  return rows;
}

struct TColumn {
  std::string name;
  char type;  // 'I' INTEGER, 'R' FLOAT, 'T' text
};

struct TTable {
  std::string name;
  std::vector<TColumn> columns;
};

// Four tables t1..t4 with the columns aN, bN (INTEGER), cN (FLOAT) and dN
// (text); names differ between tables, so no column needs its table named.
std::vector<TTable> Tables() {
  std::vector<TTable> tables;
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    tables.push_back({"t" + n, {{"a" + n, 'I'}, {"b" + n, 'I'}, {"c" + n, 'R'}, {"d" + n, 'T'}}});
  }
  return tables;
}

const char* const kTexts[] = {"ab", "b", "ba", "c", "cd", "d"};

// The databases compared: the engine's with indexes, the engine's without
// (the same tables and rows) and SQLite's.
struct TPeers {
  TSqlTestDb indexed;
  TSqlTestDb plain;
  TSqlite lite;
};

// A row of a table's values, from the seed.
std::string RandomValues(std::mt19937& rng, const TTable& t) {
  std::string values;
  for (const TColumn& c : t.columns) {
    std::string v;
    if (c.type == 'I') v = std::to_string(static_cast<int>(rng() % 7));
    if (c.type == 'R') v = std::to_string(static_cast<int>(rng() % 9) - 2) + ".25";
    if (c.type == 'T') v = std::string("'") + kTexts[rng() % 6] + "'";
    values += (values.empty() ? "" : ", ") + v;
  }
  return values;
}

// The same tables and rows in the three databases, the indexes in SQLite's
// and the indexed engine's; the rows come from the seed too.
void Fill(std::mt19937& rng, const std::vector<TTable>& tables, TPeers& peers) {
  for (const TTable& t : tables) {
    std::string engineColumns, liteColumns;
    for (const TColumn& c : t.columns) {
      const char* engineType = c.type == 'I' ? "INTEGER" : c.type == 'R' ? "FLOAT" : "VARCHAR(10)";
      const char* liteType = c.type == 'I' ? "INTEGER" : c.type == 'R' ? "REAL" : "TEXT";
      engineColumns += (engineColumns.empty() ? "" : ", ") + c.name + " " + engineType;
      liteColumns += (liteColumns.empty() ? "" : ", ") + c.name + " " + liteType;
    }
    peers.indexed.Query("CREATE TABLE " + t.name + " (" + engineColumns + ")");
    peers.plain.Query("CREATE TABLE " + t.name + " (" + engineColumns + ")");
    peers.lite.Exec("CREATE TABLE " + t.name + " (" + liteColumns + ")");
    const int rows = 4 + static_cast<int>(rng() % 8);
    for (int r = 0; r < rows; ++r) {
      const std::string insert = "INSERT INTO " + t.name + " VALUES (" + RandomValues(rng, t) + ")";
      peers.indexed.Query(insert);
      peers.plain.Query(insert);
      peers.lite.Exec(insert);
    }
    // Indexes on some columns, so that plans through an index meet scans.
    if (t.name != "t4") {
      const std::string column = t.columns[t.name == "t2" ? 1 : 0].name;
      const std::string index =
          "CREATE INDEX " + t.name + "_" + column + " ON " + t.name + " (" + column + ")";
      peers.indexed.Query(index);
      peers.lite.Exec(index);
    }
  }
}

struct TQuery {
  std::string engine;
  std::string sqlite;      // the same query in SQLite's spelling of the dialect's meaning
  bool withSqlite = true;  // false: the two engine databases are compared only
  // A change: the SELECT of the rowids of the target's rows it changes (empty
  // for an INSERT, whose sqlite is the whole statement), and the table.
  std::string sqliteRows;
  std::string target;
};

class TGenerator {
 public:
  TGenerator(unsigned seed, const std::vector<TTable>& tables) : rng_(seed), tables_(tables) {}

  TQuery Next() {
    switch (Pick(11)) {
      case 0:
      case 1:
      case 2:
        return Same(Plain(RandomTables(1)));
      case 3:
        return Same(Aggregate(RandomTables(1), false));
      case 4:
        return Same(Aggregate(RandomTables(1), true));
      case 5:
      case 6:
        return Same(Plain(RandomTables(2 + Pick(3))));
      case 7:
        return Same(Aggregate(RandomTables(2 + Pick(2)), Pick(2) == 0));
      case 8:
        return LeftJoin();
      default:
        return Union();
    }
  }

  // A change of one table: UPDATE, DELETE (either through a join now and
  // then) or INSERT. For SQLite, sqlite is the change without its
  // condition, made of the rows sqliteRows finds.
  TQuery Change() {
    const TTable& t = *RandomTables(1)[0];
    const int kind = Pick(20);
    TQuery q;
    q.target = t.name;
    if (kind < 2) {
      q.engine = q.sqlite = "INSERT INTO " + t.name + " VALUES (" + Values(t) + ")";
      return q;
    }
    if (kind < 4) return JoinedChange(t, kind == 2);
    std::string where;
    if (Chance(90)) where = " WHERE " + ChangeCondition(t);
    q.sqliteRows = "SELECT rowid FROM " + t.name + where;
    if (kind < 9) {
      q.sqlite = "DELETE FROM " + t.name;
    } else {
      std::string set;
      for (int i = 0, n = 1 + Pick(2); i < n; ++i) {
        const TColumn& c = t.columns[static_cast<size_t>(Pick(static_cast<int>(t.columns.size())))];
        if (set.find(c.name + " =") != std::string::npos) continue;
        set += (set.empty() ? "" : ", ") + c.name + " = " + NewValue(t, c);
      }
      q.sqlite = "UPDATE " + t.name + " SET " + set;
    }
    q.engine = q.sqlite + where;
    return q;
  }

 private:
  std::mt19937 rng_;
  const std::vector<TTable>& tables_;

  int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }
  static TQuery Same(const std::string& sql) { return {sql, sql, true, {}, {}}; }

  // n different tables in a random order: the FROM order.
  std::vector<const TTable*> RandomTables(int n) {
    std::vector<const TTable*> all;
    for (const TTable& t : tables_)
      all.push_back(&t);
    std::shuffle(all.begin(), all.end(), rng_);
    all.resize(static_cast<size_t>(n));
    return all;
  }

  const TColumn& ColumnOf(const TTable& t, char type) {
    std::vector<const TColumn*> fit;
    for (const TColumn& c : t.columns)
      if (c.type == type) fit.push_back(&c);
    return *fit[static_cast<size_t>(Pick(static_cast<int>(fit.size())))];
  }

  std::string Name(const TTable& t, const TColumn& c, bool qualify) {
    return qualify && Chance(50) ? t.name + "." + c.name : c.name;
  }

  std::string Constant(char type) {
    if (type == 'I') return std::to_string(Pick(9) - 1);
    if (type == 'R') return std::to_string(Pick(9) - 2) + (Chance(50) ? ".25" : ".5");
    return std::string("'") + kTexts[Pick(6)] + "'";
  }

  // A number-valued expression over one of the tables: a column, or a column
  // with a constant or another column of its table added, subtracted or
  // multiplied.
  std::string NumberExpression(const std::vector<const TTable*>& scope, char type, bool qualify) {
    const TTable& t = *scope[static_cast<size_t>(Pick(static_cast<int>(scope.size())))];
    const std::string column = Name(t, ColumnOf(t, type), qualify);
    switch (Pick(5)) {
      case 0:
        return column + " + " + Constant('I');
      case 1:
        return column + " * " + std::to_string(Pick(3) + 1);
      case 2:
        return column + " - " + Name(t, ColumnOf(t, 'I'), qualify);
      default:
        return column;
    }
  }

  std::string Comparison() {
    static const char* const kOperators[] = {"=", "<>", "<", ">", "<=", ">="};
    return kOperators[Pick(6)];
  }

  // A condition on the tables of scope. A comparison of two tables is a join
  // condition unless an OR or a NOT stands above it (across is set there).
  std::string Condition(const std::vector<const TTable*>& scope, bool qualify, int depth,
                        bool across = false) {
    const int kind = Pick(depth > 1 ? 7 : 10);
    if (kind >= 7) {
      const bool under = across || kind != 7;
      const std::string a = Condition(scope, qualify, depth + 1, under);
      const std::string b = Condition(scope, qualify, depth + 1, under);
      if (kind == 7) return "(" + a + " AND " + b + ")";
      if (kind == 8) return "(" + a + " OR " + b + ")";
      return "NOT (" + a + ")";
    }
    const TTable& t = *scope[static_cast<size_t>(Pick(static_cast<int>(scope.size())))];
    const char type = "IIIRT"[Pick(5)];
    const std::string column = Name(t, ColumnOf(t, type), qualify);
    switch (kind) {
      case 0:
        if (type == 'T') return TextComparison(scope, column);
        return column + " " + Comparison() + " " + Constant(type);
      case 1: {
        if (type == 'T') return TextComparison(scope, column);
        const std::vector<const TTable*> one = {&t};
        const std::vector<const TTable*>& right = across ? scope : one;
        return NumberExpression(one, 'I', qualify) + " " + Comparison() + " " +
               NumberExpression(right, type, qualify);
      }
      case 2: {
        std::string low = Constant(type), high = Constant(type);
        return column + (Chance(30) ? " NOT" : "") + " BETWEEN " + low + " AND " + high;
      }
      case 3:
      case 4: {
        std::string list;
        for (int i = 0, n = 1 + Pick(4); i < n; ++i)
          list += (i ? ", " : "") + Constant(type);
        return column + (Chance(30) ? " NOT" : "") + " IN (" + list + ")";
      }
      default: {
        const TTable& inner = tables_[static_cast<size_t>(Pick(static_cast<int>(tables_.size())))];
        std::string sub = "SELECT " + ColumnOf(inner, type).name + " FROM " + inner.name;
        if (Chance(60)) sub += " WHERE " + Condition({&inner}, false, 2);
        return column + (Chance(30) ? " NOT" : "") + " IN (" + sub + ")";
      }
    }
  }

  // A text column compared with a text, on either side. The text is often
  // the name of a column, mostly of a table of the FROM list (scope): beside
  // a column it is the text all the same.
  std::string TextComparison(const std::vector<const TTable*>& scope, const std::string& column) {
    std::string text = Constant('T');
    if (Chance(50)) {
      const TTable& named =
          Chance(70) ? *scope[static_cast<size_t>(Pick(static_cast<int>(scope.size())))]
                     : tables_[static_cast<size_t>(Pick(static_cast<int>(tables_.size())))];
      text = "'" + named.columns[static_cast<size_t>(Pick(4))].name + "'";
    }
    const std::string op = Comparison();
    return Chance(30) ? text + " " + op + " " + column : column + " " + op + " " + text;
  }

  // FROM and the join conditions. The conditions are made one table at a
  // time (in an order of their own): a table either starts a group of its
  // own, joined to the others by no condition (every combination of rows), or
  // is joined to a table made before it, its operands in either order.
  // Written as a FROM list with WHERE conditions or, when every table is
  // joined, as JOIN ... ON in the order made.
  std::string From(const std::vector<const TTable*>& tables, std::string& joinConditions) {
    if (tables.size() == 1) return tables[0]->name;
    std::vector<const TTable*> order = tables;
    std::shuffle(order.begin(), order.end(), rng_);
    const bool crossed = Chance(30);
    const bool joinSyntax = !crossed && Chance(30);
    std::string from = order[0]->name;
    std::vector<std::string> conditions;
    for (size_t i = 1; i < order.size(); ++i) {
      const TTable* next = order[i];
      if (joinSyntax) from += " JOIN " + next->name;
      if (crossed && Chance(50)) continue;
      const TTable* old = order[static_cast<size_t>(Pick(static_cast<int>(i)))];
      const char type = "IIIT"[Pick(4)];
      std::string a = old->name + "." + ColumnOf(*old, type).name;
      std::string b = next->name + "." + ColumnOf(*next, type).name;
      if (Chance(50)) std::swap(a, b);
      const std::string condition = a + (Chance(80) ? " = " : " " + Comparison() + " ") + b;
      if (joinSyntax) {
        from += " ON " + condition;
      } else {
        conditions.push_back(condition);
      }
    }
    for (const std::string& c : conditions)
      joinConditions += (joinConditions.empty() ? "" : " AND ") + c;
    if (joinSyntax) return from;
    // The FROM order is the query's own.
    from = tables[0]->name;
    for (size_t i = 1; i < tables.size(); ++i)
      from += ", " + tables[i]->name;
    return from;
  }

  std::string Where(const std::vector<const TTable*>& tables, const std::string& joins,
                    int percent) {
    std::string where = joins;
    if (Chance(percent))
      where += (where.empty() ? "" : " AND ") + Condition(tables, tables.size() > 1, 0);
    return where.empty() ? "" : " WHERE " + where;
  }

  std::string Plain(const std::vector<const TTable*>& tables) {
    std::string joins;
    const std::string from = From(tables, joins);
    const bool qualify = tables.size() > 1;
    std::string items;
    int n = 1 + Pick(3);
    if (Chance(8)) {
      items = "*";
      n = static_cast<int>(tables.size() * tables[0]->columns.size());
    }
    for (int i = 0; i < n && items != "*"; ++i) {
      const TTable& t = *tables[static_cast<size_t>(Pick(static_cast<int>(tables.size())))];
      const char type = "IIRT"[Pick(4)];
      items +=
          (i ? ", " : "") + (type == 'T' || Chance(60) ? Name(t, ColumnOf(t, type), qualify)
                                                       : NumberExpression(tables, type, qualify));
    }
    std::string sql = std::string("SELECT ") + (Chance(25) ? "DISTINCT " : "") + items + " FROM " +
                      from + Where(tables, joins, 85);
    if (Chance(30)) {
      sql += " ORDER BY " + std::to_string(1 + Pick(n)) + (Chance(50) ? " DESC" : "");
      if (n > 1 && Chance(40)) sql += ", " + std::to_string(1 + Pick(n));
    }
    return sql;
  }

  // Aggregates of one group or of the groups of one or two columns.
  std::string Aggregate(const std::vector<const TTable*>& tables, bool grouped) {
    std::string joins;
    const std::string from = From(tables, joins);
    const bool qualify = tables.size() > 1;
    std::vector<std::string> groups, aggregates;
    if (grouped)
      for (int i = 0, n = 1 + Pick(2); i < n; ++i) {
        const TTable& t = *tables[static_cast<size_t>(Pick(static_cast<int>(tables.size())))];
        const std::string g = Name(t, ColumnOf(t, "IIT"[Pick(3)]), qualify);
        if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
      }
    std::string having;
    for (int i = 0, n = 1 + Pick(3); i < n; ++i) {
      const TTable& t = *tables[static_cast<size_t>(Pick(static_cast<int>(tables.size())))];
      const char type = "IIRT"[Pick(4)];
      const std::string column = Name(t, ColumnOf(t, type), qualify);
      static const char* const kNumberAggregates[] = {"COUNT", "SUM", "MIN", "MAX", "AVG"};
      std::string a;
      if (Chance(15)) {
        a = "COUNT(*)";
      } else if (type == 'T') {
        a = std::string(Chance(50) ? "MIN" : "MAX") + "(" + column + ")";
      } else {
        a = std::string(kNumberAggregates[Pick(5)]) + "(" + column + ")";
      }
      aggregates.push_back(a);
      if (grouped && having.empty() && type != 'T' && a != "COUNT(*)" && Chance(30))
        having = " HAVING " + a + " " + Comparison() + " " + Constant('I');
    }
    std::string items;
    for (const std::string& g : groups)
      items += (items.empty() ? "" : ", ") + g;
    for (const std::string& a : aggregates)
      items += (items.empty() ? "" : ", ") + a;
    std::string sql = "SELECT " + items + " FROM " + from + Where(tables, joins, 70);
    if (grouped) {
      sql += " GROUP BY ";
      for (size_t i = 0; i < groups.size(); ++i)
        sql += (i ? ", " : "") + groups[i];
      sql += having;
    }
    return sql;
  }

  // A row of constants for INSERT.
  std::string Values(const TTable& t) {
    std::string values;
    for (const TColumn& c : t.columns)
      values += (values.empty() ? "" : ", ") + Constant(c.type);
    return values;
  }

  // A column's new value: a constant, or read from the row (the column moved
  // by a constant, or another column of its type).
  std::string NewValue(const TTable& t, const TColumn& c) {
    if (c.type == 'T' || Chance(35)) return Constant(c.type);
    if (c.type == 'R') return c.name + (Chance(50) ? " + 1.25" : " - 0.5");
    switch (Pick(3)) {
      case 0:
        return c.name + " + " + std::to_string(1 + Pick(3));
      case 1:
        return c.name + " - " + std::to_string(1 + Pick(3));
      default:
        return ColumnOf(t, 'I').name;
    }
  }

  // A change's condition: as a query's, or an IN sub-select on the table
  // being changed.
  std::string ChangeCondition(const TTable& t) {
    if (!Chance(30)) return Condition({&t}, false, 0);
    const char type = "IIT"[Pick(3)];
    std::string sub = "SELECT " + ColumnOf(t, type).name + " FROM " + t.name;
    if (Chance(60)) sub += " WHERE " + Condition({&t}, false, 2);
    return ColumnOf(t, type).name + (Chance(30) ? " NOT" : "") + " IN (" + sub + ")";
  }

  // UPDATE or DELETE of t's rows that join a row of another table.
  TQuery JoinedChange(const TTable& t, bool update) {
    const TTable* u = nullptr;
    while (u == nullptr || u == &t)
      u = RandomTables(1)[0];
    const char type = "IIT"[Pick(3)];
    const std::string on =
        t.name + "." + ColumnOf(t, type).name + " = " + u->name + "." + ColumnOf(*u, type).name;
    const std::string condition = Chance(70) ? Condition({&t, u}, true, 1) : "";
    const std::string andCondition = condition.empty() ? "" : " AND " + condition;
    TQuery q;
    q.target = t.name;
    q.sqliteRows = "SELECT " + t.name + ".rowid FROM " + t.name + ", " + u->name + " WHERE " + on +
                   andCondition;
    if (update) {
      // A value that a second joined row sets again unchanged: a constant,
      // or a column the statement does not change.
      const TColumn& c = t.columns[static_cast<size_t>(Pick(static_cast<int>(t.columns.size())))];
      const TColumn& other = ColumnOf(t, c.type);
      const std::string value = other.name != c.name && Chance(50) ? other.name : Constant(c.type);
      const std::string set = " SET " + c.name + " = " + value;
      q.engine = "UPDATE " + t.name + set + " FROM " + t.name + " JOIN " + u->name + " ON " + on +
                 (condition.empty() ? "" : " WHERE " + condition);
      q.sqlite = "UPDATE " + t.name + set;
    } else {
      q.engine = "DELETE FROM " + t.name + ", " + u->name + " WHERE " + on + andCondition;
      q.sqlite = "DELETE FROM " + t.name;
    }
    return q;
  }

  // A condition on a LEFT JOIN's joined table that the dialect's NULL rules
  // and SQLite's judge alike on the row the join leaves NULL: a comparison
  // of a number with =, <, >, <=, >=, BETWEEN or IN, a text with =.
  std::string OuterCondition(const TTable& t, bool qualify) {
    const char type = "IIRT"[Pick(4)];
    const std::string column = Name(t, ColumnOf(t, type), qualify);
    if (type == 'T') return column + " = " + Constant(type);
    static const char* const kOperators[] = {"=", "<", ">", "<=", ">="};
    switch (Pick(4)) {
      case 0:
        return column + " BETWEEN " + Constant(type) + " AND " + Constant(type);
      case 1:
        return column + " IN (" + Constant(type) + ", " + Constant(type) + ")";
      default:
        return column + " " + kOperators[Pick(5)] + " " + Constant(type);
    }
  }

  // A LEFT JOIN of two tables, or (compared between the engine's databases
  // only) one followed by an inner join or with any condition.
  TQuery LeftJoin() {
    const std::vector<const TTable*> tables = RandomTables(Chance(60) ? 2 : 3);
    const TTable& a = *tables[0];
    const TTable& b = *tables[1];
    const bool engineOnly = tables.size() > 2 || Chance(25);
    const char type = "IIIT"[Pick(4)];
    std::string x = a.name + "." + ColumnOf(a, type).name;
    std::string y = b.name + "." + ColumnOf(b, type).name;
    if (Chance(50)) std::swap(x, y);
    std::string from = a.name + " LEFT JOIN " + b.name + " ON " + x + " " +
                       (Chance(80) ? "=" : Comparison()) + " " + y;
    if (Chance(25)) from += " AND " + OuterCondition(b, true);
    if (tables.size() > 2) {
      const TTable& c = *tables[2];
      const TTable& joined = Chance(50) ? a : b;
      const char t2 = "IIIT"[Pick(4)];
      from += " JOIN " + c.name + " ON " + joined.name + "." + ColumnOf(joined, t2).name + " = " +
              c.name + "." + ColumnOf(c, t2).name;
    }
    std::string where;
    if (Chance(60)) where = Condition({&a}, true, 1);
    if (Chance(70)) {
      // On the last table joined, as an index may answer it, or any.
      const std::string more = !engineOnly || Chance(50) ? OuterCondition(*tables.back(), true)
                                                         : Condition(tables, true, 1);
      where += (where.empty() ? "" : Chance(50) ? " AND " : " OR ") + more;
    }
    std::string items;
    for (const TTable* t : tables)
      for (int i = 0, n = 1 + Pick(2); i < n; ++i) {
        const TColumn& c =
            t->columns[static_cast<size_t>(Pick(static_cast<int>(t->columns.size())))];
        items += (items.empty() ? "" : ", ") + t->name + "." + c.name;
      }
    TQuery q = Same("SELECT " + items + " FROM " + from + (where.empty() ? "" : " WHERE " + where));
    q.withSqlite = !engineOnly;
    return q;
  }

  // Two or three single-table SELECTs of the same column types.
  TQuery Union() {
    const int columns = 1 + Pick(2);
    std::string types;
    for (int i = 0; i < columns; ++i)
      types += "IIRT"[Pick(4)];
    const int members = 2 + Pick(2);
    std::vector<std::string> selects;
    for (int m = 0; m < members; ++m) {
      const TTable& t = *RandomTables(1)[0];
      std::string items;
      for (char type : types)
        items += (items.empty() ? "" : ", ") + (type != 'T' && Chance(30)
                                                    ? NumberExpression({&t}, type, false)
                                                    : ColumnOf(t, type).name);
      selects.push_back("SELECT " + items + " FROM " + t.name + Where({&t}, "", 60));
    }
    std::vector<std::string> kinds;
    for (int m = 1; m < members; ++m)
      kinds.push_back(Chance(50) ? " UNION ALL " : " UNION ");
    TQuery q;
    q.engine = selects[0];
    for (int m = 1; m < members; ++m)
      q.engine += kinds[static_cast<size_t>(m - 1)] + selects[static_cast<size_t>(m)];
    q.sqlite = q.engine;
    // The chain groups from its end: A x B y C is A x (B y C).
    if (members == 3 && kinds[0] != kinds[1])
      q.sqlite =
          selects[0] + kinds[0] + "SELECT * FROM (" + selects[1] + kinds[1] + selects[2] + ")";
    return q;
  }
};

std::string Shown(const TRows& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size() && i < 12; ++i)
    out += "  " + rows[i] + "\n";
  if (rows.size() > 12) out += "  ... (" + std::to_string(rows.size()) + " rows)\n";
  return out;
}

// A run: its seed and count (the CI's, or those the environment names) and
// the tables, their rows drawn from the seed, in the three databases.
struct TRun {
  explicit TRun(int ciCount) {
    if (const char* s = std::getenv("ZYL_DIFFERENTIAL_SEED"))
      seed = static_cast<unsigned>(std::atol(s));
    count = ciCount;
    if (const char* n = std::getenv("ZYL_DIFFERENTIAL_QUERIES")) count = std::atoi(n);
    dataRng.seed(seed);
    Fill(dataRng, tables, peers);
  }
  unsigned seed = kCiSeed;
  int count = 0;
  std::mt19937 dataRng;
  const std::vector<TTable> tables = Tables();
  TPeers peers;
};

// The rows of a statement in an engine database, or its error.
std::string EngineOutcome(TSqlTestDb& db, const std::string& sql, TRows& rows) {
  try {
    rows = EngineRows(db, sql);
  } catch (const EKluisEngineError& e) {
    return "engine error " + std::to_string(e.ErrorCode) + " " + e.ErrorText;
  }
  return std::string();
}

TEST(SqlDifferential, GeneratedSelectsGiveSqlitesRows) {
  TRun run(kCiQueries);
  const unsigned seed = run.seed;
  const int queries = run.count;
  TPeers& peers = run.peers;
  TGenerator generator(seed, run.tables);
  int failures = 0;
  int withRows = 0, withSqlite = 0;
  for (int i = 0; i < queries && failures < 10; ++i) {
    const TQuery q = generator.Next();
    TRows expected, plain;
    const std::string plainError = EngineOutcome(peers.plain, q.engine, plain);
    if (q.withSqlite) {
      ++withSqlite;
      try {
        expected = peers.lite.Query(q.sqlite);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "seed " << seed << " query " << i << ": " << e.what();
        ++failures;
        continue;
      }
    } else {
      expected = plain;
    }
    if (!expected.empty()) ++withRows;
    TRows got;
    const std::string error = EngineOutcome(peers.indexed, q.engine, got);
    if (!error.empty() || !plainError.empty()) {
      ADD_FAILURE() << "seed " << seed << " query " << i << ": " << q.engine << "\n"
                    << (error.empty() ? plainError + " (without indexes)" : error);
      ++failures;
    } else if (got != expected || plain != expected) {
      ADD_FAILURE() << "seed " << seed << " query " << i << ": " << q.engine << "\nengine:\n"
                    << Shown(got) << "engine without indexes:\n"
                    << Shown(plain) << (q.withSqlite ? "SQLite:\n" + Shown(expected) : "");
      ++failures;
    }
  }
  std::printf("seed %u: %d queries (%d compared with SQLite), %d of them with rows\n", seed,
              queries, withSqlite, withRows);
  // Queries that all find nothing would show little.
  EXPECT_GT(withRows, queries / 2);
}

// Each change runs in the three databases; the changed table's rows and the
// count of rows changed must agree after each.
TEST(SqlDifferential, GeneratedChangesGiveSqlitesRows) {
  TRun run(kCiChanges);
  const unsigned seed = run.seed;
  const int changes = run.count;
  TPeers& peers = run.peers;
  TGenerator generator(seed + 1, run.tables);
  // After a difference the databases no longer hold the same rows: the
  // first one ends the run.
  int failures = 0, changedRows = 0;
  for (int i = 0; i < changes && failures == 0; ++i) {
    const TQuery q = generator.Change();
    const std::string& target = q.target;
    try {
      std::string sqlite = q.sqlite;
      if (!q.sqliteRows.empty()) {
        std::string rows;
        for (const std::string& row : peers.lite.Query(q.sqliteRows))
          rows += (rows.empty() ? "" : ", ") + row;
        sqlite += " WHERE rowid IN (" + rows + ")";
      }
      peers.lite.Exec(sqlite);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "seed " << seed << " change " << i << ": " << e.what();
      ++failures;
      continue;
    }
    const int expectedCount = peers.lite.Changes();
    changedRows += expectedCount;
    int32_t count = -1, plainCount = -1;
    try {
      count = peers.indexed.Query(q.engine).rowsAffected;
      plainCount = peers.plain.Query(q.engine).rowsAffected;
    } catch (const EKluisEngineError& e) {
      ADD_FAILURE() << "seed " << seed << " change " << i << ": " << q.engine << "\nengine error "
                    << e.ErrorCode << " " << e.ErrorText;
      ++failures;
      continue;
    }
    const std::string all = "SELECT * FROM " + target;
    const TRows expected = peers.lite.Query(all);
    const TRows got = EngineRows(peers.indexed, all);
    const TRows plain = EngineRows(peers.plain, all);
    if (got != expected || plain != expected || count != expectedCount ||
        plainCount != expectedCount) {
      ADD_FAILURE() << "seed " << seed << " change " << i << ": " << q.engine
                    << "\nrows changed: engine " << count << ", without indexes " << plainCount
                    << ", SQLite " << expectedCount << "\nengine:\n"
                    << Shown(got) << "engine without indexes:\n"
                    << Shown(plain) << "SQLite:\n"
                    << Shown(expected);
      ++failures;
    }
    // A table emptied by the deletes is filled again, so that the changes
    // after find rows.
    if (expected.size() < 3)
      for (const TTable& t : run.tables)
        if (t.name == target)
          for (int r = 0; r < 4; ++r) {
            const std::string insert =
                "INSERT INTO " + t.name + " VALUES (" + RandomValues(run.dataRng, t) + ")";
            peers.indexed.Query(insert);
            peers.plain.Query(insert);
            peers.lite.Exec(insert);
          }
  }
  std::printf("seed %u: %d changes, %d rows changed\n", seed, changes, changedRows);
  EXPECT_GT(changedRows, changes);
}

}  // namespace sqldifferential_test
