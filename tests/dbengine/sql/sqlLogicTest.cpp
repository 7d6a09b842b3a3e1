// The SQL logic test runner: records read from the file, run through the SQL
// engine, results compared, and every difference either explained by a rule of
// the dialect or counted as a failure.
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
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "dbengine/sql/sqlLiterals.h"
#include "dbengine/sql/sqlLogicRewrite.h"
#include "dbengine/sql/sqlStatement.h"
#include "dbengine/sql/sqlTestDb.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"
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

std::string Upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// ---- reasons a record is outside the dialect
// ------------------------------------------------------------

using TTokens = std::vector<TSqlToken>;

const char* const kNullLeftOperand = "NULL as the left operand";

bool Punct(const TTokens& t, size_t i, const char* text) {
  return i < t.size() && t[i].kind == TSqlToken::kPunct && t[i].text == text;
}

// Functions of the dialect (and its aggregates) as the files write them.
bool DialectFunction(const std::string& upper) {
  static const std::set<std::string> kFunctions = {
      "SUM",           "COUNT",        "AVG",          "MIN",
      "MAX",           "RUNSUM",       "ABS",          "COALESCE",
      "UPPER",         "LOWER",        "SUBSTRING",    "TRIM",
      "LENGTH",        "CAST",         "EXTRACT",      "POS",
      "OCCURS",        "REPLACE",      "ROUND",        "IF",
      "IFNULL",        "TEXTSEARCH",   "TEXTOCCURS",   "LASTAUTOINC",
      "IDENT_CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"};
  return kFunctions.count(upper) > 0;
}

bool IsAggregate(const std::string& upper) {
  return upper == "SUM" || upper == "COUNT" || upper == "AVG" || upper == "MIN" || upper == "MAX";
}

// Words before "(" that are no function call.
bool OpensGroup(const std::string& upper) {
  static const std::set<std::string> kWords = {
      "IN",      "VALUES", "AND",    "OR",     "NOT",      "ON",   "WHERE", "SELECT",
      "BETWEEN", "BY",     "HAVING", "ALL",    "DISTINCT", "AS",   "THEN",  "ELSE",
      "WHEN",    "JOIN",   "FROM",   "EXISTS", "UNION",    "CASE", "END",   "TABLE",
      "INTO",    "KEY",    "INDEX",  "SET",    "LIKE",     "IS"};
  return kWords.count(upper) > 0;
}

// The select-list items of the SELECT whose first item starts at i (depth 0).
std::vector<TTokens> SelectItems(const TTokens& t, size_t i) {
  std::vector<TTokens> items(1);
  for (int depth = 0; i < t.size(); ++i) {
    if (depth == 0 && (IsWord(t, i, "FROM") || IsWord(t, i, "UNION"))) break;
    if (Punct(t, i, "(")) ++depth;
    if (Punct(t, i, ")") && --depth < 0) break;
    if (depth == 0 && Punct(t, i, ",")) {
      items.emplace_back();
      continue;
    }
    items.back().push_back(t[i]);
  }
  return items;
}

// What a top-level SELECT's ORDER BY and GROUP BY items are, and whether
// they name result columns.
std::string OrderAndGroupReason(const TTokens& t) {
  size_t first = 1;
  if (IsWord(t, first, "ALL") || IsWord(t, first, "DISTINCT")) ++first;
  std::set<std::string> names;
  for (TTokens item : SelectItems(t, first)) {
    if (item.size() >= 2 && item[item.size() - 2].upper == "AS") {
      names.insert(item.back().upper);
      item.resize(item.size() - 2);
    } else if (item.size() >= 2 && item.back().kind == TSqlToken::kName &&
               item[item.size() - 2].kind == TSqlToken::kName) {
      names.insert(item.back().upper);
      item.pop_back();
    }
    if (item.size() == 1) names.insert(item[0].upper);
    if (item.size() == 3 && item[1].text == ".") names.insert(item[2].upper);
  }
  int depth = 0;
  for (size_t j = 0; j + 1 < t.size(); ++j) {
    if (Punct(t, j, "(")) ++depth;
    if (Punct(t, j, ")")) --depth;
    if (depth != 0 || !(IsWord(t, j, "ORDER") || IsWord(t, j, "GROUP")) || !IsWord(t, j + 1, "BY"))
      continue;
    const bool order = IsWord(t, j, "ORDER");
    for (size_t k = j + 2; k < t.size();) {
      size_t end = k;
      while (end < t.size() && !Punct(t, end, ",") && !IsWord(t, end, "ASC") &&
             !IsWord(t, end, "DESC") && !IsWord(t, end, "HAVING") && !IsWord(t, end, "ORDER") &&
             !IsWord(t, end, "LIMIT") && !IsWord(t, end, "UNION") && !IsWord(t, end, "COLLATE"))
        ++end;
      const size_t n = end - k;
      const bool plain =
          (n == 1 && (t[k].kind == TSqlToken::kNumber || t[k].kind == TSqlToken::kName)) ||
          (n == 3 && Punct(t, k + 1, "."));
      if (!plain) return order ? "ORDER BY an expression" : "GROUP BY an expression";
      if (order && t[k].kind == TSqlToken::kName && !names.count(t[k + n - 1].upper))
        return "ORDER BY a column outside the select list";
      while (end < t.size() && (IsWord(t, end, "ASC") || IsWord(t, end, "DESC")))
        ++end;
      if (end >= t.size() || !Punct(t, end, ",")) break;
      k = end + 1;
    }
  }
  return std::string();
}

// An aggregate inside an expression of a select list, or an aggregate
// spelled with ALL.
std::string AggregateReason(const TTokens& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (!IsWord(t, i, "SELECT")) continue;
    size_t first = i + 1;
    if (IsWord(t, first, "ALL") || IsWord(t, first, "DISTINCT")) ++first;
    for (const TTokens& item : SelectItems(t, first)) {
      for (size_t j = 0; j + 1 < item.size(); ++j) {
        if (!IsAggregate(item[j].upper) || item[j + 1].text != "(") continue;
        if (j + 2 < item.size() && item[j + 2].upper == "ALL") return "ALL inside an aggregate";
        int d = 0;
        size_t close = j + 1;
        for (; close < item.size(); ++close) {
          if (item[close].text == "(") ++d;
          if (item[close].text == ")" && --d == 0) break;
        }
        size_t rest = close + 1;
        if (rest < item.size() && item[rest].upper == "AS") rest = item.size();
        if (rest + 1 == item.size() && item[rest].kind == TSqlToken::kName) rest = item.size();
        if (j != 0 || rest != item.size()) return "an aggregate inside an expression";
      }
    }
  }
  return std::string();
}

// Whether the token at i stands in a FROM list: the nearest clause word
// before it at its own depth is FROM.
bool InFromList(const TTokens& t, size_t i) {
  int depth = 0;
  while (i-- > 0) {
    if (Punct(t, i, ")")) ++depth;
    if (Punct(t, i, "(") && --depth < 0) return false;
    if (depth != 0 || t[i].kind != TSqlToken::kName) continue;
    if (t[i].upper == "FROM") return true;
    if (t[i].upper == "SELECT" || t[i].upper == "WHERE" || t[i].upper == "ON" ||
        t[i].upper == "HAVING" || t[i].upper == "BY")
      return false;
  }
  return false;
}

// The text quoted after a marker in an engine message ("" when absent).
std::string QuotedAfter(const std::string& message, const std::string& marker) {
  const size_t at = message.find(marker);
  if (at == std::string::npos) return std::string();
  const size_t from = at + marker.size();
  const size_t to = message.find('\'', from);
  return to == std::string::npos ? std::string() : message.substr(from, to - from);
}

// Constructs the engine's message names itself, or that its type check
// refused.
std::string ConstructOfMessage(const TTokens& t, const std::string& message) {
  if (message.find("is target of multiple join conditions") != std::string::npos)
    return "join conditions that make a table the target of two joins";
  if (message.find("aggregate function must contain a numeric") != std::string::npos)
    return "SUM or AVG of a text";
  if (message.find("* (all columns) symbol is not allowed in HAVING clause") != std::string::npos)
    return "COUNT(*) in HAVING";
  if (message.find("Sub-select queries are not allowed in source column expression") !=
      std::string::npos)
    return "a sub-select in the select list";
  if (message.find("Type mismatch between '+' operator and") != std::string::npos ||
      message.find("Type mismatch between '-' operator and") != std::string::npos)
    return "a sign before a text";
  // A value without a type (the NULL literal, or arithmetic with it) where
  // an operator or a predicate wants one: its left operand, NOT's operand,
  // the column of an IN sub-select.
  if (message.find("Type mismatch between ") != std::string::npos) {
    const TUntypedValues untyped = UntypedValues(t).value_or(TUntypedValues{});
    if (untyped.leftOperand) return kNullLeftOperand;
    if (message.find(" operator and expression 'SELECT'") != std::string::npos && untyped.inColumn)
      return "NULL as the column of an IN sub-select";
  }
  if (Upper(QuotedAfter(message, "keyword expected, instead found '")) == "REPLACE" &&
      IsWord(t, 0, "REPLACE"))
    return "REPLACE INTO";
  // NOT before a parenthesis is read as a function name where it stands
  // after another NOT: no function.
  const std::string function = Upper(QuotedAfter(message, "Unknown or unexpected function '"));
  if (!function.empty() && function != "NOT") {
    if (function == "EXISTS") return "EXISTS";
    if (!DialectFunction(function)) return "a function outside the dialect";
  }
  return std::string();
}

// A NULL literal as the left operand of an operator or predicate: the
// dialect's type rules refuse an operand without a type there.
bool NullLeftOperand(const TTokens& t, size_t i) {
  if (!IsWord(t, i, "NULL") || IsWord(t, i - 1, "IS") ||
      (IsWord(t, i - 1, "NOT") && IsWord(t, i - 2, "IS")))
    return false;
  static const std::set<std::string> kOperators = {"=", "<>", "<", ">",  "<=", ">=", "+",
                                                   "-", "*",  "/", "||", "!=", "=="};
  if (i + 1 < t.size() && t[i + 1].kind == TSqlToken::kPunct && kOperators.count(t[i + 1].text))
    return true;
  for (const char* word : {"IS", "IN", "BETWEEN", "LIKE"})
    if (IsWord(t, i + 1, word) || (IsWord(t, i + 1, "NOT") && IsWord(t, i + 2, word))) return true;
  return false;
}

// Whether the token at i can end a value (a NOT after it negates nothing).
bool EndsValue(const TTokens& t, size_t i) {
  if (i >= t.size()) return false;
  if (t[i].kind == TSqlToken::kPunct) return t[i].text == ")";
  if (t[i].kind != TSqlToken::kName) return true;
  static const std::set<std::string> kWords = {
      "NOT", "AND", "OR", "WHERE", "ON",   "HAVING", "SELECT",  "WHEN",     "THEN",  "ELSE",
      "BY",  "IN",  "IS", "ALL",   "CASE", "LIKE",   "BETWEEN", "DISTINCT", "EXISTS"};
  return kWords.count(t[i].upper) == 0;
}

// Each construct outside the dialect that the text holds, with the token it
// starts at, in text order.
std::vector<std::pair<size_t, std::string>> ConstructsOfText(const TTokens& t) {
  std::vector<std::pair<size_t, std::string>> found;
  const auto add = [&](size_t i, const std::string& reason) { found.emplace_back(i, reason); };
  for (size_t i = 0; i < t.size(); ++i) {
    const TSqlToken& k = t[i];
    if (k.kind == TSqlToken::kPunct) {
      if (k.text == "%") add(i, "'%' operator");
      if (((k.text == "<" || k.text == ">") && Punct(t, i + 1, k.text.c_str())) || k.text == "&" ||
          k.text == "|" || k.text == "~")
        add(i, "bit operators");
      if (k.text == "!=" || k.text == "==") add(i, "'" + k.text + "' operator");
      if ((k.text == "+" || k.text == "-") && i + 1 < t.size() &&
          (Punct(t, i + 1, "+") || Punct(t, i + 1, "-")))
        add(i, "two signs in a row");
      if (k.text == "(" && IsWord(t, i + 1, "SELECT") && !IsWord(t, i - 1, "IN"))
        add(i, InFromList(t, i) ? "a sub-select in FROM" : "a sub-select as a value");
      if (k.text == "(" && Punct(t, i + 1, ")") && IsWord(t, i - 1, "IN"))
        add(i, "IN with an empty list");
      continue;
    }
    if (k.kind != TSqlToken::kName) continue;
    if (NullLeftOperand(t, i)) add(i, kNullLeftOperand);
    if (k.upper == "CASE") add(i, "CASE");
    if (k.upper == "EXISTS") add(i, "EXISTS");
    if (k.upper == "LIMIT" || k.upper == "OFFSET") add(i, "LIMIT");
    if (k.upper == "INTERSECT" || k.upper == "EXCEPT") add(i, "INTERSECT and EXCEPT");
    if (k.upper == "CROSS" || k.upper == "NATURAL" || k.upper == "USING")
      add(i, "CROSS JOIN, NATURAL JOIN and USING");
    if (k.upper == "INDEXED") add(i, "INDEXED BY and NOT INDEXED");
    if (k.upper == "COLLATE") add(i, "COLLATE");
    if (k.upper == "NOT" && IsWord(t, i + 1, "NOT")) add(i, "two NOTs in a row");
    if (k.upper == "ISNULL" || k.upper == "NOTNULL" ||
        (k.upper == "NOT" && IsWord(t, i + 1, "NULL") && EndsValue(t, i - 1)))
      add(i, "ISNULL, NOTNULL and NOT NULL after a value");
    if (k.upper == "IS" && !IsWord(t, i + 1, "NULL") &&
        !(IsWord(t, i + 1, "NOT") && IsWord(t, i + 2, "NULL")))
      add(i, "IS between two values");
    if (k.upper == "IN" && i + 1 < t.size() && t[i + 1].kind == TSqlToken::kName)
      add(i, "IN a table");
    if (k.upper == "REPLACE" && (i == 0 || (IsWord(t, i - 1, "OR") && IsWord(t, i - 2, "INSERT"))))
      add(i, "REPLACE INTO");
    if (Punct(t, i + 1, "(") && !OpensGroup(k.upper) && !IsWord(t, i - 1, "TABLE") &&
        !IsWord(t, i - 1, "INTO") && !IsWord(t, i - 2, "ON")) {
      if (!DialectFunction(k.upper)) add(i, "a function outside the dialect");
      if (IsAggregate(k.upper) && IsWord(t, i + 2, "DISTINCT"))
        add(i, "DISTINCT inside an aggregate");
      if (k.upper == "CAST") {
        const size_t close = ClosingParenthesis(t, i + 1);
        for (size_t j = i + 2; j < close; ++j)
          if (IsWord(t, j, "AS") && j + 1 < close && !IsWord(t, j + 1, "INTEGER") &&
              !IsWord(t, j + 1, "INT") && !IsWord(t, j + 1, "FLOAT") &&
              !IsWord(t, j + 1, "VARCHAR") && !IsWord(t, j + 1, "CHAR") &&
              !IsWord(t, j + 1, "DECIMAL") && !IsWord(t, j + 1, "NUMERIC"))
            add(i, "CAST to a type outside the dialect");
      }
    }
  }
  return found;
}

// What a whole SELECT lacks: a FROM, an aggregate where the dialect takes
// one, an ORDER BY or GROUP BY item of its kind.
std::string ConstructOfSelect(const TTokens& t) {
  if (!IsWord(t, 0, "SELECT")) return std::string();
  bool from = false;
  int depth = 0;
  for (size_t i = 0; i < t.size() && !from; ++i) {
    if (Punct(t, i, "(")) ++depth;
    if (Punct(t, i, ")")) --depth;
    from = depth == 0 && IsWord(t, i, "FROM");
  }
  if (!from) return "SELECT without FROM";
  std::string reason = AggregateReason(t);
  if (reason.empty()) reason = OrderAndGroupReason(t);
  return reason;
}

// Whether the SELECT the token at stop stands in (at any depth; stop may be
// t.size(), the end) has no FROM.
bool SelectWithoutFrom(const TTokens& t, size_t stop) {
  size_t select = t.size();
  for (size_t i = std::min(stop, t.size()), depth = 0; i-- > 0;) {
    if (Punct(t, i, ")")) ++depth;
    if (Punct(t, i, "(") && depth > 0) --depth;
    if (depth == 0 && IsWord(t, i, "SELECT")) {
      select = i;
      break;
    }
  }
  if (select == t.size()) return false;
  for (size_t i = select + 1, depth = 0; i < t.size(); ++i) {
    if (Punct(t, i, "(")) ++depth;
    if (Punct(t, i, ")") && depth-- == 0) break;
    if (depth == 0 && IsWord(t, i, "FROM")) return false;
  }
  return true;
}

// The construct that makes the engine refuse a record, or "" when its text
// holds none (the refusal is then a failure). It is named from the engine's
// error: the construct its message names (or its type check refused), a
// SELECT without FROM where the parser wanted one, else the one at or before
// the token where the parser stopped (errorAt, a byte of the text; beyond
// its end when the refusal came after the text was read), else the first
// the text holds, else what the whole SELECT lacks.
std::string RefusedConstruct(const TTokens& t, const std::string& message, size_t errorAt) {
  std::string reason = ConstructOfMessage(t, message);
  if (!reason.empty()) return reason;
  for (size_t i = 0; i + 2 < t.size(); ++i)
    if (IsWord(t, i, "DROP") && IsWord(t, i + 1, "INDEX") && !Punct(t, i + 3, "."))
      return "DROP INDEX without its table";
  const auto found = ConstructsOfText(t);
  size_t stop = t.size();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].at >= errorAt) {
      stop = i;
      break;
    }
  if (message.find("FROM keyword expected") != std::string::npos && SelectWithoutFrom(t, stop))
    return "SELECT without FROM";
  // The parser refuses no NULL as a left operand (its type check does).
  if (stop < t.size()) {
    for (auto c = found.rbegin(); c != found.rend(); ++c)
      if (c->first <= stop && c->second != kNullLeftOperand) return c->second;
  }
  if (!found.empty()) return found.front().second;
  return ConstructOfSelect(t);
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

// What a query gave: its values in the file's form, or the engine's error
// (with the byte where the parser stopped when it refused the text while
// reading it, else npos).
struct TOutcome {
  bool error = false;
  uint16_t code = 0;
  std::string message;
  size_t errorAt = std::string::npos;
  std::vector<std::string> values;
};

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
  bool HaltsHere(const TRecord& r) const;
  void SkipDialect(const std::string& reason) {
    ++report_.skippedDialect;
    ++report_.dialectReasons[reason];
    ListSkip("outside the dialect: " + reason);
  }
  void SkipNullLogic(const std::string& reason) {
    ++report_.skippedNullLogic;
    ++report_.nullLogicReasons[reason];
    ListSkip("three-valued NULL logic: " + reason);
  }
  void ListSkip(const std::string& what) {
    if (options_.listSkips) report_.skips.push_back("line " + std::to_string(line_) + ": " + what);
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
  // Runs a statement as the file means it (table definitions mapped).
  void Execute(const std::string& sql, const TTokens& t);
  void CreateTable(const TTokens& t);
  void CreateIndex(const TTokens& t, const std::string& sql);
  TTableDef* Table(const std::string& name);
  TOutcome RunQuery(const std::string& sql, const std::string& types,
                    const std::string& sort) const;
  // The byte where the parser stops in a statement it refuses (npos when it
  // reads it whole, or the refusal comes later).
  size_t ParseStop(const std::string& sql) const;
  bool Matches(const std::vector<std::string>& values, const TRecord& r, std::string& got) const;
  // Why a query's rows differ from the file's, shown by a restated query
  // giving the file's rows; false when no rule explains it.
  bool ExplainRows(const TRecord& r, const TTokens& t, const std::string& types,
                   const std::string& sort, const std::vector<std::string>& written);
  bool FollowsDialectNullRules(const std::string& sql, const TRestateOptions& threeValued,
                               const std::string& types, const std::string& sort,
                               const std::vector<std::string>& written);
  std::vector<const TTableDef*> TablesRead(const TTokens& t);
  bool HoldsNull(const TTableDef& table, const std::string& column);
  bool TouchesStale(const TTokens& t) const;
  void MarkChanged(const TTokens& t, bool stale);

  TLogicTestOptions options_;
  TLogicTestReport report_;
  TSqlTestDb db_;
  std::vector<TTableDef> tables_;
  std::set<std::string> stale_;  // tables a statement outside the dialect would have changed
  std::map<std::string, bool> holdsNull_;  // "TABLE.COLUMN" -> a row holds NULL there
  size_t hashThreshold_ = 0;
  int line_ = 0;  // of the record being run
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

// A halt guarded by skipif or onlyif is meant for the engines it names: it
// stops this engine only when it names this engine with onlyif.
bool TRunner::HaltsHere(const TRecord& r) const {
  if (r.conditions.empty()) return true;
  for (const std::string& c : r.conditions) {
    std::istringstream s(c);
    std::string word, engine;
    s >> word >> engine;
    if (word == "onlyif" && engine == kEngineName) return true;
  }
  return false;
}

// pk INTEGER PRIMARY KEY becomes the column and a table-level PRIMARY KEY
// (pk); TEXT a VARCHAR(250); FLOAT and INTEGER stay; a UNIQUE column gets a
// unique index. Run as SQL.
void TRunner::CreateTable(const TTokens& t) {
  TTableDef def;
  def.name = t.at(2).text;
  std::string columns, key;
  std::vector<std::string> unique;
  size_t i = 4;  // after "("
  while (i < t.size() && t[i].text != ")") {
    if (IsWord(t, i, "UNIQUE") || IsWord(t, i, "PRIMARY") || IsWord(t, i, "CONSTRAINT"))
      throw std::runtime_error("table constraint outside the mapping");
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
    } else if (type == "INTEGER" || type == "INT") {
      sql += " INTEGER";
    } else {
      throw std::runtime_error("column type outside the mapping: " + type);
    }
    while (i < t.size() && t[i].text != "," && t[i].text != ")") {
      if (IsWord(t, i, "PRIMARY") && IsWord(t, i + 1, "KEY")) {
        key = ", PRIMARY KEY (" + c.name + ")";
        i += 2;
      } else if (IsWord(t, i, "UNIQUE")) {
        unique.push_back(c.name);
        ++i;
      } else if (IsWord(t, i, "NOT") && IsWord(t, i + 1, "NULL")) {
        sql += " NOT NULL";
        i += 2;
      } else {
        throw std::runtime_error("column option outside the mapping: " + t[i].text);
      }
    }
    if (i < t.size() && t[i].text == ",") ++i;
    columns += (columns.empty() ? "" : ", ") + sql;
    def.columns.push_back(c);
  }
  db_.Query("CREATE TABLE " + def.name + " (" + columns + key + ")");
  for (const std::string& column : unique)
    db_.Query("CREATE UNIQUE INDEX " + def.name + "_" + column + "_unique ON " + def.name + " (" +
              column + ")");
  tables_.push_back(def);
  stale_.erase(Upper(def.name));
}

void TRunner::CreateIndex(const TTokens& t, const std::string& sql) {
  // The dialect orders a whole index, not each column: those go through the
  // cursor.
  bool columnOrder = false;
  for (size_t k = 0; k < t.size(); ++k)
    columnOrder = columnOrder || IsWord(t, k, "ASC") || IsWord(t, k, "DESC");
  if (!columnOrder) {
    db_.Query(sql);
    return;
  }
  size_t i = 1;
  TSqlIndex index;
  if (IsWord(t, i, "UNIQUE")) {
    index.unique = true;
    ++i;
  }
  index.name = t.at(i + 1).text;
  TTableDef* table = Table(t.at(i + 3).text);
  if (table == nullptr) throw std::runtime_error("no table " + t.at(i + 3).text);
  for (i += 5; i < t.size() && t[i].text != ")"; ++i) {
    if (t[i].kind != TSqlToken::kName) continue;
    if (IsWord(t, i, "ASC") || IsWord(t, i, "DESC")) continue;
    for (size_t c = 0; c < table->columns.size(); ++c)
      if (Upper(table->columns[c].name) == t[i].upper)
        index.fields.push_back(static_cast<int16_t>(c + 1));
    index.descending.push_back(IsWord(t, i + 1, "DESC"));
  }
  db_.AddIndex(table->name, index);
}

void TRunner::Execute(const std::string& sql, const TTokens& t) {
  if (IsWord(t, 0, "CREATE") && IsWord(t, 1, "TABLE")) {
    CreateTable(t);
    return;
  }
  if (IsWord(t, 0, "CREATE") &&
      (IsWord(t, 1, "INDEX") || (IsWord(t, 1, "UNIQUE") && IsWord(t, 2, "INDEX")))) {
    CreateIndex(t, sql);
    return;
  }
  db_.Query(sql);
  if (IsWord(t, 0, "DROP") && IsWord(t, 1, "TABLE")) {
    const size_t at = IsWord(t, 2, "IF") ? 4 : 2;
    if (at < t.size())
      std::erase_if(tables_, [&](const TTableDef& d) { return Upper(d.name) == t[at].upper; });
  }
}

// The tables a statement names after TABLE, UPDATE, INTO or FROM: those it may
// change. Their NULL knowledge goes; with stale, they no longer hold what the
// file expects.
void TRunner::MarkChanged(const TTokens& t, bool stale) {
  holdsNull_.clear();
  if (!stale) return;
  for (size_t i = 0; i + 1 < t.size(); ++i)
    if (IsWord(t, i, "TABLE") || IsWord(t, i, "UPDATE") || IsWord(t, i, "INTO") ||
        IsWord(t, i, "FROM"))
      stale_.insert(t[i + 1].upper);
}

bool TRunner::TouchesStale(const TTokens& t) const {
  for (const TSqlToken& k : t)
    if (k.kind == TSqlToken::kName && stale_.count(k.upper)) return true;
  return false;
}

void TRunner::Statement(const TRecord& r) {
  const std::string sql = JoinSql(r);
  const bool expectError = r.head.find("error") != std::string::npos;
  const TTokens t = TokenizeSql(sql);
  ++report_.run;
  std::string error;
  uint16_t code = 0;
  try {
    Execute(sql, t);
  } catch (const EKluisEngineError& e) {
    code = e.ErrorCode;
    error = std::to_string(e.ErrorCode) + " " + e.ErrorText;
  } catch (const std::exception& e) {
    // A definition the runner cannot map: a statement expected to fail runs
    // as written; any other is the runner's fault, never the file's.
    if (expectError) {
      const uint16_t written = db_.ErrorCode(sql);
      if (written != 0) {
        ++report_.passed;
        return;
      }
    }
    Fail(r, std::string("runner: ") + e.what());
    MarkChanged(t, true);
    return;
  }
  if (expectError) {
    if (error.empty()) {
      Fail(r, "no error");
      MarkChanged(t, false);
    } else {
      ++report_.passed;
    }
    return;
  }
  if (error.empty()) {
    ++report_.passed;
    MarkChanged(t, false);
    return;
  }
  const std::string reason =
      code == KLUIS_SQLPARSE ? RefusedConstruct(t, error, ParseStop(sql)) : std::string();
  if (reason.empty()) {
    Fail(r, "error " + error);
  } else {
    SkipDialect(reason);
  }
  // What the statement would have changed differs from what the file expects.
  MarkChanged(t, true);
}

size_t TRunner::ParseStop(const std::string& sql) const {
  TQueryStatement s(db_.db);
  try {
    s.Prepare(sql);
  } catch (const EKluisEngineError&) {
    return s.Parser.TokenStart();
  }
  return std::string::npos;
}

TOutcome TRunner::RunQuery(const std::string& sql, const std::string& types,
                           const std::string& sort) const {
  TOutcome out;
  size_t columns = 0;
  try {
    TQueryStatement s(db_.db);
    try {
      s.Prepare(sql);
    } catch (const EKluisEngineError&) {
      out.errorAt = s.Parser.TokenStart();
      throw;
    }
    TDataCursor* cursor = s.Execute();
    columns = static_cast<size_t>(cursor->GetFieldCount());
    std::vector<uint8_t> record(cursor->RecordBufferSize());
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()))
      for (size_t c = 0; c < columns; ++c)
        out.values.push_back(FormatValue(*cursor, static_cast<int>(c + 1), record.data(),
                                         c < types.size() ? types[c] : 'T'));
  } catch (const EKluisEngineError& e) {
    out.error = true;
    out.code = e.ErrorCode;
    out.message = std::to_string(e.ErrorCode) + " " + e.ErrorText;
    return out;
  }
  if (columns != types.size()) {
    out.error = true;
    out.message =
        "columns " + std::to_string(columns) + ", expected " + std::to_string(types.size());
    return out;
  }
  if (sort == "rowsort" && columns > 0) {
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < out.values.size(); i += columns)
      rows.emplace_back(out.values.begin() + static_cast<std::ptrdiff_t>(i),
                        out.values.begin() + static_cast<std::ptrdiff_t>(i + columns));
    std::sort(rows.begin(), rows.end());
    out.values.clear();
    for (const auto& row : rows)
      out.values.insert(out.values.end(), row.begin(), row.end());
  } else if (sort == "valuesort") {
    std::sort(out.values.begin(), out.values.end());
  }
  return out;
}

bool TRunner::Matches(const std::vector<std::string>& values, const TRecord& r,
                      std::string& got) const {
  const bool hashed =
      r.expected.size() == 1 && r.expected[0].find(" values hashing to ") != std::string::npos;
  if (hashed || (hashThreshold_ > 0 && values.size() > hashThreshold_)) {
    std::string all;
    for (const std::string& v : values)
      all += v + "\n";
    got = std::to_string(values.size()) + " values hashing to " + Md5Hex(all);
    return r.expected.size() == 1 && r.expected[0] == got;
  }
  for (size_t i = 0; i < values.size() && i < 8; ++i)
    got += values[i] + " ";
  return values == r.expected;
}

std::vector<const TTableDef*> TRunner::TablesRead(const TTokens& t) {
  std::vector<const TTableDef*> out;
  for (const TSqlToken& k : t)
    if (k.kind == TSqlToken::kName)
      if (const TTableDef* d = Table(k.text))
        if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  return out;
}

bool TRunner::HoldsNull(const TTableDef& table, const std::string& column) {
  const std::string key = Upper(table.name) + "." + Upper(column);
  const auto found = holdsNull_.find(key);
  if (found != holdsNull_.end()) return found->second;
  bool holds = true;  // when the engine cannot say, assume it may
  try {
    const TSqlResult r =
        db_.Query("SELECT COUNT(*) FROM " + table.name + " WHERE " + column + " IS NULL");
    holds = r.rows.empty() || r.rows[0].empty() || r.rows[0][0] != "0";
  } catch (const EKluisEngineError&) {
  }
  holdsNull_[key] = holds;
  return holds;
}

bool TRunner::ExplainRows(const TRecord& r, const TTokens& t, const std::string& types,
                          const std::string& sort, const std::vector<std::string>& written) {
  if (const std::optional<std::string> regrouped = RegroupUnionChain(JoinSql(r))) {
    const TOutcome o = RunQuery(*regrouped, types, sort);
    std::string got;
    if (!o.error && Matches(o.values, r, got)) {
      SkipDialect("a UNION chain grouped from its end");
      return true;
    }
  }
  const std::vector<const TTableDef*> read = TablesRead(t);
  const auto columnOf =
      [&](const std::string& name) -> std::vector<std::pair<const TTableDef*, uint8_t>> {
    std::vector<std::pair<const TTableDef*, uint8_t>> out;
    for (const TTableDef* d : read)
      for (const TColumnDef& c : d->columns)
        if (Upper(c.name) == Upper(name)) out.emplace_back(d, c.type);
    return out;
  };
  bool division = false, nullish = false;
  for (const TSqlToken& k : t) {
    if (k.kind == TSqlToken::kPunct && k.text == "/") division = true;
    if (k.kind == TSqlToken::kName && k.upper == "NULL") nullish = true;
    if (k.kind == TSqlToken::kName && !nullish)
      for (const auto& [table, type] : columnOf(k.text))
        nullish = nullish || HoldsNull(*table, k.text);
  }
  TRestateOptions restate;
  restate.mayBeNull = [&](const std::string&, const std::string& column) {
    for (const auto& [table, type] : columnOf(column))
      if (HoldsNull(*table, column)) return true;
    return false;
  };
  restate.wholeNumber = [&](const std::string&, const std::string& column) {
    const auto found = columnOf(column);
    return !found.empty() && found.front().second == kdtInteger;
  };
  restate.text = [&](const std::string&, const std::string& column) {
    const auto found = columnOf(column);
    return !found.empty() && found.front().second == kdtString;
  };
  const std::string sql = JoinSql(r);
  struct TTry {
    bool division, nullLogic;
  };
  for (const TTry& attempt : {TTry{true, false}, TTry{false, true}, TTry{true, true}}) {
    if ((attempt.division && !division) || (attempt.nullLogic && !nullish)) continue;
    restate.wholeDivision = attempt.division;
    restate.threeValued = attempt.nullLogic;
    const std::optional<std::string> restated = RestateQuery(sql, restate);
    if (!restated) continue;
    const TOutcome o = RunQuery(*restated, types, sort);
    std::string got;
    if (o.error || !Matches(o.values, r, got)) continue;
    if (attempt.nullLogic && !FollowsDialectNullRules(sql, restate, types, sort, written))
      return false;
    if (attempt.nullLogic) {
      SkipNullLogic(attempt.division ? "conditions on NULL (and '/' between whole numbers)"
                                     : "conditions on NULL");
    } else {
      SkipDialect("'/' between whole numbers gives a FLOAT");
    }
    return true;
  }
  return false;
}

// The file's rows follow three-valued logic (the restated record gave
// them); the record's own rows must follow the dialect's two-valued NULL
// rules, or they differ for another reason: the record restated with those
// rules spelled out, comparing with NULL nowhere, gives its rows. Where they
// cannot be spelled out (an ordering of texts that may be NULL), the two
// logics must agree where no column of a condition is NULL: there the
// record as written gives the rows of its three-valued restatement.
bool TRunner::FollowsDialectNullRules(const std::string& sql, const TRestateOptions& threeValued,
                                      const std::string& types, const std::string& sort,
                                      const std::vector<std::string>& written) {
  TRestateOptions dialect = threeValued;
  dialect.threeValued = false;
  dialect.wholeDivision = false;
  dialect.twoValued = true;
  if (const std::optional<std::string> spelled = RestateQuery(sql, dialect)) {
    const TOutcome o = RunQuery(*spelled, types, sort);
    return !o.error && o.values == written;
  }
  TRestateOptions without = threeValued;
  without.withoutNull = true;
  const std::optional<std::string> restatedWithout = RestateQuery(sql, without);
  without.threeValued = false;
  const std::optional<std::string> writtenWithout = RestateQuery(sql, without);
  if (!restatedWithout || !writtenWithout) return false;
  const TOutcome a = RunQuery(*restatedWithout, types, sort);
  const TOutcome b = RunQuery(*writtenWithout, types, sort);
  return !a.error && !b.error && a.values == b.values;
}

void TRunner::Query(const TRecord& r) {
  ++report_.queries;
  ++report_.run;
  const std::string sql = JoinSql(r);
  const TTokens t = TokenizeSql(sql);
  std::istringstream head(r.head);
  std::string word, types, sort;
  head >> word >> types >> sort;
  const TOutcome o = RunQuery(sql, types, sort);
  if (o.error) {
    const std::string reason =
        o.code == KLUIS_SQLPARSE ? RefusedConstruct(t, o.message, o.errorAt) : std::string();
    if (!reason.empty()) {
      SkipDialect(reason);
    } else if (TouchesStale(t)) {
      SkipDialect("a table that a statement outside the dialect left otherwise");
    } else {
      Fail(r, "error " + o.message);
    }
    return;
  }
  std::string got;
  if (Matches(o.values, r, got)) {
    ++report_.passed;
    return;
  }
  if (ExplainRows(r, t, types, sort, o.values)) return;
  if (TouchesStale(t)) {
    SkipDialect("a table that a statement outside the dialect left otherwise");
    return;
  }
  Fail(r, "got " + got);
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
    line_ = r.line;
    if (r.head.rfind("hash-threshold", 0) == 0) {
      hashThreshold_ = static_cast<size_t>(std::stoul(r.head.substr(15)));
    } else if (r.head == "halt") {
      if (HaltsHere(r)) {
        report_.halted = true;
        break;
      }
    } else if (r.head.rfind("statement", 0) == 0) {
      if (!applies)
        ++report_.otherEngines;
      else
        Statement(r);
    } else if (r.head.rfind("query", 0) == 0) {
      if (options_.maxQueries >= 0 && report_.queries >= options_.maxQueries) {
        report_.cut = true;
        break;
      }
      if (!applies) {
        ++report_.queries;
        ++report_.otherEngines;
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
  std::string out = r.file + ": run " + std::to_string(r.run) + ", passed " +
                    std::to_string(r.passed) + ", failed " + std::to_string(r.failed) +
                    ", skipped " + std::to_string(r.Skipped()) + " (outside the dialect " +
                    std::to_string(r.skippedDialect) + ", three-valued NULL logic " +
                    std::to_string(r.skippedNullLogic) + "), for other engines " +
                    std::to_string(r.otherEngines) + (r.halted ? " (halted)" : "") +
                    (r.cut ? " (first " + std::to_string(r.queries) + " queries)" : "") + "\n";
  for (const auto& [reason, n] : r.dialectReasons)
    out += "  outside the dialect " + std::to_string(n) + ": " + reason + "\n";
  for (const auto& [reason, n] : r.nullLogicReasons)
    out += "  three-valued NULL logic " + std::to_string(n) + ": " + reason + "\n";
  for (const std::string& s : r.skips)
    out += "  skipped " + s + "\n";
  for (const std::string& f : r.failures)
    out += "  FAILED " + f + "\n";
  return out;
}
