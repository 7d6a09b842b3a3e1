// Byte streams: the little-endian readers and writers shared by every stream,
// the memory stream and the POSIX file stream.
#include "All/zylStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "All/zylFormat.h"
#include "platform/folderRights.h"

namespace {
const char* const kReadError = "Stream read error";
const char* const kWriteError = "Stream write error";
const char* const kSeekError = "Stream seek error";
const char* const kSizeError = "Stream size error";
}  // namespace

// Measures by seeking to the end and then back to the remembered position, so a caller may ask for
// the size halfway through reading. TMemoryStream answers from its byte count instead.
int64_t TStream::Size() {
  const int64_t pos = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

// A zero count never reaches Read, so the buffer pointer of an empty container will do. When a
// short read raises, the bytes that did arrive are consumed and the position stays behind them.
void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EStreamError(kReadError);
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EStreamError(kWriteError);
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    // Size puts the position back at 0, where the line above left it, so the loop starts at the
    // first byte. An empty source leaves count at 0 and copies nothing.
    count = source.Size();
  }
  constexpr int64_t kChunk = 64 * 1024;
  // The buffer never exceeds one chunk: 100000 bytes go as 65536 and then 34464. If the source
  // runs short, ReadBuffer raises while the earlier chunks are already written to this stream.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min(count, kChunk)));
  int64_t left = count;
  while (left > 0) {
    const int64_t n = std::min(left, kChunk);
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}

// Values are assembled byte by byte so the layout is little-endian on every
// machine and never depends on a struct's memory image.
uint64_t TStream::ReadLE(int bytes) {
  // Eight bytes is the widest value; callers must pass a width from 1 to 8.
  uint8_t b[8];
  ReadBuffer(b, bytes);
  uint64_t v = 0;
  // Runs from the last byte, the most significant, to the first: the bytes 34 12 give 0x12 and
  // then 0x1234.
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | b[i];
  return v;
}

void TStream::WriteLE(uint64_t value, int bytes) {
  uint8_t b[8];
  // Takes the lowest eight bits first, the mirror of ReadLE: 0x1234 in two bytes becomes 34 12.
  for (int i = 0; i < bytes; ++i)
    b[i] = static_cast<uint8_t>(value >> (8 * i));
  WriteBuffer(b, bytes);
}

uint8_t TStream::ReadByte() {
  return static_cast<uint8_t>(ReadLE(1));
}
int16_t TStream::ReadInt16() {
  // Narrowing to the unsigned type of the same width first keeps just the bits read; the signed
  // cast then restores the sign, so FF FF gives 65535 and then -1.
  return static_cast<int16_t>(static_cast<uint16_t>(ReadLE(2)));
}
int32_t TStream::ReadInt32() {
  return static_cast<int32_t>(static_cast<uint32_t>(ReadLE(4)));
}
int64_t TStream::ReadInt64() {
  return static_cast<int64_t>(ReadLE(8));
}
float TStream::ReadSingle() {
  // Reinterprets the four bytes as a float without converting the number, so WriteSingle and
  // ReadSingle preserve the bit pattern.
  return std::bit_cast<float>(static_cast<uint32_t>(ReadLE(4)));
}
double TStream::ReadDouble() {
  return std::bit_cast<double>(ReadLE(8));
}

std::string TStream::ReadChars(int64_t count) {
  std::string s;
  if (count <= 0) return s;
  // Grow with what actually arrives, so a corrupt length cannot make us
  // allocate far more than the stream holds.
  constexpr int64_t kChunk = 64 * 1024;
  while (count > 0) {
    const int64_t n = std::min(count, kChunk);
    const size_t old = s.size();
    // The text is at most one chunk longer than the bytes received so far. A short read raises
    // from ReadBuffer, and the partial text is lost with the exception.
    s.resize(old + static_cast<size_t>(n));
    ReadBuffer(s.data() + old, n);
    count -= n;
  }
  return s;
}

void TStream::WriteByte(uint8_t value) {
  WriteLE(value, 1);
}
void TStream::WriteInt16(int16_t value) {
  WriteLE(static_cast<uint16_t>(value), 2);
}
void TStream::WriteInt32(int32_t value) {
  WriteLE(static_cast<uint32_t>(value), 4);
}
void TStream::WriteInt64(int64_t value) {
  WriteLE(static_cast<uint64_t>(value), 8);
}
void TStream::WriteSingle(float value) {
  WriteLE(std::bit_cast<uint32_t>(value), 4);
}
void TStream::WriteDouble(double value) {
  WriteLE(std::bit_cast<uint64_t>(value), 8);
}
void TStream::WriteText(std::string_view text) {
  WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// ---------------------------------------------------------------- memory

TMemoryStream::TMemoryStream(std::string_view contents) : data_(contents.begin(), contents.end()) {}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  const int64_t size = Size();
  // Seek may have put the position beyond the end, so this test also keeps size - pos_ below from
  // going negative.
  if (count <= 0 || pos_ >= size) return 0;
  const int64_t n = std::min(count, size - pos_);
  std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // Overwrites what lies under the position and grows only for the rest: with 10 bytes and
  // position 8, writing 5 gives end 13, replacing two bytes and adding three.
  const int64_t end = pos_ + count;
  if (end > Size()) data_.resize(static_cast<size_t>(end));
  std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
  pos_ = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_ : Size();
  const int64_t pos = base + offset;
  if (pos < 0) throw EStreamError(kSeekError);
  pos_ = pos;  // beyond the end is allowed; a write there fills the gap with zeros
  return pos_;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) throw EStreamError(kSizeError);
  data_.resize(static_cast<size_t>(newSize));
  // Shrinking pulls the position back to the new end. Growing leaves it alone and fills the new
  // bytes with zeros.
  if (pos_ > newSize) pos_ = newSize;
}

void TMemoryStream::Clear() {
  data_.clear();
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  const int64_t size = source.Size();
  // Reads into a separate buffer first, so a failed read leaves the old contents intact, and data_
  // is replaced only after everything has arrived.
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  source.ReadBuffer(bytes.data(), size);
  data_ = std::move(bytes);
  pos_ = 0;
}

void TMemoryStream::SaveToStream(TStream& dest) const {
  dest.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

// ---------------------------------------------------------------- file

namespace {
std::string ErrnoText(int err) {
  return std::generic_category().message(err);
}
}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : fileName_(fileName) {
  // O_CLOEXEC keeps the descriptor from leaking into programs this process starts with exec.
  int flags = O_CLOEXEC;
  switch (mode) {
    case fmCreate:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case fmOpenRead:
      flags |= O_RDONLY;
      break;
    case fmOpenWrite:
      flags |= O_WRONLY;
      break;
    case fmOpenReadWrite:
      flags |= O_RDWR;
      break;
  }
  do {
    fd_ = ::open(fileName.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  // A file made beside others in a shared folder is theirs to write too.
  if (fd_ >= 0 && mode == fmCreate) (void)platform::GiveFileRights(fd_, fileName);
  if (fd_ < 0) {
    // Saved at once, because building the message below may itself change errno. The rights call
    // above runs only after a successful open, so this is still the error of open.
    const int err = errno;
    if (mode == fmCreate)
      throw EFCreateError(Format("Kan bestand '%s' niet aanmaken. %s", fileName, ErrnoText(err)));
    throw EFOpenError(Format("Kan bestand '%s' niet openen. %s", fileName, ErrnoText(err)));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {
// Repeats a read or write until count bytes are done, the file ends or it
// fails; interrupted calls are retried.
template <class Byte, class Op>
int64_t TransferAll(Byte* p, int64_t count, Op op) {
  int64_t done = 0;
  while (done < count) {
    const ssize_t n = op(p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the end of the file and a negative value an error; both just end the loop. Asked
    // for 10 bytes with 6 left, the result is 6, which ReadBuffer turns into an exception.
    if (n <= 0) break;
    done += n;
  }
  return done;
}
}  // namespace

int64_t TFileStream::Read(void* buffer, int64_t count) {
  return TransferAll(static_cast<uint8_t*>(buffer), count,
                     [this](uint8_t* p, size_t n) { return ::read(fd_, p, n); });
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  return TransferAll(static_cast<const uint8_t*>(buffer), count,
                     [this](const uint8_t* p, size_t n) { return ::write(fd_, p, n); });
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (pos < 0) throw EStreamError(kSeekError);
  return pos;
}

void TFileStream::SetSize(int64_t newSize) {
  // The sign is tested first, so ftruncate is not called with a negative size.
  if (newSize < 0 || ::ftruncate(fd_, static_cast<off_t>(newSize)) != 0)
    throw EStreamError(kSizeError);
  // ftruncate does not move the file offset, so a position past the new end is pulled back here,
  // as TMemoryStream does.
  if (Position() > newSize) Seek(newSize, soBeginning);
}
