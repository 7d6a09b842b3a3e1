// TFloatList: single-precision value list, its text and stream format.
#include "All/floatList.h"

#include <charconv>

#include "All/zylFormat.h"
#include "All/zylStream.h"

// Keeps each float in its own heap-allocated TFloat, which the list owns, so the general object
// list can store plain numbers. Adding and inserting wrap a value, reading unwraps it, and bulk
// changes go through Clear and Add.
TFloatList::TFloatList(std::initializer_list<float> values) : TFloatList() {
  for (float v : values)
    Add(v);
}

int TFloatList::Add(float value) {
  TTypedListOf<TFloat>::Add(new TFloat(value));
  return Count() - 1;
}

void TFloatList::Insert(int index, float value) {
  // One more than Count() is allowed as the bound, so that index Count() appends.
  CheckListIndex(index, Count() + 1);
  TTypedListOf<TFloat>::Insert(index, new TFloat(value));
}

void TFloatList::SetValues(const std::vector<float>& values) {
  Clear();
  for (float v : values)
    Add(v);
}

std::vector<float> TFloatList::Values() const {
  std::vector<float> values;
  values.reserve(Count());
  for (TFloat* f : *this)
    values.push_back(f->Value);
  return values;
}

void TFloatList::Assign(const TTypedList& other) {
  if (&other == this) return;
  // Values are collected before SetValues clears the list, so an item class check that raises
  // leaves the old contents in place.
  std::vector<float> values;
  for (TObject* obj : other.Items()) {
    CheckItemClass(obj);
    values.push_back(static_cast<TFloat*>(obj)->Value);
  }
  SetValues(values);
}

void TFloatList::SetCount(int newCount) {
  if (newCount <= Count()) {
    Truncate(newCount < 0 ? 0 : newCount);
    return;
  }
  while (Count() < newCount)
    Add(1.0f);
}

float TFloatList::Sum() const {
  float sum = 0;
  for (TFloat* f : *this)
    sum += f->Value;
  return sum;
}

void TFloatList::SaveToStream(TStream& stream) const {
  stream.WriteInt32(Count());
  for (TFloat* f : *this)
    stream.WriteSingle(f->Value);
}

void TFloatList::LoadFromStream(TStream& stream) {
  // A count of zero or less adds nothing.
  const int32_t n = stream.ReadInt32();
  for (int32_t i = 0; i < n; ++i)
    Add(stream.ReadSingle());
}

std::string FloatListText(const TFloatList& list, char separator) {
  std::string s;
  for (TFloat* f : list) {
    char buf[32];
    // to_chars writes no terminating zero; the loop below must stop at res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, f->Value);
    for (char* p = buf; p != res.ptr; ++p)
      s += *p == '.' ? FormatSettings().DecimalSeparator : *p;
    s += separator;
  }
  // Drops the separator after the last value: 1.5 and 2 with ';' and a decimal comma give "1,5;2".
  if (!s.empty()) s.pop_back();
  return s;
}
