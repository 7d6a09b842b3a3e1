// TXStringList: the program's string list, its key=value lines, text form and
// binary stream format.
#include "All/XStringList.h"

#include "All/TypedLi.h"
#include "All/zylStream.h"
#include "All/zylText.h"

namespace {
// Keeps strings and their object pointers together in one vector, in the caller's order or, when
// sorted, in the order of CompareStrings. Add goes through AddObject, which asks Find for the
// place and for an existing equal; IndexOf uses the same search on a sorted list. Put and Insert
// refuse a sorted list, because a place chosen by the caller could break the order that the binary
// search needs. The text and stream readers feed Add, so sorting and the duplicates rule also hold
// for loaded strings.
const char* const kSortedListError = "Operation not allowed on sorted list";
}  // namespace

TXStringList::TXStringList(std::initializer_list<std::string> strings) {
  for (const std::string& s : strings)
    Add(s);
}

const std::string& TXStringList::Strings(int index) const {
  CheckListIndex(index, Count());
  return items_[index].s;
}

TObject* TXStringList::Objects(int index) const {
  CheckListIndex(index, Count());
  return items_[index].obj;
}

void TXStringList::Put(int index, const std::string& s) {
  if (sorted_) throw EListError(kSortedListError);
  CheckListIndex(index, Count());
  items_[index].s = s;
}

void TXStringList::SetObject(int index, TObject* obj) {
  CheckListIndex(index, Count());
  items_[index].obj = obj;
}

int TXStringList::AddObject(const std::string& s, TObject* obj) {
  int index = Count();
  // Find sets index to the insertion place even when it answers false. An unsorted list skips it
  // and keeps Count(), which appends.
  if (sorted_ && Find(s, index)) {
    // The object passed in is dropped as well; the existing entry keeps its own.
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EListError("String list does not allow duplicates");
  }
  InsertItem(index, s, obj);
  return index;
}

void TXStringList::AddStrings(const TXStringList& other) {
  // Adding to the vector while looping over it would invalidate the loop's iterators, so a list
  // added to itself is copied first.
  if (&other == this) {
    const TXStringList copy(other);
    AddStrings(copy);
    return;
  }
  for (const Item& item : other.items_)
    AddObject(item.s, item.obj);
}

void TXStringList::Insert(int index, const std::string& s, TObject* obj) {
  if (sorted_) throw EListError(kSortedListError);
  // The limit is one higher than elsewhere, so that index Count() is allowed and appends.
  CheckListIndex(index, Count() + 1);
  InsertItem(index, s, obj);
}

void TXStringList::InsertItem(int index, const std::string& s, TObject* obj) {
  items_.insert(items_.begin() + index, Item{s, obj});
}

void TXStringList::Delete(int index) {
  CheckListIndex(index, Count());
  items_.erase(items_.begin() + index);
}

void TXStringList::Move(int fromIndex, int toIndex) {
  CheckListIndex(fromIndex, Count());
  CheckListIndex(toIndex, Count());
  if (fromIndex == toIndex) return;
  // toIndex is the final position, counted after the removal: moving 0 to 2 in a, b, c gives b, c,
  // a.
  Item item = std::move(items_[fromIndex]);
  items_.erase(items_.begin() + fromIndex);
  items_.insert(items_.begin() + toIndex, std::move(item));
}

void TXStringList::Exchange(int index1, int index2) {
  CheckListIndex(index1, Count());
  CheckListIndex(index2, Count());
  std::swap(items_[index1], items_[index2]);
}

void TXStringList::Assign(const TXStringList& other) {
  if (&other == this) return;
  // Only the entries are taken over. This list keeps its own sorting, case and duplicates
  // settings, so the entries may need another order here.
  items_ = other.items_;
  if (sorted_) Sort();
}

int TXStringList::IndexOf(std::string_view s) const {
  if (sorted_) {
    int index;
    return Find(s, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(items_[i].s, s) == 0) return i;
  return -1;
}

int TXStringList::IndexOfObject(const TObject* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i].obj == obj) return i;
  return -1;
}

void TXStringList::SetCaseSensitive(bool value) {
  if (value == caseSensitive_) return;
  caseSensitive_ = value;
  // The order depends on the case rule: "B" comes before "a" when case counts and after it when it
  // does not. Without a new sort Find would miss entries.
  if (sorted_) Sort();
}

void TXStringList::SetSorted(bool value) {
  if (value == sorted_) return;
  if (value) Sort();
  sorted_ = value;
}

int TXStringList::CompareStrings(std::string_view a, std::string_view b) const {
  if (caseSensitive_) return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
  return CompareTextCallback(a, b);
}

bool TXStringList::Find(std::string_view s, int& index) const {
  // Entries before lo are smaller than s and entries from hi on are not, so the search ends at the
  // first equal entry. In a, c, c both "b" and "c" give index 1, but only "c" is found.
  int lo = 0, hi = Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (CompareStrings(items_[mid].s, s) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  index = lo;
  return lo < Count() && CompareStrings(items_[lo].s, s) == 0;
}

void TXStringList::Sort() {
  zyl_detail::SafeSort(
      items_, [this](const Item& a, const Item& b) { return CompareStrings(a.s, b.s) < 0; });
}

void TXStringList::CustomSort(
    const std::function<int(const std::string&, const std::string&)>& compare) {
  zyl_detail::SafeSort(items_,
                       [&compare](const Item& a, const Item& b) { return compare(a.s, b.s) < 0; });
}

std::string TXStringList::Text() const {
  std::string text;
  for (const Item& item : items_) {
    text += item.s;
    text += "\r\n";
  }
  return text;
}

void TXStringList::SetText(std::string_view text) {
  Clear();
  size_t start = 0;
  // An empty line between two breaks is kept, but a break at the end adds no extra line: "a", CR
  // LF, CR LF, "b", CR LF gives "a", "" and "b".
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    Add(std::string(text.substr(start, end - start)));
    start = end;
    // At most one CR and then one LF are skipped, so CR LF counts as one break and two LFs as two.
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
}

std::string TXStringList::Names(int index) const {
  const std::string& s = Strings(index);
  const size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TXStringList::ValueFromIndex(int index) const {
  const std::string& s = Strings(index);
  // The first "=" splits the line, so "a=b=c" has the name "a" and the value "b=c".
  const size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

int TXStringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = items_[i].s;
    const size_t eq = s.find('=');
    // A line without "=" has no name and is passed over, even when its whole text equals the name.
    // The comparison follows the CaseSensitive setting.
    if (eq != std::string::npos && CompareStrings(std::string_view(s).substr(0, eq), name) == 0)
      return i;
  }
  return -1;
}

std::string TXStringList::Values(std::string_view name) const {
  const int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void TXStringList::SetValues(std::string_view name, const std::string& value) {
  const int i = IndexOfName(name);
  if (value.empty()) {
    // Only the first line with this name goes; later ones with the same name stay.
    if (i >= 0) Delete(i);
    return;
  }
  const std::string line = std::string(name) + "=" + value;
  if (i < 0) {
    Add(line);
  } else if (sorted_) {
    // The new value can change where the line belongs, so it is taken out and added again at its
    // sorted place.
    Delete(i);
    Add(line);
  } else {
    items_[i].s = line;
  }
}

void TXStringList::SaveToStream(TStream& stream) const {
  stream.WriteInt32(Count());
  for (const Item& item : items_) {
    // The length is in bytes, not characters, and must match what LoadFromStream reads back.
    stream.WriteInt32(static_cast<int32_t>(item.s.size()));
    stream.WriteText(item.s);
  }
}

void TXStringList::LoadFromStream(TStream& stream) {
  const int32_t n = stream.ReadInt32();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t len = stream.ReadInt32();
    // On a sorted list with dupIgnore the repeats are dropped, so the list can grow by fewer than
    // n.
    Add(stream.ReadChars(len));
  }
}

void TXStringList::LoadFromFile(const std::string& fileName) {
  const std::string contents = ReadFileToString(fileName);
  std::string_view text(contents);
  // Left in place, the mark would become part of the first string and spoil a lookup of its name.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  SetText(text);
}

void TXStringList::SaveToFile(const std::string& fileName) const {
  TFileStream file(fileName, fmCreate);
  file.WriteText(Text());
}

std::vector<std::string> TXStringList::ToVector() const {
  std::vector<std::string> v;
  v.reserve(items_.size());
  for (const Item& item : items_)
    v.push_back(item.s);
  return v;
}
