// Header moves and the writer/reader locks shared by the files of a table.
#include "dbengine/kluisTableFile.h"

#include <vector>

#include "dbengine/kluisLocks.h"
#include "dbengine/kluisScramble.h"
#include "dbengine/kluisSession.h"
#include "dbengine/kluisTable.h"

std::string TTableFile::ErrorTableName() const {
  return table_->TableName();
}

std::string TTableFile::ErrorDatabaseName() const {
  return table_->GetDatabaseName();
}

bool TTableFile::WriteLock() {
  return kluis::LockWriterRange(*this);
}
bool TTableFile::WriteUnlock() {
  return kluis::UnlockWriterRange(*this);
}
bool TTableFile::ReadLock(uint16_t& slot) {
  slot = kluis::LockReaderSlot(*this);
  return slot != 0;
}
bool TTableFile::ReadUnlock(uint16_t slot) {
  return kluis::UnlockReaderSlot(*this, slot);
}

bool TTableFile::MayWriteDirty() const {
  return !table_->HoldsTransactionLock();
}

// Under an exclusive or transaction lock, units this process added may still
// be in the cache only, so the file on disk can end before a read-ahead does.
bool TTableFile::ShortReadAllowed() const {
  return (Exclusive() || table_->HoldsTransactionLock()) && table_->WrittenSinceOpen();
}

bool TTableFile::StrictChangeDetection() const {
  return table_->Session().StrictChangeDetection();
}

void TTableFile::MarkTableWritten() {
  table_->MarkWritten();
}

void TTableFile::ReadHeaderImage(uint8_t* dest, size_t n, bool scrambled) {
  {
    TFileAccess access(*this);
    Seek(0, 0);
    Read(dest, n, false);
  }
  if (scrambled && table_->IsEncrypted()) kluis::UnscrambleBuffer(dest, n, kluis::kDataKey);
}

void TTableFile::WriteHeaderImage(uint8_t* image, size_t n, size_t modifiedOffset, bool scrambled) {
  kluis::PutI32(image, 0, kluis::GetI32(image, 0) + 1);
  std::vector<uint8_t> bytes(image, image + n);
  if (scrambled && table_->IsEncrypted()) kluis::ScrambleBuffer(bytes.data(), n, kluis::kDataKey);
  {
    TFileAccess access(*this);
    Seek(0, 0);
    Write(bytes.data(), n);
  }
  table_->MarkWritten();
  image[modifiedOffset] = 0;
}

void TTableFile::TouchHeaderImage(uint8_t* image, size_t modifiedOffset) {
  kluis::PutI32(image, 0, kluis::GetI32(image, 0) + 1);
  image[modifiedOffset] = 1;
  table_->MarkWritten();
}
