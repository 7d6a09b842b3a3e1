// What the expression language asks of the engine around it: the object that
// supplies a column (SQL source table or filtering cursor), the sub-query of an
// IN (SELECT ...) and the owner of a parser. The SQL engine and the cursors
// implement these; the expression units never see their classes.
#pragma once

#include <cstdint>
#include <string>

class TExpToken;
class TExpressionParser;

// A column's supplier, stored in TExpToken::SourceTable (not owned). The text
// search functions and LASTAUTOINC reach the table's cursor through it; a
// supplier without a cursor answers false and 0.
class TExprSource {
 public:
  virtual ~TExprSource() = default;
  // True when every search word that is not a stop word of the table occurs among
  // the words of text; a search word ending in "*" matches as a prefix.
  virtual bool TextContainsWords(const std::string& words, const std::string& text) {
    (void)words;
    (void)text;
    return false;
  }
  // Total number of occurrences of the search words among the words of text.
  virtual int32_t CountTextOccurrences(const std::string& words, const std::string& text) {
    (void)words;
    (void)text;
    return 0;
  }
  // The last auto-increment value issued for the table; only SQL source tables
  // attached to LASTAUTOINC answer one.
  virtual int32_t LastAutoIncValue() { return 0; }
};

// The query of a sub-select token, stored in TExpToken::SubQuery (owned by its
// statement, never by the tree).
class TExprSubQuery {
 public:
  virtual ~TExprSubQuery() = default;
  virtual int ResultColumnCount() = 0;
  // Types the sub-select token as the query's single result column; false when
  // the column cannot be resolved.
  virtual bool ResolveSubSelectColumn(TExpToken* token) = 0;
  // Filters the query's result by comparison (operand = result column) and
  // answers whether at least one row remains.
  virtual bool HasMatchingRow(TExpToken* comparison) = 0;
};

// The statement handle or cursor that owns a parser.
class TExprParserOwner {
 public:
  virtual ~TExprParserOwner() = default;
  // A "?" was parsed; statements number their parameters in text order.
  virtual void AddParameter(TExpToken* token) { (void)token; }
  // Parses "SELECT ..." from the parser's current token up to (not including)
  // the closing parenthesis and returns the new sub-query, registered with the
  // statement. Owners without statements never get here: sub-selects need
  // pfSubSelects, which only statements pass.
  virtual TExprSubQuery* ParseSubSelect(TExpressionParser& parser) {
    (void)parser;
    return nullptr;
  }
};
