// TBoolList: a list of Booleans with its stream format
// (int32 count, then one byte per value: 0 false, 1 true).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "All/zylBase.h"

class TStream;

class TBoolList : public TObject {
  ZYL_CLASS(TBoolList, TObject)
 public:
  TBoolList() = default;
  TBoolList(std::initializer_list<bool> values);  // CreateFromArray

  int Count() const { return static_cast<int>(values_.size()); }
  bool IsEmpty() const { return values_.empty(); }
  bool Get(int index) const;
  bool operator[](int index) const { return Get(index); }
  void Put(int index, bool value);
  // Answers the index of the new value.
  virtual int Add(bool value);
  void Delete(int index);
  void Clear() { values_.clear(); }
  void Assign(const TBoolList& other) { values_ = other.values_; }

  // "true"/"false" joined by the separator.
  std::string JoinedText(char separator) const;

  void SaveToStream(TStream& stream) const;
  // Appends; a stream that ends early raises the stream's read error.
  void LoadFromStream(TStream& stream);

  const std::vector<bool>& Values() const { return values_; }

 private:
  std::vector<bool> values_;
};
