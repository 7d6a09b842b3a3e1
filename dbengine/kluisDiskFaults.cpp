// Disk services that fail where a test asks them to, over the real ones.
#include "kluis/kluisDiskFaults.h"

#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "dbengine/kluisDisk.h"
#include "dbengine/kluisUtils.h"

namespace {

// Puts disk services in place that fail on files whose names end in a given text, with a given
// errno, and otherwise do what the default ones do. The constructor of TDiskFaults installs them
// and its destructor brings the default back. RefuseWriting and FailWrites fill two lists that the
// overridden operations consult. Writes arrive with a handle only, so the name is remembered at
// open or create and looked up again in Fails.
struct TFault {
  std::string pathEnd;  // folded
  int osError;
};

}  // namespace

// lock_ guards names_ alone; the two fault lists are to be changed while no other thread is using
// the services.
class TDiskFaults::TServices : public TDiskServices {
 public:
  std::vector<TFault> refused, failing;

  osfile::TDiskHandle Open(const std::string& name, uint8_t mode, bool temporary) override {
    // Opening for reading only is let through, even for a refused name.
    if ((mode & 0x03) != osfile::kAccessRead)
      if (const TFault* f = Match(refused, name)) {
        errno = f->osError;
        return osfile::kInvalidHandle;
      }
    return Named(TDiskServices::Open(name, mode, temporary), name);
  }
  osfile::TDiskHandle Create(const std::string& name, bool temporary) override {
    return Named(TDiskServices::Create(name, temporary), name);
  }
  osfile::TDiskHandle CreateSideFile(const std::string& name) override {
    return Named(TDiskServices::CreateSideFile(name), name);
  }
  bool Close(osfile::TDiskHandle handle) override {
    {
      std::lock_guard<std::mutex> guard(lock_);
      // The name goes before the handle is closed. Once closed, the number can be given to a new
      // open in another thread, and a later erase would drop that file's name.
      names_.erase(handle);
    }
    return TDiskServices::Close(handle);
  }
  int64_t Write(osfile::TDiskHandle h, const void* buffer, size_t count) override {
    return Fails(h) ? -1 : TDiskServices::Write(h, buffer, count);
  }
  int64_t WriteAt(osfile::TDiskHandle h, const void* buffer, size_t count,
                  int64_t offset) override {
    return Fails(h) ? -1 : TDiskServices::WriteAt(h, buffer, count, offset);
  }
  int64_t WritePartsAt(osfile::TDiskHandle h, const osfile::TDiskPart* parts, size_t count,
                       int64_t offset) override {
    return Fails(h) ? -1 : TDiskServices::WritePartsAt(h, parts, count, offset);
  }
  bool Truncate(osfile::TDiskHandle h) override { return !Fails(h) && TDiskServices::Truncate(h); }
  bool Flush(osfile::TDiskHandle h) override { return !Fails(h) && TDiskServices::Flush(h); }

 private:
  // Compares the folded end of the name, and the first fault added wins. The ending klant.dat
  // matches /tmp/KLANT.DAT but also oudklant.dat; an empty ending matches every name.
  static const TFault* Match(const std::vector<TFault>& faults, const std::string& name) {
    const std::string folded = kluis::FoldCase(name);
    for (const TFault& f : faults)
      if (folded.size() >= f.pathEnd.size() &&
          folded.compare(folded.size() - f.pathEnd.size(), f.pathEnd.size(), f.pathEnd) == 0)
        return &f;
    return nullptr;
  }
  osfile::TDiskHandle Named(osfile::TDiskHandle handle, const std::string& name) {
    if (handle != osfile::kInvalidHandle) {
      std::lock_guard<std::mutex> guard(lock_);
      names_[handle] = name;
    }
    return handle;
  }
  bool Fails(osfile::TDiskHandle handle) {
    std::string name;
    {
      std::lock_guard<std::mutex> guard(lock_);
      const auto it = names_.find(handle);
      if (it != names_.end()) name = it->second;
    }
    // A file opened before the faults came: the system knows its path.
    if (name.empty()) {
      char path[4096];
      const ssize_t n =
          readlink(("/proc/self/fd/" + std::to_string(handle)).c_str(), path, sizeof path);
      // readlink writes no closing zero, so the length it returns sets the string's end.
      if (n > 0) name.assign(path, static_cast<size_t>(n));
    }
    const TFault* f = Match(failing, name);
    if (f == nullptr) return false;
    errno = f->osError;
    return true;
  }

  std::mutex lock_;
  std::map<osfile::TDiskHandle, std::string> names_;
};

TDiskFaults::TDiskFaults() : services_(std::make_unique<TServices>()) {
  SetDiskServices(services_.get());
}

TDiskFaults::~TDiskFaults() {
  // Runs before services_ is destroyed, since members go after the destructor's body; the engine
  // is never left with a freed object.
  SetDiskServices(nullptr);
}

void TDiskFaults::RefuseWriting(const std::string& pathEnd, int osError) {
  services_->refused.push_back({kluis::FoldCase(pathEnd), osError});
}

void TDiskFaults::FailWrites(const std::string& pathEnd, int osError) {
  services_->failing.push_back({kluis::FoldCase(pathEnd), osError});
}

// The remembered names stay, so faults set later also reach files that are already open.
void TDiskFaults::Clear() {
  services_->refused.clear();
  services_->failing.clear();
}
