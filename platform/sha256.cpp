// SHA-256 through OpenSSL's EVP interface.
#include "platform/sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace platform {

namespace {
// EVP_DigestFinal_ex and the other calls need the OpenSSL type, while the class holds its context
// as a plain void pointer.
EVP_MD_CTX* Context(void* context) {
  return static_cast<EVP_MD_CTX*>(context);
}
}  // namespace

TSha256::TSha256() : context_(EVP_MD_CTX_new()) {
  if (context_ == nullptr) throw std::runtime_error("Kan geen SHA-256 berekenen");
  Reset();
}

TSha256::~TSha256() {
  EVP_MD_CTX_free(Context(context_));
}

void TSha256::Reset() {
  if (EVP_DigestInit_ex(Context(context_), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("Kan geen SHA-256 berekenen");
}

void TSha256::Add(const char* data, size_t size) {
  // An empty piece leaves the digest as it is, so a null pointer with size 0 never reaches
  // OpenSSL.
  if (size > 0) EVP_DigestUpdate(Context(context_), data, size);
}

std::string TSha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // This closes the running computation, so Reset must come before the next Add or HexDigest.
  EVP_DigestFinal_ex(Context(context_), digest, &length);
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // The high four bits come first: byte 0xA7 becomes "a7", and 32 bytes become 64 characters.
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

bool IsSha256Text(const std::string& text) {
  // The lambda takes unsigned char because isxdigit is undefined for most negative values.
  return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                          [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace platform
