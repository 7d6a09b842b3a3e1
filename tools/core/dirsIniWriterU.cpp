// The directory table's line writer and the tools' text helpers.
#include "tools/core/dirsIniWriterU.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "All/zylMoney.h"
#include "All/zylText.h"
#include "platform/replaceFile.h"

namespace tools {
namespace {

// Takes off blanks and tabs only; the "\r" of a line is already removed by LoadTable.
std::string TrimBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The file's line ending, kept when it is written back.
struct TTable {
  TLines lines;
  // One line with "\r\n" is enough to set this, and SaveTable then writes every line that way.
  bool crlf = false;
};

// A missing table is an error, unless missingIsEmpty (see SetDirKindDir).
std::optional<TTable> LoadTable(const std::string& installFolder, std::string& error,
                                bool missingIsEmpty = false) {
  error.clear();
  const std::string name = DirsIniFileName(installFolder);
  std::error_code ec;
  // symlink_status looks at the link itself, so a table that is a link to nothing does not count
  // as missing. It goes on to the error below instead of being taken for an empty table.
  if (missingIsEmpty && !std::filesystem::exists(std::filesystem::symlink_status(name, ec)))
    return TTable{};
  if (!std::filesystem::is_regular_file(name)) {
    error = "Kan bestand " + name + " niet vinden";
    return std::nullopt;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    error = "Fout: kan " + name + " niet lezen";
    return std::nullopt;
  }
  TTable table;
  std::string line;
  // The file is opened as binary, so the "\r" is still there to be seen. A last line without an
  // ending is read as well and gets one when the table is saved.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      table.crlf = true;
    }
    table.lines.push_back(line);
  }
  if (in.bad()) {
    error = "Fout: kan " + name + " niet lezen";
    return std::nullopt;
  }
  return table;
}

// Sets error only on failure and does not clear it; LoadTable has done that before. The new text
// takes the table's place at Commit, not while it is being written.
void SaveTable(const std::string& installFolder, const TTable& table, std::string& error) {
  std::string text;
  for (const std::string& line : table.lines)
    text += line + (table.crlf ? "\r\n" : "\n");
  try {
    platform::TReplacingFile file(DirsIniFileName(installFolder));
    file.Write(text);
    file.Commit();
  } catch (const std::exception& e) {
    error = e.what();
  }
}

// The form for comparing folders: "a\b" and "a/b" both become "a/b/". An empty text becomes "/"
// and so equals the root.
std::string WithSlash(std::string folder) {
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::optional<TLines> LoadDirsIniLines(const std::string& installFolder, std::string& error) {
  std::optional<TTable> table = LoadTable(installFolder, error);
  if (!table) return std::nullopt;
  return std::move(table->lines);
}

// rest keeps its old value when the prefix is not there.
bool CutPrefix(const std::string& text, const std::string& prefix, std::string& rest) {
  if (!StartsWith(prefix, text)) return false;
  rest = text.substr(prefix.size());
  return true;
}

// The first line with the key decides, whether commented out or not; index stays -1 when there is
// none. ";; key = /x" is found as a commented line, because blanks and all leading semicolons are
// taken off before the key is compared.
void FindDirKindLine(const TLines& lines, int kind, int& index, bool& commentedOut) {
  index = -1;
  commentedOut = false;
  const std::string key = DirKindKey(kind);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (StartsWith("[dirs]", lines[i])) continue;
    std::string rest = TrimBlanks(lines[i]);
    const bool commented = !rest.empty() && rest[0] == ';';
    // For a line of only semicolons the search gives npos and the erase clears the whole text;
    // without a "=" the line is then passed over.
    rest.erase(0, rest.find_first_not_of(';'));
    rest = TrimBlanks(rest);
    size_t eq = rest.find('=');
    if (eq == std::string::npos) continue;
    if (TrimBlanks(rest.substr(0, eq)) == key) {
      index = static_cast<int>(i);
      commentedOut = commented;
      return;
    }
  }
}

void CommentOutDirKindLine(const std::string& installFolder, int kind, std::string& error,
                           bool tableOptional) {
  std::optional<TTable> table = LoadTable(installFolder, error, tableOptional);
  if (!table) return;
  int index;
  bool commentedOut;
  FindDirKindLine(table->lines, kind, index, commentedOut);
  // Returning before SaveTable also means that a missing optional table is not created just to say
  // that a kind has its default.
  if (index < 0 || commentedOut) return;  // no line: the kind has its default already
  // The folder stays readable behind the semicolon, and WriteDirKindLine finds this line again and
  // reuses it.
  table->lines[static_cast<size_t>(index)].insert(0, ";");
  SaveTable(installFolder, *table, error);
}

void WriteDirKindLine(const std::string& installFolder, int kind, const std::string& folder,
                      std::string& error, bool tableOptional) {
  std::optional<TTable> table = LoadTable(installFolder, error, tableOptional);
  if (!table) return;
  const std::string line = DirKindKey(kind) + "=" + folder;
  int index;
  bool commentedOut;
  FindDirKindLine(table->lines, kind, index, commentedOut);
  if (index >= 0) {
    // Replaces the whole line, so one that was commented out becomes active again in its old
    // place.
    table->lines[static_cast<size_t>(index)] = line;
  } else {
    auto section = std::find_if(table->lines.begin(), table->lines.end(),
                                [](const std::string& l) { return StartsWith("[dirs]", l); });
    // An empty or missing optional table also ends up here and gets its first two lines.
    if (section == table->lines.end()) {
      table->lines.push_back("[dirs]");
      table->lines.push_back(line);
    } else {
      // Directly below the heading, so the line falls within [dirs] even when other sections
      // follow.
      table->lines.insert(section + 1, line);
    }
  }
  SaveTable(installFolder, *table, error);
}

// Checks the folder before the table is read, so a refused folder changes nothing. A folder equal
// to the kind's default is not written; its line is commented out instead.
void SetDirKindDir(const std::string& installFolder, int kind, const std::string& folder,
                   std::string& error, bool tableOptional) {
  error.clear();
  if (!IsAbsolutePath(folder)) {
    error = folder + " moet een absolute directory zijn";
    return;
  }
  if (!std::filesystem::is_directory(folder)) {
    error = folder + " bestaat niet";
    return;
  }
  TDirArray defaults;
  DefaultDirs(installFolder, defaults);
  if (SameDir(folder, defaults[static_cast<size_t>(kind)]))
    CommentOutDirKindLine(installFolder, kind, error, tableOptional);
  else
    WriteDirKindLine(installFolder, kind, folder, error, tableOptional);
}

// Compares text only: slashes and a trailing one make no difference, but case does, and links or
// ".." are not resolved.
bool SameDir(const std::string& a, const std::string& b) {
  return WithSlash(a) == WithSlash(b);
}

// Only the kinds in kDirKinds count; a difference elsewhere in the arrays goes unnoticed.
bool SameDirArrays(const TDirArray& a, const TDirArray& b) {
  for (int kind : kDirKinds)
    if (!SameDir(a[static_cast<size_t>(kind)], b[static_cast<size_t>(kind)])) return false;
  return true;
}

// The prefix comes first and the text second, the other way round from CutPrefix. An empty prefix
// fits every text.
bool StartsWith(const std::string& prefix, const std::string& text) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Adds in 64 bits, so "2147483647" gives "2147483648" instead of overflowing an int.
std::string IncIntText(const std::string& text) {
  return std::to_string(int64_t{StrToInt(text)} + 1);
}

// Has no lower bound: "0" gives "-1". It subtracts in 64 bits for the same reason as IncIntText.
std::string DecIntText(const std::string& text) {
  return std::to_string(int64_t{StrToInt(text)} - 1);
}

}  // namespace tools
