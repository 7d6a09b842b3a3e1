// Verify and repair of a whole table: the three file headers, every physical
// record with its record ID, BLOB chains and keys, the free chains of
// records, BLOB blocks and index pages, and the rebuild of the indexes. Each
// finding is one line to the cursor's repair log. A record whose unique key
// collides in the rebuild is copied whole into a recovery table beside the
// table before it leaves the table, so no record is dropped unseen.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dbengine/kluisBlobFile.h"
#include "dbengine/kluisCursorAccess.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisFileList.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisIndexPage.h"
#include "dbengine/kluisMaintenance.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisTableMaintenance.h"
#include "platform/scopeGuard.h"

using namespace kluis;

class TTableRepair {
 public:
  TTableRepair(TDataCursor& c, const TRepairOptions& o)
      : c_(c),
        verify_(o.verifyOnly),
        force_(o.forceIndexRebuild),
        progress_(c.Database()->Session()),
        onLog_(TCursorAccess::Handlers(c).repairLog),
        onProgress_(TCursorAccess::Handlers(c).repairProgress) {}
  TRepairResult Run();
  // A verify of a table whose index file is missing: reported, nothing made.
  TRepairResult ReportMissingIndexFile();

 private:
  void Log(const std::string& text) {
    if (onLog_) onLog_(c_, text);
  }
  // The verify form, or with ", error fixed" in repair.
  void Finding(const std::string& text) {
    result_ = false;
    Log(verify_ ? text : text + ", error fixed");
  }
  void Progress(const char* verifyText, const char* repairText, int percent) {
    if (percent >= 0 && onProgress_) onProgress_(c_, verify_ ? verifyText : repairText, percent);
  }
  TDataFile& Data() { return c_.Table()->DataFile(); }
  TIndexFile& Index() { return c_.Table()->IndexFile(); }
  TBlobFile& Blob() { return c_.Table()->BlobFile(); }
  bool BlobsOpen() { return c_.Table()->BlobFile().IsOpen(); }
  const std::vector<TFieldDesc>& Fields() const { return TCursorAccess::Fields(c_); }
  TRecord* HoldRecord(int32_t n) { return TCursorAccess::HoldRecord(c_, n); }
  std::vector<uint8_t> ReadImage(int32_t n);
  void WriteImage(int32_t n, const std::vector<uint8_t>& image);

  void CheckHeaders();
  void CheckRecord(int32_t n);
  // A field that a key or the text index is made of.
  bool KeyField(const TFieldDesc& f) const;
  // Every field's null byte and, with a value, the value as its type allows;
  // the repair makes a bad one NULL (or mends it where no value is lost).
  void CheckFieldValues(int32_t n, std::vector<uint8_t>& image, bool& changed);
  // True when a memo the text index covers was found damaged: its words
  // cannot be checked, and the repair changes them.
  bool CheckBlobFields(int32_t n, std::vector<uint8_t>& image, bool live, bool& changed);
  // A key of every index holding the record (for a live one: each, with
  // this record number) or none (a deleted one), and its record-ID key.
  void CheckRecordKeys(int32_t n, const std::vector<uint8_t>& image, bool live);
  // For a deleted flag that is neither 0 nor 1: whether the record-ID index
  // holds record n as live under this ID (while the indexes are trusted).
  bool IndexedAsLive(int32_t n, int32_t id);
  bool RecordChainSound();
  bool BlobChainSound();
  bool IndexPagesSound();
  void RebuildIndexes();
  void RebuildRecord(int32_t n);
  // Copies the record into the recovery table; its name.
  std::string SaveRecord(std::vector<uint8_t>& image);
  void ReleaseRecordBlocks(std::vector<uint8_t>& image);
  void RebuildFreeChains();

  TDataCursor& c_;
  const bool verify_, force_;
  TProgressSteps progress_;
  TTableMaintenance::TLogHandler onLog_;
  TTableMaintenance::TStepProgressHandler onProgress_;
  bool result_ = true;
  bool indexesValid_ = true;
  // The index header's record count before the run; -1 when the header was
  // found damaged.
  int32_t liveBefore_ = -1;
  bool layoutSound_ = true;
  bool blobChainSound_ = true;
  bool blocksReleased_ = false;
  int32_t records_ = 0;
  int32_t blocks_ = 0;
  int32_t live_ = 0;
  int32_t highestId_ = 0;
  int32_t recordChainHead_ = 0;
  int32_t blockChainHead_ = 0;
  // What the repair took out or emptied itself (RepairTable's result).
  int32_t dropped_ = 0;
  int32_t blobsEmptied_ = 0;
  int32_t blobsCut_ = 0;
  std::vector<bool> deleted_;     // by record number
  std::vector<bool> usedBlocks_;  // by block number
  std::unique_ptr<TDataCursor> recovery_;
  std::string recoveryName_;
};

// ---- records
// --------------------------------------------------------------------------------------

std::vector<uint8_t> TTableRepair::ReadImage(int32_t n) {
  TRecord* r = HoldRecord(n);
  std::vector<uint8_t> image(r->GetData(), r->GetData() + TCursorAccess::RecordSize(c_));
  Data().ReleaseRecord(r);
  image.resize(c_.RecordBufferSize(), 0);
  return image;
}

void TTableRepair::WriteImage(int32_t n, const std::vector<uint8_t>& image) {
  TRecord* r = HoldRecord(n);
  r->SetData(image.data());
  r->SetRecordID(GetI32(image.data(), 5));
  r->SetDeleted(image[0] != 0);
  Data().ReleaseRecord(r);
}

// ---- the stages
// -----------------------------------------------------------------------------------

void TTableRepair::CheckHeaders() {
  Progress("Verifying headers", "Repairing headers", 0);
  const auto log = [this](const std::string& line) { Log(line); };
  // The index and BLOB files the record file was written with, or others
  // (another copy's, an older one; a lost index file made anew): their
  // indexes and counts are not this table's.
  const bool recreated = c_.Table()->IndexRecreated();
  const bool together = !recreated && c_.Table()->FilesBelongTogether();
  if (recreated) Finding("Index file missing");
  if (!together && !recreated)
    Finding("Index or BLOB file is not the one the record file was written with");
  // The chains as found: the header repair starts them anew.
  recordChainHead_ = Data().GetFirstFree();
  blockChainHead_ = BlobsOpen() ? Blob().GetFirstFree() : 0;
  const bool dataSound = Data().RepairHeader(log, verify_, layoutSound_);
  if (Index().GetIndexCount() > TIndexFile::kMaxSecondary) {
    Finding("Invalid index count in header");
    if (!verify_) Index().SetIndexCount(TIndexFile::kMaxSecondary);
  }
  const int32_t countBefore = Index().GetRecordCount();
  const bool indexSound = RepairHeader(Index(), Data(), Index().Pages(), log, verify_) && together;
  if (indexSound) liveBefore_ = countBefore;
  bool blobSound = true;
  bool hasBlobFields = false;
  for (int p = 1; p <= Data().GetFieldCount(); ++p) {
    TFieldDesc f;
    if (Data().GetFieldDesc(p, f) && f.Type() == kdtBlob) hasBlobFields = true;
  }
  if (hasBlobFields && !BlobsOpen()) {
    // A BLOB file found missing: the repair makes an empty one, which every
    // BLOB reference is then checked against.
    TBlobFile& blob = Blob();
    blob.SetBlockSize(Data().GetBlobBlockSize());
    if (blob.FileExists()) {
      blob.Open();
    } else if (!verify_) {
      blob.CreateFile();
      blob.WriteHeader(true);
    }
  }
  if (hasBlobFields && BlobsOpen()) blobSound = Blob().RepairHeader(log, verify_);
  result_ = result_ && dataSound && indexSound && blobSound;
  indexesValid_ = indexSound;
  TCursorAccess::LoadFieldDescs(c_);
  TCursorAccess::StoreCounters(c_);
  TCursorAccess::LoadKeyDescs(c_);
  c_.UseIndexNumber(kIndexNone);
  records_ = Data().GetPhysicalRecordCount();
  if (verify_) records_ = std::max(0, std::min(records_, Data().RecordsInFile()));
  blocks_ = BlobsOpen() ? Blob().GetBlockCount() : 0;
  if (verify_ && BlobsOpen()) blocks_ = std::max(0, std::min(blocks_, Blob().BlocksInFile()));
  deleted_.assign(size_t(std::max(records_, 0)) + 1, false);
  usedBlocks_.assign(size_t(std::max(blocks_, 0)) + 1, false);
  TCursorAccess::SetTextParamsLoaded(c_, false);
  try {
    c_.LoadTextIndexParams();
  } catch (const EKluisEngineError&) {
    // Loading failed half-way: the defaults it started from stand.
    TCursorAccess::SetTextParamsLoaded(c_, true);
    Finding("Invalid or corrupt text indexing parameters in index");
    if (!verify_) indexesValid_ = false;
  }
  Progress("Verifying headers", "Repairing headers", 100);
}

void TTableRepair::CheckRecordKeys(int32_t n, const std::vector<uint8_t>& image, bool live) {
  std::vector<uint8_t> key(kMaxKeyBytes);
  TIndexFile& file = Index();
  for (int slot = file.GetInternalPrimary() ? 1 : 0; slot <= file.GetIndexCount() && indexesValid_;
       ++slot) {
    c_.UseIndexNumber(slot);
    if (c_.ActiveKey().fields.empty()) continue;
    c_.BuildKey(image.data(), key.data());
    if (c_.KeyExists(key.data(), n) != live) indexesValid_ = false;
  }
  if (!indexesValid_) return;
  c_.UseIndexNumber(kIndexDeleted);
  c_.BuildKey(image.data(), key.data());
  if (!c_.KeyExists(key.data(), n)) indexesValid_ = false;
}

namespace {
bool AllZero(const uint8_t* p, size_t n) {
  return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

// A stored value of a type whose bytes have rules (with its null byte 1).
bool ValidValue(const TFieldDesc& f, const uint8_t* v, size_t size) {
  switch (f.Type()) {
    case kdtString:
      // Not empty (that is NULL), and ended within the field.
      return size > 0 && v[0] != 0 && std::memchr(v, 0, size) != nullptr;
    case kdtDate: {
      const int32_t day = GetI32(v, 0);
      return day >= 1 && day <= sqldate::kMaxDayNumber;
    }
    case kdtBoolean:
      return GetU16(v, 0) <= 1;
    case kdtTime: {
      const int32_t ms = GetI32(v, 0);
      return ms >= 0 && ms < sqldate::kMsPerDay;
    }
    case kdtTimeStamp: {
      const double ms = GetF64(v, 0);
      return std::isfinite(ms) && ms >= double(sqldate::kMsPerDay) &&
             ms < (double(sqldate::kMaxDayNumber) + 1) * sqldate::kMsPerDay;
    }
    case kdtBcd: {
      int64_t amount;
      return FieldBcdToCurr(v, amount);
    }
    default:
      return true;
  }
}
}  // namespace

bool TTableRepair::KeyField(const TFieldDesc& f) const {
  if (c_.IsTextIndexField(f.FieldNumber())) return true;
  const std::array<TKeyDesc, 33>& keys = TCursorAccess::Keys(c_);
  return std::any_of(keys.begin(), keys.end(), [&](const TKeyDesc& k) {
    return std::any_of(k.fields.begin(), k.fields.end(), [&](const TKeyDesc::TKeyField& kf) {
      return kf.field.FieldNumber() == f.FieldNumber();
    });
  });
}

void TTableRepair::CheckFieldValues(int32_t n, std::vector<uint8_t>& image, bool& changed) {
  for (const TFieldDesc& f : Fields()) {
    if (f.IsAutoInc() || f.Computed()) continue;
    uint8_t* at = image.data() + f.Offset();
    const size_t size = f.PhysicalSize();
    uint8_t* v = at + 1;
    const bool blob = f.Type() == kdtBlob;
    // A NULL's bytes are zero; a NULL BLOB's block number (its stamp may stay).
    const bool valid = at[0] > 1    ? false
                       : blob       ? true
                       : at[0] == 0 ? AllZero(v, size)
                                    : ValidValue(f, v, size);
    if (valid) continue;
    Finding("Invalid value in field " + f.Name() + " for physical record # " + std::to_string(n));
    if (verify_) continue;
    changed = true;
    // Keys and words are built again from a mended value.
    if (KeyField(f)) indexesValid_ = false;
    if (blob) {
      at[0] = GetI32(v, 0) != 0 ? 1 : 0;
      continue;
    }
    if (at[0] > 1) at[0] = AllZero(v, size) ? 0 : 1;
    if (at[0] == 1 && f.Type() == kdtString && size > 0) v[size - 1] = 0;
    if (at[0] == 1 && f.Type() == kdtBoolean && GetU16(v, 0) > 1) PutU16(v, 0, 1);
    if (at[0] == 0 || !ValidValue(f, v, size)) {
      at[0] = 0;
      std::memset(v, 0, size);
    }
  }
}

bool TTableRepair::CheckBlobFields(int32_t n, std::vector<uint8_t>& image, bool live,
                                   bool& changed) {
  bool textFault = false;
  const std::string offsetText = "Invalid BLOB offset into BLOB file for physical record # ";
  for (const TFieldDesc& f : Fields()) {
    if (f.Type() != kdtBlob) continue;
    const bool isNull = image[size_t(f.Offset())] == 0;
    int32_t first = TCursorAccess::BlobValue(c_, image.data(), f);
    const int32_t stamp = GetI32(image.data(), size_t(f.Offset()) + 5);
    // A deleted record holds no BLOB, nor does a NULL; a live one's
    // reference lies inside the file.
    const bool bad = !live    ? !isNull && first != 0
                     : isNull ? first != 0
                              : first < 1 || first > blocks_;
    const bool text = live && c_.IsTextIndexField(f.FieldNumber());
    if (bad) {
      Finding(offsetText + std::to_string(n));
      textFault = textFault || text;
      if (!verify_) {
        TCursorAccess::SetBlobValue(c_, image.data(), f, 0, false);
        changed = true;
        if (live && !isNull) ++blobsEmptied_;
      }
      continue;
    }
    if (!live || isNull || first == 0 || !BlobsOpen()) continue;
    const auto log = [this](const std::string& line) { Log(line); };
    const int32_t before = first;
    bool shortened = false;
    if (!Blob().RepairChain(&c_, log, verify_, false, n, stamp, first, usedBlocks_, &shortened)) {
      result_ = false;
      textFault = textFault || text;
      if (!verify_ && first == 0)
        ++blobsEmptied_;
      else if (!verify_ && shortened)
        ++blobsCut_;
    }
    if (first != before) {
      TCursorAccess::SetBlobValue(c_, image.data(), f, first, first != 0);
      changed = true;
    }
  }
  return textFault;
}

void TTableRepair::CheckRecord(int32_t n) {
  std::vector<uint8_t> image = ReadImage(n);
  bool changed = false;
  // The deleted flag is 0 or 1. Another value is damage to the record's
  // first bytes: the record-ID index tells whether it was live (its number
  // is its place then), else it is taken as deleted.
  if (image[0] > 1) {
    Finding("Invalid deleted flag for physical record # " + std::to_string(n));
    if (!verify_) {
      image[0] = IndexedAsLive(n, GetI32(image.data(), 5)) ? 0 : 1;
      if (image[0] == 0) PutI32(image.data(), 1, n);
      changed = true;
    }
  }
  bool live = image[0] == 0;
  if (live) CheckFieldValues(n, image, changed);
  int32_t id = GetI32(image.data(), 5);
  // No record ID and no value in any field: nothing of the record is left
  // (its bytes were zeroed); the repair takes it out and counts it.
  if (live && id == 0 && std::all_of(Fields().begin(), Fields().end(), [&](const TFieldDesc& f) {
        return f.IsAutoInc() || f.Computed() || image[size_t(f.Offset())] == 0;
      })) {
    result_ = false;
    const std::string text =
        "Empty record without a record ID for physical record # " + std::to_string(n);
    Log(verify_ ? text : text + ", error fixed and physical record deleted");
    if (!verify_) {
      image[0] = 1;
      live = false;
      changed = true;
      indexesValid_ = false;
      ++dropped_;
    }
  }
  const std::string idText = "Logical record ID for physical record # " + std::to_string(n);
  auto newId = [&] {
    Finding(idText + " is invalid");
    if (verify_) return;
    id = Data().NextRecordID();
    PutI32(image.data(), 5, id);
    changed = true;
  };
  if (id == 0) newId();
  if (!live) {
    deleted_[size_t(n)] = true;
    if (indexesValid_) CheckRecordKeys(n, image, false);
  } else {
    ++live_;
    if (indexesValid_) {
      CheckRecordKeys(n, image, true);
      // The record-ID key missing for this record while another record has
      // it: the ID is another record's, and this record gets a new one.
      // A key merely missing is the index's fault: the rebuild restores it.
      std::vector<uint8_t> key(kDeletedKeySize);
      TDataCursor::BuildRecordIdKey(false, id, key.data());
      c_.UseIndexNumber(kIndexDeleted);
      if (!indexesValid_ && !c_.KeyExists(key.data(), n) && c_.KeyExists(key.data())) newId();
    }
    highestId_ = std::max(highestId_, id);
  }
  if (CheckBlobFields(n, image, live, changed))
    indexesValid_ = false;
  else if (live && indexesValid_ && TCursorAccess::Keys(c_)[kIndexText].present &&
           !VerifyTextIndexWords(c_, image.data()))
    indexesValid_ = false;
  if (changed && !verify_) WriteImage(n, image);
}

// ---- free chains
// ---------------------------------------------------------------------------------

bool TTableRepair::IndexedAsLive(int32_t n, int32_t id) {
  if (!indexesValid_ || id == 0) return false;
  std::vector<uint8_t> key(kDeletedKeySize);
  TDataCursor::BuildRecordIdKey(false, id, key.data());
  c_.UseIndexNumber(kIndexDeleted);
  try {
    return c_.KeyExists(key.data(), n);
  } catch (const EKluisEngineError&) {
    // An index that cannot be read tells nothing.
    return false;
  }
}

bool TTableRepair::RecordChainSound() {
  // A head outside the file is the header's finding.
  if (recordChainHead_ < 0 || recordChainHead_ > records_) return true;
  std::vector<bool> seen(deleted_.size(), false);
  int32_t count = 0;
  for (int32_t n = recordChainHead_; n != 0;) {
    if (n < 1 || n > records_ || seen[size_t(n)] || !deleted_[size_t(n)]) return false;
    seen[size_t(n)] = true;
    ++count;
    TRecord* r = HoldRecord(n);
    n = GetI32(r->GetData(), 1);
    Data().ReleaseRecord(r);
  }
  // A table without primary key fields never reuses a record, so its chain
  // need not hold every deleted one.
  return Index().GetInternalPrimary() ||
         count == static_cast<int32_t>(std::count(deleted_.begin(), deleted_.end(), true));
}

bool TTableRepair::BlobChainSound() {
  if (blockChainHead_ < 0 || blockChainHead_ > blocks_) {
    blobChainSound_ = false;  // rebuilt all the same
    return true;
  }
  std::vector<bool> seen(usedBlocks_.size(), false);
  int32_t count = 0;
  for (int32_t n = blockChainHead_; n != 0;) {
    if (n < 1 || n > blocks_ || seen[size_t(n)] || usedBlocks_[size_t(n)]) return false;
    seen[size_t(n)] = true;
    ++count;
    TBlock* b = nullptr;
    while (!Blob().GetBlock(&c_, n, b, 1, false)) {
    }
    n = b->NextBlock;
    Blob().ReleaseBlock(b);
  }
  const int32_t used =
      static_cast<int32_t>(std::count(usedBlocks_.begin(), usedBlocks_.end(), true));
  return count + used == blocks_;
}

bool TTableRepair::IndexPagesSound() {
  TIndexFile& file = Index();
  TIndexPageCache& pages = file.Pages();
  const int32_t next = file.GetNextPage();
  if (next < 1) return false;
  std::vector<bool> seen(size_t(next), false);
  auto mark = [&](int32_t n) {
    if (n < 1 || n >= next || seen[size_t(n)]) return false;
    seen[size_t(n)] = true;
    return true;
  };
  TPageRef ref(pages);
  auto fetch = [&](int32_t n, bool asFree) {
    TPage* p = nullptr;
    while (!pages.GetPage(&c_, n, asFree, p)) {
    }
    ref.Reset(p);
    return p;
  };
  std::vector<int> slots;
  for (int slot = 0; slot <= file.GetIndexCount(); ++slot)
    slots.push_back(slot);
  slots.push_back(kIndexDeleted);
  slots.push_back(kIndexText);
  const int first = file.GetInternalPrimary() ? 1 : 0;
  for (int slot : slots) {
    c_.UseIndexNumber(slot);
    // Pages to visit, each with the count its parent gives it (-1: none).
    std::vector<std::pair<int32_t, int32_t>> todo;
    if (pages.RootPage(slot) != 0) todo.push_back({pages.RootPage(slot), -1});
    const bool counted = !c_.ActiveKey().countsOmitted;
    int64_t keys = 0;
    while (!todo.empty()) {
      const auto [n, count] = todo.back();
      todo.pop_back();
      if (!mark(n)) return false;
      TPage* p = fetch(n, false);
      // A tree that keeps counts gives each subtree the keys its leaves hold.
      if (counted && count >= 0 && p->GetTotalCount() != count) return false;
      if (p->IsBranch())
        for (int32_t i = 1; i <= p->KeyCount(); ++i)
          todo.push_back({p->GetValue(i), counted ? p->GetSubtreeCount(i) : -1});
      else
        keys += p->KeyCount();
    }
    // A key for every live record in each index the record pass checked, and
    // for every record in the record-ID index: no more.
    const bool checked =
        slot >= first && slot <= file.GetIndexCount() && !c_.ActiveKey().fields.empty();
    if (checked && keys != live_) return false;
    if (slot == kIndexDeleted && keys != records_) return false;
    for (int32_t n = pages.DataRootPage(slot); n != 0;) {
      if (!mark(n)) return false;
      n = fetch(n, false)->NextPage();
    }
    for (int32_t n = file.GetIndexDesc(slot).FreePage(); n != 0;) {
      if (!mark(n)) return false;
      n = fetch(n, true)->NextPage();
    }
  }
  ref.Reset();
  return std::all_of(seen.begin() + 1, seen.end(), [](bool b) { return b; });
}

void TTableRepair::RebuildFreeChains() {
  TDataFile& data = Data();
  data.SetFirstFree(0);
  for (int32_t n = 1; n <= records_; ++n) {
    if (!deleted_[size_t(n)]) continue;
    TRecord* r = HoldRecord(n);
    data.FreeRecord(r);
    data.ReleaseRecord(r);
  }
  if (!BlobsOpen() || (blobChainSound_ && !blocksReleased_)) return;
  TBlobFile& blob = Blob();
  blob.SetFirstFree(0);
  for (int32_t n = blocks_; n >= 1; --n) {
    if (usedBlocks_[size_t(n)]) continue;
    TBlock* b = nullptr;
    while (!blob.GetBlock(&c_, n, b, 1, false)) {
    }
    blob.FreeBlock(b);
    blob.ReleaseBlock(b);
  }
}

// ---- the index rebuild
// ---------------------------------------------------------------------------

void TTableRepair::ReleaseRecordBlocks(std::vector<uint8_t>& image) {
  for (const TFieldDesc& f : Fields()) {
    if (f.Type() != kdtBlob) continue;
    int32_t n = TCursorAccess::BlobValue(c_, image.data(), f);
    TCursorAccess::SetBlobValue(c_, image.data(), f, 0, false);
    // The chain was checked in the record pass: its blocks are this
    // record's marks to take back.
    for (int32_t steps = 0; n > 0 && n <= blocks_ && usedBlocks_[size_t(n)] && steps < blocks_;
         ++steps) {
      usedBlocks_[size_t(n)] = false;
      blocksReleased_ = true;
      TBlock* b = nullptr;
      while (!Blob().GetBlock(&c_, n, b, 1, false)) {
      }
      n = b->NextBlock;
      Blob().ReleaseBlock(b);
    }
  }
}

std::string TTableRepair::SaveRecord(std::vector<uint8_t>& image) {
  if (recovery_ == nullptr) {
    TDataDirectory* db = c_.Database();
    std::string name = c_.TableName() + "_Recovered";
    for (int k = 2; db->TableExists(name, c_.InMemory()); ++k)
      name = c_.TableName() + "_Recovered" + std::to_string(k);
    // The table's fields without their checks and defaults, and no keys:
    // every record fits.
    TTableCreateArgs args;
    args.languageId = TCursorAccess::LanguageId(c_);
    args.sortId = TCursorAccess::SortId(c_);
    args.encrypted = Data().GetEncrypted();
    args.password = Data().GetPassword();
    args.blobBlockSize = Data().GetBlobBlockSize();
    for (TFieldDesc f : Fields()) {
      f.SetRequired(false);
      f.SetMinValue("");
      f.SetMaxValue("");
      f.SetDefaultValue("");
      f.ClearReserved();
      args.fields.push_back(f);
    }
    auto target = std::make_unique<TDataCursor>(db);
    target->SetTableName(name);
    target->SetExclusive(true);
    target->SetInMemory(c_.InMemory());
    target->SetPasswordHandler(TCursorAccess::PasswordHandler(c_));
    TTableMaintenance(*target).CreateTable(args);
    target->Open();
    target->SetSuppressAutoInc(true);
    recovery_ = std::move(target);
    recoveryName_ = name;
  }
  std::vector<uint8_t> buffer(recovery_->RecordBufferSize(), 0);
  TTableRebuild::CopyRecord(c_, image.data(), *recovery_, buffer.data());
  PutI32(buffer.data(), 5, GetI32(image.data(), 5));
  recovery_->AppendRecord(buffer.data(), false);
  return recoveryName_;
}

void TTableRepair::RebuildRecord(int32_t n) {
  std::vector<uint8_t> image = ReadImage(n);
  std::vector<uint8_t> key(kMaxKeyBytes);
  TIndexPageCache& pages = Index().Pages();
  if (image[0] != 0) {
    c_.UseIndexNumber(kIndexDeleted);
    c_.BuildKey(image.data(), key.data());
    if (!c_.KeyExists(key.data())) c_.InsertKey(key.data(), n);
    return;
  }
  std::string collided;
  TIndexFile& file = Index();
  for (int slot = file.GetInternalPrimary() ? 1 : 0; slot <= file.GetIndexCount(); ++slot) {
    c_.UseIndexNumber(slot);
    if (c_.ActiveKey().fields.empty() || !c_.ActiveKey().unique) continue;
    c_.BuildKey(image.data(), key.data());
    if (c_.KeyExists(key.data())) {
      collided = slot == 0 ? "Primary" : c_.ActiveKey().name;
      break;
    }
  }
  if (!collided.empty()) {
    const std::string saved = SaveRecord(image);
    ReleaseRecordBlocks(image);
    image[0] = 1;
    WriteImage(n, image);
    deleted_[size_t(n)] = true;
    c_.UseIndexNumber(kIndexDeleted);
    c_.BuildKey(image.data(), key.data());
    if (!c_.KeyExists(key.data())) c_.InsertKey(key.data(), n);
    result_ = false;
    ++dropped_;
    Log("Error rebuilding index keys for physical record # " + std::to_string(n) +
        ", error fixed but physical record deleted and saved in the table '" + saved + "'");
    return;
  }
  int32_t id = GetI32(image.data(), 5);
  TDataCursor::BuildRecordIdKey(false, id, key.data());
  c_.UseIndexNumber(kIndexDeleted);
  if (c_.KeyExists(key.data())) {
    // Two records with one ID: the later one gets a new ID.
    id = Data().NextRecordID();
    PutI32(image.data(), 5, id);
    WriteImage(n, image);
    highestId_ = std::max(highestId_, id);
    Finding("Logical record ID for physical record # " + std::to_string(n) + " is invalid");
    TDataCursor::BuildRecordIdKey(false, id, key.data());
  }
  pages.BeginChange();
  auto dropChange = platform::OnFailure([&] { pages.EndChange(false); });
  TCursorAccess::InsertRecordKeys(c_, image.data(), n);
  c_.UseIndexNumber(kIndexDeleted);
  c_.InsertKey(key.data(), n);
  if (TCursorAccess::Keys(c_)[kIndexText].present) AddRecordTextWords(c_, image.data());
  pages.EndChange(true);
  dropChange.Dismiss();
  c_.FreeAllBlobs(false);
  ++live_;
}

void TTableRepair::RebuildIndexes() {
  if (!force_) Log("Indexes do not match record data and are invalid, starting to fix indexes");
  c_.EnsureTextIndexParams();
  TCursorAccess::SetTextParamsChanged(c_, true);
  Index().EmptyIndexes();
  InitSystemIndexDescs(Index());
  TCursorAccess::LoadKeyDescs(c_);
  live_ = 0;
  const char* text = force_ ? "Rebuilding indexes" : "Repairing indexes";
  progress_.Start();
  for (int32_t n = 1; n <= records_; ++n) {
    try {
      RebuildRecord(n);
    } catch (const EKluisEngineError& e) {
      result_ = false;
      c_.FreeAllBlobs(false);
      if (!deleted_[size_t(n)]) ++dropped_;
      Log("Unexpected error " + std::to_string(e.ErrorCode) +
          " during rebuild of index keys for physical record # " + std::to_string(n) +
          ", continuing with repair");
    }
    Progress(text, text, progress_.Next(n, records_));
  }
  Progress(text, text, progress_.Finish());
  Index().SetRecordCount(live_);
  if (!force_) Log("Invalid indexes fixed");
}

// ---- the run
// ---------------------------------------------------------------------------------------

TRepairResult TTableRepair::ReportMissingIndexFile() {
  const std::string opening = "Verification of table " + c_.TableName() + " ";
  Log(opening + "started at " + MaintenanceTimestamp());
  Finding("Index file missing");
  Log(opening + "completed at " + MaintenanceTimestamp());
  return {.sound = false};
}

TRepairResult TTableRepair::Run() {
  const std::string name = c_.TableName();
  const std::string opening = verify_ ? "Verification of table " : "Repair of table ";
  Log(opening + name + " " + "started at " + MaintenanceTimestamp());
  CheckHeaders();
  // Records read through descriptors whose layout is broken would be
  // misread: the run stops at the header findings.
  if (layoutSound_) {
    progress_.Start();
    for (int32_t n = 1; n <= records_; ++n) {
      try {
        CheckRecord(n);
      } catch (const EKluisEngineError& e) {
        result_ = false;
        c_.FreeAllBlobs(false);
        Log("Unexpected error " + std::to_string(e.ErrorCode) + " during " +
            (verify_ ? "verification" : "repair") + " for physical record # " + std::to_string(n) +
            ", continuing with " + (verify_ ? "verification" : "repair"));
      }
      Progress("Verifying record and BLOB data", "Repairing record and BLOB data",
               progress_.Next(n, records_));
    }
    Progress("Verifying record and BLOB data", "Repairing record and BLOB data",
             progress_.Finish());
    if (Index().GetRecordCount() != live_) indexesValid_ = false;
    auto chainCheck = [&](auto sound, const char* text) {
      bool ok = false;
      try {
        ok = sound();
      } catch (const EKluisEngineError&) {
        // A chain that cannot be followed does not match either.
      }
      if (!ok) Finding(text);
      return ok;
    };
    chainCheck([&] { return RecordChainSound(); },
               "Free record chain does not match deleted records");
    if (BlobsOpen() && !chainCheck([&] { return BlobChainSound(); },
                                   "Free BLOB block chain does not match unused BLOB blocks"))
      blobChainSound_ = false;
    if (indexesValid_) {
      bool sound = false;
      try {
        sound = IndexPagesSound();
      } catch (const EKluisEngineError&) {
        // Pages that cannot even be read are no sound index: rebuilt below.
      }
      if (!sound) indexesValid_ = false;
    }
    if (!indexesValid_) result_ = false;
    if (force_ || !indexesValid_) {
      if (!verify_)
        RebuildIndexes();
      else if (!force_)
        Log("Indexes do not match record data and are invalid");
    }
    if (Data().GetLastRecordID() < highestId_) {
      Finding("Invalid next available record ID (auto-increment)");
      if (!verify_) Data().SetLastRecordID(highestId_);
    }
    if (!verify_) RebuildFreeChains();
  } else {
    result_ = false;
  }
  if (recovery_ != nullptr) recovery_->Close(false);
  Log(opening + name + " " + "completed at " + MaintenanceTimestamp());
  TRepairResult result;
  result.sound = result_;
  if (!verify_ && layoutSound_) {
    result.recordsNotKept = liveBefore_ >= 0 ? std::max(dropped_, liveBefore_ - live_) : dropped_;
    result.blobsEmptied = blobsEmptied_;
    result.blobsCut = blobsCut_;
  }
  return result;
}

TRepairResult TTableMaintenance::RepairTable(const TRepairOptions& options) {
  TDataCursor& c = cursor_;
  c.CheckClosed();
  c.CheckExclusive();
  if (!options.verifyOnly) c.CheckNotReadOnly();
  TTableRepair repair(c, options);
  // The repair's open makes a missing index file anew; a verify changes
  // nothing.
  const std::string indexFile =
      c.Database()->GetDirectory() + ForceExtension(Trim(c.TableName()), ".DAT", ".IDX");
  if (options.verifyOnly && c.Database()->TableExists(c.TableName(), c.InMemory()) &&
      !EngineFileList().FileExists(indexFile, c.InMemory()))
    return repair.ReportMissingIndexFile();
  TCursorAccess::SetRepairing(c, true);
  auto notRepairing = platform::OnFailure([&c] { TCursorAccess::SetRepairing(c, false); });
  c.Open();
  auto dropRun = platform::OnFailure([&c] {
    // What the run changed in memory is dropped: the files stay as the
    // failure left them.
    try {
      c.Table()->DiscardBuffers({.rereadHeaders = true});
      TCursorAccess::SetTextParamsChanged(c, false);
      c.Table()->DataFile().ReadFieldDescs();
    } catch (const EKluisEngineError&) {
      // The run's own failure is the one to report.
    }
    c.Close(false);
  });
  const TRepairResult result = repair.Run();
  dropRun.Dismiss();
  notRepairing.Dismiss();
  std::exception_ptr failure;
  try {
    c.Close(false);
  } catch (...) {
    failure = std::current_exception();
  }
  TCursorAccess::SetRepairing(c, false);
  if (failure) std::rethrow_exception(failure);
  return result;
}
