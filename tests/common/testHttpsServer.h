// A throwaway HTTPS server on 127.0.0.1 (a port the system picks) for one
// test. At start it makes a certificate authority of its own and writes its
// certificate (PEM) to a file that only the test trusts; the server's
// certificate is signed by it for 127.0.0.1, or is bad in a way the test
// chooses. Each request is answered with the reply scripted for its path (or
// the default one): a status and a body, or a hang-up after part of the
// request's body. Requests are kept for the test to read, multipart form
// parts included. Bounded in time: every wait ends when the server stops.
// Needs OpenSSL (the test program links OpenSSL::SSL).
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/loopbackListen.h"

class TTestHttpsServer {
 public:
  // The server's certificate: signed by the test's CA for 127.0.0.1, or
  // signed by it for another host, expired, or signed by no CA the test
  // trusts.
  enum class TCertificate { Good, OtherHost, Expired, UnknownCa };

  struct TReply {
    int status = 200;
    std::string body;
    // Hangs up once this many bytes of the request's body have arrived
    // (the rest is never read); -1: reads the whole request and answers.
    long hangUpAfter = -1;
  };

  struct TPart {
    std::string name, fileName, content;
  };
  struct TRequest {
    std::string line;  // "POST /path?query HTTP/1.1"
    std::string headers;
    std::string body;
    // The parts of a multipart/form-data body, in order.
    std::vector<TPart> Parts() const;
  };

  explicit TTestHttpsServer(const std::string& caFile,
                            TCertificate certificate = TCertificate::Good) {
    EVP_PKEY* caKey = EVP_RSA_gen(2048);
    X509* ca = NewCertificate(caKey, nullptr, caKey, "Palentor test CA", nullptr, true, 3600);
    std::FILE* f = std::fopen(caFile.c_str(), "w");
    PEM_write_X509(f, ca);
    std::fclose(f);
    key_ = EVP_RSA_gen(2048);
    const bool ownCa = certificate != TCertificate::UnknownCa;
    EVP_PKEY* otherKey = ownCa ? nullptr : EVP_RSA_gen(2048);
    X509* other =
        ownCa ? nullptr
              : NewCertificate(otherKey, nullptr, otherKey, "Other CA", nullptr, true, 3600);
    cert_ = NewCertificate(
        key_, ownCa ? ca : other, ownCa ? caKey : otherKey, "127.0.0.1",
        certificate == TCertificate::OtherHost ? "DNS:elders.example" : "IP:127.0.0.1", false,
        certificate == TCertificate::Expired ? -60 : 3600);
    X509_free(other);
    EVP_PKEY_free(otherKey);
    X509_free(ca);
    EVP_PKEY_free(caKey);

    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, cert_);
    SSL_CTX_use_PrivateKey(ctx_, key_);

    listen_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TTestHttpsServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
    SSL_CTX_free(ctx_);
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }
  TTestHttpsServer(const TTestHttpsServer&) = delete;
  TTestHttpsServer& operator=(const TTestHttpsServer&) = delete;

  // The reply to requests for path (without the query); "" for every other.
  void SetReply(const std::string& path, TReply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }
  // "127.0.0.1:port" + path: a service address as the maker's data writes it.
  std::string HostAndPath(const std::string& path) const {
    return "127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string Url(const std::string& path) const { return "https://" + HostAndPath(path); }
  // The requests whose headers arrived whole.
  std::vector<TRequest> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  static X509* NewCertificate(EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                              const char* commonName, const char* altName, bool isCa,
                              long validSeconds) {
    static std::atomic<long> serial{1};
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), validSeconds);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, issuer != nullptr ? issuer : cert, cert, nullptr, nullptr, 0);
    std::vector<std::pair<int, const char*>> extensions = {
        {NID_basic_constraints, isCa ? "critical,CA:TRUE" : "critical,CA:FALSE"},
        {NID_key_usage, isCa ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature"}};
    if (altName != nullptr) extensions.push_back({NID_subject_alt_name, altName});
    if (!isCa) extensions.push_back({NID_ext_key_usage, "serverAuth"});
    for (auto [nid, value] : extensions) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
      X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(cert, issuerKey, EVP_sha256());
    return cert;
  }

  bool WaitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  TReply ReplyFor(const std::string& line) {
    const size_t start = line.find(' ') + 1;
    const size_t end = line.find_first_of("? ", start);
    std::lock_guard lock(mutex_);
    auto it = replies_.find(line.substr(start, end - start));
    if (it == replies_.end()) it = replies_.find("");
    return it == replies_.end() ? TReply{404, "onbekend"} : it->second;
  }

  static std::string Header(const std::string& headers, const std::string& name) {
    std::string lower = headers;
    for (char& c : lower)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return {};
    const size_t from = headers.find_first_not_of(' ', at + name.size() + 3);
    return headers.substr(from, headers.find("\r\n", from) - from);
  }

  // Answers the request; false when it hung up instead.
  bool Answer(SSL* ssl) {
    char buffer[16384];
    std::string data;
    size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) return true;
      data.append(buffer, size_t(n));
    }
    TRequest request;
    request.line = data.substr(0, data.find("\r\n"));
    request.headers = data.substr(0, headerEnd + 2);
    request.body = data.substr(headerEnd + 4);
    const TReply reply = ReplyFor(request.line);
    if (Header(request.headers, "expect") == "100-continue")
      SSL_write(ssl, "HTTP/1.1 100 Continue\r\n\r\n", 25);
    const std::string length = Header(request.headers, "content-length");
    const size_t wanted = length.empty() ? 0 : std::stoul(length);
    while (request.body.size() < wanted &&
           (reply.hangUpAfter < 0 || long(request.body.size()) < reply.hangUpAfter)) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      request.body.append(buffer, size_t(n));
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    if (reply.hangUpAfter >= 0) return false;
    const std::string answer =
        "HTTP/1.1 " + std::to_string(reply.status) +
        " X\r\nConnection: close\r\nContent-Length: " + std::to_string(reply.body.size()) +
        "\r\n\r\n" + reply.body;
    SSL_write(ssl, answer.data(), int(answer.size()));
    SSL_shutdown(ssl);
    return true;
  }

  void Serve() {
    // A client that drops the connection must not end the test with SIGPIPE.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (WaitReadable(listen_)) {
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // A client that stops talking cannot hold the server past its stop.
      timeval tv{2, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      SSL* ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, fd);
      if (SSL_accept(ssl) == 1 && !Answer(ssl)) {
        // A hang-up resets the connection rather than closing it politely.
        linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      }
      SSL_free(ssl);
      ::close(fd);
    }
  }

  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  SSL_CTX* ctx_ = nullptr;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, TReply> replies_;
  std::vector<TRequest> requests_;
  std::thread thread_;
};

inline std::vector<TTestHttpsServer::TPart> TTestHttpsServer::TRequest::Parts() const {
  std::vector<TPart> parts;
  const std::string type = Header(headers, "content-type");
  const size_t at = type.find("boundary=");
  if (at == std::string::npos) return parts;
  const std::string boundary = "--" + type.substr(at + 9);
  size_t pos = body.find(boundary);
  while (pos != std::string::npos) {
    pos += boundary.size();
    if (body.compare(pos, 2, "--") == 0) break;
    const size_t headEnd = body.find("\r\n\r\n", pos);
    const size_t next = body.find("\r\n" + boundary, headEnd);
    if (headEnd == std::string::npos || next == std::string::npos) break;
    const std::string head = body.substr(pos, headEnd - pos);
    auto quoted = [&](const std::string& key) {
      const size_t k = head.find(key + "=\"");
      if (k == std::string::npos) return std::string();
      const size_t from = k + key.size() + 2;
      return head.substr(from, head.find('"', from) - from);
    };
    parts.push_back(
        {quoted(" name"), quoted("filename"), body.substr(headEnd + 4, next - headEnd - 4)});
    pos = body.find(boundary, next);
  }
  return parts;
}
