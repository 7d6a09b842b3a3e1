// dBase III tables with character fields.
#include "platform/dbaseWriter.h"

#include <stdexcept>

#include "platform/replaceFile.h"
#include "platform/utf8.h"

namespace platform {

namespace {

// Assembles a complete dBase III file image from rows of text. The constructor checks the layout
// and the date and adds up the record size; each AddRecord then extends one string by exactly that
// many bytes. Bytes sets the header and the descriptors before that string, and Finish passes the
// result to a replacing file. The later steps put sizes and dates into narrow header fields
// unchecked, relying on the constructor's limits.
void Put16(std::string& out, size_t pos, uint16_t v) {
  out[pos] = static_cast<char>(v & 0xFF);
  out[pos + 1] = static_cast<char>(v >> 8);
}

// Stores the lowest byte first, so 0x01020304 becomes 04 03 02 01. It overwrites in place: out
// must already reach pos + 4.
void Put32(std::string& out, size_t pos, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

DbfWriter::DbfWriter(std::vector<DbfField> fields, DbfDate lastUpdate)
    : fields_(std::move(fields)), date_(lastUpdate) {
  if (fields_.empty() || fields_.size() > 128)
    throw std::invalid_argument("a dBase table has 1 to 128 fields");
  for (const DbfField& field : fields_) {
    if (field.name.empty() || field.name.size() > 10)
      throw std::invalid_argument("dBase field name of 1 to 10 characters: " + field.name);
    for (unsigned char c : field.name)
      if (c < 0x21 || c > 0x7E) throw std::invalid_argument("dBase field name: " + field.name);
    if (field.width == 0 || field.width > 254)
      throw std::invalid_argument("dBase field width of 1 to 254: " + field.name);
    // The sum starts at 1 for the deletion flag. The limits above keep it within 16 bits: 128
    // fields of 254 bytes give 32513.
    recordSize_ = static_cast<uint16_t>(recordSize_ + field.width);
  }
  if (date_.year < 1900 || date_.year > 2155 || date_.month < 1 || date_.month > 12 ||
      date_.day < 1 || date_.day > 31)
    throw std::invalid_argument("dBase date out of range");
}

void DbfWriter::AddRecord(const std::vector<std::string>& values) {
  // Checked before anything is appended, so a refused record leaves records_ and count_ as they
  // were.
  if (values.size() != fields_.size())
    throw std::invalid_argument("a dBase record needs one value per field");
  records_ += ' ';
  for (size_t i = 0; i < fields_.size(); ++i) {
    const std::string& value = values[i];
    // n must not exceed the width, or the count of padding blanks below would wrap around.
    const size_t n = utf8::FitBytes(value, fields_[i].width);
    records_.append(value, 0, n);
    records_.append(fields_[i].width - n, ' ');
  }
  ++count_;
}

std::string DbfWriter::Bytes() const {
  // Two fields give 32 + 64 + 1 = 97 bytes; the most, 128 fields, gives 4129, which fits the
  // 16-bit header field.
  const size_t headerSize = 32 + 32 * fields_.size() + 1;
  std::string out(headerSize, '\0');
  out[0] = 0x03;
  out[1] = static_cast<char>(date_.year - 1900);
  out[2] = static_cast<char>(date_.month);
  out[3] = static_cast<char>(date_.day);
  Put32(out, 4, count_);
  Put16(out, 8, static_cast<uint16_t>(headerSize));
  Put16(out, 10, recordSize_);
  for (size_t i = 0; i < fields_.size(); ++i) {
    const size_t pos = 32 + 32 * i;
    // Replaces as many bytes as it inserts, so later offsets hold. A name has at most 10 bytes, so
    // the zero after it stays.
    out.replace(pos, fields_[i].name.size(), fields_[i].name);
    out[pos + 11] = 'C';
    out[pos + 16] = static_cast<char>(fields_[i].width);
  }
  out[headerSize - 1] = 0x0D;
  out += records_;
  out += '\x1A';
  return out;
}

void DbfWriter::Finish(const std::string& fileName) const {
  TReplacingFile file(fileName);
  file.Write(Bytes());
  file.Commit();
}

}  // namespace platform
