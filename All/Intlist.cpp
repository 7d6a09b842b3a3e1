// TIntList: integer list, its sorting, joining and stream format.
#include "All/Intlist.h"

#include <algorithm>

#include "All/zylStream.h"

// Keeps integers in a vector that it can sort, sum, join to a short text and write to or read from
// a stream.
TIntList::TIntList(TStream& stream) {
  LoadFromStream(stream);
}

void TIntList::Sort() {
  std::sort(values_.begin(), values_.end());
}

void TIntList::SortUnique() {
  if (Count() < 2) return;
  Sort();
  // std::unique drops only neighbouring equals, hence the sort: 3, 1, 3 becomes 1, 3, 3 and then
  // 1, 3.
  values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
}

int32_t TIntList::Sum() const {
  // Unsigned, because signed overflow is undefined in C++: 2147483647 plus 1 gives -2147483648.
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
  // A count of zero or less reads nothing.
  for (int32_t i = 0; i < n; ++i)
    values_.push_back(stream.ReadInt32());
}
