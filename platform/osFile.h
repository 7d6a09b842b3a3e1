// The database engine's operating-system file services: open, create, read,
// write, seek, truncate, flush, delete, rename, file dates and non-blocking
// byte-range locks, with errno mapped to the engine's error codes. No routine
// raises: each answers a failure value and MapLastOSError tells why.
//
// Locks exclude per handle, not per process, so that every process and
// every session sees the same exclusion:
//  - A byte range locked through one handle blocks every other handle: in other
//    processes through an open-file-description lock (F_OFD_SETLK), in this
//    process through a table of held ranges that is checked before the system
//    call. Two locks through the same handle conflict as well, and any overlap
//    fails. An unlock must name a range locked before through the same handle
//    with the same offset and length.
//  - The sharing part of an open mode is kept with locks on bytes 2^32 and
//    2^32 + 1 (above every lock the engine places): every open holds the first,
//    shared ones for reading, exclusive ones and creates for writing; a handle
//    that may only read cannot write-lock, so its exclusive open marks the
//    second byte instead and checks that no other open holds either. An
//    exclusive open, read-only or not, fails while any other open of the file
//    exists, in any process, and keeps every other open out while it lasts.
// Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace osfile {

using TDiskHandle = int;
constexpr TDiskHandle kInvalidHandle = -1;

// Open modes: access in the low 2 bits, sharing in the high 4 bits.
constexpr uint8_t kAccessRead = 0x00;
constexpr uint8_t kAccessWrite = 0x01;
constexpr uint8_t kAccessReadWrite = 0x02;
constexpr uint8_t kShareCompat = 0x00;
constexpr uint8_t kShareExclusive = 0x10;
constexpr uint8_t kShareDenyWrite = 0x20;
constexpr uint8_t kShareDenyRead = 0x30;
constexpr uint8_t kShareDenyNone = 0x40;

// Attribute bits answered by GetDiskFileAttributes.
constexpr int32_t kAttrReadOnly = 0x01;
constexpr int32_t kAttrDirectory = 0x10;
constexpr int32_t kAttrNormal = 0x80;

// Where the sharing locks sit (this byte and the next): never used by the
// engine's own lock ranges.
constexpr uint64_t kShareLockOffset = uint64_t(1) << 32;

// Directories and names.
std::string GetCurrentDir();
// A folder of this user's own for temporary files: made once per process with
// mkdtemp (mode 0700) in platform::TempDir() and held by the process
// (platform/ownedTempDir.h: those of dead processes are removed first),
// ending in '/'; empty when it cannot be made.
std::string GetTempDir();
std::string GetMachineName();

// File queries.
// kAttr... bits, or -1 when the name cannot be reached.
int32_t GetDiskFileAttributes(const std::string& name);
// Last-write time in local time as a DOS date (high 16 bits) and time (low 16
// bits); -1 for a missing file, a directory or a time before 1980.
int32_t GetFileDate(const std::string& name);
// True when the name is an existing regular file.
bool FileExistsOnDisk(const std::string& name);

// Opening and creating. Both answer kInvalidHandle on failure, and neither
// goes through a symbolic link as the file's own name: such a name fails with
// ELOOP (mapped to access denied). An open answers only a file that its name
// still names once its sharing lock is taken: a file deleted or renamed away
// meanwhile (by an owner that held it exclusively) is let go and the name
// opened again; a name that is gone by then fails with ENOENT.
TDiskHandle OpenDiskFile(const std::string& name, uint8_t mode, bool temporary);
// Creates the file anew and empty, for reading and writing, not shared: with
// O_EXCL|O_NOFOLLOW and the rights of its folder (platform/folderRights.h);
// a temporary file must not exist yet, another file that exists already is
// opened without following a link, emptied, and widened to those rights
// when it is this user's. Fails while another open of an existing file
// of that name holds it.
TDiskHandle CreateDiskFile(const std::string& name, bool temporary);
// Closes the handle and drops its locks; a file opened temporary is deleted.
bool CloseFileHandle(TDiskHandle handle);
// Fail while another handle (in any process) has the file open.
bool DeleteDiskFile(const std::string& name);
bool RenameDiskFile(const std::string& oldName, const std::string& newName);
// Renames over an existing file in one step (the engine's own swaps of table
// files); fails while another handle has either file open.
bool ReplaceDiskFile(const std::string& oldName, const std::string& newName);
// Deleting and renaming a file that this handle holds open exclusively (a
// table taken whole before it is dropped or renamed): no other open is asked
// after (the handle's own claim excludes them); the name must still be the
// file the handle holds (else ESTALE), and a rename never replaces a file.
bool DeleteHeldDiskFile(TDiskHandle handle, const std::string& name);
bool RenameHeldDiskFile(TDiskHandle handle, const std::string& oldName, const std::string& newName);
// Makes the folder's entries (creates, renames, deletes) durable.
bool SyncDiskFolder(const std::string& folder);

// Reading and writing through a handle.
// Origin 0 start, 1 current position, 2 end; the new position or -1.
int64_t SeekDiskFile(TDiskHandle handle, int origin, int64_t offset);
// Bytes transferred, or -1 when the system call fails.
int64_t ReadDiskFile(TDiskHandle handle, void* buffer, size_t count);
int64_t WriteDiskFile(TDiskHandle handle, const void* buffer, size_t count);
// The same at an offset (pread/pwrite), leaving the handle's position alone.
int64_t ReadDiskFileAt(TDiskHandle handle, void* buffer, size_t count, int64_t offset);
int64_t WriteDiskFileAt(TDiskHandle handle, const void* buffer, size_t count, int64_t offset);
// Bytes from several places written one after another from offset, in one
// call where the system takes them all (pwritev): bytes written, or -1.
struct TDiskPart {
  const void* bytes;
  size_t count;
};
// The bytes of parts[0..count) together.
inline int64_t PartsBytes(const TDiskPart* parts, size_t count) {
  int64_t bytes = 0;
  for (size_t k = 0; k < count; ++k)
    bytes += int64_t(parts[k].count);
  return bytes;
}
int64_t WriteDiskFilePartsAt(TDiskHandle handle, const TDiskPart* parts, size_t count,
                             int64_t offset);
// Reads from several places of a file at once: each read's done becomes its
// bytes read (fewer than count only where the file ends) or -1 when the
// system call fails. Where the system takes a batch of reads in one call
// (io_uring), they go in batches; otherwise one positioned read each.
struct TDiskRead {
  void* buffer;
  size_t count;
  int64_t offset;
  int64_t done;
};
void ReadDiskFileScattered(TDiskHandle handle, TDiskRead* reads, size_t count);
// UseReadBatches(false) makes this thread's scattered reads one read each
// from now on (a system that refuses the batches is found out by itself).
void UseReadBatches(bool use);
// Each place through read(buffer, count, offset), one after another: for
// files and services that read one place at a time.
template <class Read>
void ReadEachPlace(TDiskRead* reads, size_t count, Read read) {
  for (size_t k = 0; k < count; ++k)
    reads[k].done = read(reads[k].buffer, reads[k].count, reads[k].offset);
}
// Read-only views of files: bytes [0, length) of the file mapped shared, so
// that reading them is a copy from memory without a system call. A view
// shows the system's own cached pages of the file, so every write to the
// file shows in it at once, as in a read. Only bytes the file has may be
// read through a view (length may reach past its end, for a file that
// grows). Should the file get shorter under a view all the same (another
// program cutting it), a read of a lost page finds zeros instead of ending
// the process, and ViewLost tells the view's owner to let it go (LostViews
// counts such pages of every view: while it stays the same, none was lost).
// nullptr when the system refuses a view, or too many are open.
const uint8_t* MapDiskFile(TDiskHandle handle, int64_t length);
void UnmapDiskFile(const uint8_t* view, int64_t length);
bool ViewLost(const uint8_t* view);
uint64_t LostViews();

// Ends the file at the current position.
bool TruncateDiskFile(TDiskHandle handle);
bool FlushDiskFile(TDiskHandle handle);

// What tells one state of a file from another without reading it: the file
// (device and inode), its size and its modification and status-change times
// (nanoseconds).
struct TDiskFileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  bool operator==(const TDiskFileStamp&) const = default;
};
// False when the system cannot tell (the handle is not open).
bool StampDiskFile(TDiskHandle handle, TDiskFileStamp& stamp);

// Byte-range locks; never wait (see the top of this file).
bool LockDiskRange(TDiskHandle handle, uint64_t length, uint64_t offset);
bool UnlockDiskRange(TDiskHandle handle, uint64_t length, uint64_t offset);
// Locks every byte of the span in one system call, each byte held as if it
// had been locked alone (so it may be unlocked alone, or within any span);
// fails, locking nothing, when any byte of it is held.
bool LockDiskBytes(TDiskHandle handle, uint64_t length, uint64_t offset);
// Lets go of every range held through the handle inside the span, in one
// system call; they must cover it exactly, else nothing is released (ENOLCK).
bool UnlockDiskSpan(TDiskHandle handle, uint64_t length, uint64_t offset);

// Error codes.
int32_t LastOSError();
// True when the last failed open or lock met another open's or lock's claim
// (a sharing violation), not a refusal of access.
bool LastErrorIsSharingViolation();
int32_t LastSocketError();
// The engine error code of an errno value, and of the current errno.
uint16_t MapOSError(int error);
uint16_t MapLastOSError();

// System version as a fixed-point number with four decimals (major.minor of
// the kernel release), and the platform id (2: not the old consumer line).
int64_t GetOSVersion();
int32_t GetOSPlatform();

}  // namespace osfile
