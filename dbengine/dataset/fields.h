// Fields and definitions of the dataset layer: the field types and their map
// to the engine's type bytes, field and index definitions, field values as a
// variant, and TField, the typed face of one column of a dataset's current
// record. A field belongs to its dataset and is used by the dataset's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class TDataSet;
class TKluisStream;

// The field types, in their stored order (0-35).
enum TFieldType : uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
};

// The engine's type and subtype bytes of a field type, and back.
struct TEngineFieldType {
  uint8_t type = 0;
  uint8_t subType = 0;
};
TEngineFieldType EngineFieldType(TFieldType type);
// ftUnknown for the types no field is offered for.
TFieldType FieldTypeOfEngine(uint8_t type, uint8_t subType);
// ftBlob through ftTypedBinary, and the large-object kinds.
bool IsBlobType(TFieldType type);
bool IsStringType(TFieldType type);  // ftString, ftFixedChar, ftWideString, ftGuid

// A field value: NULL, a Boolean, a whole number, a real number (dates and
// times as date-times: days since 1899-12-30, the time as fraction) or text
// (also the bytes of BLOBs and byte fields).
using TFieldValue = std::variant<std::monostate, bool, int64_t, double, std::string>;
inline bool IsNullValue(const TFieldValue& v) {
  return std::holds_alternative<std::monostate>(v);
}

class TFieldDefs;

class TFieldDef {
 public:
  std::string Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  int Precision = 0;
  int FieldNo = 0;  // the table's field number
  bool Required = false;
  bool InternalCalcField = false;
  int Position = 0;  // the field's place in the cursor (1-based), 0 when none
};

class TFieldDefs {
 public:
  explicit TFieldDefs(TDataSet* dataSet = nullptr) : dataSet_(dataSet) {}
  size_t Count() const { return items_.size(); }
  TFieldDef& Items(size_t i) { return items_[i]; }
  const TFieldDef& Items(size_t i) const { return items_[i]; }
  TFieldDef& Add(const std::string& name, TFieldType type, int size = 0, bool required = false);
  void Clear() { items_.clear(); }
  // Position of the first definition of that name (any case); -1 when none.
  int IndexOf(const std::string& name) const;
  const TFieldDef* Find(const std::string& name) const;
  bool Updated() const { return updated_; }
  void SetUpdated(bool v) { updated_ = v; }
  // Reads the definitions again (from the table, when the dataset has one)
  // unless they are up to date.
  void Update();

 private:
  TDataSet* dataSet_;
  std::vector<TFieldDef> items_;
  bool updated_ = false;
};

// Index options, as bits.
enum TIndexOption : uint8_t {
  ixPrimary = 1,
  ixUnique = 2,
  ixDescending = 4,
  ixCaseInsensitive = 8,
  ixExpression = 16,
};

struct TIndexDef {
  std::string Name;
  std::string Fields;  // field names separated by ';'
  uint8_t Options = 0;
};

class TIndexDefs {
 public:
  explicit TIndexDefs(TDataSet* dataSet = nullptr) : dataSet_(dataSet) {}
  size_t Count() const { return items_.size(); }
  TIndexDef& Items(size_t i) { return items_[i]; }
  const TIndexDef& Items(size_t i) const { return items_[i]; }
  TIndexDef& Add(const std::string& name, const std::string& fields, uint8_t options);
  void Clear() { items_.clear(); }
  void Assign(const TIndexDefs& other) { items_ = other.items_; }
  int IndexOf(const std::string& name) const;
  const TIndexDef* Find(const std::string& name) const;
  // The first index (neither descending nor an expression; ignoring case when
  // caseInsensitive asks so) whose fields are those, else the first whose
  // fields start with them; nullptr when none.
  const TIndexDef* GetIndexForFields(const std::string& fields, bool caseInsensitive) const;
  // GetIndexForFields; "No index for fields '%s'" when none.
  const TIndexDef& FindIndexForFields(const std::string& fields) const;
  bool Updated() const { return updated_; }
  void SetUpdated(bool v) { updated_ = v; }
  void Update();

 private:
  TDataSet* dataSet_;
  std::vector<TIndexDef> items_;
  bool updated_ = false;
};

enum TFieldKind : uint8_t { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

class TField {
 public:
  TField(TDataSet& dataSet, const std::string& name, TFieldType type, int size, TFieldKind kind);
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  TDataSet& DataSet() const { return *dataSet_; }
  const std::string& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  TFieldKind FieldKind() const { return kind_; }
  int Size() const { return size_; }
  // The table's field number; 0 or below for calculated fields.
  int FieldNo() const { return fieldNo_; }
  // Bytes of the field's value in a record buffer (0 for BLOBs).
  int DataSize() const;
  // Calculated fields: where the has-value byte stands in the calculated area.
  int Offset() const { return offset_; }
  bool IsBlob() const { return IsBlobType(type_); }
  bool Calculated() const { return kind_ == fkCalculated || kind_ == fkLookup; }

  bool ReadOnly = false;
  bool Required = false;
  std::string Origin;
  std::string DisplayLabel() const { return displayLabel_.empty() ? name_ : displayLabel_; }
  void SetDisplayLabel(const std::string& label) { displayLabel_ = label; }
  const std::string& DisplayName() const { return displayLabel_.empty() ? name_ : displayLabel_; }
  // A BLOB field written through a stream in this edit.
  bool Modified = false;

  // Runs before a new value is stored; reading the field in it reads the
  // new value. An exception refuses the value.
  std::function<void(TField&)> OnValidate;
  std::function<void(TField&)> OnChange;

  // The value in its native form (as the engine stores it); false for NULL.
  bool GetData(void* buffer) const;
  // nullptr stores NULL.
  void SetData(const void* buffer);

  bool IsNull() const;
  void Clear() { SetData(nullptr); }
  TFieldValue AsVariant() const;
  void SetAsVariant(const TFieldValue& value);
  int32_t AsInteger() const;
  void SetAsInteger(int32_t v);
  int64_t AsLargeInt() const;
  void SetAsLargeInt(int64_t v);
  std::string AsString() const;
  void SetAsString(const std::string& v);
  double AsFloat() const;
  void SetAsFloat(double v);
  bool AsBoolean() const;
  void SetAsBoolean(bool v);
  // Four implied decimals, rounded to the nearest.
  int64_t AsCurrency() const;
  void SetAsCurrency(int64_t v);
  // Days since 1899-12-30, the time as fraction.
  double AsDateTime() const;
  void SetAsDateTime(double v);
  // The value as it was when the edit began (the new record's first image
  // while inserting).
  TFieldValue OldValue() const;
  // Copies another field's value (NULL included).
  void Assign(const TField& source) { SetAsVariant(source.AsVariant()); }

  // BLOB fields: the whole content.
  void LoadFromStream(TKluisStream& stream);
  void SaveToStream(TKluisStream& stream) const;

  // Bound by the dataset.
  void Bind(int fieldNo, int position) {
    fieldNo_ = fieldNo;
    position_ = position;
  }
  int Position() const { return position_; }
  void SetOffset(int offset) { offset_ = offset; }
  // Runs OnValidate with buffer as the field's value (nullptr: NULL).
  void Validate(const void* buffer);

 private:
  [[noreturn]] void ConvertError(const std::string& text) const;
  std::string BlobText() const;
  void SetBlobText(const std::string& text);

  TDataSet* dataSet_;
  std::string name_;
  std::string displayLabel_;
  TFieldType type_;
  int size_;
  TFieldKind kind_;
  int fieldNo_ = 0;
  int position_ = 0;
  int offset_ = 0;
  const void* validating_ = nullptr;
  bool validatingActive_ = false;
};

// The fields of a dataset, owned by it, in their order.
class TFields {
 public:
  size_t Count() const { return items_.size(); }
  TField& operator[](size_t i) const { return *items_[i]; }
  TField* FindField(const std::string& name) const;
  // "Field '%s' not found" when none.
  TField& FieldByName(const std::string& name) const;
  TField* FieldByNumber(int fieldNo) const;
  TField& Add(std::unique_ptr<TField> field);
  void Remove(TField* field);
  void Clear() { items_.clear(); }
  int IndexOf(const TField* field) const;

 private:
  std::vector<std::unique_ptr<TField>> items_;
};

// Bytes of a value of the type in a record (0 for BLOBs); size is a text's
// or byte field's size, or a BCD value's decimals.
int DataSizeOf(TFieldType type, int size);
// Writes the value in the type's native form (as the engine stores it) to
// out, which holds at least max(DataSizeOf, 8) bytes; a value with no such
// form raises EDatabaseError naming name. Texts are cut to size bytes.
void ValueToNative(TFieldType type, int size, const TFieldValue& value, uint8_t* out,
                   const std::string& name);
// A value as text: True/False, whole numbers, real numbers with a point.
std::string ValueText(const TFieldValue& value);

// Position of the first item whose name (nameOf(item)) is name, compared as
// names are (any case, blanks trimmed); -1 when none.
int IndexOfName(size_t count, const std::string& name,
                const std::function<std::string(size_t)>& nameOf);

// The ';'-separated names of a field list, blanks trimmed, empty ones left out.
std::vector<std::string> SplitFieldNames(const std::string& names);
