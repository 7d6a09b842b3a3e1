// A one-row table for expression tests: typed columns with values, the
// resolver the type checker calls and the column reader the evaluator calls,
// and helpers that run a text through parser, type checker and evaluator.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "dbengine/sql/exprConvert.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprParser.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTree.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"
#include "exprTestUtil.h"

namespace exprtest {

// Keeps one row of typed columns in memory and runs expression texts over it, giving back a type,
// a value or an error as a short string to compare. Typed parses and type-checks a text; TypeOf
// describes the typed root, and Eval goes on to evaluate it. Resolve ties a name to a column by
// its position, and ColumnValue later uses that number to copy the column's bytes into a result
// token. Columns must therefore be added before a text is typed and keep their order while its
// tree is in use.
struct TTestColumn {
  std::string name;
  uint8_t type, subType;
  int32_t size;
  uint8_t scale;
  bool isNull;
  std::vector<uint8_t> value;
};

// Trees typed against a row point back to it through SourceTable, so the row must outlive them.
class TTestRow : public TExprSource {
 public:
  std::vector<TTestColumn> columns;
  int textSearchCalls = 0;

  TTestColumn& Add(const std::string& name, uint8_t type, int32_t size, uint8_t subType = 0,
                   uint8_t scale = 0) {
    // Starts as null, with a zeroed buffer of at least 8 bytes so that the integer and double
    // writers fit even when the declared size is smaller. The returned reference holds only until
    // the next Add, as push_back may move the columns.
    columns.push_back({name, type, subType, size, scale, true,
                       std::vector<uint8_t>(static_cast<size_t>(std::max(size, 8)), 0)});
    return columns.back();
  }
  void Text(const std::string& name, int32_t size, const char* text, uint8_t type = kdtString,
            uint8_t sub = 0) {
    // The size passed in counts characters and the extra byte is for the terminator: Name with 20
    // gets 21, and its value "Smith" takes 6 bytes.
    TTestColumn& c = Add(name, type, size + 1, sub);
    // An empty text stays null, just as the parser turns '' into NULL.
    if (text && *text) {
      c.isNull = false;
      c.value.assign(text, text + std::strlen(text) + 1);
    }
  }
  void I32(const std::string& name, uint8_t type, int64_t v, bool null = false) {
    TTestColumn& c = Add(name, type, exprtype::FixedSizeOf(type));
    c.isNull = null;
    // The type, not the method's name, sets the width written: 2, 8 or 4 bytes. A wider value
    // loses its high bits.
    if (type == kdtSmallInt || type == kdtWord || type == kdtBoolean)
      kluis::PutU16(c.value.data(), 0, static_cast<uint16_t>(v));
    else if (type == kdtLargeInt)
      kluis::PutI64(c.value.data(), 0, v);
    else
      kluis::PutI32(c.value.data(), 0, static_cast<int32_t>(v));
  }
  void F64(const std::string& name, uint8_t type, double v, uint8_t sub = 0) {
    TTestColumn& c = Add(name, type, 8, sub);
    c.isNull = false;
    kluis::PutF64(c.value.data(), 0, v);
  }
  void Bcd(const std::string& name, uint8_t scale, int64_t amount) {
    TTestColumn& c = Add(name, kdtBcd, kluis::kBcdSize, 0, scale);
    c.isNull = false;
    c.value.resize(kluis::kBcdSize);
    CurrToFieldBcd(scale, c.value.data(), amount);
  }

  const TTestColumn* Find(const std::string& name) const {
    for (const auto& c : columns)
      if (ExprSameName(c.name, name)) return &c;
    return nullptr;
  }
  bool Resolve(TExpToken* t) {
    // The table part of the name plays no role: t.Name and Name find the same column.
    const TTestColumn* c = Find(t->ColumnName);
    if (c == nullptr) return false;
    // Field numbers start at 1, so the first column is 1 and 0 stays free for "*", which
    // ColumnValue tests for.
    t->FieldNumber = static_cast<uint16_t>(c - columns.data() + 1);
    t->SourceTable = this;
    t->DataType = c->type;
    t->SubType = c->subType;
    t->DataSize = c->size;
    t->Scale = c->scale;
    return true;
  }
  static void ColumnValue(void* context, void*, TExpToken* r) {
    auto* self = static_cast<TTestRow*>(context);
    if (r->FieldNumber == 0) {  // "*" of COUNT(*): no value of its own
      r->IsNull = true;
      return;
    }
    const TTestColumn& c = self->columns.at(r->FieldNumber - 1);
    r->IsNull = c.isNull;
    // Reserve, clear, then copy: the reserved space can be larger than the value, and clearing all
    // of it keeps bytes of an earlier value from showing behind the new one.
    r->ReserveValue(static_cast<int32_t>(c.value.size()));
    r->ZeroValue(r->ReservedBytes());
    std::memcpy(r->Value(), c.value.data(), c.value.size());
    // Text reports its real length plus the terminator, 6 for "Smith" instead of the declared 21,
    // and strlen relies on that terminator being in the buffer.
    if (c.type == kdtString || (c.type == kdtBlob && c.subType == kstMemo))
      r->DataSize =
          static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(c.value.data()))) + 1;
    else if (c.type == kdtBlob)
      r->DataSize = static_cast<int32_t>(c.value.size());
  }
  bool TextContainsWords(const std::string& words, const std::string& text) override {
    ++textSearchCalls;
    std::string w = words;
    // One trailing * is dropped and the rest is searched as a plain, case-sensitive substring:
    // 'inv*' finds "invoice paid".
    if (!w.empty() && w.back() == '*') w.pop_back();
    return text.find(w) != std::string::npos;
  }
  int32_t CountTextOccurrences(const std::string& words, const std::string& text) override {
    return StrOccurrences(words, text);
  }

  TTypeCheckSettings Settings(bool quotedNames = true, bool wrapBooleans = true) {
    TTypeCheckSettings s;
    s.ErrorCode = KLUIS_SQLPARSE;
    s.QuotedNames = quotedNames;
    s.WrapBooleans = wrapBooleans;
    s.Resolver = [this](TExpToken* t) { return Resolve(t); };
    s.ContextName = "C";
    return s;
  }

  // Parsed and typed tree of text (the caller frees it).
  TExpToken* Typed(const std::string& text, const TTypeCheckSettings& s,
                   uint32_t flags = pfPredicates) {
    TExpressionParser p;
    p.ContextName = "C";
    p.SetText(text);
    p.NextToken();
    TExpTreePtr t(p.ParseExpression(flags));
    // ParseExpression stops without complaint at a token it can't use, so leftover text is raised
    // here. The owning pointer frees the tree on that raise.
    if (!p.IsToken(tkEnd)) p.RaiseParseError("trailing text '" + p.GetTokenText() + "'");
    TExpToken* root = t.get();
    CheckExpressionTypes(s, nullptr, root);
    return t.release();
  }

  // "type/size[/scale]" of a typed text, or the error's text.
  std::string TypeOf(const std::string& text, bool quotedNames = true, bool wrap = false) {
    std::string result;
    std::string error = ErrorText([&] {
      TExpTreePtr t(
          Typed(text, Settings(quotedNames, wrap), pfPredicates | pfAggregates | pfAllColumns));
      result = TypeKeyword(t->DataType) + "/" + std::to_string(t->DataSize);
      if (t->Scale) result += "/" + std::to_string(t->Scale);
      if (t->SubType) result += "/s" + std::to_string(t->SubType);
    });
    return error == "no error" ? result : "error: " + error;
  }

  // The value of text for this row, as Shape writes constants, or the error's text.
  std::string Eval(const std::string& text, uint16_t languageId = 0) {
    std::string result;
    std::string error = ErrorText([&] {
      TExpTreePtr t(Typed(text, Settings(true, false), pfPredicates | pfAggregates | pfAllColumns));
      TExpTreePtr r(
          EvaluateExpression(t.get(), nullptr, this, 0, languageId, &TTestRow::ColumnValue));
      result = ValueShape(r.get());
    });
    return error == "no error" ? result : "error: " + error;
  }

  static std::string ValueShape(const TExpToken* r) {
    if (r->IsNull) return "NULL";
    switch (r->DataType) {
      case kdtSmallInt:
        return "s:" + std::to_string(r->ValueI16());
      case kdtWord:
        return "w:" + std::to_string(r->ValueU16());
      case kdtBcd:
        return "bcd:" + CurrToSqlStr(FieldBcdToCurr(r->Value())) + "/" + std::to_string(r->Scale);
      case kdtBlob:
        return "blob:" + r->ValueText();
      default: {
        // The copy is made a lone constant so that Shape writes just its value; the evaluated
        // token stays as it was.
        TExpToken copy;
        copy.Assign(*r);
        copy.Kind = ekConstant;
        copy.Left = copy.Right = nullptr;
        copy.Arguments.clear();
        return Shape(&copy);
      }
    }
  }
};

// The row most expression tests use.
inline void FillStandardRow(TTestRow& row) {
  row.Text("Name", 20, "Smith");
  row.Text("Empty", 10, nullptr);
  row.Text("City", 30, "Amsterdam");
  row.Text("Title", 30, "banana");
  row.Text("Utf", 30, "\xC3\xA9t\xC3\xA9 caf\xC3\xA9");  // "été café"
  row.I32("Qty", kdtInteger, 3);
  row.I32("NullInt", kdtInteger, 0, true);
  row.I32("Small", kdtSmallInt, -32768);
  row.I32("Two", kdtSmallInt, 2);
  row.I32("W", kdtWord, 5);
  row.I32("Big", kdtLargeInt, INT64_MAX);
  row.I32("MaxInt", kdtInteger, INT32_MAX);
  row.I32("MinInt", kdtInteger, INT32_MIN);
  row.F64("Price", kdtFloat, 2.5);
  row.F64("Money", kdtFloat, 10, kstMoney);
  row.Bcd("Amount", 2, 125000);
  row.Bcd("Amount4", 4, 1);
  row.I32("Active", kdtBoolean, 1);
  row.I32("Flag", kdtBoolean, 0, true);
  row.I32("D", kdtDate, sqldate::EncodeDayNumber(2004, 2, 3));
  row.I32("Jan1", kdtDate, sqldate::EncodeDayNumber(2005, 1, 1));
  row.I32("T", kdtTime, 23 * 3600000);
  // Milliseconds held as a double: the day number times the length of a day, plus 10.5 hours or
  // 37,800,000 ms, which makes 10:30.
  row.F64("TS", kdtTimeStamp,
          static_cast<double>(sqldate::EncodeDayNumber(2004, 2, 3)) * sqldate::kMsPerDay +
              10.5 * 3600000);
  row.Text("Notes", 40, "invoice paid", kdtBlob, kstMemo);
  // Shares its name with an aggregate: the parser takes a bare Count as the function, so a text
  // must write [Count] or t.Count to reach this column.
  row.I32("Count", kdtInteger, 7);
  TTestColumn& bin = row.Add("Bin", kdtBytes, 4);
  bin.isNull = false;
  bin.value = {1, 2, 3, 4, 0, 0, 0, 0};
  TTestColumn& pic = row.Add("Pic", kdtBlob, 3, kstBinary);
  pic.isNull = false;
  // No terminator is needed: ColumnValue takes a binary blob's size from the byte count.
  pic.value = {'x', 'y', 'z'};
}

}  // namespace exprtest
