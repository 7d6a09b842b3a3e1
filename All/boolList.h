// TBoolList: a list of Booleans with its stream format
// (int32 count, then one byte per value: 0 false, 1 true).
#pragma once

#include <initializer_list>
#include <string>

#include "All/Intlist.h"

class TStream;

class TBoolList : public TValueListOf<bool> {
  ZYL_CLASS(TBoolList, TObject)
 public:
  TBoolList() = default;
  TBoolList(std::initializer_list<bool> values) : TValueListOf(values) {}  // CreateFromArray

  // "true"/"false" joined by the separator.
  std::string JoinedText(char separator) const;

  void SaveToStream(TStream& stream) const;
  // Appends; a stream that ends early raises the stream's read error.
  void LoadFromStream(TStream& stream);
};
