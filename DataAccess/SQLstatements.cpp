// Reading the statement resource and filling a statement's placeholders.
#include "DataAccess/SQLstatements.h"

#include "All/XStringList.h"
#include "DataAccess/zylSchema.h"
#include "platform/resources.h"

// The resource's bytes, compiled into the program from the resource file.
std::string_view SqlStatementsResourceText();

std::string SqlStatementsText() {
  // A resource already registered under this number wins; the built-in bytes are registered only
  // when the lookup finds none, so later calls find them at once.
  std::optional<std::string_view> bytes = platform::FindResource(kSqlStatementsResource);
  if (!bytes) {
    platform::RegisterResource(kSqlStatementsResource, SqlStatementsResourceText());
    bytes = platform::FindResource(kSqlStatementsResource);
  }
  // Without a "~", find gives npos and substr then takes the whole resource.
  const size_t tilde = bytes->find('~');
  return std::string(bytes->substr(0, tilde));
}

void LoadSQLStatements(TSQLStatementList& list) {
  TXStringList lines;
  lines.SetText(SqlStatementsText());
  LoadResourceStrings(lines, TSQLStatement::StaticClass(), list);
}

TSQLStatement* FindSQLStatement(const TSQLStatementList& list, int n) {
  // The unchecked cast relies on the list holding only TSQLStatement objects, the class
  // LoadSQLStatements passes to the loader; a nullptr stays nullptr.
  return static_cast<TSQLStatement*>(list.FindById(n));
}

bool IsStatementName(const std::string& name) {
  static constexpr std::string_view kMemPrefix = "memIDs_";
  // The prefix needs at least one character after it: "memIDs_12" passes, "memIDs_1x" is refused
  // here, and a bare "memIDs_" is left to the schema check.
  if (name.size() > kMemPrefix.size() && name.compare(0, kMemPrefix.size(), kMemPrefix) == 0) {
    for (size_t i = kMemPrefix.size(); i < name.size(); ++i)
      if (name[i] < '0' || name[i] > '9') return false;
    return true;
  }
  return IsSchemaName(name);
}

std::string FormatStatement(int n, const std::string& text, const TSqlArgs& args) {
  const std::string where = " in commando " + std::to_string(n);
  // Parameter values are left out so that they use up no placeholder: "a in (%s) and b = %d" with
  // a TSqlParam, the list 3, 5 and the int 7 gives "a in (3,5) and b = 7". StatementParams picks
  // up the skipped value.
  std::vector<const TSqlArg*> fill;
  for (const TSqlArg& a : args)
    if (!std::holds_alternative<TSqlParam>(a)) fill.push_back(&a);
  std::string sql;
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" as the text's last character has no kind after it and is copied as it stands.
    if (text[i] != '%' || i + 1 >= text.size()) {
      sql += text[i];
      continue;
    }
    const char kind = text[++i];
    if (kind == '%') {
      sql += '%';
      continue;
    }
    ZYL_ASSERT(kind == 'd' || kind == 's', std::string("onbekende plaatshouder %") + kind + where);
    ZYL_ASSERT(next < fill.size(), "te weinig argumenten" + where);
    const TSqlArg& a = *fill[next++];
    if (kind == 'd') {
      ZYL_ASSERT(std::holds_alternative<int>(a), "%d vraagt een geheel getal" + where);
      sql += std::to_string(std::get<int>(a));
    } else if (const auto* name = std::get_if<TSqlName>(&a)) {
      // Names go into the SQL unquoted, so this check is what limits them to known ones.
      ZYL_ASSERT(IsStatementName(name->name), "'" + name->name + "' is geen tabel of veld" + where);
      sql += name->name;
    } else if (const auto* list = std::get_if<TSqlIntList>(&a)) {
      // An empty list adds nothing, leaving "in ()" in the statement.
      for (size_t k = 0; k < list->values.size(); ++k)
        sql += (k ? "," : "") + std::to_string(list->values[k]);
    } else if (const auto* flag = std::get_if<TSqlBool>(&a)) {
      sql += flag->value ? "True" : "False";
    } else {
      ZYL_ASSERT(false, "%s vraagt een naam, een lijst of True/False" + where);
    }
  }
  return sql;
}

std::vector<TFieldValue> StatementParams(const TSqlArgs& args) {
  std::vector<TFieldValue> values;
  // Keeps argument order, which ties each value to its parameter's position in the statement.
  for (const TSqlArg& a : args)
    if (const auto* p = std::get_if<TSqlParam>(&a)) values.push_back(p->value);
  return values;
}
