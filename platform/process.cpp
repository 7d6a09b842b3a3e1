// posix_spawn of programs and of the desktop's opener; children are reaped by
// a small waiting thread each so none is left as a zombie.
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

// Starts programs with posix_spawn and turns the way they fail or end into shell results, where 32
// or more means success. StartProgram and StartAndAwaitVerdict both go through Spawn; the first
// hands the child straight to a detached reaper, the second polls it until a deadline and only
// then hands it over. OpenWithDesktop copies the opener settings out under their mutex, waits for
// the opener's verdict and maps its errno or exit status.
extern char** environ;

namespace platform {
namespace {

std::mutex& OpenerMutex() {
  static std::mutex m;
  return m;
}
OpenerSettings& OpenerStore() {
  static OpenerSettings s;
  return s;
}

// waitpid blocks in a detached thread, so the caller has nothing to join; an interrupted wait is
// repeated, or the child would stay a zombie.
void ReapInBackground(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Returns 0 and the child's pid, or the errno of the failed start.
int Spawn(const std::string& program, const std::vector<std::string>& args, bool searchPath,
          pid_t* pid) {
  std::vector<char*> argv;
  // Two extra places: the program in front and the null pointer that ends the vector. The pointers
  // borrow the caller's strings, which outlive the spawn call.
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  if (int err = ::posix_spawnattr_init(&attr); err != 0) return err;
  sigset_t none, defaults;
  // With an empty mask the child starts with no signal blocked, whatever the calling thread
  // blocks.
  sigemptyset(&none);
  sigemptyset(&defaults);
  // A GUI program often ignores SIGPIPE; its children must not inherit that.
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
    sigaddset(&defaults, sig);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
  flags |= POSIX_SPAWN_SETSID;  // the child outlives a closed terminal, like a shell start
#endif
  ::posix_spawnattr_setflags(&attr, flags);
  ::posix_spawnattr_setsigmask(&attr, &none);
  ::posix_spawnattr_setsigdefault(&attr, &defaults);
  // Both calls return the error number itself, so err does not depend on errno surviving the
  // destroy call.
  int err = searchPath ? ::posix_spawnp(pid, program.c_str(), nullptr, &attr, argv.data(), environ)
                       : ::posix_spawn(pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  ::posix_spawnattr_destroy(&attr);
  return err;
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int ShellResultOfOpenerExit(int status) {
  if (!WIFEXITED(status)) return kShellUnknownFailure;
  switch (WEXITSTATUS(status)) {
    case 0:
      return kShellOk;
    case 2:
      return kShellFileNotFound;
    case 3:
    case 4:
      return kShellNoAssociation;
    default:
      // A result of 32 or more would read as success, so larger exit codes become the unknown
      // failure: exit 5 stays 5, exit 127 gives 1.
      return WEXITSTATUS(status) < 32 ? WEXITSTATUS(status) : kShellUnknownFailure;
  }
}

}  // namespace

int ShellResultOfErrno(int err, const std::string& program) {
  switch (err) {
    case ENOENT: {
      // For "/opt/x/prog" the folder checked is "/opt/x/"; for a bare "prog" it is ".".
      size_t slash = program.rfind('/');
      std::string folder = slash == std::string::npos ? "." : program.substr(0, slash + 1);
      return DirectoryExists(folder) ? kShellFileNotFound : kShellPathNotFound;
    }
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return kShellPathNotFound;
    case EACCES:
    case EPERM:
      return kShellAccessDenied;
    case ENOMEM:
    case EAGAIN:
      return kShellOutOfMemory;
    case ENOEXEC:
      return kShellBadFormat;
    default:
      return err > 0 && err < 32 ? err : kShellUnknownFailure;
  }
}

int StartProgram(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return kShellFileNotFound;
  pid_t pid = -1;
  if (int err = Spawn(program, args, false, &pid); err != 0)
    return ShellResultOfErrno(err, program);
  ReapInBackground(pid);
  return kShellOk;
}

void SetOpener(const OpenerSettings& settings) {
  std::lock_guard<std::mutex> lock(OpenerMutex());
  OpenerStore() = settings;
}

OpenerSettings Opener() {
  // The caller gets a copy, so a slow opener is awaited without holding the lock.
  std::lock_guard<std::mutex> lock(OpenerMutex());
  return OpenerStore();
}

VerdictRun StartAndAwaitVerdict(const std::string& program, const std::vector<std::string>& args,
                                int verdictMs) {
  VerdictRun run;
  pid_t pid = -1;
  run.startErrno = Spawn(program, args, program.find('/') == std::string::npos, &pid);
  if (run.startErrno != 0) return run;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(verdictMs);
  for (;;) {
    int status = 0;
    // Asked before the deadline is checked, so a child that ended during the last sleep is still
    // reported.
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      run.ended = true;
      run.status = status;
      return run;
    }
    if (r < 0 && errno != EINTR) return run;  // reaped elsewhere: nothing more to learn
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ReapInBackground(pid);
  return run;
}

int OpenWithDesktop(const std::string& target) {
  if (target.empty()) return kShellFileNotFound;
  if (target[0] == '-') return kShellFileNotFound;
  OpenerSettings opener = Opener();
  VerdictRun run = StartAndAwaitVerdict(opener.program, {target}, opener.verdictMs);
  // ENOENT here is about the opener program, not the target, hence no association instead of file
  // not found.
  if (run.startErrno != 0)
    return run.startErrno == ENOENT ? kShellNoAssociation
                                    : ShellResultOfErrno(run.startErrno, opener.program);
  return run.ended ? ShellResultOfOpenerExit(run.status) : kShellOk;
}

}  // namespace platform
