// The index definitions in an index file's header: the system slots 31
// ("Sys Deleted") and 32 ("Sys Text"), defining the primary index, adding,
// deleting and storing secondary indexes, temporary indexes, and the
// verification and repair of every descriptor. Works on the header image of
// one open index file under the table's locks; no state of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dbengine/kluisIndexFile.h"

class TDataFile;
class TIndexPageCache;

namespace kluis {

constexpr int kDeletedIndex = 31;
constexpr int kTextIndex = 32;
constexpr int kMaxKeyFields = 16;
constexpr int kMaxKeySize = 522;
constexpr uint16_t kDeletedKeySize = 5;
constexpr uint16_t kTextKeySize = 68;
extern const char* const kDeletedIndexName;
extern const char* const kTextIndexName;

// Names slots 31 and 32 as a new index file has them: "Sys Deleted" (key
// size 5, NONE) and "Sys Text" (key size 68, FULL, no subtree counts).
void InitSystemIndexDescs(TIndexFile& file);
// Name, key size, flags, key fields and descending flags; root 0, the
// free-page chain, removal mark and data pages kept.
void SetIndexDesc(TIndexFile& file, int slot, const TIndexDesc& desc);
void SetIndexNameAndFields(TIndexFile& file, int slot, const TIndexDesc& desc);
void ClearIndexDesc(TIndexDesc& desc);
// Slots 0 .. the secondary count; names compared without regard to case.
bool IndexNameExists(const TIndexFile& file, const std::string& name);
// The slot of a secondary or primary index by trimmed name (empty: 0); -1.
int FindIndexSlot(const TIndexFile& file, const std::string& name);
// True when the trimmed, upper-cased name starts with a letter, an
// underscore or a character from 128 on.
bool IsValidIndexName(const std::string& name);

void DefinePrimaryIndex(TIndexFile& file, const TDataFile& data, const TIndexDesc& desc);
// Checks everything before the header changes; a temporary index gets the
// temporary-index file of the cache.
void AddIndex(TIndexFile& file, const TDataFile& data, TIndexPageCache& cache,
              const TIndexDesc& desc);
// Slot 0 makes the table's primary index internal; with remove a secondary
// index leaves its slot and the later ones move down. Pages are not freed.
void DeleteIndex(TIndexFile& file, TIndexPageCache& cache, int slot, bool remove);
void RemoveTemporaryIndexes(TIndexFile& file, TIndexPageCache& cache);

// Raises 12035 for another version and 8961 for any descriptor that does not
// fit the table's fields or the file's pages.
void VerifyHeader(const TIndexFile& file, const TDataFile& data);
// Reports every finding through log and, unless verifyOnly, repairs it;
// true when nothing was wrong.
bool RepairHeader(TIndexFile& file, const TDataFile& data, TIndexPageCache& cache,
                  const std::function<void(const std::string&)>& log, bool verifyOnly);

}  // namespace kluis
