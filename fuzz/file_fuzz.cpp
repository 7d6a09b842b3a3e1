// libFuzzer target: the three files of a table, damaged at will, opened,
// walked and read (fileFuzzHarness.h).
//
// The mutator keeps the files' sizes and layout: most mutations change a few
// bytes in place near the start of a structure (a header, a descriptor, a
// record, an index page, a BLOB block), where one damaged value reaches the
// most code; the rest are libFuzzer's own over the whole input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dbengine/kluisIndexFile.h"
#include "fuzz/fileFuzzHarness.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// Where the structures of a file start, as far as its own headers tell.
std::vector<size_t> StructureStarts(int file, const filefuzz::TImages& images) {
  const std::string& f = images.files[file];
  std::vector<size_t> starts{0};
  auto every = [&](size_t from, size_t step, size_t most) {
    for (size_t at = from; step > 0 && at < f.size() && most-- > 0; at += step)
      starts.push_back(at);
  };
  const std::string& dat = images.files[0];
  const auto* d = reinterpret_cast<const uint8_t*>(dat.data());
  const size_t fields = dat.size() >= 25 ? kluis::GetU16(d, 23) : 0;
  if (file == 0) {
    every(127, TFieldDesc::kSize, fields);
    every(127 + TFieldDesc::kSize * fields, dat.size() >= 23 ? kluis::GetU16(d, 21) : 0, 200);
  } else if (file == 1) {
    every(TIndexFile::hDescs, TIndexDesc::kSize, TIndexFile::kSlots);
    starts.push_back(TIndexFile::hRecordCount);
    every(TIndexFile::kPageSize, TIndexFile::kPageSize, 100);
  } else {
    const uint32_t block = dat.size() >= 8 ? kluis::GetU32(d, 4) : 0;
    every(512, block == 0 ? 512 : block, 200);
  }
  return starts;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  std::minstd_rand random(seed);
  if (size < filefuzz::kHeaderSize || random() % 4 == 0)
    return LLVMFuzzerMutate(data, size, maxSize);
  filefuzz::TImages images =
      filefuzz::DecodeInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (random() % 32 == 0) {
    images.flags ^= static_cast<uint8_t>(1u << (random() % 4));
  } else {
    const int file = static_cast<int>(random() % 3);
    std::string& f = images.files[file];
    if (f.empty()) return LLVMFuzzerMutate(data, size, maxSize);
    size_t at;
    if (random() % 4 == 0) {
      at = random() % f.size();
    } else {
      const std::vector<size_t> starts = StructureStarts(file, images);
      at = std::min(f.size() - 1, starts[random() % starts.size()] + random() % 48);
    }
    const size_t n = std::min<size_t>(f.size() - at, 1 + random() % 8);
    LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(f.data()) + at, n, n);
  }
  const std::string out = filefuzz::EncodeInput(images);
  if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  filefuzz::RunFileImageInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
