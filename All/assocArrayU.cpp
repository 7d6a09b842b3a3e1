// Associative arrays: lookup, typed getters and the two key comparisons.
#include "All/assocArrayU.h"

#include "All/zylMoney.h"
#include "All/zylText.h"

// Looks entries up from the front of the list, with KeyMatches of the concrete class deciding what
// is equal. FindElt records the outcome in found_, which CheckFound reads, so GetValue must call
// them in that order. The typed getters all start from GetValue and share its check on a missing
// key.
TAssocArrElt* TBaseAssocArr::FindElt(std::string_view key) const {
  found_ = false;
  for (TAssocArrElt* e : entries_)
    if (KeyMatches(*e, key)) {
      found_ = true;
      return e;
    }
  return nullptr;
}

void TBaseAssocArr::SetValue(std::string_view key, const std::string& value) {
  if (TAssocArrElt* e = FindElt(key))
    e->Value = value;
  else
    entries_.Add(new TAssocArrElt(std::string(key), value));
}

std::string TBaseAssocArr::GetValue(std::string_view key) const {
  TAssocArrElt* e = FindElt(key);
  CheckFound(key);
  return e ? e->Value : std::string();
}

int TBaseAssocArr::GetInt(std::string_view key) const {
  return StrToInt(GetValue(key));
}

float TBaseAssocArr::GetFloat(std::string_view key) const {
  // Going through GetMoney gives both getters the same reading of the text: "1,5" becomes 15000
  // and then 1.5.
  return static_cast<float>(static_cast<double>(GetMoney(key)) / MoneyScale);
}

int64_t TBaseAssocArr::GetMoney(std::string_view key) const {
  std::string value = GetValue(key);
  // Either separator becomes the one StrToMoney expects.
  for (char& c : value)
    if (c == '.' || c == ',') c = DecimalSeparatorChar();
  return StrToMoney(value);
}

TDateTime TBaseAssocArr::GetDate(std::string_view key) const {
  return YMDTextToDate(GetValue(key));
}

bool TBaseAssocArr::GetBool(std::string_view key) const {
  return IsTrueText(GetValue(key));
}

void TAssocArr::CheckFound(std::string_view key) const {
  if (!Found()) throw XMLException(Format("Kan key %s niet vinden in associatief array", key));
}

bool TAssocArr::KeyMatches(const TAssocArrElt& entry, std::string_view key) const {
  return entry.Key == key;
}

bool TAssocArrNoCase::KeyMatches(const TAssocArrElt& entry, std::string_view key) const {
  // Folding ASCII case never changes the length, so unequal sizes rule out a match cheaply.
  return entry.Key.size() == key.size() && CompareTextCallback(entry.Key, key) == 0;
}
