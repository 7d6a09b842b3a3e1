// Query parameters: the named parameters (":name") of an SQL text, their
// types and values, and the parse that turns each of them into the "?" the
// engine binds by position. A name used more than once is one parameter.
// Used by the thread of the query that owns them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbengine/dataset/fields.h"

class TParam {
 public:
  std::string Name;
  // ftUnknown until a value or a type is given: such a parameter has no value.
  TFieldType DataType = ftUnknown;
  // Given a value by the caller (not taken from a master dataset).
  bool Bound = false;

  const TFieldValue& Value() const { return value_; }
  // A value of a parameter without a type gives it one (Boolean, integer,
  // large integer, float or string).
  void SetValue(const TFieldValue& value);
  bool IsNull() const { return IsNullValue(value_); }
  // NULL; the type stays.
  void Clear();
  void SetAsString(const std::string& v) { Set(ftString, v); }
  void SetAsInteger(int32_t v) { Set(ftInteger, int64_t(v)); }
  void SetAsLargeInt(int64_t v) { Set(ftLargeint, v); }
  void SetAsFloat(double v) { Set(ftFloat, v); }
  // Four implied decimals.
  void SetAsCurrency(int64_t v) { Set(ftCurrency, double(v) / 10000.0); }
  void SetAsBoolean(bool v) { Set(ftBoolean, v); }
  void SetAsDateTime(double v) { Set(ftDateTime, v); }
  void SetAsDate(double v) { Set(ftDate, v); }
  void SetAsTime(double v) { Set(ftTime, v); }
  void SetAsMemo(const std::string& v) { Set(ftMemo, v); }
  void SetAsBlob(const std::string& v) { Set(ftBlob, v); }
  std::string AsString() const { return ValueText(value_); }
  // The field's value and type.
  void AssignField(const TField& field);
  void AssignFieldValue(const TField& field, const TFieldValue& value);

  // ---- what the engine gets ----
  // The engine type: BLOB (3) for a text of more than 250 bytes and for the
  // BLOB types, else the type map's.
  uint8_t EngineType() const;
  bool PassedAsBlob() const;
  // Bytes of the value behind its null-flag byte.
  int DataSize() const;

 private:
  void Set(TFieldType type, const TFieldValue& v);
  TFieldValue value_;
};

class TParams {
 public:
  size_t Count() const { return items_.size(); }
  TParam& Items(size_t i) { return items_[i]; }
  const TParam& Items(size_t i) const { return items_[i]; }
  TParam* FindParam(const std::string& name);
  // "Parameter '%s' not found" when none.
  TParam& ParamByName(const std::string& name);
  TParam& CreateParam(const std::string& name);
  void Clear() { items_.clear(); }
  // Copies the type and value of the parameters of the same name.
  void AssignValues(const TParams& other);

 private:
  std::vector<TParam> items_;
};

// The SQL with each named parameter replaced by "?"; names holds the name of
// each "?" in text order. Quoted texts and "::" (a colon) are left alone;
// a name is the letters, digits and underscores after the colon, or a quoted
// text after it.
std::string ParseSqlParams(const std::string& sql, std::vector<std::string>& names);
