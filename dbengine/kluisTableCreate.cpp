// The table maintenance's work on a table and its indexes: creating a table
// with every limit of a definition checked before a file is written;
// deleting, renaming, backing up and emptying it; adding and deleting
// secondary indexes; the comparisons and page release restructure uses.
// Beside it, the cursor's own rebuild of the record-ID index at an open and
// its records written in sorted order.
#include <algorithm>
#include <cstring>
#include <set>

#include "dbengine/kluisCursorAccess.h"
#include "dbengine/kluisCursorGuards.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisIndexPage.h"
#include "dbengine/kluisLocale.h"
#include "dbengine/kluisMaintenance.h"
#include "dbengine/kluisRecordSort.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/kluisWords.h"
#include "dbengine/sql/exprConvert.h"
#include "dbengine/sql/exprText.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "kluis/kluisTableMaintenance.h"
#include "platform/scopeGuard.h"

using namespace kluis;

namespace {

bool ValidName(const std::string& name) {
  return IsValidIndexName(name);  // the same first-character rule as index names
}

// Large integers lie outside the contiguous run of type codes, so they are accepted by a test of
// their own.
bool KnownType(uint8_t t) {
  return (t >= kdtString && t <= kdtVarBytes) || t == kdtLargeInt;
}

// Only these types keep the declared size they are given; PrepareTableDefinition sets it to 0 for
// the rest.
bool SizedType(uint8_t t) {
  return t == kdtString || t == kdtBytes || t == kdtVarBytes;
}

// Returns a pointer into the vector itself, so the vector must not grow or shrink while the result
// is in use. An unknown number gives nullptr.
const TFieldDesc* FieldNumbered(const std::vector<TFieldDesc>& fields, int number) {
  for (const TFieldDesc& f : fields)
    if (f.FieldNumber() == number) return &f;
  return nullptr;
}

}  // namespace

// Works on copies of the caller's fields and indexes and assigns def only at the very end, so a
// definition refused half-way leaves def as it was. Fields come before indexes because the key
// sizes are summed from the fields as normalised here.
void kluis::PrepareTableDefinition(const TDataCursor& c, const TTableCreateArgs& args,
                                   TTableDefinition& def) {
  // ---- the table ----
  if (args.encrypted) {
    // The length is measured after trimming, and the same trimmed form is stored in def below. A
    // password of blanks alone therefore counts as empty.
    const std::string password = Trim(args.password);
    if (password.empty() || exprtext::Utf8Length(password) > 15)
      c.RaiseError(KLUIS_INVALIDPASSWORD);
  }
  // Language 0 is accepted without asking whether a locale is installed.
  if (args.languageId != 0 && !IsLocaleInstalled(MakeLocaleId(args.languageId, args.sortId)))
    c.RaiseError(KLUIS_CANNOTLOADLDDRV);
  if (args.fields.size() > size_t(kMaxFields)) c.RaiseError(KLUIS_FLDLIMIT);
  // Position 0 of the list is the primary index, so 33 entries mean 32 secondaries. The test for
  // an empty list keeps the unsigned subtraction from wrapping round to a huge count.
  const size_t secondaries = args.indexes.empty() ? 0 : args.indexes.size() - 1;
  if (secondaries > 32) c.RaiseError(KLUIS_INDEXLIMIT);
  if (args.blobBlockSize < 64 || args.blobBlockSize > 65535) c.RaiseError(KLUIS_BLOBLIMIT);
  // ---- the fields ----
  std::vector<TFieldDesc> fields = args.fields;
  // Fields given without numbers are numbered by their place.
  if (std::all_of(fields.begin(), fields.end(),
                  [](const TFieldDesc& f) { return f.FieldNumber() == 0; }))
    for (size_t i = 0; i < fields.size(); ++i)
      fields[i].SetFieldNumber(static_cast<int16_t>(i + 1));
  // Names are compared after trimming, cutting and case folding: "Total" and "TOTAL" collide, and
  // so do two long names that differ only beyond kNameLength.
  std::set<std::string> names;
  std::set<int> numbers;
  for (TFieldDesc& f : fields) {
    const std::string name = Utf8Cut(Trim(f.Name()), TFieldDesc::kNameLength);
    f.SetName(name);
    if (!ValidName(name) || !names.insert(FoldCase(name)).second)
      c.RaiseFieldError(KLUIS_INVALIDFIELDNAME, name);
    // Numbering by place happens only when no field has a number. In a list numbered in part, the
    // remaining zeros are refused here, as are duplicates and computed fields.
    if (f.FieldNumber() < 1 || !numbers.insert(f.FieldNumber()).second || !KnownType(f.Type()) ||
        f.Computed())
      c.RaiseFieldError(KLUIS_INVALIDFLDTYPE, name);
    if (SizedType(f.Type())) {
      if (f.DeclaredSize() < 1 || f.DeclaredSize() > kMaxStringSize)
        c.RaiseFieldError(KLUIS_INVALIDFLDTYPE, name);
    } else {
      // A size given for a type that takes none is dropped rather than refused, so it cannot later
      // count as a difference in FieldDefsDiffer.
      f.SetDeclaredSize(0);
    }
    for (const std::string& literal : {f.DefaultValue(), f.MinValue(), f.MaxValue()})
      if (!IsValidFieldLiteral(literal, f.Type())) c.RaiseFieldError(KLUIS_INVALIDVCHKSTRUCT, name);
    if (f.Type() != kdtBcd) f.SetDecimals(0);
    // Comes last because the declared size and the decimals may both have been reset just above.
    f.UpdateFieldSizes();
  }
  // ---- the indexes ----
  // The fields a descriptor names, in order: a gap or an unknown number makes
  // the descriptor invalid, a field that does not fit (fits) cannot be searched.
  auto keyFields = [&](const TIndexDesc& d, const std::string& name, bool mayBeEmpty, auto fits) {
    std::vector<const TFieldDesc*> found;
    bool ended = false;
    for (int k = 0; k < kMaxKeyFields; ++k) {
      const int number = d.KeyFieldNumber(k);
      // The scan goes on after a zero so that a gap is noticed: with the numbers 3, 0, 5 the zero
      // sets ended and the 5 then raises the error.
      if (number == 0) {
        ended = true;
        continue;
      }
      const TFieldDesc* f = FieldNumbered(fields, number);
      // An optional primary whose first number matches no field is taken as having no key at all,
      // and the empty result makes the caller reset the descriptor.
      if (mayBeEmpty && f == nullptr && k == 0) break;
      if (ended || f == nullptr)
        RaiseEngineError(KLUIS_INVALIDIDXDESC, std::string(), std::string(),
                         c.Database()->GetDatabaseName(), c.TableName(), std::to_string(number),
                         name, std::string());
      if (!fits(*f))
        RaiseEngineError(KLUIS_SEARCHCOLREQD, std::string(), std::string(),
                         c.Database()->GetDatabaseName(), c.TableName(), f->Name(), name,
                         std::string());
      found.push_back(f);
    }
    return found;
  };
  if (secondaries > size_t(TIndexFile::kMaxSecondary)) c.RaiseError(KLUIS_INDEXLIMIT);
  std::vector<TIndexDesc> indexes = args.indexes;
  // The loop below treats position 0 as the primary, so a table given no indexes still needs a
  // descriptor there.
  if (indexes.empty()) indexes.emplace_back();
  std::set<std::string> indexNames;
  for (size_t i = 0; i < indexes.size(); ++i) {
    TIndexDesc& d = indexes[i];
    uint8_t* b = d.Bytes();
    const bool primary = i == 0;
    std::string name = Trim(d.Name());
    // The primary is stored without a name and is forced to be unique; "Primary" serves only the
    // error messages.
    if (primary) {
      d.SetName("");
      b[TIndexDesc::kUnique] = 1;
      name = "Primary";
    } else {
      if (!IsValidIndexName(name)) c.RaiseIndexNameError(KLUIS_INVALIDINDEXNAME, name);
      if (!indexNames.insert(FoldCase(name)).second) c.RaiseIndexNameError(KLUIS_INDEXEXISTS, name);
      d.SetName(name);
    }
    const std::vector<const TFieldDesc*> keys =
        keyFields(d, name, primary && args.allowEmptyPrimary,
                  [](const TFieldDesc& f) { return f.Type() != kdtBlob; });
    const int count = static_cast<int>(keys.size());
    // Each key field takes its key size plus one byte: fields of 10 and 4 bytes give 11 + 5 = 16.
    // This sum, before the addition for non-unique indexes, is what is held against kMaxKeySize.
    int sum = 0;
    for (const TFieldDesc* f : keys)
      sum += f->KeySize() + 1;
    const bool emptyPrimary = primary && count == 0;
    if (sum > kMaxKeySize || (sum == 0 && !(emptyPrimary && args.allowEmptyPrimary)))
      c.RaiseIndexNameError(KLUIS_INVALIDKEY, name);
    // Replacing the whole descriptor also drops the unique flag set above, so an empty primary is
    // stored as a plain default descriptor.
    if (emptyPrimary) {
      d = TIndexDesc();
      continue;
    }
    b[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(count);
    // A key that is not unique is 4 bytes longer: a sum of 16 is stored as 16 for a unique index
    // and as 20 otherwise.
    d.SetKeySize(static_cast<uint16_t>(sum + (b[TIndexDesc::kUnique] != 0 ? 0 : 4)));
    // Page numbers belong to one index file. A descriptor taken from an existing table would bring
    // its old ones along, so the links start at 0 in the new file.
    d.SetRootPage(0);
    d.SetFreePage(0);
    d.SetDataPage(0);
    std::memset(b + TIndexDesc::kRebuildMark, 0, 2);
  }
  TIndexDesc text = args.textIndex;
  {
    // Only string and memo fields can be searched as text. A descriptor without fields passes with
    // a count of 0, which CreateTable takes as no text index being asked for.
    const size_t count =
        keyFields(text, kTextIndexName, false, [](const TFieldDesc& f) {
          return f.Type() == kdtString || (f.Type() == kdtBlob && f.SubType() == kstMemo);
        }).size();
    // Built from a fresh descriptor, so of what the caller supplied only the list of key fields
    // survives; name, key size and flags are fixed here.
    TIndexDesc slot;
    slot.SetName(kTextIndexName);
    slot.SetKeySize(kTextKeySize);
    slot.Bytes()[TIndexDesc::kCompression] = 3;
    slot.Bytes()[TIndexDesc::kNoKeyCounts] = 1;
    slot.Bytes()[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(count);
    std::memcpy(slot.Bytes() + TIndexDesc::kKeyFields, text.Bytes() + TIndexDesc::kKeyFields, 32);
    text = slot;
  }
  def = TTableDefinition();
  def.fields = fields;
  // The layout is worked out on def's own copy, so the local fields, to which the key pointers
  // above referred, stay unchanged.
  LayoutRecord(def.fields);
  def.indexes = indexes;
  def.textIndex = text;
  def.description = args.description;
  def.password = Trim(args.password);
  def.encrypted = args.encrypted;
  def.languageId = args.languageId;
  def.sortId = args.sortId;
  def.blobBlockSize = args.blobBlockSize;
  def.userMajorVersion = args.userMajorVersion;
  def.userMinorVersion = args.userMinorVersion;
}

// The cursor must be closed on entry and is closed again on return, whether the creation succeeded
// or failed; in between it is attached to the new table to load its descriptions and write the
// text parameters.
void TTableMaintenance::CreateTable(const TTableCreateArgs& args) {
  TDataCursor& c = cursor_;
  c.CheckClosed();
  c.CheckExclusive();
  c.CheckNotReadOnly();
  TTableDefinition def;
  // Has to run before the existing table is deleted below: a definition that is refused then costs
  // no data.
  PrepareTableDefinition(c, args, def);
  const TIndexDesc& text = def.textIndex;
  // ---- the files ----
  TDataDirectory* database = c.Database();
  const std::string& name = c.TableName();
  const bool exists = database->TableExists(name, c.InMemory());
  if (exists && !args.overwrite) c.RaiseError(KLUIS_TABLEEXISTS);
  if (exists) database->DeleteTable(name, c.InMemory());
  TCursorAccess::AttachCreated(
      c, database->CreateTable(name, def, {.inMemory = c.InMemory(), .temporary = c.Temporary()}));
  // From here the cursor is attached to the new table, so a failure in any of the loading steps
  // has to detach it again.
  auto closeOnFailure = platform::OnFailure([&c] { c.Close(true); });
  TCursorAccess::SetLocale(c, args.languageId, args.sortId);
  TCursorAccess::LoadFieldDescs(c);
  TCursorAccess::StoreCounters(c);
  TCursorAccess::LoadKeyDescs(c);
  c.UseIndexNumber(kIndexNone);
  // Custom parameters are stored even when no field is indexed for text; without either, the whole
  // step is skipped.
  const bool customParams = args.hasStopWords || args.spaceChars.any() || args.includeChars.any();
  if (text.KeyFieldCount() > 0 || customParams) {
    TLanguageStringList defaults(args.languageId, args.sortId);
    TCharSet space, include;
    DefaultTextIndexParams(defaults, space, include);
    std::vector<std::string> stops;
    // The flag tells an intentionally empty stop word list, which is kept empty, from one not
    // given, which gets the language's defaults.
    if (args.hasStopWords) {
      stops = args.stopWords;
    } else {
      for (size_t i = 0; i < defaults.Count(); ++i)
        stops.push_back(defaults.Strings(i));
    }
    // The two character sets fall back separately: an empty one takes the default while the other
    // keeps what the caller gave.
    TCursorAccess::ReplaceTextIndexParams(c, stops, args.spaceChars.any() ? args.spaceChars : space,
                                          args.includeChars.any() ? args.includeChars : include);
  }
  // Dismissed before the ordinary close, so that an error raised by that close does not close the
  // cursor a second time.
  closeOnFailure.Dismiss();
  c.Close(false);
}

void TTableMaintenance::DeleteTable() {
  cursor_.CheckClosed();
  // Nothing reads these bytes afterwards; the call that fills them is made so that it can refuse
  // the deletion.
  uint8_t header[TDataFile::kHeaderSize];
  // A drop cut off after the record file went has no header to ask a
  // password of: the database takes what is left.
  if (cursor_.Database()->TableExists(cursor_.TableName(), cursor_.InMemory()))
    cursor_.GetDataHeader(header);
  cursor_.Database()->DeleteTable(cursor_.TableName(), cursor_.InMemory());
}

void TTableMaintenance::RenameTable(const std::string& newName) {
  cursor_.CheckClosed();
  uint8_t header[TDataFile::kHeaderSize];
  // Read for the refusal it may raise, as in DeleteTable, but here without first asking whether
  // the table exists.
  cursor_.GetDataHeader(header);
  cursor_.Database()->RenameTable(cursor_.TableName(), newName, cursor_.InMemory());
}

void TTableMaintenance::BackupTable() {
  cursor_.CheckClosed();
  cursor_.Database()->BackupTable(cursor_.TableName(), cursor_.InMemory());
}

namespace {
// An open cursor, exclusive and not read-only.
void CheckOpenForChange(const TDataCursor& c) {
  if (!c.IsOpen()) c.RaiseError(KLUIS_NOCURRREC);
  c.CheckExclusive();
  c.CheckNotReadOnly();
}
}  // namespace

void TTableMaintenance::EmptyTable() {
  TDataCursor& c = cursor_;
  CheckOpenForChange(c);
  // The text parameters have to be in memory before the index file is emptied. Marking them as
  // changed afterwards gets them written to the emptied file.
  c.EnsureTextIndexParams();
  c.FreeAllBlobs(true);
  c.Table()->EmptyFiles();
  InitSystemIndexDescs(c.Table()->IndexFile());
  TCursorAccess::SetTextParamsChanged(c, true);
  TCursorAccess::ShowEmptied(c);
}

// ---- secondary indexes
// -------------------------------------------------------------------------------------

void TTableMaintenance::AddSecondaryIndex(const TIndexDesc& source) {
  // Adds the index to an open table and fills it from the records, then returns the cursor to the
  // index that was active. The caller's descriptor is copied, as its field count and key size are
  // computed here.
  TDataCursor& c = cursor_;
  CheckOpenForChange(c);
  TIndexDesc desc = source;
  int sum = 0, count = 0;
  for (int k = 0; k < kMaxKeyFields; ++k) {
    const int number = desc.KeyFieldNumber(k);
    if (number == 0) break;
    TFieldDesc f;
    if (!TCursorAccess::FieldByNumber(c, static_cast<int16_t>(number), f))
      RaiseEngineError(KLUIS_INVALIDIDXDESC, std::string(), std::string(),
                       c.Database()->GetDatabaseName(), c.TableName(), std::to_string(number),
                       Trim(desc.Name()), std::string());
    sum += f.KeySize() + 1;
    ++count;
  }
  if (sum == 0 || sum > kMaxKeySize) c.RaiseIndexNameError(KLUIS_INVALIDKEY, Trim(desc.Name()));
  // Count and size follow the same rule as in PrepareTableDefinition: one field of 8 bytes gives 9
  // for a unique index and 13 otherwise.
  desc.Bytes()[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(count);
  desc.SetKeySize(static_cast<uint16_t>(sum + (desc.Bytes()[TIndexDesc::kUnique] ? 0 : 4)));
  TCursorWrite write(c);
  TIndexPageCache& pages = c.Pages();
  TDataTable& table = *c.Table();
  const int keep = c.ActiveIndex();
  const TProgressHandler& onProgress = TCursorAccess::Handlers(c).indexProgress;
  // The whole build is one change: a unique index over equal keys fails with
  // 9729 and the table is left as it was.
  pages.BeginChange();
  {
    // Lives only in this block, so it covers the span in which the change is open; a failure of
    // the later flush must not end the change again. The key descriptions are reloaded before the
    // old index is chosen, because by then they may include the new one.
    auto undoIndex = platform::OnFailure([&] {
      pages.EndChange(false);
      TCursorAccess::LoadKeyDescs(c);
      c.UseIndexNumber(keep);
    });
    AddIndex(table.IndexFile(), table.DataFile(), pages, desc);
    TCursorAccess::LoadKeyDescs(c);
    // The new index is expected in the last slot, whose number equals the index count once
    // AddIndex has run.
    const int slot = table.IndexFile().GetIndexCount();
    c.UseIndexNumber(slot);
    // This counts places in the record file, not live records, so the loop has to pass over those
    // that give no image.
    const int32_t records = table.DataFile().GetPhysicalRecordCount();
    int step = 100, remainder = 0;
    c.Database()->Session().GetProgressStep(step, remainder);
    int reported = 0;
    std::vector<uint8_t> image, key(kMaxKeyBytes);
    for (int32_t n = 1; n <= records; ++n) {
      if (!TCursorAccess::ReadRecordImage(c, n, image)) continue;
      c.BuildKey(image.data(), key.data());
      if (c.ActiveKey().unique && c.KeyExists(key.data())) c.RaiseKeyViolation();
      c.InsertKey(key.data(), n);
      // Widened to 64 bits because n * 100 no longer fits 32 bits from record 21,474,837 on.
      const int percent = int(int64_t(n) * 100 / records);
      if (onProgress && percent >= reported + step && percent < 100) {
        // Rounded down to a multiple of the step: with a step of 10 and 7 records, the first
        // record is 14 percent and is reported as 10. The lower bound of 1 avoids dividing by
        // zero, and 100 is reported only after the build.
        reported = percent - percent % std::max(step, 1);
        onProgress(c, reported);
      }
    }
    c.UseIndexNumber(keep);
    pages.EndChange(true);
  }
  if (onProgress) onProgress(c, 100);
  c.FlushBuffers();
  write.Done();
  TCursorAccess::ShowIndex(c, keep);
}

namespace {
// Frees the pages of the subtree below page n, children before their parent.
void FreeSubtree(TDataCursor& c, int32_t n, int depth) {
  TIndexPageCache& pages = c.Pages();
  // Page links in a damaged file can form a loop; the depth limit turns that into an error instead
  // of endless recursion.
  if (depth > TKeyPath::kMaxLevels) pages.RaiseError(KLUIS_INDEXCORRUPT);
  TPage* p = nullptr;
  while (!pages.GetPage(&c, n, false, p)) {
  }
  // The child numbers are copied out and the page released before descending, so no page is held
  // during the recursion. Only branch pages are followed, as the values in a leaf are not page
  // numbers of this tree.
  std::vector<int32_t> children;
  if (p->IsBranch())
    for (int32_t i = 1; i <= p->KeyCount(); ++i)
      children.push_back(p->GetValue(i));
  pages.ReleasePage(p);
  for (int32_t child : children)
    FreeSubtree(c, child, depth + 1);
  // The page was released above, so it has to be fetched again before it can be freed. The empty
  // loop repeats until GetPage succeeds.
  while (!pages.GetPage(&c, n, false, p)) {
  }
  pages.FreePage(&c, p);
  pages.ReleasePage(p);
}
}  // namespace

// Leaves the index empty but still defined. A root of 0 means there is no tree to free, and the
// root is set to 0 afterwards so that the index does not point at freed pages.
void kluis::FreeIndexPages(TDataCursor& c, int slot) {
  TIndexRestore use(c, slot);
  const int32_t root = c.Pages().RootPage(slot);
  if (root != 0) FreeSubtree(c, root, 1);
  c.Pages().SetRootPage(slot, 0);
}

// Puts the slot's free list in front of that of the record-ID index: if the slot has 7, 4 and the
// other list starts at 9, the result is 7, 4, 9 with 7 as its head.
void kluis::GiveBackIndexPages(TDataCursor& c, int slot) {
  // Joining this list to itself would link its last page back to its head and make a loop.
  if (slot == kIndexDeleted) return;
  TIndexFile& file = c.Table()->IndexFile();
  TIndexDesc d = file.GetIndexDesc(slot);
  const int32_t head = d.FreePage();
  if (head == 0) return;
  TIndexRestore use(c, slot);
  TIndexPageCache& pages = c.Pages();
  const int32_t next = file.GetNextPage();
  int32_t tail = head;
  for (int32_t steps = 0;; ++steps) {
    // Valid page numbers run from 1 to next - 1, so a sound list has fewer than next pages. A
    // number outside that range, or a walk that takes as many steps as there are numbers, means a
    // broken or circular chain.
    if (tail <= 0 || tail >= next || steps >= next) pages.RaiseError(KLUIS_INDEXCORRUPT);
    TPage* p = nullptr;
    while (!pages.GetPage(&c, tail, true, p)) {
    }
    const int32_t link = p->NextPage();
    if (link == 0) {
      // The old head must be linked in here, before the descriptor is given the new one, or the
      // pages already on that list would be lost.
      p->SetNextPage(file.GetIndexDesc(kIndexDeleted).FreePage());
      pages.ReleasePage(p);
      break;
    }
    pages.ReleasePage(p);
    tail = link;
  }
  TIndexDesc deleted = file.GetIndexDesc(kIndexDeleted);
  deleted.SetFreePage(head);
  file.StoreIndexDesc(kIndexDeleted, deleted);
  // Without this both lists would claim the same pages and could hand one out twice.
  d.SetFreePage(0);
  file.StoreIndexDesc(slot, d);
  // Pages are cached by the slot that read them: the record-ID index must
  // read these from the file, not find stale copies.
  pages.FlushPages(false);
  // Only after the flush: discarding first would throw away the link just written into the last
  // page.
  pages.DiscardPages(false);
}

void TTableMaintenance::DeleteIndex(const std::string& name) {
  TDataCursor& c = cursor_;
  if (!c.IsOpen()) c.RaiseError(KLUIS_NOCURRREC);
  TIndexFile& file = c.Table()->IndexFile();
  const int slot = FindIndexSlot(file, name);
  if (slot < 0) c.RaiseIndexNameError(KLUIS_INVALIDINDEXNAME, name);
  c.CheckExclusive();
  c.CheckNotReadOnly();
  {
    TCursorWrite write(c);
    const int keep = c.ActiveIndex();
    // The pages have to be freed and handed over while the slot's descriptor still exists, since
    // it holds the root and the head of the free list. Both calls restore the active index, so the
    // slot is chosen again before it is deleted.
    FreeIndexPages(c, slot);
    GiveBackIndexPages(c, slot);
    c.UseIndexNumber(slot);
    kluis::DeleteIndex(file, c.Pages(), slot, true);
    TCursorAccess::LoadKeyDescs(c);
    // The former index stays active only if its number still exists: with three indexes and number
    // 3 active, deleting another leaves a count of 2, so index 0 is used.
    c.UseIndexNumber(keep == slot || keep > file.GetIndexCount() ? 0 : keep);
    c.FlushBuffers();
    write.Done();
  }
  TCursorAccess::ShowIndex(c, 0);
}

// Reads the whole record file and enters a key for every record, deleted ones included, since the
// key carries the deleted flag. Only live records add to the record count, which therefore starts
// from 0.
void TDataCursor::RebuildRecordIdIndex() {
  TCursorWrite write(*this);
  const int keep = activeIndex_;
  TIndexFile& file = table_->IndexFile();
  file.SetInternalPrimary(true);
  InitSystemIndexDescs(file);
  file.SetRecordCount(0);
  LoadKeyDescs();
  UseIndexNumber(kIndexDeleted);
  const int32_t records = table_->DataFile().GetPhysicalRecordCount();
  uint8_t key[kDeletedKeySize];
  for (int32_t n = 1; n <= records; ++n) {
    TRecord* r = nullptr;
    while (!table_->DataFile().GetRecord(this, n, r, 1, false, true)) {
    }
    // The flag is copied because it is needed after the record has been released.
    const bool deleted = r->GetDeleted();
    BuildRecordIdKey(deleted, r->GetRecordID(), key);
    table_->DataFile().ReleaseRecord(r);
    InsertKey(key, n);
    if (!deleted) file.IncRecordCount();
  }
  // Any active index other than kIndexNone is replaced by index 0 rather than restored.
  UseIndexNumber(keep == kIndexNone ? kIndexNone : 0);
  table_->FlushBuffers({.announceData = true, .announceIndex = true});
  StoreCounters();
  write.Done();
}

// Answers false with nothing changed when the table does not qualify. Otherwise sorting and
// re-indexing share one write guard, because between the two the record-ID index still describes
// the old order.
bool TDataCursor::SortRecords(const TRecordSortRequest& request) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  CheckExclusive();
  // Only a table in plain record order can be put in order on disk; every
  // other table keeps its order through its indexes.
  TIndexFile& file = table_->IndexFile();
  if (file.GetIndexCount() != 0 || !file.GetInternalPrimary()) return false;
  TCursorWrite write(*this);
  FreeAllBlobs(true);
  const TRecordSortResult sorted = SortRecordFile(table_->DataFile(), request);
  IndexSortedRecords(sorted);
  write.Done();
  return true;
}

// Beyond the conditions of SortRecords, the table must hold no records, not even deleted ones. A
// null result tells the caller to add its records in another way. The sorter works on this table's
// record file, so the table must stay open until EndSortedFill.
std::unique_ptr<TRecordSorter> TDataCursor::BeginSortedFill(const TRecordSortRequest& request) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  CheckExclusive();
  TIndexFile& file = table_->IndexFile();
  if (file.GetIndexCount() != 0 || !file.GetInternalPrimary() ||
      table_->DataFile().GetPhysicalRecordCount() != 0)
    return nullptr;
  FreeAllBlobs(true);
  return std::make_unique<TRecordSorter>(table_->DataFile(), request);
}

void TDataCursor::EndSortedFill(TRecordSorter& sorter) {
  // Taken before Finish, so that completing the sort and indexing its result fall under the same
  // write guard.
  TCursorWrite write(*this);
  IndexSortedRecords(sorter.Finish());
  write.Done();
}

void TDataCursor::IndexSortedRecords(const TRecordSortResult& sorted) {
  // The record-ID index maps each ID to its record. The sort numbers records
  // and IDs alike, so an index that already did so loses only the keys of the
  // records cut off; otherwise it is built again.
  TIndexFile& file = table_->IndexFile();
  // With 1000 records before and 900 written, 100 keys are deleted, for IDs 901 to 1000. With 300
  // written, the 700 deletions would outnumber the 300 keys to build, so the index is built anew.
  const int32_t cut = sorted.recordsBefore - sorted.recordsWritten;
  if (sorted.idsWereNumbers && cut <= sorted.recordsWritten) {
    TIndexRestore use(*this, kIndexDeleted);
    uint8_t key[kDeletedKeySize];
    for (int32_t id = sorted.recordsWritten + 1; id <= sorted.recordsBefore; ++id) {
      BuildRecordIdKey(false, id, key);
      DeleteKey(key);
    }
    file.SetRecordCount(sorted.recordsWritten);
  } else {
    // Loaded before the indexes are emptied and marked as changed afterwards, for the same reason
    // as in EmptyTable.
    EnsureTextIndexParams();
    file.EmptyIndexes(!sorted.filled);
    InitSystemIndexDescs(file);
    textParamsChanged_ = true;
    TIndexRestore use(*this, kIndexDeleted);
    // The callback counts from 0 while IDs and records count from 1: i = 0 gives the key of ID 1
    // pointing to record 1. The keys therefore come in rising ID order, all marked as not deleted.
    AppendKeys(sorted.recordsWritten, [](int32_t i, uint8_t* key) {
      BuildRecordIdKey(false, i + 1, key);
      return i + 1;
    });
    file.SetRecordCount(sorted.recordsWritten);
  }
  StoreCounters();
  // The visible bitmap, range bounds and position were made for the old record numbers and have to
  // be renewed once the index is complete.
  if (physical_) BuildVisibleBitmap();
  ComputeRangeBounds();
  ResetPosition();
}

// ---- restructure support
// -----------------------------------------------------------------------------------

bool kluis::FieldDefsDiffer(const TFieldDesc& a, const TFieldDesc& b) {
  // The field's name is not compared, so a field that was merely renamed counts as unchanged.
  return a.FieldNumber() != b.FieldNumber() || a.Type() != b.Type() || a.SubType() != b.SubType() ||
         a.DeclaredSize() != b.DeclaredSize() || a.Decimals() != b.Decimals() ||
         a.Required() != b.Required() || a.CharCase() != b.CharCase() ||
         !SameName(a.DefaultValue(), b.DefaultValue()) || !SameName(a.MinValue(), b.MinValue()) ||
         !SameName(a.MaxValue(), b.MaxValue());
}

// Compares structure only: names, root pages and free lists are ignored. The order of the key
// fields counts, so an index on fields 1, 2 differs from one on 2, 1.
bool kluis::IndexDefsDiffer(const TDataCursor& c, const TIndexDesc& a, const TIndexDesc& b) {
  const uint8_t* x = a.Bytes();
  const uint8_t* y = b.Bytes();
  // Once the field counts are known to be equal, the loop below can run over a's fields alone.
  if (a.KeySize() != b.KeySize() || a.KeyFieldCount() != b.KeyFieldCount()) return true;
  for (size_t at : {TIndexDesc::kDescending, TIndexDesc::kCaseInsensitive, TIndexDesc::kUnique,
                    TIndexDesc::kCompression})
    if (x[at] != y[at]) return true;
  for (int k = 0; k < a.KeyFieldCount() && k < kMaxKeyFields; ++k) {
    if (a.KeyFieldNumber(k) != b.KeyFieldNumber(k)) return true;
    TFieldDesc fa, fb;
    c.GetFieldDescByNumber(static_cast<int16_t>(a.KeyFieldNumber(k)), fa);
    c.GetFieldDescByNumber(static_cast<int16_t>(b.KeyFieldNumber(k)), fb);
    if (FieldDefsDiffer(fa, fb)) return true;
  }
  return false;
}
