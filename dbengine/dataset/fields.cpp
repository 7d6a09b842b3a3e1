// Field types and their engine map, definitions, and the typed access of
// TField: every getter and setter goes through the field's native form (the
// bytes the engine stores) and one set of conversions.
#include "dbengine/dataset/fields.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "dbengine/dataset/dataSet.h"
#include "dbengine/dataset/kluisStream.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"

// ---- the type map -------------------------------------------------------------

TEngineFieldType EngineFieldType(TFieldType type) {
  // Variants of one engine type differ only in the subtype, as with the memo and graphic blobs.
  // Types not listed give {0, 0} instead of an error, so a caller has to test for type 0.
  switch (type) {
    case ftString:
    case ftGuid:
      return {kdtString, 0};
    case ftFixedChar:
      return {kdtString, kstFixedLength};
    case ftWideString:
      return {kdtString, 32};
    case ftDate:
      return {kdtDate, 0};
    case ftBlob:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftOraBlob:
    case ftOraClob:
      return {kdtBlob, 0};
    case ftMemo:
      return {kdtBlob, kstMemo};
    case ftFmtMemo:
      return {kdtBlob, kstFormattedMemo};
    case ftGraphic:
      return {kdtBlob, kstGraphic};
    case ftTypedBinary:
      return {kdtBlob, kstTypedBinary};
    case ftBoolean:
      return {kdtBoolean, 0};
    case ftSmallint:
      return {kdtSmallInt, 0};
    case ftInteger:
      return {kdtInteger, 0};
    case ftAutoInc:
      return {kdtInteger, kstAutoInc};
    case ftFloat:
      return {kdtFloat, 0};
    case ftCurrency:
      return {kdtFloat, kstMoney};
    case ftBCD:
      return {kdtBcd, 0};
    case ftBytes:
      return {kdtBytes, 0};
    case ftTime:
      return {kdtTime, 0};
    case ftDateTime:
      return {kdtTimeStamp, 0};
    case ftWord:
      return {kdtWord, 0};
    case ftVarBytes:
      return {kdtVarBytes, 0};
    case ftCursor:
      return {17, 0};
    case ftLargeint:
      return {kdtLargeInt, 0};
    case ftADT:
      return {20, 0};
    case ftArray:
      return {21, 0};
    case ftReference:
      return {22, 0};
    case ftDataSet:
      return {23, 0};
    default:
      return {0, 0};
  }
}

// The way back from the engine is not a full inverse: ftString and ftGuid share one engine pair,
// so a GUID column comes back as ftString, and the OLE types come back the same as ftBlob. An
// engine type without a case gives ftUnknown.
TFieldType FieldTypeOfEngine(uint8_t type, uint8_t subType) {
  switch (type) {
    case kdtString:
      return subType == kstFixedLength ? ftFixedChar : ftString;
    case kdtDate:
      return ftDate;
    case kdtBlob:
      switch (subType) {
        case kstMemo:
          return ftMemo;
        case kstFormattedMemo:
          return ftFmtMemo;
        case kstGraphic:
          return ftGraphic;
        case kstTypedBinary:
          return ftTypedBinary;
        default:
          return ftBlob;
      }
    case kdtBoolean:
      return ftBoolean;
    case kdtSmallInt:
      return ftSmallint;
    case kdtInteger:
      return subType == kstAutoInc ? ftAutoInc : ftInteger;
    case kdtFloat:
      return subType == kstMoney ? ftCurrency : ftFloat;
    case kdtBcd:
      return ftBCD;
    case kdtBytes:
      return ftBytes;
    case kdtTime:
      return ftTime;
    case kdtTimeStamp:
      return ftDateTime;
    case kdtWord:
      return ftWord;
    case kdtInt32:
      return ftInteger;
    case kdtVarBytes:
      return ftVarBytes;
    case kdtLargeInt:
    // Type 19 is read as a large integer too, although EngineFieldType writes kdtLargeInt for
    // ftLargeint.
    case 19:
      return ftLargeint;
    case 20:
      return ftADT;
    case 21:
      return ftArray;
    case 22:
      return ftReference;
    case 23:
      return ftDataSet;
    default:
      return ftUnknown;
  }
}

bool IsBlobType(TFieldType type) {
  // Relies on the order of TFieldType: whatever stands between ftBlob and ftTypedBinary counts as
  // a blob, so a type of another kind must not be inserted there.
  return (type >= ftBlob && type <= ftTypedBinary) || type == ftOraBlob || type == ftOraClob;
}

bool IsStringType(TFieldType type) {
  return type == ftString || type == ftFixedChar || type == ftWideString || type == ftGuid;
}

// Splits at semicolons, trims each part and drops the empty ones: " Name ; ;City" gives "Name" and
// "City", and an empty text gives an empty list.
std::vector<std::string> SplitFieldNames(const std::string& names) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = names.find(';', start);
    std::string part =
        kluis::Trim(names.substr(start, end == std::string::npos ? end : end - start));
    if (!part.empty()) out.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// ---- definitions --------------------------------------------------------------

TFieldDef& TFieldDefs::Add(const std::string& name, TFieldType type, int size, bool required) {
  TFieldDef d;
  d.Name = name;
  d.DataType = type;
  d.Size = size;
  d.Required = required;
  // Numbers start at 1 in the order of adding, which leaves 0 free to mean no number;
  // FieldByNumber depends on that.
  d.FieldNo = static_cast<int>(items_.size()) + 1;
  items_.push_back(d);
  return items_.back();
}

// Linear search shared by the field and index definitions, which supply their names through
// nameOf. Names are compared with SameName, the first of several equal names wins, and -1 means
// not found.
int IndexOfName(size_t count, const std::string& name,
                const std::function<std::string(size_t)>& nameOf) {
  for (size_t i = 0; i < count; ++i)
    if (kluis::SameName(nameOf(i), name)) return static_cast<int>(i);
  return -1;
}

int TFieldDefs::IndexOf(const std::string& name) const {
  return IndexOfName(items_.size(), name, [this](size_t i) { return items_[i].Name; });
}

const TFieldDef* TFieldDefs::Find(const std::string& name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &items_[size_t(i)];
}

void TFieldDefs::Update() {
  // Definitions without a dataset have no source to read from and stay as they are.
  if (dataSet_ != nullptr) dataSet_->UpdateFieldDefs();
}

TIndexDef& TIndexDefs::Add(const std::string& name, const std::string& fields, uint8_t options) {
  items_.push_back(TIndexDef{name, fields, options});
  return items_.back();
}

int TIndexDefs::IndexOf(const std::string& name) const {
  return IndexOfName(items_.size(), name, [this](size_t i) { return items_[i].Name; });
}

const TIndexDef* TIndexDefs::Find(const std::string& name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &items_[size_t(i)];
}

// Searches twice, so that an index on exactly these fields wins over one that merely begins with
// them, wherever they stand in the list. Descending and expression indexes are passed over. With
// caseInsensitive an index must have ixCaseInsensitive; without it, either sort is accepted.
const TIndexDef* TIndexDefs::GetIndexForFields(const std::string& fields,
                                               bool caseInsensitive) const {
  const std::string wanted = kluis::FoldName(fields);
  auto usable = [&](const TIndexDef& d) {
    return (d.Options & (ixDescending | ixExpression)) == 0 &&
           (!caseInsensitive || (d.Options & ixCaseInsensitive) != 0);
  };
  for (const TIndexDef& d : items_)
    if (usable(d) && kluis::FoldName(d.Fields) == wanted) return &d;
  for (const TIndexDef& d : items_) {
    const std::string have = kluis::FoldName(d.Fields);
    // The match must end at a semicolon, that is at a whole field name: for "City" an index on
    // "City;Name" serves, but one on "CityCode" does not. The size test comes first, so
    // have[wanted.size()] stays within the text.
    if (usable(d) && have.size() > wanted.size() && have.compare(0, wanted.size(), wanted) == 0 &&
        have[wanted.size()] == ';')
      return &d;
  }
  return nullptr;
}

const TIndexDef& TIndexDefs::FindIndexForFields(const std::string& fields) const {
  // Passing false accepts case-insensitive indexes as well; a caller that needs one has to use
  // GetIndexForFields.
  const TIndexDef* d = GetIndexForFields(fields, false);
  if (d == nullptr) throw EDatabaseError("No index for fields '" + fields + "'");
  return *d;
}

void TIndexDefs::Update() {
  if (dataSet_ != nullptr) dataSet_->UpdateIndexDefs();
}

// ---- the field list -----------------------------------------------------------

TField* TFields::FindField(const std::string& name) const {
  for (const auto& f : items_)
    if (kluis::SameName(f->FieldName(), name)) return f.get();
  return nullptr;
}

TField& TFields::FieldByName(const std::string& name) const {
  TField* f = FindField(name);
  if (f == nullptr) throw EDatabaseError("Field '" + name + "' not found");
  return *f;
}

TField* TFields::FieldByNumber(int fieldNo) const {
  // The test for fieldNo > 0 keeps fields without a number from matching: asking for 0 gives null
  // even when a field reports 0.
  for (const auto& f : items_)
    if (f->FieldNo() == fieldNo && fieldNo > 0) return f.get();
  return nullptr;
}

// Takes ownership. The field lives on the heap behind its unique_ptr, so the returned reference
// stays valid while the list grows, until the field is removed.
TField& TFields::Add(std::unique_ptr<TField> field) {
  items_.push_back(std::move(field));
  return *items_.back();
}

void TFields::Remove(TField* field) {
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (it->get() == field) {
      // Erasing destroys the field, so the caller's pointer is dead afterwards; the loop has to
      // end here because the iterator is no longer valid.
      items_.erase(it);
      return;
    }
}

int TFields::IndexOf(const TField* field) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == field) return static_cast<int>(i);
  return -1;
}

// ---- TField -------------------------------------------------------------------

namespace {

constexpr double kMsPerDay = 86400000.0;

std::string IntText(int64_t v) {
  // The longest 64-bit value takes 20 characters with its sign, so to_chars always has room. It
  // writes no terminator, hence the string is built from r.ptr.
  char b[24];
  auto r = std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}

// Accepts only True, False, 1 and 0, after trimming. Any other text returns false and leaves out
// unchanged, which lets the caller report the text.
bool TextToBool(const std::string& text, bool& out) {
  const std::string t = kluis::Trim(text);
  if (SameKeyword(t, "True") || t == "1") {
    out = true;
    return true;
  }
  if (SameKeyword(t, "False") || t == "0") {
    out = false;
    return true;
  }
  return false;
}

// Tries date with time, then a date, then a time, and last a plain number, which is taken directly
// as a count of days. The number comes last so that it is only a fallback for text in none of the
// date forms.
bool TextToDateTime(const std::string& text, double& out) {
  int32_t day = 0, ms = 0;
  if (sqldate::ParseSqlDateTime(text, day, ms) || sqldate::ParseSqlDate(text, day)) {
    out = sqldate::ToDateTime(day, ms);
    return true;
  }
  if (sqldate::ParseSqlTime(text, ms)) {
    // A time alone becomes a fraction of a day: 06:00 is 21600000 ms, which gives 0.25.
    out = ms / kMsPerDay;
    return true;
  }
  return sqldate::ParseSqlFloat(text, out);
}

// The conversions of a value to what a field type stores; false when the
// value has no such form (a text that is no number).
struct TValueAs {
  // Only a reference, so the value has to outlive this object.
  const TFieldValue& v;

  // Tests the alternatives of the variant in turn; a null value matches none and returns false, as
  // it does in the other conversions with a bool result. A double is rounded to the nearest whole
  // number with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  bool Int(int64_t& out) const {
    if (auto b = std::get_if<bool>(&v))
      out = *b ? 1 : 0;
    else if (auto i = std::get_if<int64_t>(&v))
      out = *i;
    else if (auto d = std::get_if<double>(&v))
      out = std::llround(*d);
    else if (auto s = std::get_if<std::string>(&v))
      return sqldate::ParseSqlInteger(kluis::Trim(*s), out);
    else
      return false;
    return true;
  }
  bool Real(double& out) const {
    if (auto b = std::get_if<bool>(&v))
      out = *b ? 1 : 0;
    else if (auto i = std::get_if<int64_t>(&v))
      out = double(*i);
    else if (auto d = std::get_if<double>(&v))
      out = *d;
    else if (auto s = std::get_if<std::string>(&v))
      return sqldate::ParseSqlFloat(kluis::Trim(*s), out);
    else
      return false;
    return true;
  }
  // Numbers count as true unless zero, but text is held to the forms of TextToBool: the integer 2
  // is true, while the text "2" fails.
  bool Bool(bool& out) const {
    if (auto b = std::get_if<bool>(&v))
      out = *b;
    else if (auto i = std::get_if<int64_t>(&v))
      out = *i != 0;
    else if (auto d = std::get_if<double>(&v))
      out = *d != 0;
    else if (auto s = std::get_if<std::string>(&v))
      return TextToBool(*s, out);
    else
      return false;
    return true;
  }
  // Four implied decimals, rounded to the nearest.
  bool Curr(int64_t& out) const {
    // The double 1.23456 becomes 12346, the integer 7 becomes 70000 and true becomes 10000.
    if (auto b = std::get_if<bool>(&v))
      out = *b ? 10000 : 0;
    else if (auto i = std::get_if<int64_t>(&v))
      out = *i * 10000;
    else if (auto d = std::get_if<double>(&v))
      out = std::llround(*d * 10000.0);
    else if (auto s = std::get_if<std::string>(&v))
      return sqldate::ParseSqlCurr(kluis::Trim(*s), out);
    else
      return false;
    return true;
  }
  // Only text is parsed as a date; any other value is taken by Real as a number of days.
  bool DateTime(double& out) const {
    if (auto s = std::get_if<std::string>(&v)) return TextToDateTime(kluis::Trim(*s), out);
    return Real(out);
  }
  // Cannot fail, which is why the error messages use it to show a rejected value; null gives an
  // empty text.
  std::string Text() const {
    if (auto b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    if (auto i = std::get_if<int64_t>(&v)) return IntText(*i);
    if (auto d = std::get_if<double>(&v)) return FloatToSqlStr(*d);
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return std::string();
  }
};

const char* KindName(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
      return "integer";
    case ftBoolean:
      return "boolean";
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return "floating point";
    case ftDate:
    case ftTime:
    case ftDateTime:
      return "date and time";
    default:
      return "text";
  }
}

}  // namespace

// Writes the value in the engine's stored form. The buffer needs room for DataSizeOf(type, size)
// bytes and should be zeroed, because the text and byte cases write neither terminator nor
// padding. Null has to be handled by the caller, as SetAsVariant does: the numeric cases would
// reject it as an invalid value.
void ValueToNative(TFieldType type, int size, const TFieldValue& value, uint8_t* out,
                   const std::string& name) {
  const TValueAs as{value};
  auto bad = [&]() {
    throw EDatabaseError("'" + as.Text() + "' is not a valid " + KindName(type) +
                         " value for field '" + name + "'");
  };
  int64_t i = 0;
  double d = 0;
  bool flag = false;
  // Converts first and checks the range afterwards, so the narrowing casts below lose nothing. For
  // a smallint the double 3.7 is stored as 4, while 40000 is refused with the allowed range in the
  // message.
  auto whole = [&](int64_t low, int64_t high) {
    if (!as.Int(i)) bad();
    if (i < low || i > high)
      throw EDatabaseError(IntText(i) + " is not a valid value for field '" + name +
                           "'. The allowed range is " + IntText(low) + " to " + IntText(high));
  };
  switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftGuid: {
      const std::string text = as.Text();
      // Text ends at its first zero byte, because the stored form is read back up to a terminator.
      // The copy then stops at the last whole character that fits: with size 4, "abc" followed by
      // a two-byte character keeps just the three bytes of "abc".
      const std::string_view view(text.data(), strnlen(text.data(), text.size()));
      std::memcpy(out, view.data(), kluis::Utf8FitLength(view, size_t(size)));
      break;
    }
    case ftSmallint:
      whole(-32768, 32767);
      kluis::PutI16(out, 0, static_cast<int16_t>(i));
      break;
    case ftWord:
      whole(0, 65535);
      kluis::PutU16(out, 0, static_cast<uint16_t>(i));
      break;
    case ftInteger:
    case ftAutoInc:
      whole(INT32_MIN, INT32_MAX);
      kluis::PutI32(out, 0, static_cast<int32_t>(i));
      break;
    case ftLargeint:
      // No 64-bit value can fall outside this range; the call is made for the conversion and its
      // error.
      whole(INT64_MIN, INT64_MAX);
      kluis::PutI64(out, 0, i);
      break;
    case ftBoolean:
      if (!as.Bool(flag)) bad();
      kluis::PutU16(out, 0, flag ? 1 : 0);
      break;
    case ftFloat:
    case ftCurrency:
      if (!as.Real(d)) bad();
      kluis::PutF64(out, 0, d);
      break;
    case ftBCD:
      // Passes through the form with four implied decimals, so finer digits are rounded away: the
      // double 0.123456 arrives as 1235.
      if (!as.Curr(i)) bad();
      CurrToFieldBcd(size, out, i);
      break;
    case ftDate:
    case ftTime:
    case ftDateTime: {
      if (!as.DateTime(d)) bad();
      int32_t day = 0, ms = 0;
      // Splits the value into a day number and the milliseconds within that day. A date keeps the
      // first, a time the second, and a date-time joins both into milliseconds: day 2 at 06:00 is
      // 2 * 86400000 + 21600000 = 194400000.
      sqldate::FromDateTime(d, day, ms);
      if (type == ftDate)
        kluis::PutI32(out, 0, day);
      else if (type == ftTime)
        kluis::PutI32(out, 0, ms);
      else
        kluis::PutF64(out, 0, double(day) * kMsPerDay + ms);
      break;
    }
    case ftBytes:
    case ftVarBytes: {
      const std::string bytes = as.Text();
      // Longer input is cut at size; shorter input leaves the rest of the buffer as the caller
      // prepared it.
      std::memcpy(out, bytes.data(), std::min(bytes.size(), size_t(size)));
      break;
    }
    default:
      throw EDatabaseError("Cannot access field '" + name + "' as a value");
  }
}

// Gives the bytes a value takes in its native form; text needs one more than its size for the
// terminator. Blobs and other types without such a form give 0, which AsVariant reads as having no
// value.
int DataSizeOf(TFieldType type, int size) {
  switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftGuid:
      return size + 1;
    case ftSmallint:
    case ftWord:
    case ftBoolean:
      return 2;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
      return 4;
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
    case ftLargeint:
      return 8;
    case ftBCD:
      return fieldbcd::kSize;
    case ftBytes:
    case ftVarBytes:
      return size;
    default:
      return 0;
  }
}

std::string ValueText(const TFieldValue& value) {
  return TValueAs{value}.Text();
}

TField::TField(TDataSet& dataSet, const std::string& name, TFieldType type, int size,
               TFieldKind kind)
    : dataSet_(&dataSet), name_(name), type_(type), size_(size), kind_(kind) {}

int TField::DataSize() const {
  return DataSizeOf(type_, size_);
}

void TField::ConvertError(const std::string& text) const {
  throw EDatabaseError("'" + text + "' is not a valid " + KindName(type_) + " value for field '" +
                       DisplayName() + "'");
}

bool TField::GetData(void* buffer) const {
  // During Validate the getters read the proposed value instead of the stored one, so an
  // OnValidate handler can use AsInteger, AsString and the rest on it. A null buffer asks only
  // whether there is a value, which is how IsNull works.
  if (validatingActive_) {
    if (validating_ == nullptr) return false;
    if (buffer != nullptr) std::memcpy(buffer, validating_, size_t(DataSize()));
    return true;
  }
  return dataSet_->GetFieldData(const_cast<TField&>(*this), buffer);
}

void TField::SetData(const void* buffer) {
  dataSet_->SetFieldData(*this, buffer);
}

void TField::Validate(const void* buffer) {
  if (!OnValidate) return;
  validating_ = buffer;
  // A flag of its own is needed because validating_ may rightly be null: that is the proposal to
  // clear the field.
  validatingActive_ = true;
  try {
    OnValidate(*this);
  } catch (...) {
    // Reset after an exception too; otherwise later reads would still go to the caller's buffer,
    // which may be gone by then.
    validatingActive_ = false;
    validating_ = nullptr;
    throw;
  }
  validatingActive_ = false;
  validating_ = nullptr;
}

bool TField::IsNull() const {
  return !GetData(nullptr);
}

std::string TField::BlobText() const {
  auto stream = dataSet_->CreateBlobStream(const_cast<TField&>(*this), bmRead);
  return stream->ReadAll();
}

void TField::SetBlobText(const std::string& text) {
  auto stream = dataSet_->CreateBlobStream(*this, bmWrite);
  stream->WriteAll(text);
}

void TField::LoadFromStream(TKluisStream& stream) {
  auto blob = dataSet_->CreateBlobStream(*this, bmWrite);
  blob->CopyFrom(stream, 0);
}

void TField::SaveToStream(TKluisStream& stream) const {
  auto blob = dataSet_->CreateBlobStream(const_cast<TField&>(*this), bmRead);
  stream.CopyFrom(*blob, 0);
}

TFieldValue TField::AsVariant() const {
  if (IsBlob()) {
    // Tested before reading, since the text alone could not tell a null blob from an empty one.
    if (IsNull()) return std::monostate{};
    return BlobText();
  }
  const int size = DataSize();
  if (size <= 0) return std::monostate{};
  // Zeroed and eight bytes longer than the field, so text that fills its whole field still meets a
  // terminator below.
  std::vector<uint8_t> b(size_t(size) + 8, 0);
  if (!GetData(b.data())) return std::monostate{};
  const uint8_t* p = b.data();
  switch (type_) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftGuid:
      return std::string(reinterpret_cast<const char*>(p));
    case ftSmallint:
      return int64_t(kluis::GetI16(p, 0));
    case ftWord:
      return int64_t(kluis::GetU16(p, 0));
    case ftBoolean:
      return kluis::GetU16(p, 0) != 0;
    case ftInteger:
    case ftAutoInc:
      return int64_t(kluis::GetI32(p, 0));
    case ftLargeint:
      return kluis::GetI64(p, 0);
    case ftFloat:
    case ftCurrency:
      return kluis::GetF64(p, 0);
    case ftBCD:
      return double(FieldBcdToCurr(p)) / 10000.0;
    case ftDate:
      return sqldate::ToDateTime(kluis::GetI32(p, 0), 0);
    case ftTime:
      return kluis::GetI32(p, 0) / kMsPerDay;
    case ftDateTime:
      // Undoes the joined milliseconds: 194400000 / 86400000 gives 2.25, and the subtraction moves
      // day 0 to 30 December 1899, from which date-time values count.
      return kluis::GetF64(p, 0) / kMsPerDay - sqldate::kDayNumberOf18991230;
    case ftBytes:
    case ftVarBytes:
      // Built with an explicit length, so zero bytes inside the data are kept and the result is
      // always size bytes long.
      return std::string(reinterpret_cast<const char*>(p), size_t(size));
    default:
      return std::monostate{};
  }
}

void TField::SetAsVariant(const TFieldValue& value) {
  // Null is stored as a null buffer, the counterpart of GetData returning false.
  if (IsNullValue(value)) {
    SetData(nullptr);
    return;
  }
  // Text and blob fields go to SetAsString, which hands only the other types back to this method,
  // so the two cannot call each other endlessly.
  if (IsBlob() || IsStringType(type_)) {
    SetAsString(TValueAs{value}.Text());
    return;
  }
  // The zeroes matter to byte fields, whose shorter values are not padded. The minimum of eight
  // covers types with a DataSize of 0, for which ValueToNative throws.
  std::vector<uint8_t> b(size_t(std::max(DataSize(), 8)) + 8, 0);
  ValueToNative(type_, size_, value, b.data(), DisplayName());
  SetData(b.data());
}

int32_t TField::AsInteger() const {
  return static_cast<int32_t>(AsLargeInt());
}

void TField::SetAsInteger(int32_t v) {
  SetAsVariant(int64_t(v));
}

// Null reads as 0 without an error; only a value that is present but has no integer form throws.
// The float, boolean, currency and date-time getters follow the same rule with their own zero
// value.
int64_t TField::AsLargeInt() const {
  const TFieldValue v = AsVariant();
  int64_t out = 0;
  if (!IsNullValue(v) && !TValueAs{v}.Int(out)) ConvertError(TValueAs{v}.Text());
  return out;
}

void TField::SetAsLargeInt(int64_t v) {
  SetAsVariant(v);
}

std::string TField::AsString() const {
  if (IsBlob()) return IsNull() ? std::string() : BlobText();
  const TFieldValue v = AsVariant();
  if (IsNullValue(v)) return std::string();
  // AsVariant gives these types as a double, so the std::get calls hold, but a double alone would
  // print as a bare number. BCD takes its text from AsCurrency, which does not pass through a
  // double.
  switch (type_) {
    case ftBCD:
      return CurrToSqlStr(AsCurrency());
    case ftDate:
      return DateToSqlStr(std::get<double>(v));
    case ftTime:
      return TimeToSqlStr(std::get<double>(v));
    case ftDateTime:
      return DateTimeToSqlStr(std::get<double>(v));
    default:
      return TValueAs{v}.Text();
  }
}

void TField::SetAsString(const std::string& v) {
  if (IsBlob()) {
    SetBlobText(v);
    return;
  }
  if (IsStringType(type_)) {
    // The buffer holds the whole field, cut on a character boundary.
    std::vector<char> b(size_t(DataSize()) + 1, 0);
    const std::string_view text(v.data(), strnlen(v.data(), v.size()));
    std::memcpy(b.data(), text.data(), kluis::Utf8FitLength(text, size_t(size_)));
    SetData(b.data());
    return;
  }
  // Blank text clears a field of the remaining types to null, whereas a text field above stores it
  // as an ordinary value.
  if (kluis::Trim(v).empty()) {
    SetData(nullptr);
    return;
  }
  SetAsVariant(v);
}

double TField::AsFloat() const {
  const TFieldValue v = AsVariant();
  double out = 0;
  if (!IsNullValue(v) && !TValueAs{v}.Real(out)) ConvertError(TValueAs{v}.Text());
  return out;
}

void TField::SetAsFloat(double v) {
  SetAsVariant(v);
}

bool TField::AsBoolean() const {
  const TFieldValue v = AsVariant();
  bool out = false;
  if (!IsNullValue(v) && !TValueAs{v}.Bool(out)) ConvertError(TValueAs{v}.Text());
  return out;
}

void TField::SetAsBoolean(bool v) {
  SetAsVariant(v);
}

int64_t TField::AsCurrency() const {
  // Read straight from the BCD bytes, so the amount is not rounded on a detour through a double.
  if (type_ == ftBCD) {
    uint8_t b[fieldbcd::kSize + 8] = {};
    return GetData(b) ? FieldBcdToCurr(b) : 0;
  }
  const TFieldValue v = AsVariant();
  int64_t out = 0;
  if (!IsNullValue(v) && !TValueAs{v}.Curr(out)) ConvertError(TValueAs{v}.Text());
  return out;
}

// The amount has four implied decimals: 12345 stands for 1.2345. BCD fields take it as it is, text
// and blob fields get it written out, and the others receive the divided number, so an integer
// field given 25000 turns 2.5 into 3.
void TField::SetAsCurrency(int64_t v) {
  if (type_ == ftBCD) {
    uint8_t b[fieldbcd::kSize + 8] = {};
    CurrToFieldBcd(size_, b, v);
    SetData(b);
  } else if (type_ == ftFloat || type_ == ftCurrency || IsStringType(type_) || IsBlob()) {
    SetAsVariant(IsStringType(type_) || IsBlob() ? TFieldValue(CurrToSqlStr(v))
                                                 : TFieldValue(double(v) / 10000.0));
  } else {
    SetAsVariant(double(v) / 10000.0);
  }
}

double TField::AsDateTime() const {
  const TFieldValue v = AsVariant();
  double out = 0;
  if (!IsNullValue(v) && !TValueAs{v}.DateTime(out)) ConvertError(TValueAs{v}.Text());
  return out;
}

void TField::SetAsDateTime(double v) {
  // Text and blob fields need the date written out; passed on as a double it would be stored as a
  // bare day count.
  if (IsStringType(type_) || IsBlob())
    SetAsString(type_ == ftDate ? DateToSqlStr(v) : DateTimeToSqlStr(v));
  else
    SetAsVariant(v);
}

TFieldValue TField::OldValue() const {
  return dataSet_->GetStateFieldValue(dsOldValue, const_cast<TField&>(*this));
}
