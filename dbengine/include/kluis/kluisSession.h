// TDataSession: the engine side of a session component. It holds the settings
// every table operation of the session reads (lock retries and wait, change
// detection, buffer flushing, progress steps, buffer limits), the table
// passwords it knows and the databases opened through it. Used by one thread
// at a time; it takes no lock of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDataDirectory;
class TFilePageCache;
class TRecordBlocks;

enum TLockProtocol : uint8_t { lpPessimistic = 0, lpOptimistic = 1 };

class TDataSession {
 public:
  explicit TDataSession(bool tracking = false);
  ~TDataSession();
  TDataSession(const TDataSession&) = delete;
  TDataSession& operator=(const TDataSession&) = delete;

  bool Tracking() const { return tracking_; }

  bool ForceBufferFlush() const { return forceBufferFlush_; }
  void SetForceBufferFlush(bool v) { forceBufferFlush_ = v; }
  bool StrictChangeDetection() const { return strictChangeDetection_; }
  void SetStrictChangeDetection(bool v) { strictChangeDetection_ = v; }
  uint8_t LockRetryCount() const { return lockRetryCount_; }
  void SetLockRetryCount(uint8_t v) { lockRetryCount_ = v; }
  uint16_t LockWaitTime() const { return lockWaitTime_; }
  void SetLockWaitTime(uint16_t v) { lockWaitTime_ = v; }
  TLockProtocol LockProtocol() const { return lockProtocol_; }
  void SetLockProtocol(TLockProtocol v) { lockProtocol_ = v; }
  uint16_t ProgressSteps() const { return progressSteps_; }
  void SetProgressSteps(uint16_t v) { progressSteps_ = v; }
  // 100 div ProgressSteps and its remainder; 100 and 0 when ProgressSteps is 0.
  void GetProgressStep(int& step, int& remainder) const;

  // Buffer limits copied from the session component.
  int32_t RecordBufferMemory = 16384;
  int32_t MaxRecordBuffers = 8192;
  int32_t IndexBufferMemory = 16384;
  int32_t BlobBufferMemory = 32768;
  int32_t MaxBlobBuffers = 8192;
  // Bytes of whole file pages the session keeps below those buffers (each
  // page counted with what it really takes); 0 reads and writes the files
  // directly.
  int32_t FilePageMemory = 9 << 18;  // 2.25 MB
  TFilePageCache& FilePages() { return *filePages_; }
  // Blocks of closed tables' cached records, for the next table's cache.
  TRecordBlocks& RecordBlocks() { return *recordBlocks_; }

  // The session is local: a remote session has no server to talk to in this
  // system, so asking for one is refused with the remote-connection error.
  bool Remote() const { return false; }
  void SetRemote(bool remote);

  // Where temporary tables and files of the session go: a path with a trailing
  // '/', or empty. Starts as the user's private temporary folder.
  void SetPrivateDir(const std::string& path);
  // The private directory; when none is set, the process's own temporary
  // folder (osfile::GetTempDir), or the start directory when that cannot be made.
  std::string GetPrivateDir() const;
  std::string TempDirectory() const { return GetPrivateDir(); }
  const std::string& StartDirectory() const { return startDirectory_; }

  // Table passwords, compared exactly.
  void AddPassword(const std::string& password);
  void RemovePassword(const std::string& password);
  void RemoveAllPasswords() { passwords_.clear(); }
  bool FindPassword(const std::string& password) const;
  const std::vector<std::string>& Passwords() const { return passwords_; }

  // The database of a directory ("Memory", any case, for the in-memory one),
  // with one more user; CloseDatabase takes one off and frees it with the last.
  TDataDirectory* OpenDatabase(const std::string& name, const std::string& directory);
  void CloseDatabase(TDataDirectory* database);
  size_t DatabaseCount() const { return databases_.size(); }
  const std::vector<std::unique_ptr<TDataDirectory>>& Databases() const { return databases_; }

 private:
  bool tracking_;
  bool forceBufferFlush_ = false;
  bool strictChangeDetection_ = false;
  uint8_t lockRetryCount_ = 15;
  uint16_t lockWaitTime_ = 100;
  TLockProtocol lockProtocol_ = lpPessimistic;
  uint16_t progressSteps_ = 20;
  std::string startDirectory_;
  std::string privateDirectory_;
  std::vector<std::string> passwords_;
  // Before the databases: their tables give their pages back as they close.
  std::unique_ptr<TFilePageCache> filePages_;
  std::unique_ptr<TRecordBlocks> recordBlocks_;
  std::vector<std::unique_ptr<TDataDirectory>> databases_;
};

namespace kluis {
// The tables' rollback journals on or off for the whole process (on by
// default): only for measuring what they cost.
void SetTableJournals(bool on);
bool TableJournalsOn();
}  // namespace kluis
