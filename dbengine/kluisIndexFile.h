// TIndexFile: the index file (.IDX) of one open table: its header page with
// the index descriptors and the record count, its change detection, its
// reader/writer locks, and the cache of its B-tree pages (kluisIndexCache).
// Used under the shared table's locks, like the record file.
//
// Page n lies at n * 4096; page 0 is the header (scrambled as one run when
// the table is encrypted):
// offset | size     | meaning
// -------+----------+----------------------------------------------------------
//      0 |        4 | change counter; +1 at every header write
//      4 |        4 | seal: a random value (not 0) new at every header write
//        |          | that changes the file; 0 in a file no such write made
//      8 |        1 | file version: 5
//      9 |        4 | next page number (1 in a new file)
//     13 |        1 | number of secondary indexes (0-30)
//     14 | 33 * 120 | index descriptors, slot s at 14 + 120 * s (0 primary,
//        |          | 1-30 secondary, 31 "Sys Deleted", 32 "Sys Text")
//   3974 |        4 | record count (records not deleted)
//   3978 |        1 | internal-primary flag (no primary key fields)
//   3979 |        1 | header-modified flag of the writer
//   3980 |      116 | 0
// The index descriptor's own layout is at TIndexDesc (kluisTypes.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dbengine/kluisTableFile.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisTypes.h"

class TDataTable;
class TIndexPageCache;

class TIndexFile : public TTableFile {
 public:
  static constexpr size_t kPageSize = 4096;
  static constexpr int kSlots = 33;
  static constexpr int kMaxSecondary = 30;
  static constexpr size_t hChangeCount = 0, hSeal = 4, hVersion = 8, hNextPage = 9,
                          hIndexCount = 13, hDescs = 14, hRecordCount = 3974,
                          hInternalPrimary = 3978, hModified = 3979;
  static constexpr uint8_t kFormatVersion = 5;

  explicit TIndexFile(TDataTable* table);
  ~TIndexFile() override;

  void Open() override;
  void Close() override;
  void CreateFile() override;

  void ReadHeader();
  bool WriteHeader(bool force);
  void TouchHeader();
  bool RereadHeaderIfChanged();
  int32_t GetChangeCounter() const;
  // The seal the record file names (TDataTable::TrioSeal); RenewSeal before
  // a header write that goes with a change of the file.
  uint32_t GetSeal() const { return kluis::GetU32(header_.data(), hSeal); }
  void RenewSeal();
  // Cuts the file back to its header and empties every index. cut false:
  // the caller knows the file was cut back with nothing written since, so it
  // is cut again only if its header counts pages.
  void EmptyIndexes(bool cut = true);
  void CheckVersion() const;

  int32_t GetRecordCount() const;
  void SetRecordCount(int32_t n);
  void IncRecordCount();
  void DecRecordCount();
  bool GetInternalPrimary() const;
  void SetInternalPrimary(bool flag);
  uint8_t GetIndexCount() const;
  void SetIndexCount(uint8_t n);
  int32_t GetNextPage() const;
  TIndexDesc GetIndexDesc(int slot) const;
  // Stores a descriptor image as it is; the header is marked modified.
  void StoreIndexDesc(int slot, const TIndexDesc& desc);
  bool HeaderModified() const { return header_[hModified] != 0; }
  void SetHeaderModified() {
    if (header_[hModified] == 1) return;
    BeforeHeaderChange(hModified, 1);
    header_[hModified] = 1;
  }
  // The header image to change: a tree change in flight keeps the image as
  // it was first (BeforeHeaderChange). Reads take the const forms.
  uint8_t* HeaderImage() {
    BeforeHeaderChange();
    return header_.data();
  }
  const uint8_t* HeaderImage() const { return header_.data(); }
  // The descriptor bytes of a slot (0-32) in the header image.
  uint8_t* DescImage(int slot) {
    BeforeHeaderChange();
    return header_.data() + hDescs + size_t(slot) * TIndexDesc::kSize;
  }
  const uint8_t* DescImage(int slot) const {
    return header_.data() + hDescs + size_t(slot) * TIndexDesc::kSize;
  }

  // The B-tree pages of the file, cached per index slot.
  TIndexPageCache& Pages() { return *pages_; }
  bool FlushPages(bool temporaryOnly);
  void DiscardPages(bool temporaryOnly);
  void TrimCache();

 private:
  void ValidateHeader();
  // Every change of the header image comes here first, so that the page
  // cache's change journal can keep the image as it was.
  void BeforeHeaderChange();
  // The same for a change of count bytes at offset only.
  void BeforeHeaderChange(size_t offset, size_t count);
  std::array<uint8_t, kPageSize> header_{};
  std::unique_ptr<TIndexPageCache> pages_;
};
