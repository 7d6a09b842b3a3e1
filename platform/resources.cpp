// The resource table and an in-memory zip entry reader over minizip.
#include "platform/resources.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace platform {
namespace {

// Keeps a map from numbers to byte views behind a mutex, and unpacks single zip entries from
// memory. The map holds views only, so the registered bytes must outlive their use. ReadZipEntry
// gives minizip a set of callbacks over a MemoryFile on its own stack, walks the archive's entries
// comparing normalised names, and unpacks the first match. It touches neither the map nor the
// mutex.
std::mutex& ResourceMutex() {
  static std::mutex m;
  return m;
}
// Built on first use, so registrars that run during static initialisation find it ready whatever
// their order.
std::map<int, std::string_view>& Resources() {
  static std::map<int, std::string_view> r;
  return r;
}

// minizip reads through these callbacks from one block of memory.
struct MemoryFile {
  std::string_view data;
  uint64_t pos = 0;
};

// Hands the opaque pointer back as the stream, which is how the other callbacks receive the
// MemoryFile; the file name is ignored.
voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int) {
  return opaque;
}

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* f = static_cast<MemoryFile*>(stream);
  // Reads stop at the end of the block: with 100 bytes, pos 90 and size 20, left is 10 and 10 are
  // copied.
  uint64_t left = f->pos < f->data.size() ? f->data.size() - f->pos : 0;
  uLong n = static_cast<uLong>(std::min<uint64_t>(size, left));
  if (n) std::memcpy(buf, f->data.data() + f->pos, n);
  f->pos += n;
  return n;
}

uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) {
  return static_cast<MemoryFile*>(stream)->pos;
}

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemoryFile*>(stream);
  uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                  : origin == ZLIB_FILEFUNC_SEEK_CUR ? f->pos
                                                     : f->data.size();
  // The end itself is a valid position, so a seek to the end followed by MemTell gives the size; a
  // refused seek leaves pos as it was.
  if (base + offset > f->data.size()) return -1;
  f->pos = base + offset;
  return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf) {
  return 0;
}
int ZCALLBACK MemError(voidpf, voidpf) {
  return 0;
}

// Only A to Z are folded, whatever the locale, and other bytes stay: "Docs\Read.TXT" becomes
// "docs/read.txt".
std::string NormalisedName(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
  });
  return name;
}

}  // namespace

void RegisterResource(int number, std::string_view bytes) {
  std::lock_guard<std::mutex> lock(ResourceMutex());
  Resources()[number] = bytes;
}

std::optional<std::string_view> FindResource(int number) {
  std::lock_guard<std::mutex> lock(ResourceMutex());
  auto it = Resources().find(number);
  if (it == Resources().end()) return std::nullopt;
  return it->second;
}

ZipEntryResult ReadZipEntry(std::string_view archive, const std::string& entryName,
                            std::string& contents, std::string& error) {
  contents.clear();
  error.clear();
  MemoryFile file{archive, 0};
  zlib_filefunc64_def io{MemOpen, MemRead, MemWrite, MemTell, MemSeek, MemClose, MemError, &file};
  unzFile zip = unzOpen2_64("memory", &io);
  if (!zip) {
    error = "geen zip-archief";
    return ZipEntryResult::BadArchive;
  }
  const std::string wanted = NormalisedName(entryName);
  ZipEntryResult result = ZipEntryResult::NotFound;
  for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
    char name[1024];
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      break;
    if (NormalisedName(name) != wanted) continue;
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
      error = "kan het bestand in het zip-archief niet openen";
      result = ZipEntryResult::BadArchive;
      break;
    }
    char buf[8192];
    int n;
    while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0)
      contents.append(buf, n);
    // Closing checks the CRC of what was read.
    int closed = unzCloseCurrentFile(zip);
    // A negative n is a failed read. The bytes gathered so far are dropped, so the caller gets no
    // part of a damaged entry.
    if (n < 0 || closed != UNZ_OK) {
      contents.clear();
      error = "beschadigd bestand in het zip-archief";
      result = ZipEntryResult::BadArchive;
    } else {
      result = ZipEntryResult::Found;
    }
    break;
  }
  unzClose(zip);
  return result;
}

}  // namespace platform
