// TXStringList, the program's string list: strings with an optional object
// each (not owned), the class library's string-list behaviour the program
// uses, and a binary stream format (int32 count, then per string an int32
// length and its bytes; objects are not saved).
//
//   Add/AddObject/Insert/Delete/Move/Clear, Count, Strings(i) or [i], Put,
//   Objects(i)/SetObject, IndexOf (case-insensitive unless CaseSensitive),
//   Sorted with Duplicates (dupIgnore, dupAccept, dupError), Find, Sort,
//   CustomSort; Text/SetText (lines each ending in CR LF; reading accepts CR LF,
//   LF or CR); key=value lines: Names(i), ValueFromIndex(i), Values(name),
//   SetValues(name, value), IndexOfName; LoadFromFile/SaveToFile are text.
// Comparisons fold ASCII letters only. Not thread-safe.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "All/zylBase.h"

class TStream;

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TXStringList : public TObject {
  ZYL_CLASS(TXStringList, TObject)
 public:
  TXStringList() = default;
  TXStringList(std::initializer_list<std::string> strings);
  TXStringList(const TXStringList& other) = default;
  TXStringList& operator=(const TXStringList& other) = default;

  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  TObject* Objects(int index) const;
  void Put(int index, const std::string& s);
  void SetObject(int index, TObject* obj);

  // On a sorted list the string goes to its place; a duplicate is then
  // ignored (answering the existing index), accepted or refused with EListError.
  int Add(const std::string& s) { return AddObject(s, nullptr); }
  virtual int AddObject(const std::string& s, TObject* obj);
  void AddStrings(const TXStringList& other);
  void Insert(int index, const std::string& s, TObject* obj = nullptr);
  void Delete(int index);
  void Move(int fromIndex, int toIndex);
  void Exchange(int index1, int index2);
  void Clear() { items_.clear(); }
  // Strings and objects of the other list.
  void Assign(const TXStringList& other);

  virtual int IndexOf(std::string_view s) const;
  int IndexOfObject(const TObject* obj) const;

  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool value);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates value) { duplicates_ = value; }

  // Negative, zero or positive; descendants may compare under a locale.
  virtual int CompareStrings(std::string_view a, std::string_view b) const;
  // Binary search of a sorted list: true when found, index the first equal
  // entry or where the string belongs.
  virtual bool Find(std::string_view s, int& index) const;
  virtual void Sort();
  void CustomSort(const std::function<int(const std::string&, const std::string&)>& compare);

  // Every line followed by CR LF.
  std::string Text() const;
  void SetText(std::string_view text);

  // Key=value lines; names compare without regard to ASCII case.
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  int IndexOfName(std::string_view name) const;
  std::string Values(std::string_view name) const;
  // An empty value deletes the line, as in the class library.
  void SetValues(std::string_view name, const std::string& value);

  // Binary format above; loading appends. A count or length <= 0 reads as
  // nothing or the empty string; a stream that ends early raises its read error.
  virtual void SaveToStream(TStream& stream) const;
  virtual void LoadFromStream(TStream& stream);

  // Text files (a leading UTF-8 byte-order mark is skipped).
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  std::vector<std::string> ToVector() const;

 private:
  struct Item {
    std::string s;
    TObject* obj = nullptr;
  };
  void InsertItem(int index, const std::string& s, TObject* obj);
  void StableSortBy(const std::function<bool(const Item&, const Item&)>& less);

  std::vector<Item> items_;
  bool caseSensitive_ = false;
  bool sorted_ = false;
  TDuplicates duplicates_ = dupIgnore;
};
