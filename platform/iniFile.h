// The program's ini files (ZylDirs.ini, userdata.ini, zylBackup.ini): sections
// and keys without regard to case, typed values, and changes written back at once.
//
// File format: UTF-8 text lines (an optional byte-order mark and CR LF line ends
// are kept). "[name]" starts a section; "key=value" is an entry, key and value
// trimmed; a value between double quotes loses them, so a value with outer blanks
// survives a round trip. Lines starting with ";" or "#", blank lines and any other
// line are comments: they stay where they are. A section that occurs twice counts
// as one; of a key that occurs twice, the first counts.
//
// Every change rewrites the whole file through a temporary file and a rename, so
// a crash leaves either the old or the new file, never half of one; the order of
// the lines and the comments are kept.
//
// Not thread-safe: one object is used by one thread at a time.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/zylError.h"

// The file cannot be read or written, or a name or value cannot be stored in it.
class EIniFileError : public EZylError {
 public:
  using EZylError::EZylError;
};

class TIniFile {
 public:
  // Reads the file when it exists; a missing file is an empty one, created by
  // the first change. A file that exists but cannot be read raises EIniFileError.
  explicit TIniFile(std::filesystem::path fileName);

  const std::filesystem::path& FileName() const { return fileName_; }

  // Missing key: the default. The typed readers also answer the default for a
  // value they cannot read: integers in decimal (32 bits), Booleans as a number
  // (not 0 is true) or true/false, yes/no, ja/nee; floats with "." or ",".
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Names as first written in the file, in file order, each once.
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view section) const;

  // Each change is written to disk before it returns (EIniFileError when that
  // fails; the object then still holds the change). A section name holding "]",
  // a key holding "=" or starting with "[", ";" or "#", an empty name, or any
  // name or value holding a line break is refused with EIniFileError, since it
  // would change the meaning of other lines.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // 1 or 0
  void WriteFloat(std::string_view section, std::string_view key, double value);
  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

 private:
  enum class LineKind { Other, Section, Entry };
  struct Line {
    std::string text;  // as in the file, without its line end
    LineKind kind = LineKind::Other;
    std::string name;  // the section name or the key, trimmed
  };

  // Index of the section's first header line, -1 when absent.
  int FindSection(std::string_view section) const;
  // Index of the first entry of key in section, -1 when absent.
  int FindEntry(std::string_view section, std::string_view key) const;
  void Save() const;

  std::filesystem::path fileName_;
  std::vector<Line> lines_;
  bool byteOrderMark_ = false;
  bool crlf_ = false;
};
