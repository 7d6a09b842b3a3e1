// Byte streams of the program: the abstract TStream with its little-endian
// readers and writers, a stream in memory and a stream on a file.
// Not thread-safe: a stream is used by one thread at a time.
//
//   TStream            Read/Write (may be short), ReadBuffer/WriteBuffer (raise
//                      EStreamError on a short transfer), Seek, Position, Size,
//                      CopyFrom, ReadInt32/WriteInt32 and friends (little-endian,
//                      whatever the machine), ReadChars/WriteText for raw bytes.
//   TMemoryStream      growable bytes in memory; Memory(), DataString(), Clear,
//                      LoadFromStream/SaveToStream, LoadFromFile/SaveToFile.
//   TFileStream        a file opened with fmCreate, fmOpenRead, fmOpenWrite or
//                      fmOpenReadWrite; EFCreateError/EFOpenError when it cannot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "All/zylBase.h"

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};

class TStream : public TObject {
  ZYL_CLASS(TStream, TObject)
 public:
  // Transfer up to count bytes; answer how many were transferred.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Answers the new position.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t Size();
  virtual void SetSize(int64_t newSize) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, soBeginning); }

  // All or nothing: a short read raises "Stream read error", a short write
  // "Stream write error".
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);

  // Copies count bytes from the source's position; count 0 copies the whole
  // source from its start. Answers the number of bytes copied.
  int64_t CopyFrom(TStream& source, int64_t count);

  uint8_t ReadByte();
  int16_t ReadInt16();
  int32_t ReadInt32();
  int64_t ReadInt64();
  float ReadSingle();
  double ReadDouble();
  std::string ReadChars(int64_t count);

  void WriteByte(uint8_t value);
  void WriteInt16(int16_t value);
  void WriteInt32(int32_t value);
  void WriteInt64(int64_t value);
  void WriteSingle(float value);
  void WriteDouble(double value);
  void WriteText(std::string_view text);

 private:
  uint64_t ReadLE(int bytes);
  void WriteLE(uint64_t value, int bytes);
};

class TMemoryStream : public TStream {
  ZYL_CLASS(TMemoryStream, TStream)
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string_view contents);

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t newSize) override;

  void Clear();
  const uint8_t* Memory() const { return data_.data(); }
  const std::vector<uint8_t>& Bytes() const { return data_; }
  // The whole contents as text, whatever the position.
  std::string DataString() const { return std::string(data_.begin(), data_.end()); }

  // Replace the contents by the whole of another stream (read from its start);
  // the position ends at 0.
  void LoadFromStream(TStream& source);
  // Write the whole contents to another stream at its position.
  void SaveToStream(TStream& dest) const;
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

 private:
  std::vector<uint8_t> data_;
  int64_t pos_ = 0;
};

enum TFileMode { fmCreate, fmOpenRead, fmOpenWrite, fmOpenReadWrite };

class TFileStream : public TStream {
  ZYL_CLASS(TFileStream, TStream)
 public:
  // fmCreate creates the file or empties an existing one, open for reading and
  // writing; the other modes open an existing file.
  TFileStream(const std::string& fileName, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;

  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  int fd_ = -1;
};
