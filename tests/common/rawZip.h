// A stored-only zip written byte by byte, for tests that need archives no
// well-behaved writer makes: names with "..", absolute names, drives, Unix
// links, sizes the headers lie about.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

struct TRawZipEntry {
  std::string name;
  std::string data;
  // The Unix file type and permissions (0120777 a link, whose data is its
  // target); 0: made on DOS, no type.
  std::uint32_t unixMode = 0;
  // The uncompressed size both headers claim (beyond 4 GiB in a zip64
  // field); the data's own size when left at its default.
  std::uint64_t declaredSize = UINT64_MAX;
};

inline std::string RawZip(const std::vector<TRawZipEntry>& entries) {
  auto put16 = [](std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
  };
  auto put32 = [&](std::string& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
  };
  std::string body, central;
  for (const TRawZipEntry& e : entries) {
    auto crc = static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                  static_cast<uInt>(e.data.size())));
    auto offset = static_cast<std::uint32_t>(body.size());
    auto size = static_cast<std::uint32_t>(e.data.size());
    const std::uint64_t declared = e.declaredSize == UINT64_MAX ? e.data.size() : e.declaredSize;
    const bool zip64 = declared >= 0xffffffffu;
    std::string extra;
    if (zip64) {
      put16(extra, 1), put16(extra, 8);
      put32(extra, static_cast<std::uint32_t>(declared)), put32(extra, declared >> 32);
    }
    const auto claimed = zip64 ? 0xffffffffu : static_cast<std::uint32_t>(declared);
    const std::uint32_t madeBy = e.unixMode != 0 ? (3u << 8) | 20u : 20u;
    put32(body, 0x04034b50);
    put16(body, zip64 ? 45 : 20), put16(body, 0), put16(body, 0), put16(body, 0);
    put16(body, 0x21);
    put32(body, crc), put32(body, size), put32(body, claimed);
    put16(body, static_cast<std::uint32_t>(e.name.size()));
    put16(body, static_cast<std::uint32_t>(extra.size()));
    body += e.name + extra + e.data;
    put32(central, 0x02014b50);
    put16(central, madeBy), put16(central, zip64 ? 45 : 20), put16(central, 0), put16(central, 0);
    put16(central, 0), put16(central, 0x21);
    put32(central, crc), put32(central, size), put32(central, claimed);
    put16(central, static_cast<std::uint32_t>(e.name.size()));
    put16(central, static_cast<std::uint32_t>(extra.size()));
    put16(central, 0), put16(central, 0), put16(central, 0);
    put32(central, e.unixMode << 16), put32(central, offset);
    central += e.name + extra;
  }
  std::string out = body + central;
  put32(out, 0x06054b50);
  put16(out, 0), put16(out, 0);
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(central.size()));
  put32(out, static_cast<std::uint32_t>(body.size()));
  put16(out, 0);
  return out;
}

inline void WriteRawZip(const std::string& path, const std::vector<TRawZipEntry>& entries) {
  std::ofstream(path, std::ios::binary) << RawZip(entries);
}
