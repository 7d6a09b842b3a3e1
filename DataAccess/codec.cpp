// The BLOB codec on zlib's one-shot deflate and a block-wise inflate.
#include "DataAccess/codec.h"

#include <zlib.h>

#include <vector>

namespace {

constexpr size_t kBlockSize = 8192;

std::string Deflate(std::string_view bytes) {
  // compressBound gives the worst-case length, so one compress2 call has room enough. The variable
  // goes in as the capacity and comes back as the length used, to which the result is cut.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                           reinterpret_cast<const Bytef*>(bytes.data()),
                           static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) throw EStreamError("Fout bij het comprimeren van gegevens");
  out.resize(size);
  return out;
}

std::string Inflate(std::string_view stored) {
  // Zeroed allocator fields make zlib use its own default memory functions.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EStreamError("Fout in gecomprimeerde gegevens");
  // zlib declares its input pointer without const, but inflate only reads through it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
  z.avail_in = static_cast<uInt>(stored.size());
  std::string out;
  std::vector<char> block(kBlockSize);
  int rc = Z_OK;
  // Each round yields at most one block: 20000 decoded bytes come out as 8192, 8192 and 3616.
  while (rc != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    rc = inflate(&z, Z_NO_FLUSH);
    // Errors leave by break instead of a throw, so that inflateEnd below still frees zlib's state.
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    const size_t got = block.size() - z.avail_out;
    out.append(block.data(), got);
    // No progress and no end: the data stops in the middle.
    if (rc == Z_OK && got == 0 && z.avail_in == 0) {
      rc = Z_DATA_ERROR;
      break;
    }
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) throw EStreamError("Fout in gecomprimeerde gegevens");
  return out;
}

std::string ReadRest(TStream& source) {
  const int64_t rest = source.Size() - source.Position();
  std::string bytes(static_cast<size_t>(rest > 0 ? rest : 0), '\0');
  if (!bytes.empty()) source.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

}  // namespace

std::string EncodeBytes(std::string_view bytes, bool compress) {
  // Empty input stays away from zlib, whose stream for no bytes would still hold a header and
  // checksum.
  if (bytes.empty()) return std::string();
  return compress ? Deflate(bytes) : std::string(bytes);
}

std::string DecodeBytes(std::string_view stored, bool decompress) {
  if (stored.empty()) return std::string();
  return decompress ? Inflate(stored) : std::string(stored);
}

void EncodeStream(TStream& source, TStream& dest, bool compress) {
  source.SetPosition(0);
  const std::string encoded = EncodeBytes(ReadRest(source), compress);
  if (!encoded.empty()) dest.WriteBuffer(encoded.data(), static_cast<int64_t>(encoded.size()));
}

void DecodeStream(TStream& source, TStream& dest, bool decompress) {
  const std::string stored = ReadRest(source);
  if (stored.empty()) return;
  // Decoding comes before dest is emptied, so damaged data raises while dest still has its old
  // contents.
  const std::string decoded = DecodeBytes(stored, decompress);
  if (decompress) {
    dest.SetSize(0);
    dest.SetPosition(0);
  }
  if (!decoded.empty()) dest.WriteBuffer(decoded.data(), static_cast<int64_t>(decoded.size()));
}
