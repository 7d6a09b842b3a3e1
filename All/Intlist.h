// TIntList: a list of 32-bit integers with its stream format
// (int32 count, then the values as int32, little-endian).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "All/zylBase.h"

class TStream;

class TIntList : public TObject {
  ZYL_CLASS(TIntList, TObject)
 public:
  TIntList() = default;
  TIntList(const TIntList& other) = default;              // CreateCopy
  TIntList(std::initializer_list<int32_t> values);        // CreateFromArray
  explicit TIntList(const std::vector<int32_t>& values);  // CreateFromArray
  explicit TIntList(TStream& stream);                     // CreateFromStream
  TIntList& operator=(const TIntList& other) = default;

  int Count() const { return static_cast<int>(values_.size()); }
  bool IsEmpty() const { return values_.empty(); }
  int32_t Get(int index) const;
  int32_t operator[](int index) const { return Get(index); }
  void Put(int index, int32_t value);
  // Answers the index of the new value.
  virtual int Add(int32_t value);
  void Insert(int index, int32_t value);
  void Delete(int index);
  void Clear() { values_.clear(); }
  int IndexOf(int32_t value) const;
  void Assign(const TIntList& other) { values_ = other.values_; }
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

  const std::vector<int32_t>& Values() const { return values_; }
  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }

 private:
  std::vector<int32_t> values_;
};
