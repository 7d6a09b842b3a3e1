// Index definitions in the index file's header: system slots, primary and
// secondary indexes, temporary indexes, verification and repair.
#include "dbengine/kluisIndexDefs.h"

#include <algorithm>
#include <cstring>

#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexPage.h"
#include "dbengine/kluisLocale.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"

namespace kluis {

// Edits and checks the index descriptors in the header image of one open index file. Most
// functions take a copy with GetIndexDesc, change it and put it back with StoreIndexDesc; others
// write through DescImage and mark the header modified, leaving the write to
// TIndexFile::WriteHeader. Slot 0 is the primary index, the secondary ones fill slots 1 up to the
// index count without gaps, and slots 31 and 32 belong to the system. VerifyHeader raises at the
// first misfit, while RepairHeader walks the slots, reports each finding, mends its copy and
// leaves index removal to DeleteIndex at the end.
const char* const kDeletedIndexName = "Sys Deleted";
const char* const kTextIndexName = "Sys Text";

namespace {

constexpr int kMaxSecondary = TIndexFile::kMaxSecondary;

// A number of 0 or below names no field and is refused before the lookup, so an unused entry of
// the key-field list counts as unknown. The field is to be used only after a true result.
bool FieldOf(const TDataFile& data, int16_t number, TFieldDesc& field) {
  return number > 0 && data.FindFieldDesc(number, field);
}

// Page 0 is the header, so a pointer of 0 means no page. With a next page of 5, pointers 0 to 4
// pass; with 1 the file holds nothing but its header and only 0 passes.
bool PointerValid(int32_t p, int32_t nextPage) {
  if (nextPage <= 1) return p == 0;
  return p >= 0 && p < nextPage;
}

// Copies what defines the key and leaves the root, free-page and data pointers and the temporary
// flag of the target alone. Callers set those themselves where they must change, so a slot can
// take a new definition and still keep its chain of free pages.
void CopyKeyDefinition(uint8_t* to, const uint8_t* from) {
  PutShortString(to, TIndexDesc::kName, 30, GetShortString(from, TIndexDesc::kName, 30));
  std::memcpy(to + TIndexDesc::kKeySize, from + TIndexDesc::kKeySize, 2);
  for (size_t b : {TIndexDesc::kDescending, TIndexDesc::kCaseInsensitive, TIndexDesc::kUnique,
                   TIndexDesc::kNoKeyCounts, TIndexDesc::kCompression, TIndexDesc::kKeyFieldCount})
    to[b] = from[b];
  std::memcpy(to + TIndexDesc::kFieldDescending, from + TIndexDesc::kFieldDescending, 16);
  std::memcpy(to + TIndexDesc::kKeyFields, from + TIndexDesc::kKeyFields, 32);
}

// The index's key fields must name fields of the table that are no BLOBs;
// 12292 names the first that is one.
void CheckNoBlobKeys(const TIndexFile& file, const TDataFile& data, const TIndexDesc& desc,
                     const std::string& indexName) {
  // The stated count may exceed the 16 places of the list, hence the second bound. Numbers that
  // name no field are passed over here; VerifyHeader is where they raise an error.
  for (int i = 0; i < desc.KeyFieldCount() && i < kMaxKeyFields; ++i) {
    TFieldDesc f;
    if (FieldOf(data, static_cast<int16_t>(desc.KeyFieldNumber(i)), f) && f.Type() == kdtBlob)
      RaiseEngineError(KLUIS_SEARCHCOLREQD, std::string(), std::string(), file.ErrorDatabaseName(),
                       file.ErrorTableName(), f.Name(), indexName, std::string());
  }
}

}  // namespace

bool IsValidIndexName(const std::string& name) {
  const std::string t = Trim(name);
  if (t.empty()) return false;
  // Only the first byte decides. The cast to unsigned is needed because a plain char may be
  // signed, and bytes from 128 on would then compare as negative.
  const uint8_t c = static_cast<uint8_t>(t[0]);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 128 && c <= 254);
}

void InitSystemIndexDescs(TIndexFile& file) {
  // The deleted slot is built from a fresh descriptor, the text slot from its present one. So the
  // text index keeps the key fields chosen for it, and only its name, key size, compression and
  // count flag are set again.
  TIndexDesc deleted;
  deleted.SetName(kDeletedIndexName);
  deleted.SetKeySize(kDeletedKeySize);
  deleted.Bytes()[TIndexDesc::kCompression] = kcNone;
  TIndexDesc text = file.GetIndexDesc(kTextIndex);
  text.SetName(kTextIndexName);
  text.SetKeySize(kTextKeySize);
  text.Bytes()[TIndexDesc::kCompression] = kcFull;
  text.Bytes()[TIndexDesc::kNoKeyCounts] = 1;
  const TIndexDesc oldDeleted = file.GetIndexDesc(kDeletedIndex);
  // Page chains and roots of the slots stay.
  for (size_t b = TIndexDesc::kRootPage; b < TIndexDesc::kRebuildMark; ++b)
    deleted.Bytes()[b] = oldDeleted.Bytes()[b];
  // The data page pointer is copied on its own in addition to the range from the root page to the
  // rebuild mark. Losing one of these pointers would cut the slot off from its pages in the file.
  std::memcpy(deleted.Bytes() + TIndexDesc::kDataPage, oldDeleted.Bytes() + TIndexDesc::kDataPage,
              4);
  file.StoreIndexDesc(kDeletedIndex, deleted);
  file.StoreIndexDesc(kTextIndex, text);
}

// Gives a slot a new definition and makes its index empty. The index count is not touched, and
// neither names nor fields are checked, so the caller must have done both.
void SetIndexDesc(TIndexFile& file, int slot, const TIndexDesc& desc) {
  uint8_t* to = file.DescImage(slot);
  CopyKeyDefinition(to, desc.Bytes());
  PutI32(to, TIndexDesc::kRootPage, 0);
  to[TIndexDesc::kRebuildMark] = 0;
  to[TIndexDesc::kTemporary] = desc.Bytes()[TIndexDesc::kTemporary];
  std::memset(to + 102, 0, 18);
  file.SetHeaderModified();
}

// Key size, flags and field count stay as they were. The new field list must therefore have as
// many fields and the same total size as the old one, or VerifyHeader will raise for this slot.
void SetIndexNameAndFields(TIndexFile& file, int slot, const TIndexDesc& desc) {
  uint8_t* to = file.DescImage(slot);
  PutShortString(to, TIndexDesc::kName, 30, desc.Name());
  std::memcpy(to + TIndexDesc::kKeyFields, desc.Bytes() + TIndexDesc::kKeyFields, 32);
  file.SetHeaderModified();
}

// Clears chosen ranges and not the whole descriptor: some bytes between 86 and 101 keep their
// values. Assigning a new TIndexDesc is therefore not the same thing.
void ClearIndexDesc(TIndexDesc& desc) {
  uint8_t* d = desc.Bytes();
  std::memset(d, 0, 31);
  std::memset(d + 31, 0, 55);  // 31-85
  std::memset(d + TIndexDesc::kRootPage, 0, 4);
  d[TIndexDesc::kRebuildMark] = 0;
  d[TIndexDesc::kNoKeyCounts] = 0;
  d[TIndexDesc::kTemporary] = 0;
  std::memset(d + 102, 0, 18);
}

// The search starts at slot 0, whose name is kept empty, so an empty name counts as existing.
// Unlike FindIndexSlot, this does not trim the name it is given.
bool IndexNameExists(const TIndexFile& file, const std::string& name) {
  const std::string folded = FoldCase(name);
  for (int slot = 0; slot <= file.GetIndexCount() && slot <= kMaxSecondary; ++slot)
    if (FoldCase(file.GetIndexDesc(slot).Name()) == folded) return true;
  return false;
}

int FindIndexSlot(const TIndexFile& file, const std::string& name) {
  const std::string wanted = Trim(name);
  // The primary index has no name, so an empty name stands for slot 0 and the search itself begins
  // at slot 1. The result 0 is thus a hit, and only -1 means not found.
  if (wanted.empty()) return 0;
  for (int slot = 1; slot <= file.GetIndexCount() && slot <= kMaxSecondary; ++slot)
    if (SameName(file.GetIndexDesc(slot).Name(), wanted)) return slot;
  return -1;
}

void DefinePrimaryIndex(TIndexFile& file, const TDataFile& data, const TIndexDesc& desc) {
  // A key size other than 0 shows that a primary index is already defined. It has to be dropped
  // first, through DeleteIndex with slot 0, which blanks the descriptor.
  if (file.GetIndexDesc(0).KeySize() != 0) file.RaiseError(KLUIS_PRIMARYKEYREDEFINE);
  if (desc.KeyFieldCount() > kMaxKeyFields) file.RaiseError(KLUIS_INDEXLIMIT);
  // A definition without fields asks for the internal primary index; SetInternalPrimary then
  // blanks slot 0 as well.
  if (desc.KeyFieldCount() == 0) {
    file.SetInternalPrimary(true);
    return;
  }
  file.SetInternalPrimary(false);
  CheckNoBlobKeys(file, data, desc, "Primary");
  TIndexDesc primary = file.GetIndexDesc(0);
  CopyKeyDefinition(primary.Bytes(), desc.Bytes());
  primary.SetName("");
  // The primary index is unique whatever the caller's descriptor says. Its key size must therefore
  // come without the 4 bytes that an index that is not unique adds to its fields' sum.
  primary.Bytes()[TIndexDesc::kUnique] = 1;
  file.StoreIndexDesc(0, primary);
}

void AddIndex(TIndexFile& file, const TDataFile& data, TIndexPageCache& cache,
              const TIndexDesc& desc) {
  const int count = file.GetIndexCount();
  if (count >= kMaxSecondary || desc.KeyFieldCount() > kMaxKeyFields)
    file.RaiseError(KLUIS_INDEXLIMIT);
  const std::string name = Trim(desc.Name());
  auto raiseNamed = [&](uint16_t code) {
    RaiseIndexError(code, file.ErrorTableName(), name, file.ErrorDatabaseName());
  };
  if (name.empty()) file.RaiseError(KLUIS_INDEXNAMEREQUIRED);
  if (!IsValidIndexName(name)) raiseNamed(KLUIS_INVALIDINDEXNAME);
  // Slot 0 is left out, as its empty name can't equal a name that passed the checks above.
  for (int slot = 1; slot <= count; ++slot)
    if (SameName(file.GetIndexDesc(slot).Name(), name)) raiseNamed(KLUIS_INDEXEXISTS);
  CheckNoBlobKeys(file, data, desc, name);
  const bool temporary = desc.Bytes()[TIndexDesc::kTemporary] != 0;
  // The file comes before the first header change: if it can't be created, the error leaves the
  // descriptors and the count as they were.
  if (temporary) cache.CreateTemporaryFile();
  const int slot = count + 1;
  uint8_t* to = file.DescImage(slot);
  // Only the definition, root and temporary flag are replaced. The slot may still hold a
  // descriptor that DeleteIndex parked there, and its free-page chain then passes to the new
  // index. The name is written again because the copied one is not trimmed.
  CopyKeyDefinition(to, desc.Bytes());
  PutShortString(to, TIndexDesc::kName, 30, name);
  PutI32(to, TIndexDesc::kRootPage, 0);
  to[TIndexDesc::kTemporary] = temporary ? 1 : 0;
  file.SetIndexCount(static_cast<uint8_t>(slot));
  file.SetHeaderModified();
}

void DeleteIndex(TIndexFile& file, TIndexPageCache& cache, int slot, bool remove) {
  // The primary index is handled before remove is looked at, so slot 0 becomes internal with
  // either value. For a secondary index a false remove changes nothing.
  if (slot == 0) {
    file.SetInternalPrimary(true);
    return;
  }
  if (!remove) return;
  const int count = file.GetIndexCount();
  if (slot < 1 || slot > count) return;
  // Cached pages are bound to their slot numbers, which move.
  cache.FlushPages(false);
  cache.FlushPages(true);
  cache.DiscardPages(false);
  cache.DiscardPages(true);
  // The later descriptors move down one slot and the removed one is parked behind them. With 5
  // indexes and slot 3 removed, 4 goes to 3, 5 to 4, the old 3 to 5, and the count becomes 4. The
  // parked descriptor keeps the pointer to its free pages for the next index put there.
  const TIndexDesc removed = file.GetIndexDesc(slot);
  for (int s = slot; s < count; ++s)
    file.StoreIndexDesc(s, file.GetIndexDesc(s + 1));
  file.StoreIndexDesc(count, removed);
  file.SetIndexCount(static_cast<uint8_t>(count - 1));
  file.SetHeaderModified();
}

// The cached pages go first, while their slots still carry the temporary flag, and the file goes
// last. Nothing is flushed, since the pages end with their indexes.
void RemoveTemporaryIndexes(TIndexFile& file, TIndexPageCache& cache) {
  cache.DiscardPages(true);
  // The start is fixed before the count begins to fall. Each cleared slot lowers the count by one
  // without moving any descriptor, which is right only because temporary indexes occupy the last
  // slots.
  for (int slot = std::min<int>(file.GetIndexCount(), kMaxSecondary); slot >= 0; --slot) {
    if (file.GetIndexDesc(slot).Bytes()[TIndexDesc::kTemporary] == 0) continue;
    file.StoreIndexDesc(slot, TIndexDesc());
    if (file.GetIndexCount() > 0)
      file.SetIndexCount(static_cast<uint8_t>(file.GetIndexCount() - 1));
  }
  cache.RemoveTemporaryFile();
}

// Checks slots 0 to the index count and the two system slots; a definition parked after the last
// index is not looked at. It changes nothing, and the version is tested first because the other
// offsets mean something only in this format.
void VerifyHeader(const TIndexFile& file, const TDataFile& data) {
  file.CheckVersion();
  const int count = file.GetIndexCount();
  if (count > kMaxSecondary) file.RaiseError(KLUIS_HEADERCORRUPT);
  const int32_t nextPage = file.GetNextPage();
  const bool internal = file.GetInternalPrimary();
  auto corrupt = [&] { file.RaiseError(KLUIS_HEADERCORRUPT); };
  auto checkPointers = [&](const TIndexDesc& d) {
    if (!PointerValid(d.RootPage(), nextPage) || !PointerValid(d.FreePage(), nextPage) ||
        !PointerValid(d.DataPage(), nextPage))
      corrupt();
  };
  for (int slot = 0; slot <= count; ++slot) {
    const TIndexDesc d = file.GetIndexDesc(slot);
    if (slot > 0) {
      if (!IsValidIndexName(d.Name())) corrupt();
      for (int other = 1; other <= count; ++other)
        if (other != slot && SameName(file.GetIndexDesc(other).Name(), d.Name())) corrupt();
    } else {
      if (!d.Name().empty() || (!internal && d.Bytes()[TIndexDesc::kUnique] == 0)) corrupt();
    }
    if (d.KeyFieldCount() > kMaxKeyFields) corrupt();
    int sum = 0, found = 0;
    bool ended = false;
    // All 16 places are read, not just the stated count, so that a number after a gap is found: 3,
    // 0, 5 is corrupt. An internal primary index may hold no usable field, so its list simply ends
    // at the first unknown number.
    for (int i = 0; i < kMaxKeyFields; ++i) {
      const int number = d.KeyFieldNumber(i);
      if (number == 0) {
        ended = true;
        continue;
      }
      TFieldDesc f;
      const bool known = FieldOf(data, static_cast<int16_t>(number), f);
      if (slot == 0 && internal && !known) break;
      if (ended || !known || f.Type() == kdtBlob) corrupt();
      // Each field takes its key size and one byte more. Fields of 4 and 20 bytes give 5 + 21 =
      // 26, which is the key size of a unique index; one that is not unique has 30.
      sum += f.KeySize() + 1;
      ++found;
    }
    // The limit applies to the fields' sum, before the 4 bytes of the tie-break are added. A sum
    // of 0 is accepted only for the internal primary index.
    if (sum > kMaxKeySize || (sum == 0 && !(slot == 0 && internal))) corrupt();
    // The key size decides how keys are built and read: it must be the
    // fields' sum (and the tie-break of an index that is not unique).
    if (found != d.KeyFieldCount() && !(slot == 0 && internal)) corrupt();
    if (!(slot == 0 && internal) &&
        d.KeySize() != sum + (d.Bytes()[TIndexDesc::kUnique] != 0 ? 0 : 4))
      corrupt();
    checkPointers(d);
  }
  const TIndexDesc text = file.GetIndexDesc(kTextIndex);
  for (int i = 0; i < kMaxKeyFields; ++i) {
    const int number = text.KeyFieldNumber(i);
    // Gaps are allowed in the text index's list, unlike in the others. Here the fields must be
    // strings or memos, so the one kind of BLOB that is refused as a key elsewhere is accepted.
    if (number == 0) continue;
    TFieldDesc f;
    if (!FieldOf(data, static_cast<int16_t>(number), f)) corrupt();
    if (f.Type() != kdtString && !(f.Type() == kdtBlob && f.SubType() == kstMemo)) corrupt();
  }
  if (text.KeyFieldCount() > 0 && text.KeySize() != kTextKeySize) corrupt();
  const TIndexDesc deleted = file.GetIndexDesc(kDeletedIndex);
  if (deleted.KeySize() != 0 && deleted.KeySize() != kDeletedKeySize) corrupt();
  checkPointers(text);
  checkPointers(deleted);
}

bool RepairHeader(TIndexFile& file, const TDataFile& data, TIndexPageCache& cache,
                  const std::function<void(const std::string&)>& log, bool verifyOnly) {
  bool sound = true;
  // A finding clears sound even when it is then repaired, so true means that nothing was wrong to
  // begin with. With verifyOnly the log gets the finding without the words about its fix.
  auto report = [&](const std::string& text, const std::string& fix) {
    sound = false;
    if (log) log(verifyOnly ? text : text + fix);
  };
  // A version byte other than the format's: the header's first bytes were
  // overwritten, the index count and the primary index's definition
  // (before its key fields) with them. What the slots after them still hold
  // is taken: the count is that of the slots holding an index from slot 1
  // on (an index deleted since, whose definition stays parked after the
  // last, comes back with them), slot 0 keeps its key fields and is made
  // anew around them.
  const bool frontDamaged = file.HeaderImage()[TIndexFile::hVersion] != TIndexFile::kFormatVersion;
  if (frontDamaged) report("Invalid version in index header", ", error fixed");
  if (frontDamaged && !verifyOnly) {
    int held = 0;
    while (held < kMaxSecondary) {
      const TIndexDesc d = file.GetIndexDesc(held + 1);
      TFieldDesc f;
      // The count is found by probing: the first slot without a valid name and a usable first key
      // field ends the run. Slots 1 to 3 intact and 4 empty give a count of 3.
      if (!IsValidIndexName(d.Name()) ||
          !FieldOf(data, static_cast<int16_t>(d.KeyFieldNumber(0)), f) || f.Type() == kdtBlob)
        break;
      ++held;
    }
    file.SetIndexCount(static_cast<uint8_t>(held));
    TIndexDesc primary = file.GetIndexDesc(0);
    // Clears the descriptor up to its key fields; checkSlot later works out key size and field
    // count again from the fields that were kept.
    std::memset(primary.Bytes(), 0, TIndexDesc::kKeyFields);
    file.StoreIndexDesc(0, primary);
    // The next page is taken from the file's length in whole pages, with the header as page 0. A
    // file of 5 pages gives 5, and one shorter than two pages gives 1, the value of an empty file.
    PutI32(file.HeaderImage(), TIndexFile::hNextPage,
           static_cast<int32_t>(std::max<int64_t>(1, file.GetFileSize() / TIndexFile::kPageSize)));
  }
  const int32_t nextPage = file.GetNextPage();
  const int count = std::min<int>(file.GetIndexCount(), kMaxSecondary);
  auto checkSlot = [&](int slot) {
    TIndexDesc d = file.GetIndexDesc(slot);
    uint8_t* b = d.Bytes();
    const bool text = slot == kTextIndex;
    // A mark left from earlier must not survive, since the loop after the checks deletes every
    // index that carries one.
    b[TIndexDesc::kRemovalMark] = 0;
    std::string name = d.Name();
    if (slot > 0 && !text) {
      auto rename = [&](const std::string& what) {
        report(what + name, ", error fixed");
        if (!verifyOnly) {
          // The underscore makes a bad first character valid and also tells a duplicate from its
          // namesake. The cut keeps the longer name within the 30 bytes of its place.
          name = Utf8Cut("_" + name, 30);
          d.SetName(name);
        }
      };
      if (!IsValidIndexName(name)) rename("Invalid index name for index ");
      // Other names are read from the header, where earlier slots are already stored repaired. If
      // slots 1 and 2 are both ByName, slot 1 becomes _ByName and slot 2 then finds no duplicate.
      // With verifyOnly nothing is stored, so both are reported.
      for (int other = 1; other <= count; ++other)
        if (other != slot && SameName(file.GetIndexDesc(other).Name(), name))
          rename("Duplicate index name for index ");
    } else if (slot == 0 && !verifyOnly) {
      d.SetName("");
      b[TIndexDesc::kUnique] = 1;
    }
    int sum = 0, found = 0;
    bool flagReported = false;
    // The loop has no step of its own because a removed field moves the next one into place j,
    // which must then be examined too. With 3, 99, 7 and no field 99, the list becomes 3, 7 and
    // place 1 is read again. It ends, as each removal brings in a 0 at the back.
    for (int j = 0; j < kMaxKeyFields;) {
      const int number = d.KeyFieldNumber(j);
      bool laterNonZero = false;
      for (int k = j + 1; k < kMaxKeyFields; ++k)
        laterNonZero = laterNonZero || d.KeyFieldNumber(k) != 0;
      TFieldDesc f;
      const bool known =
          FieldOf(data, static_cast<int16_t>(number), f) &&
          (text ? f.Type() == kdtString || (f.Type() == kdtBlob && f.SubType() == kstMemo)
                : f.Type() != kdtBlob);
      // A known key field contradicts the internal flag, so the flag gives way and the index
      // stays. With an unknown first number the flag is believed and the list is left alone. The
      // local mark keeps verifyOnly from reporting this once per field.
      if (slot == 0 && file.GetInternalPrimary() && !flagReported) {
        if (!known) break;
        report("Invalid internal primary index flag in header", ", error fixed");
        flagReported = true;
        if (!verifyOnly) file.SetInternalPrimary(false);
      }
      if (number == 0 && !laterNonZero) break;
      if (number == 0 || !known) {
        report("Invalid field number " + std::to_string(number) + " in index " + name,
               ", error fixed and field removed from index");
        if (!verifyOnly) {
          for (int k = j; k + 1 < kMaxKeyFields; ++k)
            d.SetKeyFieldNumber(k, static_cast<int16_t>(d.KeyFieldNumber(k + 1)));
          d.SetKeyFieldNumber(kMaxKeyFields - 1, 0);
          continue;
        }
        ++j;
        continue;
      }
      sum += f.KeySize() + 1;
      ++found;
      ++j;
    }
    const bool internal = slot == 0 && file.GetInternalPrimary();
    bool removal = false;
    if (!text) {
      // A secondary index without a usable field, or any index whose fields exceed 522 bytes,
      // can't be mended and is marked for removal. For the primary index removal means that it
      // becomes internal.
      if (sum > kMaxKeySize || (sum == 0 && slot > 0)) {
        report("Invalid key size of " + std::to_string(sum) + " for index " + name,
               ", error fixed and index removed");
        removal = true;
      } else if (sum == 0 && slot == 0 && !internal) {
        report("Invalid internal primary index flag in header", ", error fixed");
        if (!verifyOnly) {
          file.SetInternalPrimary(true);
          // Returning here skips the store at the end, which would put the old descriptor back
          // over the one SetInternalPrimary has just blanked.
          return;
        }
      }
      if (!removal && !internal) {
        const int size = sum + (b[TIndexDesc::kUnique] != 0 ? 0 : 4);
        if (d.KeySize() != size) {
          report("Invalid key size of " + std::to_string(d.KeySize()) + " for index " + name,
                 ", error fixed");
          if (!verifyOnly) d.SetKeySize(static_cast<uint16_t>(size));
        }
      }
    }
    if (d.KeyFieldCount() != found && !internal) {
      report(
          "Invalid key field count of " + std::to_string(d.KeyFieldCount()) + " for index " + name,
          ", error fixed");
      if (!verifyOnly) b[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(found);
    }
    if (!PointerValid(d.RootPage(), nextPage))
      report("Invalid root page pointer for index " + name, ", error fixed");
    if (!PointerValid(d.FreePage(), nextPage))
      report("Invalid free page pointer for index " + name, ", error fixed");
    if (!PointerValid(d.DataPage(), nextPage))
      report("Invalid data root page pointer for index " + name, ", error fixed");
    // The index is only marked, since deleting it now would move later slots under the loop that
    // is still checking them.
    if (removal && !verifyOnly) b[TIndexDesc::kRemovalMark] = 1;
    if (!verifyOnly) file.StoreIndexDesc(slot, d);
  };
  for (int slot = 0; slot <= count; ++slot)
    checkSlot(slot);
  checkSlot(kTextIndex);
  if (!verifyOnly) {
    // Going downwards matters: DeleteIndex moves the slots above the deleted one, and those have
    // been handled already. Upwards, the index moving into the freed slot would be skipped.
    for (int slot = count; slot >= 0; --slot)
      if (file.GetIndexDesc(slot).Bytes()[TIndexDesc::kRemovalMark] != 0)
        DeleteIndex(file, cache, slot, true);
    InitSystemIndexDescs(file);
    TIndexDesc deleted = file.GetIndexDesc(kDeletedIndex);
    deleted.Bytes()[TIndexDesc::kKeyFieldCount] = 0;
    std::memset(deleted.Bytes() + TIndexDesc::kKeyFields, 0, 32);
    file.StoreIndexDesc(kDeletedIndex, deleted);
    file.HeaderImage()[TIndexFile::hVersion] = TIndexFile::kFormatVersion;
    file.SetHeaderModified();
  }
  return sound;
}

}  // namespace kluis
