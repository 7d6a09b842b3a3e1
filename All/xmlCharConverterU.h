// TXmlCharConverter: replaces each character code of a text by its entry in a
// table of 256 short texts; by default the five XML special characters become
// their entity references and every other code stays itself.
#pragma once

#include <array>
#include <string>
#include <string_view>

class TXmlCharConverter {
 public:
  static constexpr size_t kMaxEntryLength = 10;

  TXmlCharConverter();

  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  const std::string& Entry(unsigned char code) const { return table_[code]; }
  // At most kMaxEntryLength characters (assertion).
  void SetEntry(unsigned char code, std::string_view text);

  // Switched off: the text unchanged. On: byte by byte through the table, so a
  // UTF-8 sequence passes whole while its bytes keep their own entries.
  std::string Convert(std::string_view text) const;

 private:
  std::array<std::string, 256> table_;
  bool active_ = true;
};
