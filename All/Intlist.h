// TIntList: a list of 32-bit integers with its stream format
// (int32 count, then the values as int32, little-endian).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "All/TypedLi.h"
#include "All/zylBase.h"

class TStream;

// The shared face of the lists of plain values (TIntList, TBoolList).
template <class T>
class TValueListOf : public TObject {
 public:
  TValueListOf() = default;
  TValueListOf(std::initializer_list<T> values) : values_(values) {}
  explicit TValueListOf(const std::vector<T>& values) : values_(values) {}

  int Count() const { return static_cast<int>(values_.size()); }
  bool IsEmpty() const { return values_.empty(); }
  T Get(int index) const {
    CheckListIndex(index, Count());
    return values_[index];
  }
  T operator[](int index) const { return Get(index); }
  void Put(int index, T value) {
    CheckListIndex(index, Count());
    values_[index] = value;
  }
  // Answers the index of the new value.
  virtual int Add(T value) {
    values_.push_back(value);
    return Count() - 1;
  }
  void Insert(int index, T value) {
    CheckListIndex(index, Count() + 1);
    values_.insert(values_.begin() + index, value);
  }
  void Delete(int index) {
    CheckListIndex(index, Count());
    values_.erase(values_.begin() + index);
  }
  void Clear() { values_.clear(); }
  void Assign(const TValueListOf& other) { values_ = other.values_; }
  int IndexOf(T value) const {
    for (int i = 0; i < Count(); ++i)
      if (values_[i] == value) return i;
    return -1;
  }
  const std::vector<T>& Values() const { return values_; }

 protected:
  std::vector<T> values_;
};

class TIntList : public TValueListOf<int32_t> {
  ZYL_CLASS(TIntList, TObject)
 public:
  TIntList() = default;
  TIntList(const TIntList& other) = default;                                 // CreateCopy
  TIntList(std::initializer_list<int32_t> values) : TValueListOf(values) {}  // CreateFromArray
  explicit TIntList(const std::vector<int32_t>& values) : TValueListOf(values) {}
  explicit TIntList(TStream& stream);  // CreateFromStream
  TIntList& operator=(const TIntList& other) = default;

  int32_t First() const { return Get(0); }
  int32_t Last() const { return Get(Count() - 1); }

  void Sort();
  // Ascending, each value once.
  void SortUnique();
  // Wraps around like 32-bit arithmetic.
  int32_t Sum() const;

  // At most 255 characters: a text for messages and logs, never for data.
  std::string JoinedText(char separator) const;
  std::string CommaText() const { return JoinedText(','); }

  void SaveToStream(TStream& stream) const;
  // Appends. A stream that ends before the announced count raises the
  // stream's read error; the values read so far stay.
  void LoadFromStream(TStream& stream);

  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }
};
