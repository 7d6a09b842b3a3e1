// Disk services for tests: the real ones, with failures switched on at will
// and calls counted. Installed for the lifetime of the object.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/childProcess.h"
#include "dbengine/kluisDisk.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

class TFaultyDisk : public TDiskServices {
 public:
  TFaultyDisk() { SetDiskServices(this); }
  ~TFaultyDisk() override { SetDiskServices(nullptr); }

  bool failWrites = false;
  bool failCreates = false;  // no room for a new file either (ENOSPC)
  bool failTruncate = false;
  bool failReadWriteOpen = false;
  bool readOnlyAttribute = false;
  int shortReadBy = 0;  // bytes each read comes back short by
  int reads = 0;
  int writes = 0;
  uint64_t countedLockOffset = 0;  // lock attempts at this offset are counted
  int countedLocks = 0;
  // Every call that changes a file or a folder (create, write, cut, flush,
  // rename, delete, folder sync; a journal's create and delete too) is a step, counted from 1 while
  // failStep or crashStep is set: step failStep fails; at step crashStep the process ends at once
  // (exit code kCrashExit) before the step, as a crash would.
  static constexpr int kCrashExit = 77;
  int failStep = 0;
  int crashStep = 0;
  int steps = 0;

  bool FailThisStep() {
    if (failStep == 0 && crashStep == 0) return false;
    ++steps;
    if (steps == crashStep) _exit(kCrashExit);
    if (steps != failStep) return false;
    errno = EIO;
    return true;
  }
  bool CreateFails() {
    if (failCreates) errno = ENOSPC;
    return failCreates || FailThisStep();
  }
  osfile::TDiskHandle Create(const std::string& name, bool temporary) override {
    if (CreateFails()) return osfile::kInvalidHandle;
    return TDiskServices::Create(name, temporary);
  }
  bool Delete(const std::string& name) override {
    return !FailThisStep() && TDiskServices::Delete(name);
  }
  bool Rename(const std::string& oldName, const std::string& newName) override {
    return !FailThisStep() && TDiskServices::Rename(oldName, newName);
  }
  bool Replace(const std::string& oldName, const std::string& newName) override {
    return !FailThisStep() && TDiskServices::Replace(oldName, newName);
  }
  bool DeleteHeld(osfile::TDiskHandle h, const std::string& name) override {
    return !FailThisStep() && TDiskServices::DeleteHeld(h, name);
  }
  bool RenameHeld(osfile::TDiskHandle h, const std::string& oldName,
                  const std::string& newName) override {
    return !FailThisStep() && TDiskServices::RenameHeld(h, oldName, newName);
  }
  bool Flush(osfile::TDiskHandle h) override { return !FailThisStep() && TDiskServices::Flush(h); }
  bool SyncFolder(const std::string& folder) override {
    return !FailThisStep() && TDiskServices::SyncFolder(folder);
  }
  osfile::TDiskHandle CreateSideFile(const std::string& name) override {
    if (CreateFails()) return osfile::kInvalidHandle;
    return TDiskServices::CreateSideFile(name);
  }
  bool DeleteSideFile(const std::string& name) override {
    return !FailThisStep() && TDiskServices::DeleteSideFile(name);
  }

  osfile::TDiskHandle Open(const std::string& name, uint8_t mode, bool temporary) override {
    if (failReadWriteOpen && (mode & 0x03) != osfile::kAccessRead) {
      errno = EACCES;
      return osfile::kInvalidHandle;
    }
    return TDiskServices::Open(name, mode, temporary);
  }
  int64_t Read(osfile::TDiskHandle h, void* buffer, size_t count) override {
    ++reads;
    if (shortReadBy > 0 && count > 0) {
      size_t less = static_cast<size_t>(shortReadBy) < count ? count - shortReadBy : 0;
      return TDiskServices::Read(h, buffer, less);
    }
    return TDiskServices::Read(h, buffer, count);
  }
  int64_t Write(osfile::TDiskHandle h, const void* buffer, size_t count) override {
    ++writes;
    if (failWrites || FailThisStep()) {
      errno = ENOSPC;
      return -1;
    }
    return TDiskServices::Write(h, buffer, count);
  }
  // Every read comes here, none through a view of the file.
  const uint8_t* Map(osfile::TDiskHandle, int64_t) override { return nullptr; }
  // Reads from several places go through ReadAt one by one, so that each is
  // counted and may fail.
  void ReadScattered(osfile::TDiskHandle h, osfile::TDiskRead* reads, size_t count) override {
    ReadEachAt(h, reads, count);
  }
  int64_t ReadAt(osfile::TDiskHandle h, void* buffer, size_t count, int64_t offset) override {
    ++reads;
    if (shortReadBy > 0 && count > 0) {
      size_t less = static_cast<size_t>(shortReadBy) < count ? count - shortReadBy : 0;
      return TDiskServices::ReadAt(h, buffer, less, offset);
    }
    return TDiskServices::ReadAt(h, buffer, count, offset);
  }
  // A write counted, and whether it fails (the disk full).
  bool WriteFails() {
    ++writes;
    if (!failWrites && !FailThisStep()) return false;
    errno = ENOSPC;
    return true;
  }
  int64_t WriteAt(osfile::TDiskHandle h, const void* buffer, size_t count,
                  int64_t offset) override {
    return WriteFails() ? -1 : TDiskServices::WriteAt(h, buffer, count, offset);
  }
  int64_t WritePartsAt(osfile::TDiskHandle h, const osfile::TDiskPart* parts, size_t count,
                       int64_t offset) override {
    return WriteFails() ? -1 : TDiskServices::WritePartsAt(h, parts, count, offset);
  }
  bool Lock(osfile::TDiskHandle h, uint64_t length, uint64_t offset) override {
    if (offset == countedLockOffset) ++countedLocks;
    return TDiskServices::Lock(h, length, offset);
  }
  bool Truncate(osfile::TDiskHandle h) override {
    if (failTruncate || FailThisStep()) {
      errno = EIO;
      return false;
    }
    return TDiskServices::Truncate(h);
  }
  int32_t Attributes(const std::string& name) override {
    int32_t a = TDiskServices::Attributes(name);
    if (readOnlyAttribute && a != -1) a |= osfile::kAttrReadOnly;
    return a;
  }
};

// Disk services for tests that log the calls that change or make durable a
// file (by its file name; a super journal's as "super") and folder syncs.
// Installed for the lifetime of the object.
class TSyncLogDisk : public TDiskServices {
 public:
  TSyncLogDisk() { SetDiskServices(this); }
  ~TSyncLogDisk() override { SetDiskServices(nullptr); }
  std::vector<std::string> log;
  std::map<osfile::TDiskHandle, std::string> names;

  static std::string Short(const std::string& name) {
    const std::filesystem::path path(name);
    return path.extension() == ".SJN" ? "super" : path.filename().string();
  }
  // The first entry from on that reads what; log.size() when none does.
  size_t First(const std::string& what, size_t from = 0) const {
    for (size_t i = from; i < log.size(); ++i)
      if (log[i] == what) return i;
    return log.size();
  }
  osfile::TDiskHandle Open(const std::string& name, uint8_t mode, bool temporary) override {
    const osfile::TDiskHandle h = TDiskServices::Open(name, mode, temporary);
    names[h] = Short(name);
    return h;
  }
  osfile::TDiskHandle CreateSideFile(const std::string& name) override {
    const osfile::TDiskHandle h = TDiskServices::CreateSideFile(name);
    names[h] = Short(name);
    log.push_back("create " + names[h]);
    return h;
  }
  int64_t WriteAt(osfile::TDiskHandle h, const void* b, size_t n, int64_t at) override {
    log.push_back("write " + names[h]);
    return TDiskServices::WriteAt(h, b, n, at);
  }
  int64_t WritePartsAt(osfile::TDiskHandle h, const osfile::TDiskPart* parts, size_t count,
                       int64_t offset) override {
    log.push_back("write " + names[h]);
    return TDiskServices::WritePartsAt(h, parts, count, offset);
  }
  bool Flush(osfile::TDiskHandle h) override {
    log.push_back("sync " + names[h]);
    return TDiskServices::Flush(h);
  }
  bool DeleteSideFile(const std::string& name) override {
    log.push_back("delete " + Short(name));
    return TDiskServices::DeleteSideFile(name);
  }
  bool Truncate(osfile::TDiskHandle h) override {
    log.push_back("cut " + names[h]);
    return TDiskServices::Truncate(h);
  }
  bool SyncFolder(const std::string& folder) override {
    log.push_back("sync folder");
    return TDiskServices::SyncFolder(folder);
  }
};

// Runs change on a fresh session of the folder with the disk cut at its
// step-th changing call: in a child process that dies there (crash), or here
// with that call failing; the forced flush on in even steps. 0 when the
// change went through, else the crash's exit code, 1 for a failure, or 2 for
// one past the commit point (9232: committed, the disk not confirming it).
inline int RunCutAtStep(int step, bool crash, const std::string& folder,
                        const std::function<void(TDataDirectory*)>& change) {
  const auto run = [&](TFaultyDisk& disk, bool dies) {
    (dies ? disk.crashStep : disk.failStep) = step;
    TDataSession session;
    session.SetForceBufferFlush(step % 2 == 0);
    change(session.OpenDatabase("", folder));
  };
  if (crash) {
    TChildProcess child([&](TChildChannel&) {
      TFaultyDisk disk;
      run(disk, true);
      return 0;
    });
    return child.Wait();
  }
  TFaultyDisk disk;
  try {
    run(disk, false);
  } catch (const EKluisEngineError& e) {
    return e.ErrorCode == KLUIS_COMMITNOTDURABLE ? 2 : 1;
  }
  return 0;
}
