// TBoolList: Boolean list, its joined text and stream format.
#include "All/boolList.h"

#include "All/zylStream.h"

// Writes the list as joined text or as bytes, and reads the bytes back. Each value is followed by
// a separator and the last one is removed, which an empty list does not have.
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
  // Any byte other than 0 reads as true.
  for (int32_t i = 0; i < n; ++i)
    values_.push_back(stream.ReadByte() != 0);
}
