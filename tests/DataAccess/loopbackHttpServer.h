// A small HTTP server on 127.0.0.1 for one test: it answers every request
// with the reply the test scripted (status and body, sent whole, in timed
// pieces, stalling, or hanging up at once). Bounded in time (every wait ends
// when the server stops) and in size (requests of more than 16 KiB are cut).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/loopbackListen.h"

class TLoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    int pieces = 1;       // the body in this many parts ...
    int pauseMs = 0;      // ... with this pause before each
    bool stall = false;   // send the headers and half the body, then wait
    bool hangUp = false;  // close without a word
    bool announceSize = true;
  };

  TLoopbackHttpServer() {
    listen_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TLoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
  TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

  void SetReply(const Reply& reply) {
    std::lock_guard lock(mutex_);
    reply_ = reply;
  }
  std::string Url(const std::string& path = "/update.php") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The request lines received ("GET /path?query HTTP/1.1").
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // The User-Agent header of the last request.
  std::string LastUserAgent() const {
    std::lock_guard lock(mutex_);
    return userAgent_;
  }

 private:
  // Waits until fd is ready or the server stops; false when it stops.
  bool WaitReady(int fd, short events) {
    while (!stop_) {
      pollfd p{fd, events, 0};
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }
  void Pause(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop_ && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void Send(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size() && WaitReady(fd, POLLOUT)) {
      ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += size_t(n);
    }
  }
  void Serve() {
    while (WaitReady(listen_, POLLIN)) {
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      Handle(fd);
      ::close(fd);
    }
  }
  void Handle(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 &&
           WaitReady(fd, POLLIN)) {
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, size_t(n));
    }
    Reply reply;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request.substr(0, request.find("\r\n")));
      auto ua = request.find("User-Agent: ");
      if (ua != std::string::npos)
        userAgent_ = request.substr(ua + 12, request.find("\r\n", ua) - ua - 12);
      reply = reply_;
    }
    if (reply.hangUp) return;
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
    if (reply.announceSize) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    Send(fd, head + "\r\n");
    if (reply.stall) {
      Send(fd, reply.body.substr(0, reply.body.size() / 2));
      Pause(60000);
      return;
    }
    size_t piece = (reply.body.size() + size_t(reply.pieces) - 1) / size_t(reply.pieces);
    for (size_t at = 0; at < reply.body.size(); at += piece) {
      Pause(reply.pauseMs);
      Send(fd, reply.body.substr(at, piece));
    }
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  Reply reply_;
  std::vector<std::string> requests_;
  std::string userAgent_;
  std::thread thread_;
};
