// Text-index words: the table's stop words and character sets (kept in the
// data pages of "Sys Text"), splitting texts into words, keeping one key per
// distinct word of every covered field in step with the records, and the
// TEXTSEARCH and TEXTOCCURS answers.
//
// Settings payload, item after item over the chain of data pages (each page
// 4083 bytes; an item that would not end on a page starts on the next):
// item              | size
// ------------------+--------------------------------------------
// stop-word count   | 4 (signed)
// each stop word    | 4 (length, 0-4083), then its bytes
// space set         | 4 (length 32), then 32 bytes (bit c = code c)
// include set       | 4 (length 32), then 32 bytes
//
// Text-index key (68 bytes): 1 (not NULL), field number (2, big-endian), the
// word upper-cased in the table's locale (61, zero-padded), the record's
// auto-increment value (4, big-endian, sign bit inverted).
#include <algorithm>
#include <cstring>

#include "dbengine/kluisBlobBuffer.h"
#include "dbengine/kluisCursorAccess.h"
#include "dbengine/kluisCursorGuards.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisIndexPage.h"
#include "dbengine/kluisKey.h"
#include "dbengine/kluisLocale.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/kluisWords.h"
#include "dbengine/sql/exprText.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"

using namespace kluis;

namespace {

// Turns texts into index keys and answers word searches on texts. A text passes through SplitText,
// stop words drop out in ForEachWordKey, and BuildTextKey makes a key of each remaining word,
// which a visitor inserts, deletes or hands on. All of it depends on the cursor's stop words and
// two character sets, which EnsureTextIndexParams loads on first use and StoreTextIndexParams
// writes back. Keys are rebuilt rather than remembered, so removing words needs the same text,
// settings and auto-increment value they were added with. TextContainsWords and
// CountTextOccurrences work on the passed text and use no index keys.
constexpr size_t kWordBytes = 61;
constexpr size_t kArea = size_t(TPage::kAreaSize);
constexpr size_t kSetBytes = 32;

// Eight codes share a byte, lowest bit first: 'A' (65) is bit 1 of byte 8. GetSet must keep the
// same mapping, since these bytes are what the pages hold.
void PutSet(std::vector<uint8_t>& out, const TCharSet& set) {
  uint8_t bytes[kSetBytes] = {};
  for (size_t c = 0; c < 256; ++c)
    if (set.test(c)) bytes[c / 8] |= static_cast<uint8_t>(1u << (c % 8));
  out.assign(bytes, bytes + kSetBytes);
}

TCharSet GetSet(const uint8_t* bytes) {
  TCharSet set;
  for (size_t c = 0; c < 256; ++c)
    if (bytes[c / 8] & (1u << (c % 8))) set.set(c);
  return set;
}

std::vector<uint8_t> LengthItem(size_t n) {
  std::vector<uint8_t> item(4);
  PutI32(item.data(), 0, static_cast<int32_t>(n));
  return item;
}

}  // namespace

// ---- settings
// -------------------------------------------------------------------------------------

bool TDataCursor::IsTextIndexField(int16_t fieldNumber) const {
  if (!open_) return false;
  const TIndexDesc d = table_->IndexFile().GetIndexDesc(kIndexText);
  for (int i = 0; i < kMaxKeyFields; ++i) {
    const int n = d.KeyFieldNumber(i);
    if (n == 0) break;
    if (n == fieldNumber) return true;
  }
  return false;
}

void TDataCursor::EnsureTextIndexParams() {
  if (!textParamsLoaded_) LoadTextIndexParams();
}

// Starts from the defaults and keeps them when the table is closed or has no settings pages. The
// pages are parsed into locals that reach the members after the last item, so a damaged chain
// never leaves half its settings there.
void TDataCursor::LoadTextIndexParams() {
  *stopWords_ = TLanguageStringList(languageId_, sortId_);
  DefaultTextIndexParams(*stopWords_, spaceChars_, includeChars_);
  textParamsLoaded_ = true;
  if (!open_ || Pages().DataRootPage(kIndexText) == 0) return;
  TCursorRead read(*this);
  TIndexRestore use(*this, kIndexText);
  TIndexPageCache& pages = Pages();
  // Page numbers must lie from 1 to below this. It also bounds the pages opened, since a chain
  // with more links than that must loop.
  const int32_t pageLimit = table_->IndexFile().GetNextPage();
  TPageRef page(pages);
  int32_t visited = 0;
  size_t at = 0;
  auto open = [&](int32_t n) {
    page.Reset();
    if (n <= 0 || n >= pageLimit || ++visited > pageLimit) pages.RaiseError(KLUIS_INDEXCORRUPT);
    TPage* p = nullptr;
    while (!pages.GetPage(this, n, false, p)) {
    }
    page.Reset(p);
    if (page->PageType() != kptData) pages.RaiseError(KLUIS_INDEXCORRUPT);
    at = 0;
  };
  // An item lies whole on one page: one that does not fit starts the next.
  auto take = [&](size_t n) -> const uint8_t* {
    if (n > kArea) pages.RaiseError(KLUIS_INDEXCORRUPT);
    // With 4080 bytes used, a 4-byte length would end at 4084, past 4083, so it is read from the
    // next page. StoreTextIndexParams breaks pages by the same test; the two must stay alike.
    if (at + n > kArea) open(page->NextPage());
    const uint8_t* p = page->GetData() + at;
    at += n;
    // Valid until the next take, which may release this page, so callers copy or decode at once.
    return p;
  };
  open(pages.DataRootPage(kIndexText));
  const int32_t count = GetI32(take(4), 0);
  if (count < 0) pages.RaiseError(KLUIS_INDEXCORRUPT);
  TLanguageStringList words(languageId_, sortId_);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t length = GetI32(take(4), 0);
    // Checked while signed: a negative length would become a huge size_t in the cast below.
    if (length < 0 || length > int32_t(kArea)) pages.RaiseError(KLUIS_INDEXCORRUPT);
    const uint8_t* bytes = take(size_t(length));
    words.Add(std::string(reinterpret_cast<const char*>(bytes), size_t(length)));
  }
  TCharSet sets[2];
  for (TCharSet& set : sets) {
    if (GetI32(take(4), 0) != int32_t(kSetBytes)) pages.RaiseError(KLUIS_INDEXCORRUPT);
    set = GetSet(take(kSetBytes));
  }
  *stopWords_ = words;
  spaceChars_ = sets[0];
  includeChars_ = sets[1];
  read.Done();
}

// Writes the settings as one change to the index pages. The items are built first, then laid over
// the chain. Nothing is loaded here: the members are stored as they stand, so they must have been
// loaded or replaced before.
void TDataCursor::StoreTextIndexParams() {
  if (!open_) return;
  TCursorWrite write(*this);
  TIndexRestore use(*this, kIndexText);
  TIndexPageCache& pages = Pages();
  std::vector<std::vector<uint8_t>> items;
  items.push_back(LengthItem(stopWords_->Count()));
  for (size_t i = 0; i < stopWords_->Count(); ++i) {
    const std::string word = Utf8Cut(stopWords_->Strings(i), kArea);
    items.push_back(LengthItem(word.size()));
    items.emplace_back(word.begin(), word.end());
  }
  for (const TCharSet* set : {&spaceChars_, &includeChars_}) {
    items.push_back(LengthItem(kSetBytes));
    items.emplace_back();
    PutSet(items.back(), *set);
  }
  pages.BeginChange();
  TPage* page = nullptr;
  {
    // Covers everything up to the commit: whichever page is held at that moment is released and
    // the change is ended with false.
    auto undoChange = platform::OnFailure([&] {
      pages.ReleasePage(page);
      pages.EndChange(false);
    });
    // The chain's pages are reused in order; more are taken when needed.
    int32_t first = pages.DataRootPage(kIndexText);
    // Moves on to the chain's next page, emptied. A newly taken page has link 0, so those after it
    // are new too.
    auto next = [&](bool start) {
      const int32_t existing = start ? first : page->NextPage();
      TPage* fresh = nullptr;
      if (existing > 0 && pages.ValidPage(kIndexText, existing)) {
        while (!pages.GetPage(this, existing, false, fresh)) {
        }
        if (fresh->PageType() != kptData) {
          pages.ReleasePage(fresh);
          pages.RaiseError(KLUIS_INDEXCORRUPT);
        }
      } else {
        fresh = pages.AllocPage(this);
        fresh->SetPageType(kptData);
        fresh->SetNextPage(0);
        if (!start) page->SetNextPage(fresh->PageNumber());
      }
      std::memset(fresh->EditData(), 0, kArea);
      if (start) pages.SetDataRootPage(kIndexText, fresh->PageNumber());
      pages.ReleasePage(page);
      page = fresh;
    };
    next(true);
    size_t at = 0;
    // Pages of a longer old chain stay linked behind the last one used. The reader stops after the
    // two sets and never gets there; a later, longer save uses them again.
    for (const std::vector<uint8_t>& item : items) {
      if (at + item.size() > kArea) {
        next(false);
        at = 0;
      }
      // An empty word's vector may have a null data pointer, which memcpy must not be given even
      // for zero bytes.
      if (!item.empty()) std::memcpy(page->EditData() + at, item.data(), item.size());
      at += item.size();
    }
    pages.ReleasePage(page);
    page = nullptr;
    pages.EndChange(true);
  }
  FlushBuffers();
  textParamsChanged_ = false;
  write.Done();
}

// Changes the settings in memory. The loaded flag keeps EnsureTextIndexParams from reading the
// stored ones over them, and the changed flag stays set until StoreTextIndexParams has written
// them. Keys already in the index are not rebuilt here.
void TCursorAccess::ReplaceTextIndexParams(TDataCursor& c,
                                           const std::vector<std::string>& stopWords,
                                           const TCharSet& spaceChars,
                                           const TCharSet& includeChars) {
  *c.stopWords_ = TLanguageStringList(c.languageId_, c.sortId_);
  for (const std::string& w : stopWords)
    c.stopWords_->Add(w);
  c.spaceChars_ = spaceChars;
  c.includeChars_ = includeChars;
  c.textParamsLoaded_ = true;
  c.textParamsChanged_ = true;
}

std::vector<std::string> TDataCursor::GetStopWords() {
  EnsureTextIndexParams();
  std::vector<std::string> out;
  for (size_t i = 0; i < stopWords_->Count(); ++i)
    out.push_back(stopWords_->Strings(i));
  return out;
}

TCharSet TDataCursor::GetSpaceChars() {
  EnsureTextIndexParams();
  return spaceChars_;
}

TCharSet TDataCursor::GetIncludeChars() {
  EnsureTextIndexParams();
  return includeChars_;
}

// ---- words
// --------------------------------------------------------------------------------------------

std::vector<TTextWord> TDataCursor::SplitText(std::string_view text, bool allowStar) {
  // Needs the settings loaded. The list carries each word's number of occurrences as its object,
  // which becomes the count that CountTextOccurrences sums. Searches allow a '*' for prefixes;
  // texts to be indexed do not.
  TLanguageStringList list(languageId_, sortId_);
  SplitWords(text, text.size(), list, allowStar, true, includeChars_, spaceChars_, kWordBytes);
  std::vector<TTextWord> words(list.Count());
  for (size_t i = 0; i < list.Count(); ++i)
    words[i] = {list.Strings(i), static_cast<uint16_t>(list.Objects(i))};
  return words;
}

std::vector<TTextWord> TDataCursor::SplitTextWords(std::string_view text, bool allowStar) {
  EnsureTextIndexParams();
  return SplitText(text, allowStar);
}

bool TDataCursor::IsStopWord(const std::string& word) {
  EnsureTextIndexParams();
  size_t index = 0;
  return stopWords_->Find(word, index);
}

// Comparing keys byte by byte sorts the numbers correctly: field 258 is stored as 1, 2, and the
// inverted sign bit puts -1 before 0. With the word in between, all entries of one word in one
// field lie together.
void TDataCursor::BuildTextKey(int16_t field, const std::string& word, int32_t autoInc,
                               uint8_t* key) const {
  std::memset(key, 0, kTextKeySize);
  key[0] = 1;
  key[1] = static_cast<uint8_t>(uint16_t(field) >> 8);
  key[2] = static_cast<uint8_t>(field);
  const std::string upper = UpperCaseText(languageId_, sortId_, word);
  // Measured after upper-casing, which can change a word's length in bytes.
  const size_t n = Utf8FitLength(upper, kWordBytes);
  std::memcpy(key + 3, upper.data(), n);
  EncodeInt32(autoInc, key + 64);
}

std::string TDataCursor::FieldText(const TFieldDesc& f, const uint8_t* record) const {
  if (record[f.Offset()] == 0) return std::string();
  const char* p = reinterpret_cast<const char*>(record + f.Offset() + 1);
  // A value that fills the field has no closing zero, so the search for one must stop at the
  // field's size.
  return std::string(p, strnlen(p, f.PhysicalSize()));
}

template <class Visit>
bool TDataCursor::ForEachWordKey(int16_t field, const std::vector<TTextWord>& words,
                                 int32_t autoInc, Visit visit) {
  // Makes the text index current while the visitor runs, as InsertKey and DeleteKey are not told
  // which index to use.
  TIndexRestore use(*this, kIndexText);
  uint8_t key[kTextKeySize];
  for (const TTextWord& w : words) {
    if (IsStopWord(w.word)) continue;
    // One buffer serves every word, so a visitor that keeps a key must copy it.
    BuildTextKey(field, w.word, autoInc, key);
    if (!visit(key)) return false;
  }
  return true;
}

void TDataCursor::AddFieldWords(int16_t field, std::string_view text, int32_t autoInc,
                                int32_t recordNumber) {
  EnsureTextIndexParams();
  ForEachWordKey(field, SplitText(text, false), autoInc, [&](const uint8_t* key) {
    InsertKey(key, recordNumber);
    return true;
  });
}

void TDataCursor::RemoveFieldWords(int16_t field, std::string_view text, int32_t autoInc) {
  EnsureTextIndexParams();
  ForEachWordKey(field, SplitText(text, false), autoInc, [&](const uint8_t* key) {
    DeleteKey(key);
    return true;
  });
}

// Touches the index where the texts differ: going from "red green" to "green blue" deletes the key
// of red, inserts that of blue and leaves green alone. The result tells whether any key was
// touched; texts that differ in stop words alone give false.
bool TDataCursor::ReplaceFieldWords(int16_t field, std::string_view newText,
                                    std::string_view oldText, int32_t newAutoInc,
                                    int32_t oldAutoInc, int32_t recordNumber) {
  EnsureTextIndexParams();
  std::vector<TTextWord> added = SplitText(newText, false);
  std::vector<TTextWord> removed = SplitText(oldText, false);
  // The auto-increment value is part of the key, so when it changes, words found in both texts
  // need new keys too.
  if (newAutoInc == oldAutoInc) {
    // Words in both texts keep their keys.
    TLanguageStringList oldList(languageId_, sortId_);
    for (const TTextWord& w : removed)
      oldList.Add(w.word);
    TLanguageStringList newList(languageId_, sortId_);
    for (const TTextWord& w : added)
      newList.Add(w.word);
    size_t index = 0;
    std::erase_if(added, [&](const TTextWord& w) { return oldList.Find(w.word, index); });
    std::erase_if(removed, [&](const TTextWord& w) { return newList.Find(w.word, index); });
  }
  bool changed = false;
  ForEachWordKey(field, removed, oldAutoInc, [&](const uint8_t* key) {
    DeleteKey(key);
    return changed = true;
  });
  ForEachWordKey(field, added, newAutoInc, [&](const uint8_t* key) {
    InsertKey(key, recordNumber);
    return changed = true;
  });
  return changed;
}

// ---- record level
// ----------------------------------------------------------------------------------------

template <class Visit>
bool TDataCursor::ForEachTextField(Visit visit) {
  const TIndexDesc d = table_->IndexFile().GetIndexDesc(kIndexText);
  for (int i = 0; i < kMaxKeyFields && d.KeyFieldNumber(i) != 0; ++i) {
    TFieldDesc f;
    // A number that matches no field is passed over; the walk goes on with the next one.
    if (!FieldByNumber(static_cast<int16_t>(d.KeyFieldNumber(i)), f)) continue;
    if (!visit(f)) return false;
  }
  return true;
}

// The memo of the record's field that is open and changed through this
// cursor; another record's open memo is not this one's.
TBlobBuffer* TDataCursor::ChangedMemo(const TFieldDesc& f, const uint8_t* record) const {
  // A negative value stands for an open memo: -3 leads to the buffer found under 3. From zero up,
  // no buffer is looked for.
  const int32_t value = BlobValue(record, f);
  TBlobBuffer* b = value < 0 ? FindBlob(-value) : nullptr;
  return b != nullptr && b->Modified ? b : nullptr;
}

namespace {
std::string_view Contents(const TBlobBuffer& b) {
  return std::string_view(reinterpret_cast<const char*>(b.GetData()), b.Size());
}
std::string_view LoadedContents(const TBlobBuffer& b) {
  return std::string_view(reinterpret_cast<const char*>(b.GetLoadedData()), b.LoadedSize());
}
}  // namespace

// The record number lies at byte 1 of the record and the auto-increment value at byte 5. A memo
// adds keys here if its open buffer was modified.
void TDataCursor::AddTextIndexWords(const uint8_t* record) {
  const int32_t autoInc = GetI32(record, 5), number = GetI32(record, 1);
  ForEachTextField([&](const TFieldDesc& f) {
    if (f.Type() == kdtString) {
      if (record[f.Offset()] != 0)
        AddFieldWords(f.FieldNumber(), FieldText(f, record), autoInc, number);
    } else if (const TBlobBuffer* b = ChangedMemo(f, record)) {
      AddFieldWords(f.FieldNumber(), Contents(*b), autoInc, number);
    }
    return true;
  });
}

// A string's two texts come from the two records, and one that is NULL in both is skipped. A
// memo's two texts come from one buffer: its present contents and those it was loaded with.
bool TDataCursor::UpdateTextIndexWords(const uint8_t* newRecord, const uint8_t* oldRecord) {
  const int32_t number = GetI32(oldRecord, 1);
  const int32_t oldAutoInc = GetI32(oldRecord, 5), newAutoInc = GetI32(newRecord, 5);
  bool changed = false;
  ForEachTextField([&](const TFieldDesc& f) {
    if (f.Type() == kdtString) {
      if (newRecord[f.Offset()] != 0 || oldRecord[f.Offset()] != 0)
        changed = ReplaceFieldWords(f.FieldNumber(), FieldText(f, newRecord),
                                    FieldText(f, oldRecord), newAutoInc, oldAutoInc, number) ||
                  changed;
    } else if (const TBlobBuffer* b = ChangedMemo(f, newRecord)) {
      changed = ReplaceFieldWords(f.FieldNumber(), Contents(*b), LoadedContents(*b), newAutoInc,
                                  oldAutoInc, number) ||
                changed;
    }
    return true;
  });
  return changed;
}

// For a memo the loaded contents are used, not the edited ones, because the keys to delete were
// made from those.
void TDataCursor::RemoveTextIndexWords(const uint8_t* record) {
  const int32_t autoInc = GetI32(record, 5);
  ForEachTextField([&](const TFieldDesc& f) {
    if (f.Type() == kdtString) {
      if (record[f.Offset()] != 0) RemoveFieldWords(f.FieldNumber(), FieldText(f, record), autoInc);
    } else if (const TBlobBuffer* b = ChangedMemo(f, record)) {
      RemoveFieldWords(f.FieldNumber(), LoadedContents(*b), autoInc);
    }
    return true;
  });
}

// The whole memo of a record's field.
std::string TDataCursor::MemoText(const TFieldDesc& f, uint8_t* record) {
  std::string text;
  CheckError(ReadWholeBlob(f.FieldNumber(), record, true, bomWrite, text));
  return text;
}

// Visits the keys that belong to a record. Unlike AddTextIndexWords it reads each covered memo in
// full, modified or not. A visitor's false ends both the words and the fields and becomes the
// result.
bool TDataCursor::ForEachRecordWordKey(uint8_t* record,
                                       const std::function<bool(const uint8_t* key)>& visit) {
  const int32_t autoInc = GetI32(record, 5);
  return ForEachTextField([&](const TFieldDesc& f) {
    // A NULL string has no words.
    if (f.Type() == kdtString && record[f.Offset()] == 0) return true;
    const std::string text = f.Type() == kdtString ? FieldText(f, record) : MemoText(f, record);
    EnsureTextIndexParams();
    return ForEachWordKey(f.FieldNumber(), SplitText(text, false), autoInc, visit);
  });
}

// ---- searching texts
// ------------------------------------------------------------------------------------

// How far a prefix reaches in the locale's comparison: bytes without a
// language, characters with one.
size_t TDataCursor::PrefixLength(const std::string& prefix) const {
  // For "Zoë" that is 4 bytes or 3 characters.
  return languageId_ == 0 ? prefix.size() : size_t(exprtext::Utf8Length(prefix));
}

// True when every wanted word occurs in text, in any order. Stop words in search are ignored, so a
// search made up of them alone, or an empty one, gives true.
bool TDataCursor::TextContainsWords(int16_t field, std::string_view search, std::string_view text) {
  (void)field;
  EnsureTextIndexParams();
  const std::vector<TTextWord> wanted = SplitText(search, true);
  TLanguageStringList words(languageId_, sortId_);
  for (const TTextWord& w : SplitText(text, false))
    words.Add(w.word);
  for (const TTextWord& w : wanted) {
    // Prefixes are handled before the stop-word test, and the text's own list still holds its stop
    // words, so "th*" can match "the".
    if (!w.word.empty() && w.word.back() == '*') {
      const std::string prefix = w.word.substr(0, w.word.size() - 1);
      size_t index = 0;
      if (!words.FindPrefix(prefix, index, PrefixLength(prefix))) return false;
      continue;
    }
    if (IsStopWord(w.word)) continue;
    size_t index = 0;
    if (!words.Find(w.word, index)) return false;
  }
  return true;
}

// Adds up the occurrences of the wanted words: in "car cart car", the search "car*" gives 2 + 1 =
// 3 and "car" gives 2. Stop words add nothing.
int32_t TDataCursor::CountTextOccurrences(int16_t field, std::string_view search,
                                          std::string_view text) {
  (void)field;
  EnsureTextIndexParams();
  const std::vector<TTextWord> wanted = SplitText(search, true);
  const std::vector<TTextWord> found = SplitText(text, false);
  TLanguageStringList words(languageId_, sortId_);
  for (const TTextWord& w : found)
    words.Add(w.word, w.count);
  int32_t total = 0;
  for (const TTextWord& w : wanted) {
    if (!w.word.empty() && w.word.back() == '*') {
      const std::string prefix = w.word.substr(0, w.word.size() - 1);
      const size_t n = PrefixLength(prefix);
      size_t index = 0;
      // FindPrefix searches on from index and leaves it at the match; stepping past that finds the
      // next one until none is left.
      while (words.FindPrefix(prefix, index, n)) {
        total += static_cast<int32_t>(words.Objects(index));
        ++index;
      }
      continue;
    }
    if (IsStopWord(w.word)) continue;
    size_t index = 0;
    if (words.Find(w.word, index)) total += static_cast<int32_t>(words.Objects(index));
  }
  return total;
}
