// One input of the expression fuzzer: text through the parser, the type checker,
// the evaluator and the filter preparation, against a small fixed table. The
// engine's own errors are answers; anything else escaping is a fault. Shared by
// the libFuzzer target and the regression test that replays the corpus.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprParser.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTree.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisError.h"

namespace exprfuzz {

// Feeds fuzz text to the expression engine against one imaginary row. RunExpressionInput drives
// the stages; Resolve, handed to the type checker in the settings, ties a column name to its
// kColumns entry, and ColumnValue supplies that column's fixed value. The two meet in FieldNumber,
// the one-based place in kColumns, so reordering the table means renumbering the cases in
// ColumnValue.
struct TColumn {
  const char* name;
  uint8_t type, subType;
  int32_t size;
  uint8_t scale;
};

constexpr TColumn kColumns[] = {
    {"Name", kdtString, 0, 21, 0},
    {"Qty", kdtInteger, 0, 4, 0},
    {"Price", kdtFloat, kstMoney, 8, 0},
    {"Amount", kdtBcd, 0, 34, 2},
    {"D", kdtDate, 0, 4, 0},
    {"T", kdtTime, 0, 4, 0},
    {"TS", kdtTimeStamp, 0, 8, 0},
    {"Active", kdtBoolean, 0, 2, 0},
    {"Notes", kdtBlob, kstMemo, 41, 0},
    {"W", kdtWord, 0, 2, 0},
    {"S", kdtSmallInt, 0, 2, 0},
    {"Big", kdtLargeInt, 0, 8, 0},
    {"Bin", kdtBytes, 0, 4, 0},
    {"Nul", kdtInteger, 0, 4, 0},
};

inline bool Resolve(TExpToken* t) {
  for (size_t i = 0; i < sizeof kColumns / sizeof kColumns[0]; ++i)
    if (ExprSameName(t->ColumnName, kColumns[i].name)) {
      // Name gets 1 and Nul gets 14, for which ColumnValue has no case, so Nul reads as null.
      t->FieldNumber = static_cast<uint16_t>(i + 1);
      t->DataType = kColumns[i].type;
      t->SubType = kColumns[i].subType;
      t->DataSize = kColumns[i].size;
      t->Scale = kColumns[i].scale;
      return true;
    }
  return false;
}

inline void ColumnValue(void*, void*, TExpToken* r) {
  // Clearing the reserved bytes first means that a case writing fewer bytes leaves zeros behind
  // them, not an older value.
  r->ZeroValue(r->ReservedBytes());
  r->IsNull = false;
  switch (r->FieldNumber) {
    case 1:
      r->PutText("Smith");
      break;
    case 2:
      r->PutI32(-7);
      break;
    case 3:
      r->PutF64(2.5);
      break;
    case 4:
      CurrToFieldBcd(2, r->Value(), 125000);
      break;
    case 5:
      r->PutI32(sqldate::EncodeDayNumber(2004, 2, 3));
      break;
    case 6:
      r->PutI32(23 * 3600000);
      break;
    case 7:
      r->PutF64(static_cast<double>(sqldate::EncodeDayNumber(2004, 2, 3)) * sqldate::kMsPerDay);
      break;
    case 8:
      r->PutU16(1);
      break;
    case 9:
      r->PutText("invoice paid");
      break;
    case 10:
      r->PutU16(65535);
      break;
    case 11:
      r->PutI16(-32768);
      break;
    case 12:
      // Like 65535 and -32768 above, this is the end of its type's range: its negation does not
      // fit in 64 bits.
      r->PutI64(INT64_MIN);
      break;
    case 13:
      std::memcpy(r->Value(), "\x01\x02\x03\x04", 4);
      break;
    default:
      r->IsNull = true;
      break;
  }
}

// The first byte picks the parse flags, the context and the locale; the rest is the text.
inline void RunExpressionInput(std::string_view data) {
  if (data.empty()) return;
  // 0x53, for example, sets language 1043, quoted names and parse flags 3, and leaves the error
  // code at KLUIS_SQLPARSE. The two lowest bits are used twice: as parse flags and as switches for
  // PrepareFilterTree.
  const uint8_t mode = static_cast<uint8_t>(data[0]);
  const std::string text(data.substr(1));
  TExpressionParser parser;
  parser.ContextName = "fuzz";
  TTypeCheckSettings settings;
  settings.ErrorCode = (mode & 0x20) ? KLUIS_INVALIDFILTER : KLUIS_SQLPARSE;
  settings.QuotedNames = (mode & 0x40) != 0;
  settings.WrapBooleans = (mode & 0x80) != 0;
  settings.Resolver = Resolve;
  settings.ContextName = "fuzz";
  const uint16_t language = (mode & 0x10) ? 1043 : 0;
  try {
    parser.SetText(text);
    parser.NextToken();
    TExpTreePtr tree(parser.ParseExpression(mode & 0x0F));
    CheckExpressionTypes(settings, nullptr, tree.get());
    TExpTreePtr copy(CopyExpTokenTree(tree.get()));
    // The copy is made after type checking, so it is compared with the tree as the checker left
    // it. The trap is not an exception, so the catches below cannot swallow a mismatch.
    if (!ExpTokenTreesEqual(tree.get(), copy.get())) __builtin_trap();
    TExpTreePtr value(EvaluateExpression(tree.get(), nullptr, nullptr, 0, language, ColumnValue));
    TExpTreePtr prepared(PrepareFilterTree(tree.get(), nullptr, ColumnValue, (mode & 1) != 0,
                                           (mode & 2) != 0, 0, language));
    // The results are not compared; the run only has to end normally or in one of the errors
    // caught below.
    TExpTreePtr again(
        EvaluateExpression(prepared.get(), nullptr, nullptr, 0, language, ColumnValue));
  } catch (const EKluisEngineError&) {
  } catch (const EKluisConvertError&) {
  }
}

}  // namespace exprfuzz
