// The BLOB stream over the cursor's open BLOB of a record buffer.
#include "dbengine/dataset/blobStream.h"

#include "dbengine/dataset/kluisDataSet.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

namespace {
// Called from the constructor's initialiser list: a field of another kind of dataset throws before
// the stream exists, and its destructor then does not run.
TKluisDataSet& KluisDataSetOf(TField& field) {
  auto* ds = dynamic_cast<TKluisDataSet*>(&field.DataSet());
  if (ds == nullptr)
    throw EDatabaseError("Field " + field.DisplayName() + " has no engine dataset");
  return *ds;
}

// In these two states the field's Modified flag does not decide: the constructor opens the BLOB
// and the destructor frees it even if the field is modified.
bool SharedState(TDataSetState s) {
  return s == dsFilter || s == dsOldValue;
}
}  // namespace

TKluisBlobStream::TKluisBlobStream(TField& field, TBlobStreamMode mode)
    : field_(field), dataSet_(KluisDataSetOf(field)), position_(field.Position()) {
  bool retry = true;
  for (;;) {
    buffer_ = dataSet_.GetActiveRecBuf();
    // Without a record buffer the stream stays unopened: Read and Write then return 0, Truncate
    // does nothing and the size is 0.
    if (buffer_ == nullptr) return;
    // A BLOB this edit wrote through an earlier stream is still open.
    if (!SharedState(dataSet_.State()) && field_.Modified) break;
    TBlobOpenMode openMode = bomRead;
    if (mode != bmRead) {
      if (field_.ReadOnly)
        throw EDatabaseError("Field " + field_.DisplayName() + " cannot be modified.");
      if (dataSet_.State() != dsEdit && dataSet_.State() != dsInsert)
        throw EDatabaseError("Table is not in edit or insert mode.");
      openMode = bomWrite;
    }
    try {
      dataSet_.Cursor()->OpenBlob(position_, buffer_, {.mode = openMode});
    } catch (const EKluisEngineError& e) {
      // The record changed under a read: read the record as it is now, once.
      if (openMode == bomRead && e.ErrorCode == KLUIS_KEYORRECDELETED && retry) {
        // Starting over fetches the buffer and checks the state again after the refresh. With
        // retry now false, a second such error goes to the caller.
        retry = false;
        dataSet_.Refresh();
        continue;
      }
      throw;
    }
    break;
  }
  opened_ = true;
  // offset_ is still 0, so this cut empties the BLOB. It also sets written_, so a bmWrite stream
  // closed without a single Write still marks the field as modified.
  if (mode == bmWrite) Truncate();
}

TKluisBlobStream::~TKluisBlobStream() {
  if (!opened_) return;
  // Must come before the test below, which would otherwise free the BLOB this stream has just
  // written.
  if (written_) field_.Modified = true;
  try {
    // A written BLOB stays open until the record is posted or cancelled.
    if (SharedState(dataSet_.State()) || !field_.Modified)
      dataSet_.Cursor()->FreeBlob(position_, buffer_);
    // The change is announced once, when the stream closes, and not for each Write.
    if (written_) dataSet_.DataEvent(deFieldChange, &field_);
  } catch (...) {
    // An exception must not leave a destructor, so a failing release or event handler is handed to
    // the application's hook.
    HandleApplicationException();
  }
}

int32_t TKluisBlobStream::Read(void* buffer, int32_t count) {
  if (!opened_ || count <= 0) return 0;
  uint32_t n = 0;
  try {
    n = dataSet_.Cursor()->GetBlob(position_, buffer_, false, uint32_t(count), buffer,
                                   uint32_t(offset_));
  } catch (const EKluisEngineError& e) {
    // An offset the cursor rejects counts as the end of the data, not as an error.
    if (e.ErrorCode == KLUIS_INVALIDBLOBOFFSET) return 0;
    throw;
  }
  // The position moves by what was delivered, which can be less than count.
  offset_ += n;
  return static_cast<int32_t>(n);
}

int32_t TKluisBlobStream::Write(const void* buffer, int32_t count) {
  if (!opened_ || count <= 0) return 0;
  // If this throws, neither the position nor written_ changes.
  dataSet_.Cursor()->PutBlob(position_, buffer_, false, uint32_t(count), buffer, uint32_t(offset_));
  offset_ += count;
  written_ = true;
  return count;
}

int64_t TKluisBlobStream::Seek(int64_t offset, TKluisSeekOrigin origin) {
  switch (origin) {
    case TKluisSeekOrigin::Beginning:
      offset_ = offset;
      break;
    case TKluisSeekOrigin::Current:
      offset_ += offset;
      break;
    case TKluisSeekOrigin::End:
      // The offset is added to the size: -4 on a BLOB of 10 bytes gives position 6.
      offset_ = offset + GetBlobSize();
      break;
  }
  return offset_;
}

void TKluisBlobStream::Truncate() {
  if (!opened_) return;
  dataSet_.Cursor()->TruncateBlob(position_, buffer_, false, uint32_t(offset_));
  written_ = true;
}

uint32_t TKluisBlobStream::GetBlobSize() {
  return opened_ ? dataSet_.Cursor()->GetBlobSize(position_, buffer_) : 0;
}
