// Zip archives of folder trees on minizip: writing that is verified before the
// archive takes its place, listing, and unpacking that never writes outside
// its destination. Below the data layer, so the companion tools link it too.
// Thread-safe: every call works on its own files and descriptors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zipArchive {

// One entry of an archive. Folder entries end in "/".
struct EntryInfo {
  std::string name;
  std::uint64_t size = 0;  // uncompressed
  std::uint32_t crc = 0;
  bool stored = false;  // no compression
};

// A file or folder found below a root folder, by its path relative to the
// root ("/" between components; folders end in "/").
struct TreeEntry {
  std::string name;
  bool folder = false;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;                // filled in while zipping
  std::uint64_t device = 0, inode = 0;  // what was zipped, checked again before deleting
};

struct WriteOptions {
  // File-name masks ("*.jpg") whose files are stored without compression;
  // compared without regard to case.
  std::vector<std::string> storeOnlyMasks;
  int level = 6;  // deflate level 1..9 for the other files
  // Where the archive is written under a temporary name before it is moved
  // into place (the same file system as the archive's own folder). Empty: the
  // archive's folder. Must lie outside the tree being zipped.
  std::string tempFolder;
  // The traditional zip password every file written is encrypted with
  // (empty: none); the read-back check decrypts with it.
  std::string password;
};

// Every file and folder below root, depth-first, sorted by name within a
// folder. Symbolic links and special files are neither followed nor listed.
// `skipTopLevel` names an entry directly in root that is left out (the
// archive itself). Answers false with error when root cannot be read.
bool CollectTree(const std::string& root, const std::string& skipTopLevel,
                 std::vector<TreeEntry>& entries, std::string& error);

// Zips the entries of root (as CollectTree gives them) into archive: written
// under a temporary name in options.tempFolder, read back and checked (every
// entry present with its size and CRC), then renamed to archive. An archive
// that exists already keeps its entries that are not written anew. Files are
// opened below root without following a link. On failure nothing but the
// temporary file was written, and it is removed; error says why.
bool WriteVerified(const std::string& root, std::vector<TreeEntry>& entries,
                   const std::string& archive, const WriteOptions& options, std::string& error);

// A file zipped from anywhere under an entry name of its own.
struct SourceFile {
  std::string path;   // opened without following a link as its last part
  std::string entry;  // relative, "/" between components
};

// Zips the files into a new archive: written under a temporary name in
// options.tempFolder, read back and checked, then put in place only when no
// file of that name exists (never overwriting). beforeFile runs before each
// file with its index; answering false cancels ("Afgebroken"). A file that
// cannot be read, is no regular file or has an unsafe or doubled entry name
// fails the archive ("Kan %s niet lezen" with its path). On failure nothing
// but the removed temporary file was written.
bool WriteFilesVerified(const std::vector<SourceFile>& files, const std::string& archive,
                        const WriteOptions& options, std::string& error,
                        const std::function<bool(std::size_t index)>& beforeFile = {});

// The entries of an archive, in their order, with sizes and CRCs from the
// central directory. Answers false with error for a missing or damaged file.
bool List(const std::string& archive, std::vector<EntryInfo>& entries, std::string& error);

// Removes the regular files of entries below root that are still the files
// that were zipped (same device and inode), then the folders of entries that
// are left empty, deepest first. Never follows a link, never removes anything
// named in `keep`. Answers the number of files removed.
std::size_t RemoveZipped(const std::string& root, const std::vector<TreeEntry>& entries,
                         const std::vector<std::string>& keep);

// One part of an archive and the folder it is unpacked into.
struct UnzipPart {
  // The top folder of the part's entries ("prefix/..." or "prefix\\..."),
  // stripped from their names; empty: every entry, as it is named.
  std::string prefix;
  bool recurse = true;  // also the entries in subfolders of the part
  // Takes an entry by its stripped name (folders end in "/"); empty: all.
  std::function<bool(const std::string&)> accept;
  std::string destination;  // an existing folder
};

// Unpacks the parts of archive, all or nothing. Before anything is written
// the whole central directory is checked: every name relative (no drive, no
// ".." component), no link or special file, no encrypted entry, no name
// twice, no name that is both a file and a folder; then what goes into each
// destination: no folder on the way that is a link or a file, no folder where
// a file goes, room for it all on the disk. Every file is then unpacked into
// a staging folder beside its destination (on the same file system) and
// checked against the central directory's size and CRC; only when all are
// there do they move into place by rename, each replacing a file or link of
// its name (never writing through it). A failure while moving puts back what
// was moved. So a refused or failed unpack leaves every destination as it
// was. Answers false with error, naming the archive and the entry or path.
bool UnzipParts(const std::string& archive, const std::vector<UnzipPart>& parts,
                std::string& error);

// UnzipParts with one part: the whole archive below destination.
bool UnzipSafe(const std::string& archive, const std::string& destination, std::string& error);

// UnzipParts with one part: below `prefix`, the prefix stripped.
bool UnzipPartSafe(const std::string& archive, const std::string& prefix, bool recurse,
                   const std::function<bool(const std::string&)>& accept,
                   const std::string& destination, std::string& error);

// Reads every entry back (decrypted with the password when it is
// encrypted) and checks its data against its size and CRC. Answers false
// with error for a missing, damaged or wrongly decrypted archive.
bool CheckArchive(const std::string& archive, const std::string& password, std::string& error);

// Whether name is an entry name UnzipSafe accepts (relative, no "..", no drive).
bool IsSafeEntryName(const std::string& name);

}  // namespace zipArchive
