// The one definition of the two databases: every table of the program
// catalogue zyl1 and the user database zyl2 with its fields and indexes. The
// schema tool lays the databases out from it, the data layer takes its table
// lists from it and checks the names a statement may name against it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The field kinds the databases use.
enum class TSchemaType : uint8_t { Integer, String, Boolean, Float, Currency, Memo, Blob, AutoInc };

struct TSchemaField {
  std::string name;
  TSchemaType type;
  int size = 0;  // bytes of a string field; 0 for the other kinds
};

struct TSchemaIndex {
  std::string name;  // empty for the primary index
  std::string fields;
  bool primary = false;
};

struct TSchemaTable {
  std::string name;
  std::vector<TSchemaField> fields;
  std::vector<TSchemaIndex> indexes;
  // In the catalogue's table list (checked, repaired, offered for emptying).
  bool listed = true;

  const TSchemaField* FindField(const std::string& fieldName) const;
};

// The version of this layout: what dbVersion.dat of a new zyl2 holds and
// the lowest version the program opens.
constexpr int kDbVersion = 4;

// Catalogue numbers: 0 the program catalogue zyl1, 1 the user database zyl2.
constexpr int kZyl1 = 0;
constexpr int kZyl2 = 1;

// Every table of the catalogue: the listed ones in their list order, then
// the unlisted ones.
const std::vector<TSchemaTable>& SchemaTables(int catalogue);
// The catalogue's table list (the listed tables' names in order).
std::vector<std::string> SchemaTableList(int catalogue);
// The table of that name (any case); nullptr when the catalogue has none.
const TSchemaTable* FindSchemaTable(int catalogue, const std::string& name);
// Names of tables, fields and indexes compare without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b);

// Whether the text is the name of a table or a field of either catalogue
// (any case).
bool IsSchemaName(const std::string& name);
