// What the record, BLOB and index files ask of the cursor they read for. The
// cursor (TDataCursor) implements it; internal callers pass nullptr, which
// asks nothing.
#pragma once

#include <cstdint>

class TDataCursorLink {
 public:
  virtual ~TDataCursorLink() = default;
  // Compares the cursor's remembered change counters with the table's; true
  // when another writer changed the table and the cursor refreshed itself, so
  // the interrupted read must start again.
  virtual bool CheckForChanges() = 0;
  // How many records (at most limit) follow the current one in the cursor's
  // order in the given direction (1 forward, -1 backward) and are physically
  // consecutive.
  virtual int32_t ReadAheadCount(int32_t limit, int direction) = 0;
  // The record numbers of up to count entries that follow the current one
  // in the cursor's order in direction and were not told the last time, into
  // numbers; how many. None when the cursor walks no index, or when those it
  // told last time still reach well ahead of it.
  virtual size_t RecordsAhead(int direction, int32_t* numbers, size_t count) = 0;
  // Whether the record being read is one of a walk of steps (the second or
  // a later one, the same way): only then are the records ahead read too.
  virtual bool OnWalk() const = 0;
};
