// A small writer of dBase III tables with character fields: the 32-byte
// header, one 32-byte descriptor per field, the header end mark (0x0D), the
// records (a blank deletion flag, then each field left-aligned and padded
// with blanks) and the end-of-file mark (0x1A). Texts are written as UTF-8,
// cut to the field width without splitting a character. The table is built
// in memory and written at Finish under a temporary name, so a failure leaves
// no half-written file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DbfField {
  std::string name;  // 1..10 ASCII characters
  uint8_t width;     // 1..254 bytes
};

struct DbfDate {
  int year;  // 1900..2155
  int month;
  int day;
};

class DbfWriter {
 public:
  // Raises std::invalid_argument for a field the format cannot hold.
  DbfWriter(std::vector<DbfField> fields, DbfDate lastUpdate);

  // One value per field, in field order.
  void AddRecord(const std::vector<std::string>& values);
  int RecordCount() const { return count_; }
  // The whole file as it is written.
  std::string Bytes() const;
  // Writes the file; raises EFileWriteError (platform/replaceFile.h).
  void Finish(const std::string& fileName) const;

 private:
  std::vector<DbfField> fields_;
  DbfDate date_;
  std::string records_;
  uint32_t count_ = 0;
  uint16_t recordSize_ = 1;
};

}  // namespace platform
