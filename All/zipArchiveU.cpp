// Zip archives of folder trees: every file below a root is opened relative to
// a descriptor of its folder with O_NOFOLLOW on each component, so neither a
// link in the tree nor one swapped in while the work runs leads outside it.
#include "All/zipArchiveU.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "All/zylFormat.h"
#include "platform/folderRights.h"
#include "platform/removeTree.h"

namespace zipArchive {
namespace {

// The unit's messages.
constexpr const char* kCannotRead = "Kan %s niet lezen";
constexpr const char* kCannotWrite = "Kan %s niet schrijven";
constexpr const char* kDamaged = "Het zipbestand %s is beschadigd";
constexpr const char* kVerifyFailed = "Controle van het zipbestand %s mislukt bij %s";
constexpr const char* kUnsafeName = "Het zipbestand %s bevat een ongeldige naam: %s";
constexpr const char* kThroughLink = "Het pad %s loopt via een koppeling of is geen map";
constexpr const char* kCrcError = "CRC-fout in %s bij %s";
constexpr const char* kCancelled = "Afgebroken";

constexpr std::size_t kBufferSize = 64 * 1024;

// A descriptor closed with its owner.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.release();
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

std::vector<std::string> SplitName(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty() && part != ".") parts.push_back(part);
  return parts;
}

// The folder below root that the first `count` parts name, opened without
// following a link; created (with the rights of the folder it is made in)
// when asked.
Fd OpenFolderBelow(int rootFd, const std::vector<std::string>& parts, std::size_t count,
                   bool create) {
  Fd current(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0));
  for (std::size_t i = 0; i < count && current.ok(); ++i) {
    int next =
        ::openat(current.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && create) {
      if (::mkdirat(current.get(), parts[i].c_str(), 0777) == 0) {
        (void)platform::GiveRightsAt(current.get(), parts[i]);
        next = ::openat(current.get(), parts[i].c_str(),
                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      } else if (errno == EEXIST) {
        next = ::openat(current.get(), parts[i].c_str(),
                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      }
    }
    current.reset(next);
  }
  return current;
}

Fd OpenRoot(const std::string& root) {
  return Fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void Walk(int dirFd, const std::string& prefix, const std::string& skip,
          std::vector<TreeEntry>& entries) {
  int listFd = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return;
  }
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (prefix.empty() && name == skip) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  std::vector<std::string> folders;
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      TreeEntry entry;
      entry.name = prefix + name;
      entry.size = static_cast<std::uint64_t>(st.st_size);
      entry.device = st.st_dev;
      entry.inode = st.st_ino;
      entries.push_back(entry);
    } else if (S_ISDIR(st.st_mode)) {
      folders.push_back(name);
    }
  }
  // Files of a folder first, then each subfolder with its contents.
  for (const std::string& name : folders) {
    Fd sub(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!sub.ok()) continue;
    TreeEntry entry;
    entry.name = prefix + name + "/";
    entry.folder = true;
    entries.push_back(entry);
    Walk(sub.get(), entry.name, skip, entries);
  }
}

bool IsStoreOnly(const std::string& name, const std::vector<std::string>& masks) {
  std::string file = name.substr(name.find_last_of('/') + 1);
  return std::any_of(masks.begin(), masks.end(), [&](const std::string& mask) {
    return ::fnmatch(mask.c_str(), file.c_str(), FNM_CASEFOLD) == 0;
  });
}

zip_fileinfo InfoFor(std::time_t when) {
  zip_fileinfo info{};
  std::tm local{};
  ::localtime_r(&when, &local);
  info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  return info;
}

// minizip opens files by name; the temporary archive is opened once,
// exclusively, and handed to it as a descriptor instead.
voidpf OpenByDescriptor(voidpf opaque, const void* /*name*/, int /*mode*/) {
  int fd = ::fcntl(*static_cast<int*>(opaque), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "w+b");
  if (file == nullptr) ::close(fd);
  return file;
}

// Copies one entry of an open archive into the new one without unpacking it.
bool CopyRawEntry(unzFile from, zipFile to, const std::string& name) {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(from, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  int method = 0, level = 0;
  if (unzOpenCurrentFile2(from, &method, &level, 1) != UNZ_OK) return false;
  zip_fileinfo zi{};
  zi.dosDate = info.dosDate;
  zi.external_fa = info.external_fa;
  bool ok = zipOpenNewFileInZip2_64(to, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, method,
                                    level, 1, info.uncompressed_size >= 0xffffffffu) == ZIP_OK;
  std::vector<char> buffer(kBufferSize);
  while (ok) {
    int n = unzReadCurrentFile(from, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) ok = false;
    if (n <= 0) break;
    ok = zipWriteInFileInZip(to, buffer.data(), static_cast<unsigned>(n)) == ZIP_OK;
  }
  unzCloseCurrentFile(from);
  if (zipCloseFileInZipRaw64(to, info.uncompressed_size, info.crc) != ZIP_OK) ok = false;
  return ok;
}

// The traditional zip encryption (a password, three keys, a 12-byte
// header). Done here in full: the system's zip library writes entries no
// reader accepts and reads none.
class TZipCrypto {
 public:
  explicit TZipCrypto(const std::string& password) {
    for (unsigned char c : password)
      Update(c);
  }
  std::uint8_t Encode(std::uint8_t plain) {
    const std::uint8_t cipher = plain ^ KeyByte();
    Update(plain);
    return cipher;
  }
  std::uint8_t Decode(std::uint8_t cipher) {
    const std::uint8_t plain = cipher ^ KeyByte();
    Update(plain);
    return plain;
  }

 private:
  std::uint8_t KeyByte() const {
    const std::uint32_t t = (keys_[2] & 0xffff) | 2;
    return static_cast<std::uint8_t>((t * (t ^ 1)) >> 8);
  }
  static std::uint32_t Crc(std::uint32_t crc, std::uint8_t b) {
    return static_cast<std::uint32_t>(::get_crc_table()[(crc ^ b) & 0xff]) ^ (crc >> 8);
  }
  void Update(std::uint8_t c) {
    keys_[0] = Crc(keys_[0], c);
    keys_[1] = (keys_[1] + (keys_[0] & 0xff)) * 134775813u + 1;
    keys_[2] = Crc(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
  }
  std::uint32_t keys_[3] = {305419896u, 591751049u, 878082192u};
};

// Writes an open file as an encrypted entry: its CRC first (the header
// carries it), then the data deflated (or stored) and encrypted, as a raw
// entry with the encryption flag.
bool AddEncryptedFile(int fileFd, const zip_fileinfo& info, bool stored, const std::string& name,
                      zipFile zip, const WriteOptions& options, std::uint64_t& size,
                      std::uint32_t& crcOut) {
  std::vector<char> buffer(kBufferSize);
  uLong crc = ::crc32(0, nullptr, 0);
  size = 0;
  for (;;) {
    ssize_t n = ::read(fileFd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(n));
    size += static_cast<std::uint64_t>(n);
  }
  if (::lseek(fileFd, 0, SEEK_SET) != 0) return false;
  crcOut = static_cast<std::uint32_t>(crc);
  const int method = stored ? 0 : Z_DEFLATED;
  if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                              stored ? 0 : options.level, 1, -MAX_WBITS, DEF_MEM_LEVEL,
                              Z_DEFAULT_STRATEGY, nullptr, 0, 0, 1 /* encrypted */,
                              size >= 0xffffffffu) != ZIP_OK)
    return false;
  TZipCrypto keys(options.password);
  std::vector<std::uint8_t> out;
  std::random_device random;
  for (int i = 0; i < 10; ++i)
    out.push_back(keys.Encode(static_cast<std::uint8_t>(random())));
  out.push_back(keys.Encode(static_cast<std::uint8_t>(crcOut >> 16)));
  out.push_back(keys.Encode(static_cast<std::uint8_t>(crcOut >> 24)));
  bool ok = zipWriteInFileInZip(zip, out.data(), static_cast<unsigned>(out.size())) == ZIP_OK;
  z_stream zs{};
  if (!stored && ::deflateInit2(&zs, options.level, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY) != Z_OK)
    ok = false;
  std::vector<std::uint8_t> packed(kBufferSize);
  auto emit = [&](const std::uint8_t* data, std::size_t length) {
    out.assign(data, data + length);
    for (std::uint8_t& b : out)
      b = keys.Encode(b);
    return length == 0 ||
           zipWriteInFileInZip(zip, out.data(), static_cast<unsigned>(out.size())) == ZIP_OK;
  };
  bool finished = false;
  while (ok && !finished) {
    ssize_t n = ::read(fileFd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (stored) {
      ok = emit(reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(n));
      finished = n == 0;
      continue;
    }
    zs.next_in = reinterpret_cast<Bytef*>(buffer.data());
    zs.avail_in = static_cast<uInt>(n);
    const int flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
    int r = Z_OK;
    do {
      zs.next_out = packed.data();
      zs.avail_out = static_cast<uInt>(packed.size());
      r = ::deflate(&zs, flush);
      ok = ok && r != Z_STREAM_ERROR && emit(packed.data(), packed.size() - zs.avail_out);
    } while (ok && zs.avail_out == 0);
    finished = r == Z_STREAM_END;
  }
  if (!stored) ::deflateEnd(&zs);
  if (zipCloseFileInZipRaw64(zip, size, crc) != ZIP_OK) ok = false;
  return ok;
}

// Reads the current entry raw, decrypts and (when deflated) inflates it,
// answering its size and CRC; false when it cannot be read.
bool ReadEncryptedEntry(unzFile unz, const std::string& password, std::uint64_t& size, uLong& crc) {
  int method = 0, level = 0;
  if (unzOpenCurrentFile2(unz, &method, &level, 1) != UNZ_OK) return false;
  std::vector<char> buffer(kBufferSize);
  std::vector<std::uint8_t> plain;
  TZipCrypto keys(password);
  std::size_t header = 12;
  crc = ::crc32(0, nullptr, 0);
  size = 0;
  z_stream zs{};
  bool ok = method == 0 || (method == Z_DEFLATED && ::inflateInit2(&zs, -MAX_WBITS) == Z_OK);
  int r = Z_OK;
  while (ok) {
    int n = unzReadCurrentFile(unz, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) ok = false;
    if (n <= 0) break;
    plain.clear();
    for (int i = 0; i < n; ++i) {
      const std::uint8_t b =
          keys.Decode(static_cast<std::uint8_t>(buffer[static_cast<std::size_t>(i)]));
      if (header > 0)
        --header;
      else
        plain.push_back(b);
    }
    if (method == 0) {
      crc = ::crc32(crc, plain.data(), static_cast<uInt>(plain.size()));
      size += plain.size();
      continue;
    }
    zs.next_in = plain.data();
    zs.avail_in = static_cast<uInt>(plain.size());
    std::vector<char> unpacked(kBufferSize);
    while (ok && zs.avail_in > 0 && r != Z_STREAM_END) {
      zs.next_out = reinterpret_cast<Bytef*>(unpacked.data());
      zs.avail_out = static_cast<uInt>(unpacked.size());
      r = ::inflate(&zs, Z_NO_FLUSH);
      if (r != Z_OK && r != Z_STREAM_END) ok = false;
      const std::size_t produced = unpacked.size() - zs.avail_out;
      crc = ::crc32(crc, reinterpret_cast<const Bytef*>(unpacked.data()),
                    static_cast<uInt>(produced));
      size += produced;
    }
  }
  if (method == Z_DEFLATED) {
    ::inflateEnd(&zs);
    ok = ok && r == Z_STREAM_END;
  }
  unzCloseCurrentFile(unz);
  return ok && header == 0;
}

// Adds an open file under the entry name and notes its size and CRC.
bool AddOpenFile(int fileFd, const struct stat& st, const std::string& entryName, zipFile zip,
                 const WriteOptions& options, std::uint64_t& size, std::uint32_t& crcOut) {
  bool stored = IsStoreOnly(entryName, options.storeOnlyMasks);
  zip_fileinfo info = InfoFor(st.st_mtime);
  if (!options.password.empty())
    return AddEncryptedFile(fileFd, info, stored, entryName, zip, options, size, crcOut);
  if (zipOpenNewFileInZip64(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            stored ? 0 : Z_DEFLATED, stored ? 0 : options.level,
                            static_cast<std::uint64_t>(st.st_size) >= 0xffffffffu) != ZIP_OK)
    return false;
  std::vector<char> buffer(kBufferSize);
  uLong crc = ::crc32(0, nullptr, 0);
  size = 0;
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fileFd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(n));
    size += static_cast<std::uint64_t>(n);
    if (zipWriteInFileInZip(zip, buffer.data(), static_cast<unsigned>(n)) != ZIP_OK) {
      ok = false;
      break;
    }
  }
  if (zipCloseFileInZip(zip) != ZIP_OK) ok = false;
  crcOut = static_cast<std::uint32_t>(crc);
  return ok;
}

// Adds one file of the tree, read below root without following a link, and
// notes its CRC.
bool AddFile(int rootFd, TreeEntry& entry, zipFile zip, const WriteOptions& options) {
  std::vector<std::string> parts = SplitName(entry.name);
  if (parts.empty()) return false;
  Fd folder = OpenFolderBelow(rootFd, parts, parts.size() - 1, false);
  if (!folder.ok()) return false;
  Fd file(::openat(folder.get(), parts.back().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!file.ok() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  entry.device = st.st_dev;
  entry.inode = st.st_ino;
  return AddOpenFile(file.get(), st, entry.name, zip, options, entry.size, entry.crc);
}

// Reads the current entry's data (decrypting it when it is encrypted),
// answering its size and CRC.
bool ReadEntryData(unzFile unz, const unz_file_info64& info, const std::string& password,
                   std::vector<char>& buffer, std::uint64_t& size, uLong& crc) {
  if ((info.flag & 1) != 0) return ReadEncryptedEntry(unz, password, size, crc);
  if (unzOpenCurrentFile(unz) != UNZ_OK) return false;
  bool ok = true;
  for (;;) {
    int n = unzReadCurrentFile(unz, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) ok = false;
    if (n <= 0) break;
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(n));
    size += static_cast<std::uint64_t>(n);
  }
  return unzCloseCurrentFile(unz) == UNZ_OK && ok;
}

// Reads every entry of archive back, checking its data against its CRC, and
// compares name, size and CRC with what was written.
bool Verify(const std::string& archive, const std::map<std::string, EntryInfo>& expected,
            const std::string& password, std::string& failedAt) {
  unzFile unz = unzOpen64(archive.c_str());
  if (unz == nullptr) return false;
  std::set<std::string> seen;
  bool ok = true;
  std::vector<char> buffer(kBufferSize);
  for (int r = unzGoToFirstFile(unz); ok && r == UNZ_OK; r = unzGoToNextFile(unz)) {
    char name[1024];
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      ok = false;
      break;
    }
    failedAt = name;
    auto it = expected.find(name);
    if (it == expected.end() || !seen.insert(name).second) {
      ok = false;
      break;
    }
    uLong crc = ::crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    if (!ReadEntryData(unz, info, password, buffer, size, crc)) {
      ok = false;
      break;
    }
    if (size != it->second.size || crc != it->second.crc || info.crc != it->second.crc ||
        info.uncompressed_size != it->second.size)
      ok = false;
  }
  unzClose(unz);
  if (ok && seen.size() != expected.size()) {
    failedAt.clear();
    ok = false;
  }
  return ok;
}

// The archive opened for reading; nil, with error telling a missing file
// from a damaged one, when it cannot be.
unzFile OpenForReading(const std::string& archive, std::string& error) {
  unzFile unz = unzOpen64(archive.c_str());
  if (unz == nullptr)
    error = Format(::access(archive.c_str(), F_OK) == 0 ? kDamaged : kCannotRead, archive);
  return unz;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The archive being written: a temporary file beside its target (or in the
// folder asked for), made exclusively and handed to minizip by descriptor;
// verified, flushed and moved into place, or removed.
class TTempArchive {
 public:
  bool Open(const std::string& archive, const WriteOptions& options, std::string& error) {
    archive_ = archive;
    password_ = options.password;
    const std::string& tempFolder = options.tempFolder;
    std::string folder = tempFolder.empty() ? FolderOf(archive) : tempFolder;
    temp_ = folder + "/." + archive.substr(archive.find_last_of('/') + 1) + ".XXXXXX";
    fd_.reset(::mkostemp(temp_.data(), O_CLOEXEC));
    if (!fd_.ok()) {
      error = Format(kCannotWrite, temp_);
      temp_.clear();
      return false;
    }
    // An archive in a shared folder (a project's, a backup) is the group's
    // as its folder is.
    (void)platform::GiveFileRights(fd_.get(), platform::RightsAt(archive).file, FolderOf(archive));
    descriptor_ = fd_.get();
    fill_fopen64_filefunc(&io_);
    io_.zopen64_file = OpenByDescriptor;
    io_.opaque = &descriptor_;
    return true;
  }
  ~TTempArchive() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }
  zipFile Create() { return zipOpen2_64(temp_.c_str(), APPEND_STATUS_CREATE, nullptr, &io_); }

  // Checks what was written against expected and puts the archive in place:
  // replacing a file of that name, or (replace false) only when there is
  // none. On failure the temporary file goes and error says why.
  bool Finish(bool ok, const std::map<std::string, EntryInfo>& expected, bool replace,
              std::string failedAt, std::string& error) {
    if (ok && !Verify(temp_, expected, password_, failedAt)) {
      error = Format(kVerifyFailed, archive_, failedAt);
      return false;
    }
    if (ok) {
      // A hard link fails when the name exists: an archive is never overwritten.
      const bool placed =
          ::fsync(fd_.get()) == 0 && (replace ? ::rename(temp_.c_str(), archive_.c_str())
                                              : ::link(temp_.c_str(), archive_.c_str())) == 0;
      if (!placed) {
        failedAt = archive_;
        ok = false;
      }
    }
    if (!ok) {
      error = Format(kCannotWrite, failedAt.empty() ? archive_ : failedAt);
      return false;
    }
    if (!replace) ::unlink(temp_.c_str());
    temp_.clear();
    return true;
  }

 private:
  std::string archive_, temp_, password_;
  Fd fd_;
  int descriptor_ = -1;
  zlib_filefunc64_def io_{};
};

}  // namespace

bool CheckArchive(const std::string& archive, const std::string& password, std::string& error) {
  unzFile unz = OpenForReading(archive, error);
  if (unz == nullptr) return false;
  std::vector<char> buffer(kBufferSize);
  int r = unzGoToFirstFile(unz);
  for (; r == UNZ_OK; r = unzGoToNextFile(unz)) {
    char name[1024] = "";
    unz_file_info64 info{};
    uLong crc = ::crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    if (unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        !ReadEntryData(unz, info, password, buffer, size, crc) || crc != info.crc ||
        size != info.uncompressed_size) {
      error = Format(kCrcError, archive, name);
      unzClose(unz);
      return false;
    }
  }
  unzClose(unz);
  if (r != UNZ_END_OF_LIST_OF_FILE) {
    error = Format(kDamaged, archive);
    return false;
  }
  return true;
}

bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive
  if (name.find('\0') != std::string::npos) return false;
  std::string part;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (part == "..") return false;
      part.clear();
    } else {
      part += name[i];
    }
  }
  return !SplitName(name).empty();
}

bool CollectTree(const std::string& root, const std::string& skipTopLevel,
                 std::vector<TreeEntry>& entries, std::string& error) {
  Fd rootFd = OpenRoot(root);
  if (!rootFd.ok()) {
    error = Format(kCannotRead, root);
    return false;
  }
  Walk(rootFd.get(), "", skipTopLevel, entries);
  return true;
}

bool List(const std::string& archive, std::vector<EntryInfo>& entries, std::string& error) {
  unzFile unz = OpenForReading(archive, error);
  if (unz == nullptr) return false;
  int r = unzGoToFirstFile(unz);
  for (; r == UNZ_OK; r = unzGoToNextFile(unz)) {
    char name[1024];
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      r = UNZ_BADZIPFILE;
      break;
    }
    entries.push_back({name, info.uncompressed_size, static_cast<std::uint32_t>(info.crc),
                       info.compression_method == 0});
  }
  unzClose(unz);
  if (r != UNZ_END_OF_LIST_OF_FILE) {
    error = Format(kDamaged, archive);
    return false;
  }
  return true;
}

bool WriteVerified(const std::string& root, std::vector<TreeEntry>& entries,
                   const std::string& archive, const WriteOptions& options, std::string& error) {
  Fd rootFd = OpenRoot(root);
  if (!rootFd.ok()) {
    error = Format(kCannotRead, root);
    return false;
  }
  TTempArchive temp;
  if (!temp.Open(archive, options, error)) return false;
  std::map<std::string, EntryInfo> expected;
  bool ok = true;
  std::string failedAt;
  zipFile zip = temp.Create();
  if (zip == nullptr) ok = false;
  for (TreeEntry& entry : entries) {
    if (!ok) break;
    failedAt = entry.name;
    if (entry.folder) {
      zip_fileinfo info = InfoFor(std::time(nullptr));
      ok = zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0,
                                 0, 0) == ZIP_OK &&
           zipCloseFileInZip(zip) == ZIP_OK;
      entry.size = 0;
      entry.crc = 0;
    } else {
      ok = AddFile(rootFd.get(), entry, zip, options);
    }
    expected[entry.name] = {entry.name, entry.size, entry.crc, false};
  }
  // An archive that is there already keeps what is not written anew.
  if (ok && ::access(archive.c_str(), F_OK) == 0) {
    unzFile old = unzOpen64(archive.c_str());
    if (old == nullptr) ok = false;
    for (int r = old ? unzGoToFirstFile(old) : UNZ_END_OF_LIST_OF_FILE; ok && r == UNZ_OK;
         r = unzGoToNextFile(old)) {
      char name[1024];
      unz_file_info64 info{};
      failedAt = archive;
      if (unzGetCurrentFileInfo64(old, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
          UNZ_OK) {
        ok = false;
        break;
      }
      if (expected.count(name)) continue;
      ok = CopyRawEntry(old, zip, name);
      expected[name] = {name, info.uncompressed_size, static_cast<std::uint32_t>(info.crc), false};
    }
    if (old) unzClose(old);
  }
  if (zip != nullptr && zipClose(zip, nullptr) != ZIP_OK) ok = false;
  return temp.Finish(ok, expected, true, failedAt, error);
}

bool WriteFilesVerified(const std::vector<SourceFile>& files, const std::string& archive,
                        const WriteOptions& options, std::string& error,
                        const std::function<bool(std::size_t index)>& beforeFile) {
  TTempArchive temp;
  if (!temp.Open(archive, options, error)) return false;
  std::map<std::string, EntryInfo> expected;
  bool ok = true;
  std::string failedAt;
  zipFile zip = temp.Create();
  if (zip == nullptr) ok = false;
  for (std::size_t i = 0; ok && i < files.size(); ++i) {
    const SourceFile& file = files[i];
    failedAt = file.path;
    if (beforeFile && !beforeFile(i)) {
      if (zip != nullptr) zipClose(zip, nullptr);
      error = kCancelled;
      return false;
    }
    Fd fd(::open(file.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !IsSafeEntryName(file.entry) || expected.count(file.entry)) {
      ok = false;
      break;
    }
    EntryInfo info{file.entry, 0, 0, false};
    ok = AddOpenFile(fd.get(), st, file.entry, zip, options, info.size, info.crc);
    expected[file.entry] = info;
  }
  if (ok) failedAt.clear();
  if (zip != nullptr && zipClose(zip, nullptr) != ZIP_OK && ok) {
    ok = false;
    failedAt.clear();
  }
  if (!ok && !failedAt.empty()) {
    error = Format(kCannotRead, failedAt);  // the file that failed; the temporary goes
    return false;
  }
  return temp.Finish(ok, expected, false, std::string(), error);
}

std::size_t RemoveZipped(const std::string& root, const std::vector<TreeEntry>& entries,
                         const std::vector<std::string>& keep) {
  Fd rootFd = OpenRoot(root);
  if (!rootFd.ok()) return 0;
  std::size_t removed = 0;
  std::vector<const TreeEntry*> folders;
  for (const TreeEntry& entry : entries) {
    if (entry.folder) {
      folders.push_back(&entry);
      continue;
    }
    if (std::find(keep.begin(), keep.end(), entry.name) != keep.end()) continue;
    std::vector<std::string> parts = SplitName(entry.name);
    if (parts.empty()) continue;
    Fd folder = OpenFolderBelow(rootFd.get(), parts, parts.size() - 1, false);
    struct stat st {};
    if (!folder.ok() ||
        ::fstatat(folder.get(), parts.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_dev != entry.device || st.st_ino != entry.inode)
      continue;
    if (::unlinkat(folder.get(), parts.back().c_str(), 0) == 0) ++removed;
  }
  // Deepest first; a folder that still holds something stays.
  std::sort(folders.begin(), folders.end(),
            [](const TreeEntry* a, const TreeEntry* b) { return a->name > b->name; });
  for (const TreeEntry* entry : folders) {
    std::vector<std::string> parts = SplitName(entry->name);
    if (parts.empty()) continue;
    Fd folder = OpenFolderBelow(rootFd.get(), parts, parts.size() - 1, false);
    if (folder.ok()) ::unlinkat(folder.get(), parts.back().c_str(), AT_REMOVEDIR);
  }
  return removed;
}

namespace {

// The unpacking's messages beside the unit's own.
constexpr const char* kLinkEntry =
    "Het zipbestand %s bevat een koppeling of een bijzonder bestand: %s";
constexpr const char* kEncryptedEntry = "Het zipbestand %s bevat een versleuteld bestand: %s";
constexpr const char* kDoubleEntry = "Het zipbestand %s bevat %s twee keer";
constexpr const char* kFileAndFolder = "Het zipbestand %s bevat %s als bestand en als map";
constexpr const char* kTooLarge = "Het zipbestand %s past uitgepakt niet in de vrije ruimte van %s";
constexpr const char* kFolderInTheWay = "Op de plaats van %s staat een map";

// One entry of the central directory, the archive's own account of what it
// holds: every unpacked file must match it.
struct TCentralEntry {
  std::string name;  // as stored
  std::string path;  // its components joined by "/"
  bool folder = false;
  std::uint64_t size = 0;
};

// Reads the central directory and checks every entry before anything is
// written: a safe name, no link or special file, no encryption, a method
// this reader knows, no name twice, no name that is a file and a folder.
bool ReadCentral(const std::string& archive, std::vector<TCentralEntry>& entries,
                 std::string& error) {
  unzFile unz = OpenForReading(archive, error);
  if (unz == nullptr) return false;
  int r = unzGoToFirstFile(unz);
  for (; r == UNZ_OK; r = unzGoToNextFile(unz)) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    std::string name(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(unz, &info, name.data(), static_cast<uLong>(name.size()), nullptr,
                                0, nullptr, 0) != UNZ_OK)
      break;
    // Unix and macOS makers keep the file type in the high half of the
    // external attributes; a link unpacked as a file or followed is refused.
    const unsigned host = static_cast<unsigned>(info.version >> 8);
    const unsigned type = static_cast<unsigned>(info.external_fa >> 16) & S_IFMT;
    const char* refusal = nullptr;
    if (!IsSafeEntryName(name))
      refusal = kUnsafeName;
    else if ((host == 3 || host == 19) && type != 0 && type != S_IFREG && type != S_IFDIR)
      refusal = kLinkEntry;
    else if ((info.flag & 1) != 0)
      refusal = kEncryptedEntry;
    if (refusal != nullptr) {
      error = Format(refusal, archive, name);
      unzClose(unz);
      return false;
    }
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) break;
    TCentralEntry entry;
    entry.name = name;
    entry.folder =
        name.back() == '/' || name.back() == '\\' || ((host == 3 || host == 19) && type == S_IFDIR);
    for (const std::string& part : SplitName(name))
      entry.path += (entry.path.empty() ? "" : "/") + part;
    entry.size = info.uncompressed_size;
    entries.push_back(std::move(entry));
  }
  unzClose(unz);
  if (r != UNZ_END_OF_LIST_OF_FILE) {
    error = Format(kDamaged, archive);
    return false;
  }
  return true;
}

// The folders above path ("a/b/c" gives "a" and "a/b").
std::vector<std::string> FoldersAbove(const std::string& path) {
  std::vector<std::string> folders;
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    folders.push_back(path.substr(0, slash));
  return folders;
}

// A name that is a file and also a folder (of an entry or above one), or a
// file named twice: what would make unpacking depend on the order.
bool CheckFilesAndFolders(const std::vector<std::pair<std::string, bool>>& paths,
                          std::string& clash, bool& twice) {
  std::set<std::string> files, folders;
  for (const auto& [path, folder] : paths) {
    for (const std::string& above : FoldersAbove(path))
      folders.insert(above);
    if (folder) {
      folders.insert(path);
    } else if (!files.insert(path).second) {
      clash = path;
      twice = true;
      return false;
    }
  }
  for (const std::string& file : files) {
    if (folders.count(file)) {
      clash = file;
      twice = false;
      return false;
    }
  }
  return true;
}

// One destination of an unpack: its folder, what goes there, and the staging
// folder beside it on the same file system.
struct TDestination {
  std::string path;
  Fd fd;
  dev_t device = 0;
  ino_t inode = 0;
  std::map<std::string, std::size_t> files;  // path below it -> entry
  std::set<std::string> folders;
  std::string stagingPath;
  Fd staging;
};

// A file put in place, and what it replaced, so that a failure further on
// can put everything back.
struct TPlaced {
  std::size_t destination;
  std::string path;
  std::string old;  // name in the staging folder of the file it replaced; empty: none
};

std::string LastPart(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

// The folder above path below root (root itself for a top-level name),
// opened without following a link; missing folders are made and noted.
Fd OpenParent(int rootFd, const std::string& path, std::vector<std::string>* created) {
  Fd current(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0));
  for (const std::string& above : FoldersAbove(path)) {
    if (!current.ok()) break;
    const std::string part = LastPart(above);
    int next =
        ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && created != nullptr &&
        ::mkdirat(current.get(), part.c_str(), 0777) == 0) {
      (void)platform::GiveRightsAt(current.get(), part);
      created->push_back(above);
      next = ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    current.reset(next);
  }
  return current;
}

// What is at path below root now, a link not followed: 0 when nothing is.
mode_t TypeBelow(int rootFd, const std::string& path) {
  Fd parent = OpenParent(rootFd, path, nullptr);
  struct stat st {};
  if (!parent.ok() ||
      ::fstatat(parent.get(), LastPart(path).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return 0;
  return st.st_mode & S_IFMT;
}

// The folders on the way to each path must be folders (or not there yet),
// never a link or a file; a file may replace a file or a link, never a folder.
bool CheckOnDisk(const TDestination& d, std::string& error) {
  auto wayIsClear = [&](const std::string& path) {
    for (const std::string& above : FoldersAbove(path)) {
      const mode_t type = TypeBelow(d.fd.get(), above);
      if (type == 0) return true;
      if (type != S_IFDIR) {
        error = Format(kThroughLink, d.path + "/" + above);
        return false;
      }
    }
    return true;
  };
  for (const std::string& folder : d.folders) {
    if (!wayIsClear(folder)) return false;
    const mode_t type = TypeBelow(d.fd.get(), folder);
    if (type != 0 && type != S_IFDIR) {
      error = Format(kThroughLink, d.path + "/" + folder);
      return false;
    }
  }
  for (const auto& [path, entry] : d.files) {
    if (!wayIsClear(path)) return false;
    if (TypeBelow(d.fd.get(), path) == S_IFDIR) {
      error = Format(kFolderInTheWay, d.path + "/" + path);
      return false;
    }
  }
  return true;
}

constexpr const char* kStagingSuffix = ".uitpakken-XXXXXX";

// Removes the staging folders that an unpack into the same destination left
// when it was killed: what they hold is in the archive again, or was
// replaced by what is in place now.
void RemoveStaleStaging(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> stale;
  if (DIR* dir = ::opendir(folder.c_str())) {
    const std::size_t length = prefix.size() + std::strlen(kStagingSuffix);
    while (dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      struct stat st {};
      if (name.size() == length && name.compare(0, prefix.size(), prefix) == 0 &&
          name.compare(prefix.size(), 11, std::string(kStagingSuffix, 11)) == 0 &&
          ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISDIR(st.st_mode))
        stale.push_back(folder + "/" + name);
    }
    ::closedir(dir);
  }
  for (const std::string& path : stale) {
    std::error_code ec;
    platform::RemoveTree(path, ec);
  }
}

// A staging folder beside the destination (mode 0700), on its file system
// so that files move into place by rename; inside it when the folder beside
// cannot be made there.
bool MakeStaging(TDestination& d, std::string& error) {
  const std::string parent = FolderOf(d.path);
  const std::string besidePrefix = "." + LastPart(d.path);
  RemoveStaleStaging(parent, besidePrefix);
  RemoveStaleStaging(d.path, "");
  std::vector<std::string> candidates = {parent + "/" + besidePrefix + kStagingSuffix,
                                         d.path + "/" + kStagingSuffix};
  if (parent == d.path) candidates.erase(candidates.begin());  // the root folder
  for (std::string& pattern : candidates) {
    if (::mkdtemp(pattern.data()) == nullptr) continue;
    Fd fd(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.ok() && ::fstat(fd.get(), &st) == 0 && st.st_dev == d.device) {
      d.stagingPath = pattern;
      d.staging = std::move(fd);
      return true;
    }
    fd.reset();
    ::rmdir(pattern.c_str());
  }
  error = Format(kCannotWrite, d.path);
  return false;
}

// Removes the staging folder and what is left in it (files only: the
// unpacked files not placed and the files they replaced).
void RemoveStaging(TDestination& d) {
  if (!d.staging.ok()) return;
  int listFd = ::fcntl(d.staging.get(), F_DUPFD_CLOEXEC, 0);
  if (DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
        names.push_back(e->d_name);
    ::closedir(dir);
    for (const std::string& name : names)
      ::unlinkat(d.staging.get(), name.c_str(), 0);
  } else if (listFd >= 0) {
    ::close(listFd);
  }
  d.staging.reset();
  ::rmdir(d.stagingPath.c_str());
}

bool WriteAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    ssize_t n = ::write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

// Unpacks the current entry into a new file of the staging folder and
// checks it against the central directory: its size and its CRC.
bool Stage(unzFile unz, const TCentralEntry& entry, int stagingFd, const std::string& name,
           const std::string& archive, std::vector<char>& buffer, std::string& error) {
  Fd out(::openat(stagingFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666));
  if (!out.ok()) {
    error = Format(kCannotWrite, entry.name);
    return false;
  }
  if (unzOpenCurrentFile(unz) != UNZ_OK) {
    error = Format(kDamaged, archive);
    return false;
  }
  std::uint64_t size = 0;
  bool ok = true;
  for (;;) {
    int n = unzReadCurrentFile(unz, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) {
      error = Format(kCrcError, archive, entry.name);
      ok = false;
    }
    if (n <= 0) break;
    size += static_cast<std::uint64_t>(n);
    if (!WriteAll(out.get(), buffer.data(), static_cast<std::size_t>(n))) {
      error = Format(kCannotWrite, entry.name);
      ok = false;
      break;
    }
  }
  const int closed = unzCloseCurrentFile(unz);
  if (ok && (closed != UNZ_OK || size != entry.size)) {
    error = Format(kCrcError, archive, entry.name);
    ok = false;
  }
  if (ok && ::fsync(out.get()) != 0) {
    error = Format(kCannotWrite, entry.name);
    ok = false;
  }
  return ok;
}

// Puts back what placing did, last first: each replaced file returns to its
// name, each new file goes, and the folders that were made go when empty.
void Undo(std::vector<TDestination>& destinations, const std::vector<TPlaced>& placed,
          const std::vector<std::pair<std::size_t, std::string>>& createdFolders) {
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    TDestination& d = destinations[it->destination];
    Fd parent = OpenParent(d.fd.get(), it->path, nullptr);
    if (!parent.ok()) continue;
    const std::string name = LastPart(it->path);
    if (!it->old.empty())
      ::renameat(d.staging.get(), it->old.c_str(), parent.get(), name.c_str());
    else
      ::unlinkat(parent.get(), name.c_str(), 0);
  }
  for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it) {
    TDestination& d = destinations[it->first];
    Fd parent = OpenParent(d.fd.get(), it->second, nullptr);
    if (parent.ok()) ::unlinkat(parent.get(), LastPart(it->second).c_str(), AT_REMOVEDIR);
  }
}

// Moves every staged file into place, keeping what each replaces in the
// staging folder; on the first failure everything placed goes back.
bool Place(std::vector<TDestination>& destinations,
           const std::vector<std::vector<std::string>>& stagedNames, std::string& error) {
  std::vector<TPlaced> placed;
  std::vector<std::pair<std::size_t, std::string>> createdFolders;
  std::size_t oldCount = 0;
  bool ok = true;
  for (std::size_t i = 0; ok && i < destinations.size(); ++i) {
    TDestination& d = destinations[i];
    auto noteCreated = [&](std::vector<std::string>& created) {
      for (std::string& folder : created)
        createdFolders.emplace_back(i, std::move(folder));
      created.clear();
    };
    std::vector<std::string> created;
    for (const std::string& folder : d.folders) {
      Fd parent = OpenParent(d.fd.get(), folder, &created);
      const std::string name = LastPart(folder);
      if (parent.ok() && ::mkdirat(parent.get(), name.c_str(), 0777) == 0) {
        (void)platform::GiveRightsAt(parent.get(), name);
        created.push_back(folder);
      }
      struct stat st {};
      noteCreated(created);
      if (!parent.ok() || ::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISDIR(st.st_mode)) {
        error = Format(kThroughLink, d.path + "/" + folder);
        ok = false;
        break;
      }
    }
    std::size_t k = 0;
    for (auto it = d.files.begin(); ok && it != d.files.end(); ++it, ++k) {
      const std::string& path = it->first;
      Fd parent = OpenParent(d.fd.get(), path, &created);
      noteCreated(created);
      const std::string name = LastPart(path);
      TPlaced step{i, path, {}};
      struct stat st {};
      if (parent.ok() && ::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        step.old = "oud-" + std::to_string(oldCount++);
        if (S_ISDIR(st.st_mode) ||
            ::renameat(parent.get(), name.c_str(), d.staging.get(), step.old.c_str()) != 0) {
          error = Format(S_ISDIR(st.st_mode) ? kFolderInTheWay : kCannotWrite, d.path + "/" + path);
          ok = false;
          break;
        }
      }
      if (!parent.ok() ||
          ::renameat(d.staging.get(), stagedNames[i][k].c_str(), parent.get(), name.c_str()) != 0) {
        if (!step.old.empty())
          ::renameat(d.staging.get(), step.old.c_str(), parent.get(), name.c_str());
        error = Format(kCannotWrite, d.path + "/" + path);
        ok = false;
        break;
      }
      // Unpacked in the private staging folder: it takes the rights of the
      // folder it is placed in.
      (void)platform::GiveRightsAt(parent.get(), name);
      placed.push_back(std::move(step));
    }
  }
  if (!ok) Undo(destinations, placed, createdFolders);
  return ok;
}

}  // namespace

bool UnzipParts(const std::string& archive, const std::vector<UnzipPart>& parts,
                std::string& error) {
  // 1. The archive's own account, checked whole.
  std::vector<TCentralEntry> entries;
  if (!ReadCentral(archive, entries, error)) return false;
  std::vector<std::pair<std::string, bool>> paths;
  for (const TCentralEntry& entry : entries)
    paths.emplace_back(entry.path, entry.folder);
  std::string clash;
  bool twice = false;
  if (!CheckFilesAndFolders(paths, clash, twice)) {
    error = Format(twice ? kDoubleEntry : kFileAndFolder, archive, clash);
    return false;
  }

  // 2. What goes where; two parts into one folder count as one destination,
  // a later part's file winning over an earlier one's of the same name.
  std::vector<TDestination> destinations;
  for (const UnzipPart& part : parts) {
    Fd fd = OpenRoot(part.destination);
    struct stat st {};
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0) {
      error = Format(kCannotWrite, part.destination);
      return false;
    }
    auto same = std::find_if(destinations.begin(), destinations.end(), [&](const TDestination& d) {
      return d.device == st.st_dev && d.inode == st.st_ino;
    });
    if (same == destinations.end()) {
      TDestination d;
      d.path = part.destination;
      while (d.path.size() > 1 && d.path.back() == '/')
        d.path.pop_back();
      d.fd = std::move(fd);
      d.device = st.st_dev;
      d.inode = st.st_ino;
      destinations.push_back(std::move(d));
      same = destinations.end() - 1;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const TCentralEntry& entry = entries[i];
      std::string path = entry.path;
      if (!part.prefix.empty()) {
        if (path.compare(0, part.prefix.size() + 1, part.prefix + "/") != 0) continue;
        path.erase(0, part.prefix.size() + 1);
        if (!part.recurse && path.find('/') != std::string::npos) continue;
      }
      if (part.accept && !part.accept(path + (entry.folder ? "/" : ""))) continue;
      if (entry.folder)
        same->folders.insert(path);
      else
        same->files[path] = i;
    }
  }
  std::map<dev_t, std::uint64_t> needed;
  for (TDestination& d : destinations) {
    paths.clear();
    for (const std::string& folder : d.folders)
      paths.emplace_back(folder, true);
    for (const auto& [path, entry] : d.files)
      paths.emplace_back(path, false);
    if (!CheckFilesAndFolders(paths, clash, twice)) {
      error = Format(kFileAndFolder, archive, clash);
      return false;
    }
    if (!CheckOnDisk(d, error)) return false;
    std::uint64_t& sum = needed[d.device];
    for (const auto& [path, entry] : d.files)
      sum = entries[entry].size > UINT64_MAX - sum ? UINT64_MAX : sum + entries[entry].size;
    struct statvfs fs {};
    if (sum > 0 && ::fstatvfs(d.fd.get(), &fs) == 0 &&
        sum / std::max<std::uint64_t>(fs.f_frsize, 1) >= fs.f_bavail) {
      error = Format(kTooLarge, archive, d.path);
      return false;
    }
  }

  // 3. Every file unpacked into the staging folders and checked; only then
  // 4. put in place.
  struct TCleanUp {
    std::vector<TDestination>& destinations;
    ~TCleanUp() {
      for (TDestination& d : destinations)
        RemoveStaging(d);
    }
  } cleanUp{destinations};
  std::vector<std::vector<std::string>> stagedNames(destinations.size());
  std::map<std::size_t, std::vector<std::pair<std::size_t, std::string>>> wanted;  // entry -> where
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    if (!MakeStaging(destinations[i], error)) return false;
    for (const auto& [path, entry] : destinations[i].files) {
      stagedNames[i].push_back(std::to_string(stagedNames[i].size()));
      wanted[entry].emplace_back(i, stagedNames[i].back());
    }
  }
  unzFile unz = unzOpen64(archive.c_str());
  if (unz == nullptr) {
    error = Format(kDamaged, archive);
    return false;
  }
  std::vector<char> buffer(kBufferSize);
  bool ok = true;
  std::size_t index = 0;
  for (int r = unzGoToFirstFile(unz); ok && r == UNZ_OK; r = unzGoToNextFile(unz), ++index) {
    auto it = wanted.find(index);
    if (it == wanted.end()) continue;
    for (const auto& [destination, name] : it->second) {
      ok = index < entries.size() &&
           Stage(unz, entries[index], destinations[destination].staging.get(), name, archive,
                 buffer, error);
      if (!ok) break;
    }
  }
  unzClose(unz);
  if (ok && wanted.lower_bound(index) != wanted.end()) {  // the archive changed meanwhile
    error = Format(kDamaged, archive);
    ok = false;
  }
  return ok && Place(destinations, stagedNames, error);
}

bool UnzipSafe(const std::string& archive, const std::string& destination, std::string& error) {
  return UnzipParts(archive, {{"", true, {}, destination}}, error);
}

bool UnzipPartSafe(const std::string& archive, const std::string& prefix, bool recurse,
                   const std::function<bool(const std::string&)>& accept,
                   const std::string& destination, std::string& error) {
  return UnzipParts(archive, {{prefix, recurse, accept, destination}}, error);
}

}  // namespace zipArchive
