// Test helpers for expression trees: a compact text form of a tree's shape and
// the message of the engine error a call raises.
#pragma once

#include <functional>
#include <string>

#include "dbengine/sql/exprToken.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisError.h"

namespace exprtest {

// Constants: 'text', NULL, ?, i:5, L:5, f:1.5, b:1, d:2024-01-05, t:10:30,
// ts:2024-01-05 10:30; columns: table.column or column; everything else
// "(text children...)" with "-" for a nil argument.
inline std::string Shape(const TExpToken* t) {
  if (t == nullptr) return "-";
  switch (t->Kind) {
    case ekConstant:
      if (t->IsParameter) return "?";
      if (t->IsNull) return "NULL";
      switch (t->DataType) {
        case kdtString:
          return "'" + t->ValueText() + "'";
        case kdtInteger:
          return "i:" + std::to_string(t->ValueI32());
        case kdtLargeInt:
          return "L:" + std::to_string(t->ValueI64());
        case kdtFloat:
          return "f:" + FloatToSqlStr(t->ValueF64());
        case kdtBoolean:
          return "b:" + std::to_string(t->ValueU16());
        case kdtDate:
          return "d:" + sqldate::DayNumberToSqlStr(t->ValueI32());
        case kdtTime:
          return "t:" + sqldate::MsOfDayToSqlStr(t->ValueI32());
        case kdtTimeStamp: {
          double v = t->ValueF64();
          auto day = static_cast<int32_t>(v / sqldate::kMsPerDay);
          auto ms = static_cast<int32_t>(v - static_cast<double>(day) * sqldate::kMsPerDay);
          return "ts:" + sqldate::DayNumberToSqlStr(day) + " " + sqldate::MsOfDayToSqlStr(ms);
        }
        default:
          return "c" + std::to_string(t->DataType);
      }
    case ekColumn:
      return t->TableName.empty() ? t->ColumnName : t->TableName + "." + t->ColumnName;
    case ekSubSelect:
      return "(SELECT)";
    default: {
      std::string s = "(" + t->Text;
      if (t->Kind == ekCompareWithOptions)
        s += "~" + std::to_string(t->CompareLength) + (t->CaseInsensitive ? "i" : "");
      if (t->Left) s += " " + Shape(t->Left);
      if (t->Right) s += " " + Shape(t->Right);
      for (const TExpToken* a : t->Arguments)
        s += " " + Shape(a);
      return s + ")";
    }
  }
}

// The free text of the engine error f raises ("no error" when none, the
// code in front when it is not 11949).
inline std::string ErrorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const EKluisEngineError& e) {
    if (e.ErrorCode != KLUIS_SQLPARSE) return std::to_string(e.ErrorCode) + ": " + e.ErrorText;
    return e.ErrorText;
  }
  return "no error";
}

}  // namespace exprtest
