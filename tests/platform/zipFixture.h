// Builds a small zip archive in memory with stored (uncompressed) entries, for
// tests of the zip readers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Computes CRC-32 checksums and uses them to lay out a zip archive in a string. One loop writes a
// local header, name and data for each entry, and at the same time collects the matching directory
// records in a second string. That string is appended after the last entry, followed by the end
// record, which tells a reader how long the directory is and where it starts.
inline uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto u16 = [](std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
  };
  auto u32 = [&](std::string& s, uint32_t v) {
    u16(s, uint16_t(v & 0xFFFF));
    u16(s, uint16_t(v >> 16));
  };
  std::string zip, central;
  for (const auto& [name, data] : entries) {
    // The offset is taken before the header is appended, since the directory record must point at
    // the header's first byte. With a 5-byte name and 3 bytes of data, the second entry starts at
    // 30 + 5 + 3 = 38.
    uint32_t offset = uint32_t(zip.size()), crc = Crc32(data), size = uint32_t(data.size());
    u32(zip, 0x04034b50);
    u16(zip, 10);    // version needed
    u16(zip, 0);     // flags
    u16(zip, 0);     // stored
    u16(zip, 0);     // time
    u16(zip, 0x21);  // date 1980-01-01
    u32(zip, crc);
    u32(zip, size);
    u32(zip, size);
    u16(zip, uint16_t(name.size()));
    u16(zip, 0);
    zip += name + data;
    u32(central, 0x02014b50);
    u16(central, 20);
    u16(central, 10);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0x21);
    u32(central, crc);
    u32(central, size);
    u32(central, size);
    u16(central, uint16_t(name.size()));
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u32(central, 0);
    u32(central, offset);
    central += name;
  }
  uint32_t centralOffset = uint32_t(zip.size());
  zip += central;
  u32(zip, 0x06054b50);
  u16(zip, 0);
  u16(zip, 0);
  u16(zip, uint16_t(entries.size()));
  u16(zip, uint16_t(entries.size()));
  u32(zip, uint32_t(central.size()));
  u32(zip, centralOffset);
  u16(zip, 0);
  return zip;
}
