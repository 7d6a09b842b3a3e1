// Breadth-first scan of a folder tree into the walker's elements.
#include "All/FileTreeCreater.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "All/fileWalker.h"
#include "All/zylText.h"
#include "platform/utf8.h"

namespace {

// Walks a folder tree with a queue that grows while it is read, and matches file names against
// wildcard masks. Build puts the root folder in the queue and ScanFolder appends the subfolders it
// finds, so a folder is scanned before the folders inside it. Files that pass the mask go into
// their folder or to the walker's callback. For matching, name and mask are lower-cased and
// decoded to code points, so "?" takes one code point and not one byte.
std::u32string Chars(const std::string& text) {
  std::string lower = LowerCaseText(text);
  std::u32string out;
  for (size_t pos = 0; pos < lower.size();) {
    const utf8::Decoded c = utf8::Decode(lower, pos);
    out += c.code;
    pos += c.size;
  }
  return out;
}

// One "[...]" set at mask[m] (just after "["); answers whether c is in it and
// moves m past the closing "]". An unclosed "[" is taken as a plain character.
bool MatchSet(const std::u32string& mask, size_t& m, char32_t c, bool& valid) {
  size_t i = m;
  bool negate = i < mask.size() && mask[i] == U'!';
  if (negate) ++i;
  bool in = false;
  bool first = true;
  // The first character is taken even when it is "]": in "[]a]" the set holds "]" and "a".
  while (i < mask.size() && (first || mask[i] != U']')) {
    first = false;
    char32_t lo = mask[i], hi = lo;
    // A "-" right before the closing "]" is a plain character: "[a-]" takes "a" or "-".
    if (i + 2 < mask.size() && mask[i + 1] == U'-' && mask[i + 2] != U']') {
      hi = mask[i + 2];
      i += 2;
    }
    if (c >= lo && c <= hi) in = true;
    ++i;
  }
  valid = i < mask.size();
  if (!valid) return false;
  m = i + 1;
  return in != negate;
}

bool Match(const std::u32string& name, size_t n, const std::u32string& mask, size_t m) {
  while (m < mask.size()) {
    char32_t mc = mask[m];
    if (mc == U'*') {
      while (m < mask.size() && mask[m] == U'*')
        ++m;
      if (m == mask.size()) return true;
      // The rest of the mask is tried at each later place, beginning with an empty run: "a*b" also
      // matches "ab".
      for (size_t k = n; k <= name.size(); ++k)
        if (Match(name, k, mask, m)) return true;
      return false;
    }
    if (n >= name.size()) return false;
    if (mc == U'?') {
      ++m;
    } else if (mc == U'[') {
      size_t after = m + 1;
      bool valid = false;
      bool in = MatchSet(mask, after, name[n], valid);
      if (valid) {
        if (!in) return false;
        m = after;
      } else {
        if (name[n] != U'[') return false;
        ++m;
      }
    } else {
      if (name[n] != mc) return false;
      ++m;
    }
    ++n;
  }
  return n == name.size();
}

}  // namespace

TDateTime LocalDateTime(time_t t) {
  tm local{};
  if (!::localtime_r(&t, &local)) return EmptyDate;
  TDateTime date = 0, time = 0;
  // tm_year counts from 1900 and tm_mon from 0: March 2024 comes in as 124 and 2.
  if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date)) return EmptyDate;
  TryEncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0, time);
  return date + time;
}

bool MatchesFileMask(const std::string& name, const std::string& mask) {
  // As an ordinary mask "*.*" would demand a dot and miss a name like "Makefile".
  if (mask == "*.*" || mask == "*") return true;
  return Match(Chars(name), 0, Chars(mask), 0);
}

void TConcrTreeCreater::Build(TRootDirectory* root, const std::string& pattern) {
  pattern_ = pattern;
  queue_.Clear();
  queue_.Add(root);
  index_ = 0;
  stop_ = false;
  while (index_ < queue_.Count() && !stop_) {
    ScanFolder(queue_[index_]);
    ++index_;
  }
}

void TConcrTreeCreater::ScanFolder(TDirectory* folder) {
  const std::string base = DirWithBackslash(folder->FullPath());
  // (lower-case name, name): readdir has no order; sorted by name without
  // regard to case, so the tree is the same on every file system.
  std::vector<std::pair<std::string, std::string>> names;
  // A folder that cannot be opened yields no names, and the walk goes on.
  if (DIR* d = ::opendir(base.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.emplace_back(LowerCaseText(name), std::move(name));
    }
    ::closedir(d);
  }
  // Names equal but for case are ordered by their own spelling, the second half of the pair.
  std::sort(names.begin(), names.end());
  for (const auto& [lower, name] : names) {
    const std::string full = base + name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0) continue;
    bool link = S_ISLNK(st.st_mode);
    // stat overwrites st, so a link to a file gets the size and time of its target.
    if (link && ::stat(full.c_str(), &st) != 0) continue;  // dangling link
    TSearchRec rec;
    rec.name = name;
    rec.time = LocalDateTime(st.st_mtime);
    rec.size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
    if (name[0] == '.') rec.attributes |= faHidden;
    if (::access(full.c_str(), W_OK) != 0) rec.attributes |= faReadOnly;
    if (S_ISDIR(st.st_mode)) {
      if (link) continue;  // a linked folder could loop back into the tree
      rec.attributes |= faDirectory;
      auto sub = std::make_unique<TDirectory>();
      sub->SetFromSearchRec(rec);
      TDirectory* added = sub.release();
      folder->AddSubDir(added);
      queue_.Add(added);
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;  // devices, pipes and sockets are no files
    // The mask is tested on files only; folders are queued whatever their name, as matching files
    // may lie below.
    if (!MatchesFileMask(name, pattern_)) continue;
    rec.attributes |= faArchive;
    auto file = std::make_unique<TFile>();
    file->SetFromSearchRec(rec);
    if (walker_ && walker_->buildMemTree()) {
      folder->AddFile(file.release());
    } else {
      // The file lives only until the end of this round, so the callback must not keep the
      // pointer.
      file->SetDirectory(folder);
      if (walker_ && walker_->onAddFile) walker_->onAddFile(walker_, file.get());
    }
  }
}
