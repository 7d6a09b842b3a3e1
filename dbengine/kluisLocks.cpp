// Retry rules of the file-level locks, reader slots and the engine's random
// generator.
#include "dbengine/kluisLocks.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

#include <unistd.h>

#include "dbengine/kluisFileHandler.h"

namespace kluis {

namespace {
constexpr int32_t kDefaultAttempts = 32767;
constexpr int32_t kDefaultPauseMs = 3;
std::atomic<int32_t> attempts{kDefaultAttempts};
std::atomic<int32_t> pauseMs{kDefaultPauseMs};

struct TRandom {
  std::mutex lock;
  std::mt19937_64 engine{
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())};
};
TRandom& Random() {
  static TRandom r;
  return r;
}
}  // namespace

int32_t FileLockAttempts() {
  return attempts.load();
}
int32_t FileLockPause() {
  return pauseMs.load();
}

void SetFileLockRetries(int32_t a, int32_t p) {
  attempts.store(a < 1 ? kDefaultAttempts : a);
  pauseMs.store(p < 0 ? kDefaultPauseMs : p);
}

bool RetryFileLock(const std::function<bool()>& attempt) {
  const int32_t limit = FileLockAttempts();
  const auto pause = std::chrono::milliseconds(FileLockPause());
  // Each attempt has its moment from the first one on, so what a pause
  // oversleeps does not add up: the wait ends after attempts - 1 pauses.
  const auto start = std::chrono::steady_clock::now();
  for (int32_t failures = 0;;) {
    if (attempt()) return true;
    if (++failures >= limit) return false;
    std::this_thread::sleep_until(start + pause * failures);
  }
}

uint16_t LockReaderSlot(TFileHandler& file) {
  uint16_t slot = 0;
  bool ok = RetryFileLock([&] {
    slot = static_cast<uint16_t>(EngineRandom(65536));
    if (slot == 0) slot = 1;
    return file.LockRange(true, 1, ReaderSlotOffset(slot));
  });
  return ok ? slot : 0;
}

bool UnlockReaderSlot(TFileHandler& file, uint16_t slot) {
  return slot != 0 && file.LockRange(false, 1, ReaderSlotOffset(slot));
}

bool LockWriterRange(TFileHandler& file) {
  return RetryFileLock([&] { return file.LockRange(true, kWriterLength, kWriterOffset); });
}

bool UnlockWriterRange(TFileHandler& file) {
  return file.LockRange(false, kWriterLength, kWriterOffset);
}

uint32_t EngineRandom(uint32_t limit) {
  if (limit == 0) return 0;
  TRandom& r = Random();
  std::lock_guard<std::mutex> g(r.lock);
  return static_cast<uint32_t>(r.engine() % limit);
}

uint32_t EngineSeal() {
  uint64_t v;
  {
    TRandom& r = Random();
    std::lock_guard<std::mutex> g(r.lock);
    v = r.engine();
  }
  // A forked process goes on from its parent's state: its process id sets
  // its seals apart.
  v ^= static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15ULL;
  const uint32_t seal = static_cast<uint32_t>(v ^ (v >> 32));
  return seal != 0 ? seal : 1;
}

}  // namespace kluis
