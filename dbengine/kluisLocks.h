// The lock bytes through which processes (and sessions of one process) share
// a table, and the retry rules of the file-level lock primitives. The ranges
// lie just below 4 GB, beyond any data, so a lock never blocks a read or write.
//
// file           | lock                     | offset            | length
// ---------------+--------------------------+-------------------+------------
// record (.DAT)  | record n (n >= 1)        | 0xFFFFFFFE - n    | 1
// record         | all record locks at once | 0xF4143DFD        | 200,000,001
// record         | table write byte         | 0xFFFFFFFF        | 1
// index, BLOB    | reader slot s (1..65535) | 0xFFFFFFFF - s    | 1
// index, BLOB    | writer (all slots)       | 0xFFFEFFFF        | 65536
//
// Retries: the table byte, the writer range and reader slots are tried up to
// FileLockAttempts() times (32767 by default: 32766 retries), FileLockPause()
// milliseconds apart (3 ms); this one count serves the record, index and BLOB
// files alike. Record locks retry by the session's own settings instead.
#pragma once

#include <cstdint>
#include <functional>

class TFileHandler;

namespace kluis {

constexpr uint64_t kTableByteOffset = 0xFFFFFFFFull;
constexpr uint64_t kAllRecordsOffset = 0xF4143DFDull;
constexpr uint64_t kAllRecordsLength = 200000001ull;
constexpr uint64_t kWriterOffset = 0xFFFEFFFFull;
constexpr uint64_t kWriterLength = 65536ull;
constexpr int32_t kMaxLockableRecord = 200000001;

constexpr uint64_t RecordLockOffset(int32_t n) {
  return 0xFFFFFFFEull - uint64_t(n);
}
constexpr uint64_t ReaderSlotOffset(uint16_t slot) {
  return 0xFFFFFFFFull - slot;
}

int32_t FileLockAttempts();
int32_t FileLockPause();
// Changes the retry count and pause (tests make them short); values below 1
// restore the defaults.
void SetFileLockRetries(int32_t attempts, int32_t pauseMs);

// Tries attempt until it succeeds or the attempts are used up, pausing between:
// a wait that never succeeds ends after (attempts - 1) x pause, by default
// 32,766 x 3 ms, about 98 s.
bool RetryFileLock(const std::function<bool()>& attempt);

// The byte of a random free reader slot of an index or BLOB file, retried with
// a new random slot after each failure; the slot taken, or 0.
uint16_t LockReaderSlot(TFileHandler& file);
bool UnlockReaderSlot(TFileHandler& file, uint16_t slot);
bool LockWriterRange(TFileHandler& file);
bool UnlockWriterRange(TFileHandler& file);

// The engine's shared random generator (seeded from the clock when first used,
// guarded by a lock): a number from 0 to limit - 1.
uint32_t EngineRandom(uint32_t limit);
// A random 32-bit value other than 0, different in processes forked from one
// another: the seal a table file takes at each header write.
uint32_t EngineSeal();

}  // namespace kluis
