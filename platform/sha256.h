// SHA-256 digests (OpenSSL's libcrypto) for checking a downloaded file
// against the digest its server announced.
// Thread-safety: a TSha256 belongs to one thread; IsSha256Text is pure.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The digest of bytes fed in pieces, in lower-case hexadecimal.
class TSha256 {
 public:
  TSha256();
  ~TSha256();
  TSha256(const TSha256&) = delete;
  TSha256& operator=(const TSha256&) = delete;
  void Add(const char* data, size_t size);
  // The digest of everything added; start again with Reset.
  std::string HexDigest();
  void Reset();

 private:
  void* context_;
};

// Whether text is a SHA-256 digest: 64 hexadecimal digits, either case.
bool IsSha256Text(const std::string& text);

}  // namespace platform
