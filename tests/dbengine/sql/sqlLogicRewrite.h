// Reads the SQL of the logic test files (the standard SQL they are written in)
// far enough to restate a query in this engine's dialect where the two give
// other rows by rule: a '/' between whole numbers made a whole-number
// division, and conditions made to keep only the rows that three-valued NULL
// logic keeps. The runner uses a restated query only to check why a record's
// rows differ from the file's; it never counts one as passed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TSqlToken {
  enum TKind { kName, kNumber, kString, kPunct } kind;
  std::string text;   // as written (a string without its quotes, undoubled)
  std::string upper;  // names upper-cased
  size_t at = 0;      // where it starts in the text (bytes)
};

std::vector<TSqlToken> TokenizeSql(const std::string& sql);
// The token at i is the (unquoted) word or symbol given in upper case.
bool IsWord(const std::vector<TSqlToken>& t, size_t i, const char* upper);
// The index of the ")" that closes the "(" at open (t.size() when none).
size_t ClosingParenthesis(const std::vector<TSqlToken>& t, size_t open);

struct TRestateOptions {
  bool wholeDivision = false;  // '/' of two whole numbers keeps the whole part
  bool threeValued = false;    // WHERE, ON and HAVING keep the rows that are true
  bool withoutNull = false;    // WHERE, ON and HAVING also keep only rows whose
                               // columns there may be NULL and are not
  // WHERE, ON and HAVING keep the rows the dialect's two-valued NULL rules
  // keep (NULL = NULL holds, x <> NULL holds for a value x, NOT of a false
  // comparison is true), spelled without comparing with NULL anywhere.
  bool twoValued = false;
  // Whether a column (its qualifier as written, possibly empty, and its name)
  // may hold NULL, whether it holds whole numbers, and whether text.
  std::function<bool(const std::string&, const std::string&)> mayBeNull;
  std::function<bool(const std::string&, const std::string&)> wholeNumber;
  std::function<bool(const std::string&, const std::string&)> text;
};

// The query restated; nullopt when a part of it cannot be read or has no
// restatement.
std::optional<std::string> RestateQuery(const std::string& sql, const TRestateOptions& options);

// Values without a type (the NULL literal, or a sign or arithmetic with it)
// where the dialect's type rules want one, in the expressions of a statement
// (its select lists, conditions and sub-selects): as the left operand of an
// operator or a predicate, or NOT's operand (a comparison whose left operand
// reads no column and whose right one does is read the other way round),
// or as the column of an IN sub-select. nullopt when the statement cannot
// be read.
struct TUntypedValues {
  bool leftOperand = false;
  bool inColumn = false;
};
std::optional<TUntypedValues> UntypedValues(const std::vector<TSqlToken>& sql);

// A chain of three or more SELECTs joined by both UNION and UNION ALL, which
// the dialect groups from its end (A x B y C is A x (B y C)), restated so
// that grouped from its end it gives the rows of the chain grouped from its
// start: the members in reverse order, each operator between the same two,
// a final ORDER BY kept at the end. nullopt for any other statement.
std::optional<std::string> RegroupUnionChain(const std::string& sql);
