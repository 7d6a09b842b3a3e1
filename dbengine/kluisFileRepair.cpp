// Verify and repair of the record and BLOB files: the header and descriptor
// rules of the record file, the header of the BLOB file, and the check of one
// BLOB's block chain. Each fault is one line to the log (the verify form, or
// with ", error fixed" or ", error cannot be fixed" appended in repair).
#include <algorithm>
#include <unordered_set>

#include "dbengine/kluisBlobFile.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprConvert.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

using namespace kluis;

namespace {

constexpr const char* kFixed = ", error fixed";
constexpr const char* kNotFixed = ", error cannot be fixed";
constexpr int kReadAheadRecordBytes = 8192;

// RepairHeader accepts a declared size of 1 to kMaxStringSize for these types and demands 0 for
// the others.
bool SizedType(uint8_t t) {
  return t == kdtString || t == kdtBytes || t == kdtVarBytes;
}

// The range test relies on the enumerators from kdtString to kdtVarBytes being contiguous. A type
// added outside that span has to be named here, or RepairHeader reports its fields as unknown.
bool KnownType(uint8_t t) {
  return (t >= kdtString && t <= kdtVarBytes) || t == kdtLargeInt;
}

// The name a field whose name another field has gets: "_", its number and
// the name, cut to 30 bytes, and made unique among the names with a counter
// where the cut made it meet another.
std::string UniqueRepairedName(const std::vector<TFieldDesc>& fields, size_t self,
                               const std::string& name, int16_t number) {
  auto taken = [&](const std::string& candidate) {
    for (size_t j = 0; j < fields.size(); ++j)
      if (j != self && SameName(fields[j].Name(), candidate)) return true;
    return false;
  };
  const std::string base = "_" + std::to_string(number) + name;
  // For field 3 named Total the first candidate is _3Total; if another field has that name,
  // _3Total_2 and then _3Total_3 are tried.
  std::string candidate = Utf8Cut(base, TFieldDesc::kNameLength);
  for (int k = 2; taken(candidate); ++k) {
    const std::string suffix = "_" + std::to_string(k);
    // Room for the suffix is taken off before the cut, so the counter is never cut away itself: _2
    // leaves 28 bytes for the base, _10 leaves 27.
    candidate = Utf8Cut(base, TFieldDesc::kNameLength - suffix.size()) + suffix;
  }
  return candidate;
}

}  // namespace

// ---- the record file ---------------------------------------------------------------------------

int32_t TDataFile::RecordsInFile() {
  // Counts from the length of the file, not from the header's next record number, so a wrong
  // number there does not matter. An incomplete record at the end is left out: 1050 bytes with
  // records of 100 give 10.
  const int64_t area = GetFileSize() - DataStart();
  const int64_t size = GetRecordSize();
  // A size too small for the record header counts as no records, which also keeps zero out of the
  // division.
  if (area <= 0 || size < kRecordHeaderSize) return 0;
  return static_cast<int32_t>(std::min<int64_t>(area / size, kMaxRecords));
}

// Returns false as soon as one fault was found, even if it was repaired. layoutSound answers
// another question: whether the records can be read through the descriptors. With verifyOnly the
// descriptors and the header stay as they are; otherwise the corrections go into fieldDescs_ and
// header_, and only the cut of an incomplete last record goes straight to the file.
bool TDataFile::RepairHeader(const std::function<void(const std::string&)>& log, bool verifyOnly,
                             bool& layoutSound) {
  bool sound = true;
  layoutSound = true;
  auto report = [&](const std::string& text, const char* fix = kFixed) {
    sound = false;
    if (log) log(verifyOnly ? text : text + fix);
  };
  const std::string inHeader = " in table header";
  // The offset the next field should have, built up from the physical sizes; after the loop it is
  // the record size the fields need.
  int32_t offset = kRecordHeaderSize;
  int blobFields = 0;
  for (size_t i = 0; i < fieldDescs_.size(); ++i) {
    // Checks and corrections work on this copy, which goes back to fieldDescs_ at the end of the
    // pass in repair only. The stored physical size is kept before UpdateFieldSizes recomputes it,
    // so that the two can be compared.
    TFieldDesc d = fieldDescs_[i];
    const uint8_t storedPhysical = d.PhysicalSize();
    d.UpdateFieldSizes();
    const int16_t number = d.FieldNumber();
    const int position = static_cast<int>(i + 1);
    std::string name = d.Name();
    // Does nothing in verify, so the later name checks still see the bad name. A name of blanks
    // only is then logged for its first character too, while repair goes on with a name such as
    // Repaired_Fld3.
    auto rename = [&](const std::string& fixed) {
      if (verifyOnly) return;
      name = fixed;
      d.SetName(name);
      fieldDescs_[i].SetName(name);
    };
    if (Trim(name).empty()) {
      report("Invalid field name (blank) for field # " + std::to_string(number) + inHeader);
      rename("Repaired_Fld" + std::to_string(number));
    }
    if (!name.empty() && !IsIdentStart(static_cast<uint8_t>(name[0]))) {
      report("Invalid field name (first character) for field " + name + inHeader);
      rename(Utf8Cut("_" + name, TFieldDesc::kNameLength));
    }
    // Looks at the length byte in the raw descriptor rather than at the string that Name()
    // returned.
    if (d.Bytes()[TFieldDesc::kName] > TFieldDesc::kNameLength) {
      report("Invalid field name (too long) for field " + name + inHeader);
      rename(name);
    }
    // If fields 2 and 5 are both named Code, verify logs both. Repair renames field 2 to _2Code,
    // after which field 5 no longer meets a duplicate and keeps its name.
    for (size_t j = 0; j < fieldDescs_.size(); ++j) {
      if (j == i || !SameName(fieldDescs_[j].Name(), name)) continue;
      report("Invalid field name (duplicate) for field " + name + inHeader);
      rename(UniqueRepairedName(fieldDescs_, i, name, number));
      break;
    }
    const uint8_t type = d.Type();
    if (!KnownType(type)) {
      report("Invalid field data type (Unknown) for field " + name + inHeader, kNotFixed);
      layoutSound = false;
    }
    if (SizedType(type)) {
      const int size = d.DeclaredSize();
      // Built before any correction, so the log shows the size that was found.
      const std::string text =
          "Invalid field length for field " + name + inHeader + " (" + std::to_string(size) + ")";
      if (size > kMaxStringSize) {
        report(text);
        layoutSound = false;
        if (!verifyOnly) {
          d.SetDeclaredSize(kMaxStringSize);
          d.UpdateFieldSizes();
        }
      } else if (size == 0) {
        // Not fixable: the field keeps the room it has, so the fields after
        // it are not moved over the records' bytes.
        report(text, kNotFixed);
        d.Bytes()[TFieldDesc::kPhysicalSize] = storedPhysical;
      }
    } else if (d.DeclaredSize() != 0) {
      report("Invalid field length for field " + name + inHeader);
      if (!verifyOnly) {
        d.SetDeclaredSize(0);
        d.UpdateFieldSizes();
      }
    }
    // A default, minimum or maximum that is no valid literal for the type is emptied, not
    // converted. None of the three affects the layout.
    if (!IsValidFieldLiteral(d.DefaultValue(), type)) {
      report("Invalid default value for field " + name + inHeader);
      if (!verifyOnly) d.SetDefaultValue("");
    }
    if (!IsValidFieldLiteral(d.MinValue(), type)) {
      report("Invalid minimum value for field " + name + inHeader);
      if (!verifyOnly) d.SetMinValue("");
    }
    if (!IsValidFieldLiteral(d.MaxValue(), type)) {
      report("Invalid maximum value for field " + name + inHeader);
      if (!verifyOnly) d.SetMaxValue("");
    }
    if (d.Decimals() != 0 && type != kdtBcd) {
      report("Invalid field decimals for field " + name + inHeader);
      if (!verifyOnly) {
        d.SetDecimals(0);
        d.UpdateFieldSizes();
      }
    }
    // Has to come after the corrections of length and decimals, since each can change the physical
    // size. A size other than the stored one means the records were not written with this layout.
    if (d.PhysicalSize() != storedPhysical) layoutSound = false;
    // An autoinc field has a fixed place and takes no room in the running offset, so the fields
    // after it are laid out as if it were not there.
    const bool autoInc = d.IsAutoInc();
    const int32_t expected = autoInc ? kAutoIncOffset : offset;
    if (d.Offset() != expected) {
      report("Invalid field offset for field " + name + inHeader);
      layoutSound = false;
      // The descriptor holds the offset in 16 signed bits; the cap keeps a larger value from
      // wrapping to a negative one.
      if (!verifyOnly) d.SetOffset(static_cast<int16_t>(std::min<int32_t>(expected, 32767)));
    }
    // Each field takes one byte more than its physical size: a field of 20 bytes at offset 30 puts
    // the next one at 51.
    if (!autoInc) offset += d.PhysicalSize() + 1;
    if (number != position) {
      report("Invalid field number for field " + name + inHeader);
      if (!verifyOnly) d.SetFieldNumber(static_cast<int16_t>(position));
    }
    if (type == kdtBlob) ++blobFields;
    if (!verifyOnly) fieldDescs_[i] = d;
  }
  uint8_t* h = header_.data();
  // Fields that do not fit the largest record cannot be laid out at all.
  const bool overflow = offset > kMaxRecordSize;
  if (GetRecordSize() != offset) {
    report("Invalid physical record length in table header");
    layoutSound = false;
    // When the fields overflow the largest record the stored size is left alone, as the sum might
    // not fit the 16 bits written here.
    if (!verifyOnly && !overflow) PutU16(h, hRecordSize, static_cast<uint16_t>(offset));
  }
  const int64_t fileSize = GetFileSize();
  // Read after the record length was dealt with, so that the count and the cut below go by the
  // corrected size in repair.
  const int64_t recordSize = GetRecordSize();
  int64_t records = 0;
  if (recordSize > 0 && fileSize > DataStart()) {
    const int64_t area = fileSize - DataStart();
    records = std::min<int64_t>(area / recordSize, kMaxRecords);
    if (area % recordSize != 0) {
      report("Physical records not aligned on even record size boundaries");
      if (!verifyOnly) {
        // Keeps the whole records and drops the rest: an area of 1050 bytes with records of 100 is
        // cut to 1000.
        TruncateAt(DataStart() + (area / recordSize) * recordSize);
        if (table_->Session().ForceBufferFlush()) Flush();
      }
    }
  }
  // Records are numbered from 1, so 10 records make 11 the next number, and an empty table has 1.
  if (GetNextRecordNumber() != records + 1) {
    report("Physical record count not correct");
    if (!verifyOnly) PutI32(h, hNextRecord, static_cast<int32_t>(records + 1));
  }
  if (GetFirstFree() < 0 || GetFirstFree() > records) {
    report("Invalid next free record pointer");
    if (!verifyOnly) PutI32(h, hFirstFree, 0);
  }
  if (GetBlobFieldCount() != blobFields) {
    report("Invalid BLOB field count in table header");
    if (!verifyOnly) PutI16(h, hBlobFieldCount, static_cast<int16_t>(blobFields));
  }
  // Repaired, the records can be read through the descriptors unless they
  // do not fit a record.
  if (!verifyOnly) layoutSound = true;
  if (overflow) layoutSound = false;
  if (!verifyOnly) {
    h[hVersion] = kFormatVersion;
    // Repair sets the free pointer to 0 even if it passed the range check above.
    PutI32(h, hFirstFree, 0);
    h[hModified] = 1;
    descsChanged_ = true;
    // Records are read through the repaired size from here on.
    DropRecords();
    StartCache(kReadAheadRecordBytes);
  }
  return sound;
}

// ---- the BLOB file
// -------------------------------------------------------------------------------

int32_t TBlobFile::BlocksInFile() {
  // Only whole blocks after the header count. blockSize_ must not be zero here.
  const int64_t area = GetFileSize() - static_cast<int64_t>(kHeaderSize);
  if (area <= 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(area / blockSize_, kMaxBlocks));
}

bool TBlobFile::RepairHeader(const std::function<void(const std::string&)>& log, bool verifyOnly) {
  bool sound = true;
  auto report = [&](const std::string& text) {
    sound = false;
    if (log) log(verifyOnly ? text : text + kFixed);
  };
  const int64_t fileSize = GetFileSize();
  const int64_t area = fileSize - static_cast<int64_t>(kHeaderSize);
  if (area > 0 && area % blockSize_ != 0) {
    report("BLOB blocks not aligned on even block size boundaries");
    if (!verifyOnly) {
      TruncateAt(static_cast<int64_t>(kHeaderSize) + (area / blockSize_) * int64_t(blockSize_));
      if (table_->Session().ForceBufferFlush()) Flush();
    }
  }
  // An incomplete last block is never counted, so verify, which leaves it in the file, gets the
  // same number as repair.
  const int32_t blocks = BlocksInFile();
  uint8_t* h = header_.data();
  if (GetI32(h, hNextBlock) != blocks + 1) {
    report("Physical BLOB block count not correct");
    if (!verifyOnly) PutI32(h, hNextBlock, blocks + 1);
  }
  const int32_t firstFree = GetFirstFree();
  // Valid are 0 and the numbers of existing blocks. Unlike the record file's pointer, a valid one
  // is kept in repair.
  if ((blocks == 0 && firstFree != 0) || firstFree < 0 || firstFree > blocks) {
    report("Invalid free BLOB block pointer in header");
    if (!verifyOnly) PutI32(h, hFirstFree, 0);
  }
  if (!verifyOnly) {
    h[hVersion] = kFormatVersion;
    h[hModified] = 1;
  }
  return sound;
}

// Walks one BLOB's blocks from first by their next pointers and returns false if a fault was
// found. Pass the same used vector for all chains, since it is how a block shared by two of them
// is noticed. In repair first becomes 0 when nothing of the chain can be kept. With adopt, blocks
// carrying another stamp are taken over instead of refused. shortened is only ever set to true, so
// the caller has to clear it before the call.
bool TBlobFile::RepairChain(TDataCursorLink* cursor,
                            const std::function<void(const std::string&)>& log, bool verifyOnly,
                            bool adopt, int32_t recordNumber, int32_t stamp, int32_t& first,
                            std::vector<bool>& used, bool* shortened) {
  if (first == 0) return true;
  const int32_t blockCount = GetBlockCount();
  // Indexed by block number, hence the extra element for the unused 0. Marks of earlier chains
  // survive the resize.
  if (used.size() < size_t(blockCount) + 1) used.resize(size_t(blockCount) + 1, false);
  bool sound = true;
  const std::string number = std::to_string(recordNumber);
  auto report = [&](const std::string& text) {
    sound = false;
    if (log) log(verifyOnly ? text + number : text + number + kFixed);
  };
  // Asks again until GetBlock succeeds, so the caller gets a block only after a true result.
  auto fetch = [&](int32_t n, int32_t count, bool ahead) {
    TBlock* b = nullptr;
    while (!GetBlock(cursor, n, b, count, ahead)) {
    }
    return b;
  };
  // A first block another chain uses already belongs to that chain.
  if (first < 1 || first > blockCount || used[size_t(first)]) {
    report("Invalid BLOB offset in BLOB file for physical record # ");
    if (!verifyOnly) first = 0;
    return false;
  }
  TBlock* head = fetch(first, 1, false);
  // Holds references to the pointers, so each return releases the block that is current by then,
  // and the head just once when both are the same. The head stays held for the whole walk because
  // its total size may be corrected at the end.
  struct TRelease {
    TBlobFile* f;
    TBlock*& head;
    TBlock*& current;
    ~TRelease() {
      if (current != head) f->ReleaseBlock(current);
      f->ReleaseBlock(head);
    }
  };
  TBlock* current = head;
  TRelease release{this, head, current};
  if (head->Stamp != stamp) {
    if (!adopt) {
      report("Invalid BLOB offset in BLOB file for physical record # ");
      if (!verifyOnly) first = 0;
      return false;
    }
    head->SetStamp(stamp);
  }
  // A chain's blocks point back at the one before them, the first at none.
  const std::string backText = "Invalid intra-block pointer in BLOB file for physical record # ";
  if (head->PriorBlock != 0) report(backText);
  if (!verifyOnly) head->SetPrev(0);
  const int32_t total = head->TotalSize;
  if (total < 1) {
    report("BLOB size mismatch in BLOB file for physical record # ");
    if (!verifyOnly) first = 0;
    return false;
  }
  const int32_t area = GetBlockDataSize();
  // Collects this walk's blocks to catch loops such as 3, 5, 3. They go into used only at the end,
  // so a chain given up early marks nothing.
  std::unordered_set<int32_t> chain{first};
  int64_t sum = 0;
  // Ends the chain at the current block. Each caller has to break afterwards, since verify leaves
  // the next pointer in place.
  auto cut = [&](const char* text) {
    report(text);
    if (!verifyOnly) current->SetNext(0);
    if (shortened != nullptr) *shortened = true;
  };
  while (current->NextBlock != 0) {
    // A block with a successor must be full or hold all that is left. With a data area of 500 and
    // a total of 1200 the blocks hold 500, 500 and 200; if the second held 300, the chain would
    // end there with 800 bytes.
    if (current->UsedBytes != std::min<int64_t>(area, total - sum)) {
      cut("Invalid block size in BLOB file for physical record # ");
      break;
    }
    const int32_t next = current->NextBlock;
    if (next < 1 || next > blockCount) {
      cut("Invalid intra-block pointer in BLOB file for physical record # ");
      break;
    }
    // A block met before, by this walk or by another chain, would make two
    // owners of one block.
    if (chain.count(next) > 0 || used[size_t(next)]) {
      cut("Recursive intra-block pointer in BLOB file for physical record # ");
      break;
    }
    // The sum can already equal the total here, so at least one block is asked for.
    TBlock* b = fetch(next, std::max(1, BlocksForBytes(total - sum)), true);
    if (b->Stamp != stamp) {
      if (!adopt) {
        // The refused block is not current yet, so TRelease would miss it.
        ReleaseBlock(b);
        cut("Invalid intra-block pointer in BLOB file for physical record # ");
        break;
      }
      b->SetStamp(stamp);
    }
    // An empty last block holds nothing of the BLOB: the chain ends before it.
    if (b->NextBlock == 0 && b->UsedBytes < 1) {
      ReleaseBlock(b);
      cut("Invalid block size in BLOB file for physical record # ");
      break;
    }
    // A wrong back pointer does not end the walk: the next pointers lead, and repair rebuilds the
    // back pointers from them.
    if (b->PriorBlock != current->BlockNumber) report(backText);
    if (!verifyOnly) b->SetPrev(current->BlockNumber);
    // Only the first block holds the total size.
    if (b->TotalSize != 0) {
      report("BLOB size mismatch in BLOB file for physical record # ");
      if (!verifyOnly) b->SetTotalSize(0);
    }
    // Added before the release, while the block's byte count may still be read.
    sum += current->UsedBytes;
    if (current != head) ReleaseBlock(current);
    current = b;
    chain.insert(next);
  }
  // The last block holds the rest: at least a byte, at most its data area.
  if (current->UsedBytes < 1 || current->UsedBytes > area) {
    report("Invalid block size in BLOB file for physical record # ");
    if (!verifyOnly && current->UsedBytes > area) {
      current->UsedBytes = uint16_t(area);
      current->MarkDirty();
    }
  }
  // Counts at most a full data area for the last block, so verify reaches the same length as
  // repair. With 500 and 250 bytes against a total of 900, the total becomes 750 and the BLOB
  // counts as shortened; against 700 it is raised to 750 and does not.
  const int64_t length = sum + std::min<int64_t>(current->UsedBytes, area);
  if (length != total) {
    report("BLOB size mismatch in BLOB file for physical record # ");
    if (!verifyOnly) {
      // Happens only when the walk ended at the first block and that block is empty.
      if (length < 1)
        first = 0;
      else
        head->SetTotalSize(static_cast<int32_t>(length));
    }
    if (length < total && shortened != nullptr) *shortened = true;
  }
  // Verify marks the blocks too, so that a later chain running into them is reported.
  if (first != 0)
    for (int32_t n : chain)
      used[size_t(n)] = true;
  return sound;
}
