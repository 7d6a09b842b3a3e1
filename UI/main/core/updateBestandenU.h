// The files of the update dialog without widgets: the installer downloaded to
// one fixed name in the update folder, created exclusively (never a name the
// server chooses, never through a link), the update's description kept to a
// bounded size, and the update history read as bounded plain text.
// Thread-safety: the download threads as their base; the functions are
// stateless.
#pragma once

#include <cstddef>
#include <string>

#include "DataAccess/downloadThreadU.h"

// What the description and the history show at most.
inline constexpr size_t kMaxUpdateTekst = 1024 * 1024;

// The installer's fixed name in the update folder (which ends in "/").
std::string UpdateBestandNaam(const std::string& updateDir);

// Downloads into memory and keeps the first kMaxUpdateTekst bytes; more is
// no error, it is left out.
class TBoundedMemoryDownloadThread : public TDownloadThread {
 public:
  using TDownloadThread::TDownloadThread;
  ~TBoundedMemoryDownloadThread() override;
  const std::string& Data() const { return data_; }
  bool Truncated() const { return truncated_; }

 protected:
  bool OpenTarget(std::string& error) override;
  bool WriteTarget(const char* data, size_t size, std::string& error) override;
  bool CompleteTarget(std::string&) override { return true; }

 private:
  std::string data_;
  bool truncated_ = false;
};

// The text cut to at most limit bytes at a whole UTF-8 character, with
// invalid bytes and control characters other than tab and line breaks
// replaced, so that any content shows as plain text.
std::string BegrensdeTekst(const std::string& text, size_t limit = kMaxUpdateTekst);
// The first limit bytes of the file as BegrensdeTekst; false when it cannot
// be read.
bool LeesBegrensd(const std::string& fileName, std::string& text, size_t limit = kMaxUpdateTekst);
