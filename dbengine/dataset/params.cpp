// Query parameters and the parse of ":name".
#include "dbengine/dataset/params.h"

#include <climits>

#include "dbengine/kluisUtils.h"
#include "kluis/kluisError.h"
#include "kluis/kluisTypes.h"

// Keeps typed parameter values and turns ":name" marks in SQL into "?". A parameter's type is
// given, taken from a field or derived from its first value; type and value together then decide
// the engine type and size. ParseSqlParams lists the names in the order of their marks, repeats
// included, so the n-th name belongs to the n-th "?".
void TParam::Set(TFieldType type, const TFieldValue& v) {
  DataType = type;
  value_ = v;
  Bound = true;
}

void TParam::SetValue(const TFieldValue& value) {
  // A known type is kept. Otherwise 5 gives ftInteger and 3000000000 ftLargeint, while a null
  // leaves the type open for a later value.
  if (DataType == ftUnknown) {
    if (std::holds_alternative<bool>(value))
      DataType = ftBoolean;
    else if (const int64_t* i = std::get_if<int64_t>(&value))
      DataType = *i >= INT32_MIN && *i <= INT32_MAX ? ftInteger : ftLargeint;
    else if (std::holds_alternative<double>(value))
      DataType = ftFloat;
    else if (std::holds_alternative<std::string>(value))
      DataType = ftString;
  }
  value_ = value;
  Bound = true;
}

void TParam::Clear() {
  // The type and Bound stay as they were.
  value_ = std::monostate{};
}

void TParam::AssignField(const TField& field) {
  AssignFieldValue(field, field.AsVariant());
}

void TParam::AssignFieldValue(const TField& field, const TFieldValue& value) {
  DataType = field.DataType() == ftAutoInc ? ftInteger : field.DataType();
  value_ = value;
}

bool TParam::PassedAsBlob() const {
  if (IsBlobType(DataType)) return true;
  // A text of 250 bytes still goes as a string, one of 251 as a BLOB.
  return (DataType == ftString || DataType == ftFixedChar) && ValueText(value_).size() > 250;
}

uint8_t TParam::EngineType() const {
  return PassedAsBlob() ? uint8_t(kdtBlob) : EngineFieldType(DataType).type;
}

int TParam::DataSize() const {
  // A BLOB value: its 32-bit length and the address of its bytes.
  if (PassedAsBlob()) return 4 + int(sizeof(const void*));
  // "abc" takes 4 bytes as a string but 3 as ftBytes. Long texts never get here, as the BLOB test
  // comes first.
  if (IsStringType(DataType)) return int(ValueText(value_).size()) + 1;
  if (DataType == ftBytes || DataType == ftVarBytes) return int(ValueText(value_).size());
  if (DataType == ftBCD) return DataSizeOf(ftBCD, 4);
  return DataSizeOf(DataType, 0);
}

TParam* TParams::FindParam(const std::string& name) {
  for (TParam& p : items_)
    if (kluis::SameName(p.Name, name)) return &p;
  return nullptr;
}

TParam& TParams::ParamByName(const std::string& name) {
  TParam* p = FindParam(name);
  if (p == nullptr) throw EDatabaseError("Parameter '" + name + "' not found");
  return *p;
}

TParam& TParams::CreateParam(const std::string& name) {
  items_.emplace_back();
  items_.back().Name = name;
  return items_.back();
}

void TParams::AssignValues(const TParams& other) {
  for (TParam& p : items_)
    for (const TParam& o : other.items_)
      if (kluis::SameName(p.Name, o.Name)) {
        // The whole parameter is copied, type and Bound included, from the first match; one
        // without a match keeps its value.
        p = o;
        break;
      }
}

std::string ParseSqlParams(const std::string& sql, std::vector<std::string>& names) {
  names.clear();
  std::string out;
  out.reserve(sql.size());
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      // A quoted text, doubled quotes inside it, copied as it stands.
      size_t j = i + 1;
      // A doubled quote is stepped over as a pair, so 'it''s :x' is one text and its :x no
      // parameter. An unclosed text runs to the end.
      while (j < sql.size() && !(sql[j] == c && (j + 1 >= sql.size() || sql[j + 1] != c)))
        j += sql[j] == c ? 2 : 1;
      j = std::min(j + 1, sql.size());
      out.append(sql, i, j - i);
      i = j;
      continue;
    }
    if (c != ':') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < sql.size() && sql[i + 1] == ':') {
      // "::" stands for one plain colon.
      out.push_back(':');
      i += 2;
      continue;
    }
    std::string name;
    size_t j = i + 1;
    if (j < sql.size() && (sql[j] == '"' || sql[j] == '\'')) {
      const char q = sql[j];
      const size_t close = sql.find(q, j + 1);
      if (close != std::string::npos) {
        name = sql.substr(j + 1, close - j - 1);
        j = close + 1;
      }
    } else {
      while (j < sql.size() && kluis::IsIdentChar(static_cast<uint8_t>(sql[j])))
        ++j;
      name = sql.substr(i + 1, j - i - 1);
    }
    // A colon without a name, or with a quoted name that is never closed, is copied as it is.
    if (name.empty()) {
      out.push_back(':');
      ++i;
      continue;
    }
    names.push_back(name);
    out.push_back('?');
    i = j;
  }
  return out;
}
