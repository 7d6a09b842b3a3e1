// The numbered SQL statements of the data layer: the program carries them as
// resource 10000 (resources/sql/statements.txt), one block per statement,
// the resource ending at its first "~". Statements take typed arguments only:
// the text's %d and %s get integers, schema names, integer lists and the
// Boolean literal; values go as the statement's query parameters, never into
// the text.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "All/resourceStrings.h"
#include "dbengine/dataset/fields.h"

class TSQLStatement : public TResourceString {
  ZYL_CLASS(TSQLStatement, TResourceString)
};

class TSQLStatementList : public TTypedListOf<TSQLStatement, TResourceStringList> {
  ZYL_CLASS(TSQLStatementList, TResourceStringList)
};

constexpr int kSqlStatementsResource = 10000;

// The text of the resource up to its first "~".
std::string SqlStatementsText();
// Fills the list from the program's resource.
void LoadSQLStatements(TSQLStatementList& list);
// The statement with the number; nullptr when absent.
TSQLStatement* FindSQLStatement(const TSQLStatementList& list, int n);

// ---- typed arguments ----

// A table, field or memory-table name for a %s.
struct TSqlName {
  std::string name;
};
// Integers for a %s in "in (%s)", written separated by commas.
struct TSqlIntList {
  std::vector<int> values;
};
// The Boolean literal True or False for a %s.
struct TSqlBool {
  bool value;
};
// A value bound to the statement's next parameter.
struct TSqlParam {
  TFieldValue value;
};
// An int fills a %d.
using TSqlArg = std::variant<int, TSqlName, TSqlIntList, TSqlBool, TSqlParam>;
using TSqlArgs = std::vector<TSqlArg>;

inline TSqlName SqlName(std::string name) {
  return TSqlName{std::move(name)};
}
inline TSqlParam SqlValue(TFieldValue value) {
  return TSqlParam{std::move(value)};
}

// A name a statement may carry: a table or field of the schema, or a memory
// table of the pool ("memIDs_" and a number).
bool IsStatementName(const std::string& name);

// The statement's text with its placeholders filled in order by the
// arguments that are not parameter values; surplus arguments are ignored.
// A missing argument, one of the wrong kind for its placeholder or a name
// that IsStatementName refuses fails an assertion naming statement n.
std::string FormatStatement(int n, const std::string& text, const TSqlArgs& args);
// The parameter values among the arguments, in order.
std::vector<TFieldValue> StatementParams(const TSqlArgs& args);
