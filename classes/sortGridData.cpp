// Cells, comparisons, sorting, parking, selection, saved states and search of
// the sort grid, without a window.
#include "classes/sortGridData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "All/TypedLi.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "platform/utf8.h"

namespace {

// Shared by the number functions below. While it is 0 no separator has been chosen, and both '.'
// and ',' count as characters that do not belong in a number.
char gDecimal = 0;

int Sign(int v) {
  return (v > 0) - (v < 0);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The text up to its first zero byte, as the comparisons see it.
std::string_view ZeroTerminated(std::string_view s) {
  if (s.empty()) return s;  // its data may be null, which memchr must not see
  const void* nul = std::memchr(s.data(), 0, s.size());
  return nul ? s.substr(0, static_cast<const char*>(nul) - s.data()) : s;
}

// Turns the exception of a failed conversion into false, so that comparisons and style detection
// can fall back to another reading of the text.
bool TryDate(std::string_view text, TDateTime& date) {
  try {
    date = TextToSortDate(text);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TryTime(std::string_view text, TDateTime& time) {
  try {
    time = TextToSortTime(text);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

template <class T>
int CompareValues(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Cell returns a reference, so an absent cell needs an empty string that outlives the call.
const std::string kEmpty;

}  // namespace

// ---- Comparisons ----

void SetDecimalSeparator(char ch) {
  // Other characters are refused before the global changes, so a failed call leaves the previous
  // separator in force.
  if (ch != '.' && ch != ',') throw EZylException("Decimaal teken moet . of , zijn");
  gDecimal = ch;
}

char SortDecimalSeparator() {
  return gDecimal;
}

int CompareRaw(std::string_view a, std::string_view b) {
  return Sign(ZeroTerminated(a).compare(ZeroTerminated(b)));
}

// An empty result means that the characters are acceptable, not that the text converts: "1-2"
// passes, because a '-' is allowed at any position. Callers must still expect NumberTextToFixed to
// throw.
std::string CheckNumberText(std::string_view text) {
  const std::string t = TrimText(text);
  if (t.empty()) return "Een lege regel waar een getal verwacht werd";
  // Steps by whole UTF-8 characters so that the message quotes a complete character and not a
  // loose byte.
  for (size_t i = 0; i < t.size(); i += utf8::CharSize(t, i))
    if (!IsDigit(t[i]) && t[i] != '-' && !(gDecimal != 0 && t[i] == gDecimal))
      return std::string(utf8::CharView(t, i)) + " is niet toegestaan voor een getal";
  return {};
}

// Returns the number times 10000 as an integer, so that values compare without floating-point
// noise. With ',' as separator "1,25" gives 1 * 10000 + 25 / 100 * 10000 = 12500. Blank text gives
// 0, which lets DetectSortStyle accept empty cells in a column of numbers.
int64_t NumberTextToFixed(std::string_view text) {
  const std::string t = TrimText(text);
  // The sign is taken off first and applied to the complete result. Otherwise "-0,5" would lose
  // it, since its whole part is just zero; now "0,5" gives 5000 and the outcome is -5000.
  if (!t.empty() && t[0] == '-') return -NumberTextToFixed(std::string_view(t).substr(1));
  for (char c : t)
    if (!IsDigit(c) && c != '-' && !(gDecimal != 0 && c == gDecimal))
      throw EZylException(Format("%s bevat niet alleen getallen", t));
  const size_t point = gDecimal != 0 ? t.find(gDecimal) : std::string::npos;
  const std::string whole = point == std::string::npos ? t : t.substr(0, point);
  int64_t value = int64_t{StrToInt(whole.empty() ? "0" : whole)} * 10000;
  if (point != std::string::npos) {
    const std::string fraction = t.substr(point + 1);
    const double digits = StrToInt(fraction);
    // The fraction's length sets its scale, so leading zeros count: "05" is 5 / 100 and adds 500,
    // while "5" is 5 / 10 and adds 5000. Digits past the fourth are rounded away.
    value += static_cast<int64_t>(
        std::nearbyint(digits / std::pow(10.0, static_cast<double>(fraction.size())) * 10000));
  }
  return value;
}

int CompareNumbers(std::string_view a, std::string_view b) {
  // One unusable text is enough to compare both as plain text. Blank cells take this path too,
  // although NumberTextToFixed would read them as 0.
  if (!CheckNumberText(a).empty() || !CheckNumberText(b).empty()) return CompareRaw(a, b);
  try {
    return CompareValues(NumberTextToFixed(a), NumberTextToFixed(b));
  } catch (const Exception&) {
    return CompareRaw(a, b);
  }
}

// Compares texts that share their non-digit parts by the number that differs. For "A10" and "A9"
// the common 'A' is skipped, leaving 10 and 9, so the first is greater although plain text order
// says otherwise.
int CompareNumericExtended(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return -1;
  std::string x, y;
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i] == b[i] && !IsDigit(a[i])) continue;
    // At the last shared position the rest of both texts is taken along, so a longer number keeps
    // its remaining digits: "10" against "9" must not shrink to "1" against "9".
    if (i + 1 == common) {
      x.append(a.substr(i));
      y.append(b.substr(i));
    } else {
      x += a[i];
      y += b[i];
    }
  }
  // Equal non-digit characters at the ends of both drop off, position by
  // position from the end as the texts stood before.
  const std::string x0 = x, y0 = y;
  // Removes a shared unit at the end. "12cm" and "5cm" reach this point whole, lose "cm" and are
  // compared as 12 and 5.
  const size_t tail = std::min(x0.size(), y0.size());
  for (size_t k = 0; k < tail; ++k) {
    const char cx = x0[x0.size() - 1 - k], cy = y0[y0.size() - 1 - k];
    if (cx == cy && !IsDigit(cx)) {
      x.pop_back();
      y.pop_back();
    }
  }
  if (x == y) return 0;
  int vx = 0, vy = 0;
  // When a remainder is still no integer, the remainders are compared as text, not the texts that
  // came in.
  if (!TryStrToInt(x, vx) || !TryStrToInt(y, vy)) return CompareRaw(x, y);
  return vx < vy ? -1 : 1;
}

// Text without any '-' yields date 0 instead of an error, so plain words sort together at that
// date. Text with a single '-' throws, which makes CompareDates fall back to text order.
TDateTime TextToSortDate(std::string_view text) {
  const size_t first = text.find('-');
  if (first == std::string_view::npos) return 0;
  // Without a second '-' the month part is empty, which is no number.
  if (text.find('-', first + 1) == std::string_view::npos) throw EConvertError("geen datum");
  return DMYTextToDate(text);
}

// Accepts hours, then optionally minutes and seconds after ':', a fraction after '.' when seconds
// are present, and a closing AM or PM in either case. Anything left over is an error, and so is
// blank text.
TDateTime TextToSortTime(std::string_view text) {
  const std::string t = UpperCaseText(TrimText(text));
  // Declared to return a TDateTime although it throws, so that each check can be written as a
  // return statement.
  auto fail = [&]() -> TDateTime {
    throw EConvertError(Format("'%s' is not a valid time", std::string(text)));
  };
  size_t i = 0;
  auto number = [&](int& value) {
    const size_t start = i;
    value = 0;
    // At most four digits are read per part, which keeps the value far from overflow. A fifth
    // digit stays behind and is rejected as an unknown suffix.
    while (i < t.size() && IsDigit(t[i]) && i - start < 4)
      value = value * 10 + (t[i++] - '0');
    return i > start;
  };
  int parts[4] = {0, 0, 0, 0};
  if (!number(parts[0])) return fail();
  int n = 1;
  while (n < 3 && i < t.size() && t[i] == ':') {
    ++i;
    if (!number(parts[n++])) return fail();
  }
  if (n == 3 && i < t.size() && t[i] == '.') {
    ++i;
    if (!number(parts[3])) return fail();
  }
  while (i < t.size() && t[i] == ' ')
    ++i;
  const std::string_view suffix = std::string_view(t).substr(i);
  if (suffix == "AM" || suffix == "PM") {
    if (parts[0] > 12 || parts[0] == 0) return fail();
    // The remainder maps 12 to 0 before the afternoon is added: "12:30 AM" becomes 0:30, "12:30
    // PM" stays 12:30 and "1:05 PM" becomes 13:05.
    parts[0] = parts[0] % 12 + (suffix == "PM" ? 12 : 0);
  } else if (!suffix.empty()) {
    return fail();
  }
  TDateTime time;
  if (!TryEncodeTime(parts[0], parts[1], parts[2], parts[3], time)) return fail();
  return time;
}

int CompareDates(std::string_view a, std::string_view b) {
  // Empty cells must be caught here, because TextToSortDate would turn them into date 0 and make
  // them equal to words without a '-'. In text order they come before filled cells.
  if (a.empty() || b.empty()) return CompareRaw(a, b);
  TDateTime x, y;
  if (!TryDate(a, x) || !TryDate(b, y)) return CompareRaw(a, b);
  return CompareValues(x, y);
}

// Needs no separate test for empty text: TextToSortTime throws on it, so the comparison falls back
// to text order.
int CompareTimes(std::string_view a, std::string_view b) {
  TDateTime x, y;
  if (!TryTime(a, x) || !TryTime(b, y)) return CompareRaw(a, b);
  return CompareValues(x, y);
}

// Changes ASCII letters alone. The bytes of multi-byte UTF-8 characters stay as they are, so the
// text remains valid and keeps its length.
void LowerCaseAZ(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

void UpperCaseAZ(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

int CompareByStyle(TSortStyle style, const TSortOptions& options, std::string_view a,
                   std::string_view b) {
  switch (style) {
    case ssNumeric:
      return CompareNumbers(a, b);
    case ssNumericExtended:
      return CompareNumericExtended(a, b);
    case ssDateTime:
      return CompareDates(a, b);
    case ssTime:
      return CompareTimes(a, b);
    case ssCustom:
      ZYL_ASSERT(static_cast<bool>(options.CompareMethod()), "Sortgrid: geen vergelijkingsmethode");
      // A custom method may return any positive or negative number; Sign brings it to the -1, 0
      // and 1 of the other comparisons.
      return Sign(options.CompareMethod()(std::string(a), std::string(b)));
    default:
      return CompareRaw(a, b);
  }
}

// ---- Cells ----

TSortGridData::TSortGridData(int colCount, int rowCount)
    : rowCount_(rowCount), colCount_(colCount) {
  // Row 0 stays out of sorting, filtering and searching, so two rows is the least that leaves a
  // data row.
  ZYL_ASSERT(rowCount >= 2 && colCount >= 1);
}

// Checks for negative indexes alone. Positions past the end are legal: reading finds an empty
// cell, writing enlarges the storage, and AddRow depends on this to write a row behind the parked
// ones.
void TSortGridData::CheckIndex(int col, int row) const {
  if (col < 0) throw EListError(Format("List index out of bounds (%d)", col));
  if (row < 0) throw EListError(Format("List index out of bounds (%d)", row));
}

// A null result stands for a blank row, either not stored yet or stored as a null pointer. Callers
// must treat both as empty.
TSortGridData::TRow* TSortGridData::RowAt(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row].get() : nullptr;
}

// Enlarges the storage without touching rowCount_. Skipped rows remain null pointers, so a distant
// write does not allocate the rows before it.
TSortGridData::TRow& TSortGridData::WritableRow(int row) {
  if (row >= static_cast<int>(rows_.size())) rows_.resize(row + 1);
  if (!rows_[row]) rows_[row] = std::make_unique<TRow>();
  return *rows_[row];
}

// rows_ holds the visible rows first, up to rowCount_, with the parked rows directly behind them.
// Each change of the row count must keep that boundary in place, or parked rows would become
// visible.
void TSortGridData::SetRowCount(int count) {
  ZYL_ASSERT(count >= 2, "MyGrids: minder dan 2 rijen");
  const auto stored = static_cast<int>(rows_.size());
  if (count > rowCount_) {
    // New rows come in front of the parked ones.
    if (parked_ > 0 && rowCount_ < stored) {
      // With 3 visible and 2 parked rows, growing to 5 inserts two blanks at index 3 and moves the
      // parked rows to 5 and 6. Without parked rows nothing is stored, as missing rows already
      // read as blank.
      std::vector<std::unique_ptr<TRow>> blanks(count - rowCount_);
      rows_.insert(rows_.begin() + rowCount_, std::make_move_iterator(blanks.begin()),
                   std::make_move_iterator(blanks.end()));
    }
  } else if (count < rowCount_ && count < stored) {
    // Erases just the visible rows beyond the new count; the parked rows slide down to stay right
    // behind the boundary.
    rows_.erase(rows_.begin() + count, rows_.begin() + std::min(rowCount_, stored));
  }
  rowCount_ = count;
}

void TSortGridData::SetColCount(int count) {
  ZYL_ASSERT(count >= 1, "MyGrids: minder dan 1 kolom");
  // Cutting the stored cells, in parked rows as well, prevents old texts from reappearing when the
  // grid is widened again. Growing needs no work because short rows read as empty.
  if (count < colCount_)
    for (auto& row : rows_)
      if (row && static_cast<int>(row->size()) > count) row->resize(count);
  colCount_ = count;
}

const std::string& TSortGridData::Cell(int col, int row) const {
  CheckIndex(col, row);
  const TRow* r = RowAt(row);
  return r && col < static_cast<int>(r->size()) ? (*r)[col].Text : kEmpty;
}

void TSortGridData::SetCell(int col, int row, std::string_view text) {
  CheckIndex(col, row);
  // Writing nothing into an empty cell returns early, so that blank rows do not get storage.
  if (text.empty() && Cell(col, row).empty()) return;
  TRow& r = WritableRow(row);
  if (col >= static_cast<int>(r.size())) r.resize(col + 1);
  r[col].Text = text;
}

TObject* TSortGridData::Object(int col, int row) const {
  CheckIndex(col, row);
  const TRow* r = RowAt(row);
  return r && col < static_cast<int>(r->size()) ? (*r)[col].Object : nullptr;
}

void TSortGridData::SetObject(int col, int row, TObject* obj) {
  CheckIndex(col, row);
  if (!obj && !Object(col, row)) return;
  TRow& r = WritableRow(row);
  if (col >= static_cast<int>(r.size())) r.resize(col + 1);
  r[col].Object = obj;
}

// The object in column 0 stands for the whole row. Row 0 and rows outside the visible range give
// null.
TObject* TSortGridData::RowObject(int row) const {
  return row > 0 && row < rowCount_ ? Object(0, row) : nullptr;
}

// Searches the visible data rows, so a parked object gives -1. A null argument finds the first row
// without an object.
int TSortGridData::IndexOfRowObject(const TObject* obj) const {
  for (int r = 1; r < rowCount_; ++r)
    if (Object(0, r) == obj) return r;
  return -1;
}

// A position beyond the stored rows needs no storage, just a higher count. Inserting at rowCount_
// puts the blank in front of the parked rows, which keeps them outside the visible range.
void TSortGridData::InsertRow(int row) {
  CheckIndex(0, row);
  if (row < static_cast<int>(rows_.size())) rows_.insert(rows_.begin() + row, nullptr);
  ++rowCount_;
}

void TSortGridData::DeleteRow(int row) {
  CheckIndex(0, row);
  // At the minimum of two rows the row is emptied instead of removed, so the count never drops
  // below 2 here.
  if (rowCount_ <= 2) {
    ClearRow(row);
    return;
  }
  if (row < static_cast<int>(rows_.size())) rows_.erase(rows_.begin() + row);
  --rowCount_;
}

// Shifts the rows in between by one place and keeps their order: moving 1 to 3 turns A, B, C into
// B, C, A.
void TSortGridData::MoveRow(int from, int to) {
  CheckIndex(0, from);
  CheckIndex(0, to);
  if (from == to) return;
  const int needed = std::max(from, to) + 1;
  // Both ends must exist in the vector before the rotation; the added entries are blank rows.
  if (static_cast<int>(rows_.size()) < needed) rows_.resize(needed);
  if (from < to)
    std::rotate(rows_.begin() + from, rows_.begin() + from + 1, rows_.begin() + to + 1);
  else
    std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + from + 1);
}

void TSortGridData::MoveColumn(int from, int to) {
  CheckIndex(from, 0);
  CheckIndex(to, 0);
  if (from == to) return;
  const int needed = std::max(from, to) + 1;
  // Parked rows and row 0 are moved along, so that columns still match after unparking. Blank rows
  // have nothing to move.
  for (auto& row : rows_) {
    if (!row) continue;
    if (static_cast<int>(row->size()) < needed) row->resize(needed);
    if (from < to)
      std::rotate(row->begin() + from, row->begin() + from + 1, row->begin() + to + 1);
    else
      std::rotate(row->begin() + to, row->begin() + from, row->begin() + from + 1);
  }
}

// Expects a < b. The first move puts b at a and pushes the old a to a + 1, from where the second
// move takes it to b. For 1 and 3, A, B, C becomes C, A, B and then C, B, A.
void TSortGridData::ExchangeRows(int a, int b) {
  MoveRow(b, a);
  MoveRow(a + 1, b);
}

void TSortGridData::ClearRow(int row) {
  CheckIndex(0, row);
  // Clearing the cells drops their objects along with the texts.
  if (TRow* r = RowAt(row)) r->clear();
}

bool TSortGridData::IsRowEmpty(int row) const {
  for (int c = 0; c < colCount_; ++c)
    if (!Cell(c, row).empty()) return false;
  return true;
}

// Discards the parked rows too. Row 0 survives, and the count of 2 leaves one blank data row.
void TSortGridData::ClearDataRows() {
  if (rows_.size() > 1) rows_.resize(1);
  parked_ = 0;
  rowCount_ = 2;
}

// ---- Sorting ----

std::vector<int> TSortGridData::KeyColumns(int col) const {
  std::vector<int> keys;
  const std::string& list = options_.SecondaryIndex;
  if (!list.empty()) {
    size_t start = 0;
    while (true) {
      const size_t comma = list.find(',', start);
      // Without a further comma the length passed to substr is larger than the text, which it cuts
      // off at the end, so the last number needs no special case.
      keys.push_back(StrToInt(std::string_view(list).substr(start, comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  // The clicked column always comes first and is not repeated: list "3,1,2" with column 1 gives 1,
  // 3, 2.
  if (auto it = std::find(keys.begin(), keys.end(), col); it != keys.end()) keys.erase(it);
  keys.insert(keys.begin(), col);
  return keys;
}

// A style counts only when each visible data row fits it. An empty cell rules out dates and times
// but not numbers. Numbers are preferred, because a column of values such as "8" also reads as
// times.
TSortStyle TSortGridData::DetectSortStyle(int col) const {
  bool numbers = true, times = true, dates = true;
  for (int r = 1; r < rowCount_ && numbers; ++r) {
    try {
      NumberTextToFixed(Cell(col, r));
    } catch (const Exception&) {
      numbers = false;
    }
  }
  TDateTime unused;
  for (int r = 1; r < rowCount_ && times; ++r)
    times = TryTime(Cell(col, r), unused);
  // Only a text with a '-' counts as a date here, so a column of times or of
  // plain words is not taken for dates.
  for (int r = 1; r < rowCount_ && dates; ++r)
    dates = Cell(col, r).find('-') != std::string::npos && TryDate(Cell(col, r), unused);
  if (numbers) return ssNumeric;
  if (dates) return ssDateTime;
  if (times) return ssTime;
  return ssNormal;
}

// One stable sort on all keys at once orders the rows exactly as stable
// passes from the last key to the first would, with one comparison of the
// key texts where the passes make one per key, so a sort stays close to a
// plain std::stable_sort of the same rows.
int TSortGridData::SortRows(int col, int keptRow, const TSortStyleQuery& styleQuery) {
  // Returns the new position of keptRow, or -1 when it is not a data row, so the caller can follow
  // a row through the sort.
  const std::vector<int> keys = KeyColumns(col);
  const int n = rowCount_ - 1;
  const size_t keyCount = keys.size();
  std::vector<TSortStyle> styles(keyCount);
  // Runs from the last key to the first, so that SortStyle is left holding the style of the main
  // column.
  for (size_t k = keyCount; k-- > 0;) {
    if (styleQuery) {
      TSortStyle style = options_.SortStyle;
      styleQuery(keys[k], style);
      options_.SortStyle = style;
    } else if (options_.SortStyle == ssAutomatic) {
      options_.SortStyle = DetectSortStyle(keys[k]);
    }
    styles[k] = options_.SortStyle;
  }
  // Nothing can change places with a single data row, but the styles above have then already been
  // settled.
  if (n < 2) return keptRow >= 1 && keptRow <= n ? keptRow : -1;
  for (TSortStyle style : styles)
    ZYL_ASSERT(style != ssCustom || static_cast<bool>(options_.CompareMethod()),
               "Sortgrid: geen vergelijkingsmethode");

  // texts[(row - 1) * keyCount + k]: the text of key k as compared. Lowered
  // copies live in `lowered`, reserved up front so the views stay valid; byte
  // comparisons see a text up to its first zero byte, cut here once.
  std::vector<std::string_view> texts(static_cast<size_t>(n) * keyCount);
  std::vector<std::string> lowered;
  if (!options_.SortCaseSensitive) lowered.reserve(texts.size());
  for (int r = 1; r <= n; ++r) {
    const TRow* row = RowAt(r);
    for (size_t k = 0; k < keyCount; ++k) {
      std::string_view text;
      // Blank rows and rows too short for this column take part with an empty text.
      if (row && keys[k] < static_cast<int>(row->size())) text = (*row)[keys[k]].Text;
      if (!options_.SortCaseSensitive &&
          std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
        lowered.emplace_back(text);
        LowerCaseAZ(lowered.back());
        text = lowered.back();
      }
      if (styles[k] == ssNormal || styles[k] == ssAutomatic) text = ZeroTerminated(text);
      texts[static_cast<size_t>(r - 1) * keyCount + k] = text;
    }
  }

  const bool descending = options_.SortDirection == sdDescending;
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i)
    order[i] = i + 1;
  zyl_detail::SafeSort(order, [&](int a, int b) {
    const std::string_view* x = &texts[static_cast<size_t>(a - 1) * keyCount];
    const std::string_view* y = &texts[static_cast<size_t>(b - 1) * keyCount];
    for (size_t k = 0; k < keyCount; ++k) {
      const TSortStyle style = styles[k];
      const int c = style == ssNormal || style == ssAutomatic
                        ? x[k].compare(y[k])
                        : CompareByStyle(style, options_, x[k], y[k]);
      if (c != 0) return descending ? c > 0 : c < 0;
    }
    // Equal rows keep their present order, also when sorting descending, since this tie-break is
    // not reversed. It also means that no two different rows compare as equal.
    return a < b;
  });

  // The rows take their places once.
  if (static_cast<int>(rows_.size()) < rowCount_) rows_.resize(rowCount_);
  std::vector<std::unique_ptr<TRow>> moved(n);
  int keptAt = -1;
  for (int i = 0; i < n; ++i) {
    // order[i] is the old row number that belongs at row i + 1. The rows pass through a separate
    // vector because moving in place would overwrite rows still to be moved.
    moved[i] = std::move(rows_[order[i]]);
    if (order[i] == keptRow) keptAt = i + 1;
  }
  for (int i = 0; i < n; ++i)
    rows_[i + 1] = std::move(moved[i]);
  return keptAt;
}

// ---- Filtering ----

bool TSortGridData::ParkRows(const std::function<bool(int row)>& accept) {
  // Splits the visible data rows and keeps the order within both groups. Rows parked earlier are
  // not tested again. Without an accept function each data row is parked.
  std::vector<std::unique_ptr<TRow>> kept, rejected;
  if (static_cast<int>(rows_.size()) < rowCount_) rows_.resize(rowCount_);
  for (int r = 1; r < rowCount_; ++r)
    (accept && accept(r) ? kept : rejected).push_back(std::move(rows_[r]));
  // Texts and objects move together, so every row keeps its own object. The
  // rows parked now come in front of those parked before.
  parked_ += static_cast<int>(rejected.size());
  auto at = rows_.begin() + 1;
  for (auto& row : kept)
    *at++ = std::move(row);
  for (auto& row : rejected)
    *at++ = std::move(row);
  if (kept.empty()) {
    // With nothing kept, a blank row 1 keeps the grid at its minimum of two rows and pushes the
    // parked rows to index 2. UnparkRows takes it away again.
    rows_.insert(rows_.begin() + 1, nullptr);
    rowCount_ = 2;
    return false;
  }
  rowCount_ = 1 + static_cast<int>(kept.size());
  return true;
}

void TSortGridData::UnparkRows() {
  if (parked_ == 0) return;
  // The parked rows lie directly behind the visible ones, so raising the count is enough to show
  // them. They come back after the kept rows, not at their former places.
  rowCount_ += parked_;
  parked_ = 0;
  // An empty first row is taken for the blank that ParkRows inserted when no row was kept.
  if (rowCount_ > 2 && IsRowEmpty(1)) DeleteRow(1);
}

int TSortGridData::AddRow(const std::vector<std::string>& texts, bool filtered,
                          const std::function<bool(const std::vector<std::string>&)>& accept,
                          const std::function<void()>& resort) {
  // Returns the row's place after the resort, or -1 when it is parked. Unfiltered, an empty last
  // row is reused before a new one is added.
  int target;
  if (!filtered) {
    options_.CanSort = false;
    if (!IsRowEmpty(rowCount_ - 1)) InsertRow(rowCount_);
    target = rowCount_ - 1;
  } else if (accept && !accept(texts)) {
    // Writes behind the last parked row, outside the visible range. SetCell enlarges the storage,
    // and the higher parked count makes UnparkRows include the row.
    target = rowCount_ + parked_;
    ++parked_;
  } else if (IsRowEmpty(1)) {
    target = 1;
  } else {
    InsertRow(rowCount_);
    target = rowCount_ - 1;
  }
  for (int c = 0; c < static_cast<int>(texts.size()); ++c)
    SetCell(c, target, texts[c]);
  // Its address tags the new row, because resorting may move it anywhere and its texts need not be
  // unique. This works as long as the resort moves objects together with their rows.
  TObject marker;
  SetObject(0, target, &marker);
  options_.CanSort = true;
  if (resort) resort();
  int found = -1;
  for (int r = 0; r < rowCount_ && found < 0; ++r)
    if (Object(0, r) == &marker) found = r;
  // A parked row holds the marker too: it must not keep it once it is gone.
  for (int r = 0; r < rowCount_ + parked_; ++r)
    if (Object(0, r) == &marker) SetObject(0, r, nullptr);
  return found;
}

// ---- Selected rows ----

bool TRowSelection::IsSelected(int row) const {
  return std::find(rows_.begin(), rows_.end(), row) != rows_.end();
}

void TRowSelection::Select(int row, bool on) {
  auto it = std::find(rows_.begin(), rows_.end(), row);
  // The search beforehand keeps a row from being listed twice, so one erase is enough to deselect
  // it.
  if (on && it == rows_.end()) rows_.push_back(row);
  if (!on && it != rows_.end()) rows_.erase(it);
}

// Replaces the selection by the rows from the anchor to this one, in walking order: anchor 5 and
// row 3 give 5, 4, 3. The anchor then moves to 3, where the next range starts.
void TRowSelection::SelectRange(int row) {
  rows_.clear();
  if (anchor_ < 0) {
    rows_.push_back(row);
  } else {
    const int step = row >= anchor_ ? 1 : -1;
    for (int r = anchor_;; r += step) {
      rows_.push_back(r);
      // Testing after the push includes the last row and also handles a range of one row, where
      // row equals the anchor.
      if (r == row) break;
    }
  }
  anchor_ = row;
}

// ---- Saved states ----

bool TGridStateStack::Save(const TGridState& state) {
  const bool roomLeft = level_ + 1 < Room - 1;
  ++level_;
  // Nested saves are just counted; the state kept is that of the outermost one. The level rises
  // even when the result reports that the room is running out.
  if (level_ == 0) outermost_ = state;
  return roomLeft;
}

std::optional<TGridState> TGridStateStack::Restore() {
  ZYL_ASSERT(level_ >= 0, "Sortgrid: RestoreState zonder SaveState");
  --level_;
  // Inner restores return nothing, so the grid is put back once, when the outermost save is
  // undone.
  if (level_ < 0) return outermost_;
  return std::nullopt;
}

TGridState StateToApply(const TGridState& saved, int rowCount, int currentCol, int currentTopRow,
                        bool rowSelect) {
  TGridState state = saved;
  // The grid may have shrunk since the state was saved. A top row at or past the last row is
  // replaced by the current one, while the selected row is limited to the last: saved row 9 in a
  // grid of 6 rows becomes 5.
  if (saved.TopRow >= rowCount - 1) state.TopRow = currentTopRow;
  state.Row = std::min(saved.Row, rowCount - 1);
  if (rowSelect) state.Col = currentCol;
  return state;
}

// ---- Searching ----

void TCellSearch::SetSearchText(const std::string& text, const TSortGridData& data) {
  ClearHits();
  text_ = text;
  Search(data);
}

// Finds the text anywhere in a cell, ignoring case for ASCII letters alone. Hits are collected row
// by row and by column within a row, an order that IsHit depends on. Empty search text gives no
// hits.
void TCellSearch::Search(const TSortGridData& data) {
  hits_.clear();
  std::string wanted = text_;
  UpperCaseAZ(wanted);
  if (!wanted.empty()) {
    std::string cell;
    for (int r = 1; r < data.RowCount(); ++r)
      for (int c = 0; c < data.ColCount(); ++c) {
        cell = data.Cell(c, r);
        UpperCaseAZ(cell);
        if (cell.find(wanted) != std::string::npos) hits_.push_back({c, r});
      }
  }
  index_ = hits_.empty() ? -1 : 0;
}

void TCellSearch::ClearHits() {
  hits_.clear();
  index_ = -1;
}

const TCell* TCellSearch::CurrentHit() const {
  return index_ >= 0 && index_ < HitCount() ? &hits_[index_] : nullptr;
}

// Searches again before answering, so that hits from before a change in the data are not used.
const TCell* TCellSearch::FirstHit(const TSortGridData& data) {
  Search(data);
  return CurrentHit();
}

const TCell* TCellSearch::NextHit() {
  if (hits_.empty()) return nullptr;
  // Wraps around: with 3 hits, index 2 is followed by 0.
  index_ = (index_ + 1) % HitCount();
  return CurrentHit();
}

bool TCellSearch::IsHit(int col, int row) const {
  const TCell cell{col, row};
  // The binary search is valid because this ordering, row first and then column, is the one in
  // which Search adds the hits.
  return std::binary_search(hits_.begin(), hits_.end(), cell, [](const TCell& a, const TCell& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col;
  });
}

void TSearchBarWalk::SetState(int state, const TCellSearch& search) {
  // An unchanged state leaves the caption alone, which is why Execute writes the counter itself
  // when it steps to a next hit.
  if (state == state_) return;
  state_ = state;
  if (state == 0) caption_ = SearchCaption;
  if (state == 1)
    caption_ = Format("Volgende (%d/%d)", search.CurrentIndex() + 1, search.HitCount());
}

// Changed text makes the old hits meaningless, so the walk returns to state 0 and the next Execute
// searches afresh. The result tells whether there is text to search for.
bool TSearchBarWalk::TextChanged(const std::string& text, TCellSearch& search) {
  SetState(0, search);
  search.ClearHits();
  return !text.empty();
}

const TCell* TSearchBarWalk::Execute(const std::string& text, TCellSearch& search,
                                     const TSortGridData& data, bool& beep) {
  beep = false;
  const TCell* hit = nullptr;
  // State 1 means that hits are present and each call steps to the next one. In state 0 the call
  // starts a new search and moves to state 1 if it finds something.
  if (state_ == 1) {
    hit = search.NextHit();
    caption_ = Format("Volgende (%d/%d)", search.CurrentIndex() + 1, search.HitCount());
    ZYL_ASSERT(hit != nullptr, "ZoekFormU: de hit bestaat niet");
    return hit;
  }
  search.SetSearchText(text, data);
  // This caption remains only when nothing is found, as "Zoek (0)" with a beep. Otherwise SetState
  // replaces it, for example by "Volgende (1/4)" for four hits.
  caption_ = Format("Zoek (%d)", search.HitCount());
  if (search.HasHits()) {
    hit = search.FirstHit(data);
    SetState(1, search);
    ZYL_ASSERT(hit != nullptr, "ZoekFormU: de hit bestaat niet");
  } else {
    beep = true;
  }
  return hit;
}
