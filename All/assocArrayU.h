// Associative arrays: ordered tables of string keys and string values with
// typed getters (key=value files, folder macros, imported records). A missing
// key raises XMLException "Kan key %s niet vinden in associatief array".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "All/TypedLi.h"
#include "All/xmlU.h"
#include "All/zylDates.h"

class TAssocArrElt : public TObject {
  ZYL_CLASS(TAssocArrElt, TObject)
 public:
  TAssocArrElt() = default;
  TAssocArrElt(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
  std::string Key;
  std::string Value;
};

class TAssocArrEltsList : public TTypedListOf<TAssocArrElt> {
  ZYL_CLASS(TAssocArrEltsList, TTypedList)
};
class TAssocArrEltListO : public TAssocArrEltsList {
  ZYL_CLASS(TAssocArrEltListO, TAssocArrEltsList)
 public:
  TAssocArrEltListO() { SetOwnsItem(true); }
};

class TBaseAssocArr : public TObject {
  ZYL_CLASS(TBaseAssocArr, TObject)
 public:
  // The first entry whose key matches, or nullptr; sets Found accordingly.
  TAssocArrElt* FindElt(std::string_view key) const;
  bool HasKey(std::string_view key) const { return FindElt(key) != nullptr; }
  // Replaces the value of the matching entry, else appends a new one, so a
  // key never stands twice.
  void SetValue(std::string_view key, const std::string& value);
  std::string GetValue(std::string_view key) const;
  // The class library's integer conversion (EConvertError).
  int GetInt(std::string_view key) const;
  // "." and "," both read as the decimal separator; at most four decimals.
  float GetFloat(std::string_view key) const;
  // The same as an amount with four implied decimals, exact.
  int64_t GetMoney(std::string_view key) const;
  // The value written yyyymmdd.
  TDateTime GetDate(std::string_view key) const;
  // True when the value is "TRUE" in any case.
  bool GetBool(std::string_view key) const;

  bool Found() const { return found_; }
  int Count() const { return entries_.Count(); }
  const TAssocArrEltListO& Entries() const { return entries_; }

 protected:
  virtual void CheckFound(std::string_view key) const = 0;
  virtual bool KeyMatches(const TAssocArrElt& entry, std::string_view key) const = 0;

 private:
  TAssocArrEltListO entries_;  // insertion order
  mutable bool found_ = false;
};

// Keys compare byte for byte.
class TAssocArr : public TBaseAssocArr {
  ZYL_CLASS(TAssocArr, TBaseAssocArr)
 protected:
  void CheckFound(std::string_view key) const override;
  bool KeyMatches(const TAssocArrElt& entry, std::string_view key) const override;
};

// Keys compare without regard to the case of the ASCII letters.
class TAssocArrNoCase : public TAssocArr {
  ZYL_CLASS(TAssocArrNoCase, TAssocArr)
 protected:
  bool KeyMatches(const TAssocArrElt& entry, std::string_view key) const override;
};
