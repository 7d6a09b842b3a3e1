// TKluisBlobStream: the stream through which a BLOB field (memo, graphic,
// binary) of the current record is read and written. It works on the open
// BLOB the cursor keeps for the record buffer of the dataset's state; several
// streams on one field within one edit share that BLOB. Used by the dataset's
// thread.
#pragma once

#include <cstdint>

#include "dbengine/dataset/dataSet.h"
#include "dbengine/dataset/kluisStream.h"

class TKluisDataSet;

class TKluisBlobStream : public TKluisStream {
 public:
  // Write modes need a field that may be changed and an edit or insert in
  // progress; mode write empties the BLOB first.
  TKluisBlobStream(TField& field, TBlobStreamMode mode);
  ~TKluisBlobStream() override;

  // Reading past the end reads fewer bytes, or none.
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TKluisSeekOrigin origin) override;
  // Cuts the BLOB at the position.
  void Truncate();
  uint32_t GetBlobSize();
  bool Opened() const { return opened_; }

 private:
  TField& field_;
  TKluisDataSet& dataSet_;
  uint8_t* buffer_ = nullptr;
  int position_ = 0;  // the field's place in the cursor
  bool opened_ = false;
  bool written_ = false;
  int64_t offset_ = 0;
};
