// Builds the file walker's folder tree breadth-first from a root folder, and
// the file-mask matching it uses. Not thread-safe: one walk at a time.
#pragma once

#include <ctime>
#include <string>

#include "All/fileElements.h"

// Whether a file name matches a mask without regard to case: "*" any run of
// characters, "?" one character, "[a-z]" and "[!a-z]" one character of (not
// of) a set; "*.*" matches every name, as it does on Windows.
bool MatchesFileMask(const std::string& name, const std::string& mask);

// A file time as local date and time (a leap second counts as 59); the
// empty date when it cannot be encoded.
TDateTime LocalDateTime(time_t t);

class TTreeCreater : public TObject {
  ZYL_CLASS(TTreeCreater, TObject)
 public:
  // The walk ends after the folder being scanned.
  virtual void Stop() = 0;
  virtual void Build(TRootDirectory* root, const std::string& pattern) = 0;
};

class TConcrTreeCreater : public TTreeCreater {
  ZYL_CLASS(TConcrTreeCreater, TTreeCreater)
 public:
  TConcrTreeCreater() = default;
  explicit TConcrTreeCreater(TFileWalker* walker) : walker_(walker) {}
  void Stop() override { stop_ = true; }
  void Build(TRootDirectory* root, const std::string& pattern) override;

 private:
  void ScanFolder(TDirectory* folder);

  std::string pattern_;
  TFileWalker* walker_ = nullptr;
  TDirectoryList queue_;
  int index_ = 0;
  bool stop_ = false;
};
