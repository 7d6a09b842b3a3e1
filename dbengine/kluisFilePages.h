// TFilePageCache: whole 4 KiB pages of a session's table files, below the
// record, BLOB block and index page caches. A read takes what it needs from
// cached pages and fetches the missing ones with one positioned read per run;
// every write goes to the file first and then into the pages it covers, so the
// file and every lock see exactly what they saw without the cache. A file's
// pages are dropped whenever that file's own cache is (another writer's
// change, a discard, a close). Bounded by the session's FilePageMemory, the
// least recently used page going first. Used by the session's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dbengine/kluisCacheList.h"

class TFileHandler;
class TFilePageCache;
struct TFilePageSet;

struct TFilePage {
  static constexpr size_t kSize = 4096;
  TFilePageSet* set = nullptr;
  int32_t number = 0;
  int32_t Number() const { return number; }
  uint32_t valid = 0;          // bytes of the file in it; fewer than kSize only at its end
  TFilePage* newer = nullptr;  // the session's recency list
  TFilePage* older = nullptr;
  TFilePage* nextInSet = nullptr;  // the file's own pages
  TFilePage* priorInSet = nullptr;
  uint8_t bytes[kSize];
};

// The cached pages of one file.
struct TFilePageSet {
  TNumberIndex<TFilePage> byNumber;
  TFilePage* first = nullptr;
  size_t count = 0;
  TFilePageCache* cache = nullptr;  // the cache the pages belong to while there are any
};

class TFilePageCache {
 public:
  // What one cached page takes: the page with its links, the allocator's
  // header and its slot in the file's number table.
  static constexpr size_t kBytesPerPage = sizeof(TFilePage) + 16 + sizeof(void*);

  explicit TFilePageCache(const int32_t& budget) : budget_(budget) {}
  ~TFilePageCache();
  TFilePageCache(const TFilePageCache&) = delete;
  TFilePageCache& operator=(const TFilePageCache&) = delete;

  // Up to count bytes of file from offset: fewer only where the file ends.
  // Missing pages are read through file (its positioned reads, short reads
  // allowed); a failed read raises and leaves the cache as it was.
  int64_t Read(TFilePageSet& set, TFileHandler& file, int64_t offset, uint8_t* dest, size_t count);
  // Bytes just written to the file at offset: cached pages take them, and
  // pages the write covers whole are kept.
  void Wrote(TFilePageSet& set, int64_t offset, const uint8_t* source, size_t count);
  // The file now ends at size.
  void Truncated(TFilePageSet& set, int64_t size);
  // Forgets pages of the file from offset for count bytes (a failed write).
  void Forget(TFilePageSet& set, int64_t offset, size_t count);
  void Drop(TFilePageSet& set);

  size_t PageCount() const { return pages_; }
  size_t Capacity() const;

 private:
  TFilePage* Take(TFilePageSet& set, int32_t number);
  void Release(TFilePage* page);
  void LinkNewest(TFilePage* page);
  void UnlinkRecency(TFilePage* page);
  void Touch(TFilePage* page);
  void TrimTo(size_t pages);

  const int32_t& budget_;
  TFilePage* newest_ = nullptr;
  TFilePage* oldest_ = nullptr;
  size_t pages_ = 0;
  std::vector<uint8_t> runBuffer_;
};
