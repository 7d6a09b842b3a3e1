// TBoolList: Boolean list, its joined text and stream format.
#include "All/boolList.h"

#include "All/TypedLi.h"
#include "All/zylStream.h"

TBoolList::TBoolList(std::initializer_list<bool> values) : values_(values) {}

bool TBoolList::Get(int index) const {
  CheckListIndex(index, Count());
  return values_[index];
}

void TBoolList::Put(int index, bool value) {
  CheckListIndex(index, Count());
  values_[index] = value;
}

int TBoolList::Add(bool value) {
  values_.push_back(value);
  return Count() - 1;
}

void TBoolList::Delete(int index) {
  CheckListIndex(index, Count());
  values_.erase(values_.begin() + index);
}

std::string TBoolList::JoinedText(char separator) const {
  std::string s;
  for (bool v : values_) {
    s += v ? "true" : "false";
    s += separator;
  }
  if (!s.empty()) s.pop_back();
  return s;
}

void TBoolList::SaveToStream(TStream& stream) const {
  stream.WriteInt32(Count());
  for (bool v : values_)
    stream.WriteByte(v ? 1 : 0);
}

void TBoolList::LoadFromStream(TStream& stream) {
  const int32_t n = stream.ReadInt32();
  for (int32_t i = 0; i < n; ++i)
    values_.push_back(stream.ReadByte() != 0);
}
