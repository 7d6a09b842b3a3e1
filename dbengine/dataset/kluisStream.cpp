// The stream interface's shared routines and the byte stream.
#include "dbengine/dataset/kluisStream.h"

#include <algorithm>
#include <cstring>

#include "kluis/kluisError.h"

// Builds size, read-all, write-all and copy from the virtual Read, Write and Seek, and implements
// those three over a string. The copying routines start at the current position and work in parts.
// A short write, or a source that ends too early in a copy, raises EDatabaseError.
int64_t TKluisStream::Size() {
  const int64_t here = Position();
  const int64_t end = Seek(0, TKluisSeekOrigin::End);
  Seek(here, TKluisSeekOrigin::Beginning);
  return end;
}

std::string TKluisStream::ReadAll() {
  std::string out;
  char chunk[8192];
  for (;;) {
    const int32_t n = Read(chunk, sizeof chunk);
    if (n <= 0) break;
    out.append(chunk, size_t(n));
  }
  return out;
}

void TKluisStream::WriteAll(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // Parts of at most 1 GiB fit the 32-bit count of Write.
    const int32_t part = static_cast<int32_t>(std::min<size_t>(text.size() - done, 1u << 30));
    if (Write(text.data() + done, part) != part) throw EDatabaseError("Stream write error");
    done += size_t(part);
  }
}

int64_t TKluisStream::CopyFrom(TKluisStream& source, int64_t count) {
  // A count of 0 rewinds the source; any other count starts at its present position.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  int64_t done = 0;
  char chunk[8192];
  while (done < count) {
    const int32_t want = static_cast<int32_t>(std::min<int64_t>(count - done, sizeof chunk));
    const int32_t n = source.Read(chunk, want);
    if (n <= 0) throw EDatabaseError("Stream read error");
    if (Write(chunk, n) != n) throw EDatabaseError("Stream write error");
    done += n;
  }
  return done;
}

int32_t TKluisBytesStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || position_ >= int64_t(bytes_.size())) return 0;
  const size_t n = std::min<size_t>(size_t(count), bytes_.size() - size_t(position_));
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += int64_t(n);
  return static_cast<int32_t>(n);
}

int32_t TKluisBytesStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  // After a seek past the end the gap is filled with zeros: 4 bytes written at position 10 of a
  // 6-byte string make 14 bytes.
  const size_t end = size_t(position_) + size_t(count);
  if (end > bytes_.size()) bytes_.resize(end, '\0');
  std::memcpy(bytes_.data() + position_, buffer, size_t(count));
  position_ = int64_t(end);
  return count;
}

int64_t TKluisBytesStream::Seek(int64_t offset, TKluisSeekOrigin origin) {
  const int64_t base = origin == TKluisSeekOrigin::Beginning ? 0
                       : origin == TKluisSeekOrigin::Current ? position_
                                                             : int64_t(bytes_.size());
  // Positions below 0 become 0; there is no upper limit, and Read returns 0 past the end.
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}
