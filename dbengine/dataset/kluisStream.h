// The engine's own small stream interface: what BLOB fields read from and
// write to. The program's data layer adapts its streams to it; a byte stream
// over a string serves the engine itself and small callers. A stream is used
// by one thread at a time.
#pragma once

#include <cstdint>
#include <string>

enum class TKluisSeekOrigin : int { Beginning = 0, Current = 1, End = 2 };

class TKluisStream {
 public:
  virtual ~TKluisStream() = default;
  // Bytes read or written; fewer than count at the end of a read.
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  // The new position.
  virtual int64_t Seek(int64_t offset, TKluisSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, TKluisSeekOrigin::Current); }
  void SetPosition(int64_t position) { Seek(position, TKluisSeekOrigin::Beginning); }
  int64_t Size();
  // Everything from the position on.
  std::string ReadAll();
  // Writes all of text; a short write raises EDatabaseError.
  void WriteAll(const std::string& text);
  // Copies count bytes (all from the start when count is 0) from source.
  int64_t CopyFrom(TKluisStream& source, int64_t count);
};

// A stream over bytes held in a string.
class TKluisBytesStream : public TKluisStream {
 public:
  TKluisBytesStream() = default;
  explicit TKluisBytesStream(std::string bytes) : bytes_(std::move(bytes)) {}
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TKluisSeekOrigin origin) override;
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int64_t position_ = 0;
};
