// A throwaway HTTPS server on 127.0.0.1 for one test: a self-signed
// certificate for the address made at start (OpenSSL), one fixed reply to
// every request. Bounded in time: every wait ends when the server stops.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "loopbackHttpServer.h"

// Certificate, key and listening socket are ready before the thread starts, so a client can trust
// certFile and connect as soon as the constructor returns. One thread handles the connections one
// after another.
class TLoopbackTlsServer {
 public:
  // The certificate (PEM) is written to certFile, to be trusted as a CA.
  TLoopbackTlsServer(const std::string& certFile, std::string body) : body_(std::move(body)) {
    key_ = EVP_RSA_gen(2048);
    cert_ = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    // Valid from a minute ago until an hour from now; the margin at the start keeps a small clock
    // difference from making the certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which together with signing by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(cert_, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert_, cert_, nullptr, nullptr, 0);
    // A client that connects to an IP address looks for it among the alternative names as an IP
    // entry. CA:TRUE lets the same certificate serve as the trusted root.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
      X509_add_ext(cert_, ext, -1);
      X509_EXTENSION_free(ext);
    }
    // The signature covers the names, dates, key and extensions, so it has to come after all of
    // them are set.
    X509_sign(cert_, key_, EVP_sha256());
    FILE* f = std::fopen(certFile.c_str(), "w");
    PEM_write_X509(f, cert_);
    std::fclose(f);

    ctx_ = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to certificate and key, so the destructor still frees
    // cert_ and key_ itself.
    SSL_CTX_use_certificate(ctx_, cert_);
    SSL_CTX_use_PrivateKey(ctx_, key_);

    listen_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TLoopbackTlsServer() {
    // The flag goes up first, or join would wait forever on the polling loop. The context and
    // socket are released only after the join, since the thread uses them until then.
    stop_ = true;
    thread_.join();
    ::close(listen_);
    SSL_CTX_free(ctx_);
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }
  TLoopbackTlsServer(const TLoopbackTlsServer&) = delete;
  TLoopbackTlsServer& operator=(const TLoopbackTlsServer&) = delete;

  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/update.php"; }
  int Requests() const { return requests_; }

 private:
  bool WaitReadable(int fd) {
    while (!stop_) {
      // Polling in slices of 20 ms lets the loop notice stop_ soon without a second descriptor to
      // wake it.
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }
  void Serve() {
    while (WaitReadable(listen_)) {
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // A client that never speaks cannot hold the server past its stop.
      timeval tv{2, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      SSL* ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, fd);
      // A client that refuses the certificate fails the handshake here, so it is not counted in
      // requests_ and gets no reply.
      if (SSL_accept(ssl) == 1) {
        char buffer[4096];
        std::string request;
        // Reading ends at the blank line after the headers or once 16384 bytes are in; the content
        // of the request plays no part in the reply.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
          int n = SSL_read(ssl, buffer, sizeof buffer);
          if (n <= 0) break;
          request.append(buffer, size_t(n));
        }
        ++requests_;
        std::string reply = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                            std::to_string(body_.size()) + "\r\n\r\n" + body_;
        SSL_write(ssl, reply.data(), int(reply.size()));
        SSL_shutdown(ssl);
      }
      SSL_free(ssl);
      ::close(fd);
    }
  }

  std::string body_;
  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  SSL_CTX* ctx_ = nullptr;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};
