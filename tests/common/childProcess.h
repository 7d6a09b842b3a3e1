// A forked child process with a two-way byte channel, for tests that prove
// locks and change detection between real processes.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

class TChildChannel {
 public:
  TChildChannel(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {}
  void Send(char c) {
    while (write(writeFd_, &c, 1) != 1) {
    }
  }
  // The channel's descriptors, for a child that hands them on as its
  // standard input and output.
  int ReadFd() const { return readFd_; }
  int WriteFd() const { return writeFd_; }
  // 0 when the other side is gone.
  char Receive() {
    char c = 0;
    if (read(readFd_, &c, 1) != 1) return 0;
    return c;
  }

 private:
  int readFd_, writeFd_;
};

// The child runs body and exits with its result; the test talks to it through
// Send and Receive and collects the exit code with Wait.
class TChildProcess {
 public:
  explicit TChildProcess(const std::function<int(TChildChannel&)>& body) {
    int toChild[2], toParent[2];
    if (pipe(toChild) != 0 || pipe(toParent) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(toChild[1]);
      close(toParent[0]);
      TChildChannel channel(toChild[0], toParent[1]);
      _exit(body(channel));
    }
    close(toChild[0]);
    close(toParent[1]);
    readFd_ = toParent[0];
    writeFd_ = toChild[1];
  }
  ~TChildProcess() { Wait(); }
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Ends the child at once, wherever it is (a crash).
  void Kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
  }
  void Send(char c) { TChildChannel(readFd_, writeFd_).Send(c); }
  char Receive() { return TChildChannel(readFd_, writeFd_).Receive(); }
  // The child's exit code; -1 when it did not exit normally.
  int Wait() {
    if (pid_ > 0) {
      close(writeFd_);
      int status = 0;
      waitpid(pid_, &status, 0);
      close(readFd_);
      pid_ = 0;
      result_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result_;
  }

 private:
  pid_t pid_ = 0;
  int readFd_ = -1, writeFd_ = -1;
  int result_ = -1;
};
