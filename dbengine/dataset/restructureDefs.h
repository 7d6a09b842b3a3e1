// The restructure definitions of a table: the field and index lists that
// AlterTable takes the new structure from. They are loaded from the table,
// edited and handed back; a list owns its definitions and belongs to its
// table (and its thread).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/dataset/fields.h"

class TKluisTable;

struct TRestructureFieldDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  bool Required = false;
  uint16_t Size = 0;
  // The table field this definition continues; a new field carries a number
  // the table does not use.
  uint16_t FieldNo = 0;
  std::string DefaultValue, MinValue, MaxValue, Description;  // at most 50 characters each
  uint8_t CharCase = 0;  // 0 no change, 1 lower case, 2 upper case
};

class TRestructureFieldDefs {
 public:
  explicit TRestructureFieldDefs(TKluisTable& table) : table_(table) {}
  // Loads the definitions from the table unless up to date.
  void Update();
  size_t Count() const { return items_.size(); }
  TRestructureFieldDef& Items(size_t i) { return *items_[i]; }
  const TRestructureFieldDef& Items(size_t i) const { return *items_[i]; }
  // Position of the first definition of that name (any case); -1 when none.
  int IndexOf(const std::string& name) const;
  // "Field '%s' not found" when none.
  TRestructureFieldDef& FieldByName(const std::string& name);
  // A new definition, its size checked for its type ("Invalid field size");
  // at index when insert is set, else at the end.
  TRestructureFieldDef& Add(uint16_t fieldNo, bool insert, int index, const std::string& name,
                            TFieldType dataType, uint16_t size, bool required,
                            const std::string& defaultValue = std::string(),
                            const std::string& minValue = std::string(),
                            const std::string& maxValue = std::string(),
                            const std::string& description = std::string(), uint8_t charCase = 0);
  void Delete(size_t i);
  void Clear();
  bool Updated() const { return updated_; }
  void SetUpdated(bool on) { updated_ = on; }

 private:
  TKluisTable& table_;
  std::vector<std::unique_ptr<TRestructureFieldDef>> items_;
  bool updated_ = false;
};

struct TRestructureIndexDef {
  std::string Name;
  std::string Fields;   // field names separated by ';'
  uint8_t Options = 0;  // TIndexOption bits
  // Key compression: 0 none, 1 duplicate bytes, 2 trailing bytes, 3 full.
  uint8_t Compression = 0;
};

class TRestructureIndexDefs {
 public:
  explicit TRestructureIndexDefs(TKluisTable& table) : table_(table) {}
  void Update();
  size_t Count() const { return items_.size(); }
  TRestructureIndexDef& Items(size_t i) { return items_[i]; }
  const TRestructureIndexDef& Items(size_t i) const { return items_[i]; }
  int IndexOf(const std::string& name) const;
  // "Duplicate index name '%s'" when the name is there (any case).
  TRestructureIndexDef& Add(const std::string& name, const std::string& fields, uint8_t options,
                            uint8_t compression);
  void Delete(size_t i);
  void Clear();
  // Clear, then every definition of the other list added in order.
  void Assign(const TRestructureIndexDefs& other);
  bool Updated() const { return updated_; }
  void SetUpdated(bool on) { updated_ = on; }

 private:
  TKluisTable& table_;
  std::vector<TRestructureIndexDef> items_;
  bool updated_ = false;
};
