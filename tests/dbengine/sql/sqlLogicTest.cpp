// The SQL logic test runner: records read from the file, statements and
// queries run through the SQL engine, results compared.
#include "dbengine/sql/sqlLogicTest.h"

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "dbengine/kluisBytes.h"
#include "dbengine/kluisError.h"
#include "dbengine/sql/sqlLiterals.h"
#include "dbengine/sql/sqlStatement.h"
#include "dbengine/sql/sqlTestDb.h"
#include "platform/numberText.h"

namespace {

const char* const kEngineName = "kluis";

// ---- MD5 (RFC 1321)
// ------------------------------------------------------------------------------

struct TMd5 {
  uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
  static uint32_t Rotate(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
  void Block(const uint8_t* p) {
    static const uint32_t k[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
        0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
        0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
        0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
        0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
        0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
        0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
        0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
        0xeb86d391};
    static const int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                              5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                              4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                              6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
      w[i] = kluis::GetU32(p, size_t(i) * 4);
    uint32_t x = a, y = b, z = c, v = d;
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      if (i < 16) {
        f = (y & z) | (~y & v);
        g = i;
      } else if (i < 32) {
        f = (v & y) | (~v & z);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = y ^ z ^ v;
        g = (3 * i + 5) % 16;
      } else {
        f = z ^ (y | ~v);
        g = (7 * i) % 16;
      }
      const uint32_t t = v;
      v = z;
      z = y;
      y = y + Rotate(x + f + k[i] + w[g], r[i]);
      x = t;
    }
    a += x;
    b += y;
    c += z;
    d += v;
  }
};

// ---- tokens
// --------------------------------------------------------------------------------------

struct TToken {
  enum TKind { kName, kNumber, kString, kPunct } kind;
  std::string text;   // as written (a string without its quotes, undoubled)
  std::string upper;  // names upper-cased
};

std::vector<TToken> Tokenize(const std::string& sql) {
  std::vector<TToken> out;
  size_t i = 0;
  while (i < sql.size()) {
    const unsigned char c = static_cast<unsigned char>(sql[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (std::isalpha(c) || c == '_') {
      size_t j = i;
      while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_'))
        ++j;
      std::string t = sql.substr(i, j - i), u = t;
      for (char& ch : u)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      out.push_back({TToken::kName, t, u});
      i = j;
    } else if (std::isdigit(c) || (c == '.' && i + 1 < sql.size() && std::isdigit(sql[i + 1]))) {
      size_t j = i;
      while (j < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[j])) || sql[j] == '.' ||
                                sql[j] == 'e' || sql[j] == 'E'))
        ++j;
      out.push_back({TToken::kNumber, sql.substr(i, j - i), sql.substr(i, j - i)});
      i = j;
    } else if (c == '\'') {
      std::string s;
      size_t j = i + 1;
      for (; j < sql.size(); ++j) {
        if (sql[j] == '\'') {
          if (j + 1 < sql.size() && sql[j + 1] == '\'') {
            s += '\'';
            ++j;
            continue;
          }
          break;
        }
        s += sql[j];
      }
      out.push_back({TToken::kString, s, s});
      i = j + 1;
    } else {
      std::string p(1, sql[i]);
      // Two-character operators read as one.
      if (i + 1 < sql.size()) {
        const std::string two = sql.substr(i, 2);
        if (two == "<=" || two == ">=" || two == "<>" || two == "!=" || two == "||" || two == "==")
          p = two;
      }
      out.push_back({TToken::kPunct, p, p});
      i += p.size();
    }
  }
  return out;
}

bool Is(const std::vector<TToken>& t, size_t i, const char* upper) {
  return i < t.size() && t[i].kind != TToken::kString && t[i].upper == upper;
}

std::string Upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// ---- the database the file builds
// -----------------------------------------------------------------

struct TColumnDef {
  std::string name;
  uint8_t type;
};

struct TTableDef {
  std::string name;
  std::vector<TColumnDef> columns;
};

// Each query makes and drops a result table: a memory file system keeps that
// cheap where there is one.
std::string RunFolder() {
  std::error_code ec;
  const std::filesystem::path shm("/dev/shm");
  if (std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0) return shm.string();
  return std::filesystem::temp_directory_path().string();
}

class TRunner {
 public:
  TRunner(const std::string& path, const TLogicTestOptions& options)
      : options_(options), db_(RunFolder()) {
    report_.file = path;
  }

  TLogicTestReport Run(std::istream& in);

 private:
  struct TRecord {
    std::vector<std::string> conditions;  // skipif/onlyif lines
    std::string head;
    std::vector<std::string> sql;
    std::vector<std::string> expected;
    int line = 0;
  };

  bool Applies(const TRecord& r) const;
  void Skip(const std::string& reason) {
    ++report_.skipped;
    ++report_.skipReasons[reason];
  }
  void Fail(const TRecord& r, const std::string& why) {
    ++report_.failed;
    if (report_.failures.size() < options_.failureLimit)
      report_.failures.push_back("line " + std::to_string(r.line) + ": " + why + "\n  " +
                                 JoinSql(r).substr(0, 300));
  }
  static std::string JoinSql(const TRecord& r) {
    std::string s;
    for (const std::string& l : r.sql)
      s += (s.empty() ? "" : " ") + l;
    return s;
  }

  void Statement(const TRecord& r);
  void Query(const TRecord& r);
  // A statement that builds or changes the tables; false when it is skipped.
  bool Setup(const std::string& sql, std::string& skipReason);
  void CreateTable(const std::vector<TToken>& t);
  void CreateIndex(const std::vector<TToken>& t, const std::string& sql);
  TTableDef* Table(const std::string& name);
  std::string SkipReason(const std::string& sql);
  bool TouchesStale(const std::vector<TToken>& t) const;

  TLogicTestOptions options_;
  TLogicTestReport report_;
  TSqlTestDb db_;
  std::vector<TTableDef> tables_;
  std::set<std::string> stale_;  // tables a skipped statement would have changed
  size_t hashThreshold_ = 0;
};

TTableDef* TRunner::Table(const std::string& name) {
  for (TTableDef& t : tables_)
    if (Upper(t.name) == Upper(name)) return &t;
  return nullptr;
}

bool TRunner::Applies(const TRecord& r) const {
  for (const std::string& c : r.conditions) {
    std::istringstream s(c);
    std::string word, engine;
    s >> word >> engine;
    if (word == "skipif" && engine == kEngineName) return false;
    if (word == "onlyif" && engine != kEngineName) return false;
  }
  return true;
}

// pk INTEGER PRIMARY KEY becomes the column and a table-level PRIMARY KEY
// (pk); TEXT a VARCHAR(250); FLOAT and INTEGER stay. Run as SQL.
void TRunner::CreateTable(const std::vector<TToken>& t) {
  TTableDef def;
  def.name = t.at(2).text;
  std::string columns, key;
  size_t i = 4;  // after "("
  while (i < t.size() && t[i].text != ")") {
    TColumnDef c{t[i].text, kdtInteger};
    std::string sql = t[i].text;
    const std::string type = i + 1 < t.size() ? t[i + 1].upper : "";
    i += 2;
    if (type == "TEXT") {
      c.type = kdtString;
      sql += " VARCHAR(250)";
    } else if (type == "VARCHAR" || type == "CHAR") {
      c.type = kdtString;
      sql += " VARCHAR(" + t.at(i + 1).text + ")";
      i += 3;
    } else if (type == "FLOAT" || type == "REAL" || type == "DOUBLE") {
      c.type = kdtFloat;
      sql += " FLOAT";
    } else {
      sql += " INTEGER";
    }
    while (i < t.size() && t[i].text != "," && t[i].text != ")") {
      if (Is(t, i, "PRIMARY") && Is(t, i + 1, "KEY")) key = ", PRIMARY KEY (" + c.name + ")";
      ++i;
    }
    if (i < t.size() && t[i].text == ",") ++i;
    columns += (columns.empty() ? "" : ", ") + sql;
    def.columns.push_back(c);
  }
  db_.Query("CREATE TABLE " + def.name + " (" + columns + key + ")");
  tables_.push_back(def);
  stale_.erase(Upper(def.name));
}

void TRunner::CreateIndex(const std::vector<TToken>& t, const std::string& sql) {
  // The dialect orders a whole index, not each column: those go through the
  // cursor.
  bool columnOrder = false;
  for (size_t k = 0; k < t.size(); ++k)
    columnOrder = columnOrder || Is(t, k, "ASC") || Is(t, k, "DESC");
  if (!columnOrder) {
    db_.Query(sql);
    return;
  }
  size_t i = 1;
  TSqlIndex index;
  if (Is(t, i, "UNIQUE")) {
    index.unique = true;
    ++i;
  }
  index.name = t.at(i + 1).text;
  TTableDef* table = Table(t.at(i + 3).text);
  if (table == nullptr) throw std::runtime_error("no table " + t.at(i + 3).text);
  for (i += 5; i < t.size() && t[i].text != ")"; ++i) {
    if (t[i].kind != TToken::kName) continue;
    if (Is(t, i, "ASC") || Is(t, i, "DESC")) continue;
    for (size_t c = 0; c < table->columns.size(); ++c)
      if (Upper(table->columns[c].name) == t[i].upper)
        index.fields.push_back(static_cast<int16_t>(c + 1));
    index.descending.push_back(Is(t, i + 1, "DESC"));
  }
  db_.AddIndex(table->name, index);
}

bool TRunner::Setup(const std::string& sql, std::string& skipReason) {
  const std::vector<TToken> t = Tokenize(sql);
  if (Is(t, 0, "CREATE") && Is(t, 1, "TABLE")) {
    CreateTable(t);
    return true;
  }
  if (Is(t, 0, "CREATE") && (Is(t, 1, "INDEX") || (Is(t, 1, "UNIQUE") && Is(t, 2, "INDEX")))) {
    CreateIndex(t, sql);
    return true;
  }
  // INSERT, UPDATE and DELETE run as SQL; a table changed by a statement
  // skipped before is not what the file expects any more.
  const bool insert = Is(t, 0, "INSERT") && Is(t, 1, "INTO");
  const bool remove = Is(t, 0, "DELETE") && Is(t, 1, "FROM");
  const bool update = Is(t, 0, "UPDATE");
  if (insert || remove || update) {
    const std::string& table = t.at(update ? 1 : 2).upper;
    // The skip rules read queries: an INSERT's SELECT, an UPDATE's values
    // and condition as one.
    std::string query = sql;
    const size_t select = Upper(sql).find("SELECT");
    const size_t set = Upper(sql).find(" SET ");
    if (insert) query = select == std::string::npos ? std::string() : sql.substr(select);
    if (update && set != std::string::npos) {
      const size_t where = Upper(sql).find(" WHERE ");
      query =
          "SELECT " +
          sql.substr(set + 5, where == std::string::npos ? std::string::npos : where - set - 5) +
          " FROM " + t.at(1).text +
          (where == std::string::npos ? std::string() : sql.substr(where));
    }
    const std::string reason = query.empty() ? std::string() : SkipReason(query);
    if (!reason.empty() || stale_.count(table) || TouchesStale(t)) {
      skipReason = reason.empty() ? "table changed by a skipped statement" : reason;
      stale_.insert(table);
      return false;
    }
    db_.Query(sql);
    return true;
  }
  if (Is(t, 0, "DROP") && Is(t, 1, "TABLE")) {
    const size_t at = Is(t, 2, "IF") ? 4 : 2;
    if (Table(t.at(at).text) != nullptr) {
      db_.Query(sql);
      std::erase_if(tables_, [&](const TTableDef& d) { return Upper(d.name) == t[at].upper; });
    }
    stale_.erase(t[at].upper);
    return true;
  }
  skipReason = "statement outside the setup forms (" + (t.empty() ? "" : t[0].upper) + ")";
  // Whatever table it names may now differ from what the file expects.
  for (size_t i = 0; i + 1 < t.size(); ++i)
    if (Is(t, i, "TABLE") || Is(t, i, "UPDATE") || Is(t, i, "INTO") || Is(t, i, "FROM"))
      stale_.insert(t[i + 1].upper);
  return false;
}

bool TRunner::TouchesStale(const std::vector<TToken>& t) const {
  for (const TToken& k : t)
    if (k.kind == TToken::kName && stale_.count(k.upper)) return true;
  return false;
}

// ---- skip rules
// -------------------------------------------------------------------------------------

std::string TRunner::SkipReason(const std::string& sql) {
  const std::vector<TToken> t = Tokenize(sql);
  static const std::set<std::string> kFunctions = {
      "SUM",    "COUNT",   "AVG",       "MIN",  "MAX",    "RUNSUM",     "ABS",       "COALESCE",
      "UPPER",  "LOWER",   "SUBSTRING", "TRIM", "LENGTH", "CAST",       "EXTRACT",   "POS",
      "OCCURS", "REPLACE", "ROUND",     "IF",   "IFNULL", "TEXTSEARCH", "TEXTOCCURS"};
  static const std::set<std::string> kAggregates = {"SUM", "COUNT", "AVG", "MIN", "MAX"};
  bool from = false;
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const TToken& k = t[i];
    if (k.kind == TToken::kPunct) {
      if (k.text == "(") ++depth;
      if (k.text == ")") --depth;
      if (k.text == "/") {
        // FLOAT on both sides divides alike; whole numbers divide otherwise.
        const auto isFloat = [&](size_t j) {
          if (j >= t.size()) return false;
          if (t[j].kind == TToken::kNumber) return t[j].text.find('.') != std::string::npos;
          if (t[j].kind != TToken::kName) return false;
          for (const TTableDef& d : tables_)
            for (const TColumnDef& c : d.columns)
              if (Upper(c.name) == t[j].upper) return c.type == kdtFloat;
          return false;
        };
        size_t right = i + 1;
        while (right < t.size() && (t[right].text == "-" || t[right].text == "+"))
          ++right;
        if (i == 0 || !isFloat(i - 1) || !isFloat(right))
          return "'/' between integers gives FLOAT here";
      }
      if (k.text == "%") return "'%' operator";
      if (k.text == "!=" || k.text == "==") return "'" + k.text + "' operator";
      if ((k.text == "=" || k.text == "<" || k.text == ">" || k.text == "<=" || k.text == ">=" ||
           k.text == "<>") &&
          (Is(t, i + 1, "NULL") || (i > 0 && Is(t, i - 1, "NULL"))))
        return "comparison with NULL";
      if (k.text == "(" && Is(t, i + 1, "SELECT") && !Is(t, i - 1, "IN") &&
          !(i >= 2 && Is(t, i - 1, "IN")))
        return (i == 0 || t[i - 1].kind == TToken::kName) && i > 0 && Is(t, i - 1, "FROM")
                   ? "sub-select in FROM"
                   : "scalar sub-select";
      if (k.text == "(" && i + 1 < t.size() && t[i + 1].text == ")" && Is(t, i - 1, "IN"))
        return "IN with an empty list";
      continue;
    }
    if (k.kind != TToken::kName) continue;
    if (k.upper == "FROM" && depth == 0) from = true;
    if (k.upper == "CASE") return "CASE";
    if (k.upper == "EXISTS") return "EXISTS";
    if (k.upper == "LIMIT" || k.upper == "OFFSET") return "LIMIT";
    if (k.upper == "CROSS" || k.upper == "NATURAL" || k.upper == "USING")
      return "join form outside the dialect";
    if (k.upper == "INDEXED") return "INDEXED BY / NOT INDEXED";
    if (k.upper == "IS" && !Is(t, i + 1, "NULL") && !(Is(t, i + 1, "NOT") && Is(t, i + 2, "NULL")))
      return "IS between values";
    if (k.upper == "IN" && i + 1 < t.size() && t[i + 1].kind == TToken::kName) return "IN a table";
    if (i + 1 < t.size() && t[i + 1].text == "(" && !Is(t, i, "IN") && !Is(t, i, "VALUES") &&
        !Is(t, i, "AND") && !Is(t, i, "OR") && !Is(t, i, "NOT") && !Is(t, i, "ON") &&
        !Is(t, i, "WHERE") && !Is(t, i, "SELECT") && !Is(t, i, "BETWEEN") && !Is(t, i, "BY") &&
        !Is(t, i, "HAVING") && !Is(t, i, "ALL") && !Is(t, i, "DISTINCT") && !Is(t, i, "AS") &&
        !Is(t, i, "THEN") && !Is(t, i, "ELSE") && !Is(t, i, "WHEN") && !Is(t, i, "JOIN")) {
      if (!kFunctions.count(k.upper)) return "function outside the dialect";
      if (kAggregates.count(k.upper) && Is(t, i + 2, "DISTINCT"))
        return "DISTINCT inside an aggregate";
      if (k.upper == "CAST") {
        int d = 0;
        for (size_t j = i + 1; j < t.size(); ++j) {
          if (t[j].text == "(") ++d;
          if (t[j].text == ")" && --d == 0) break;
          if (d == 1 && Is(t, j, "AS") && j + 1 < t.size() &&
              !(t[j + 1].upper == "INTEGER" || t[j + 1].upper == "FLOAT" ||
                t[j + 1].upper == "VARCHAR" || t[j + 1].upper == "CHAR" ||
                t[j + 1].upper == "DECIMAL"))
            return "CAST to a type outside the dialect";
        }
      }
    }
  }
  if (!from) return "SELECT without FROM";
  // Select-list items: an aggregate inside an expression, and what ORDER BY
  // and GROUP BY may name.
  size_t i = 1;
  if (Is(t, i, "ALL") || Is(t, i, "DISTINCT")) ++i;
  std::vector<std::vector<TToken>> items(1);
  for (depth = 0; i < t.size(); ++i) {
    if (depth == 0 && Is(t, i, "FROM")) break;
    if (t[i].text == "(") ++depth;
    if (t[i].text == ")") --depth;
    if (depth == 0 && t[i].text == ",") {
      items.emplace_back();
      continue;
    }
    items.back().push_back(t[i]);
  }
  std::set<std::string> names;
  for (std::vector<TToken> item : items) {
    if (item.size() >= 2 && item[item.size() - 2].upper == "AS") {
      names.insert(item.back().upper);
      item.resize(item.size() - 2);
    } else if (item.size() >= 2 && item.back().kind == TToken::kName &&
               item[item.size() - 2].kind == TToken::kName) {
      names.insert(item.back().upper);
      item.pop_back();
    }
    if (item.size() == 1) names.insert(item[0].upper);
    if (item.size() == 3 && item[1].text == ".") names.insert(item[2].upper);
    bool aggregate = false;
    for (size_t j = 0; j + 1 < item.size(); ++j)
      if (kAggregates.count(item[j].upper) && item[j + 1].text == "(") aggregate = true;
    const bool lone = !item.empty() && kAggregates.count(item[0].upper) &&
                      item.back().text == ")" && item.size() >= 3 && item[1].text == "(";
    if (aggregate && lone) {
      int d = 0;
      for (size_t j = 1; j < item.size(); ++j) {
        if (item[j].text == "(") ++d;
        if (item[j].text == ")" && --d == 0 && j + 1 != item.size())
          return "aggregate inside an expression";
      }
    }
    if (aggregate && !lone) return "aggregate inside an expression";
  }
  for (size_t j = 0; j + 1 < t.size(); ++j) {
    if (!(Is(t, j, "ORDER") || Is(t, j, "GROUP")) || !Is(t, j + 1, "BY")) continue;
    const bool order = Is(t, j, "ORDER");
    for (size_t k = j + 2; k < t.size();) {
      size_t end = k;
      while (end < t.size() && t[end].text != "," && !Is(t, end, "ASC") && !Is(t, end, "DESC") &&
             !Is(t, end, "HAVING") && !Is(t, end, "ORDER") && !Is(t, end, "LIMIT") &&
             !Is(t, end, "UNION"))
        ++end;
      const size_t n = end - k;
      const bool plain = (n == 1 && (t[k].kind == TToken::kNumber || t[k].kind == TToken::kName)) ||
                         (n == 3 && t[k + 1].text == ".");
      if (!plain) return order ? "ORDER BY an expression" : "GROUP BY an expression";
      if (order && t[k].kind == TToken::kName && !names.count(t[k + n - 1].upper))
        return "ORDER BY a column outside the select list";
      while (end < t.size() && (Is(t, end, "ASC") || Is(t, end, "DESC")))
        ++end;
      if (end >= t.size() || t[end].text != ",") break;
      k = end + 1;
    }
  }
  return std::string();
}

// ---- values
// ---------------------------------------------------------------------------------------

// A result value in the form the file writes it for the column's type letter.
std::string FormatValue(TDataCursor& cursor, int position, uint8_t* record, char letter) {
  TFieldDesc f;
  cursor.GetFieldDesc(position, f);
  const std::string text = FieldText(cursor, position, record);
  if (text == "NULL" && cursor.GetField(position, record, nullptr)) return "NULL";
  double number = 0;
  bool numeric = true;
  switch (f.Type()) {
    case kdtBoolean:
      number = text == "TRUE" ? 1 : 0;
      break;
    case kdtSmallInt:
    case kdtWord:
    case kdtInteger:
    case kdtLargeInt:
    case kdtFloat:
    case kdtBcd:
      std::from_chars(text.data(), text.data() + text.size(), number);
      break;
    default:
      numeric = false;
      break;
  }
  if (letter == 'I') {
    if (!numeric) {
      // A text reads as the whole number it starts with, as the format's engines read it.
      long long v = 0;
      std::from_chars(text.data(), text.data() + text.size(), v);
      return std::to_string(v);
    }
    if (f.Type() == kdtLargeInt) return text;
    return std::to_string(static_cast<long long>(std::trunc(number)));
  }
  if (letter == 'R') {
    if (!numeric) std::from_chars(text.data(), text.data() + text.size(), number);
    return platform::FixedText(number, 3);
  }
  if (text.empty()) return "(empty)";
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '@';
  return out;
}

void TRunner::Statement(const TRecord& r) {
  const std::string sql = JoinSql(r);
  const bool expectError = r.head.find("error") != std::string::npos;
  const std::vector<TToken> t = Tokenize(sql);
  if (Is(t, 0, "SELECT")) {
    const std::string reason = SkipReason(sql);
    if (!reason.empty()) {
      Skip(reason);
      return;
    }
    const uint16_t code = db_.ErrorCode(sql);
    if ((code != 0) == expectError)
      ++report_.passed;
    else
      Fail(r, expectError ? "no error" : "error " + db_.Error(sql));
    return;
  }
  if (expectError) {
    // A statement the file expects to fail must fail here too.
    if (!SkipReason(sql).empty() || TouchesStale(t)) {
      Skip("expected error of a statement outside the dialect");
      return;
    }
    if (db_.ErrorCode(sql) != 0) {
      ++report_.passed;
    } else {
      Fail(r, "no error");
    }
    return;
  }
  std::string reason;
  try {
    if (Setup(sql, reason)) {
      ++report_.passed;
      return;
    }
  } catch (const std::exception& e) {
    Fail(r, std::string("setup failed: ") + e.what());
    return;
  }
  Skip(reason);
}

void TRunner::Query(const TRecord& r) {
  ++report_.queries;
  const std::string sql = JoinSql(r);
  std::istringstream head(r.head);
  std::string word, types, sort;
  head >> word >> types >> sort;
  std::string reason = SkipReason(sql);
  if (reason.empty() && TouchesStale(Tokenize(sql)))
    reason = "table changed by a skipped statement";
  if (!reason.empty()) {
    Skip(reason);
    return;
  }
  std::vector<std::string> values;
  size_t columns = 0;
  try {
    TQueryStatement s(db_.db);
    s.Prepare(sql);
    TDataCursor* cursor = s.Execute();
    columns = static_cast<size_t>(cursor->GetFieldCount());
    std::vector<uint8_t> record(cursor->RecordBufferSize());
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()))
      for (size_t c = 0; c < columns; ++c)
        values.push_back(FormatValue(*cursor, static_cast<int>(c + 1), record.data(),
                                     c < types.size() ? types[c] : 'T'));
  } catch (const EKluisEngineError& e) {
    Fail(r, "error " + std::to_string(e.ErrorCode) + " " + e.ErrorText);
    return;
  } catch (const std::exception& e) {
    Fail(r, std::string("exception ") + e.what());
    return;
  }
  if (columns != types.size()) {
    Fail(r, "columns " + std::to_string(columns) + ", expected " + std::to_string(types.size()));
    return;
  }
  if (sort == "rowsort" && columns > 0) {
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < values.size(); i += columns)
      rows.emplace_back(values.begin() + static_cast<std::ptrdiff_t>(i),
                        values.begin() + static_cast<std::ptrdiff_t>(i + columns));
    std::sort(rows.begin(), rows.end());
    values.clear();
    for (const auto& row : rows)
      values.insert(values.end(), row.begin(), row.end());
  } else if (sort == "valuesort") {
    std::sort(values.begin(), values.end());
  }
  const bool hashed =
      r.expected.size() == 1 && r.expected[0].find(" values hashing to ") != std::string::npos;
  std::string got;
  if (hashed || (hashThreshold_ > 0 && values.size() > hashThreshold_)) {
    std::string all;
    for (const std::string& v : values)
      all += v + "\n";
    got = std::to_string(values.size()) + " values hashing to " + Md5Hex(all);
    if (r.expected.size() == 1 && r.expected[0] == got) {
      ++report_.passed;
      return;
    }
  } else if (values == r.expected) {
    ++report_.passed;
    return;
  }
  std::string shown;
  for (size_t i = 0; i < values.size() && i < 8; ++i)
    shown += values[i] + " ";
  Fail(r, "got " + (got.empty() ? shown : got));
}

TLogicTestReport TRunner::Run(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  size_t i = 0;
  while (i < lines.size()) {
    if (lines[i].empty() || lines[i][0] == '#') {
      ++i;
      continue;
    }
    TRecord r;
    r.line = static_cast<int>(i + 1);
    while (i < lines.size() &&
           (lines[i].rfind("skipif", 0) == 0 || lines[i].rfind("onlyif", 0) == 0))
      r.conditions.push_back(lines[i++]);
    if (i >= lines.size()) break;
    r.head = lines[i++];
    bool inResult = false;
    while (i < lines.size() && !lines[i].empty()) {
      if (lines[i] == "----") {
        inResult = true;
      } else if (inResult) {
        r.expected.push_back(lines[i]);
      } else if (lines[i][0] != '#') {
        r.sql.push_back(lines[i]);
      }
      ++i;
    }
    const bool applies = Applies(r);
    if (r.head.rfind("hash-threshold", 0) == 0) {
      hashThreshold_ = static_cast<size_t>(std::stoul(r.head.substr(15)));
    } else if (r.head == "halt") {
      if (applies) {
        report_.halted = true;
        break;
      }
    } else if (r.head.rfind("statement", 0) == 0) {
      if (!applies)
        Skip("onlyif/skipif for another engine");
      else
        Statement(r);
    } else if (r.head.rfind("query", 0) == 0) {
      if (options_.maxQueries >= 0 && report_.queries >= options_.maxQueries) {
        report_.cut = true;
        break;
      }
      if (!applies) {
        ++report_.queries;
        Skip("onlyif/skipif for another engine");
      } else {
        Query(r);
      }
    }
  }
  return report_;
}

}  // namespace

std::string Md5Hex(const std::string& bytes) {
  TMd5 m;
  std::string data = bytes;
  const uint64_t bits = uint64_t(bytes.size()) * 8;
  data += '\x80';
  while (data.size() % 64 != 56)
    data += '\0';
  for (int i = 0; i < 8; ++i)
    data += static_cast<char>(bits >> (8 * i));
  for (size_t i = 0; i < data.size(); i += 64)
    m.Block(reinterpret_cast<const uint8_t*>(data.data()) + i);
  std::string hex;
  for (uint32_t w : {m.a, m.b, m.c, m.d})
    for (int i = 0; i < 4; ++i) {
      static const char* digits = "0123456789abcdef";
      const uint8_t byte = static_cast<uint8_t>(w >> (8 * i));
      hex += digits[byte >> 4];
      hex += digits[byte & 15];
    }
  return hex;
}

TLogicTestReport RunLogicTestFile(const std::string& path, const TLogicTestOptions& options) {
  std::ifstream in(path);
  TRunner runner(path, options);
  if (!in) {
    TLogicTestReport r;
    r.file = path;
    r.failed = 1;
    r.failures.push_back("cannot read " + path);
    return r;
  }
  return runner.Run(in);
}

std::string FormatLogicTestReport(const TLogicTestReport& r) {
  std::string out = r.file + ": passed " + std::to_string(r.passed) + ", failed " +
                    std::to_string(r.failed) + ", skipped " + std::to_string(r.skipped) +
                    (r.halted ? " (halted)" : "") +
                    (r.cut ? " (first " + std::to_string(r.queries) + " queries)" : "") + "\n";
  for (const auto& [reason, n] : r.skipReasons)
    out += "  skipped " + std::to_string(n) + ": " + reason + "\n";
  for (const std::string& f : r.failures)
    out += "  FAILED " + f + "\n";
  return out;
}
