// TFloatList: an always-owning list of single-precision values (user-interface
// sizes and percentages, never money) with its stream format
// (int32 count, then each value as a 4-byte IEEE single, little-endian).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "All/TypedLi.h"

class TStream;

// Holder of one value in a TFloatList.
class TFloat : public TObject {
  ZYL_CLASS(TFloat, TObject)
 public:
  TFloat() = default;
  explicit TFloat(float v) : Value(v) {}
  float Value = 0;
};

class TFloatList : public TTypedListOf<TFloat> {
  ZYL_CLASS(TFloatList, TTypedList)
 public:
  TFloatList() { SetOwnsItem(true); }
  TFloatList(std::initializer_list<float> values);  // CreateFromArray

  // Answers the index of the new value.
  virtual int Add(float value);
  float Get(int index) const { return Holder(index)->Value; }
  float operator[](int index) const { return Get(index); }
  void Put(int index, float value) { Holder(index)->Value = value; }
  void Insert(int index, float value);
  TFloat* Holder(int index) const { return TTypedListOf<TFloat>::Get(index); }

  void SetValues(const std::vector<float>& values);
  std::vector<float> Values() const;
  // New holders with the values of another list of TFloat.
  void Assign(const TTypedList& other) override;
  // Grows with the value 1.0 (a neutral factor), shrinks from the end.
  void SetCount(int newCount) override;
  // Accumulated in single precision.
  float Sum() const;

  void SaveToStream(TStream& stream) const;
  // Appends; a stream that ends early raises the stream's read error.
  void LoadFromStream(TStream& stream);
};

// The values as shortest round-trip texts with the program's decimal
// separator, joined by the separator.
std::string FloatListText(const TFloatList& list, char separator);
