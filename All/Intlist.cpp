// TIntList: integer list, its sorting, joining and stream format.
#include "All/Intlist.h"

#include <algorithm>

#include "All/TypedLi.h"
#include "All/zylStream.h"

TIntList::TIntList(std::initializer_list<int32_t> values) : values_(values) {}
TIntList::TIntList(const std::vector<int32_t>& values) : values_(values) {}
TIntList::TIntList(TStream& stream) {
  LoadFromStream(stream);
}

int32_t TIntList::Get(int index) const {
  CheckListIndex(index, Count());
  return values_[index];
}

void TIntList::Put(int index, int32_t value) {
  CheckListIndex(index, Count());
  values_[index] = value;
}

int TIntList::Add(int32_t value) {
  values_.push_back(value);
  return Count() - 1;
}

void TIntList::Insert(int index, int32_t value) {
  CheckListIndex(index, Count() + 1);
  values_.insert(values_.begin() + index, value);
}

void TIntList::Delete(int index) {
  CheckListIndex(index, Count());
  values_.erase(values_.begin() + index);
}

int TIntList::IndexOf(int32_t value) const {
  auto it = std::find(values_.begin(), values_.end(), value);
  return it == values_.end() ? -1 : static_cast<int>(it - values_.begin());
}

void TIntList::Sort() {
  std::sort(values_.begin(), values_.end());
}

void TIntList::SortUnique() {
  if (Count() < 2) return;
  Sort();
  values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
}

int32_t TIntList::Sum() const {
  uint32_t sum = 0;
  for (int32_t v : values_)
    sum += static_cast<uint32_t>(v);
  return static_cast<int32_t>(sum);
}

std::string TIntList::JoinedText(char separator) const {
  constexpr size_t kMax = 255;
  std::string s;
  for (int32_t v : values_) {
    s += std::to_string(v);
    s += separator;
    if (s.size() > kMax) s.resize(kMax);
  }
  if (!values_.empty()) s.pop_back();
  return s;
}

void TIntList::SaveToStream(TStream& stream) const {
  stream.WriteInt32(Count());
  for (int32_t v : values_)
    stream.WriteInt32(v);
}

void TIntList::LoadFromStream(TStream& stream) {
  const int32_t n = stream.ReadInt32();
  for (int32_t i = 0; i < n; ++i)
    values_.push_back(stream.ReadInt32());
}
