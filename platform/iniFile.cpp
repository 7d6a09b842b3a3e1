// Reading, editing and atomically rewriting the program's ini files.
#include "platform/iniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "platform/folderRights.h"
#include "platform/osFile.h"
#include "platform/removeTree.h"

namespace fs = std::filesystem;

namespace {

// Cuts every byte up to and including the space, so tabs and control characters too. The cast
// keeps UTF-8 bytes from 0x80 up from turning negative and being cut as blanks.
std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
    --e;
  return s.substr(b, e - b);
}

// Folds A to Z only; accented letters differ by case, so "É" and "é" are two names.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// NUL counts as a break as well. The length 3 is needed because the literal would otherwise end at
// its own NUL.
bool HasLineBreak(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

// The break test looks at the untrimmed name, since Trim would hide a line break at either end. A
// "]" would end the name early on reading: "[a]b]" comes back as "a".
void CheckSectionName(std::string_view section) {
  std::string_view name = Trim(section);
  if (name.empty() || HasLineBreak(section) || name.find(']') != name.npos)
    throw EIniFileError("Ongeldige sectienaam voor een inibestand: '" + std::string(section) + "'");
}

// Refuses what the constructor would read differently: "a=b" would come back as key "a", and a
// leading "[", ";" or "#" would turn the entry into a header or a comment.
void CheckKeyName(std::string_view key) {
  std::string_view name = Trim(key);
  if (name.empty() || HasLineBreak(key) || name.find('=') != name.npos || name[0] == '[' ||
      name[0] == ';' || name[0] == '#')
    throw EIniFileError("Ongeldige sleutel voor een inibestand: '" + std::string(key) + "'");
}

// The value as it stands in the file: quoted when reading it back would
// otherwise lose outer blanks or outer quotes.
std::string EncodeValue(std::string_view key, std::string_view value) {
  if (HasLineBreak(value))
    throw EIniFileError("De waarde van " + std::string(key) +
                        " mag in een inibestand geen regeleinde bevatten");
  // Outer quotes need a second pair because DecodeValue takes one off: "x" with its quotes is
  // stored as ""x"" and comes back as "x" with its quotes. A lone quote character is too short to
  // be stripped and is stored as it is.
  bool quote =
      !value.empty() && (Trim(value).size() != value.size() ||
                         (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
  return quote ? "\"" + std::string(value) + "\"" : std::string(value);
}

// Blanks outside the quotes go, blanks inside stay; at most one pair of quotes is removed.
std::string DecodeValue(std::string_view raw) {
  raw = Trim(raw);
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
    raw = raw.substr(1, raw.size() - 2);
  return std::string(raw);
}

// Call it before anything else that may change errno.
std::string ErrnoText() {
  return std::strerror(errno);
}

// The whole text as a number; false for an empty text or anything left over.
template <class T>
bool ParseWhole(std::string_view text, bool allowPlus, T& value) {
  // std::from_chars does not accept a leading plus, so it is taken off here when the caller allows
  // one.
  if (allowPlus && !text.empty() && text[0] == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters and overflow both fail: "12x" leaves text over, and 3000000000 does not
  // fit an int, so the reader answers its default.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Names as first written, each once without regard to case; the names seen
// are kept folded in a hash set, so a file of many sections or keys is read
// in one pass.
class TNamesOnce {
 public:
  void Add(const std::string& name) {
    std::string folded(Trim(name));
    for (char& c : folded)
      c = LowerAscii(c);
    // insert tells whether the folded name is new; only then is the spelling kept, so "Main"
    // followed by "MAIN" gives just "Main".
    if (seen_.insert(std::move(folded)).second) names_.push_back(name);
  }
  // Moves the list out, so call it once, at the end.
  std::vector<std::string> Take() { return std::move(names_); }

 private:
  std::unordered_set<std::string> seen_;
  std::vector<std::string> names_;
};

}  // namespace

// Splits the file into lines and classifies each one, keeping the original text beside the parsed
// name so that Save can write untouched lines back as they were.
TIniFile::TIniFile(fs::path fileName) : fileName_(std::move(fileName)) {
  std::error_code ec;
  fs::file_status status = fs::status(fileName_, ec);
  if (status.type() == fs::file_type::not_found) return;
  std::ifstream in;
  // A directory is never opened, so the is_open test below reports it as unreadable.
  if (!fs::is_directory(status)) in.open(fileName_, std::ios::binary);
  std::string contents;
  if (in) contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad())
    throw EIniFileError("Kan inibestand " + fileName_.string() + " niet lezen");

  std::string_view rest(contents);
  // Taken off so that it does not become part of the first line; Save puts it back.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") {
    byteOrderMark_ = true;
    rest.remove_prefix(3);
  }
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    // The last line may lack a line end; the rest is then used up.
    rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
    if (!text.empty() && text.back() == '\r') {
      // The first line decides for the whole file: Save gives every line that same line end, also
      // in a file that mixed them.
      if (lines_.empty()) crlf_ = true;
      text.remove_suffix(1);
    }
    Line line{std::string(text), LineKind::Other, {}};
    std::string_view t = Trim(text);
    if (!t.empty() && t[0] == '[') {
      size_t close = t.find(']');
      // Text after the "]" is ignored for the name but stays in the line. A "[" without "]" leaves
      // the line as Other, even when it holds a "=".
      if (close != t.npos) {
        line.kind = LineKind::Section;
        line.name = Trim(t.substr(1, close - 1));
      }
    } else if (!t.empty() && t[0] != ';' && t[0] != '#') {
      size_t eq = t.find('=');
      if (eq != t.npos && !Trim(t.substr(0, eq)).empty()) {
        line.kind = LineKind::Entry;
        line.name = Trim(t.substr(0, eq));
      }
    }
    lines_.push_back(std::move(line));
  }
}

int TIniFile::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, section))
      return static_cast<int>(i);
  return -1;
}

// inSection is decided anew at each header, which is what joins the entries of a section that
// occurs twice. Entries before the first header belong to no section and are never found.
int TIniFile::FindEntry(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == LineKind::Section)
      inSection = SameName(line.name, section);
    else if (inSection && line.kind == LineKind::Entry && SameName(line.name, key))
      return static_cast<int>(i);
  }
  return -1;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  int i = FindEntry(section, key);
  if (i < 0) return std::string(defaultValue);
  const std::string& text = lines_[i].text;
  // An Entry line has a "=" by construction, and the first one separates: "a=b=c" has the value
  // "b=c".
  return DecodeValue(std::string_view(text).substr(text.find('=') + 1));
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  int value = 0;
  // A missing key reads as an empty text, which does not parse, so it ends at the default too.
  return ParseWhole(ReadString(section, key, ""), true, value) ? value : defaultValue;
}

// Words go first, then numbers: "Ja" is true, "2" is true, "0" is false. A plus sign is not
// accepted here, so "+1" gives the default.
bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  std::string text = ReadString(section, key, "");
  for (std::string_view yes : {"true", "yes", "ja"})
    if (SameName(text, yes)) return true;
  for (std::string_view no : {"false", "no", "nee"})
    if (SameName(text, no)) return false;
  long long value = 0;
  return ParseWhole(text, false, value) ? value != 0 : defaultValue;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key,
                           double defaultValue) const {
  std::string text = ReadString(section, key, "");
  // A comma is taken as the decimal sign only when there is no point: "1,5" becomes 1.5, while
  // "1.234,5" keeps its comma, fails to parse and gives the default.
  if (text.find('.') == text.npos) {
    size_t comma = text.find(',');
    if (comma != text.npos) text[comma] = '.';
  }
  double value = 0;
  // from_chars also reads "inf" and "nan"; these give the default.
  return ParseWhole(text, true, value) && std::isfinite(value) ? value : defaultValue;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindEntry(section, key) >= 0;
}

std::vector<std::string> TIniFile::ReadSections() const {
  TNamesOnce names;
  for (const Line& line : lines_)
    if (line.kind == LineKind::Section) names.Add(line.name);
  return names.Take();
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  TNamesOnce keys;
  bool inSection = false;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::Section) {
      inSection = SameName(line.name, section);
    } else if (inSection && line.kind == LineKind::Entry) {
      keys.Add(line.name);
    }
  }
  return keys.Take();
}

// All checks, including EncodeValue's, come before the first change to lines_, so a refused name
// or value leaves the object as it was.
void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  CheckSectionName(section);
  CheckKeyName(key);
  std::string name(Trim(key));
  Line entry{name + "=" + EncodeValue(name, value), LineKind::Entry, name};

  int found = FindEntry(section, key);
  if (found >= 0) {
    // Compares the whole line, so an equal value costs no disk write, but "Key = 1" is still
    // rewritten as "Key=1".
    if (lines_[found].text == entry.text) return;
    lines_[found] = std::move(entry);
    Save();
    return;
  }
  // A new key goes behind the last non-blank line of the section's first
  // occurrence, so blank lines between sections stay where they were.
  const int header = FindSection(section);
  if (header < 0) {
    std::string sectionName(Trim(section));
    lines_.push_back({"[" + sectionName + "]", LineKind::Section, sectionName});
    lines_.push_back(std::move(entry));
  } else {
    // With the header at 3, entries at 4 and 5, a blank line at 6 and the next header at 7, at
    // moves from 4 to 5 to 6 and the new line lands before the blank one. In an empty section it
    // comes right behind the header.
    size_t at = header + 1;
    for (size_t i = at; i < lines_.size() && lines_[i].kind != LineKind::Section; ++i)
      if (!Trim(lines_[i].text).empty()) at = i + 1;
    lines_.insert(lines_.begin() + at, std::move(entry));
  }
  Save();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// to_chars writes the shortest text that reads back as the same double, with a point whatever the
// locale, so 0.1 is stored as "0.1".
void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteString(section, key, std::string_view(buffer, ec == std::errc() ? end - buffer : 0));
}

// Removes every occurrence. Deleting only the first would bring a later duplicate to light, and
// the key would seem to return with another value.
void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  bool changed = false;
  for (int i = FindEntry(section, key); i >= 0; i = FindEntry(section, key)) {
    lines_.erase(lines_.begin() + i);
    changed = true;
  }
  if (changed) Save();
}

// Drops everything from each matching header up to the next other header, comments and blank lines
// included, for all occurrences of the section.
void TIniFile::EraseSection(std::string_view section) {
  bool changed = false, inSection = false;
  std::vector<Line> kept;
  for (Line& line : lines_) {
    if (line.kind == LineKind::Section) inSection = SameName(line.name, section);
    if (inSection)
      changed = true;
    else
      kept.push_back(std::move(line));
  }
  lines_ = std::move(kept);
  if (changed) Save();
}

// Writes the new text to a temporary file, flushes it, and only then renames it over the target; a
// failure before the rename leaves the old file untouched.
void TIniFile::Save() const {
  std::string contents = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
  for (const Line& line : lines_)
    contents += line.text + (crlf_ ? "\r\n" : "\n");

  // Through a symbolic link the file it names is replaced, not the link.
  std::error_code ec;
  fs::path target = fs::is_symlink(fileName_, ec) ? fs::weakly_canonical(fileName_, ec) : fileName_;
  // When the link cannot be resolved, the path as given is used.
  if (ec) target = fileName_;
  auto fail = [&](const std::string& tempName) {
    // Must come first: removing the temporary file may overwrite errno. The lambda always throws,
    // so no caller continues after it.
    std::string reason = ErrnoText();
    std::error_code ignored;
    if (!tempName.empty()) platform::RemoveFile(tempName, ignored);
    throw EIniFileError("Kan inibestand " + fileName_.string() + " niet opslaan: " + reason);
  };

  std::string tempName;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    // The name is built from the target's own path because rename works only within one file
    // system.
    tempName =
        target.string() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    // O_EXCL refuses a file that already exists, such as one left by an earlier crash, and the
    // loop then tries the next number. Any other error, or a name still taken at attempt 100,
    // gives up. Mode 0600 keeps the contents private until the rights are set below.
    fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && (errno != EEXIST || attempt >= 100)) fail("");
  }
  // Beside the others' files in a shared folder the file is theirs to
  // write too (platform/folderRights.h).
  (void)platform::GiveFileRights(fd, platform::ReplacementRights(target.string()),
                                 target.parent_path().empty() ? "." : target.parent_path().string());
  // The flush must precede the rename; otherwise a crash could leave the new name in place with
  // its contents not yet on disk.
  const bool written = osfile::WriteDiskFile(fd, contents.data(), contents.size()) ==
                           static_cast<int64_t>(contents.size()) &&
                       ::fsync(fd) == 0;
  // close may change errno, so the write's error is kept and put back for the message.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) errno = writeError;
  // The tests run left to right, so the rename is reached only after a full write and a clean
  // close.
  if (!written || !closed || ::rename(tempName.c_str(), target.c_str()) != 0) fail(tempName);
  // Make the rename itself durable.
  fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // The new file is already in place here, so a folder that cannot be opened or flushed is not
  // reported as a failed save.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}
